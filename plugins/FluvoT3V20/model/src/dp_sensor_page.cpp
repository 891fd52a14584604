/*
 * Reads, shows, writes and automatically configures the settings of the differential-pressure
 * sensor. ReadDpSensor fills the device records, ShowDeviceValues copies them into the controls,
 * and Form collects the edits in the shape WriteDpSensor takes. Automatic configuration has a path
 * of its own: the button starts an operation, RunOperation carries it out with the settings from
 * DpSensorFrontEnd, and OnOperationDone refreshes the page after success.
 */
#include "fluvot3v20/dp_sensor_page.h"

#include <algorithm>
#include <cctype>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/sensor_pages.h"

namespace fluvot3v20 {

using namespace pcore;

// OnInitDialog sets the texts by index, so the constant-current type must stay first and the
// constant-voltage type second.
std::array<EnumEntry, 2> g_DpSensorTypes = {{{2, u"恒流"}, {0, u"恒压"}}};

namespace {

// The work mode the procedure measures in: differential pressure.
int32_t WriteDpWorkMode() {
    // The unit lists are chosen from the WorkMode record, which DecodeBlock sets from the reply to
    // this write, so they are bound only after the write has succeeded.
    const int32_t r = WriteParameterBlock(block::kWorkMode, kModeDp);
    if (r == 1) BindPvUnitTables(Data());
    return r;
}

HartVariable* ConverterRecord() { return Data().VariableValue(15); }

// Only these five texts are replaced; the other settings of the procedure stay as praxot2v0b has
// them.
AutoConfigModel DpAutoConfig() {
    AutoConfigModel m = praxot2v0b::AutoConfigModel();
    AutoConfigTexts& t = m.texts;
    t.voltageQuestion = {"DPSENSOR_MSG_ASK", "note", kQuestionBox};
    t.voltageApplyPressure = {"DPSENSOR_MSG_APPLY_PRESSURE", "note", kNoteBox};
    t.voltageSignalTooLarge = {"DPSENSOR_MSG_0293", "error", kErrorBox};
    t.bridgeSucceeded = {"DPSENSOR_MSG_SUCCEEDED", "note", kNoteBox};
    t.bridgeFailed = {"DPSENSOR_MSG_FAILED", "error", kErrorBox};
    return m;
}

constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "DPSENSOR_TITLE", false},
    {3029, "DPSENSOR_GROUP", true},
    {3014, "DPSENSOR_TYPE", true},
    {3012, "DPSENSOR_GAIN", true},
    {3010, "DPSENSOR_EXCITATION_CHOICE", true},
    {3011, "DPSENSOR_EXCITATION", true},
    {CDPSensorConfigDlg::kIdAutoConfig, "DPSENSOR_AUTO", false},
    {kIdReadButton, "read", false},
    {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false},
    {kIdReenterButton, "resend", false},
};

}  // namespace

// Built once, on the first call, and shared by later calls, so callers may keep the reference.
const SensorFrontEnd& DpSensorFrontEnd() {
    static const SensorFrontEnd fe = [] {
        SensorFrontEnd f{false, kCmdDeviceVariables, praxot2v0b::SensorFrontEnd().excitations, g_SensorGains,
                         DpAutoConfig()};
        f.writePressureMode = WriteDpWorkMode;
        f.converterVariable = 15;
        f.converterRecord = ConverterRecord;
        f.excitationRaiseCounts = true;
        return f;
    }();
    return fe;
}

// The work mode is read ahead of the list if everything is asked for or its record is stale. A
// failure there ends the routine before a sensor value is requested. The 4 matches this read plus
// the three in the list.
int32_t ReadDpSensor(int mode, plat::HWND owner) {
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(4, owner, [&]() -> int32_t {
        if (mode == kReadAll || d.WorkMode.IsStale()) {
            if (const int32_t r = ReadParameterBlock(block::kWorkMode); r != 1) return r;
            BindPvUnitTables(d);
            CallHost(marbolt::HostStepProgress);
        }
        return RunReadList(mode, {MakerReadStep(kSubSensorGain, {&d.SensorGainCode}),
                                  MakerReadStep(kSubExcitationKind, {&d.ExcitationKind}),
                                  MakerReadStep(kSubExcitationCurrent, {&d.ExcitationCurrentCode})});
    });
}

// Sends only the changed values, in the order type, gain, current, and stops at the first failure;
// what was written before it is not taken back. With nothing changed it returns 1 without sending
// a request.
int32_t WriteDpSensor(const DpSensorForm& f, plat::HWND owner) {
    return RunReportedRoutine(3, owner, [&]() -> int32_t {
        if (f.type.changed)
            if (const int32_t r = Stepped(WriteMakerSub41(static_cast<uint8_t>(f.type.code))); r != 1) return r;
        if (f.gain.changed)
            if (const int32_t r = Stepped(WriteMakerSub40(static_cast<uint8_t>(f.gain.code))); r != 1) return r;
        if (f.excitationMa.changed) return Stepped(WriteExcitationCurrent(f.excitationMa.value));
        return 1;
    });
}

