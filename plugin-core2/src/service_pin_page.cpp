// The level service PIN page: the PIN state and its validity time, the PIN
// entered with a validity (169 in its write form) and a new service PIN
// (maker 201 sub-code 0x5A), the latter only after the service password.
#include <cstdlib>

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"

namespace pcore2 {

namespace {

constexpr int kIdValidity = 15004, kIdPin = 15005, kIdNewPin = 15006;
constexpr int kPinDigits = 4;
constexpr int32_t kMaxPin = 9999;
constexpr uint8_t kPinStateValid = 2;

// The page's texts with the model's numbers.
std::vector<pcore::DictLabel> Labels(const ServicePinForm& f) {
    return {
        {pcore::kIdPageTitle, f.titleKey, false}, {3011, "DIALOG0_S1", false},
        {3012, "DIALOG0_S2", false},             {f.stateLabelId, "DIALOG0_S3", false},
        {3013, "DIALOG0_S4", false},             {f.writeButtonId, "write", false},
        {f.setPinButtonId, "DIALOG0_S5", false}, {pcore::kIdEntryFailedText, "enter_failed", false},
        {pcore::kIdReenterButton, "resend", false},
    };
}

// The number an edit of digits holds; a text too long for any valid
// value gives -1 (out of every range).
int32_t DigitsValue(const std::string& text) {
    if (text.size() > 9) return -1;
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t Low(uint16_t v) { return static_cast<uint8_t>(v); }

}  // namespace

std::string ServicePassword(const char* section) {
    return pcore::ReadIniString(section, "SERVICE_PASSWORD", pcore::GetAppDirectory() + "config.ini");
}

// ---------------------------------------------------------------------------
// The password prompt

plat::DialogTemplate CPasswordDlg::Template(int dialogId) {
    plat::DialogTemplate t;
    t.id = dialogId;
    t.cx = 220;
    t.cy = 96;
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.controls = {
        plat::GroupBox("", 3010, 8, 6, 204, 62),
        plat::LText("", 3011, 16, 18, 188, 20),
        plat::LText("", 3008, 16, 44, 60, 10),
        plat::EditText(15004, 80, 42, 120, 12, plat::ES_AUTOHSCROLL | plat::ES_PASSWORD),
        plat::DefPushButton("", 3001, 100, 76, 50, 14),
        plat::PushButton("", 19044, 158, 76, 50, 14),
    };
    return t;
}

plat::BOOL CPasswordDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    SetWindowText(pcore::GetDictText("PASSWORDDLG_TITLE"));
    const std::pair<int, const char*> texts[] = {{3010, "PASSWORDDLG_S1"}, {3011, "PASSWORDDLG_S2"},
                                                 {3008, "PASSWORDDLG_S0"}, {3001, "OK"},
                                                 {19044, "Cancel"}};
    for (auto [id, key] : texts) SetDlgItemText(id, pcore::GetDictText(key));
    pcore::SetDialogFont(m_hWnd);
    // Read as the prompt opens: an edited setting takes effect at once.
    password_ = ServicePassword(section_);
    plat::SetFocus(GetDlgItem(15004));
    return plat::FALSE;
}

void CPasswordDlg::OnBnClickedOk() {
    typed_ = plat::GetDlgItemText(m_hWnd, 15004);
    // Exactly the setting: case counts, nothing is trimmed; without a
    // setting nothing is right.
    if (!password_.empty() && typed_ == password_) {
        EndDialog(plat::IDOK);
        return;
    }
    pcore::DictMessageBox("PASSWORDDLG_S3", "error", m_hWnd, pcore::kErrorBox);
}

bool CPasswordDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == 3001) {
        OnBnClickedOk();
        return true;
    }
    if (code == plat::BN_CLICKED && id == 19044) {
        EndDialog(plat::IDCANCEL);
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

bool CPasswordDlg::PreTranslateMessage(plat::MSG& msg) {
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
        OnBnClickedOk();
        return true;
    }
    return plat::Dialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------------------
// The page

plat::DialogTemplate CServicePinDlg::Template() { return TemplateOf(ServicePinForm{}, kDialogId); }

plat::DialogTemplate CServicePinDlg::TemplateOf(const ServicePinForm& f, int dialogId) {
    constexpr int kL = 20, kC = 130, kW = 80;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", f.stateLabelId, kL, 28, 300, 10),
        plat::EtchedLine(15014, 12, 44, 396),
        plat::LText("", 3011, kL, 54, kC - kL - 2, 10),
        plat::EditText(kIdValidity, kC, 52, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER),
        plat::LText("S", 3014, kC + kW + 4, 54, 20, 10),
        plat::LText("", 3012, kL, 70, kC - kL - 2, 10),
        plat::EditText(kIdPin, kC, 68, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", f.writeButtonId, kC, 86, kW, 14),
        plat::EtchedLine(15015, 12, 108, 396),
        plat::LText("", 3013, kL, 120, kC - kL - 2, 10),
        plat::EditText(kIdNewPin, kC, 118, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER | plat::ES_PASSWORD),
        plat::PushButton("", f.setPinButtonId, kC, 136, kW + 40, 14),
    };
    return pcore::PageTemplate(dialogId, 420, 170, "", std::move(b));
}

plat::BOOL CServicePinDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, Labels(form_));
    SetDlgItemText(kIdValidity, "3600");
    for (int id : {kIdPin, kIdNewPin}) plat::EditLimitText(GetDlgItem(id), kPinDigits);
    return plat::TRUE;
}

