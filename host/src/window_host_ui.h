// The host core's window side bound to real windows of the window layer:
// messages go to the frame's and the view's windows, boxes are owned by
// the frame, the caption is the frame's text.
#pragma once

#include <platform/ui_window.h>

#include <atomic>

#include "host_ui.h"

namespace host {

class WindowHostUi : public HostUi {
public:
    void SetFrame(plat::HWND frame) { frame_ = frame; }
    void SetView(plat::HWND view) { view_ = view; }

    intptr_t Send(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    bool Post(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::string MainWindowText() override;
    void SetMainWindowText(const std::string& text) override;
    void* ViewWindowHandle() override { return view_.load(); }

private:
    plat::HWND Target(UiTarget t) const { return t == UiTarget::Frame ? frame_.load() : view_.load(); }
    std::atomic<plat::HWND> frame_{nullptr};
    std::atomic<plat::HWND> view_{nullptr};
};

}  // namespace host
