/*
 * Lets the user pick the sensor type, its wiring, cold junction and lead resistance, and writes
 * them to the device. The controls are gathered into one form value, which the write sequence
 * turns into a request; a change of type brings further steps that reset what belonged to the old
 * sensor. Shown values come from the shared Data() record after a successful operation. Which
 * controls are open depends first on write protection, then on the sensor's class, and last on the
 * chosen wiring.
 */
#include "praxowd/sensor_config_page.h"

#include <cstdlib>

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"
#include "praxowd/sensor_types.h"

namespace praxowd {

using namespace pcore;

namespace {

// One step for each of the three entries in ReadSensorConfig.
constexpr int32_t kReadSteps = 3;
constexpr uint8_t kCmdRangeUnit = 44;
constexpr int kWiringTwoWires = 2;

constexpr DictLabel kLabels[] = {
    {kIdReadButton, "read", false},        {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
    {kIdPageTitle, "SNSR_DLG_TITLE", false}, {3008, "SNSR_DLG_S0", false},
    {3004, "SNSR_DLG_S1", false},          {3009, "SNSR_DLG_S2", false},
    {3013, "SNSR_DLG_S3", false},          {15024, "ohm", false},
    {3007, "SNSR_DLG_S4", false},          {3010, "SNSR_DLG_S5", false},
    {3003, "SNSR_DLG_S6", false},          {3011, "SNSR_DLG_S7", false},
    {3012, "SNSR_DLG_S8", false},          {CSensorConfigDlg::kIdLowerUnit, "degC", false},
    {CSensorConfigDlg::kIdUpperUnit, "degC", false},
};

// Narrows the choice's code to the single byte the request has for it; a code above 255 would lose
// its upper bits.
uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }

}  // namespace

// The order is fixed: guard bytes, three code bytes, then lead resistance, upper limit and lower
// limit, with upper ahead of lower. All values go out even if one alone changed, so the form must
// hold the current value of every control.
HartRequest SensorWriteRequest(const SensorConfigForm& f) {
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard).Byte(Code(f.type)).Byte(Code(f.wiring)).Byte(Code(f.coldJunction));
    return q.Float(f.lead.value).Float(f.upper.value).Float(f.lower.value);
}

int32_t ReadSensorConfig(int mode, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            {14, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
            {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
            {kCmdReadSensor, {}, {&d.SensorType, &d.SensorWiring, &d.ColdJunctionMode, &d.LeadResistance}},
        });
    });
}

// A new type takes six requests: the sensor write, two maker writes, the range unit and two reads.
// Otherwise there is at most one, and with nothing changed the routine returns 1 without sending
// any. The two limits do not count as a change, since their fields are read-only.
int32_t WriteSensorConfig(const SensorConfigForm& f, plat::HWND owner) {
    const bool newType = f.type.changed;
    return RunReportedRoutine(newType ? 6 : 1, owner, [&]() -> int32_t {
        if (newType || f.wiring.changed || f.coldJunction.changed || f.lead.changed)
            if (RunPageStep(kCmdWriteSensor, SensorWriteRequest(f)) != 1) return 0;
        if (!newType) return 1;
        // Another sensor: every trim of the old one is off, and the range
        // unit is one the new sensor measures in.
        const HartRequest steps[] = {
            MakerRequestFrame::Write(kSubTrimState),
            MakerRequestFrame::Write(kSubEndSession),
        };
        // These run only after the sensor write was accepted, so a refused type leaves the old
        // sensor's trims alone.
        for (const HartRequest& q : steps)
            if (RunPageStep(kCmdMakerWrite, q) != 1) return 0;
        if (RunPageStep(kCmdRangeUnit, HartRequest().Byte(PvUnitForSensorType(f.type.code))) != 1) return 0;
        // Limits and range are read again because the sensor and the unit have just changed and
        // ShowDeviceValues prints both from the record.
        if (RunPageStep(14) != 1) return 0;
        return RunPageStep(15);
    });
}

