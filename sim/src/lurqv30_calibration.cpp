// The LurqV30 transmitter's calibration commands: the family's trims and
// tables hold lengths in millimetres here. The lower (131) and upper (130)
// trims take their standard value in the unit sent (a length unit of the
// device; any other is refused), and the readings of maker command 200 name
// the millimetre as their unit. What the tables and trims do to the PV is
// the family's trim chain, in millimetres.
#include "lurqv30_device.h"

#include <utility>

namespace sim {

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

constexpr uint8_t kUnitMm = 49;
// Where the readings of 200 carry their length's unit, by sub-code.
constexpr size_t kReadingUnitAt = 1;
constexpr size_t kCompensationInputUnitAt = 6;

}  // namespace

void LurqV30Device::RegisterLurqV30Calibration() {
    auto trim = [this](bool upper) {
        return [this, upper](const Bytes& r) {
            if (r.size() < 5) return Fail(rc::kTooFewBytes);
            if (!MillimetresPerUnit(r[0])) return Fail(rc::kInvalidUnits);
            const float standardMm = static_cast<float>(BaseFromUnit(GetFloat(r.data() + 1), r[0]));
            // Recorded at the input of the sensor trims.
            const float measuredMm = static_cast<float>(StageKpa(TrimStage::UserTrimmed));
            (upper ? maker.upper1 : maker.lower1) = measuredMm;
            (upper ? maker.upper2 : maker.lower2) = standardMm;
            maker.trimFlags |= upper ? 0x08 : 0x10;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 5));
        };
    };
    On(130, trim(true), true);
    On(131, trim(false), true);
    // The family's readings, each length in millimetres.
    On(200, [this, family = HandlerOf(200)](const Bytes& r) {
        HartReply reply = family(r);
        if (reply.responseCode != rc::kSuccess || reply.data.empty()) return reply;
        const size_t at = reply.data[0] == 4 ? kCompensationInputUnitAt : kReadingUnitAt;
        if (reply.data.size() > at) reply.data[at] = kUnitMm;
        return reply;
    });
}

}  // namespace sim
