/*
 * Builds the main window and routes what reaches it: toolbar commands go through OnCommand to the
 * view, while progress, tree, port and relay messages go through WindowProc to the handlers here.
 * The frame keeps the progress total and step, and the bar shows their ratio as a percentage. Tree
 * choices and port events also use the shared settings and serial port in Global(). Free functions
 * reach the frame through a window handle and an object pointer, so Create must succeed before
 * relays arrive. On shutdown the plug-in goes first, then the port, then the port watcher.
 */
#include "windows/main_frame.h"

#include <platform/text.h>

#include <cstdio>

#include "host_config.h"
#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"
#include "windows/device_pane.h"
#include "windows/home_pages.h"
#include "windows/window_resources.h"

namespace host {

using namespace plat;
using namespace host::res;

// Null until Create has succeeded, and null again once the frame object is destroyed.
HWND g_MainFrameWnd = nullptr;

namespace {
CMainFrame* g_frame = nullptr;

// The size the frame opens with: the tree pane beside the view's form.
constexpr int kPaneWidth = 400;
}  // namespace

CMainFrame* MainFrame() { return g_frame; }

// Sent, not posted: the call returns only after the frame has handled the message, so the pointer
// into text stays valid throughout.
void SendFrameRelay(int command, const std::string& text) {
    plat::SendMessage(g_MainFrameWnd, kMsgPaneRelay, static_cast<WPARAM>(command),
                      reinterpret_cast<LPARAM>(text.c_str()));
}

// Without a frame the answer is 0, which PreTranslateMessage reads as "not consumed".
LRESULT SendViewCommand(int command, LPARAM arg) {
    return g_frame ? plat::SendMessage(g_frame->GetView(), kMsgViewCommand, static_cast<WPARAM>(command), arg) : 0;
}

namespace {

// A toolbar button's string is "status prompt\ntip", each part keyed in the
// host dictionary by its Chinese text: both in the chosen language.
std::string ToolbarText(int commandId) {
    // "A\nB" is looked up as "A" and "B" separately and joined again; a string without a line
    // break is one key as a whole.
    const std::string text = LoadString(kHostModule, commandId);
    const size_t nl = text.find('\n');
    if (nl == std::string::npos) return DictTextOrKey(text);
    return DictTextOrKey(text.substr(0, nl)) + "\n" + DictTextOrKey(text.substr(nl + 1));
}

}  // namespace

CMainFrame::CMainFrame() { g_frame = this; }

CMainFrame::~CMainFrame() {
    // May already be empty after ReleaseDevice; a second reset does nothing.
    portWatcher_.reset();
    if (g_frame == this) g_frame = nullptr;
    g_MainFrameWnd = nullptr;
}

bool CMainFrame::Create() {
    // The view's form sets the size of the window, so it is looked up first; a missing template
    // fails before any window exists.
    const DialogTemplate* form = FindDialogTemplate(kHostModule, kViewForm);
    if (!form) return false;
    const int viewWidth = DuToPixelsX(form->cx);
    const int viewHeight = DuToPixelsY(form->cy);
    // The frame's own title until the caption of the mode replaces it.
    if (!CreateFrame("QORVAT Config Tool", kPaneWidth + viewWidth, viewHeight)) return false;

    // The toolbar's one strip holds the three 48 x 48 buttons side by side.
    const Bitmap* strip = LoadBitmap(kHostModule, kBmpToolbar);
    const int commands[] = {kCmdConnect, kCmdSettings, kCmdHome};
    std::vector<ToolbarButton> buttons;
    for (int i = 0; i < 3; ++i) {
        // The images are members because the buttons get their addresses. Without the strip they
        // stay plain background squares and the buttons are still created.
        toolbarImages_[i] = Bitmap(48, 48, kPageBackground);
        // Button i takes the strip's columns from i * 48, so the third starts at column 96.
        if (strip)
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) toolbarImages_[i].SetPixel(x, y, strip->GetPixel(i * 48 + x, y));
        buttons.push_back({commands[i], ToolbarText(commands[i]), &toolbarImages_[i], ""});
    }
    if (!CreateToolbar(buttons, 48)) {
        std::fprintf(stderr, "未能创建工具栏\n");
        return false;
    }
    // Panes are addressed by position elsewhere: SetPortText writes pane 1 and the progress code
    // asks for pane 2, so a new pane in front of them shifts both numbers.
    if (!CreateStatusBar({{0, 0, "", false}, {kIndicatorComm, 100, "COMM", false}, {kIndicatorProgress, 1500, "", true}})) {
        std::fprintf(stderr, "未能创建状态栏\n");
        return false;
    }
    if (HWND bar = GetPaneProgress(2)) {
        ProgressSetRange(bar, 0, 100);
        ProgressSetPos(bar, 0);
    }
    if (!CreateView(view_, *form)) return false;
    // Set last, so a Create that fails partway does not publish its window.
    g_MainFrameWnd = m_hWnd;
    return true;
}

