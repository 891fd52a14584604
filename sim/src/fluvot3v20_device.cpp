/*
 * Simulates a differential-pressure transmitter with a flow computer on top of PraxoT4Device,
 * which handles what is not overridden here. Most settings live in fluvo.blocks, a map keyed by
 * group * 256 + row. The constructor fills it, command 203 writes it and command 204 reads it
 * back. The measuring methods look their settings up there at each call, so a write shows in the
 * next reading. The work mode in block 31 decides which quantity is the primary variable and which
 * units it accepts. Handlers that change settings call MarkChanged before they answer.
 */
#include "fluvot3v20_device.h"

#include <algorithm>
#include <cmath>

#include "marbolt/maker_values.h"
#include "marbolt/vector_insert_report.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }
// The length is tested first, so a request of zero or one byte counts as unguarded and is answered
// with kAccessRestricted, not kTooFewBytes.
bool Guarded(const Bytes& r) { return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1]; }

// These values travel as the arg1 byte of block 31. BlockWrite refuses a byte above
// kModeTemperature, so a new mode must extend that bound as well as the switches in PvBase and
// AcceptsPvUnit.
constexpr uint8_t kModeFlow = 0, kModeDp = 1, kModePressure = 2, kModeTemperature = 3;
constexpr uint8_t kFlowUnitM3h = 19;
constexpr uint8_t kUnitCubicMetres = 43;
// Group 49 has no storage of its own: a write to it computes a shift and puts it in group 50, and
// a read of it is refused.
constexpr uint8_t kGroupWorkMode = 31, kGroupSwitches = 34, kGroupTempShiftFromPresent = 49, kGroupTempShift = 50;
// The arg1 byte of group 40 holds switches for corrections: 0x01 the static-pressure table, 0x02
// its temperature correction, 0x04 its zero shift, 0x08 the process temperature shift.
constexpr uint8_t kGroupTrimState = 40, kGroupTempTrim = 48;

// The flow units of the flow mode.
constexpr uint8_t kFlowUnits[] = {190, 189, 188, 175, 28, 131, 19, 24, 17, 138, 123, 16, 73, 75, 78, 82};

// Rows of the row blocks (1: a block without rows).
int RowsOf(uint8_t group) {
    switch (group) {
    case 6: case 7: case 44: case 45: case 47: return 5;
    case 48: return 2;
    default: return 1;
    }
}

// Groups 55 to 57 can be written but not read. A write to one bumps a counter in fluvo.commits, so
// widening that range needs a larger counter array.
bool IsBlock(uint8_t g) { return g <= 7 || (g >= 31 && g <= 37) || (g >= 40 && g <= 50) || (g >= 55 && g <= 57); }

}  // namespace

FluvoT3V20Device::FluvoT3V20Device(const HartIdentity& identity) : PraxoT4Device("FluvoT3V20", identity) {
    SetTableSizes(15, 5, 7, 5);
    backupGuard = mk::kMakerGuard;
    maker.lcd = {2, 3, 0, 0};  // display lines: primary variable, total +
    // The factory's flow computer.
    Block(0).values = {100.0f, 50.0f, 0.0f};       // scale DP (kPa), scale flow
    Block(1).values = {350.0f, 20.0f, 0.0f};       // working pressure, temperature
    Block(2).values = {998.2f, 0.0f, 20.0f};       // design density, gauge pressure, temperature
    Block(3).values = {0.0f, 22064.0f, 647.1f};
    Block(4).values = {1.0f, 1.0f, 0.61f};
    Block(5).values = {0.5f, 1.3f, 0.0f};
    Block(kGroupWorkMode).arg1 = kModeDp;
    FluvoBlock& sw = Block(kGroupSwitches);
    sw.arg1 = kFlowUnitM3h;
    sw.packed = 0x31;
    sw.switches = {1, 0, 0, 1, 0, 1, 0};
    Block(35).values = {100.0f, 100.0f, 0.0f};
    Block(36).values = {1.0f, 0.0f, 0.0f};
    Block(37).values = {110.0f, 100.0f, 0.0f};
    // Number of rows of group 44 in use; GpUnzeroedKpa needs at least two and caps the count at
    // five.
    Block(41).arg1 = 5;
    Block(42) = FluvoBlock{5, 2};
    for (int r = 0; r < 5; ++r) {
        // Each row pairs a collected value with its reference. Group 45 has the same form for
        // temperature, and group 47 holds the pressure offset seen at the temperature in the same
        // row of group 45.
        Block(44, static_cast<uint8_t>(r)).values = {100.0f * r + 0.5f, 100.0f * r, 0.0f};
        Block(45, static_cast<uint8_t>(r)).values = {-20.0f + 20.0f * r + 0.2f, -20.0f + 20.0f * r, 0.0f};
        Block(47, static_cast<uint8_t>(r)).values = {0.1f * r, 1000.0f + 0.1f * r, 0.0f};
    }
    Block(46).values = {0.0f, 1000.0f, 0.0f};
    // The references 100.0 and 138.5 are what RawResistanceOhm gives at 0 and 100 degC without an
    // error. The collected values lie 0.1 higher, so ResistanceOhm reads 0.1 ohm below the raw
    // value from the start.
    Block(48, 0).values = {100.1f, 100.0f, 0.0f};
    Block(48, 1).values = {138.6f, 138.5f, 0.0f};
    RegisterFluvo();
}