plat::DialogTemplate CDPSensorConfigDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    constexpr int L = 24, X = 134, W = 120;
    // A label starts 2 units below the top of its box and ends 4 short of its left edge: 134 - 24
    // - 4 gives a width of 106.
    const auto combo = [&](int labelId, const char* label, int id, int y) {
        b.push_back(plat::LText(label, labelId, L, y + 2, X - L - 4, 10));
        b.push_back(plat::ComboBox(id, X, y, W, 140, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    b.push_back(plat::GroupBox("差压传感器配置:", 3029, 12, 22, 300, 112));
    combo(3014, "差压传感器类型:", kIdType, 38);
    combo(3012, "信号放大倍数:", kIdGain, 56);
    combo(3010, "选择激励电流:", kIdExcitationChoice, 74);
    b.push_back(plat::LText("激励电流:", 3011, L, 94, X - L - 4, 10));
    b.push_back(plat::EditText(kIdExcitation, X, 92, W, 12));
    b.push_back(plat::LText("mA", 3013, X + W + 4, 94, 24, 10));
    b.push_back(plat::PushButton("恒压自动配置", kIdAutoConfig, X, 112, W + 50, 14));
    b.push_back(plat::PushButton("读取", kIdReadButton, X, 146, 56, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, X + 64, 146, 56, 14));
    return PageTemplate(kDialogId, 420, 180, "差压传感器配置", std::move(b));
}

plat::BOOL CDPSensorConfigDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    type_.SubclassDlgItem(kIdType, m_hWnd);
    gain_.SubclassDlgItem(kIdGain, m_hWnd);
    excitationChoice_.SubclassDlgItem(kIdExcitationChoice, m_hWnd);
    excitation_.SubclassDlgItem(kIdExcitation, m_hWnd);
    const DictLookup lookup = [](const std::string& key) { return FindDictText(key); };
    // The dictionary texts must be in the table before FillCombo reads it, or the box would list
    // the built-in ones.
    SetEnumEntry(g_DpSensorTypes[0], kExcitationCurrent, "DPSENSOR_TYPE_CURRENT", lookup);
    SetEnumEntry(g_DpSensorTypes[1], kExcitationVoltage, "DPSENSOR_TYPE_VOLTAGE", lookup);
    FillCombo(type_, g_DpSensorTypes);
    FillCombo(gain_, g_SensorGains);
    FillCombo(excitationChoice_, DpSensorFrontEnd().excitations);
    return plat::TRUE;
}

OperationResult CDPSensorConfigDlg::RunOperation(int32_t operation) {
    if (operation == kOpDpAutoConfig) return Posted(AutoConfigConstVoltage(m_hWnd, 0, DpSensorFrontEnd()));
    return SettingsPage::RunOperation(operation);
}

plat::LRESULT CDPSensorConfigDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (operation == kOpDpAutoConfig) {
        // A result other than 1 shows nothing here and leaves the controls as they are.
        if (result == 1) ShowOperationOutcome(m_hWnd, true, false, [this] { ShowDeviceValues(); });
        return 0;
    }
    return SettingsPage::OnOperationDone(operation, result);
}

// A code other than kExcitationCurrent is treated as constant voltage, which locks the current
// entry and opens automatic configuration. The gain box is enabled for constant current but not
// disabled otherwise, so it then keeps the state it had.
void CDPSensorConfigDlg::EnableForType(int32_t typeCode) {
    const bool current = typeCode == kExcitationCurrent;
    if (current) plat::EnableWindow(GetDlgItem(kIdGain), true);
    for (int id : {kIdExcitationChoice, kIdExcitation}) plat::EnableWindow(GetDlgItem(id), current);
    plat::EnableWindow(GetDlgItem(kIdAutoConfig), !current);
}

bool CDPSensorConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdType) {
        EnableForType(SelectedCode(type_));
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    if (code == plat::CBN_SELCHANGE && id == kIdExcitationChoice) {
        // The entry's number goes into the field as if typed: "1.2 mA" gives "1.2 ".
        const int sel = excitationChoice_.GetCurSel();
        if (sel >= 0) {
            std::string text = plat::ComboGetLBText(excitationChoice_.GetSafeHwnd(), sel);
            std::string lower = text;
            // tolower is undefined for negative char values, hence the unsigned char parameter.
            // Lower case lets one search find the unit however it is written.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            const size_t at = lower.find("ma");
            // An entry without "ma" goes in whole, in lower case.
            plat::SetWindowText(excitation_.GetSafeHwnd(), at == std::string::npos ? lower : lower.substr(0, at));
        }
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdAutoConfig) {
        StartWorkerOperation(this, kOpDpAutoConfig);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

void CDPSensorConfigDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    type_.SelectByCode(d.ExcitationKind.Int());
    gain_.SelectByCode(d.SensorGainCode.Int());
    const uint8_t code = static_cast<uint8_t>(d.ExcitationCurrentCode.UInt());
    excitationChoice_.SelectByCode(code);
    ShowValue(excitation_, praxot2v0b::ExcitationCodeToMilliamps(code), 3);
    EnableControlsByWriteProtect(m_hWnd);
    // Has to follow the write-protect step and run only without protection; otherwise it could
    // enable controls that must stay locked.
    if (IsWriteProtected() == 0) EnableForType(d.ExcitationKind.Int());
}

// The values are given by position, so their order must stay that of DpSensorForm's members: type,
// gain, current.
DpSensorForm CDPSensorConfigDlg::Form() { return {ChoiceOf(type_), ChoiceOf(gain_), ValueOf(excitation_)}; }

}  // namespace fluvot3v20
