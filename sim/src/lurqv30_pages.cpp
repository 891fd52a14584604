// What the LurqV30 range page needs of the simulated transmitter beyond the
// PraxoT2V0B device: the sensor limits of HART 14 in the unit they are
// reported in.
#include "lurqv30_device.h"

namespace sim {

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }

}  // namespace

void LurqV30Device::RegisterPageCommands() {
    // The limits and the minimum span are kept in mm and reported in the
    // range unit.
    On(14, [this](const Bytes&) {
        Bytes d;
        PutU24(d, state.sensorSerial);
        const uint8_t unit = SensorLimitsReportUnit();
        d.push_back(unit);
        for (double mm : {state.upperSensorLimitKpa, state.lowerSensorLimitKpa, state.minimumSpanKpa})
            PutFloat(d, static_cast<float>(UnitFromBase(mm, unit)));
        return Ok(d);
    });
}

}  // namespace sim
