// Maker commands 201/202, the table transfers built on them, and command 40.
#include "plugincore/maker_commands.h"

#include <algorithm>
#include <cmath>

#include "marbolt/maker_values.h"
#include "platform/sync.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/page_reads.h"
#include "plugincore/reply_data.h"

namespace pcore {

// The limits, waits and variants of the model in use. The decoder and the transfers read it at
// each call, so it must be set before the first of them.
MakerModelConfig g_MakerModel;

using detail::ReplyData;

// ---------------------------------------------------------------------------
// Request frames

HartRequest MakerRequestFrame::Write(uint8_t sub, uint8_t param1, uint8_t param2) {
    // Sends no values, yet the frame is as long as one with values: the three slots go out as 15
    // zero bytes.
    return WriteFloats(sub, param1, param2, 0, {}, 0);
}

// After the guard come the sub-command, two parameters and three slots of five bytes, each a unit
// and a float. A slot at or beyond floatCount is zero throughout, its unit too, so the length does
// not depend on floatCount.
HartRequest MakerRequestFrame::WriteFloats(uint8_t sub, uint8_t param1, uint8_t param2, uint8_t unit,
                                           std::array<float, 3> values, int floatCount) {
    HartRequest req;
    req.Bytes(marbolt::maker::kMakerGuard).Byte(sub).Byte(param1).Byte(param2);
    for (int k = 0; k < 3; ++k) {
        if (k < floatCount) {
            req.Byte(unit).Float(values[k]);
        } else {
            for (int z = 0; z < 5; ++z) req.Byte(0);
        }
    }
    return req;
}

// A read has the same head as a write but no value slots, so it ends three bytes after the guard.
HartRequest MakerRequestFrame::Read(uint8_t sub, uint8_t index, uint8_t index2) {
    HartRequest req;
    req.Bytes(marbolt::maker::kMakerGuard).Byte(sub).Byte(index).Byte(index2);
    return req;
}

// ---------------------------------------------------------------------------
// Reply decoders

namespace {

// Rounds up, as three pressure columns travel in one request: 11 columns give 13 / 3 = 4 groups,
// 12 give 14 / 3 = 4, and none give 0.
int GroupCount(int pressures) { return (pressures + 2) / 3; }

// Keeps a configured limit within the fixed arrays, so an index below the result is valid in them.
// A negative limit counts as 0.
int LimitedCount(int configured, int capacity) { return std::clamp(configured, 0, capacity); }

}  // namespace

// base: position of the sub-command in the reply data (2 for 201, 0 for 202).
void HartDeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    HartDeviceData& d = *this;
    if (!r.Has(base, 1)) return;
    const uint8_t sub = r.At(base);
    // Replies to writes above this sub-command are not decoded, so that the reply to a session's
    // end does not overwrite the version bytes, which come from a read.
    if (isWrite && sub > kSubExcitationCurrent) return;
    // Each float stands behind the unit byte of its slot, and the slots lie five bytes apart. For
    // a read (base 0) the floats are at 4, 9 and 14, for a write (base 2) at 6, 11 and 16.
    const size_t p1 = base + 1, p2 = base + 2, f1 = base + 4, f2 = base + 9, f3 = base + 14;
    const MakerModelConfig& m = g_MakerModel;
    // The index in the reply, not the one that was requested, selects the element to fill. A
    // missing byte or an index at or beyond the limit gives -1, and the value is dropped.
    const auto index = [&](size_t at, int limit) -> int {
        if (!r.Has(at, 1)) return -1;
        const int i = r.At(at);
        return i < limit ? i : -1;
    };
    const int pressures = LimitedCount(m.tempCompMaxPressures, kMaxTempCompPressures);
    const int groups = GroupCount(pressures);
    // Most sub-commands carry one or two floats in the first value slots.
    const auto floatPair = [&](HartVariable& first, HartVariable& second) {
        r.Float(first, f1);
        r.Float(second, f2);
    };
    // A group of three pressure columns in the three value slots; a last
    // group of a grid whose columns are not a multiple of three carries a
    // slot beyond the grid: it is not a column.
    const auto pressureGroup = [&](int g, const auto& column) {
        // With 11 columns, group 3 fills columns 9 and 10 and stops before 11, although the reply
        // has a third slot.
        const size_t at[3] = {f1, f2, f3};
        for (int k = 0; k < 3 && 3 * g + k < pressures; ++k) r.Float(column(3 * g + k), at[k]);
    };
    switch (sub) {
    case kSubTrimState:
        r.Number(d.TrimFlags, p1);
        r.Number(d.TrimDirectionFlags, p2);
        break;
    case kSubTempCompCounts:
        r.Number(d.TempCompTemperatureCount, p1);
        r.Number(d.TempCompPressureCount, p2);
        break;
    case kSubLineTrimCount: r.Number(d.LineTrimPointCount, p1); break;
    case kSubUserTrimCount: r.Number(d.UserTrimPointCount, p1); break;
    case kSubLineTrimPoint:
        if (int i = index(p1, LimitedCount(m.lineTrimMaxPoints, kMaxLineTrimPoints)); i >= 0)
            floatPair(d.LineTrimCollected[i], d.LineTrimReference[i]);
        break;
    case kSubUserTrimPoint:
        if (int i = index(p1, LimitedCount(m.userTrimWriteMaxPoints, kMaxUserTrimPoints)); i >= 0)
            floatPair(d.UserTrimValueA[i], d.UserTrimValueB[i]);
        break;
    case kSubLowerTrim: floatPair(d.LowerTrimValue1, d.LowerTrimValue2); break;
    case kSubUpperTrim: floatPair(d.UpperTrimValue1, d.UpperTrimValue2); break;
    case kSubZeroShift: r.Float(d.ZeroShiftValue, f1); break;
    case kSubTempCompTemperature:
        if (int t = index(p1, LimitedCount(m.tempCompMaxTemperatures, kMaxTempCompTemperatures)); t >= 0)
            floatPair(d.TempCompTemperatureA[t], d.TempCompTemperatureB[t]);
        break;
    case kSubTempCompPressureRef:
        if (int g = index(p1, groups); g >= 0)
            pressureGroup(g, [&](int p) -> HartVariable& { return d.TempCompPressureReference[p]; });
        break;
    case kSubTempCompCells: {
        const int t = index(p1, LimitedCount(m.tempCompMaxTemperatures, kMaxTempCompTemperatures));
        const int g = index(p2, groups);
        // Both indexes must be in range, or the three cells are dropped together.
        if (t >= 0 && g >= 0) pressureGroup(g, [&](int p) -> HartVariable& { return d.TempCompCell(t, p); });
        break;
    }
    case kSubTempSensorSource: r.Number(d.TempSensorSource, p1); break;
    case kSubSensorGain: r.Number(d.SensorGainCode, p1); break;
    case kSubExcitationKind: r.Number(d.ExcitationKind, p1); break;
    case kSubSensorWorkMode: r.Number(d.SensorWorkMode, p1); break;
    case kSubExcitationCurrent: r.Number(d.ExcitationCurrentCode, p1); break;
    case kSubEndSession:  // 202 only: the version bytes
        r.Number(d.MakerVersion1, base + 1);
        r.Number(d.MakerVersion2, base + 2);
        r.Number(d.MakerVersion3, base + 3);
        break;
    default: break;
    }
}

