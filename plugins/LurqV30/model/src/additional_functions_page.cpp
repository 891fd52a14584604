/*
 * Reads, shows and writes the LCD's custom unit and factor, the LCD temperature display and the
 * sensor temperature correction. UnitForm gathers what was typed, and WriteAdditionalFunctions
 * checks the texts and then sends only the changed parts through WriteSequence. Reading goes
 * through PraxoT4's routine into the device data, from which ShowDeviceValues fills the controls.
 * The dialog is the shared one without its density row.
 */
#include "lurqv30/additional_functions_page.h"

#include <algorithm>

#include "lurqv30/device_data.h"
#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/additional_functions_page.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace lurqv30 {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 4;
constexpr int32_t kCorrectionSteps = 7;

// Sends the parts in a fixed order and stops at the first that fails, so a refused unit leaves the
// temperature settings unsent, while parts already written stay written. Returns 1 when nothing is
// left to do.
int32_t WriteSequence(const CustomUnitForm& unit, const AdditionalFunctionsForm& f) {
    if (unit.changed && RunPageStep(praxot2v0b::kCmdWriteLcdUnit, CustomUnitRequest(unit)) != 1) return 0;
    if (f.lcdTemperature.changed) {
        if (const int32_t r = praxot4::WriteLcdTempDisplay(f.lcdTemperature.code, praxot4::StepProgress); r != 1)
            return r;
        CallHost(marbolt::HostStepProgress);
    }
    if (f.temperatureCorrection.changed)
        return praxot4::CorrectSensorTemperature(f.temperatureCorrection.value, praxot4::StepProgress);
    return 1;
}

}  // namespace

uint8_t CustomUnitCode(char c) { return praxot2v0b::LcdCharCode(c); }

// The unit block is written as a whole, so the byte and the float that the page does not edit are
// taken from the device data; they are only as fresh as the last read of the block.
HartRequest CustomUnitRequest(const CustomUnitForm& f) {
    const LurqV30DeviceData& d = Data();
    std::array<uint8_t, kCustomUnitLength> codes{};
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = CustomUnitCode(f.text[i]);
    return CustomUnitWriteRequest(codes, f.factor, static_cast<uint8_t>(d.LcdUnitByte.UInt()), d.LcdUnitValue2.Float());
}

int32_t ReadAdditionalFunctions(int mode, plat::HWND owner) {
    // PraxoT4's read: the flags, then 239 without data for the whole custom
    // unit block; no pressure direction.
    const LurqV30DeviceData& d = Data();
    return praxot4::ReadT4AdditionalFunctions(
        mode, owner,
        {HartRequest(), {&d.LcdUnitCode, &d.LcdUnitFactor, &d.LcdUnitByte, &d.LcdUnitValue2}, false, kReadSteps});
}

int32_t WriteAdditionalFunctions(const CustomUnitForm& unit, const AdditionalFunctionsForm& f, plat::HWND owner) {
    // The total for the progress display: a changed unit and a changed correction give 1 + 0 + 7 =
    // 8 steps.
    const int32_t steps = (unit.changed ? 1 : 0) + (f.lcdTemperature.changed ? 1 : 0) +
                          (f.temperatureCorrection.changed ? kCorrectionSteps : 0);
    // Comes before the routine starts, so a text that is refused leaves the device untouched.
    if (!CheckWrittenTexts(unit.texts, owner)) return 0;
    return RunReportedRoutine(steps, owner, [&] { return WriteSequence(unit, f); });
}

bool SetCursorOverControls(plat::ModuleId module, plat::HWND under, std::span<const int> editIds) {
    const int id = under ? plat::GetDlgCtrlID(under) : 0;
    // With no window under the cursor the id is 0, and the null test keeps that from matching an
    // entry of editIds.
    return SetBusyOrEditCursor(module, under && std::find(editIds.begin(), editIds.end(), id) != editIds.end());
}

// ---------------------------------------------------------------------------
// The page

namespace {

// The density's row, which this model has not.
constexpr int kAbsent[] = {17080, CAdditionalFuncDlg::kIdDensity, 18230, 18231};
constexpr int kDensityRowHeight = 28;
// The controls write protection locks, and those the edit cursor shows over.
constexpr int kProtected[] = {CAdditionalFuncDlg::kIdLcdTemperature, CAdditionalFuncDlg::kIdCorrection,
                              CAdditionalFuncDlg::kIdCustomUnit, CAdditionalFuncDlg::kIdCustomFactor, kIdWriteButton};
constexpr int kCursorEdits[] = {CAdditionalFuncDlg::kIdCustomUnit, CAdditionalFuncDlg::kIdCustomFactor,
                                CAdditionalFuncDlg::kIdCorrection};

}  // namespace

plat::DialogTemplate CAdditionalFuncDlg::Template() {
    plat::DialogTemplate t = pcore::CAdditionalFuncDlg::Template(AdditionalFunctionsRows{false, false});
    std::erase_if(t.controls, [](const plat::ControlTemplate& c) {
        return std::find(std::begin(kAbsent), std::end(kAbsent), c.id) != std::end(kAbsent);
    });
    for (plat::ControlTemplate& c : t.controls) {
        // Closes the gap left by the removed row: both buttons move up by its 28 units.
        if (c.id == kIdReadButton || c.id == kIdWriteButton) c.y -= kDensityRowHeight;
    }
    return t;
}

CustomUnitForm CAdditionalFuncDlg::UnitForm() {
    CustomUnitForm u;
    // One edited field marks the whole unit as changed, because symbols and factor travel in the
    // same request; the untouched field goes out as shown.
    u.changed = customUnit_.IsModified() || customFactor_.IsModified();
    customUnit_.GetPaddedAnsiText(u.text.data(), kCustomUnitLength);
    // Only a text that was typed is queued for checking.
    if (customUnit_.IsModified()) u.texts.push_back(TypedText(m_hWnd, kIdCustomUnit, 15023, TextCoding::kCodePage));
    u.factor = customFactor_.GetFloatValue();
    return u;
}

void CAdditionalFuncDlg::ShowDeviceValues() {
    const LurqV30DeviceData& d = Data();
    lcdTemperature_.SelectByCode((d.TrimDirectionFlags.UInt() & praxot4::kSecondFlagLcdTemperature) ? 1 : 0);
    // All five symbols, trailing spaces too: what the LCD shows.
    customUnit_.SetText(DecodeCustomUnitText(d));
    ShowValue(customFactor_, d.LcdUnitFactor.Float(), 3);
    ShowCorrectionInCelsius();
    // Evaluated at each showing, so the controls follow the write protection state last known.
    const bool enable = IsWriteProtected() == 0;
    for (int id : kProtected) plat::EnableWindow(GetDlgItem(id), enable);
}

plat::LRESULT CAdditionalFuncDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == plat::WM_SETCURSOR) {
        // TRUE ends the message here, which keeps the default handling from setting the cursor
        // back.
        if (SetCursorOverControls(GetModule(), reinterpret_cast<plat::HWND>(wParam), kCursorEdits)) return plat::TRUE;
        return plat::Dialog::WindowProc(msg, wParam, lParam);
    }
    return pcore::CAdditionalFuncDlg::WindowProc(msg, wParam, lParam);
}

}  // namespace lurqv30
