/*
 * Builds the tables the window layer needs for the host's own windows: dialog templates, command
 * strings and picture file names. Small helpers make a bare page or popup and append a label or
 * button together with its text; the builders then fill one template each from top to bottom with
 * fixed coordinates. The last function collects the finished templates, so a new dialog has to be
 * added there to be registered. The builders share no state, and the texts given here are the ones
 * a control starts with.
 */
#include "windows/window_resources.h"

#include <platform/ui.h>

namespace host::res {

using namespace plat;

namespace {

// WS_CHILD means that a page needs a parent window, and the template does not ask for it to be
// visible.
DialogTemplate Page(int id, int cx, int cy) {
    DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = WS_CHILD;
    return t;
}

DialogTemplate Popup(int id, int cx, int cy, const std::string& caption) {
    DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    return t;
}

// One status line: a right-aligned label and its value.
void StatusLine(DialogTemplate& t, int labelId, const std::string& label, int valueId, const std::string& value,
                int y) {
    // The label ends at 40 + 150 = 190 and is right-aligned, so labels of different length all end
    // 6 units before the value column at 196.
    t.controls.push_back(RText(label, labelId, 40, y, 150, 16));
    t.controls.push_back(LText(value, valueId, 196, y, 300, 16));
}

// A button with the text that explains it.
void ActionRow(DialogTemplate& t, int buttonId, const std::string& button, int textId, const std::string& text,
               int y) {
    t.controls.push_back(PushButton(button, buttonId, 40, y, 114, 28));
    // The button is 28 high and the text 16, so 7 units down centres the text to within one unit.
    t.controls.push_back(LText(text, textId, 172, y + 7, 380, 16));
}

DialogTemplate StartPage() {
    DialogTemplate t = Page(kStartPage, 719, 436);
    // A BS_BITMAP button shows an image instead of text, hence the empty captions. The buttons
    // repeat every 236 units, which leaves 36 units free at both ends: 508 + 175 = 683 of 719.
    t.controls.push_back(PushButton("", kIdcStartHart, 36, 75, 175, 108, BS_BITMAP));
    t.controls.push_back(PushButton("", kIdcStartRs485, 272, 75, 175, 108, BS_BITMAP));
    t.controls.push_back(PushButton("", kIdcStartZelt, 508, 75, 175, 108, BS_BITMAP));
    return t;
}

DialogTemplate HartHome() {
    DialogTemplate t = Page(kHartHome, 722, 422);
    t.controls.push_back(Picture(kIdcLogo, kBmpHartLogo, 20, 12, 400, 37));
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 60, 682));
    ActionRow(t, kIdcConnect, "Connect 0", kIdcConnectText, "Connect HART Short Address 0.", 76);
    ActionRow(t, kIdcPoll, "Polling 0-63", kIdcPollText, "Polling HART Short Address 0-63.", 114);
    ActionRow(t, kIdcHartComSetting, "COM Setting", kIdcPortText, "The Current Port COM1", 152);
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 194, 682));
    StatusLine(t, kIdcStateLabel, "Device State:", kIdcState, "Offline", 212);
    StatusLine(t, kIdcTypeLabel, "Device Type:", kIdcType, "Unknown", 238);
    // The address goes into the control numbered kIdcVersion, as the third value of the serial
    // pages does, so code that updates it must use that number.
    StatusLine(t, kIdcAddressLabel, "Device Address:", kIdcVersion, "Unknown", 264);
    StatusLine(t, kIdcHartRevLabel, "HART Version:", kIdcHartRev, "Unknown", 290);
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 318, 682));
    t.controls.push_back(Hidden(Picture(kIdcQrPicture, kBmpQr, 560, 206, 80, 50)));
    t.controls.push_back(Hidden(CText("变送器二维码", kIdcQrText, 550, 292, 100, 12)));
    return t;
}

// The ZELT and RS485 home pages share their layout; only the texts, the
// logo and the number of the third label differ.
DialogTemplate SerialHome(int id, int logo, const std::string& connect, const std::string& setting,
                          const std::string& intro, const std::string& port, const std::string& stateLabel,
                          const std::string& state, const std::string& typeLabel, const std::string& unknown,
                          int thirdLabelId, const std::string& thirdLabel, bool withQr) {
    DialogTemplate t = Page(id, 571, 422);
    t.controls.push_back(Picture(kIdcLogo, logo, 20, 12, 400, 37));
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 60, 531));
    ActionRow(t, kIdcConnect, connect, kIdcConnectText, intro, 76);
    ActionRow(t, kIdcComSetting, setting, kIdcPortText, port, 114);
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 156, 531));
    StatusLine(t, kIdcStateLabel, stateLabel, kIdcState, state, 174);
    StatusLine(t, kIdcTypeLabel, typeLabel, kIdcType, unknown, 200);
    StatusLine(t, thirdLabelId, thirdLabel, kIdcVersion, unknown, 226);
    // Compared with HartHome there is one action row (38 units) and one status line (26 units)
    // less, so the last line rises from 318 to 318 - 64 = 254.
    t.controls.push_back(EtchedLine(IDC_STATIC, 20, 254, 531));
    // Without the QR pair the page has no controls of those two numbers, so code that shows them
    // has to allow for that.
    if (withQr) {
        t.controls.push_back(Hidden(Picture(kIdcQrPicture, kBmpQr, 440, 168, 80, 50)));
        t.controls.push_back(Hidden(CText("变送器二维码", kIdcQrText, 430, 254, 100, 12)));
    }
    return t;
}