void DecodeCmd201Response(const uint8_t* data, size_t dataLen, HartDeviceData& d) {
    d.DecodeMakerReply(ReplyData{data, dataLen}, 2, true);
}

void DecodeCmd202Response(const uint8_t* data, size_t dataLen, HartDeviceData& d) {
    d.DecodeMakerReply(ReplyData{data, dataLen}, 0, false);
}

// ---------------------------------------------------------------------------
// Single requests

namespace {

// The result is that of RunCommandStep, 1 for success. That call also decodes the reply into
// g_DeviceData, which is how the functions below get at the values of a reply.
int32_t MakerWrite(uint8_t sub, uint8_t p1 = 0, uint8_t p2 = 0) {
    return RunCommandStep(kCmdMakerWrite, MakerRequestFrame::Write(sub, p1, p2));
}

// With a count of 3 the padding values go out as 0.0 with the unit in front; with a count of 2 the
// last slot is zero including its unit.
int32_t MakerWriteFloats(uint8_t sub, uint8_t p1, uint8_t p2, uint8_t unit, std::array<float, 3> v, int count = 3) {
    return RunCommandStep(kCmdMakerWrite, MakerRequestFrame::WriteFloats(sub, p1, p2, unit, v, count));
}

int32_t MakerRead(uint8_t sub, uint8_t index = 0, uint8_t index2 = 0) {
    return RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(sub, index, index2));
}

// Flags and Directions give the state of the last decoded reply and ask the device nothing. Code
// that builds a new flag byte from them needs a state read before it.
uint8_t Flags() { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); }
uint8_t Directions() { return static_cast<uint8_t>(g_DeviceData.TrimDirectionFlags.UInt()); }

}  // namespace

// Sets the limits that belong together, so that they cannot disagree. The user trim gets the same
// limit for reading and writing.
MakerModelConfig WithTableLimits(MakerModelConfig m, int linePoints, int userTrimPoints, int temperatures,
                                 int pressures) {
    m.lineTrimMaxPoints = linePoints;
    m.userTrimWriteMaxPoints = userTrimPoints;
    m.userTrimReadMaxPoints = userTrimPoints;
    m.tempCompMaxTemperatures = temperatures;
    m.tempCompMaxPressures = pressures;
    // First column of the last group: 11 pressures give 3 * (10 / 3) = 9, and 12 give 3 * (11 / 3)
    // = 9 as well.
    m.tempRowReaderMaxStart = 3 * ((pressures - 1) / 3);
    return m;
}

