// The level range page: the sensor's serial number and limits (14), the
// range unit and values (15); the serial number (49), the range (35) and
// the unit (44) are written.
#include <cstdlib>

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore/enum_tables.h"

namespace pcore2 {

namespace {

// Of the first four ids only kIdSerial is an editable field; the unit and the two limits beside it
// are created read-only. The three on the next line form the range group that is written.
constexpr int kIdSerial = 15004, kIdLimitUnit = 15005, kIdLowerLimit = 15006, kIdUpperLimit = 2013;
constexpr int kIdUnit = 15010, kIdLower = 2015, kIdUpper = 30026;
constexpr uint32_t kMaxSerial = 16777215;  // three bytes
constexpr int kSerialDigits = 8;

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG2_TITLE", false},   {3002, "DIALOG2_STATIC_S0", false},
    {3008, "DIALOG2_STATIC_S1", false},              {15026, "DIALOG2_STATIC_S9", false},
    {3010, "DIALOG2_STATIC_S2", false},              {3011, "DIALOG2_STATIC_S3", false},
    {3012, "DIALOG2_STATIC_S4", false},              {3003, "DIALOG2_STATIC_S5", false},
    {3013, "DIALOG2_STATIC_S6", false},              {3014, "DIALOG2_STATIC_S7", false},
    {15023, "DIALOG2_STATIC_S8", false},             {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},         {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

}  // namespace

// The labels are created empty because their text depends on the language: InitPage() fills those
// listed in kLabels, and OnInitDialog() composes 15024 and 15025 itself. An id changed here must
// change in those places too.
plat::DialogTemplate CRerangeDlg::Template() {
    constexpr int kLabel = 24, kControl = 130, kWidth = 100, kNote = 236;
    std::vector<plat::ControlTemplate> b;
    // A label sits 2 units below the top of its control to line up with the text inside it, and
    // ends 2 units short of it: 130 - 24 - 2 = 104 wide.
    const auto row = [&](int labelId, int y) { b.push_back(plat::LText("", labelId, kLabel, y + 2, kControl - kLabel - 2, 10)); };
    b.push_back(plat::GroupBox("", 3002, 12, 26, 396, 86));
    row(3008, 40);
    b.push_back(plat::EditText(kIdSerial, kControl, 40, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    b.push_back(plat::LText("", 15026, kNote, 42, 160, 10));
    row(3010, 55);
    b.push_back(plat::EditText(kIdLimitUnit, kControl, 55, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    row(3011, 70);
    b.push_back(plat::EditText(kIdLowerLimit, kControl, 70, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    row(3012, 85);
    b.push_back(plat::EditText(kIdUpperLimit, kControl, 85, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::EtchedLine(15013, 12, 116, 396));
    b.push_back(plat::GroupBox("", 3003, 12, 122, 396, 72));
    row(3013, 136);
    b.push_back(plat::ComboBox(kIdUnit, kControl, 136, kWidth, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    row(3014, 151);
    b.push_back(plat::EditText(kIdLower, kControl, 151, kWidth, 12));
    b.push_back(plat::LText("", 15024, kNote, 153, 80, 10));
    row(15023, 166);
    b.push_back(plat::EditText(kIdUpper, kControl, 166, kWidth, 12));
    b.push_back(plat::LText("", 15025, kNote, 168, 80, 10));
    b.push_back(plat::EtchedLine(15016, 12, 200, 396));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kControl, 208, 46, 14));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kControl + 54, 208, 46, 14));
    return pcore::PageTemplate(kDialogId, 420, 240, "", std::move(b));
}

plat::BOOL CRerangeDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::string ma = pcore::GetDictText("unit_ma");
    // These two notes are not in kLabels because they join a fixed number to a translated unit.
    SetDlgItemText(15024, "=  4 " + ma);
    SetDlgItemText(15025, "=  20 " + ma);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {{&serial_, kIdSerial},         {&limitUnit_, kIdLimitUnit},
                                                      {&lowerLimit_, kIdLowerLimit}, {&upperLimit_, kIdUpperLimit},
                                                      {&lowerRange_, kIdLower},      {&upperRange_, kIdUpper}};
    // The wrappers must be attached to their windows before LimitText() and FillCombo() below can
    // act on them.
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    unit_.SubclassDlgItem(kIdUnit, m_hWnd);
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    serial_.LimitText(kSerialDigits);
    pcore::FillCombo(unit_, Lists().lengthUnits);
    return plat::TRUE;
}

// Fills the shared level data, which ShowDeviceValues() later copies into the controls. The
// write-protect state is fetched in the same step as the range values.
int32_t CRerangeDlg::ReadRange(plat::HWND owner, int mode) {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.PvRangeUnit, &d.PvLowerRangeValue, &d.PvUpperRangeValue, &d.WriteProtect}},
    };
    return RunLevelRead(owner, 3, mode, list);
}

// Only the unit write is special to this page; every other operation goes to the base class.
pcore::OperationResult CRerangeDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpWritePvUnit) return pcore::Posted(WriteLevelPvUnit(m_hWnd, unit_));
    return SettingsPage::RunOperation(operation);
}

// The selected unit goes along even when only a limit was edited, because command 35 carries the
// unit and both limits in one request.
int32_t CRerangeDlg::WriteSettings() {
    return WriteSerialAndRange(m_hWnd, serial_, lowerRange_, upperRange_, static_cast<uint8_t>(pcore::SelectedCode(unit_)));
}

// Takes all input from the controls before the routine starts, so the steps work on fixed values.
// A step that does not return 1 ends the routine with 0; what was already sent, such as the serial
// number, is not undone. With nothing modified, no step is sent and the routine yields 1.
int32_t WriteSerialAndRange(plat::HWND owner, pcore::CDDLEdit& serial, pcore::CDDLEdit& lower, pcore::CDDLEdit& upper,
                            uint8_t unit) {
    const bool serialChanged = serial.IsModified();
    // At most eight digits: the number always fits in 32 bits.
    const uint32_t number = static_cast<uint32_t>(std::strtoul(serial.GetWindowText().c_str(), nullptr, 10));
    // Eight digits can still exceed three bytes: 16777215 passes, 16777216 is refused before
    // anything is sent. An emptied field parses as 0, which is in range. An unmodified number is
    // not checked, since it is not sent either.
    if (serialChanged && number > kMaxSerial) {
        pcore::DictMessageBox("DIALOG2_MSG_S0", "error", owner, pcore::kErrorBox);
        return 0;
    }
    // One edited limit is enough to send both, the other going out with the value its field shows.
    const bool range = lower.IsModified() || upper.IsModified();
    const float lowerValue = lower.GetFloatValue(), upperValue = upper.GetFloatValue();
    return pcore::RunReportedRoutine(3, owner, [&]() -> int32_t {
        if (serialChanged) {
            pcore::HartRequest q;
            // Most significant byte first: 70000 is 0x011170 and goes out as 01, 11, 70.
            q.Byte(static_cast<uint8_t>(number >> 16)).Byte(static_cast<uint8_t>(number >> 8)).Byte(static_cast<uint8_t>(number));
            if (pcore::RunPageStep(49, q) != 1) return 0;
        }
        if (range) {
            // The upper value comes before the lower one in this request, the reverse of the
            // parameter order of this function; swapping them would write an inverted range.
            if (pcore::RunPageStep(35, pcore::HartRequest().Byte(unit).Float(upperValue).Float(lowerValue)) != 1) return 0;
            // Reads the range back after the write. If this step fails the result is 0, although
            // the new range has already been sent.
            if (pcore::RunPageStep(15) != 1) return 0;
        }
        return 1;
    });
}

void CRerangeDlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    serial_.SetUIntText(d.SensorSerialNumber.UInt());
    limitUnit_.SetText(d.SensorLimitsUnit.FormatText());
    pcore::ShowValue(lowerLimit_, d.SensorLowerLimit.Float(), -1);
    pcore::ShowValue(upperLimit_, d.SensorUpperLimit.Float(), -1);
    pcore::ShowValue(lowerRange_, d.PvLowerRangeValue.Float(), -1);
    pcore::ShowValue(upperRange_, d.PvUpperRangeValue.Float(), -1);
    unit_.SelectDeviceCode(d.PvRangeUnit.Int(), pcore::g_HartUnits);
    // This has to come before the EnableControls() call below, which overrides it for the range
    // controls; the other way round they could end up locked.
    pcore::EnableControlsByWriteProtect(m_hWnd);
    // Only the serial number stays locked on a protected device.
    pcore::EnableControls(m_hWnd, {kIdUnit, kIdLower, kIdUpper, pcore::kIdWriteButton}, true);
}

plat::LRESULT CRerangeDlg::OnEnterKey() {
    // The unit is not tested here because choosing one already starts its own write in
    // OnCommand(). Without an edited field, Enter does nothing.
    if (!serial_.IsModified() && !lowerRange_.IsModified() && !upperRange_.IsModified()) return 0;
    write_.StartPushedLook();
    // Sends the same command as a mouse click, so Enter and the button share one write path
    // through the base class.
    OnCommand(pcore::kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

bool CRerangeDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        // Focus leaves the combo before the write starts, so further arrow keys or wheel turns no
        // longer change the selection.
        plat::SetFocus(GetDlgItem(pcore::kIdReadButton));
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

}  // namespace pcore2
