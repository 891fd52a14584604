/*
 * Reads, shows and writes the density, pressure and temperature values of the measured medium, and
 * resets the flow total. Reading fills the device records, ShowDeviceValues copies them into the
 * controls, Form gathers the edited values, and WriteFloatProperties turns them into one guarded
 * request. The unit codes in that request come from the records, not from the page, so a read has
 * to come before a write. The medium chosen in the combo box decides which block of fields is open
 * and which block is sent.
 */
#include "zomilv50/float_properties_page.h"

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

using namespace pcore;

namespace {

// Equals the number of entries in the read list of ReadFloatProperties; the two must change
// together for the progress to add up.
constexpr int32_t kReadSteps = 3;
constexpr int32_t kWriteSteps = 1;

uint8_t CodeOf(const HartVariable& v) { return static_cast<uint8_t>(v.UInt()); }

}  // namespace

// Both blocks are read whatever medium is set, because the page shows both. One command serves for
// both and the selector byte tells them apart. Each entry names the records that its reply fills.
int32_t ReadFloatProperties(int mode, plat::HWND owner) {
    const ZomilV50DeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            {15, {}, {&d.WriteProtect}},
            {kCmdReadMedium, HartRequest().Byte(kMediumGas), {&d.GasDensity, &d.GasPressure, &d.GasTemperature}},
            {kCmdReadMedium, HartRequest().Byte(kMediumLiquid), {&d.LiquidDensity, &d.FloatDensity}},
        });
    });
}

// Builds the guard, the medium and three groups of a unit code and a float. The medium byte is
// followed by 3 x 5 = 15 bytes for gas and liquid alike.
HartRequest FloatPropertiesRequest(const FloatPropertiesForm& f) {
    const ZomilV50DeviceData& d = Data();
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard);
    // Any code other than gas takes the liquid branch.
    if (f.medium.code == kMediumGas) {
        q.Byte(kMediumGas).Byte(CodeOf(d.GasDensityUnit)).Float(f.gasDensity.value);
        q.Byte(CodeOf(d.GasPressureUnit)).Float(f.gasPressure.value);
        q.Byte(CodeOf(d.GasTemperatureUnit)).Float(f.gasTemperature.value);
    } else {
        q.Byte(kMediumLiquid).Byte(CodeOf(d.LiquidDensityUnit)).Float(f.liquidDensity.value);
        q.Byte(CodeOf(d.FloatDensityUnit)).Float(f.floatDensity.value);
        // Liquid has two values, so a zero group fills the third place and keeps the request as
        // long as the one for gas.
        q.Byte(0).Float(0.0f);
    }
    return q;
}

int32_t WriteFloatProperties(const FloatPropertiesForm& f, plat::HWND owner) {
    // Just the block of the chosen medium counts as changed, since the other is not sent. With gas
    // selected, an edited float density alone sends nothing.
    const bool gas = f.medium.code == kMediumGas;
    const bool changed = f.medium.changed || (gas ? f.gasDensity.changed || f.gasPressure.changed || f.gasTemperature.changed
                                                  : f.liquidDensity.changed || f.floatDensity.changed);
    return RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        // Nothing to send counts as success, so saving an untouched page does not report a
        // failure.
        if (!changed) return 1;
        return RunPageStep(kCmdWriteMedium, FloatPropertiesRequest(f));
    });
}

int32_t ResetTotaliser(plat::HWND owner) {
    // The reset talks on the UI thread: never beside a page operation.
    if (RefuseWhileWorkerBusy()) return 0;
    // Any answer but Yes ends here with 0 and nothing sent, which callers cannot tell from a
    // failed reset.
    if (DictMessageBox("提示：是否进行累积流量清零操作？", "提示", owner, plat::MB_YESNO | plat::MB_ICONWARNING) !=
        plat::IDYES)
        return 0;
    // The reset changes the device, so it runs as an exclusive write, with a routine of one step
    // inside it.
    return RunAsExclusiveWrite(owner, [owner] {
        return RunReportedRoutine(1, owner, [] {
            return RunPageStep(kCmdResetTotal, HartRequest().Bytes(marbolt::maker::kMakerGuard));
        });
    });
}

// ---------------------------------------------------------------------------
// The page

namespace {

// The page sets no texts of its own: its Chinese resource texts are the
// keys of their translations.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "浮子特性", false},
    {3010, "被测介质类型:", false},
    {3011, "介质类型:", false},
    {3012, "气体:", false},
    {3013, "被测气体密度:", false},
    {17076, "kg/m3 (0 degC, 0.101 MPa)", false},
    {3014, "被测气体压力:", false},
    {3017, "被测气体温度:", false},
    {17078, "Kelvin", false},
    {15023, "液体:", false},
    {15024, "被测液体密度:", false},
    {15025, "浮子密度:", false},
    {15026, "累积流量清零:", false},
    {CFloatPropertiesDlg::kIdResetTotal, "累积流量清零", false},
    {kIdReadButton, "读取", false},
    {kIdWriteButton, "写入", false},
    {kIdEntryFailedText, "注意: 进入当前界面命令发送失败, 请点击\"重新进入\"按钮.", false},
    {kIdReenterButton, "重新进入", false},
};

}  // namespace