// Looks the block up with find, which works on a const object and adds no entry. A device without
// block 31 counts as being in differential-pressure mode.
uint8_t FluvoT3V20Device::WorkMode() const {
    const auto at = fluvo.blocks.find(kGroupWorkMode * 256);
    return at == fluvo.blocks.end() ? kModeDp : at->second.arg1;
}

void FluvoT3V20Device::SetWorkMode(uint8_t mode) {
    Block(kGroupWorkMode).arg1 = mode;
    // In flow mode the unit is the one block 34 holds at this moment. A later write to block 34
    // stores its byte without coming through here, so the range unit follows at the next mode
    // write.
    const uint8_t unitCode = mode == kModeFlow          ? Block(kGroupSwitches).arg1
                             : mode == kModeTemperature ? unit::kDegC
                                                        : unit::kKpa;
    // The range and sensor limits stay where they are in the mode's base.
    state.rangeUnit = unitCode;
    state.sensorLimitsUnit = unitCode;
}

double FluvoT3V20Device::FlowValue() const {
    const auto at = fluvo.blocks.find(0);
    const double scaleDp = at == fluvo.blocks.end() ? 100.0 : at->second.values[0];
    const double scaleFlow = at == fluvo.blocks.end() ? 50.0 : at->second.values[1];
    const double dp = PvKpa();
    // The negated test also catches a NaN scale. Zero or reverse pressure returns before the
    // correction, so the trim table cannot turn no flow into some flow.
    if (!(scaleDp > 0.0) || dp <= 0.0) return 0.0;
    // Flow goes with the square root of the pressure: with scales of 100 kPa and 50, a pressure of
    // 25 kPa gives 50 * sqrt(0.25) = 25 before correction.
    return CorrectedFlow(scaleFlow * std::sqrt(dp / scaleDp));
}

// The flow correction: the computed flow through the written table, linear
// between its points and along the end segments beyond them.
double FluvoT3V20Device::CorrectedFlow(double flow) const {
    const int n = fluvo.flowTrimCount;
    // One point defines no line, so fewer than two leave the flow as computed. The upper test
    // keeps the indexes below inside the table.
    if (n < 2 || n > static_cast<int>(fluvo.flowTrim.size())) return flow;
    int seg = 0;
    // The first two points set the direction for the whole table, so the search expects the rest
    // to run the same way. With points (0, 0), (10, 11) and (20, 21), a flow of 15 passes 10,
    // stops at segment 1 and gives 11 + 5 * 10 / 10 = 16.
    const bool rising = fluvo.flowTrim[1].first > fluvo.flowTrim[0].first;
    while (seg < n - 2 && (rising ? flow > fluvo.flowTrim[seg + 1].first : flow < fluvo.flowTrim[seg + 1].first)) ++seg;
    const double x0 = fluvo.flowTrim[seg].first, x1 = fluvo.flowTrim[seg + 1].first;
    const double y0 = fluvo.flowTrim[seg].second, y1 = fluvo.flowTrim[seg + 1].second;
    // Two points at the same flow would divide by zero, so the first one's value stands.
    if (x1 == x0) return y0;
    return y0 + (flow - x0) * (y1 - y0) / (x1 - x0);
}

