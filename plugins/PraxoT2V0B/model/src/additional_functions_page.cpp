/*
 * Edits the custom LCD unit, its factor, the sensitivity coefficient, the LCD temperature display
 * and the sensor temperature correction on one page. ShowDeviceValues fills the controls from the
 * shared records in Data(), and UnitForm collects the unit edits with a changed flag for each.
 * WriteT2AdditionalFunctions checks the typed factor, then runs WriteSequence, which sends the
 * changed parts. Because LcdUnitRequest fills unedited fields from the records, these must hold a
 * successful read before a write.
 */
#include "praxot2v0b/additional_functions_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "praxot2v0b/maker_operations.h"
#include "praxot4/additional_functions_page.h"

namespace praxot2v0b {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 4;
constexpr int32_t kCorrectionSteps = 7;
constexpr double kSensitivityScale = 1000.0;  // uA on the page, mA in the device

// Stops at the first result other than 1; parts already sent are not rolled back. With nothing
// changed it sends nothing and returns 1. A failed unit write returns 0, whereas the other two
// steps pass on their own result.
int32_t WriteSequence(const LcdUnitForm& unit, const AdditionalFunctionsForm& f) {
    if (unit.Changed() && RunPageStep(kCmdWriteLcdUnit, LcdUnitRequest(unit)) != 1) return 0;
    if (f.lcdTemperature.changed) {
        if (const int32_t r = WriteLcdTempDisplay(f.lcdTemperature.code, praxot4::StepProgress); r != 1)
            return r;
        CallHost(marbolt::HostStepProgress);
    }
    if (f.temperatureCorrection.changed)
        return CorrectSensorTemperature(f.temperatureCorrection.value, praxot4::StepProgress);
    return 1;
}

}  // namespace

// Command 238 carries every field at once, so an edit to one must resend the others as the records
// hold them, or it would overwrite them. The further byte has no control here and goes back as
// read.
HartRequest LcdUnitRequest(const LcdUnitForm& f) {
    const PraxoT2V0BDeviceData& d = Data();
    std::array<uint8_t, kLcdUnitLength> codes{};
    for (int i = 0; i < kLcdUnitLength; ++i)
        codes[static_cast<size_t>(i)] = f.unitChanged ? f.unitCodes[static_cast<size_t>(i)]
                                                      : d.LcdUnitCode.raw[static_cast<size_t>(i)];
    // The request does no scaling, so page units are converted here: a typed sensitivity of 250 uA
    // goes out as 0.25.
    return LcdUnitWriteRequest(codes, f.factor.changed ? CustomFactorToDevice(f.factor.value) : d.LcdUnitFactor.Float(),
                               static_cast<uint8_t>(d.LcdUnitByte.UInt()),
                               f.sensitivity.changed ? static_cast<float>(f.sensitivity.value / kSensitivityScale)
                                                     : d.LcdUnitValue2.Float());
}

int32_t ReadT2AdditionalFunctions(int mode, plat::HWND owner) {
    // PraxoT4's read with 239 of no request data and no pressure direction.
    const PraxoT2V0BDeviceData& d = Data();
    return praxot4::ReadT4AdditionalFunctions(
        mode, owner, {HartRequest(), {&d.LcdUnitCode, &d.LcdUnitFactor, &d.LcdUnitValue2}, false, kReadSteps});
}

int32_t WriteT2AdditionalFunctions(const LcdUnitForm& unit, const AdditionalFunctionsForm& f, plat::HWND owner) {
    // The typed factor must give the device a finite factor other than 0
    // (which it then shows as no factor at all).
    const float deviceFactor = unit.factor.changed ? CustomFactorToDevice(unit.factor.value) : 0.0f;
    // A typed 2 becomes 0.248642 / 2 = 0.124321 and passes; a typed 0 gives NaN and is refused.
    // The refusal comes before the routine starts, so none of the other edits are sent either.
    if (unit.factor.changed &&
        !(std::isfinite(unit.factor.value) && std::isfinite(deviceFactor) && deviceFactor != 0.0f)) {
        DictMessageBox("EXFUNC_DLG_MSG_FACTOR", "error", owner, kErrorBox);
        return 0;
    }
    // Counts from the same flags that WriteSequence tests, so change both together. A unit edit
    // plus a correction gives 1 + 7 = 8 steps.
    const int32_t steps = (unit.Changed() ? 1 : 0) + (f.lcdTemperature.changed ? 1 : 0) +
                          (f.temperatureCorrection.changed ? kCorrectionSteps : 0);
    return RunReportedRoutine(steps, owner, [&] { return WriteSequence(unit, f); });
}

