// The level temperature page and its collect popup.
#include "plugincore2/temp_trim_page.h"

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/level_worker.h"
#include "plugincore2/loop_current_page.h"

namespace pcore2 {

namespace {

enum TempOperation : int32_t {
    kOpReadAll = 2,
    kOpWriteTrim = 3,
    kOpReadSoundVelocity = 30,
    kOpWriteSoundVelocity = 31,
    kOpReadOffset = 32,
    kOpWriteOffset = 33,
    kOpReadExternal = 34,
    kOpWriteExternal = 35,
    kOpPollSensor = 41,
};

constexpr int kIdLowSensor = 15007, kIdLowCalibrated = 19009, kIdHighSensor = 19008, kIdHighCalibrated = 15008;
constexpr int kIdSoundVelocityState = 15010, kIdCoefficient = 19011, kIdOffsetTrim = 19010, kIdOffsetValue = 15009;
constexpr int kIdExternalState = 15011;
constexpr int kIdReadExternal = 12145, kIdWriteExternal = 12143;
constexpr int kIdCollectLow = 30022, kIdCollectHigh = 30023;
constexpr int kIdReadOffset = 12150, kIdWriteOffset = 12148;
constexpr int kIdReadSoundVelocity = 12149, kIdWriteSoundVelocity = 12147;
constexpr int kIdSensorHeader = 15023, kIdCalibratedHeader = 15024;

// Popup controls.
constexpr int kIdPopupGroup = 3011, kIdPopupLabel = 3008;

// What an external temperature state of 0 disables.
constexpr int kExternalDependents[] = {kIdSoundVelocityState, kIdCoefficient,   kIdReadSoundVelocity,
                                       kIdWriteSoundVelocity, kIdLowSensor,     kIdLowCalibrated,
                                       kIdCollectLow,         kIdHighSensor,    kIdHighCalibrated,
                                       kIdCollectHigh,        pcore::kIdReadButton, pcore::kIdWriteButton,
                                       kIdOffsetTrim,         kIdReadOffset,    kIdWriteOffset};

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG5_TITLE", false},      {3012, "DIALOG5_STATIC_S0", false},
    {30037, "DIALOG5_STATIC_S1", false},                {kIdReadExternal, "read", false},
    {kIdWriteExternal, "write", false},                 {3008, "DIALOG5_STATIC_S2", false},
    {kIdSensorHeader, "DIALOG5_STATIC_S5", false},      {kIdCalibratedHeader, "DIALOG5_STATIC_S6", false},
    {30033, "DIALOG5_STATIC_S3", false},                {kIdCollectLow, "DIALOG5_BUTTON_S0", false},
    {30034, "DIALOG5_STATIC_S4", false},                {kIdCollectHigh, "DIALOG5_BUTTON_S0", false},
    {pcore::kIdReadButton, "read", false},              {pcore::kIdWriteButton, "write", false},
    {15032, "DIALOG5_STATIC_S7", false},                {17090, "DIALOG5_STATIC_S8", false},
    {17091, "unit_degc", false},                        {17088, "DIALOG5_STATIC_S9", false},
    {17092, "unit_degc", false},                        {kIdReadOffset, "read", false},
    {kIdWriteOffset, "write", false},                   {3009, "DIALOG5_STATIC_S10", false},
    {30036, "DIALOG5_STATIC_S11", false},               {30035, "DIALOG5_STATIC_S12", false},
    {17089, "DIALOG5_STATIC_S13", false},               {kIdReadSoundVelocity, "read", false},
    {kIdWriteSoundVelocity, "write", false},            {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

uint8_t UnitOf(const pcore::HartVariable& unit) { return static_cast<uint8_t>(unit.UInt()); }

}  // namespace

const TempTrimForm& DefaultTempTrimForm() {
    static const TempTrimForm form;
    return form;
}

pcore::HartRequest PointParameterWrite(uint8_t code, uint8_t sensorUnit, float sensor, uint8_t calibratedUnit,
                                       float calibrated) {
    return Guarded().Byte(code).Byte(sensorUnit).Float(sensor).Byte(calibratedUnit).Float(calibrated);
}

std::optional<float> EditedValue(pcore::CDDLEdit& edit) {
    if (!edit.IsModified() && !edit.IsEmpty()) return edit.GetFloatValue();
    const auto v = plat::ParseTypedNumber(edit.GetWindowText());
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

// ---------------------------------------------------------------------------
// The collect popup: the sensor's resistance every sample period.

pcore::CollectPopupParams TempCollectParams(const TempTrimForm& form) {
    constexpr uint8_t code = 19;
    pcore::CollectPopupParams p;
    p.dialogId = CTempTrimColDlg::kDialogId;
    p.titleKey = "TTC_TITLE";
    p.pollOperation = kOpPollSensor;
    p.request = {33, {code, code, code, code}};
    p.fields = {{pcore::kIdCollectValue, [] { return LevelData().DeviceVariable19.Float(); }, 3}};
    if (form.popupUnitFromDevice) p.unitText = [] { return LevelData().DeviceVariable19Unit.FormatText(); };
    p.labelKeys = {{kIdPopupGroup, "TTC_STATIC_S0"}, {kIdPopupLabel, "TTC_STATIC_S1"}};
    p.sampleRecords = {&LevelData().DeviceVariable19};
    p.pollPeriodMs = g_LevelCollectTiming.samplePeriodMs;
    p.okId = kIdLevelCollectOk;
    return p;
}

void CTempTrimColDlg::InitDictTexts() {
    CCollectPopup::InitDictTexts();
    if (!params_.unitText) pcore::SetDlgItemDictText(m_hWnd, pcore::kIdCollectUnit, "unit_ohm");
}

plat::DialogTemplate CTempTrimColDlg::Template() {
    return LevelCollectTemplate({kDialogId, "Temperature Trim --- Collection", kIdPopupGroup, kIdPopupLabel,
                                 pcore::kIdCollectValue, false});
}

// ---------------------------------------------------------------------------
// The page

plat::DialogTemplate CTempTrimDlg::Template() {
    constexpr int lx = 16, lw = 112, f1 = 132, f2 = 214, fw = 76, b1 = 300, b2 = 354, bw = 50;
    const std::vector<plat::ControlTemplate> b = {
        plat::LText("", 3012, 10, 24, 240, 10),
        plat::LText("", 30037, lx, 40, lw, 10),
        plat::ComboBox(kIdExternalState, f1, 38, fw + 30, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP),
        plat::PushButton("", kIdReadExternal, b1, 37, bw, 15),
        plat::PushButton("", kIdWriteExternal, b2, 37, bw, 15),
        plat::EtchedLine(3007, 10, 58, 400),
        plat::LText("", 3008, 10, 64, 240, 10),
        plat::LText("", kIdSensorHeader, f1, 80, fw + 4, 11),
        plat::LText("", kIdCalibratedHeader, f2, 80, fw + 20, 11),
        plat::LText("", 30033, lx, 96, lw, 10),
        plat::EditText(kIdLowSensor, f1, 94, fw, 13, plat::ES_AUTOHSCROLL),
        plat::EditText(kIdLowCalibrated, f2, 94, fw, 13, plat::ES_AUTOHSCROLL),
        plat::PushButton("", kIdCollectLow, b1, 93, bw, 15),
        plat::LText("", 30034, lx, 114, lw, 10),
        plat::EditText(kIdHighSensor, f1, 112, fw, 13, plat::ES_AUTOHSCROLL),
        plat::EditText(kIdHighCalibrated, f2, 112, fw, 13, plat::ES_AUTOHSCROLL),
        plat::PushButton("", kIdCollectHigh, b1, 111, bw, 15),
        plat::PushButton("", pcore::kIdReadButton, b1, 132, bw, 15),
        plat::PushButton("", pcore::kIdWriteButton, b2, 132, bw, 15),
        plat::EtchedLine(3010, 10, 154, 400),
        plat::LText("", 15032, 10, 160, 240, 10),
        plat::LText("", 17090, lx, 178, lw, 10),
        plat::EditText(kIdOffsetTrim, f1, 176, fw, 13, plat::ES_AUTOHSCROLL),
        plat::LText("", 17091, f1 + fw + 4, 178, 30, 10),
        plat::LText("", 17088, lx, 196, lw, 10),
        plat::EditText(kIdOffsetValue, f1, 194, fw, 13, plat::ES_AUTOHSCROLL | plat::ES_READONLY),
        plat::LText("", 17092, f1 + fw + 4, 196, 30, 10),
        plat::PushButton("", kIdReadOffset, b1, 193, bw, 15),
        plat::PushButton("", kIdWriteOffset, b2, 193, bw, 15),
        plat::EtchedLine(3011, 10, 216, 400),
        plat::LText("", 3009, 10, 222, 240, 10),
        plat::LText("", 30036, lx, 240, lw, 10),
        plat::ComboBox(kIdSoundVelocityState, f1, 238, fw + 30, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP),
        plat::LText("", 30035, lx, 258, lw, 10),
        plat::EditText(kIdCoefficient, f1, 256, fw, 13, plat::ES_AUTOHSCROLL),
        plat::LText("", 17089, f1 + fw + 4, 258, 30, 10),
        plat::PushButton("", kIdReadSoundVelocity, b1, 255, bw, 15),
        plat::PushButton("", kIdWriteSoundVelocity, b2, 255, bw, 15),
        plat::EtchedLine(3013, 10, 276, 400),
    };
    return pcore::PageTemplate(kDialogId, 420, 290, "Temperature:", b);
}

plat::BOOL CTempTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&lowSensor_, kIdLowSensor},   {&lowCalibrated_, kIdLowCalibrated}, {&highSensor_, kIdHighSensor},
        {&highCalibrated_, kIdHighCalibrated}, {&coefficient_, kIdCoefficient}, {&offsetValue_, kIdOffsetValue}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    soundVelocityState_.SubclassDlgItem(kIdSoundVelocityState, m_hWnd);
    externalState_.SubclassDlgItem(kIdExternalState, m_hWnd);
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, kLabels);
    pcore::FillCombo(soundVelocityState_, Lists().onOff);
    pcore::FillCombo(externalState_, Lists().enable);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CTempTrimDlg::RefuseInput() {
    pcore::DictMessageBox("err_input_data", "error", m_hWnd, pcore::kErrorBox);
    return 0;
}

int32_t CTempTrimDlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    const std::vector<pcore::ReadStep> steps = {
        {144, ParameterRead(form_.lowPoint),
         {&d.TempTrimLowSensorUnit, &d.TempTrimLowSensor, &d.TempTrimLowCalibratedUnit, &d.TempTrimLowCalibrated}},
        {144, ParameterRead(form_.highPoint),
         {&d.TempTrimHighSensorUnit, &d.TempTrimHighSensor, &d.TempTrimHighCalibratedUnit, &d.TempTrimHighCalibrated}},
        {144, ParameterRead(form_.soundVelocityState), {&d.SoundVelocityTrimState}},
        {144, ParameterRead(form_.soundVelocityCoeff), {&d.SoundVelocityTrimCoeff}},
        {144, ParameterRead(form_.offset), {&d.TempOffset}},
        {144, ParameterRead(form_.externalState), {&d.ExternalTemperatureState}},
    };
    // Each of the six reads and the access state's read is a step.
    const int32_t total = static_cast<int32_t>(steps.size()) + (Form().readsAccessState ? 1 : 0);
    return RunLevelRead(m_hWnd, total, mode, steps);
}

