/*
 * Reads and writes the additional settings of PraxoT4: custom unit, medium density, temperature on
 * the LCD, sensor temperature correction and pressure direction. A read refreshes the records
 * behind Data(), from which ShowDeviceValues sets the controls; a write takes a form whose change
 * flags decide which requests go out. Both run inside RunReportedRoutine with a step count worked
 * out beforehand. For a model without the pressure direction, the page drops that part before
 * either path starts.
 */
#include "praxot4/additional_functions_page.h"

#include <algorithm>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/authenticity.h"
#include "plugincore/page_routines.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

using namespace pcore;
namespace mk = marbolt::maker;

namespace {

// One for each step code of CorrectSensorTemperature: 8001, 2018, 8004, 2019, 2022, 2020 and 8003.
constexpr int32_t kCorrectionSteps = 7;
// The authenticity check counts as a progress step of its own when it takes longer than this;
// exactly 50 ms does not.
constexpr uint32_t kSlowCheckMs = 50;

// Sends the changed settings in a fixed order and stops at the first failure; nothing here takes
// back what was written before it. A form without changes sends nothing and returns 1.
int32_t WriteSequence(const AdditionalFunctionsForm& f) {
    if (f.customUnitChanged) {
        // The text and the factor always go together.
        HartRequest q;
        q.Byte(mk::kPattern238).Byte(mk::kLayoutCustomUnit);
        // The factor is appended right behind the text, so the text's length decides where the
        // factor lands; zeros then fill the request up to its fixed length.
        for (char c : f.customUnitText) q.Byte(static_cast<uint8_t>(c));
        q.Float(f.customUnitFactor);
        while (q.Length() < mk::kCustomUnit238Length) q.Byte(0);
        if (RunPageStep(kCmdWriteCustomUnit, q) != 1) return 0;
    }
    if (f.density.changed) {
        HartRequest q;
        q.Byte(mk::kPattern238).Byte(mk::kLayoutDensity).Float(f.density.value);
        if (RunPageStep(kCmdWriteCustomUnit, q) != 1) return 0;
    }
    if (f.lcdTemperature.changed) {
        // A failed result is passed on as it is, where the single requests above turn it into 0.
        if (const int32_t r = WriteLcdTempDisplay(f.lcdTemperature.code, StepProgress); r != 1) return r;
        CallHost(marbolt::HostStepProgress);
    }
    if (f.temperatureCorrection.changed) {
        if (const int32_t r = CorrectSensorTemperature(f.temperatureCorrection.value, StepProgress); r != 1) return r;
    }
    if (f.pressureDirection.changed &&
        RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubPressureDirection,
                                                             static_cast<uint8_t>(f.pressureDirection.code))) != 1)
        return 0;
    return 1;
}

}  // namespace

// The 5 steps are the authenticity check, command 15, the flag bytes, 239 and sub-command 0xC0.
// The pointers lead into the device data object, so the result must not outlive it.
AdditionalReads T4AdditionalReads() {
    const PraxoT4DeviceData& d = Data();
    return {HartRequest().Bytes(mk::kMakerGuard), {&d.CustomUnitText, &d.CustomUnitFactor, &d.MediumDensity}, true, 5};
}

int32_t ReadT4AdditionalFunctions(int mode, plat::HWND owner, const AdditionalReads& reads) {
    PraxoT4DeviceData& d = Data();
    const bool all = mode == kReadAll;
    // One stale record is enough to ask for the whole group, since a single 239 request stands for
    // all of them.
    const bool unitStale = std::any_of(reads.unitRecords.begin(), reads.unitRecords.end(),
                                       [](const HartVariable* v) { return v->IsStale(); });
    return RunReportedRoutine(reads.steps, owner, [&]() -> int32_t {
        uint32_t elapsed = 0;
        if (VerifyDeviceAuthenticity(&elapsed) != 1) return 0;
        if (elapsed > kSlowCheckMs) CallHost(marbolt::HostStepProgress);
        // The protection only when it is not known, also for the Read button.
        if (d.WriteProtect.IsStale() && RunPageStep(15) != 1) return 0;
        if ((all || d.TrimDirectionFlags.IsStale()) && Stepped(ReadMakerSessionState()) != 1) return 0;
        if ((all || unitStale) && RunPageStep(kCmdReadCustomUnit, reads.unitRequest) != 1) return 0;
        if (reads.pressureDirection && (all || d.PressureDirection.IsStale()) &&
            RunPageStep(kCmdMakerRead, MakerRequestFrame::Read(kSubPressureDirection)) != 1)
            return 0;
        return 1;
    });
}

int32_t WriteT4AdditionalFunctions(const AdditionalFunctionsForm& f, plat::HWND owner) {
    // Density and temperature correction changed together, for example, give 1 + 7 = 8 steps.
    const int32_t steps = (f.customUnitChanged ? 1 : 0) + (f.density.changed ? 1 : 0) +
                          (f.lcdTemperature.changed ? 1 : 0) + (f.pressureDirection.changed ? 1 : 0) +
                          (f.temperatureCorrection.changed ? kCorrectionSteps : 0);
    return RunReportedRoutine(steps, owner, [&] { return WriteSequence(f); });
}

int32_t CT4AdditionalFuncDlg::ReadFunctions(int mode) {
    AdditionalReads reads = T4AdditionalReads();
    if (!hasPressureDirection_) {
        // Flag and count change together: without sub-command 0xC0 the read has 4 steps instead of
        // 5.
        reads.pressureDirection = false;
        --reads.steps;
    }
    return ReadT4AdditionalFunctions(mode, m_hWnd, reads);
}

int32_t CT4AdditionalFuncDlg::WriteFunctions(const AdditionalFunctionsForm& form) {
    AdditionalFunctionsForm f = form;
    // Clearing the flag in the copy keeps the request from being sent and its step from being
    // counted.
    if (!hasPressureDirection_) f.pressureDirection.changed = false;
    return WriteT4AdditionalFunctions(f, m_hWnd);
}

plat::BOOL CT4AdditionalFuncDlg::OnInitDialog() {
    CAdditionalFuncDlg::OnInitDialog();
    if (hasPressureDirection_) FillCombo(pressureDirection_, g_PressureDirections);
    return plat::TRUE;
}

void CT4AdditionalFuncDlg::ShowDeviceValues() {
    CAdditionalFuncDlg::ShowDeviceValues();
    const PraxoT4DeviceData& d = Data();
    // Bit 7 of the second flag byte decides: 0x90 selects code 1, 0x10 selects code 0.
    lcdTemperature_.SelectByCode((d.TrimDirectionFlags.UInt() & kSecondFlagLcdTemperature) ? 1 : 0);
    // No sensor-temperature unit on this model; the correction is in degC.
    ShowCorrectionInCelsius();
    for (int id : {kIdTemperatureUnit, 17079}) plat::ShowWindow(GetDlgItem(id), plat::SW_HIDE);
}

}  // namespace praxot4
