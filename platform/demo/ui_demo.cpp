// A small program built on the window layer: a frame with toolbar, status
// bar, a device tree pane and a page in the view. It runs a script given
// with --script (the end-to-end driver) and serves as a living example for
// page authors.

#include "platform/ui.h"
#include "platform/ui_test.h"

using namespace plat;

namespace {

constexpr int kPageDialog = 200;
constexpr int IDC_VALUE = 1002;
constexpr int IDC_UNIT = 1003;
constexpr int IDC_READ = 1001;
constexpr int IDC_STATE = 1004;
constexpr int IDC_TREE = 3000;
constexpr int ID_CONNECT = 32771;

ModuleResources Resources() {
    ModuleResources res;
    DialogTemplate page;
    page.id = kPageDialog;
    page.cx = 300;
    page.cy = 120;
    page.style = WS_CHILD;
    page.controls = {
        LText("基本设置 Basic settings:", IDC_STATIC, 7, 7, 200, 10),
        EtchedLine(IDC_STATIC, 7, 20, 286),
        RText("量程上限 Upper range:", IDC_STATIC, 7, 32, 100, 10),
        EditText(IDC_VALUE, 112, 30, 80, 14),
        LText("", IDC_UNIT, 198, 32, 40, 10),
        LText("离线 Offline", IDC_STATE, 112, 52, 120, 10),
        PushButton("读取 Read", IDC_READ, 112, 70, 60, 16),
    };
    res.dialogs.push_back(page);
    return res;
}

class Page : public Dialog {
public:
    Page() : Dialog(kHostModule, kPageDialog) {}
    // OnCtlColor hands out this brush's address, so it has to live as long as the page.
    Brush face{0xF0F0F0};

    bool OnCommand(int id, UINT code, HWND) override {
        if (id == IDC_READ && code == BN_CLICKED) {
            if (MessageBox(m_hWnd, "读取设备参数? Read the device?", "提示", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                SetDlgItemText(IDC_VALUE, "100.000");
                SetDlgItemText(IDC_UNIT, "kPa");
                SetDlgItemText(IDC_STATE, "在线 Online");
            }
            return true;
        }
        return false;
    }
    // Enter and Escape stay on the page.
    bool PreTranslateMessage(MSG& msg) override {
        // Returning true takes the key away before the dialog handling can treat Enter as the
        // default button or Escape as cancel.
        return msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
    }
    HBRUSH OnCtlColor(DC& dc, HWND ctl, UINT type) override {
        if (GetDlgCtrlID(ctl) == IDC_STATE) {
            // The state is read back from the control's own text, so its wording decides the
            // colour. Colours are 0xBBGGRR as in Windows: 0x0000FF is red, 0x4CB122 is green.
            bool offline = GetWindowText(ctl).find("Offline") != std::string::npos;
            dc.SetTextColor(offline ? 0x0000FF : 0x4CB122);
            return &face;
        }
        (void)type;
        return nullptr;
    }
};

class Pane : public Window {
public:
    TreeCtrl tree;
    // The tree is a child of the pane's window, so this runs after CreateDockPane. A client area
    // still without width falls back to 200; OnSize later fits the tree to the pane.
    void Build() {
        RECT rc = GetClientRect();
        tree.Create("SysTreeView32", "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                    RECT{0, 0, rc.right > 0 ? rc.right : 200, 400}, m_hWnd, IDC_TREE);
        HTREEITEM root = tree.InsertItem("HART 设备");
        // The root and the group carry negative numbers and the page entry 0, so a click on a
        // heading can be told from one on a page.
        tree.SetItemData(root, -1);
        tree.SetItemBold(root, true);
        HTREEITEM g = tree.InsertItem("设置 Settings", root);
        tree.SetItemData(g, -2);
        HTREEITEM i = tree.InsertItem("基本设置 Basic", g);
        tree.SetItemData(i, 0);
        tree.Expand(g);
        tree.Expand(root);
    }
    void OnSize(UINT, int cx, int cy) override {
        // A size message can arrive before Build has made the tree.
        if (tree.GetSafeHwnd()) tree.MoveWindow(0, 0, cx, cy);
    }
    bool OnNotify(const NMHDR& hdr, LRESULT&) override {
        if (hdr.code == NM_CLICK && hdr.hwndFrom == tree.GetSafeHwnd()) {
            // NM_CLICK carries no position, so the click point comes from the message in screen
            // coordinates and is converted to the tree's own.
            POINT p = ScreenToClient(tree, GetMessagePos());
            UINT flags = 0;
            HTREEITEM hit = tree.HitTest(p, &flags);
            // A click beside the items or on an expand button keeps the earlier choice.
            if (hit && (flags & TVHT_ONITEM)) chosen = tree.GetItemData(hit);
            return true;
        }
        return false;
    }
    int32_t chosen = -100;
};

class Frame : public FrameWindow {
public:
    bool busy = false;
    bool OnClose() override { return !busy; }
};

}  // namespace

int main(int argc, char** argv) {
    UiApp app(argc, argv);
    // The template has to be registered before page.Create needs it by its number.
    RegisterHostModule("", Resources());
    Frame frame;
    frame.CreateFrame("UI demo", 900, 600);
    frame.CreateToolbar({{ID_CONNECT, "连接\n连接", nullptr, "连接"},
                         {32772, "设置\n设置", nullptr, "设置"},
                         {32820, "主页\n主页", nullptr, "主页"}});
    frame.CreateStatusBar({{0, 0, "就绪 Ready"}, {32781, 100, "COM1"}, {32780, 300, "", true}});
    Window view;
    frame.CreateView(view, 600, 400);
    Pane pane;
    frame.CreateDockPane(pane, "HART", 220, 3001);
    pane.Build();
    Page page;
    page.Create();
    SetParent(page, view);
    // SWP_NOSIZE makes the two zeros count for nothing, so the page keeps its template size.
    SetWindowPos(page, HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // The 2 is the pane's position in the status bar list, counted from 0, not its number 32780.
    ProgressSetPos(frame.GetPaneProgress(2), 40);
    ShowWindow(frame, SW_SHOW);
    // The script is started before Run, because Run returns only when the message loop has ended.
    test::ScriptRunner::StartFromArguments(argc, argv);
    return app.Run();
}
