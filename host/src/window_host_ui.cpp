/*
 * Passes the host core's window calls to the frame or the view window, whose handles are atomics
 * set from outside. While a handle is null, Send returns 0, Post returns false and the caption
 * calls fall back to the base class.
 */
#include "window_host_ui.h"

#include <platform/ui_common_dialogs.h>

namespace host {

intptr_t WindowHostUi::Send(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    plat::HWND h = Target(target);
    return h ? plat::SendMessage(h, msg, static_cast<plat::WPARAM>(wParam), static_cast<plat::LPARAM>(lParam)) : 0;
}

// Returns before the message is handled, so pointers passed in it must outlive the call.
bool WindowHostUi::Post(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    plat::HWND h = Target(target);
    return h && plat::PostMessage(h, msg, static_cast<plat::WPARAM>(wParam), static_cast<plat::LPARAM>(lParam));
}

int WindowHostUi::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return plat::MessageBox(frame_.load(), text, caption, style);
}

std::string WindowHostUi::MainWindowText() {
    plat::HWND h = frame_.load();
    return h ? plat::GetWindowText(h) : HostUi::MainWindowText();
}

void WindowHostUi::SetMainWindowText(const std::string& text) {
    // Read once, so the test and the use see the same handle.
    plat::HWND h = frame_.load();
    if (h) plat::SetWindowText(h, text);
    else HostUi::SetMainWindowText(text);
}

}  // namespace host