void CMainFrame::InitialUpdate() {
    // Fitted before the page is built, because CreateHomePage ends by laying the frame out from
    // its current client size.
    FitToView(true);
    view_.CreateHomePage();
}

void CMainFrame::StartPortWatcher() {
    // The callback holds a copy of the handle rather than this, so the watcher's thread never
    // touches the frame object. The window must therefore exist before the watcher starts.
    HWND self = m_hWnd;
    portWatcher_ = std::make_unique<PortWatcher>([self](int com, bool arrived) {
        // Posted: the watcher's thread must never wait for the UI thread.
        plat::PostMessage(self, WM_DEVICECHANGE, arrived ? kDeviceArrival : kDeviceRemoveComplete, com);
    });
}

void CMainFrame::CreateDevicePane() {
    DestroyDevicePane();
    auto* pane = new CMyDockablePane();
    if (!CreateDockPane(*pane, "HART", kPaneWidth, kIdcDevicePane) || !pane->Init()) {
        // A pane with a window deletes itself when that window is destroyed; one that never got a
        // window has to be deleted here.
        if (pane->GetSafeHwnd()) pane->DestroyWindow();
        else delete pane;
        return;
    }
    g_DevicePane = pane;
}

void CMainFrame::DestroyDevicePane() {
    if (!g_DevicePane) return;
    CMyDockablePane* pane = g_DevicePane;
    // Cleared before the window goes, so messages handled during the destruction find no pane to
    // forward to.
    g_DevicePane = nullptr;
    // The pane deletes itself with its window.
    pane->DestroyWindow();
}

bool CMainFrame::IsCommandEnabled(int commandId) {
    if (commandId == kCmdConnect || commandId == kCmdSettings) return g_ToolbarSwitch == 1;
    return true;
}

bool CMainFrame::OnCommand(int id, UINT code, HWND control) {
    switch (id) {
    case kCmdConnect: view_.OnConnectCommand(); return true;
    case kCmdSettings: view_.OnSettingsCommand(); return true;
    case kCmdHome: view_.OnHomeCommand(); return true;
    // Posted as a close request, so Exit meets the same busy check in OnClose as closing the
    // window does.
    case kCmdExit: PostMessage(WM_CLOSE, 0, 0); return true;
    default: return FrameWindow::OnCommand(id, code, control);
    }
}

bool CMainFrame::OnClose() {
    // Refused while communication runs, because ReleaseDevice would unload the plug-in in the
    // middle of an exchange.
    if (GetCommState() == kCommBusy) {
        DictMessageBox("note_program_is_runing", "note", plat::MB_ICONEXCLAMATION);
        return false;
    }
    BeginWaitCursor();
    ReleaseDevice();
    EndWaitCursor();
    return FrameWindow::OnClose();
}

void CMainFrame::ReleaseDevice() {
    // Code 135 stops the plug-in's page loops and joins its worker before
    // the pages and the library go.
    DisconnectAll();
    // Closed only after the plug-in's worker has been joined, so the worker cannot lose the port
    // in mid-exchange.
    Global().serialPort.Close();
    portWatcher_.reset();
}

bool CMainFrame::PreTranslateMessage(MSG& msg) {
    // The plug-in's pages see each message first; a nonzero answer means they consumed it and the
    // frame must not process it again.
    if (SendViewCommand(kViewPluginMessage, reinterpret_cast<LPARAM>(&msg)) != 0) return true;
    return FrameWindow::PreTranslateMessage(msg);
}

