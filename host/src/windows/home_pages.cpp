#include "windows/home_pages.h"

#include <platform/text.h>

#include <algorithm>

#include "connect.h"
#include "host_config.h"
#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"
#include "poll_dlg.h"
#include "host_fonts.h"
#include "windows/window_resources.h"
#include "windows/serial_dialogs.h"

namespace host {

using namespace plat;
using namespace host::res;

uint32_t HartDeviceId() {
    const auto& b = Global().hart.identityBytes;
    return static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 8 | b[4];
}

bool RefuseWhileBusy() {
    if (GetCommState() != kCommBusy) return false;
    DictMessageBox("note_program_is_runing", "note", plat::MB_ICONEXCLAMATION);
    return true;
}

// ---------------------------------------------------------------------------
// Start page
// ---------------------------------------------------------------------------

CHomeMain::CHomeMain() : Dialog(kHostModule, kStartPage) {}

BOOL CHomeMain::OnInitDialog() {
    Dialog::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    const std::pair<int, int> buttons[] = {
        {kIdcStartHart, kBmpStartHart}, {kIdcStartRs485, kBmpStartRs485}, {kIdcStartZelt, kBmpStartZelt}};
    for (const auto& [id, bmp] : buttons) ButtonSetBitmap(GetDlgItem(id), LoadBitmap(kHostModule, bmp), RGB(0, 255, 0));
    return TRUE;
}

std::string CHomeMain::ModeOfButton(int id) {
    switch (id) {
    case kIdcStartHart: return "HART";
    case kIdcStartRs485: return "RS485";
    case kIdcStartZelt: return "ZELT";
    default: return "";
    }
}

bool CHomeMain::OnCommand(int id, UINT code, HWND control) {
    const std::string value = ModeOfButton(id);
    if (value.empty() || code != BN_CLICKED) return Dialog::OnCommand(id, code, control);
    CMyGlobal& g = Global();
    WriteIniString("TRANSMITTER", "TYPE", g.GetConfigIniPath(), value);
    g.mode = ToUpper(ReadIniString("TRANSMITTER", "TYPE", g.GetConfigIniPath()));
    const WPARAM kind = id == kIdcStartHart ? 1 : id == kIdcStartRs485 ? 2 : 3;
    // Posted, not sent: the rebuild destroys this page, which must not
    // happen while its own button handler is still running.
    Ui().Post(UiTarget::View, kMsgRebuildHomePage, kind, 0);
    return true;
}

bool CHomeMain::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) return true;
    return Dialog::PreTranslateMessage(msg);
}

void CHomeMain::PostNcDestroy() {
    if (Global().startPage == this) Global().startPage = nullptr;
    delete this;
}

// ---------------------------------------------------------------------------
// Shared behaviour of the connection home pages
// ---------------------------------------------------------------------------

CConnectionHomePage::CConnectionHomePage(int templateId, Layout layout)
    : Dialog(kHostModule, templateId), layout_(std::move(layout)) {}

bool CConnectionHomePage::IsOfflineText(const std::string& text) {
    if (text == "离线" || text == "Offline") return true;
    // The dictionary's own word for it, so that every language turns red.
    const std::string own = GetDictText("HD_STATIC_S7");
    return !own.empty() && text == own;
}

bool CConnectionHomePage::IsUnknownText(const std::string& text) {
    if (text == "未知" || text == "Unknown") return true;
    const std::string own = GetDictText("HD_STATIC_S8");
    return !own.empty() && text == own;
}

COLORREF CConnectionHomePage::StatusColour(int id) const {
    if (id == kIdcState) return IsOfflineText(GetDlgItemText(kIdcState)) ? kStatusRed : kStatusGreen;
    const auto has = [id](const std::vector<int>& v) { return std::find(v.begin(), v.end(), id) != v.end(); };
    if (has(layout_.values)) return IsUnknownText(GetDlgItemText(id)) ? kStatusRed : kStatusGreen;
    if (has(layout_.labels)) return IsOfflineText(GetDlgItemText(kIdcState)) ? kStatusRed : kStatusGreen;
    return CLR_INVALID;
}