int32_t CTempTrimDlg::ReadParameters(std::initializer_list<uint8_t> codes) {
    return pcore::RunReportedRoutine(static_cast<int32_t>(codes.size()), m_hWnd, [&]() -> int32_t {
        for (uint8_t code : codes)
            if (const int32_t r = pcore::RunPageStep(144, ParameterRead(code)); r != 1) return r;
        return 1;
    });
}

int32_t CTempTrimDlg::WriteTemperatureTrim() {
    // Every value is checked before the first request: a point is never
    // written with a typed text that is no number.
    const auto a = EditedValue(lowSensor_), b = EditedValue(lowCalibrated_);
    const auto c = EditedValue(highSensor_), e = EditedValue(highCalibrated_);
    if (!a || !b || !c || !e) return RefuseInput();
    const LevelDeviceData& d = LevelData();
    return pcore::RunReportedRoutine(2, m_hWnd, [&]() -> int32_t {
        const int32_t r = pcore::RunPageStep(145, PointParameterWrite(form_.lowPoint, UnitOf(d.TempTrimLowSensorUnit), *a,
                                                                      UnitOf(d.TempTrimLowCalibratedUnit), *b));
        if (r != 1) return r;
        return pcore::RunPageStep(145, PointParameterWrite(form_.highPoint, UnitOf(d.TempTrimHighSensorUnit), *c,
                                                           UnitOf(d.TempTrimHighCalibratedUnit), *e));
    });
}