plat::DialogTemplate CSensorConfigDlg::Template() {
    constexpr int kLabel = 30, kControl = 130, kWidth = 110;
    std::vector<plat::ControlTemplate> b;
    // Labels sit 2 units below the y of their control, so their text lines up with the text inside
    // the field.
    const auto label = [&](int id, const char* text, int y) {
        b.push_back(plat::LText(text, id, kLabel, y + 2, kControl - kLabel - 4, 10));
    };
    // The height of 200 includes the opened list, as a drop-down combo box counts it; the closed
    // box does not take that room.
    const auto combo = [&](int id, int y) {
        b.push_back(plat::ComboBox(id, kControl, y, kWidth, 200, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    b.push_back(plat::GroupBox("", 3002, 12, 24, 396, 214));
    label(3008, "传感器类型:", 36);
    combo(kIdType, 36);
    b.push_back(plat::EtchedLine(15013, 20, 54, 380));
    b.push_back(plat::LText("热电阻:", 3004, 20, 60, 300, 10));
    label(3009, "接线方式:", 74);
    combo(kIdWiring, 74);
    label(3013, "导线电阻:", 90);
    b.push_back(plat::EditText(kIdLead, kControl, 90, kWidth, 12, plat::ES_AUTOHSCROLL));
    b.push_back(plat::LText("ohm", 15024, kControl + kWidth + 4, 92, 40, 10));
    b.push_back(plat::EtchedLine(15014, 20, 108, 380));
    b.push_back(plat::LText("热电偶:", 3007, 20, 114, 300, 10));
    label(3010, "冷端补偿:", 128);
    combo(kIdColdJunction, 128);
    b.push_back(plat::EtchedLine(15015, 20, 146, 380));
    b.push_back(plat::LText("测量范围:", 3003, 20, 152, 300, 10));
    label(3011, "测量下限:", 166);
    b.push_back(plat::EditText(kIdLower, kControl, 166, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::LText("degC", kIdLowerUnit, kControl + kWidth + 4, 168, 40, 10));
    label(3012, "测量上限:", 182);
    b.push_back(plat::EditText(kIdUpper, kControl, 182, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::LText("degC", kIdUpperUnit, kControl + kWidth + 4, 184, 40, 10));
    b.push_back(plat::EtchedLine(15016, 20, 200, 380));
    b.push_back(plat::PushButton("读取", kIdReadButton, kControl, 212, 50, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kControl + 60, 212, 50, 14));
    return PageTemplate(kDialogId, 420, 250, "传感器配置", std::move(b));
}

plat::BOOL CSensorConfigDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    type_.SubclassDlgItem(kIdType, m_hWnd);
    wiring_.SubclassDlgItem(kIdWiring, m_hWnd);
    coldJunction_.SubclassDlgItem(kIdColdJunction, m_hWnd);
    lead_.SubclassDlgItem(kIdLead, m_hWnd);
    lower_.SubclassDlgItem(kIdLower, m_hWnd);
    upper_.SubclassDlgItem(kIdUpper, m_hWnd);
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    // Emptied first so that no type is listed twice. The entries must keep the order of
    // SensorTypeTable, because OnSensorTypeChosen uses the selected position as an index into it;
    // a sorted list would show another sensor's limits.
    type_.ResetContent();
    // The millivolt ranges name their unit in the chosen language.
    for (const SensorTypeInfo& t : SensorTypeTable())
        type_.SetItemData(type_.AddString(pcore::WithDictUnits(t.name)), t.code);
    FillCombo(wiring_, g_WiringList);
    FillCombo(coldJunction_, g_ColdJunctionList);
    return plat::TRUE;
}

// Filled by position, with the upper limit before the lower. Swapping two entries of the same type
// would still compile and send the values in each other's place.
SensorConfigForm CSensorConfigDlg::Form() {
    return {ChoiceOf(type_), ChoiceOf(wiring_), ChoiceOf(coldJunction_), ValueOf(lead_), ValueOf(upper_),
            ValueOf(lower_)};
}

// Choices are selected by the device's code rather than by position, so the order of the lists
// does not matter here.
void CSensorConfigDlg::ShowDeviceValues() {
    const PraxoWDDeviceData& d = Data();
    type_.SelectByCode(d.SensorType.Int());
    wiring_.SelectByCode(d.SensorWiring.Int());
    coldJunction_.SelectByCode(d.ColdJunctionMode.Int());
    ShowValue(lead_, d.LeadResistance.Float(), 3);
    ShowValue(lower_, d.LowerSensorLimit.Float(), 3);
    ShowValue(upper_, d.UpperSensorLimit.Float(), 3);
    const std::string unit = d.RangeUnit.FormatText();
    plat::SetDlgItemText(m_hWnd, kIdLowerUnit, unit);
    plat::SetDlgItemText(m_hWnd, kIdUpperUnit, unit);
    // Comes last because the lead field's state is taken from the wiring just selected.
    EnableSensorControls();
}

// Write protection is applied to the whole page first and the class only narrows it down. On a
// protected device the second step is left out, as it would open controls again.
void CSensorConfigDlg::EnableSensorControls() {
    if (EnableByWriteProtect(m_hWnd)) EnableByClass(Data().SensorType.UInt());
}

void CSensorConfigDlg::EnableRtdControls() {
    plat::EnableWindow(GetDlgItem(kIdWiring), true);
    // The lead resistance can be edited only with the two-wire code; other wirings keep the field
    // visible but closed.
    plat::EnableWindow(GetDlgItem(kIdLead), SelectedCode(wiring_) == kWiringTwoWires);
    plat::EnableWindow(GetDlgItem(kIdColdJunction), false);
}

// A thermocouple or millivolt input has a cold junction; a resistance
// sensor its wiring and, with two wires, the lead resistance.
void CSensorConfigDlg::EnableByClass(uint32_t sensorType) {
    if (!IsThermocoupleOrMillivolt(sensorType)) return EnableRtdControls();
    plat::EnableWindow(GetDlgItem(kIdWiring), false);
    plat::EnableWindow(GetDlgItem(kIdLead), false);
    plat::EnableWindow(GetDlgItem(kIdColdJunction), true);
}

// Shows what the chosen type would mean before anything is written: the matching controls open and
// the table's limits and unit replace the device's. The record itself stays unchanged.
void CSensorConfigDlg::OnSensorTypeChosen() {
    const int i = type_.GetCurSel();
    // The position is negative when nothing is selected, and there is then no type to go by.
    if (i < 0) return;
    // The class goes by the code stored with the entry, while the position is used just for the
    // table lookup below.
    EnableByClass(SelectedCode(type_));
    const auto table = SensorTypeTable();
    if (static_cast<size_t>(i) < table.size()) {
        // The new sensor's limits, as the device will report them.
        const SensorTypeInfo& t = table[static_cast<size_t>(i)];
        ShowValue(lower_, std::atof(t.lowerLimit), 3);
        ShowValue(upper_, std::atof(t.upperLimit), 3);
        plat::SetDlgItemText(m_hWnd, kIdLowerUnit, t.unit);
        plat::SetDlgItemText(m_hWnd, kIdUpperUnit, t.unit);
    }
    plat::SetFocus(GetDlgItem(kIdWriteButton));
}

bool CSensorConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdType) {
        OnSensorTypeChosen();
        return true;
    }
    if (code == plat::CBN_SELCHANGE && id == kIdWiring) {
        // The sensor's class needs no check here, as the wiring list is closed for thermocouple
        // and millivolt inputs.
        plat::EnableWindow(GetDlgItem(kIdLead), SelectedCode(wiring_) == kWiringTwoWires);
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    // The read and write buttons are not handled here; their clicks go on to the base class.
    return SettingsPage::OnCommand(id, code, control);
}

// Enter writes only if some control is marked as changed, and then takes the same path as a click
// on the write button.
plat::LRESULT CSensorConfigDlg::OnEnterKey() {
    const bool changed = type_.IsHighlighted() || wiring_.IsHighlighted() || coldJunction_.IsHighlighted() ||
                         lead_.IsModified() || lower_.IsModified() || upper_.IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

// A finished read or write redraws the page from the record. After a failed write the user's
// choices stay in place, and only a failed entry read switches to the failure view.
plat::LRESULT CSensorConfigDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool settings = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite;
    ShowEntryOutcome(m_hWnd, result == 1 && settings, result == 0 && operation == kOpEnterRead,
                     [this] { ShowDeviceValues(); });
    return 0;
}

}  // namespace praxowd