// Callers check for a zero total first, since this divides by it. Step 3 of 8 gives 37.5 and shows
// 37; a result outside 0 to 100 shows as 100. The bar is repainted at once, so it moves even while
// the window thread is busy.
void CMainFrame::ShowProgressPercent() {
    double percent = static_cast<double>(progressStep_) / progressTotal_ * 100.0;
    int shown = static_cast<int>(percent);
    if (shown < 0 || shown > 100) shown = 100;
    if (HWND bar = GetPaneProgress(2)) {
        ProgressSetPos(bar, shown);
        plat::UpdateWindow(bar);
    }
}

void CMainFrame::OnProgressSetStep(int step) {
    // Limited to the total: step 12 of 10 is kept as 10. With no total set, a positive step is
    // kept as 0 and nothing is drawn.
    progressStep_ = step < progressTotal_ ? step : progressTotal_;
    if (progressTotal_ == 0) return;
    ShowProgressPercent();
}

void CMainFrame::OnProgressStep() {
    if (progressTotal_ == 0) return;
    if (progressStep_ < progressTotal_) ++progressStep_;
    ShowProgressPercent();
}

void CMainFrame::SetPortText(const std::string& text) { SetPaneText(1, text, true); }

void CMainFrame::OnTreeItemChosen(int32_t itemData) {
    // Handling a choice sends further messages; another choice arriving meanwhile is dropped, not
    // queued.
    if (treeChoiceBusy_) return;
    treeChoiceBusy_ = true;
    CMyGlobal& g = Global();
    // Group items open nothing, and choosing the current item again does not reload it.
    if (itemData != kItemGroup && itemData != g.lastTreeItem) {
        g.lastTreeItem = itemData;
        SetCommStateBusy();
        ScrollViewToTop();
        // The home page shares the view with the plug-in's pages, so it is hidden before the
        // selection is forwarded.
        SendViewCommand(kViewHideHome, 0);
        SendViewCommand(kViewTreeSelection, itemData);
        SetCommStateIdle();
    }
    treeChoiceBusy_ = false;
}

void CMainFrame::OnPortArrival(const std::string& name) {
    CMyGlobal& g = Global();
    // An arrival matters only while no port is open and only for the configured one: with PORT=7,
    // "COM7" is reopened and "COM3" ignored.
    if (g.serialPort.IsOpen()) return;
    const int configured = StringToInt(ReadIniString("COM", "PORT", g.GetComIniPath()));
    const std::string configuredName = CutChars(SafeFormat("COM%d", configured), 31);
    if (name != configuredName) return;
    plat::Pause(100);
    ReopenArrivedPort(configuredName);
}

