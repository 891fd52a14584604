// The LurqV30 transmitter's calibration: the family's trims and tables hold
// lengths in millimetres here. The lower (131) and upper (130) trims take
// their standard value in the unit sent (a length unit of the device; any
// other is refused), and the readings of maker command 200 name the
// millimetre as their unit. What the tables and trims do to the PV is the
// family's trim chain, in millimetres.
#include "lurqv30_device.h"

namespace sim {

namespace {

constexpr uint8_t kUnitMm = 49;
// Where the readings of 200 carry their length's unit, by sub-code.
constexpr size_t kReadingUnitAt = 1;
constexpr size_t kCompensationInputUnitAt = 6;

}  // namespace

std::optional<double> LurqV30Device::TrimStandardInBase(float value, uint8_t unitCode) const {
    const auto mm = MillimetresPerUnit(unitCode);
    if (!mm) return std::nullopt;
    return value * *mm;
}

void LurqV30Device::RegisterLurqV30Calibration() {
    // The family's readings, each length in millimetres.
    On(200, [family = HandlerOf(200)](const Bytes& r) {
        HartReply reply = family(r);
        if (reply.responseCode != rc::kSuccess || reply.data.empty()) return reply;
        const size_t at = reply.data[0] == 4 ? kCompensationInputUnitAt : kReadingUnitAt;
        if (reply.data.size() > at) reply.data[at] = kUnitMm;
        return reply;
    });
}

}  // namespace sim