DialogTemplate Rs485ComDlg() {
    DialogTemplate t = Popup(kRs485ComDlg, 219, 186, "串口设置:");
    t.controls.push_back(GroupBox("串口设置:", kIdcRs485Group, 7, 7, 205, 146));
    const struct {
        int label, list;
        const char* text;
    } rows[] = {{kIdcPortLabel485, kIdcPortList, "串口:"},   {kIdcBaudLabel, kIdcBaudList, "波特率:"},
                {kIdcDataLabel, kIdcDataList, "数据位:"},    {kIdcParityLabel, kIdcParityList, "奇偶校验:"},
                {kIdcStopLabel, kIdcStopList, "停止位:"}};
    // Rows start at 26, 50, 74, 98 and 122, inside the group box that ends at 7 + 146 = 153.
    int y = 26;
    for (const auto& r : rows) {
        t.controls.push_back(RText(r.text, r.label, 16, y + 2, 62, 12));
        // The template height of a combo box includes its dropped-down list, so 120 does not clash
        // with the row step of 24.
        t.controls.push_back(ComboBox(r.list, 84, y, 112, 120));
        y += 24;
    }
    t.controls.push_back(DefPushButton("确定", kIdcOk, 42, 161, 60, 18));
    t.controls.push_back(PushButton("取消", kIdcCancel, 118, 161, 60, 18));
    return t;
}

// The port-only dialogs of the ZELT and HART pages.
DialogTemplate PortOnlyDlg(int id, int cx, int cy, const std::string& caption, const std::string& group) {
    DialogTemplate t = Popup(id, cx, cy, caption);
    t.controls.push_back(GroupBox(group, kIdcPortGroup, 7, 7, cx - 14, 50));
    t.controls.push_back(RText("串口:", kIdcPortLabel, 16, 29, 60, 12));
    t.controls.push_back(ComboBox(kIdcPortList, 82, 27, cx - 106, 120));
    // Centres two 60-unit buttons with a gap of 16: a width of 225 gives (225 - 136) / 2 = 44, a
    // width of 268 gives 66.
    const int bx = (cx - 2 * 60 - 16) / 2;
    t.controls.push_back(DefPushButton("确定", kIdcOk, bx, cy - 28, 60, 18));
    t.controls.push_back(PushButton("取消", kIdcCancel, bx + 76, cy - 28, 60, 18));
    return t;
}

}  // namespace

ModuleResources WindowResources() {
    ModuleResources r;
    r.dialogs.push_back(Page(kViewForm, 888, 680));
    r.dialogs.push_back(StartPage());
    r.dialogs.push_back(HartHome());
    r.dialogs.push_back(SerialHome(kZeltHome, kBmpZeltLogo, "Connect 0", "COM Setting", "Connect ZELT Transmitter.",
                                   "The Current Port COM1", "Device State:", "Offline", "Device Type:", "Unknown",
                                   kIdcAddressLabel, "Device Address:", true));
    r.dialogs.push_back(SerialHome(kRs485Home, kBmpRs485Logo, "连接仪表", "串口设置", "连接RS485变送器", "当前串口",
                                   "设备状态:", "离线", "设备类型:", "未知", kIdcDeviceNoLabel, "设备号:", false));
    r.dialogs.push_back(Rs485ComDlg());
    r.dialogs.push_back(PortOnlyDlg(kZeltComDlg, 225, 104, "设置ZELT变送器通讯串口", "ZELT串口设置:"));
    r.dialogs.push_back(PortOnlyDlg(kHartComDlg, 268, 111, "HART COM Setting", "HART串口设置:"));

    r.strings = {{kCmdConnect, "连接\n连接"}, {kCmdSettings, "设置\n设置"}, {kCmdHome, "主页\n主页"}};

    // These names must match the ones the drawing tool saves; renaming a picture means changing
    // both lists.
    r.bitmaps = {{kBmpToolbar, "toolbar.png"},         {kBmpHartLogo, "logo_hart.png"},
                 {kBmpHartLogoCn, "logo_hart_cn.png"}, {kBmpRs485Logo, "logo_rs485.png"},
                 {kBmpQr, "qr_placeholder.png"},       {kBmpZeltLogo, "logo_zelt.png"},
                 {kBmpStartZelt, "start_zelt.png"},    {kBmpStartHart, "start_hart.png"},
                 {kBmpStartRs485, "start_rs485.png"}};
    return r;
}

}  // namespace host::res