// The result is in the base unit of the mode: kPa, degC, or the flow unit itself. UnitFromBase and
// AcceptsPvUnit branch on the same mode and must stay in step with it.
double FluvoT3V20Device::PvBase() const {
    switch (WorkMode()) {
    case kModeFlow: return FlowValue();
    case kModePressure: return GpMeasuredKpa();
    // The temperature here is without the shift of group 50, which variables 3 and 10 include
    // through ProcessTemperatureC.
    case kModeTemperature: return TemperatureC();
    default: return PvKpa();
    }
}

bool FluvoT3V20Device::AcceptsPvUnit(uint8_t code) const {
    switch (WorkMode()) {
    case kModeFlow: return std::find(std::begin(kFlowUnits), std::end(kFlowUnits), code) != std::end(kFlowUnits);
    case kModePressure: return code == unit::kKpa;
    case kModeTemperature: return code == unit::kDegC;
    default: return code >= 1 && code <= 13;
    }
}

// Flows are kept in the unit they are shown in.
double FluvoT3V20Device::UnitFromBase(double base, uint8_t code) const {
    return WorkMode() == kModeFlow ? base : PraxoT4Device::UnitFromBase(base, code);
}
double FluvoT3V20Device::BaseFromUnit(double value, uint8_t code) const {
    return WorkMode() == kModeFlow ? value : PraxoT4Device::BaseFromUnit(value, code);
}

