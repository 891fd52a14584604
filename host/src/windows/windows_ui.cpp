#include "windows/windows_ui.h"

#include <platform/paths.h>
#include <platform/ui.h>
#include <platform/ui_test.h>

#include "connect.h"
#include "host_resources.h"
#include "my_global.h"
#include "windows/main_frame.h"

namespace host {

using namespace plat;

namespace {
HWND TargetWindow(UiTarget target) {
    CMainFrame* frame = MainFrame();
    if (!frame) return nullptr;
    return target == UiTarget::Frame ? frame->GetSafeHwnd() : frame->GetView();
}
}  // namespace

intptr_t WindowsUi::Send(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return plat::SendMessage(TargetWindow(target), msg, wParam, lParam);
}

bool WindowsUi::Post(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return plat::PostMessage(TargetWindow(target), msg, wParam, lParam);
}

int WindowsUi::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return plat::MessageBox(TargetWindow(UiTarget::Frame), text, caption, style);
}

std::string WindowsUi::MainWindowText() { return GetWindowText(TargetWindow(UiTarget::Frame)); }

void WindowsUi::SetMainWindowText(const std::string& text) { SetWindowText(TargetWindow(UiTarget::Frame), text); }

void* WindowsUi::ViewWindowHandle() { return TargetWindow(UiTarget::View); }

void WindowsUi::ScrollViewToTop() {
    if (CMainFrame* frame = MainFrame()) frame->ScrollViewToTop();
}

int RunMarbolt(int argc, char** argv) {
    UiApp app(argc, argv);
    static WindowsUi ui;
    SetUi(&ui);
    // Without the host dictionary the program cannot show anything: it ends.
    if (!Global().Init()) return 1;
    RegisterHostResources(ProgramDir() + "Res/");
    int rc = 1;
    {
        CMainFrame frame;
        if (!frame.Create()) return 1;
        OpenConfiguredPort();
        frame.InitialUpdate();
        ApplyWindowTitle();
        frame.ShowWindow(SW_SHOW);
        frame.UpdateWindow();
        frame.StartPortWatcher();
        test::ScriptRunner::StartFromArguments(argc, argv);
        rc = app.Run();
        // A connect still running reports to a view that is going away.
        WaitConnectThread(30000);
        // The loop may have ended without the window's close (a quit
        // request): the plug-in's loops must not outlive its pages.
        frame.ReleaseDevice();
    }
    SetUi(nullptr);
    return rc;
}

}  // namespace host
