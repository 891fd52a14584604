#include "plugincore/pages/additional_functions.h"

#include "marbolt/maker_values.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr int32_t kReadSteps = 7;
constexpr int32_t kCorrectionSteps = 7;

constexpr uint8_t kSubDensity = 1;
constexpr uint8_t kSubPressureDirection = 11;
constexpr uint8_t kSubLcdTemperature = 13;
constexpr uint8_t kSubTemperatureCorrection = 32;
constexpr uint8_t kSensorTemperatureVariable = 1;

HartRequest Setting(uint8_t sub, const ChoiceField& c) {
    return HartRequest().Byte(sub).Byte(static_cast<uint8_t>(c.code));
}

int32_t WriteSequence(const AdditionalFunctionsForm& f) {
    if (f.customUnitChanged) {
        HartRequest q;
        q.Bytes(marbolt::maker::kGuard238).Float(f.customUnitFactor);
        for (char c : f.customUnitText) q.Byte(static_cast<uint8_t>(c));
        for (int i = 0; i < 5; ++i) q.Byte(0);
        if (RunPageStep(238, q) != 1) return 0;
    }
    if (f.density.changed &&
        RunPageStep(167, HartRequest().Byte(kSubDensity).Byte(kUnitGramPerCm3).Float(f.density.value)) != 1)
        return 0;
    if (f.temperatureUnit.changed &&
        RunPageStep(53, HartRequest().Byte(kSensorTemperatureVariable).Byte(static_cast<uint8_t>(f.temperatureUnit.code))) != 1)
        return 0;
    if (f.lcdTemperature.changed && RunPageStep(167, Setting(kSubLcdTemperature, f.lcdTemperature)) != 1) return 0;
    if (f.temperatureCorrection.changed) {
        // In the unit the device holds now: a unit written just before
        // has already come back in its reply.
        HartRequest q;
        q.Byte(kSubTemperatureCorrection).Byte(static_cast<uint8_t>(g_DeviceData.SensorTemperatureUnit.UInt()));
        q.Float(f.temperatureCorrection.value);
        if (RunPageStep(167, q) != 1) return 0;
    }
    if (f.pressureDirection.changed && RunPageStep(167, Setting(kSubPressureDirection, f.pressureDirection)) != 1)
        return 0;
    return 1;
}

}  // namespace

int32_t ReadAdditionalFunctions(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {54, HartRequest().Byte(kSensorTemperatureVariable), {&d.SensorTemperatureUnit}},
        {166, HartRequest().Byte(kSubLcdTemperature), {&d.LcdTemperatureDisplay}},
        {239, HartRequest().Bytes(marbolt::maker::kGuard238), {&d.CustomUnitText, &d.CustomUnitFactor}},
        {166, HartRequest().Byte(kSubDensity), {&d.MediumDensity}},
        {166, HartRequest().Byte(kSubPressureDirection), {&d.PressureDirection}},
    };
    return RunVerifiedRead(owner, kReadSteps, mode, list);
}

int32_t WriteAdditionalFunctions(const AdditionalFunctionsForm& f, plat::HWND owner) {
    const int32_t steps = (f.customUnitChanged ? 1 : 0) + (f.temperatureUnit.changed ? 1 : 0) +
                          (f.density.changed ? 1 : 0) + (f.lcdTemperature.changed ? 1 : 0) +
                          (f.pressureDirection.changed ? 1 : 0) + (f.temperatureCorrection.changed ? kCorrectionSteps : 0);
    const int32_t result = RunProgressBracket(steps, [&] { return WriteSequence(f); });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

}  // namespace pcore