int32_t CTempTrimDlg::WriteTemperatureOffset() {
    const auto t = plat::ParseTypedNumber(GetDlgItemText(kIdOffsetTrim));
    if (!t) return RefuseInput();
    const uint8_t unit = UnitOf(LevelData().TempOffsetUnit);
    return pcore::RunReportedRoutine(2, m_hWnd, [&]() -> int32_t {
        const int32_t r = pcore::RunPageStep(145, ParameterWrite(form_.offset, unit, static_cast<float>(*t)));
        if (r != 1) return r;
        return pcore::RunPageStep(144, ParameterRead(form_.offset));
    });
}

int32_t CTempTrimDlg::WriteSoundVelocityTrim() {
    const auto k = EditedValue(coefficient_);
    if (!k) return RefuseInput();
    const auto state = static_cast<uint8_t>(pcore::SelectedCode(soundVelocityState_));
    const uint8_t unit = UnitOf(LevelData().SoundVelocityTrimUnit);
    return pcore::RunReportedRoutine(2, m_hWnd, [&]() -> int32_t {
        const int32_t r = pcore::RunPageStep(145, SettingWrite(form_.soundVelocityState, state));
        if (r != 1) return r;
        return pcore::RunPageStep(145, ParameterWrite(form_.soundVelocityCoeff, unit, *k));
    });
}