HBRUSH CConnectionHomePage::OnCtlColor(DC& dc, HWND ctl, UINT ctlType) {
    if (ctlType == WM_CTLCOLORDLG) return &dialogBrush_;
    const int id = plat::GetDlgCtrlID(ctl);
    const COLORREF c = StatusColour(id);
    if (c != CLR_INVALID) dc.SetTextColor(c);
    if (std::find(layout_.background.begin(), layout_.background.end(), id) != layout_.background.end()) {
        dc.SetBkColor(kPageBackground);
        return &controlBrush_;
    }
    return Dialog::OnCtlColor(dc, ctl, ctlType);
}

bool CConnectionHomePage::OnCommand(int id, UINT code, HWND control) {
    if (code != BN_CLICKED) return Dialog::OnCommand(id, code, control);
    if (id == kIdcConnect) {
        if (!RefuseWhileBusy()) OnConnectButton();
        return true;
    }
    if (id == comSettingButton_) {
        if (!RefuseWhileBusy()) OnComSettingButton();
        return true;
    }
    OnOtherButton(id);
    return Dialog::OnCommand(id, code, control);
}

void CConnectionHomePage::PostNcDestroy() {
    CMyGlobal& g = Global();
    for (void** p : {&g.hartHomePage, &g.zeltHomePage, &g.rs485HomePage})
        if (*p == this) *p = nullptr;
    delete this;
}

void CConnectionHomePage::SetPortText() {
    CMyGlobal& g = Global();
    SetDlgItemText(kPortLine, g.serialPort.IsOpen()
                                  ? SafeFormat(GetDictText("format_com_setting"), g.serialPort.PortNumber())
                                  : GetDictText("note_com_setting"));
}

void CConnectionHomePage::SetFonts(const std::vector<int>& ids) {
    const Font& f = GetLanguageFont(-1);
    for (int id : ids) SetWindowFont(GetDlgItem(id), f, true);
}

void CConnectionHomePage::SetDictTexts(const std::vector<std::pair<int, const char*>>& keys,
                                       const std::vector<int>& withColon) {
    for (const auto& [id, key] : keys) {
        const bool colon = std::find(withColon.begin(), withColon.end(), id) != withColon.end();
        SetDlgItemDictText(m_hWnd, id, key, colon ? ":" : "");
    }
}

void CConnectionHomePage::RunComSetting(Dialog& dialog) {
    if (dialog.DoModal(m_hWnd) != IDOK) return;
    const int port = StringToInt(ReadIniString("COM", "PORT", Global().GetComIniPath()));
    const std::string status = CutChars(SafeFormat(GetDictText("format_com"), port), 127);
    Ui().Send(UiTarget::Frame, kMsgSetPortText, reinterpret_cast<uintptr_t>(status.c_str()), 0);
    SetPortLine(CutChars(SafeFormat(GetDictText("format_com_setting"), port), 127));
}

void CConnectionHomePage::InvalidateControls(const std::vector<int>& ids) {
    for (int id : ids) InvalidateRect(GetDlgItem(id), nullptr, true);
}

void CConnectionHomePage::SetUnknownLines(const std::vector<int>& ids) {
    SetDlgItemText(kIdcState, GetDictText("HD_STATIC_S7"));
    for (int id : ids) SetDlgItemText(id, GetDictText("HD_STATIC_S8"));
}

// ---------------------------------------------------------------------------
// HART home page
// ---------------------------------------------------------------------------

namespace {
const std::vector<int> kHartLabels = {kIdcTypeLabel, kIdcStateLabel, kIdcAddressLabel, kIdcHartRevLabel};
const std::vector<int> kHartValues = {kIdcState, kIdcType, kIdcVersion, kIdcHartRev};
}  // namespace

CHomeHartDlg::CHomeHartDlg()
    : CConnectionHomePage(kHartHome, {{kIdcType, kIdcVersion, kIdcHartRev},
                                      kHartLabels,
                                      {kIdcStateLabel, kIdcState, kIdcHartRev, kIdcTypeLabel, kIdcType,
                                       kIdcAddressLabel, kIdcHartRevLabel, kIdcVersion, kIdcConnectText,
                                       kIdcPollText, kIdcPortText}}) {
    comSettingButton_ = kIdcHartComSetting;
}