// ---------------------------------------------------------------------------
// The page

namespace {

// The controls this model's page does not have: the temperature unit and
// the pressure direction, with their labels.
constexpr int kAbsent[] = {12058, 17079, 17083, CAdditionalFuncDlg::kIdPressureDirection};
// Everything below the removed first row moves up by one row.
constexpr int kRowHeight = 22;
constexpr int kFirstRowY = 30;

// The controls write protection locks.
constexpr int kProtected[] = {CAdditionalFuncDlg::kIdLcdTemperature, CAdditionalFuncDlg::kIdCorrection,
                              CAdditionalFuncDlg::kIdCustomUnit,     CAdditionalFuncDlg::kIdCustomFactor,
                              CAdditionalFuncDlg::kIdDensity,        kIdWriteButton};

}  // namespace

plat::DialogTemplate CT2AdditionalFuncDlg::Template() {
    plat::DialogTemplate t = CAdditionalFuncDlg::Template();
    std::erase_if(t.controls, [](const plat::ControlTemplate& c) {
        return std::find(std::begin(kAbsent), std::end(kAbsent), c.id) != std::end(kAbsent);
    });
    for (plat::ControlTemplate& c : t.controls) {
        // Half a row of tolerance keeps controls up to y = 41 in place. The read and write buttons
        // move twice if they lie below that: from 200 to 156, where other controls go to 178.
        if (c.y > kFirstRowY + kRowHeight / 2 && c.id != kIdPageTitle && c.id != kIdSeparator &&
            c.id != kIdEntryFailedText && c.id != kIdReenterButton)
            c.y -= kRowHeight;
        // The buttons also take the place of the pressure direction's row.
        if (c.id == kIdReadButton || c.id == kIdWriteButton) c.y -= kRowHeight;
        // The density's row holds the sensitivity coefficient.
        if (c.id == 17080) c.text = "灵敏度系数:";
        if (c.id == 18230) c.text = "uA";
        if (c.id == 18231) c.text = "注: 传感器的灵敏度系数.";
    }
    return t;
}

// The codes are filled even when the unit was not edited; LcdUnitRequest ignores them unless
// unitChanged is set. "MM" is padded to five characters and becomes 12, 12, 26, 26, 26.
LcdUnitForm CT2AdditionalFuncDlg::UnitForm() {
    LcdUnitForm u;
    u.unitChanged = customUnit_.IsModified();
    std::array<char, kLcdUnitLength> text{};
    customUnit_.GetPaddedAnsiText(text.data(), kLcdUnitLength);
    u.unitCodes = EncodeLcdUnit(std::string(text.data(), text.size()));
    u.factor = ValueOf(customFactor_);
    u.sensitivity = ValueOf(density_);
    return u;
}

void CT2AdditionalFuncDlg::ShowDeviceValues() {
    const PraxoT2V0BDeviceData& d = Data();
    lcdTemperature_.SelectByCode((d.TrimDirectionFlags.UInt() & praxot4::kSecondFlagLcdTemperature) ? 1 : 0);
    customUnit_.SetText(FormatLcdUnitCode(d));
    ShowValue(customFactor_, CustomFactorShown(d.LcdUnitFactor.Float()), 3);
    ShowValue(density_, d.LcdUnitValue2.Float() * kSensitivityScale, 3);
    ShowCorrectionInCelsius();
    // Any result other than 0 locks the controls. The read button is not in kProtected, so its
    // state is left alone.
    const bool enable = IsWriteProtected() == 0;
    for (int id : kProtected) plat::EnableWindow(GetDlgItem(id), enable);
}

}  // namespace praxot2v0b