int32_t CTempTrimDlg::WriteExternalTempState() {
    const auto state = static_cast<uint8_t>(pcore::SelectedCode(externalState_));
    return pcore::RunReportedRoutine(
        1, m_hWnd, [&] { return pcore::RunPageStep(145, SettingWrite(form_.externalState, state)); });
}

std::vector<pcore::WorkerClient::WriteOperation> CTempTrimDlg::WriteOperations() const {
    return {{kOpWriteTrim, kOpReadAll},
            {kOpWriteSoundVelocity, kOpReadSoundVelocity},
            {kOpWriteOffset, kOpReadOffset},
            {kOpWriteExternal, kOpReadExternal}};
}

pcore::OperationResult CTempTrimDlg::RunOperation(int32_t operation) {
    int32_t r = 0;
    switch (operation) {
    case pcore::kOpEnterRead: r = ReadSettings(pcore::kReadStale); break;
    case kOpReadAll: r = ReadSettings(pcore::kReadAll); break;
    case kOpWriteTrim: r = WriteTemperatureTrim(); break;
    case kOpReadSoundVelocity: r = ReadParameters({form_.soundVelocityState, form_.soundVelocityCoeff}); break;
    case kOpWriteSoundVelocity: r = WriteSoundVelocityTrim(); break;
    case kOpReadOffset: r = ReadParameters({form_.offset}); break;
    case kOpWriteOffset: r = WriteTemperatureOffset(); break;
    case kOpReadExternal: r = ReadParameters({form_.externalState}); break;
    case kOpWriteExternal: r = WriteExternalTempState(); break;
    default: return UnservedOperation();
    }
    return pcore::Posted(r);
}

// ---------------------------------------------------------------------------
// Showing (UI thread)

void CTempTrimDlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    const int decimals = form_.valueDecimals;
    pcore::ShowValue(lowSensor_, d.TempTrimLowSensor.Float(), decimals);
    pcore::ShowValue(lowCalibrated_, d.TempTrimLowCalibrated.Float(), decimals);
    pcore::ShowValue(highSensor_, d.TempTrimHighSensor.Float(), decimals);
    pcore::ShowValue(highCalibrated_, d.TempTrimHighCalibrated.Float(), decimals);
    soundVelocityState_.SelectByCode(d.SoundVelocityTrimState.Int());
    pcore::ShowValue(coefficient_, d.SoundVelocityTrimCoeff.Float(), 0);
    pcore::ShowValue(offsetValue_, d.TempOffset.Float(), decimals);
    externalState_.SelectByCode(d.ExternalTemperatureState.Int());
    if (form_.headersWithUnits) {
        SetDlgItemText(kIdSensorHeader, pcore::GetDictText("DIALOG5_STATIC_S5") + "(" +
                                             d.TempTrimLowSensorUnit.FormatText() + ")");
        SetDlgItemText(kIdCalibratedHeader, pcore::GetDictText("DIALOG5_STATIC_S6") + "(" +
                                                d.TempTrimLowCalibratedUnit.FormatText() + ")");
    }
    if (d.ExternalTemperatureState.UInt() != 0) {
        pcore::EnableControlsByWriteProtect(m_hWnd, IsWriteProtected());
        pcore::EnableControls(m_hWnd, {pcore::kIdReadButton, kIdReadOffset, kIdReadSoundVelocity}, true);
    } else {
        for (int id : kExternalDependents) plat::EnableWindow(GetDlgItem(id), false);
    }
}

plat::LRESULT CTempTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shows = operation == pcore::kOpEnterRead || (operation >= kOpReadAll && operation <= kOpWriteTrim) ||
                       (operation >= kOpReadSoundVelocity && operation <= kOpWriteExternal);
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && shows, result != 1 && operation == pcore::kOpEnterRead,
                                [this] { ShowDeviceValues(); });
    return 0;
}

plat::LRESULT CTempTrimDlg::OnEnterKey() {
    if (!lowSensor_.IsModified() && !highSensor_.IsModified() && !lowCalibrated_.IsModified() &&
        !highCalibrated_.IsModified())
        return 0;
    write_.StartPushedLook();
    OnCommand(pcore::kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

void CTempTrimDlg::OnCollect(bool high) {
    // The popup samples on the page worker and its OK and Cancel end the
    // worker's operation: never beside another one.
    if (pcore::IsWorkerBusy()) return;
    if ((high ? highCalibrated_ : lowCalibrated_).IsEmpty()) {
        pcore::DictMessageBox(form_.collectNeedsCalibrationKey, "error", m_hWnd, pcore::kErrorBox);
        return;
    }
    CTempTrimColDlg popup(form_);
    if (popup.DoModal(m_hWnd) == plat::IDOK) pcore::ShowValue(high ? highSensor_ : lowSensor_, popup.Value(), 3);
}

bool CTempTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && (id == kIdExternalState || id == kIdSoundVelocityState)) {
        plat::SetFocus(GetDlgItem(id == kIdExternalState ? kIdWriteExternal : kIdWriteSoundVelocity));
        return true;
    }
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    const std::pair<int, int32_t> starts[] = {
        {kIdReadExternal, kOpReadExternal},     {kIdWriteExternal, kOpWriteExternal},
        {pcore::kIdReadButton, kOpReadAll},     {pcore::kIdWriteButton, kOpWriteTrim},
        {kIdReadOffset, kOpReadOffset},         {kIdWriteOffset, kOpWriteOffset},
        {kIdReadSoundVelocity, kOpReadSoundVelocity}, {kIdWriteSoundVelocity, kOpWriteSoundVelocity}};
    for (auto [button, op] : starts)
        if (id == button) {
            pcore::StartWorkerOperation(this, op);
            return true;
        }
    if (id == kIdCollectLow || id == kIdCollectHigh) {
        OnCollect(id == kIdCollectHigh);
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace pcore2