BOOL CHomeHartDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDictTexts({{kIdcConnect, "HD_BUTTON_S0"},
                  {kIdcPoll, "HD_BUTTON_S1"},
                  {kIdcHartComSetting, "HD_BUTTON_S2"},
                  {kIdcConnectText, "HD_STATIC_S4"},
                  {kIdcPollText, "HD_STATIC_S5"},
                  {kIdcPortText, "HD_STATIC_S6"},
                  {kIdcStateLabel, "HD_STATIC_S0"},
                  {kIdcState, "HD_STATIC_S7"},
                  {kIdcTypeLabel, "HD_STATIC_S1"},
                  {kIdcType, "HD_STATIC_S8"},
                  {kIdcAddressLabel, "HD_STATIC_S2"},
                  {kIdcVersion, "HD_STATIC_S8"},
                  {kIdcHartRevLabel, "HD_STATIC_S3"},
                  {kIdcHartRev, "HD_STATIC_S8"}},
                 kHartLabels);
    logo_.SubclassDlgItem(kIdcLogo, m_hWnd);
    const bool chinese = Dictionary().LanguageCode() == "CN";
    if (HBITMAP bmp = LoadBitmap(kHostModule, chinese ? kBmpHartLogoCn : kBmpHartLogo)) logo_.SetBitmap(bmp);
    SetFonts({kIdcTypeLabel, kIdcStateLabel, kIdcAddressLabel, kIdcHartRevLabel, kIdcType, kIdcVersion, kIdcState,
              kIdcHartRev, kIdcConnectText, kIdcPollText, kIdcPortText, kIdcConnect, kIdcPoll, kIdcHartComSetting});
    SetPortText();
    if (chinese) RelayoutStatusBlockForChinese();
    ApplyModePortSettings("HART");
    return TRUE;
}

// Chinese labels are short: the labels narrow to 70 % and the values start
// further left by 30 % of the label width, keeping their right edges.
void CHomeHartDlg::RelayoutStatusBlockForChinese() {
    const RECT first = GetWindowRectInParent(GetDlgItem(kIdcTypeLabel));
    const int shift = static_cast<int>(0.3 * first.Width());
    for (int id : kHartLabels) {
        HWND h = GetDlgItem(id);
        const RECT r = GetWindowRectInParent(h);
        plat::MoveWindow(h, r.left, r.top, static_cast<int>(0.7 * r.Width()), r.Height(), true);
    }
    for (int id : kHartValues) {
        HWND h = GetDlgItem(id);
        const RECT r = GetWindowRectInParent(h);
        plat::MoveWindow(h, r.left - shift, r.top, r.Width() + shift, r.Height(), true);
    }
}

void CHomeHartDlg::ShowConnected() {
    const CMyHartComm& h = Global().hart;
    SetDlgItemText(kIdcState, GetDictText("connected"));
    SetDlgItemText(kIdcType, SafeFormat("%04X%04X", h.manufacturer, h.deviceType));
    // The short address the device was connected at, then its device ID.
    SetDlgItemText(kIdcVersion, SafeFormat("%d (%d)", Global().hart.PollAddress(), HartDeviceId()));
    SetDlgItemText(kIdcHartRev, SafeFormat("HART%d", h.universalRevision));
    InvalidateControls({kIdcType, kIdcVersion, kIdcState, kIdcHartRev, kIdcTypeLabel, kIdcStateLabel,
                        kIdcAddressLabel, kIdcHartRevLabel});
}

void CHomeHartDlg::ShowDisconnected() {
    SetUnknownLines({kIdcType, kIdcVersion, kIdcHartRev});
    InvalidateControls({kIdcType, kIdcVersion, kIdcState, kIdcTypeLabel, kIdcStateLabel, kIdcAddressLabel,
                        kIdcHartRevLabel, kIdcHartRev});
    UpdateWindow();
}

void CHomeHartDlg::OnConnectButton() { StartConnect(0); }

void CHomeHartDlg::OnComSettingButton() {
    CSetComDlg dlg;
    RunComSetting(dlg);
}

void CHomeHartDlg::OnOtherButton(int id) {
    // The device chosen in the search is connected at its short address;
    // the connect button keeps connecting at 0.
    if (id == kIdcPoll && !RefuseWhileBusy()) {
        CPollDlg dlg;
        if (dlg.DoModal(m_hWnd) == IDOK) StartConnect(dlg.chosenAddress);
    }
}

// ---------------------------------------------------------------------------
// ZELT and RS485 home pages
// ---------------------------------------------------------------------------