pcore::OperationResult CServicePinDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(CRerangeDlg::ReadRange(m_hWnd, pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(CRerangeDlg::ReadRange(m_hWnd, pcore::kReadAll));
    case kOpWritePin: return pcore::Posted(WritePinSettings());
    case kOpSetServicePin: return pcore::Posted(WriteServicePin());
    default: return pcore::Posted(0);
    }
}

plat::LRESULT CServicePinDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shown = operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll ||
                       operation == kOpWritePin || operation == kOpSetServicePin;
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && shown, result == 0 && operation == pcore::kOpEnterRead,
                                [this] { ShowDeviceValues(); });
    return 0;
}

void CServicePinDlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    SetDlgItemText(kIdValidity, std::to_string(d.ServicePinValidity.UInt()));
    SetDlgItemText(form_.stateLabelId,
                   pcore::GetDictText(d.ServicePinState.UInt() == kPinStateValid ? "DIALOG0_S7" : "DIALOG0_S6"));
}

int32_t CServicePinDlg::WritePinSettings() {
    const int32_t validity = DigitsValue(plat::GetDlgItemText(m_hWnd, kIdValidity));
    if (validity < 1 || validity > form_.maxValidity) {
        pcore::DictMessageBox("DIALOG0_S9", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const int32_t pin = DigitsValue(plat::GetDlgItemText(m_hWnd, kIdPin));
    if (pin < 0 || pin > kMaxPin) {
        pcore::DictMessageBox("DIALOG0_S10", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const uint16_t code = static_cast<uint16_t>(pin), time = static_cast<uint16_t>(validity);
    const int32_t r = pcore::RunProgressBracket(2, [&]() -> int32_t {
        pcore::HartRequest q;
        q.Byte(0).Byte(1).Byte(marbolt::maker::kServicePinWriteMarker).Byte(0);
        q.Byte(High(code)).Byte(Low(code)).Byte(High(time)).Byte(Low(time));
        if (pcore::RunPageStep(169, q) != 1) return 0;
        return pcore::RunPageStep(15);
    });
    if (r != 1) {
        pcore::ShowSendFailed(m_hWnd);
        return 0;
    }
    if (LevelData().ServicePinState.UInt() == kPinStateValid)
        DictMessageBoxWithIcon(m_hWnd, form_.successIcon, "DIALOG0_S7", "note", plat::MB_OK);
    else
        DictMessageBoxWithIcon(m_hWnd, form_.failureIcon, "DIALOG0_S6", "error", plat::MB_OK);
    return 1;
}

int32_t CServicePinDlg::WriteServicePin() {
    // The prompt runs on this worker: no other page operation starts while
    // it is open.
    const auto refuseEmpty = [this] {
        if (!plat::GetDlgItemText(m_hWnd, kIdNewPin).empty()) return false;
        DictMessageBoxWithIcon(m_hWnd, form_.failureIcon, "DIALOG0_S11", "error", plat::MB_OK);
        return true;
    };
    if (form_.checkNewPinBeforePrompt && refuseEmpty()) return 0;
    CPasswordDlg prompt(form_.passwordSection, form_.passwordDialogId);
    if (prompt.DoModal(m_hWnd) != plat::IDOK) return 0;
    if (!form_.checkNewPinBeforePrompt && refuseEmpty()) return 0;
    const std::string text = plat::GetDlgItemText(m_hWnd, kIdNewPin);
    const uint16_t pin = static_cast<uint16_t>(DigitsValue(text));
    const uint16_t second = form_.secondWordIsComplement ? static_cast<uint16_t>(~pin) : pin;
    const int32_t r = pcore::RunProgressBracket(1, [&] {
        pcore::HartRequest q = Guarded();
        q.Byte(marbolt::maker::kServicePinSetSub).Byte(1).Byte(High(pin)).Byte(Low(pin)).Byte(High(second)).Byte(Low(second));
        for (int i = 8; i < 20; ++i) q.Byte(0);
        return pcore::RunPageStep(201, q);
    });
    if (r == 1)
        DictMessageBoxWithIcon(m_hWnd, form_.successIcon, "DIALOG0_S12", "success", plat::MB_OK);
    else
        DictMessageBoxWithIcon(m_hWnd, form_.failureIcon, "DIALOG0_S13", "error", plat::MB_OK);
    SetDlgItemText(kIdNewPin, "");
    return r == 1 ? 1 : 0;
}

bool CServicePinDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && (id == form_.writeButtonId || id == form_.setPinButtonId)) {
        pcore::StartWorkerOperation(this, id == form_.writeButtonId ? kOpWritePin : kOpSetServicePin);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace pcore2
