#include "windows/main_view.h"

#include <platform/text.h>

#include "connect.h"
#include "host_config.h"
#include "host_ui.h"
#include "my_global.h"
#include "plugin_loader.h"
#include "windows/device_pane.h"
#include "windows/home_pages.h"
#include "windows/window_resources.h"
#include "windows/main_frame.h"

namespace host {

using namespace plat;

int g_ToolbarSwitch = 0;

namespace {
const Brush& ViewBrush() {
    static const Brush brush(kPageBackground);
    return brush;
}

template <typename Page>
Page* CreatePageIn(HWND view, void*& slot) {
    auto* page = new Page();
    if (!page->Create(view)) {
        delete page;
        return nullptr;
    }
    slot = page;
    const RECT r = page->GetWindowRect();
    page->MoveWindow(0, 2, r.Width(), r.Height(), true);
    page->ShowWindow(SW_SHOW);
    return page;
}
}  // namespace

void DisconnectAll() {
    UnloadDevicePlugin();
    CMyGlobal& g = Global();
    g.connected = 0;
    for (void** slot : {&g.startPage, &g.hartHomePage, &g.zeltHomePage, &g.rs485HomePage}) {
        if (!*slot) continue;
        // The page deletes itself with its window and clears its slot.
        static_cast<Dialog*>(*slot)->DestroyWindow();
        *slot = nullptr;
    }
    if (CMainFrame* frame = MainFrame()) frame->DestroyDevicePane();
}

CConnectionHomePage* CMARBOLTView::CurrentHomePage() {
    CMyGlobal& g = Global();
    void* page = g.mode == "HART" ? g.hartHomePage : g.mode == "ZELT" ? g.zeltHomePage
                                                  : g.mode == "RS485" ? g.rs485HomePage
                                                                      : nullptr;
    return static_cast<CConnectionHomePage*>(page);
}

void CMARBOLTView::CreateHomePage() {
    CMyGlobal& g = Global();
    // Compared as stored: a value in another case selects no page.
    const std::string type = ReadIniString("TRANSMITTER", "TYPE", g.GetConfigIniPath());
    CMainFrame* frame = MainFrame();
    if (type == "MAIN") {
        DisconnectAll();
        CreatePageIn<CHomeMain>(m_hWnd, g.startPage);
        g_ToolbarSwitch = 0;
    } else if (type == "HART" || type == "ZELT" || type == "RS485") {
        DisconnectAll();
        if (frame) frame->CreateDevicePane();
        if (type == "HART") CreatePageIn<CHomeHartDlg>(m_hWnd, g.hartHomePage);
        else if (type == "ZELT") CreatePageIn<CHomeZELTDlg>(m_hWnd, g.zeltHomePage);
        else CreatePageIn<CHomeRS485Dlg>(m_hWnd, g.rs485HomePage);
        g_ToolbarSwitch = 1;
    }
    if (frame) {
        const RECT rc = frame->GetClientRect();
        frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    CentreStartPage();
}

void CMARBOLTView::CentreStartPage() {
    auto* page = static_cast<CHomeMain*>(Global().startPage);
    if (!page || !page->IsWindowVisible()) return;
    const RECT view = GetClientRect();
    const RECT r = page->GetWindowRect();
    const int x = view.left + (view.Width() - r.Width()) / 2;
    const int y = view.top + (view.Height() - r.Height()) / 3;
    SetWindowPos(page->GetSafeHwnd(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

LRESULT CMARBOLTView::OnViewCommand(int command, LPARAM arg) {
    CConnectionHomePage* home = CurrentHomePage();
    switch (command) {
    case kViewShowHome:
        if (home) home->ShowWindow(SW_SHOW);
        return 0;
    case kViewHideHome:
        if (home) home->ShowWindow(SW_HIDE);
        return 0;
    case kViewSetHomeText:
        if (home && arg) home->SetPortLine(reinterpret_cast<const char*>(arg));
        return 0;
    case kViewShowConnected:
        // The tree's root was filled by the plug-in load; a Modbus device
        // has no HART identity to name it by.
        if (home) home->ShowConnected();
        return 0;
    case kViewShowNotConnected:
        // The device answered but no plug-in serves it: nothing can be done
        // with it, so the lines say so.
        if (home) home->ShowDisconnected();
        return 0;
    case kViewTreeSelection:
        ForwardTreeSelection(static_cast<int32_t>(arg));
        return 0;
    case kViewDisconnect:
        DisconnectAll();
        return 0;
    case kViewPluginMessage:
        return ForwardPluginMessage(reinterpret_cast<void*>(arg));
    case kViewConnectResult:
        OnConnectResult(static_cast<int>(arg));
        // No device answered: an identity shown from an earlier connect would
        // claim a device whose plug-in is already unloaded.
        if (arg != 1 && CurrentHomePage()) CurrentHomePage()->ShowDisconnected();
        return 0;
    default:
        return 0;
    }
}

void CMARBOLTView::OnConnectCommand() {
    if (RefuseWhileBusy()) return;
    CConnectionHomePage* home = CurrentHomePage();
    if (!home) return;
    HWND button = home->GetDlgItem(res::kIdcConnect);
    home->SendMessage(WM_COMMAND, MAKEWPARAM(res::kIdcConnect, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // The result shows on the home page, so it comes to the front (in ZELT
    // mode as in the others).
    if (CurrentHomePage()) CurrentHomePage()->ShowWindow(SW_SHOW);
}

void CMARBOLTView::OnSettingsCommand() {
    if (RefuseWhileBusy()) return;
    CConnectionHomePage* home = CurrentHomePage();
    if (!home) return;
    const int id = Global().mode == "HART" ? res::kIdcHartComSetting : res::kIdcComSetting;
    home->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(home->GetDlgItem(id)));
}

void CMARBOLTView::OnHomeCommand() {
    // Unloading a plug-in while its worker talks to the device would pull
    // the library from under the running thread.
    if (RefuseWhileBusy()) return;
    CMyGlobal& g = Global();
    WriteIniString("TRANSMITTER", "TYPE", g.GetConfigIniPath(), "MAIN");
    // Read back like the start page's switch: the caption and the port
    // events follow the start page, not the connection kind just left.
    g.mode = ToUpper(ReadIniString("TRANSMITTER", "TYPE", g.GetConfigIniPath()));
    CreateHomePage();
    SetTitleSuffix("");
}

LRESULT CMARBOLTView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kMsgViewCommand:
        return OnViewCommand(static_cast<int>(wParam), lParam);
    case kMsgRebuildHomePage:
        CreateHomePage();
        return 0;
    case kMsgCentreStartPage:
        CentreStartPage();
        return 0;
    case kMsgCommStateChanged:
        plat::SendMessage(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return 0;
    case WM_SETCURSOR:
        UpdateBusyCursor();
        return TRUE;
    default:
        return Window::WindowProc(msg, wParam, lParam);
    }
}

HBRUSH CMARBOLTView::OnCtlColor(DC& dc, HWND ctl, UINT ctlType) {
    if (ctlType == WM_CTLCOLORDLG) return &ViewBrush();
    return Window::OnCtlColor(dc, ctl, ctlType);
}

void CMARBOLTView::OnSize(UINT type, int cx, int cy) {
    Window::OnSize(type, cx, cy);
    PostMessage(kMsgCentreStartPage, 0, 0);
}

}  // namespace host