// Replaces both state bytes as a whole. A caller that wants to change one bit has to merge it into
// the bits read before, or the others are overwritten. The transfers use this at their start to
// clear bits and again near their end to set them.
int32_t BeginMakerSession(uint8_t flags, uint8_t directions) { return MakerWrite(kSubTrimState, flags, directions); }
int32_t EndMakerSession() { return MakerWrite(kSubEndSession); }
int32_t ReadMakerSessionState() {
    // Every flag write of a session is built from this read.
    return ReadAfresh({&g_DeviceData.TrimFlags, &g_DeviceData.TrimDirectionFlags},
                      [] { return MakerRead(kSubTrimState); });
}
int32_t ReadMakerVersion() { return MakerRead(marbolt::maker::kVersionQuerySub); }
int32_t ReadTempCompPointCounts() { return MakerRead(kSubTempCompCounts); }
// The counts are not checked here; WriteTempTrimTables checks them against the model's limits
// before it calls this.
int32_t WriteTempCompPointCounts(uint8_t temperatures, uint8_t pressures) {
    return MakerWrite(kSubTempCompCounts, temperatures, pressures);
}
int32_t ReadMakerSub02() { return MakerRead(kSubLineTrimCount); }
int32_t ReadMakerSub03() { return MakerRead(kSubUserTrimCount); }
int32_t ReadMakerSub06() { return MakerRead(kSubLowerTrim); }
int32_t ReadMakerSub07() { return MakerRead(kSubUpperTrim); }
int32_t ReadMakerSub09() { return MakerRead(kSubZeroShift); }
// The values are sent in kPa whatever the range unit is. The third slot is padding: 0.0 with the
// kPa unit in front.
int32_t WriteMakerSub04(uint8_t index, float collected, float reference) {
    return MakerWriteFloats(kSubLineTrimPoint, index, 0, kUnitKpa, {collected, reference, 0.0f});
}
int32_t WriteMakerSub05(uint8_t index, float valueA, float valueB) {
    return MakerWriteFloats(kSubUserTrimPoint, index, 0, kUnitKpa, {valueA, valueB, 0.0f});
}
int32_t WriteMakerSub06(float value1, float value2) {
    return MakerWriteFloats(kSubLowerTrim, 0, 0, kUnitKpa, {value1, value2, 0.0f});
}
int32_t WriteMakerSub07(float value1, float value2) {
    return MakerWriteFloats(kSubUpperTrim, 0, 0, kUnitKpa, {value1, value2, 0.0f});
}
int32_t WriteMakerSub09(float shift) { return MakerWriteFloats(kSubZeroShift, 0, 0, kUnitKpa, {shift, 0.0f, 0.0f}); }
int32_t ReadMakerSub08() { return MakerRead(kSubTempFactors); }
int32_t ReadMakerSub44() { return MakerRead(kSubExcitationCurrent); }
// The factors carry no unit, so the unit byte is 0 in the two used slots.
int32_t WriteMakerSub08(float factorA, float factorB) {
    return MakerWriteFloats(kSubTempFactors, 0, 0, 0, {factorA, factorB, 0.0f}, 2);
}
int32_t WriteTempCompCell(uint8_t t, float a, float b) {
    return MakerWriteFloats(kSubTempCompTemperature, t, 0, kUnitDegC, {a, b, 0.0f}, 2);
}
// One request carries three neighbouring columns; group 2 stands for columns 6, 7 and 8.
int32_t WriteTempCompCell0C(uint8_t group, float p0, float p1, float p2) {
    return MakerWriteFloats(kSubTempCompPressureRef, group, 0, kUnitKpa, {p0, p1, p2});
}
int32_t WriteTempCompCell0D(uint8_t t, uint8_t group, float c0, float c1, float c2) {
    return MakerWriteFloats(kSubTempCompCells, t, group, kUnitKpa, {c0, c1, c2});
}
int32_t WriteMakerSub0F(uint8_t code) { return MakerWrite(kSubTempSensorSource, code); }
int32_t WriteMakerSub40(uint8_t code) { return MakerWrite(kSubSensorGain, code); }
int32_t WriteMakerSub41(uint8_t code) { return MakerWrite(kSubExcitationKind, code); }
int32_t WriteMakerSub42(uint8_t code) { return MakerWrite(kSubSensorWorkMode, code); }
// The second parameter is the code with its bits inverted: code 0x01 goes out with 0xFE.
int32_t WriteMakerSub44(uint8_t code) {
    return MakerWrite(kSubExcitationCurrent, code, static_cast<uint8_t>(~code));
}

// Sends a store request and returns at once. StoreMakerData differs in that it waits after a
// successful store.
int32_t WriteMakerStore(uint8_t sub) { return MakerWrite(sub); }

// Returns slope and offset of the line through (c0, r0) and (c1, r1). For (10, 30) and (50, 110)
// the slope is 80 / 40 = 2 and the offset 30 - 2 * 10 = 10. The points must differ in c, as the
// slope divides by that difference.
std::array<float, 2> TempFactorsThrough(float c0, float c1, float r0, float r1) {
    const float a = (r1 - r0) / (c1 - c0);
    return {a, r0 - a * c0};
}

int32_t StoreMakerData() {
    const int32_t r = MakerWrite(g_MakerModel.storeTableSub);
    // The wait follows a store that the device accepted, so the next request is sent after it; a
    // failed store returns without delay.
    if (r == 1) plat::Pause(g_MakerModel.storeTableWaitMs);
    return r;
}

int32_t SetFixedCurrent(float milliamps) {
    HartRequest req;
    req.Float(milliamps);
    const int32_t r = RunCommandStep(kCmdFixedCurrent, req);
    // A current of 0 ends the fixed current mode of command 40, so a value smaller than 2^-23 in
    // size counts as not fixed. After a failed command the old state stays.
    if (r == 1) g_DeviceData.FixedCurrentActive = std::fabs(milliamps) >= std::ldexp(1.0f, -23) ? 1 : 0;
    return r;
}

// ---------------------------------------------------------------------------
// Table transfers

