#include "plugincore/pages/range_settings.h"

#include <cmath>

#include "marbolt/maker_values.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// A sensor limit in the unit the device reports the limits in (the unit
// the page shows beside them), converted to kPa.
float LimitToKpa(float value) {
    return static_cast<float>((value - g_DeviceData.ConversionOffset) / g_DeviceData.ConversionFactor);
}

int32_t WriteSequence(const RangeSettingsForm& f) {
    if (f.serialChanged) {
        const uint32_t s = f.serial;
        HartRequest q;
        q.Byte(static_cast<uint8_t>(s >> 16)).Byte(static_cast<uint8_t>(s >> 8)).Byte(static_cast<uint8_t>(s));
        if (RunPageStep(49, q) != 1) return 0;
    }
    if (f.lowerSensorLimit.changed || f.upperSensorLimit.changed) {
        GetUnitFactorFromKpa(static_cast<uint8_t>(g_DeviceData.SensorLimitsUnit.UInt()));
        const float upper = LimitToKpa(f.upperSensorLimit.value), lower = LimitToKpa(f.lowerSensorLimit.value);
        // A unit without a usable conversion (a level unit over a zero
        // density) must not send a meaningless number to the sensor.
        if (!std::isfinite(upper) || !std::isfinite(lower)) return 0;
        HartRequest q;
        q.Bytes(marbolt::maker::kGuard240).Byte(0).Byte(0).Byte(kUnitKpa).Float(upper).Float(lower);
        if (RunPageStep(132, q) != 1 || RunPageStep(14) != 1) return 0;
    }
    if (f.lowerRange.changed || f.upperRange.changed) {
        HartRequest q;
        q.Byte(static_cast<uint8_t>(f.rangeUnit.code)).Float(f.upperRange.value).Float(f.lowerRange.value);
        if (RunPageStep(35, q) != 1 || RunPageStep(15) != 1) return 0;
    }
    return 1;
}

}  // namespace

int32_t ReadRangeSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
    };
    const int32_t result = RunProgressBracket(2, [&] { return RunReadList(mode, list); });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

int32_t WriteRangeSettings(const RangeSettingsForm& f, plat::HWND owner) {
    if (f.serialChanged && f.serial > kMaxSensorSerial) {
        DictMessageBox("RANGE_DLG_MSG_S0", "error", owner, kErrorBox);
        return 0;
    }
    const bool limits = f.lowerSensorLimit.changed || f.upperSensorLimit.changed;
    const bool range = f.lowerRange.changed || f.upperRange.changed;
    const int32_t steps = (f.serialChanged ? 1 : 0) + (limits ? 2 : 0) + (range ? 2 : 0);
    const int32_t result = RunProgressBracket(steps, [&] { return WriteSequence(f); });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

}  // namespace pcore