namespace {
std::vector<int> SerialLabels(int thirdLabel) { return {kIdcStateLabel, kIdcTypeLabel, thirdLabel}; }

CConnectionHomePage::Layout SerialLayout(int thirdLabel) {
    return {{kIdcType, kIdcVersion},
            SerialLabels(thirdLabel),
            {kIdcStateLabel, kIdcState, kIdcTypeLabel, kIdcType, thirdLabel, kIdcVersion, kIdcConnectText,
             kIdcPortText}};
}
}  // namespace

CSerialHomePage::CSerialHomePage(int templateId, Texts texts)
    : CConnectionHomePage(templateId, SerialLayout(texts.thirdLabel)), texts_(texts) {}

BOOL CSerialHomePage::OnInitDialog() {
    Dialog::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    std::vector<std::pair<int, const char*>> keys = {{kIdcStateLabel, "HD_STATIC_S0"},
                                                     {kIdcTypeLabel, "HD_STATIC_S1"},
                                                     {texts_.thirdLabel, texts_.thirdLabelKey},
                                                     {kIdcConnect, texts_.connectKey},
                                                     {kIdcComSetting, "HD_BUTTON_S2"},
                                                     {kIdcState, "HD_STATIC_S7"},
                                                     {kIdcType, "HD_STATIC_S8"},
                                                     {kIdcVersion, "HD_STATIC_S8"},
                                                     {kIdcConnectText, texts_.introKey}};
    if (texts_.portKey) keys.push_back({kIdcPortText, texts_.portKey});
    SetDictTexts(keys, SerialLabels(texts_.thirdLabel));
    SetFonts({kIdcTypeLabel, kIdcStateLabel, texts_.thirdLabel, kIdcType, kIdcVersion, kIdcState, kIdcConnectText,
              kIdcPortText, kIdcConnect, kIdcComSetting});
    SetPortText();
    ApplyModePortSettings(texts_.mode);
    return TRUE;
}

void CSerialHomePage::OnConnectButton() { StartConnect(1); }

// The RS485 template's texts are Chinese; both pages speak the configured
// language.
CHomeZELTDlg::CHomeZELTDlg()
    : CSerialHomePage(kZeltHome,
                      {kIdcAddressLabel, "HD_STATIC_S12", "HD_BUTTON_S5", "HD_STATIC_S13", "HD_STATIC_S6", "ZELT"}) {}

void CHomeZELTDlg::ShowConnected() {
    const auto& w = Global().identity;
    SetDlgItemText(kIdcState, GetDictText("connected"));
    SetDlgItemText(kIdcType, SafeFormat("%04X%04X", w[0], w[1]));
    SetDlgItemText(kIdcVersion, SafeFormat("V%d", w[3]));
    InvalidateControls({kIdcType, kIdcVersion, kIdcState, kIdcTypeLabel, kIdcStateLabel, kIdcAddressLabel});
}

void CHomeZELTDlg::ShowDisconnected() {
    SetUnknownLines({kIdcType, kIdcVersion});
    InvalidateControls({kIdcType, kIdcVersion, kIdcState});
    UpdateWindow();
}

void CHomeZELTDlg::OnComSettingButton() {
    CSetZELTComDlg dlg;
    RunComSetting(dlg);
}

CHomeRS485Dlg::CHomeRS485Dlg()
    : CSerialHomePage(kRs485Home,
                      {kIdcDeviceNoLabel, "RS485_STATIC_S1", "RS485_BUTTON_S0", "RS485_STATIC_S0", nullptr, "RS485"}) {}

void CHomeRS485Dlg::ShowConnected() {
    const CMyHartComm& h = Global().hart;
    SetDlgItemText(kIdcState, GetDictText("connected"));
    SetDlgItemText(kIdcType, SafeFormat("%04X%04X", h.manufacturer, h.deviceType));
    SetDlgItemText(kIdcVersion, SafeFormat("%d", HartDeviceId()));
    InvalidateControls({kIdcType, kIdcVersion, kIdcState, kIdcTypeLabel, kIdcStateLabel, kIdcDeviceNoLabel});
}

void CHomeRS485Dlg::ShowDisconnected() { SetUnknownLines({kIdcType, kIdcVersion}); }

void CHomeRS485Dlg::OnComSettingButton() {
    CSetComPortDlg dlg;
    RunComSetting(dlg);
}

}  // namespace host