void CMainFrame::ReopenArrivedPort(const std::string& portName) {
    const std::string name = ToUpper(portName);
    const size_t at = name.find("COM");
    if (at == std::string::npos) return;
    // "com12" becomes "COM12" and yields 12; a name without "COM" or a number outside 1 to 255
    // ends the attempt silently.
    const int number = StringToInt(name.substr(at + 3));
    if (number < 1 || number > 255) return;
    CMyGlobal& g = Global();
    // Other modes reopen with the stored line settings and report nothing to the user.
    if (g.mode != "HART" && g.mode != "ZELT") {
        const ComSettings s = ReadComSettings();
        g.serialPort.Open(number, s.baud, s.dataBits, s.stopCode, s.parityCode);
        return;
    }
    std::string homeText;
    // HART and ZELT use fixed settings: 1200 baud, 8 data bits, stop code 0 (one stop bit) and
    // parity code 1 (odd), the same as CPortOnlyDlg.
    if (g.serialPort.Open(number, 1200, 8, 0, 1)) {
        SetPortText(CutChars(portName, 30));
        homeText = CutChars(SafeFormat(GetDictText("format_com_setting1"), SafeFormat("COM%d", number)), 30);
        SendViewCommand(kViewSetHomeText, reinterpret_cast<LPARAM>(homeText.c_str()));
        MessageBox(m_hWnd, SafeFormat(GetDictText("succ_com_reconnect"), homeText), GetDictText("note"),
                   MB_ICONEXCLAMATION);
    } else {
        SetPortText(CutChars(GetDictText("com_port"), 30));
        homeText = CutChars(GetDictText("note_com_setting"), 30);
        SendViewCommand(kViewSetHomeText, reinterpret_cast<LPARAM>(homeText.c_str()));
        MessageBox(m_hWnd, SafeFormat(GetDictText("err_com_reconnect"), homeText), GetDictText("error"),
                   MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnPortRemoved(const std::string& name) {
    CMyGlobal& g = Global();
    if (g.mode != "HART" && g.mode != "ZELT" && g.mode != "RS485") return;
    if (!g.serialPort.IsOpen() || !EqualsNoCase(name, g.serialPort.PortName())) return;
    // Closing also lets a later arrival reopen the port, since OnPortArrival acts only while none
    // is open. The texts change before the message box, which waits for the user.
    g.serialPort.Close();
    SetPortText(GetDictText("com_port"));
    const std::string homeText = GetDictText("note_com_setting");
    SendViewCommand(kViewSetHomeText, reinterpret_cast<LPARAM>(homeText.c_str()));
    MessageBox(m_hWnd, SafeFormat(GetDictText("format_con_remove"), name), GetDictText("note"), MB_ICONEXCLAMATION);
}

namespace {

// Built on first use, so it is ready whatever the order in which other static objects are
// initialised.
ProgressWatcher& Watcher() {
    static ProgressWatcher watcher;
    return watcher;
}

void Tell(ProgressEvent e, int32_t value) {
    // Calling an empty std::function throws, so the watcher is tested first.
    if (Watcher()) Watcher()(e, value);
}

}  // namespace

void WatchProgress(ProgressWatcher watcher) { Watcher() = std::move(watcher); }

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kMsgProgressStart:
        // The watcher is told before the frame changes its state. The bar keeps its old position
        // until the next step is drawn.
        Tell(ProgressEvent::Start, static_cast<int32_t>(wParam));
        progressTotal_ = static_cast<int32_t>(wParam);
        progressStep_ = 0;
        return 1;
    case kMsgProgressGetTotal:
        // The answer is written through the sender's pointer, so this message must be sent, not
        // posted, and the variable must outlive the call.
        if (lParam) *reinterpret_cast<int32_t*>(lParam) = progressTotal_;
        return 1;
    case kMsgProgressGetStep:
        if (lParam) *reinterpret_cast<int32_t*>(lParam) = progressStep_;
        return 1;
    case kMsgProgressSetStep:
        // The watcher gets the step as requested, before it is limited to the total.
        Tell(ProgressEvent::SetStep, static_cast<int32_t>(wParam));
        OnProgressSetStep(static_cast<int32_t>(wParam));
        return 1;
    case kMsgProgressStep:
        Tell(ProgressEvent::Step, 0);
        OnProgressStep();
        return 1;
    case kMsgProgressSetTotal:
        // Keeps the current step, redraws nothing and does not tell the watcher.
        progressTotal_ = static_cast<int32_t>(wParam);
        return 1;
    case kMsgCommStateChanged:
        // Applies the busy cursor at once instead of waiting for the next mouse movement.
        plat::SendMessage(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0);
        if (g_DevicePane) plat::SendMessage(g_DevicePane->GetSafeHwnd(), kMsgPaneCommand, kPaneUpdateCursor, 0);
        return 0;
    case WM_SETCURSOR:
        UpdateBusyCursor();
        return TRUE;
    case kMsgTreeItemChosen:
        OnTreeItemChosen(static_cast<int32_t>(wParam));
        return 0;
    case kMsgSetPortText:
        if (wParam) SetPortText(reinterpret_cast<const char*>(wParam));
        return 1;
    case kMsgRefreshTreeRoot:
        if (g_DevicePane) g_DevicePane->RefreshRootText();
        return 0;
    case kMsgPaneRelay:
        // Relays can arrive after the pane is gone; they are then ignored.
        if (!g_DevicePane || !IsWindow(g_DevicePane->GetSafeHwnd())) return 0;
        if (wParam == kPaneReset) plat::SendMessage(g_DevicePane->GetSafeHwnd(), kMsgPaneCommand, kPaneResetTree, 0);
        else if (wParam == kPaneFillTree && lParam) g_DevicePane->FillTree(std::string(reinterpret_cast<const char*>(lParam)));
        return 0;
    case WM_DEVICECHANGE: {
        // The event carries only the port number, while both handlers compare names, so 5 becomes
        // "COM5".
        const std::string name = SafeFormat("COM%d", static_cast<int>(lParam));
        if (wParam == kDeviceArrival) OnPortArrival(name);
        else if (wParam == kDeviceRemoveComplete) OnPortRemoved(name);
        return TRUE;
    }
    default:
        return FrameWindow::WindowProc(msg, wParam, lParam);
    }
}

}  // namespace host
