#include "praxot4/sensor_trim_page.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

namespace {

int32_t Stepped(int32_t r) {
    if (r == 1) pcore::CallHost(marbolt::HostStepProgress);
    return r;
}

}  // namespace

float PointShift(float measured, double entered, uint8_t workMode, uint8_t rangeUnit) {
    double target = entered;
    // The temperature modes measure in the sensor's own unit.
    if (workMode != 1 && workMode != 2) target = pcore::RangeUnitToDevice(entered, rangeUnit);
    // Rounded once, after the difference of two values that lie close together.
    return static_cast<float>(measured - target);
}

int32_t SensorTrimDlg::SendPointShift(double value) {
    using namespace pcore;
    int32_t r = Stepped(RunCommandStep(15, HartRequest{}));
    if (r != 1) return r;
    if ((r = RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(kSubSensorWorkMode))) != 1) return r;
    CallHost(marbolt::HostStepProgress);
    CallHost(marbolt::HostStepProgress);
    if ((r = ReadMakerReading(kSelectorMeasured)) != 1) return r;
    const PraxoT4DeviceData& d = Data();
    // A model without a work mode always enters a pressure in the range unit.
    const uint8_t workMode = g_CalibrationModel.sensorWorkMode ? static_cast<uint8_t>(d.SensorWorkMode.UInt()) : 0;
    const float shift = PointShift(d.MeasuredValue.Float(), value, workMode, static_cast<uint8_t>(d.RangeUnit.UInt()));
    if ((r = Stepped(WriteShiftValue(shift))) != 1) return r;
    return ReadMakerSub09();
}

}  // namespace praxot4
