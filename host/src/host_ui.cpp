#include "host_ui.h"

#include <atomic>
#include <cstdio>

namespace host {

intptr_t HostUi::Send(UiTarget, uint32_t, uintptr_t, intptr_t) { return 0; }
bool HostUi::Post(UiTarget, uint32_t, uintptr_t, intptr_t) { return false; }

int HostUi::MessageBox(const std::string& text, const std::string& caption, unsigned) {
    // Without windows the operator still has to learn what went wrong.
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return plat::IDOK;
}

std::string HostUi::MainWindowText() { return caption_; }
void HostUi::SetMainWindowText(const std::string& text) { caption_ = text; }

namespace {
HostUi& DefaultUi() {
    static HostUi ui;
    return ui;
}
std::atomic<HostUi*> g_ui{nullptr};
}  // namespace

HostUi& Ui() {
    HostUi* ui = g_ui.load();
    return ui ? *ui : DefaultUi();
}

void SetUi(HostUi* ui) { g_ui.store(ui); }

}  // namespace host