// Lays the page out in dialog units. The unit texts start at 130 + 80 + 6 = 216, and a label is
// 130 - 20 - 4 = 106 wide, which leaves a gap before its field.
plat::DialogTemplate CFloatPropertiesDlg::Template() {
    constexpr int kLabel = 20, kField = 130, kWidth = 80, kUnit = kField + kWidth + 6;
    std::vector<plat::ControlTemplate> b;
    // Places a label, an edit field and, unless unit is null, the unit text on one line. The texts
    // sit two units lower than the field to line up with its content.
    const auto row = [&](int labelId, const char* text, int id, int y, const char* unit, int unitId) {
        b.push_back(plat::LText(text, labelId, kLabel, y + 2, kField - kLabel - 4, 10));
        b.push_back(plat::EditText(id, kField, y, kWidth, 12));
        if (unit) b.push_back(plat::LText(unit, unitId, kUnit, y + 2, 190, 10));
    };
    b.push_back(plat::LText("被测介质类型:", 3010, kLabel - 6, 24, 120, 10));
    b.push_back(plat::LText("介质类型:", 3011, kLabel, 38, kField - kLabel - 4, 10));
    // The list is sorted, so an item's position need not match its place in g_Media; the selection
    // is therefore handled by code.
    b.push_back(plat::ComboBox(kIdMedium, kField, 36, kWidth, 60,
                               plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL | plat::WS_TABSTOP));
    b.push_back(plat::LText("气体:", 3012, kLabel - 6, 58, 120, 10));
    row(3013, "被测气体密度:", kIdGasDensity, 70, "kg/m3 (0 degC, 0.101 MPa)", 17076);
    row(3014, "被测气体压力:", kIdGasPressure, 85, "MPa", 17077);
    row(3017, "被测气体温度:", kIdGasTemperature, 100, "Kelvin", 17078);
    b.push_back(plat::LText("液体:", 15023, kLabel - 6, 122, 120, 10));
    row(15024, "被测液体密度:", kIdLiquidDensity, 134, "g/cm3", 17079);
    row(15025, "浮子密度:", kIdFloatDensity, 149, "g/cm3", 17080);
    b.push_back(plat::PushButton("读取", kIdReadButton, kField, 172, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kField + 50, 172, 44, 14));
    b.push_back(plat::LText("累积流量清零:", 15026, kLabel - 6, 200, kField - kLabel + 2, 10));
    b.push_back(plat::PushButton("累积流量清零", kIdResetTotal, kField, 197, 94, 14));
    return PageTemplate(kDialogId, 420, 230, "浮子特性", std::move(b));
}

// The controls have to be bound to their members before use, so the combo box is filled after
// SubclassDlgItem.
plat::BOOL CFloatPropertiesDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    medium_.SubclassDlgItem(kIdMedium, m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {{&gasDensity_, kIdGasDensity},
                                               {&gasPressure_, kIdGasPressure},
                                               {&gasTemperature_, kIdGasTemperature},
                                               {&liquidDensity_, kIdLiquidDensity},
                                               {&floatDensity_, kIdFloatDensity}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    FillCombo(medium_, g_Media);
    return plat::TRUE;
}

// Opens one block and locks the other, so values can be entered just for the medium that a write
// would send.
void CFloatPropertiesDlg::EnableBlocks(bool gas) {
    EnableControls(m_hWnd, {kIdGasDensity, kIdGasPressure, kIdGasTemperature}, gas);
    EnableControls(m_hWnd, {kIdLiquidDensity, kIdFloatDensity}, !gas);
}

// Handles the page's own two controls and leaves other commands to the base class.
bool CFloatPropertiesDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // A new choice switches the open fields at once but sends nothing; the device learns of it
    // with the next write.
    if (code == plat::CBN_SELCHANGE && id == kIdMedium) {
        EnableBlocks(SelectedCode(medium_) == kMediumGas);
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdResetTotal) {
        ResetTotaliser(m_hWnd);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

// The values are matched to the form by position, so their order has to follow the order of its
// fields.
FloatPropertiesForm CFloatPropertiesDlg::Form() {
    return {ChoiceOf(medium_),          ValueOf(gasDensity_),    ValueOf(gasPressure_),
            ValueOf(gasTemperature_), ValueOf(liquidDensity_), ValueOf(floatDensity_)};
}

void CFloatPropertiesDlg::ShowDeviceValues() {
    const ZomilV50DeviceData& d = Data();
    ShowValue(gasDensity_, d.GasDensity.Float(), -1);
    ShowValue(gasPressure_, d.GasPressure.Float(), -1);
    ShowValue(gasTemperature_, d.GasTemperature.Float(), -1);
    ShowValue(liquidDensity_, d.LiquidDensity.Float(), -1);
    ShowValue(floatDensity_, d.FloatDensity.Float(), -1);
    // Comes before EnableBlocks on purpose: the write protection sets the controls as a whole,
    // then the medium narrows down which fields stay open.
    EnableControlsByWriteProtect(m_hWnd);
    // Under write protection the medium keeps its choice and every value
    // stays locked.
    if (IsWriteProtected() != 0) return;
    medium_.SelectByCode(d.MediumType.Int());
    // Called directly after the selection so that the open fields match the device's medium
    // without waiting for a selection message.
    EnableBlocks(d.MediumType.UInt() == kMediumGas);
}

}  // namespace zomilv50
