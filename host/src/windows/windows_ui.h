// Routes the host core's numbered messages, boxes and caption to the real
// main frame and its view.
#pragma once

#include "host_ui.h"

namespace host {

class WindowsUi : public HostUi {
public:
    intptr_t Send(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    bool Post(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::string MainWindowText() override;
    void SetMainWindowText(const std::string& text) override;
    void* ViewWindowHandle() override;
    void ScrollViewToTop() override;
};

// The program: configuration, dictionary, frame with view and pane, title,
// and the script of the end-to-end driver when one is given. Returns the
// exit code.
int RunMarbolt(int argc, char** argv);

}  // namespace host
