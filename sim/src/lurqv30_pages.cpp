// What the LurqV30 settings pages need of the simulated transmitter beyond
// the PraxoT2V0B device: the sensor limits of HART 14 in the unit they are
// reported in, and the custom LCD unit of HART 238 with the byte form of
// its last field.
#include "lurqv30_device.h"

#include "marbolt/maker_values.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr size_t kCustomUnitWriteLength = 16;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

}  // namespace

Bytes LurqV30Device::CustomUnitBlock() const {
    Bytes d(t2.lcdUnitCodes.begin(), t2.lcdUnitCodes.end());
    PutFloat(d, t2.lcdUnitFactor);
    d.push_back(t2.lcdUnitByte);
    PutFloat(d, t2.sensitivity);
    return d;
}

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
    // The request carries the five symbol codes, the factor, the further
    // byte and, at byte 12, the integer part of the last field in one byte
    // (bytes 13 to 15 zero); the answer is the block as the device now
    // holds it, the last field a float again.
    On(238, [this](const Bytes& r) {
        if (r.size() < 2 || r[0] != mk::kMakerGuard[0] || r[1] != mk::kMakerGuard[1]) return Fail(rc::kAccessRestricted);
        if (r.size() < kCustomUnitWriteLength) return Fail(rc::kTooFewBytes);
        std::copy_n(r.begin() + 2, t2.lcdUnitCodes.size(), t2.lcdUnitCodes.begin());
        t2.lcdUnitFactor = GetFloat(r.data() + 7);
        t2.lcdUnitByte = r[11];
        t2.sensitivity = static_cast<float>(r[12]);
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        const Bytes block = CustomUnitBlock();
        d.insert(d.end(), block.begin(), block.end());
        return Ok(d);
    }, true);
}

}  // namespace sim