std::optional<std::pair<uint8_t, float>> FluvoT3V20Device::DeviceVariable(uint8_t code) const {
    const auto f = [](double v) { return static_cast<float>(v); };
    switch (code) {
    case 3: return std::pair{unit::kDegC, f(ProcessTemperatureC())};
    case 4: return std::pair{unit::kKpa, f(LinearisationInput())};
    case 5: return std::pair{kUnitCubicMetres, f(fluvo.totalPlus)};
    case 6: return std::pair{kUnitCubicMetres, f(fluvo.totalMinus)};
    case 7: return std::pair{kUnitCubicMetres, f(fluvo.totalPlus - fluvo.totalMinus)};
    case 8: return std::pair{unit::kKpa, f(PvKpa())};
    case 9: return std::pair{unit::kKpa, f(fluvo.staticPressureKpa)};
    case 10: return std::pair{unit::kDegC, f(ProcessTemperatureC())};
    // Handle sets rawCode_ for the length of one command 33, so a queued code replaces the
    // converter's own value in that reply.
    case 15: return std::pair{unit::kNone, rawCode_ ? *rawCode_ : ConverterCode()};
    case 32: return std::pair{unit::kMillivolt, f(GpSignalMv())};
    case 33: return std::pair{unit::kNone, f(ResistanceOhm())};
    // Codes 0 to 2 come from the base class. The remaining codes, such as 11 to 14, do not exist
    // on this device, whatever the base class would answer.
    default: return code <= 2 ? PraxoT4Device::DeviceVariable(code) : std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// The temperature sensor

double FluvoT3V20Device::RawResistanceOhm() const {
    // The linear platinum-sensor curve, 100 ohm at 0 degC and 138.5 ohm at 100 degC, plus an error
    // that the two-point trim of group 48 can take out.
    return 100.0 * (1.0 + 0.00385 * TemperatureC()) + fluvo.resistanceErrorOhm;
}

double FluvoT3V20Device::ResistanceOhm() const {
    const auto row = [this](uint8_t r) {
        const auto at = fluvo.blocks.find(kGroupTempTrim * 256 + r);
        return at == fluvo.blocks.end() ? FluvoBlock{} : at->second;
    };
    const FluvoBlock low = row(0), high = row(1);
    const double raw = RawResistanceOhm();
    const double span = double(high.values[0]) - low.values[0];
    // Collected to calibrated, linear through the two points.
    if (span == 0.0) return raw;
    // With the factory rows, a raw 119.35 ohm (50 degC) becomes 100.0 + 19.25 * 38.5 / 38.5 =
    // 119.25 ohm.
    return low.values[1] + (raw - low.values[0]) * (double(high.values[1]) - low.values[1]) / span;
}

double FluvoT3V20Device::ProcessTemperatureC() const {
    const auto flags = fluvo.blocks.find(kGroupTrimState * 256);
    const auto shift = fluvo.blocks.find(kGroupTempShift * 256);
    // The shift needs bit 0x08 as well as a value: writing group 49 or 50 alone leaves the reading
    // as it was.
    const bool on = flags != fluvo.blocks.end() && (flags->second.arg1 & 0x08) != 0;
    return TemperatureC() + (on && shift != fluvo.blocks.end() ? shift->second.values[0] : 0.0);
}

Bytes FluvoT3V20Device::BlockBody(uint8_t group, uint8_t row) const {
    const auto at = fluvo.blocks.find(group * 256 + row);
    const FluvoBlock b = at == fluvo.blocks.end() ? FluvoBlock{} : at->second;
    // The body is 18 bytes: four of header, then three floats with a filler byte after the first
    // two. Behind the two guard bytes the floats start at 6, 11 and 16, the offsets BlockWrite
    // reads, so the two layouts must change together.
    Bytes d{group, RowsOf(group) > 1 ? row : b.arg1, b.arg2, b.packed};
    if (group == kGroupSwitches) {
        MARBOLT_GROWING_INSERT_BEGIN  // a false report of GCC's (see the header)
        d.insert(d.end(), b.switches.begin(), b.switches.end());
        MARBOLT_GROWING_INSERT_END
        d.resize(18, 0);
        return d;
    }
    for (size_t k = 0; k < 3; ++k) {
        PutFloat(d, b.values[k]);
        if (k < 2) d.push_back(0);
    }
    return d;
}

HartReply FluvoT3V20Device::BlockRead(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    const uint8_t group = r[2], row = RowsOf(r[2]) > 1 ? r[3] : 0;
    // A group that acts on being written has nothing stored to show, so 49 and 55 to 57 are
    // refused along with unknown groups.
    if (!IsBlock(group) || group == kGroupTempShiftFromPresent || group >= 55) return Fail(rc::kInvalidSelection);
    if (row >= RowsOf(group)) return Fail(rc::kTooLarge);
    return Ok(BlockBody(group, row));
}

HartReply FluvoT3V20Device::BlockWrite(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    // Two guard bytes and the 18-byte body. This test covers the fixed offsets read below, the
    // last being the float in bytes 16 to 19.
    if (r.size() < 20) return Fail(rc::kTooFewBytes);
    const uint8_t group = r[2];
    if (!IsBlock(group)) return Fail(rc::kInvalidSelection);
    const bool rows = RowsOf(group) > 1;
    const uint8_t row = rows ? r[3] : 0;
    if (row >= RowsOf(group)) return Fail(rc::kTooLarge);
    if (group >= 55) {
        ++fluvo.commits[group - 55];
    } else if (group == kGroupWorkMode) {
        // Checked before anything is stored, so a refused mode leaves the old one working.
        if (r[3] > kModeTemperature) return Fail(rc::kInvalidSelection);
        SetWorkMode(r[3]);
    } else if (group == kGroupTempShiftFromPresent) {
        // The shift that makes the present temperature read as given.
        Block(kGroupTempShift).values[0] = static_cast<float>(GetFloat(r.data() + 6) - TemperatureC());
    } else {
        FluvoBlock& b = Block(group, row);
        // In a row block this byte was the row number and has already chosen the block, so it must
        // not land in arg1.
        if (!rows) b.arg1 = r[3];
        b.arg2 = r[4];
        if (group == kGroupSwitches) {
            b.packed = r[5];
            std::copy_n(r.begin() + 6, 7, b.switches.begin());
        } else {
            b.values = {GetFloat(r.data() + 6), GetFloat(r.data() + 11), GetFloat(r.data() + 16)};
        }
    }
    MarkChanged();
    Bytes reply(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
    // These groups have no stored block of their own to show, so the reply returns the request's
    // bytes after the guard.
    if (group >= 55 || group == kGroupTempShiftFromPresent) {
        reply.insert(reply.end(), r.begin() + 2, r.end());
        return Ok(reply);
    }
    // The stored block in the write's layout (the read's behind the guard).
    const Bytes body = BlockBody(group, row);
    reply.insert(reply.end(), body.begin(), body.end());
    return Ok(reply);
}

HartReply FluvoT3V20Device::Handle(uint8_t command, const Bytes& r) {
    // Each command 33 takes one code from the queue, whether or not it asks for variable 15. Once
    // the queue is empty the converter's own value is reported again.
    if (command != 33 || nextRawCodes.empty()) return PraxoT4Device::Handle(command, r);
    rawCode_ = nextRawCodes.front();
    nextRawCodes.pop_front();
    HartReply reply = PraxoT4Device::Handle(command, r);
    // Cleared after the reply is built, so that other reads of variable 15 do not see the queued
    // code.
    rawCode_.reset();
    return reply;
}

HartReply FluvoT3V20Device::MakerWrite(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    Bytes echo(r);
    // The echo has a fixed 20 bytes: a short request is padded with zeros, a longer one is cut.
    echo.resize(20, 0);
    switch (r[2]) {
    case 0x50:
        // The count is followed by its bitwise complement as a check: 3 must come with 0xFC. A
        // mismatch changes nothing.
        if (static_cast<uint8_t>(~r[3]) != r[4]) return Fail(rc::kInvalidSelection);
        if (r[3] > 11) return Fail(rc::kTooLarge);
        // This count makes the table effective. Points written with 0x51 beyond it are stored but
        // not used by CorrectedFlow, and a count of 0 or 1 switches the correction off.
        fluvo.flowTrimCount = r[3];
        MarkChanged();
        return Ok(echo);
    case 0x51:
        if (r[3] >= 11) return Fail(rc::kTooLarge);
        if (r.size() < 20) return Fail(rc::kTooFewBytes);
        fluvo.flowTrim[r[3]] = {GetFloat(r.data() + 6), GetFloat(r.data() + 11)};
        MarkChanged();
        return Ok(echo);
    case 0x0A: {
        // The cut-off value alone (percent); no cut-off mode here.
        if (r.size() < 20) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data() + 6);
        // Written as a negated range so that NaN is refused too. NaN is not below zero, so it is
        // answered as too large, as 25 is, while -1 is too small.
        if (!(v >= 0.0f && v <= 20.0f)) return Fail(v < 0 ? rc::kTooSmall : rc::kTooLarge);
        t4.cutoffPercent = v;
        MarkChanged();
        return Ok(echo);
    }
    // Sub-commands refused here must not fall through to the base class. MakerRead refuses 0x42
    // and 0xC0 as well but passes 0x0F on.
    case 0x0F:
    case 0x42:
    case 0xC0: return Fail(rc::kInvalidSelection);
    default: return PraxoT4Device::MakerWrite(r);
    }
}

HartReply FluvoT3V20Device::MakerRead(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    switch (r[2]) {
    case 0x50: return Ok(MakerReadReply(0x50, fluvo.flowTrimCount, 0, {}));
    case 0x51:
        if (r[3] >= 11) return Fail(rc::kTooLarge);
        return Ok(MakerReadReply(0x51, r[3], unit::kKpa, {fluvo.flowTrim[r[3]].first, fluvo.flowTrim[r[3]].second}));
    case 0x42:
    case 0xC0: return Fail(rc::kInvalidSelection);
    case 0x0C:
        // The read of every value asks five rows of references; the rows
        // beyond the two groups answer with nothing in them.
        if (r[3] >= 2 && r[3] < 5) return Ok(MakerReadReply(0x0C, r[3], unit::kKpa, {}));
        return PraxoT4Device::MakerRead(r);
    default: return PraxoT4Device::MakerRead(r);
    }
}

// ---------------------------------------------------------------------------
// The static-pressure chain

namespace {

constexpr double kGpSignalOffsetMv = 1.0, kGpSignalMvPerKpa = 0.02;

// y at x on the line through (x0, y0) and (x1, y1); y0 when the two x agree.
double Interpolate(double x, double x0, double y0, double x1, double y1) {
    return x1 == x0 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

}  // namespace

// The sensor signal for the simulated pressure: 1000 kPa gives 1.0 + 1000 * 0.02 = 21 mV.
// GpUnzeroedKpa inverts this line when the table is off.
double FluvoT3V20Device::GpSignalMv() const { return kGpSignalOffsetMv + fluvo.staticPressureKpa * kGpSignalMvPerKpa; }

double FluvoT3V20Device::GpUnzeroedKpa() const {
    const auto block = [&](uint8_t g, uint8_t row = 0) {
        const auto at = fluvo.blocks.find(g * 256 + row);
        return at == fluvo.blocks.end() ? FluvoBlock{} : at->second;
    };
    const uint8_t flags = block(40).arg1;
    const double mv = GpSignalMv();
    double kpa = (mv - kGpSignalOffsetMv) / kGpSignalMvPerKpa;
    // The count byte comes from a host's write and may be as high as 255; the cap keeps it to the
    // five rows the group has.
    const int points = std::min<int>(block(41).arg1, 5);
    if ((flags & 0x01) && points >= 2) {
        // The segment the signal falls in (the outer ones extended).
        int k = 1;
        const bool rising = block(44, 1).values[0] > block(44, 0).values[0];
        // Stops at the last row, so a signal beyond the table uses the end segment. With the
        // factory rows and the table on, 150 mV passes 100.5, stays below 200.5 and gives 100 +
        // 49.5 = 149.5 kPa.
        while (k < points - 1 && (rising ? mv > block(44, static_cast<uint8_t>(k)).values[0]
                                         : mv < block(44, static_cast<uint8_t>(k)).values[0]))
            ++k;
        const FluvoBlock a = block(44, static_cast<uint8_t>(k - 1)), b = block(44, static_cast<uint8_t>(k));
        kpa = Interpolate(mv, a.values[0], a.values[1], b.values[0], b.values[1]);
    }
    const int rows = std::min<int>(block(42).arg1, 5);
    if ((flags & 0x02) && rows >= 1) {
        // The first column's correction at the row nearest the sensor temperature.
        const double t = RawTemperature();
        int nearest = 0;
        for (int r = 1; r < rows; ++r)
            if (std::fabs(block(45, static_cast<uint8_t>(r)).values[0] - t) <
                std::fabs(block(45, static_cast<uint8_t>(nearest)).values[0] - t))
                nearest = r;
        // The reference minus the offset recorded at that temperature. With the factory rows, 21
        // degC is nearest to 20.2, row 2, so the correction is 0.0 - 0.2 = -0.2 kPa.
        kpa += block(46).values[0] - block(47, static_cast<uint8_t>(nearest)).values[0];
    }
    return kpa;
}

double FluvoT3V20Device::GpMeasuredKpa() const {
    const auto zero = fluvo.blocks.find(43 * 256);
    const auto state = fluvo.blocks.find(40 * 256);
    const bool zeroed = state != fluvo.blocks.end() && (state->second.arg1 & 0x04);
    // Group 43 holds the zero in kPa. Storing the unzeroed reading there and setting bit 0x04
    // brings this reading to about zero at the same pressure.
    return GpUnzeroedKpa() - (zeroed && zero != fluvo.blocks.end() ? zero->second.values[0] : 0.0);
}

// The DP readings of the calibration pages, each taken at the input of the
// trim it serves: selector 1 (user-trim collect) ahead of the user trim,
// selector 3 (point shift) ahead of the zero shift, so that a trim written
// from them makes the primary variable read its references.
double FluvoT3V20Device::DpReadingKpa(uint8_t selector) const {
    return StageKpa(selector == 1 ? TrimStage::Compensated : TrimStage::SensorTrimmed);
}

void FluvoT3V20Device::RegisterFluvo() {
    // Off takes these command numbers out for this device; the On calls that follow put its own
    // handlers in place.
    for (uint8_t absent : {20, 22, 184, 185, 238, 239}) Off(absent);
    On(203, [this](const Bytes& r) { return BlockWrite(r); }, true);
    On(204, [this](const Bytes& r) { return BlockRead(r); });
    On(143, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        // Variables 5, 6 and 7 are computed from these two totals, so they read zero from the next
        // request on. The reply is the guard alone.
        fluvo.totalPlus = fluvo.totalMinus = 0.0;
        ++fluvo.totaliserResets;
        MarkChanged();
        return Ok(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end()));
    }, true);
    // Readings 5 and 6: the static pressure and the zero-trim source.
    On(200, [this](const Bytes& r) {
        // This command needs no guard; its first byte selects the reading, so an empty request has
        // nothing to answer.
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != 5 && r[0] != 6) {
            // 1, 3 and 4 as PraxoT4 answers them.
            Bytes d{r[0]};
            switch (r[0]) {
            case 1:
            case 3:
                d.push_back(unit::kKpa);
                PutFloat(d, static_cast<float>(DpReadingKpa(r[0])));
                return Ok(d);
            case 4:
                d.push_back(unit::kNone);
                PutFloat(d, RawTemperature());
                d.push_back(unit::kKpa);
                PutFloat(d, static_cast<float>(StageKpa(TrimStage::Linearised)));
                return Ok(d);
            default: return Fail(rc::kInvalidSelection);
            }
        }
        Bytes d{r[0], unit::kKpa};
        // Both come from the same chain, 5 after the zero shift and 6 before it, which lets a host
        // take its zero from 6 without an earlier shift counted in.
        PutFloat(d, static_cast<float>(r[0] == 5 ? GpMeasuredKpa() : GpUnzeroedKpa()));
        return Ok(d);
    });
}

}  // namespace sim
