#include "soreb/range_page.h"

#include <cstdlib>

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_pages.h"
#include "soreb/tables.h"

namespace soreb {

namespace {

constexpr int kIdSerial = 15004, kIdLimitUnit = 15005, kIdLowerLimit = 15006, kIdUpperLimit = 2013;
constexpr int kIdUnit = 15010, kIdLower = 2015, kIdUpper = 15009;
constexpr uint32_t kMaxSerial = 16777215;  // three bytes
constexpr int kSerialDigits = 8;

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG2_TITLE", false}, {3002, "DIALOG2_STATIC_S0", false},
    {3008, "DIALOG2_STATIC_S1", false},            {15026, "DIALOG2_STATIC_S9", false},
    {3010, "DIALOG2_STATIC_S2", false},            {3011, "DIALOG2_STATIC_S3", false},
    {3012, "DIALOG2_STATIC_S4", false},            {3003, "DIALOG2_STATIC_S5", false},
    {3013, "DIALOG2_STATIC_S6", false},            {3014, "DIALOG2_STATIC_S7", false},
    {15023, "DIALOG2_STATIC_S8", false},           {15024, "DIALOG2_STATIC_S10", false},
    {15025, "DIALOG2_STATIC_S11", false},          {kIdRead, "read", false},
    {kIdWrite, "write", false},                    {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

}  // namespace

plat::DialogTemplate CRerangeDlg::Template() {
    constexpr int kLabel = 24, kControl = 150, kWidth = 100, kNote = 256;
    std::vector<plat::ControlTemplate> b;
    const auto row = [&](int labelId, int y) {
        b.push_back(plat::LText("", labelId, kLabel, y + 2, kControl - kLabel - 2, 10));
    };
    b.push_back(plat::LText("", 3002, 12, 26, 300, 10));
    row(3008, 40);
    b.push_back(plat::EditText(kIdSerial, kControl, 40, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    b.push_back(plat::LText("", 15026, kNote, 42, 150, 10));
    row(3010, 55);
    b.push_back(plat::EditText(kIdLimitUnit, kControl, 55, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    row(3011, 70);
    b.push_back(plat::EditText(kIdLowerLimit, kControl, 70, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    row(3012, 85);
    b.push_back(plat::EditText(kIdUpperLimit, kControl, 85, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::EtchedLine(15013, 12, 104, 396));
    b.push_back(plat::LText("", 3003, 12, 110, 300, 10));
    row(3013, 124);
    b.push_back(plat::ComboBox(kIdUnit, kControl, 124, kWidth, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    row(3014, 139);
    b.push_back(plat::EditText(kIdLower, kControl, 139, kWidth, 12));
    b.push_back(plat::LText("", 15024, kNote, 141, 80, 10));
    row(15023, 154);
    b.push_back(plat::EditText(kIdUpper, kControl, 154, kWidth, 12));
    b.push_back(plat::LText("", 15025, kNote, 156, 80, 10));
    b.push_back(plat::LText("", 12067, kControl, 170, 10, 8));
    b.push_back(plat::EtchedLine(15016, 12, 182, 396));
    b.push_back(plat::PushButton("", kIdRead, kControl, 190, 46, 14));
    b.push_back(plat::PushButton("", kIdWrite, kControl + 54, 190, 46, 14));
    return pcore::PageTemplate(kDialogId, 420, 214, "", std::move(b));
}

plat::BOOL CRerangeDlg::OnInitDialog() {
    SorebSettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {{&serial_, kIdSerial},         {&limitUnit_, kIdLimitUnit},
                                                      {&lowerLimit_, kIdLowerLimit}, {&upperLimit_, kIdUpperLimit},
                                                      {&lowerRange_, kIdLower},      {&upperRange_, kIdUpper}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    unit_.SubclassDlgItem(kIdUnit, m_hWnd);
    write_.SubclassDlgItem(kIdWrite, m_hWnd);
    serial_.LimitText(kSerialDigits);
    pcore::FillCombo(unit_, Lists().flowUnits);
    return plat::TRUE;
}

int32_t CRerangeDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
        {144, pcore::HartRequest().Byte(group::kWorkMode), {&d.WorkMode}},
    };
    return pcore2::RunLevelRead(m_hWnd, 4, mode, list);
}

int32_t CRerangeDlg::WriteSettings() {
    const bool serialChanged = serial_.IsModified();
    // At most eight digits: the number always fits in 32 bits.
    const uint32_t serial = static_cast<uint32_t>(std::strtoul(serial_.GetWindowText().c_str(), nullptr, 10));
    if (serialChanged && serial > kMaxSerial) {
        pcore::DictMessageBox("DIALOG2_MSG_S0", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const bool range = lowerRange_.IsModified() || upperRange_.IsModified();
    const uint8_t unit = ChosenCode(unit_, Data().RangeUnit);
    const float lower = lowerRange_.GetFloatValue(), upper = upperRange_.GetFloatValue();
    return pcore::RunReportedRoutine(3, m_hWnd, [&]() -> int32_t {
        if (serialChanged) {
            pcore::HartRequest q;
            q.Byte(static_cast<uint8_t>(serial >> 16)).Byte(static_cast<uint8_t>(serial >> 8)).Byte(static_cast<uint8_t>(serial));
            if (pcore::RunPageStep(49, q) != 1) return 0;
        }
        if (range) {
            if (pcore::RunPageStep(35, pcore::HartRequest().Byte(unit).Float(upper).Float(lower)) != 1) return 0;
            if (pcore::RunPageStep(15) != 1) return 0;
        }
        return 1;
    });
}

void CRerangeDlg::FillUnits() {
    const SorebLists& l = Lists();
    if (Data().WorkMode.UInt() == kModeFlow)
        pcore::FillCombo(unit_, l.flowUnits);
    else
        pcore::FillCombo(unit_, l.lengthUnits);
}

void CRerangeDlg::ShowDeviceValues() {
    const SorebDeviceData& d = Data();
    FillUnits();
    serial_.SetUIntText(d.SensorSerialNumber.UInt());
    limitUnit_.SetText(d.SensorLimitsUnit.FormatText());
    pcore::ShowValue(lowerLimit_, d.SensorLowerLimit.Float(), -1);
    pcore::ShowValue(upperLimit_, d.SensorUpperLimit.Float(), -1);
    pcore::ShowValue(lowerRange_, d.LowerRangeValue.Float(), -1);
    pcore::ShowValue(upperRange_, d.UpperRangeValue.Float(), -1);
    unit_.SelectByCode(d.RangeUnit.Int());
    pcore::EnableControls(m_hWnd, {kIdSerial}, Writable());
}

plat::LRESULT CRerangeDlg::OnEnterKey() {
    const plat::HWND focus = plat::GetFocus();
    bool inValue = false;
    for (int id : {kIdUpperLimit, kIdLower, kIdSerial, kIdLowerLimit, kIdUpper})
        inValue = inValue || (focus && focus == GetDlgItem(id));
    if (!inValue || !plat::IsWindowEnabled(GetDlgItem(kIdWrite))) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWrite, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

bool CRerangeDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        plat::SetFocus(GetDlgItem(kIdRead));
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return SorebSettingsPage::OnCommand(id, code, control);
}

}  // namespace soreb
