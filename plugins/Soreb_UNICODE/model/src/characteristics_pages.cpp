// The characteristics pages of tree item {0, 1}.
#include "soreb/characteristics_pages.h"

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "soreb/tables.h"
#include "plugincore/enum_tables.h"

namespace soreb {

namespace {

constexpr uint8_t kCmdResetTotaliser = 143;

// A maker write (201) of the float's data: guard prefix, sub-command, then
// 17 bytes of which only the ones given are not zero.
pcore::HartRequest FloatWrite(uint8_t sub, uint8_t byte3, uint8_t unit, float value) {
    return pcore2::Guarded().Byte(sub).Byte(byte3).Byte(0).Byte(unit).Float(value).Byte(0).Float(0.0f).Byte(0).Float(
        0.0f);
}

// A step of a read list in the level pages' form: a 144 group.
pcore::ReadStep GroupRead(uint8_t code, std::vector<const pcore::HartVariable*> records) {
    return {144, pcore::HartRequest().Byte(code), std::move(records)};
}

bool FocusIn(plat::HWND page, std::span<const int> ids) {
    const plat::HWND focus = plat::GetFocus();
    for (int id : ids)
        if (focus && focus == plat::GetDlgItem(page, id)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Flow

constexpr int kIdMedium = 15010, kIdGasDensity = 19007, kIdGasPressure = 19010, kIdGasTemperature = 19011;
constexpr int kIdLiquidDensity = 19012, kIdFloatDensity = 19013, kIdGasTemperatureUnit = 18222;

constexpr pcore::DictLabel kFlowLabels[] = {
    {pcore::kIdPageTitle, "DIALOG1_TITLE", true},  {17077, "DIALOG1_STATIC_S0", true},
    {17080, "DIALOG1_STATIC_S1", true},            {17078, "gas", true},
    {17079, "DIALOG1_STATIC_S2", true},            {3010, "DIALOG1_STATIC_S3", false},
    {17081, "DIALOG1_STATIC_S4", true},            {18221, "unit_mpa", false},
    {17082, "DIALOG1_STATIC_S5", true},            {kIdGasTemperatureUnit, "unit_degc", false},
    {17083, "liquid", true},                       {17084, "DIALOG1_STATIC_S6", true},
    {18220, "unit_g_cm3", false},                  {17085, "DIALOG1_STATIC_S7", true},
    {18227, "unit_g_cm3", false},                  {18223, "DIALOG1_STATIC_S8", true},
    {CFlowPropertiesDlg::kIdResetTotaliser, "DIALOG1_BUTTON_S0", false},
    {kIdRead, "read", false},                      {kIdWrite, "write", false},
    {pcore::kIdReenterButton, "resend", false},    {pcore::kIdEntryFailedText, "enter_failed", false},
};

// ---------------------------------------------------------------------------
// Level

constexpr int kIdVolumeUnit = 15010, kIdWeightUnit = 2012, kIdMount = 2017, kIdMediumText = 15004;
constexpr int kIdDensity = 15005, kIdVolume = 15006, kIdWeight = 2013;

constexpr pcore::DictLabel kLevelLabels[] = {
    {pcore::kIdPageTitle, "DIALOG5_TITLE", true}, {15023, "DIALOG5_STATIC_S0", true},
    {15025, "DIALOG5_STATIC_S1", true},           {15026, "DIALOG5_STATIC_S2", true},
    {15027, "DIALOG5_STATIC_S3", true},           {15028, "DIALOG5_STATIC_S4", true},
    {15029, "DIALOG5_STATIC_S5", true},           {15030, "DIALOG5_STATIC_S6", true},
    {3008, "unit_g_cm3", false},                  {kIdRead, "read", false},
    {kIdWrite, "write", false},                   {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

constexpr int kLabelX = 24, kControlX = 150, kUnitX = 256, kEditWidth = 100;

}  // namespace

// Not write-protected, and the service PIN accepted where the model has one.
bool Writable() { return pcore2::IsWriteProtected() == 0; }

uint8_t ChosenCode(const pcore::CDDLComboBox& combo, const pcore::HartVariable& lastRead) {
    const int i = combo.GetCurSel();
    return static_cast<uint8_t>(i < 0 ? lastRead.UInt() : combo.GetItemData(i));
}

pcore::OperationResult SorebSettingsPage::RunOperation(int32_t operation) {
    if (operation != pcore::kOpWritePvUnit) return SettingsPage::RunOperation(operation);
    pcore::CDDLComboBox* unit = UnitCombo();
    return pcore::Posted(unit ? WriteUnit(*unit) : 0);
}

int32_t SorebSettingsPage::WriteUnit(pcore::CDDLComboBox& unit) {
    const int read = ReadButtonId(), write = WriteButtonId();
    pcore::EnableControls(m_hWnd, {read, write}, false);
    const uint8_t code = ChosenCode(unit, pcore2::LevelData().RangeUnit);
    const bool installation = UnitChangeReadsInstallation();
    const int32_t r = pcore::RunProgressBracket(installation ? 4 : 3, [code, installation]() -> int32_t {
        if (pcore::RunPageStep(44, pcore::HartRequest().Byte(code)) != 1) return 0;
        if (pcore::RunPageStep(14) != 1 || pcore::RunPageStep(15) != 1) return 0;
        return installation ? pcore::RunPageStep(128) : 1;
    });
    pcore::EnableControls(m_hWnd, {read, write}, true);
    if (r == 1) return 1;
    unit.SetCurSel(-1);
    pcore::ShowSendFailed(m_hWnd);
    return 0;
}

void SorebSettingsPage::WriteOnEnter(pcore::CMyButton& write, std::initializer_list<int> ids) {
    WriteOnEnter(write, std::span<const int>(ids.begin(), ids.size()));
}

void SorebSettingsPage::WriteOnEnter(pcore::CMyButton& write, std::span<const int> ids) {
    if (!FocusIn(m_hWnd, ids) || !plat::IsWindowEnabled(GetDlgItem(WriteButtonId()))) return;
    write.StartPushedLook();
    OnCommand(WriteButtonId(), plat::BN_CLICKED, write.GetSafeHwnd());
}

bool SorebSettingsPage::OnBasicSettingsCommand(int id, plat::UINT code, const pcore::DataBackupForm& backup) {
    constexpr int kIdBackup = 19045, kIdRestore = 19044, kIdUnit = 15010;
    constexpr int32_t kOpRestore = 30;
    if (code == plat::BN_CLICKED && id == kIdBackup) {
        // Never beside a page operation, whose request would share the
        // host's staging with the backup's.
        if (pcore::RefuseWhileWorkerBusy()) return true;
        const plat::HWND page = m_hWnd;
        pcore::RunAsExclusiveOperation([page, &backup] { return pcore::RunDataBackup(page, backup); });
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdRestore) {
        pcore::StartWorkerOperation(this, kOpRestore);
        return true;
    }
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        plat::SetFocus(GetDlgItem(WriteButtonId()));
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return false;
}

bool ChoiceChanged(const pcore::CDDLComboBox& combo) {
    return combo.GetCurSel() >= 0 && combo.GetCurSel() != combo.DeviceSelection();
}

// ---------------------------------------------------------------------------
// Flow characteristics (12057)

plat::DialogTemplate CFlowPropertiesDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto row = [&](int label, int edit, int unit, int y) {
        b.push_back(plat::LText("", label, kLabelX, y + 2, kControlX - kLabelX - 4, 10));
        b.push_back(plat::EditText(edit, kControlX, y, kEditWidth, 12));
        if (unit) b.push_back(plat::LText("", unit, kUnitX, y + 2, 150, 10));
    };
    b.push_back(plat::LText("", 17077, 12, 26, 200, 10));
    b.push_back(plat::LText("", 17080, kLabelX, 42, kControlX - kLabelX - 4, 10));
    b.push_back(plat::ComboBox(kIdMedium, kControlX, 40, kEditWidth, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    b.push_back(plat::EtchedLine(18231, 12, 58, 396));
    b.push_back(plat::LText("", 17078, 12, 64, 200, 10));
    row(17079, kIdGasDensity, 3010, 78);
    row(17081, kIdGasPressure, 18221, 93);
    row(17082, kIdGasTemperature, kIdGasTemperatureUnit, 108);
    b.push_back(plat::EtchedLine(18232, 12, 126, 396));
    b.push_back(plat::LText("", 17083, 12, 132, 200, 10));
    row(17084, kIdLiquidDensity, 18220, 146);
    row(17085, kIdFloatDensity, 18227, 161);
    b.push_back(plat::EtchedLine(18233, 12, 179, 396));
    b.push_back(plat::LText("", 18223, 12, 187, kControlX - 16, 10));
    b.push_back(plat::PushButton("", kIdResetTotaliser, kControlX, 185, kEditWidth, 14));
    b.push_back(plat::EtchedLine(19098, 12, 205, 396));
    b.push_back(plat::PushButton("", kIdRead, kControlX, 213, 46, 14));
    b.push_back(plat::PushButton("", kIdWrite, kControlX + 54, 213, 46, 14));
    return pcore::PageTemplate(kDialogId, 420, 240, "", std::move(b));
}

plat::BOOL CFlowPropertiesDlg::OnInitDialog() {
    SorebSettingsPage::OnInitDialog();
    InitPage(kFlowLabels);
    medium_.SubclassDlgItem(kIdMedium, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {{&gasDensity_, kIdGasDensity},
                                                      {&gasPressure_, kIdGasPressure},
                                                      {&gasTemperature_, kIdGasTemperature},
                                                      {&liquidDensity_, kIdLiquidDensity},
                                                      {&floatDensity_, kIdFloatDensity}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    pcore::FillCombo(medium_, Lists().mediumTypes);
    return plat::TRUE;
}

int32_t CFlowPropertiesDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}},
        GroupRead(group::kWorkMode, {&d.WorkMode}),
        GroupRead(group::kGas, {&d.GasDensity, &d.GasPressure, &d.GasTemperature}),
        GroupRead(group::kLiquid, {&d.LiquidDensity, &d.FloatDensity}),
    };
    return pcore2::RunLevelRead(m_hWnd, 5, mode, list);
}

int32_t CFlowPropertiesDlg::WriteSettings() {
    SorebDeviceData& d = Data();
    const bool mediumChanged = ChoiceChanged(medium_);
    const uint8_t medium = ChosenCode(medium_, d.MediumType);
    const bool gas = medium == 1;
    const bool valuesChanged = gas ? gasDensity_.IsModified() || gasPressure_.IsModified() || gasTemperature_.IsModified()
                                   : liquidDensity_.IsModified() || floatDensity_.IsModified();
    pcore::HartRequest values = pcore2::Guarded();
    if (gas) {
        values.Byte(group::kGas)
            .Byte(static_cast<uint8_t>(d.GasDensityUnit.UInt())).Float(gasDensity_.GetFloatValue())
            .Byte(static_cast<uint8_t>(d.GasPressureUnit.UInt())).Float(gasPressure_.GetFloatValue())
            .Byte(static_cast<uint8_t>(d.GasTemperatureUnit.UInt())).Float(gasTemperature_.GetFloatValue());
    } else {
        values.Byte(group::kLiquid)
            .Byte(static_cast<uint8_t>(d.LiquidDensityUnit.UInt())).Float(liquidDensity_.GetFloatValue())
            .Byte(static_cast<uint8_t>(d.FloatDensityUnit.UInt())).Float(floatDensity_.GetFloatValue())
            .Byte(0).Float(0.0f);
    }
    return pcore::RunReportedRoutine(4, m_hWnd, [&]() -> int32_t {
        if (mediumChanged &&
            pcore::RunPageStep(145, pcore2::Guarded().Byte(group::kMedium).Byte(medium)) != 1)
            return 0;
        if (valuesChanged && pcore::RunPageStep(145, values) != 1) return 0;
        if (pcore::RunPageStep(14) != 1) return 0;
        return pcore::RunPageStep(15);
    });
}

int32_t CFlowPropertiesDlg::ResetTotaliser() {
    if (pcore::DictMessageBox("DIALOG1_MSG_S0", "note", m_hWnd, pcore::kQuestionBox) != plat::IDYES) return 0;
    return pcore::RunReportedRoutine(1, m_hWnd, [] { return pcore::RunPageStep(kCmdResetTotaliser, pcore2::Guarded()); });
}

pcore::OperationResult CFlowPropertiesDlg::RunOperation(int32_t operation) {
    if (operation == kOpResetTotaliser) return pcore::Posted(ResetTotaliser());
    return SorebSettingsPage::RunOperation(operation);
}

void CFlowPropertiesDlg::EnableMediumGroup(bool gas) {
    pcore::EnableControls(m_hWnd, {kIdGasDensity, kIdGasPressure, kIdGasTemperature}, gas);
    pcore::EnableControls(m_hWnd, {kIdLiquidDensity, kIdFloatDensity}, !gas);
}

void CFlowPropertiesDlg::ShowDeviceValues() {
    const SorebDeviceData& d = Data();
    medium_.SelectByCode(d.MediumType.Int());
    pcore::ShowValue(gasDensity_, d.GasDensity.Float(), -1);
    pcore::ShowValue(gasPressure_, d.GasPressure.Float(), -1);
    pcore::ShowValue(gasTemperature_, d.GasTemperature.Float(), -1);
    pcore::ShowValue(liquidDensity_, d.LiquidDensity.Float(), -1);
    pcore::ShowValue(floatDensity_, d.FloatDensity.Float(), -1);
    SetDlgItemText(kIdGasTemperatureUnit, d.GasTemperatureUnit.FormatText());
    const bool editable = Writable();
    pcore::EnableControls(m_hWnd,
                          {kIdWrite, kIdGasDensity, kIdGasPressure, kIdGasTemperature, kIdLiquidDensity,
                           kIdFloatDensity, kIdMedium},
                          editable);
    pcore::EnableControls(m_hWnd, {kIdRead, kIdResetTotaliser}, true);
    if (editable) EnableMediumGroup(d.MediumType.UInt() == 1);
}

bool CFlowPropertiesDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdMedium && code == plat::CBN_SELCHANGE) {
        const int i = medium_.GetCurSel();
        EnableMediumGroup(i >= 0 && medium_.GetItemData(i) == 1);
        plat::SetFocus(GetDlgItem(kIdRead));
        return true;
    }
    if (id == kIdResetTotaliser && code == plat::BN_CLICKED) {
        pcore::StartWorkerOperation(this, kOpResetTotaliser);
        return true;
    }
    return SorebSettingsPage::OnCommand(id, code, control);
}

// ---------------------------------------------------------------------------
// Level characteristics (12055)

plat::DialogTemplate CLevelPropertiesDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, int y) { b.push_back(plat::LText("", id, kLabelX, y + 2, kControlX - kLabelX - 4, 10)); };
    const auto combo = [&](int id, int y) {
        b.push_back(plat::ComboBox(id, kControlX, y, kEditWidth, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    };
    label(15023, 30);
    b.push_back(plat::EditText(kIdMediumText, kControlX, 30, kEditWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    label(15025, 45);
    b.push_back(plat::EditText(kIdDensity, kControlX, 45, kEditWidth, 12));
    b.push_back(plat::LText("", 3008, kUnitX, 47, 100, 10));
    label(15026, 60);
    combo(kIdVolumeUnit, 60);
    label(15027, 75);
    b.push_back(plat::EditText(kIdVolume, kControlX, 75, kEditWidth, 12));
    label(15028, 90);
    combo(kIdWeightUnit, 90);
    label(15029, 105);
    b.push_back(plat::EditText(kIdWeight, kControlX, 105, kEditWidth, 12));
    label(15030, 120);
    combo(kIdMount, 120);
    b.push_back(plat::EtchedLine(19098, 12, 140, 396));
    b.push_back(plat::PushButton("", kIdRead, kControlX, 148, 46, 14));
    b.push_back(plat::PushButton("", kIdWrite, kControlX + 54, 148, 46, 14));
    return pcore::PageTemplate(kDialogId, 420, 176, "", std::move(b));
}

plat::BOOL CLevelPropertiesDlg::OnInitDialog() {
    SorebSettingsPage::OnInitDialog();
    InitPage(kLevelLabels);
    volumeUnit_.SubclassDlgItem(kIdVolumeUnit, m_hWnd);
    weightUnit_.SubclassDlgItem(kIdWeightUnit, m_hWnd);
    mount_.SubclassDlgItem(kIdMount, m_hWnd);
    density_.SubclassDlgItem(kIdDensity, m_hWnd);
    volume_.SubclassDlgItem(kIdVolume, m_hWnd);
    weight_.SubclassDlgItem(kIdWeight, m_hWnd);
    write_.SubclassDlgItem(kIdWrite, m_hWnd);
    const SorebLists& l = Lists();
    pcore::FillCombo(volumeUnit_, l.floatVolumeUnits);
    pcore::FillCombo(weightUnit_, l.floatWeightUnits);
    pcore::FillCombo(mount_, l.floatMounts);
    SetDlgItemText(kIdMediumText, pcore::GetDictText("liquid"));
    return plat::TRUE;
}

int32_t CLevelPropertiesDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        GroupRead(group::kLevelDensity, {&d.LevelLiquidDensity}),
        pcore::MakerReadStep(makersub::kFloatMount, {&d.FloatInstallationForm}),
        pcore::MakerReadStep(makersub::kFloatVolume, {&d.FloatVolume}),
        pcore::MakerReadStep(makersub::kFloatWeight, {&d.FloatWeight}),
    };
    return pcore2::RunLevelRead(m_hWnd, 5, mode, list);
}

int32_t CLevelPropertiesDlg::WriteSettings() {
    SorebDeviceData& d = Data();
    const bool density = density_.IsModified();
    const float densityValue = density_.GetFloatValue();
    const bool volume = ChoiceChanged(volumeUnit_) || volume_.IsModified();
    const uint8_t volumeUnit = ChosenCode(volumeUnit_, d.FloatVolumeUnit);
    const float volumeValue = volume_.GetFloatValue();
    const bool weight = ChoiceChanged(weightUnit_) || weight_.IsModified();
    const uint8_t weightUnit = ChosenCode(weightUnit_, d.FloatWeightUnit);
    const float weightValue = weight_.GetFloatValue();
    const bool mount = ChoiceChanged(mount_);
    const uint8_t mountCode = ChosenCode(mount_, d.FloatInstallationForm);
    const uint8_t densityUnit = static_cast<uint8_t>(d.LevelDensityUnit.UInt());
    return pcore::RunReportedRoutine(4, m_hWnd, [&]() -> int32_t {
        if (density &&
            pcore::RunPageStep(145, pcore2::Guarded().Byte(group::kLevelDensity).Byte(densityUnit).Float(densityValue)) != 1)
            return 0;
        if (volume && pcore::RunPageStep(201, FloatWrite(makersub::kFloatVolume, 0, volumeUnit, volumeValue)) != 1)
            return 0;
        if (weight && pcore::RunPageStep(201, FloatWrite(makersub::kFloatWeight, 0, weightUnit, weightValue)) != 1)
            return 0;
        if (mount && pcore::RunPageStep(201, FloatWrite(makersub::kFloatMount, mountCode, 0, 0.0f)) != 1) return 0;
        return 1;
    });
}

void CLevelPropertiesDlg::ShowDeviceValues() {
    const SorebDeviceData& d = Data();
    pcore::ShowValue(density_, d.LevelLiquidDensity.Float(), 3);
    volumeUnit_.SelectDeviceCode(d.FloatVolumeUnit.Int(), pcore::g_HartUnits);
    pcore::ShowValue(volume_, d.FloatVolume.Float(), 3);
    weightUnit_.SelectDeviceCode(d.FloatWeightUnit.Int(), pcore::g_HartUnits);
    pcore::ShowValue(weight_, d.FloatWeight.Float(), -1);
    mount_.SelectByCode(d.FloatInstallationForm.Int());
    pcore::EnableControls(m_hWnd, {kIdWrite, kIdDensity, kIdVolume, kIdWeight, kIdVolumeUnit, kIdWeightUnit, kIdMount},
                          Writable());
    pcore::EnableControls(m_hWnd, {kIdRead}, true);
}

plat::LRESULT CLevelPropertiesDlg::OnEnterKey() {
    WriteOnEnter(write_, {kIdWeight, kIdMediumText, kIdDensity, kIdVolume});
    return 0;
}

bool CLevelPropertiesDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && (id == kIdVolumeUnit || id == kIdWeightUnit || id == kIdMount)) {
        plat::SetFocus(GetDlgItem(kIdRead));
        return true;
    }
    return SorebSettingsPage::OnCommand(id, code, control);
}

}  // namespace soreb