namespace {

// Reports a step to the optional callback and hands its result back.
class Steps {
public:
    explicit Steps(const StepCallback& cb) : cb_(cb) {}
    // The request is an argument of this call and has therefore finished before the callback hears
    // of it. Handing the result back lets a caller report a step and test it in one expression.
    int32_t operator()(uint32_t code, int32_t result, uint32_t index = 0, intptr_t extra = 0) const {
        if (cb_) cb_(code, result, index, extra);
        return result;
    }

private:
    // A reference, not a copy: the callback must live as long as this object. The transfers meet
    // this by using it within the call that received the callback.
    const StepCallback& cb_;
};

enum class Order { Increasing, Decreasing, Unordered };

// One point counts as increasing; otherwise every neighbouring pair must be
// strictly increasing, or every pair strictly decreasing.
Order OrderOf(const float* v, int n) {
    // Equal neighbours break both directions: 1, 2, 2 is unordered. So does a value that is not a
    // number, because both comparisons with it are false.
    bool up = true, down = true;
    for (int i = 1; i < n; ++i) {
        up = up && v[i - 1] < v[i];
        down = down && v[i - 1] > v[i];
    }
    if (up) return Order::Increasing;
    return down ? Order::Decreasing : Order::Unordered;
}

// Sets or clears one bit and keeps the rest: with bit 0x02, flags 0x05 become 0x07 when set, and
// 0x07 becomes 0x05 when cleared.
uint8_t WithBit(uint8_t flags, uint8_t bit, bool set) {
    return static_cast<uint8_t>(set ? (flags | bit) : (flags & ~bit));
}

// Clears trim bits (keeping keepMask) and ends the session: the cancels.
int32_t CancelTrim(uint8_t keepMask, const Steps& step, uint32_t stateStep, uint32_t clearStep, uint32_t endStep) {
    // The state is read first so that the bits kept are those the device holds now. The cancel
    // changes flags and sends no table or value.
    if (int32_t r = step(stateStep, ReadMakerSessionState()); r != 1) return r;
    if (int32_t r = step(clearStep, BeginMakerSession(Flags() & keepMask, Directions())); r != 1) return r;
    return step(endStep, EndMakerSession());
}

// Writes one value record, marks its trim applied and ends the session.
int32_t WriteSingleTrim(const std::function<int32_t()>& write, uint32_t writeStep, uint8_t bit, const Steps& step) {
    // The value goes out before its bit is set, so a failed value write leaves the flags as they
    // were. The reply to a value write does not touch the decoded flags, so the state read here
    // still holds when the bit is added.
    if (int32_t r = step(kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    if (int32_t r = step(writeStep, write()); r != 1) return r;
    if (int32_t r = step(kStepFlagsWrite, BeginMakerSession(Flags() | bit, Directions())); r != 1) return r;
    return step(kStepEnd, EndMakerSession());
}

// The point reads of the linearisation and user-trim tables.
struct PointTableRead {
    uint32_t stateStep, countStep, pointStep;
    int32_t (*readCount)();
    uint8_t appliedBit;
    // The decoder fills this from the reply of readCount, so it tells the device's count once that
    // step has succeeded.
    const HartVariable* count;
    uint8_t pointSub;
    int maxPoints;
};

int32_t ReadPointTable(const PointTableRead& t, const Steps& step) {
    if (int32_t r = step(t.stateStep, ReadMakerSessionState()); r != 1) return r;
    if (int32_t r = step(t.countStep, t.readCount()); r != 1) return r;
    const int stored = static_cast<int>(t.count->UInt());
    const bool applied = (Flags() & t.appliedBit) != 0;
    // The stored count is believed if the trim is applied and the count lies between 2 and the
    // limit. With a limit of 10, a stored 5 reads 5 points; a stored 1 or 12, or a trim not
    // applied, reads 10.
    const int n = applied && stored >= 2 && stored <= t.maxPoints ? stored : t.maxPoints;
    int32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r = step(t.pointStep, MakerRead(t.pointSub, static_cast<uint8_t>(i)), static_cast<uint32_t>(i));
        // RunCommandStep also gives 0 for a reply that lacks its data, so such a point ends the
        // table as a failed request does.
        if (r == 0) break;
    }
    return r;
}

// The writes of the linearisation and user-trim tables.
struct PointTableWrite {
    // Both users fill this structure by position. Neighbouring members share a type, so a changed
    // order would still compile while steps and sub-commands got mixed up.
    uint32_t countRangeStep, directionStep, stateStep, clearStep, countStep, pointStep, applyStep, storeStep,
        endStep;
    uint8_t keepMask, appliedBit, decreasingBit, countSub, storeSub;
    int maxPoints;
    bool echoPair;  // the point step's extra points to the echoed ValuePair
};

int32_t WritePointTable(const PointTableWrite& t, int32_t count, const float* first, const float* second,
                        const std::function<int32_t(uint8_t, float, float)>& writePoint, const Steps& step) {
    // The count and the order are checked before the first request, so a refused table leaves the
    // device untouched. Each refusal is reported under a step of its own with the result 0.
    if (count < 1 || count > t.maxPoints) return step(t.countRangeStep, 0);
    // The order is judged by the first column alone, as the direction bit tells of that column.
    // The second may run in any way.
    const Order order = OrderOf(first, count);
    if (order == Order::Unordered) return step(t.directionStep, 0);

    if (int32_t r = step(t.stateStep, ReadMakerSessionState()); r != 1) return r;
    // The trim is taken out of use before its count and points change. If the transfer breaks off
    // later, a half-written table is not marked applied.
    if (int32_t r = step(t.clearStep, BeginMakerSession(Flags() & t.keepMask, Directions())); r != 1) return r;
    if (int32_t r = step(t.countStep, MakerWrite(t.countSub, static_cast<uint8_t>(count))); r != 1) return r;
    // Every point is sent and reported (or, in a model that stops there, the
    // points up to the first the device did not take); a table with such a
    // point is neither stored nor marked applied. A reply without its data
    // or to another request ends the table there in every model: the line
    // is no longer in step with what was sent.
    int32_t r = 1;
    int32_t failed = 1;
    for (int i = 0; i < count; ++i) {
        r = writePoint(static_cast<uint8_t>(i), first[i], second[i]);
        // Keeps the first failure, since r is overwritten by each later point and a success there
        // would hide it.
        if (r != 1 && failed == 1) failed = r;
        if (t.echoPair) {
            // The pair is what the decoder took from the device's reply, not what was sent. It
            // lives until the end of this block, so the callback must copy what it wants to keep.
            ValuePair echoed{g_DeviceData.LineTrimCollected[i].Float(), g_DeviceData.LineTrimReference[i].Float()};
            step(t.pointStep, r, static_cast<uint32_t>(i), reinterpret_cast<intptr_t>(&echoed));
        } else {
            step(t.pointStep, r, static_cast<uint32_t>(i));
        }
        if (r != 1 && (g_MakerModel.pointWriteStopsAtFailure || LastReplyShort())) return r;
    }
    if (failed != 1) return failed;
    // The reply to the clearing write was decoded too, so Flags and Directions now stand for the
    // cleared state, and the new bits are added to that.
    const uint8_t directions = WithBit(Directions(), t.decreasingBit, order == Order::Decreasing);
    if (r = step(t.applyStep, BeginMakerSession(Flags() | t.appliedBit, directions)); r != 1) return r;
    r = MakerWrite(t.storeSub);
    // The wait comes before the step is reported and before the session's end is sent, so that the
    // device can finish the store first.
    if (r == 1) plat::Pause(g_MakerModel.pointTableWaitMs);
    if (step(t.storeStep, r) != 1) return r;
    return step(t.endStep, EndMakerSession());
}

}  // namespace

// Gives 1 for increasing, -1 for decreasing and 0 for unordered values. A single value gives 1,
// the same judgement that the table writes use.
int TableOrder(const float* values, int count) {
    switch (OrderOf(values, count)) {
    case Order::Increasing: return 1;
    case Order::Decreasing: return -1;
    default: return 0;
    }
}

// The points land in g_DeviceData while the replies are decoded; GetLineTrimPoint hands them out
// afterwards.
int32_t ReadLineTrimTable(const StepCallback& cb) {
    const PointTableRead t{kStepLineStateRead, kStepLineCountRead, kStepLinePointRead, ReadMakerSub02,
                           TrimFlags::kLinearisation, &g_DeviceData.LineTrimPointCount, kSubLineTrimPoint,
                           LimitedCount(g_MakerModel.lineTrimMaxPoints, kMaxLineTrimPoints)};
    return ReadPointTable(t, Steps(cb));
}

int32_t WriteLineTrimTable(const LineTrimTable& table, const StepCallback& cb) {
    // The last argument turns on the echoed pair, which WritePointTable takes from the fields of
    // this table.
    const PointTableWrite t{kStepLineCount, kStepLineDirection, kStepLineStateRead, kStepLineClear,
                            kStepLineCountWrite, kStepLinePointWrite, kStepLineApply, kStepLineStore, kStepLineEnd,
                            TrimFlags::kKeepForLinearisation, TrimFlags::kLinearisation,
                            TrimDirectionFlags::kLineTrimDecreasing, kSubLineTrimCount, kSubStoreLineTrim,
                            LimitedCount(g_MakerModel.lineTrimMaxPoints, kMaxLineTrimPoints), true};
    return WritePointTable(t, table.count, table.collected.data(), table.reference.data(), WriteMakerSub04,
                           Steps(cb));
}

int32_t CancelLineTrim(const StepCallback& cb) {
    return CancelTrim(TrimFlags::kKeepForLinearisation, Steps(cb), kStepLineStateRead, kStepLineClear, kStepLineEnd);
}

int32_t ReadUserTrimTable(const StepCallback& cb) {
    const PointTableRead t{kStepUserStateRead, kStepUserCountRead, kStepUserPointRead, ReadMakerSub03,
                           TrimFlags::kUserTrim, &g_DeviceData.UserTrimPointCount, kSubUserTrimPoint,
                           LimitedCount(g_MakerModel.userTrimReadMaxPoints, kMaxUserTrimPoints)};
    return ReadPointTable(t, Steps(cb));
}

int32_t WriteUserTrimTable(const UserTrimTable& table, const StepCallback& cb) {
    // The last argument is false because the echo in WritePointTable reads the linearisation
    // fields, which hold nothing of a user trim.
    const PointTableWrite t{kStepUserCount, kStepUserDirection, kStepUserStateRead, kStepUserClear,
                            kStepUserCountWrite, kStepUserPointWrite, kStepUserApply, kStepUserStore, kStepUserEnd,
                            TrimFlags::kKeepForUserTrim, TrimFlags::kUserTrim,
                            TrimDirectionFlags::kUserTrimDecreasing,
                            kSubUserTrimCount, kSubStoreUserTrim,
                            LimitedCount(g_MakerModel.userTrimWriteMaxPoints, kMaxUserTrimPoints), false};
    return WritePointTable(t, table.count, table.valueA.data(), table.valueB.data(), WriteMakerSub05, Steps(cb));
}

int32_t CancelUserTrim(const StepCallback& cb) {
    // The mask comes from the model's configuration, whereas the other cancels use fixed masks, so
    // a model can decide which trims outlive this one.
    return CancelTrim(g_MakerModel.cancelUserTrimKeepMask, Steps(cb), kStepStateRead, kStepUserClear, kStepEnd);
}

// Needs the state and the counts to have been read before, as ReadTempTrimTables does. It always
// returns 1.
int32_t GetTempCompPointCounts(int32_t& temperatures, int32_t& pressures) {
    const MakerModelConfig& m = g_MakerModel;
    const int maxT = LimitedCount(m.tempCompMaxTemperatures, kMaxTempCompTemperatures);
    const int maxP = LimitedCount(m.tempCompMaxPressures, kMaxTempCompPressures);
    temperatures = maxT;
    pressures = maxP;
    if (Flags() & TrimFlags::kTempCompensation) {
        const int t = static_cast<int>(g_DeviceData.TempCompTemperatureCount.UInt());
        const int p = static_cast<int>(g_DeviceData.TempCompPressureCount.UInt());
        // Each count is checked by itself and falls back to its limit alone. With limits of 6 and
        // 11 and minimums of 2, stored counts of 4 and 20 give 4 and 11.
        if (t >= m.tempCompMinTemperatures && t <= maxT) temperatures = t;
        if (p >= m.tempCompMinPressures && p <= maxP) pressures = p;
    }
    return 1;
}

int32_t ReadTempTrimTables(const StepCallback& cb) {
    const Steps step(cb);
    const MakerModelConfig& m = g_MakerModel;
    if (int32_t r = step(kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    const auto readDensity = [] {
        HartRequest density;
        density.Byte(1);
        return RunCommandStep(kCmdReadAdditional, density);
    };
    if (m.tempTableReadsDensity) {
        // The density read is a step like the others: its failure ends the transfer before any
        // part of the table is read. A model's own function takes precedence over the default
        // request.
        if (int32_t r = step(kStepDensityRead, m.readDensity ? m.readDensity() : readDensity()); r != 1) return r;
    }
    if (int32_t r = step(kStepTempCountsRead, ReadTempCompPointCounts()); r != 1) return r;
    int32_t temps = 0, pressures = 0;
    // The counts reply decides how many requests follow, so it has to be decoded before the loops
    // begin.
    GetTempCompPointCounts(temps, pressures);
    const int groups = GroupCount(pressures);

    // The first request the device does not answer ends the transfer: a
    // table with holes must not pass for the device's.
    for (int t = 0; t < temps; ++t) {
        if (int32_t r = step(kStepTempRowRead, MakerRead(kSubTempCompTemperature, uint8_t(t))); r != 1) return r;
    }
    for (int g = 0; g < groups; ++g) {
        if (int32_t r = step(kStepPressureRefRead, MakerRead(kSubTempCompPressureRef, uint8_t(g))); r != 1) return r;
    }
    for (int t = 0; t < temps; ++t) {
        for (int g = 0; g < groups; ++g) {
            // The callback gets the row as index and the number of groups in a row as extra, not
            // the group that was just read.
            const int32_t r = step(kStepCellRead, MakerRead(kSubTempCompCells, uint8_t(t), uint8_t(g)), uint32_t(t), groups);
            if (r != 1) return r;
        }
    }
    if (m.tempFactors) return step(kStepTempFactorsRead, ReadMakerSub08());
    return 1;
}

namespace {

// The rows, the pressure references and the cells of a table.
int TempTableRequests(int temperatures, int pressures) {
    const int groups = GroupCount(pressures);
    // For 5 temperatures and 11 pressures there are 4 groups, which makes 5 + 4 + 5 * 4 = 29
    // requests.
    return temperatures + groups + temperatures * groups;
}

}  // namespace

// Has to mirror ReadTempTrimTables request by request; a step added there must be counted here. A
// table of 5 by 11 without density and factors takes 2 + 29 = 31.
int TempTrimReadRequests(int temperatures, int pressures) {
    const MakerModelConfig& m = g_MakerModel;
    // The state, the density, the counts; the table; the factors.
    return 2 + (m.tempTableReadsDensity ? 1 : 0) + TempTableRequests(temperatures, pressures) + (m.tempFactors ? 1 : 0);
}

int TempTrimWriteRequests(int temperatures, int pressures) {
    const MakerModelConfig& m = g_MakerModel;
    // This is the test that WriteTempTrimTables makes; if one changes, the other must follow. With
    // the state read first and no factors, 5 by 11 takes 1 + 2 + 29 + 2 + 1 + 1 = 36 requests, and
    // with factors 38.
    const bool readsFlags = m.tempWriteReadsFlagsFirst || g_DeviceData.TrimFlags.IsStale();
    // The state (when read first), the clear, the counts; the table; the
    // factors, the state, the flags, the one or two stores and the end.
    return (readsFlags ? 1 : 0) + 2 + TempTableRequests(temperatures, pressures) + (m.tempFactors ? 1 : 0) + 2 +
           (m.tempFactors ? 2 : 1) + 1;
}

// Works in three stages: it checks the whole table, writes it with the compensation switched off,
// then sets the flags, stores and ends the session. A failed step returns at once, without the
// session's end being sent.
int32_t WriteTempTrimTables(TempTrimTable& table, const StepCallback& cb) {
    const Steps step(cb);
    const MakerModelConfig& m = g_MakerModel;
    const int maxT = LimitedCount(m.tempCompMaxTemperatures, kMaxTempCompTemperatures);
    const int maxP = LimitedCount(m.tempCompMaxPressures, kMaxTempCompPressures);
    if (table.temperatureCount < m.tempCompMinTemperatures || table.temperatureCount > maxT) {
        // A refused count is replaced by the limit in the caller's table, so the table is changed
        // although the write failed.
        table.temperatureCount = maxT;
        return step(kStepTempCount, 0);
    }
    if (table.pressureCount < m.tempCompMinPressures || table.pressureCount > maxP) {
        table.pressureCount = maxP;
        return step(kStepPressureCount, 0);
    }
    const int temps = table.temperatureCount;
    const int pressures = table.pressureCount;
    const int groups = GroupCount(pressures);

    const Order pressureOrder = OrderOf(table.pressureReference.data(), pressures);
    if (pressureOrder == Order::Unordered) return step(kStepPressureRefDirection, 0);
    // The order of this column is required but not kept, as no direction bit is written for it.
    // The orders of the pressure references and of the first temperature column are needed again
    // for the flags.
    if (OrderOf(table.temperatureB.data(), temps) == Order::Unordered) return step(kStepTempBDirection, 0);
    const Order tempOrder = OrderOf(table.temperatureA.data(), temps);
    if (tempOrder == Order::Unordered) return step(kStepTempADirection, 0);
    for (int t = 0; t < temps; ++t) {
        // Each row may run in its own direction. The index in the report tells which row was
        // refused.
        if (OrderOf(table.cells[t].data(), pressures) == Order::Unordered)
            return step(kStepCellRowDirection, 0, static_cast<uint32_t>(t));
    }
    // Sends nothing; it tells the callback that the checks are passed and that requests to the
    // device follow.
    step(kStepTempChecked, 1);

    // The clear below keeps only the bits it is given; flags never read
    // would clear every trim of the device, so read them first.
    if (m.tempWriteReadsFlagsFirst || g_DeviceData.TrimFlags.IsStale()) {
        if (int32_t r = step(kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    }
    if (int32_t r = step(kStepTempClear, BeginMakerSession(Flags() & TrimFlags::kKeepForTempCompensation, Directions()));
        r != 1)
        return r;
    if (int32_t r = step(kStepTempCountsWrite, WriteTempCompPointCounts(uint8_t(temps), uint8_t(pressures))); r != 1)
        return r;

    int32_t r = 1;
    for (int t = 0; t < temps && r != 0; ++t)
        r = step(kStepTempRowWrite, WriteTempCompCell(uint8_t(t), table.temperatureA[t], table.temperatureB[t]));
    if (r != 1) return r;
    const auto& ref = table.pressureReference;
    // A group sends three columns even if the table has fewer left: with 11 columns, group 3 also
    // sends element 11 with whatever it holds. The arrays need room up to the next multiple of
    // three, and so do the rows of cells below.
    for (int g = 0; g < groups && r != 0; ++g)
        r = step(kStepPressureRefWrite, WriteTempCompCell0C(uint8_t(g), ref[3 * g], ref[3 * g + 1], ref[3 * g + 2]));
    if (r != 1) return r;
    for (int t = 0; t < temps && r != 0; ++t) {
        const auto& row = table.cells[t];
        for (int g = 0; g < groups && r != 0; ++g) {
            r = step(kStepCellWrite,
                     WriteTempCompCell0D(uint8_t(t), uint8_t(g), row[3 * g], row[3 * g + 1], row[3 * g + 2]));
        }
    }
    if (r != 1) return r;

    if (m.tempFactors) {
        // The line through the first and last temperature points.
        const auto [a, b] = TempFactorsThrough(table.temperatureA[0], table.temperatureA[temps - 1],
                                               table.temperatureB[0], table.temperatureB[temps - 1]);
        // The factors go back to the caller in the table; values it had put there are overwritten.
        table.factorA = a;
        table.factorB = b;
        if (r = step(kStepTempFactorsWrite, WriteMakerSub08(table.factorA, table.factorB)); r != 1) return r;
    }
    // The state is read again after the long transfer, so the final flags rest on what the device
    // holds now.
    if (r = step(kStepStateRead, ReadMakerSessionState()); r != 1) return r;
    uint8_t directions = Directions();
    // Unordered lists were refused above, so "not increasing" means decreasing here. A bit left
    // from an earlier table is cleared when the new list increases.
    directions = WithBit(directions, TrimDirectionFlags::kPressureRefDecreasing, pressureOrder != Order::Increasing);
    directions = WithBit(directions, TrimDirectionFlags::kTempListDecreasing, tempOrder != Order::Increasing);
    // The sensor trims are dropped whatever they were before, and the two bits of the compensation
    // are set in the same write.
    const uint8_t flags = static_cast<uint8_t>((Flags() & ~TrimFlags::kSensorTrims) | TrimFlags::kCompTableWritten |
                                               TrimFlags::kTempCompensation);
    if (r = step(kStepFlagsWrite, BeginMakerSession(flags, directions)); r != 1) return r;
    // With factors there are two stores, the factors' data first and the compensation second, each
    // with its own wait and step. Without factors one store covers the table and is reported as
    // the compensation's.
    if (m.tempFactors) {
        int32_t first = 0;
        // A model may name a sub-command of its own for the first store, with its own wait; 0
        // selects the general store, which waits by itself.
        if (m.factorTableStoreSub) {
            first = MakerWrite(m.factorTableStoreSub);
            if (first == 1) plat::Pause(m.factorTableStoreWaitMs);
        } else {
            first = StoreMakerData();
        }
        if (r = step(kStepDataStore, first); r != 1) return r;
        r = MakerWrite(kSubStoreTempComp);
        if (r == 1) plat::Pause(m.tempCompStoreWaitMs);
        // The step hands back r unchanged, so returning r passes on the result of the store.
        if (step(kStepTempStore, r) != 1) return r;
    } else if (r = step(kStepTempStore, StoreMakerData()); r != 1) {
        return r;
    }
    return step(kStepEnd, EndMakerSession());
}

int32_t CancelTempCompensation(const StepCallback& cb) {
    // Keeps the same bits as the clear at the start of WriteTempTrimTables, so a cancel leaves the
    // flags as that clear does.
    return CancelTrim(TrimFlags::kKeepForTempCompensation, Steps(cb), kStepStateRead, kStepTempClear, kStepEnd);
}

int32_t WriteUpperTrim(float value1, float value2, const StepCallback& cb) {
    return WriteSingleTrim([&] { return WriteMakerSub07(value1, value2); }, kStepUpperWrite, TrimFlags::kUpperTrim,
                           Steps(cb));
}

int32_t WriteLowerTrim(float value1, float value2, const StepCallback& cb) {
    // The lower trim and the zero shift report their write under the same step code; a callback
    // that serves both has to know which one it started.
    return WriteSingleTrim([&] { return WriteMakerSub06(value1, value2); }, kStepLowerOrShiftWrite,
                           TrimFlags::kLowerTrim, Steps(cb));
}

int32_t WriteShiftValue(float shift, const StepCallback& cb) {
    // The shift is sent in kPa, while GetZeroTrimValue gives it in the range unit, so a value read
    // there must be converted before it is written back.
    return WriteSingleTrim([&] { return WriteMakerSub09(shift); }, kStepLowerOrShiftWrite, TrimFlags::kZeroTrim,
                           Steps(cb));
}

int32_t CancelUpperTrim(const StepCallback& cb) {
    // The mask is the inverse of one bit, so the other trims stay applied. The cancels of the
    // lower and the zero trim work the same way.
    return CancelTrim(static_cast<uint8_t>(~TrimFlags::kUpperTrim), Steps(cb), kStepStateRead, kStepFlagsWrite,
                      kStepEnd);
}

int32_t CancelLowerTrim(const StepCallback& cb) {
    return CancelTrim(static_cast<uint8_t>(~TrimFlags::kLowerTrim), Steps(cb), kStepStateRead, kStepFlagsWrite,
                      kStepEnd);
}

int32_t CancelZeroTrim(const StepCallback& cb) {
    return CancelTrim(static_cast<uint8_t>(~TrimFlags::kZeroTrim), Steps(cb), kStepStateRead, kStepFlagsWrite,
                      kStepEnd);
}

// ---------------------------------------------------------------------------
// Readers in the range unit

namespace {

// Converts a decoded device value to the range unit at each call, so a change of that unit shows
// without a new read of the table.
float InRangeUnit(const HartVariable& v) { return static_cast<float>(DeviceToRangeUnit(v.Float())); }

// Any start from 0 to the limit is accepted, not just the first column of a group. With 11 columns
// the limit is 9.
bool TempRowInRange(int p) { return p >= 0 && p <= g_MakerModel.tempRowReaderMaxStart; }

// Column p of a row exists: each value of a row read is bounded on its own,
// so the last group of a grid of 11 columns still gives columns 9 and 10.
bool TempColumnExists(int p) {
    return p >= 0 && p < std::min(g_MakerModel.tempCompMaxPressures, kMaxTempCompPressures);
}

}  // namespace

ValuePair GetLineTrimPoint(int i) {
    // The bound is the size of the array, not the model's limit. An index outside it gives zeros,
    // which cannot be told from a stored pair of zeros.
    if (i < 0 || i >= kMaxLineTrimPoints) return {0.0f, 0.0f};
    // The collected value is returned as the device gave it; the reference alone is converted.
    return {g_DeviceData.LineTrimCollected[i].Float(), InRangeUnit(g_DeviceData.LineTrimReference[i])};
}

std::array<float, 2> GetUserTrimPoint(int i) {
    if (i < 0 || i >= kMaxUserTrimPoints) return {0.0f, 0.0f};
    return {InRangeUnit(g_DeviceData.UserTrimValueA[i]), InRangeUnit(g_DeviceData.UserTrimValueB[i])};
}

float GetZeroTrimValue() { return InRangeUnit(g_DeviceData.ZeroShiftValue); }

std::array<float, 2> GetUpperTrimValues() {
    return {InRangeUnit(g_DeviceData.UpperTrimValue1), InRangeUnit(g_DeviceData.UpperTrimValue2)};
}

std::array<float, 2> GetLowerTrimValues() {
    return {InRangeUnit(g_DeviceData.LowerTrimValue1), InRangeUnit(g_DeviceData.LowerTrimValue2)};
}

// Returns three neighbouring pressure references from column p on. With 11 columns and p = 9 these
// are columns 9 and 10 and a 0 in the third place.
std::array<float, 3> GetTempTrimRowValues(int p) {
    std::array<float, 3> v{};
    if (!TempRowInRange(p)) return v;
    for (int k = 0; k < 3; ++k)
        if (TempColumnExists(p + k)) v[k] = InRangeUnit(g_DeviceData.TempCompPressureReference[p + k]);
    return v;
}

std::array<float, 3> GetTempTrimCellValues(int t, int p) {
    std::array<float, 3> v{};
    // The row is bounded by the array and not by the number of temperatures in use, so a row
    // beyond the table gives whatever was decoded there before.
    if (!TempRowInRange(p) || t < 0 || t >= kMaxTempCompTemperatures) return v;
    for (int k = 0; k < 3; ++k)
        if (TempColumnExists(p + k)) v[k] = InRangeUnit(g_DeviceData.TempCompCell(t, p + k));
    return v;
}

}  // namespace pcore
