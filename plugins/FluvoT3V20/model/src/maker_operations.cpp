/*
 * Reads and writes a device's trim data through HART transactions. The small helpers build one
 * request and pass it to RunCommandStep; the larger operations list such transactions as
 * callables, and RunSteps sends them in order until one returns something other than 1. Flag
 * changes are read-modify-write on the shared Data().BlockTrimState, so that block has to be
 * current before a flag write. The two pressure table writes clear their flag first and set it
 * again only after the table has gone out, so a run broken off in between does not switch on a
 * half-written table.
 */
#include "fluvot3v20/maker_operations.h"

#include <cmath>
#include <functional>
#include <vector>

#include "fluvot3v20/device_data.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot4/maker_operations.h"

namespace fluvot3v20 {

using namespace pcore;

MakerWaits g_MakerWaits;

namespace {

// Passes the result through unchanged, so a step can report and return in one expression. The
// callback may be empty. The index tells apart repeated steps with the same code, such as table
// rows.
int32_t Report(const StepCallback& step, uint32_t code, int32_t result, uint32_t index = 0) {
    if (step) step(code, result, index, 0);
    return result;
}

// Taken from the data held in memory, not from the device; it is only as fresh as the last read of
// the block.
uint8_t BlockFlags() { return static_cast<uint8_t>(Data().BlockTrimState.UInt()); }
// Clears before it sets, so a bit named in both ends up set. With flags 0x05, set 0x08 and clear
// 0x01 the result is 0x0C; bits named in neither are kept.
uint8_t WithBits(uint8_t set, uint8_t clear) { return static_cast<uint8_t>((BlockFlags() & ~clear) | set); }
int32_t WriteBlockFlags(uint8_t set, uint8_t clear) { return WriteParameterBlock(block::kTrimState, WithBits(set, clear)); }
int32_t Commit() { return WriteParameterBlock(block::kCommit); }

// Strictly rising or strictly falling (one value always is).
template <size_t N>
bool StrictlyMonotonic(const std::array<float, N>& v, int count) {
    // The first pair fixes the direction, and the loop then tests all pairs, that one included.
    // Thus 1, 2, 3 and 3, 2, 1 pass, while 1, 2, 2 and 2, 2, 3 fail. The comparisons are negated
    // so that a NaN fails too.
    if (count < 2) return true;
    const bool rising = v[1] > v[0];
    for (int i = 1; i < count; ++i)
        if (rising ? !(v[i] > v[i - 1]) : !(v[i] < v[i - 1])) return false;
    return true;
}

// A run of steps: each returns the result of its transaction; the first
// that is not 1 ends the run.
using Steps = std::vector<std::function<int32_t()>>;
// An empty list gives 1. The steps run before this returns, which is why callers may let them
// capture locals and parameters by reference; loop indexes still need a copy, as they change or
// are gone by the time a step runs.
int32_t RunSteps(const Steps& steps) {
    int32_t r = 1;
    for (const auto& s : steps)
        if ((r = s()) != 1) return r;
    return r;
}

}  // namespace

// Run this ahead of a flag write: the whole flag byte is sent, and the bits that are not meant to
// change come from BlockTrimState.
int32_t ReadTrimStateBlock() {
    return pcore::ReadAfresh({&Data().BlockTrimState}, [] { return ReadParameterBlock(block::kTrimState); });
}

// The request always has the same layout: guard, group, two arguments, then three floats with a
// zero byte before each. Values a group has no use for still have to be sent, so the layout stays
// fixed.
int32_t WriteParameterBlock(uint8_t group, uint8_t arg1, uint8_t arg2, float f1, float f2, float f3) {
    HartRequest q;
    q.Bytes(kMakerGuard).Byte(group).Byte(arg1).Byte(arg2);
    for (float f : {f1, f2, f3}) q.Byte(0).Float(f);
    return RunCommandStep(kCmdBlockWrite, q);
}

// Kept apart from the sending so that a caller can have the same read request without running it.
// The last byte sits where a write carries its second argument, and is zero here.
HartRequest ParameterBlockRequest(uint8_t group, uint8_t arg1) {
    return HartRequest().Bytes(kMakerGuard).Byte(group).Byte(arg1).Byte(0);
}

int32_t ReadParameterBlock(uint8_t group, uint8_t arg1) { return RunCommandStep(kCmdBlockRead, ParameterBlockRequest(group, arg1)); }

int32_t ReadMakerSub(uint8_t sub, uint8_t param1) {
    return RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(sub, param1));
}

// Turns a current in mA into the one-byte code that WriteExcitationCurrent sends. The round steps
// come from a table, and values between them are scaled.
uint8_t ExcitationCodeFor(double mA) {
    // Written as a negated range test so that NaN is caught as well. Anything outside 0.1 to 2.0
    // gets 72, the same code as 2.0.
    if (!(mA >= 0.1 && mA <= 2.0)) return 72;
    // The product is cut to whole thousandths, so a value slightly above a step, such as 0.4005,
    // still takes that step's code (400 gives 14).
    switch (static_cast<int>(mA * 1000.0)) {
    case 100: return 3;
    case 200: return 7;
    case 400: return 14;
    case 600: return 21;
    case 800: return 29;
    case 1000: return 36;
    case 1200: return 43;
    case 1400: return 50;
    case 1600: return 58;
    case 1800: return 65;
    case 2000: return 72;
    // For example 0.5 gives 0.5 * 255 / 7.0213, about 18.16, which is cut to 18. Within the range
    // checked above the result stays far below 255, so the cast cannot overflow.
    default: return static_cast<uint8_t>(mA * 255.0 / 7.0212765957446805);
    }
}

int32_t WriteExcitationCurrent(double mA) { return WriteMakerSub44(ExcitationCodeFor(mA)); }

// The third float is not used for a trim point and goes out as zero. The unit code is fixed to
// kUnitKpa, whatever unit the caller displays.
int32_t WriteTrimPoint(float raw, float calibrated, uint8_t row, uint8_t sub) {
    return RunCommandStep(kCmdMakerWrite, MakerRequestFrame::WriteFloats(sub, row, 0, kUnitKpa, {raw, calibrated, 0.0f}));
}

// The count travels with its bitwise complement: 3 is sent as 0x03 and 0xFC, 0 as 0x00 and 0xFF.
int32_t WriteFlowTrimCount(uint8_t count) {
    return RunCommandStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubFlowTrimCount, count, static_cast<uint8_t>(~count)));
}

// Drops the three lowest flag bits and keeps the other five: 0x0D becomes 0x08. The flag byte is
// worked out inside the second step, after the first has read the state; computing it while the
// list is built would use the old value.
int32_t ClearTrimFlagsLow3(const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepLineStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepLineClear, WriteBlockFlags(0, 0x07)); },
                     [&] { return Report(step, kStepLineEnd, Commit()); }});
}

int32_t ClearTrimFlagBit1(const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepTempClear, WriteBlockFlags(0, BlockTrimFlags::kGpTempCompensation)); },
                     [&] { return Report(step, kStepEnd, Commit()); }});
}

// Sends a shift of zero before clearing the flag, so the stored value is neutral as well as
// switched off. If the zero cannot be written, the flag is left alone.
int32_t ClearTrimFlagBit3(const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepStateRead, WriteParameterBlock(block::kTempShift, 0, 0, 0.0f)); },
                     [&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepFlagsWrite, WriteBlockFlags(0, BlockTrimFlags::kTempShift)); },
                     [&] { return Report(step, kStepEnd, Commit()); }});
}

// The value goes out before its flag is set, so the flag does not switch on an earlier zero trim.
// A failed value write ends the run with the flags untouched.
int32_t WritePressureZeroTrim(float kpa, const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepGpZeroWrite, WriteParameterBlock(block::kGpZeroTrim, 0, 0, kpa)); },
                     [&] { return Report(step, kStepFlagsWrite, WriteBlockFlags(BlockTrimFlags::kGpZeroTrim, 0)); },
                     [&] { return Report(step, kStepEnd, Commit()); }});
}

// Only the flag is cleared; the stored zero value is not overwritten.
int32_t CancelPressureZeroTrim(const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepFlagsWrite, WriteBlockFlags(0, BlockTrimFlags::kGpZeroTrim)); },
                     [&] { return Report(step, kStepEnd, EndMakerSession()); }});
}

// Unlike the pressure zero trim, the value is sent before the state is read. That is enough, as
// only the flag write in the third step depends on the state.
int32_t WriteTempShift(float degC, const StepCallback& step) {
    return RunSteps({[&] { return Report(step, kStepStateRead, WriteParameterBlock(block::kTempShift, 0, 0, degC)); },
                     [&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
                     [&] { return Report(step, kStepStateRead, WriteBlockFlags(BlockTrimFlags::kTempShift, 0)); },
                     [&] { return Report(step, kStepFlagsWrite, Commit()); }});
}

// The number goes to a different group from the one that holds the shift, so the last step reads
// kTempShift back to learn what the device has stored.
int32_t WriteTempShiftFromCurrent(float degC, const StepCallback& step) {
    return RunSteps(
        {[&] { return Report(step, kStepStateRead, WriteParameterBlock(block::kTempShiftFromPresent, 0, 0, degC)); },
         [&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); },
         [&] { return Report(step, kStepStateRead, WriteBlockFlags(BlockTrimFlags::kTempShift, 0)); },
         [&] { return Report(step, kStepFlagsWrite, Commit()); },
         [&] { return Report(step, kStepFlagsWrite, ReadParameterBlock(block::kTempShift)); }});
}

// Reads all kTablePoints rows whatever count the device reports, so rows beyond the count are
// fetched too. The first failure ends the read, and rows already read keep their new values.
int32_t ReadPressureLinearisation(const StepCallback& step) {
    int32_t r = Report(step, kStepGpLineStateRead, ReadTrimStateBlock());
    if (r != 1) return r;
    if ((r = Report(step, kStepGpLineCountRead, ReadParameterBlock(block::kGpLineCount))) != 1) return r;
    for (uint8_t row = 0; row < kTablePoints; ++row)
        if ((r = Report(step, kStepGpLinePointRead, ReadParameterBlock(block::kGpLinePoint, row), row)) != 1) return r;
    return r;
}

// Checks the image first, so a refused table causes no traffic. A refusal returns 0 and is told
// from a failed transaction by its step code.
int32_t WritePressureLinearisation(const GpLineImage& image, const StepCallback& step) {
    if (image.count < 1 || image.count > kTablePoints) return Report(step, kStepLineCount, 0);
    // Only the collected values must run in one direction; the calibrated ones are sent as they
    // are.
    if (!StrictlyMonotonic(image.collected, image.count)) return Report(step, kStepLineDirection, 0);
    Steps steps = {[&] { return Report(step, kStepLineStateRead, ReadTrimStateBlock()); },
                   [&] { return Report(step, kStepLineClear, WriteBlockFlags(0, 0x07)); },
                   [&] {
                       return Report(step, kStepLineCountWrite,
                                     WriteParameterBlock(block::kGpLineCount, static_cast<uint8_t>(image.count)));
                   }};
    // The points are appended one step per row, so a table of 3 points makes 3 + 3 + 3 = 9
    // transactions with the fixed steps around it.
    for (int i = 0; i < image.count; ++i)
        steps.push_back([&, i] {
            return Report(step, kStepLinePointWrite,
                          WriteParameterBlock(block::kGpLinePoint, static_cast<uint8_t>(i), 0, image.collected[i],
                                              image.calibrated[i]),
                          static_cast<uint32_t>(i));
        });
    // Must stay behind the point writes: this is where the table sent above is switched on.
    steps.push_back([&] { return Report(step, kStepLineApply, WriteBlockFlags(BlockTrimFlags::kGpLinearisation, 0)); });
    steps.push_back([&] { return Report(step, kStepLineStore, WriteParameterBlock(block::kCommitGpLine)); });
    steps.push_back([&] { return Report(step, kStepLineEnd, Commit()); });
    return RunSteps(steps);
}

// The image is not const because a count out of range is reset to its maximum in the caller's copy
// before 0 is returned. The remaining checks leave it unchanged. Nothing is sent until all of them
// have passed.
int32_t WritePressureTempCompensation(GpCompImage& image, const StepCallback& step) {
    if (image.temperatures < 2 || image.temperatures > kTablePoints) {
        image.temperatures = kTablePoints;
        return Report(step, kStepTempCount, 0);
    }
    if (image.pressures < 1 || image.pressures > 2) {
        image.pressures = 2;
        return Report(step, kStepPressureCount, 0);
    }
    const int t = image.temperatures, p = image.pressures;
    // With one pressure this check and the one on the cell rows pass by definition, since a single
    // value has no direction.
    if (!StrictlyMonotonic(image.reference, p)) return Report(step, kStepPressureRefDirection, 0);
    if (!StrictlyMonotonic(image.sensorTemperature, t)) return Report(step, kStepTempADirection, 0);
    for (int k = 0; k < t; ++k)
        if (!StrictlyMonotonic(image.cells[k], p)) return Report(step, kStepCellRowDirection, 0);
    // Tells the callback that checking is over and sending begins; the result is not needed, as
    // this is no transaction.
    Report(step, kStepTempChecked, 1);
    Steps steps;
    // The first flag write sends the other bits as the device holds them.
    if (Data().BlockTrimState.IsStale())
        steps.push_back([&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); });
    steps.push_back([&] { return Report(step, kStepTempClear, WriteBlockFlags(0, BlockTrimFlags::kGpTempCompensation)); });
    steps.push_back([&] {
        return Report(step, kStepTempCountsWrite,
                      WriteParameterBlock(block::kGpCompCounts, static_cast<uint8_t>(t), static_cast<uint8_t>(p)));
    });
    // The rows go out in ascending order with the row number as first argument, and the sensor and
    // reference temperatures of a row share one request.
    for (int k = 0; k < t; ++k)
        steps.push_back([&, k] {
            return Report(step, kStepTempRowWrite,
                          WriteParameterBlock(block::kGpCompTemperature, static_cast<uint8_t>(k), 0,
                                              image.sensorTemperature[k], image.referenceTemperature[k]),
                          static_cast<uint32_t>(k));
        });
    // Both reference slots are sent even when only one pressure is in use; the counts sent earlier
    // say how many apply. The cell rows below do the same.
    steps.push_back([&] {
        return Report(step, kStepPressureRefWrite,
                      WriteParameterBlock(block::kGpCompReference, 0, 0, image.reference[0], image.reference[1]));
    });
    for (int k = 0; k < t; ++k)
        steps.push_back([&, k] {
            return Report(step, kStepCellWrite,
                          WriteParameterBlock(block::kGpCompCells, static_cast<uint8_t>(k), 0, image.cells[k][0],
                                              image.cells[k][1]),
                          static_cast<uint32_t>(k));
        });
    // The state is read again here, whether or not it was read at the start, so the flag write
    // that follows starts from what the device holds after the table writes.
    steps.push_back([&] { return Report(step, kStepStateRead, ReadTrimStateBlock()); });
    // One write turns the compensation on and the zero trim off, so the device is never left
    // between the two by a failed second request.
    steps.push_back([&] {
        return Report(step, kStepFlagsWrite,
                      WriteBlockFlags(BlockTrimFlags::kGpTempCompensation, BlockTrimFlags::kGpZeroTrim));
    });
    steps.push_back([&] {
        const int32_t r = WriteParameterBlock(block::kCommitGpComp);
        // Waits only after an accepted commit, and before the callback hears of it, so the final
        // Commit is not sent during the pause. The length is read from g_MakerWaits when the step
        // runs.
        if (r == 1) plat::Pause(g_MakerWaits.gpCompCommitMs);
        return Report(step, kStepTempStore, r);
    });
    steps.push_back([&] { return Report(step, kStepEnd, Commit()); });
    return RunSteps(steps);
}

// Has to match the steps built by WritePressureTempCompensation, and to be called before it,
// because the state read is counted only while the block is stale. For 3 temperatures that gives 2
// + 6 + 1 + 4 = 13, or 14 with a stale state. A step added there must be added here.
int PressureTempCompensationRequests(int temperatures) {
    // The state when not read yet, the clear, the counts; a row and a cell
    // row each temperature and the references; the state, the flags, the
    // commit and the end.
    return (Data().BlockTrimState.IsStale() ? 1 : 0) + 2 + 2 * temperatures + 1 + 4;
}

int32_t WriteTempFactors(float factorA, float factorB, const StepCallback& step) {
    const FluvoT3V20DeviceData& d = Data();
    return RunSteps({[&] { return Report(step, kStepStateRead, ReadMakerSessionState()); },
                     [&] { return Report(step, kStepTempFactorsWrite, WriteMakerSub08(factorA, factorB)); },
                     [&] {
                         // The flags are fetched inside the step, after the session state has been
                         // read; d is a reference, so it shows the new values. One bit is added
                         // with OR and the direction flags are passed back as they were.
                         const uint8_t flags = static_cast<uint8_t>(d.TrimFlags.UInt() | praxot4::kTrimFlagOwnFactorA);
                         return Report(step, kStepOwnFactor,
                                       BeginMakerSession(flags, static_cast<uint8_t>(d.TrimDirectionFlags.UInt())));
                     },
                     [&] { return Report(step, kStepDataStore, StoreMakerData()); },
                     [&] { return Report(step, kStepEnd, EndMakerSession()); }});
}

int32_t WriteFlowTrimTable(const FlowTrimImage& image, const StepCallback& step) {
    // A count out of range becomes 0: no points are sent, and the run consists of the count write
    // alone, which sets the device's count to zero.
    const int count = image.count >= 1 && image.count <= kFlowTrimPoints ? image.count : 0;
    Steps steps;
    for (int i = 0; i < count; ++i)
        steps.push_back([&, i] {
            return Report(step, kStepLinePointWrite,
                          WriteTrimPoint(image.raw[i], image.calibrated[i], static_cast<uint8_t>(i)),
                          static_cast<uint32_t>(i));
        });
    // The count comes last, so it is not changed unless the rows before it were all accepted.
    steps.push_back(
        [&] { return Report(step, kStepLineCountWrite, WriteFlowTrimCount(static_cast<uint8_t>(count))); });
    return RunSteps(steps);
}

// Builds the full list of reads before sending the first, because the progress display needs the
// total up front. The order matters where one read prepares another, as with the session state
// ahead of the cut-off.
int32_t ReadAllDeviceData() {
    Steps reads;
    const auto add = [&](std::function<int32_t()> f) { reads.push_back(std::move(f)); };
    // Takes the group and row by copy, since the stored callables run after the loops and helpers
    // have ended. The lambda can share its name with the block namespace because a name before ::
    // is never looked up as a variable.
    const auto block = [&](uint8_t g, uint8_t row = 0) { add([g, row] { return ReadParameterBlock(g, row); }); };
    const auto blockRows = [&](uint8_t g, int rows) {
        for (int r = 0; r < rows; ++r) block(g, static_cast<uint8_t>(r));
    };
    const auto sub = [&](uint8_t s, uint8_t row = 0, uint8_t half = 0) {
        add([s, row, half] { return RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(s, row, half)); });
    };
    const auto subRows = [&](uint8_t s, int rows) {
        for (int r = 0; r < rows; ++r) sub(s, static_cast<uint8_t>(r));
    };
    const auto universal = [&](uint8_t c) { add([c] { return RunCommandStep(c, HartRequest()); }); };

    add([] {
        // A short-frame reply goes to the command-0 decoder as well.
        HartReplyBuffer reply{};
        const int32_t r = RunCommandStep(0, HartRequest(), reply);
        if (r == 1 && !IsLongFrameReply(reply)) DecodeReplyFrame(0, reply);
        return r;
    });
    sub(kSubEndSession);
    add([] {
        const int32_t r = ReadParameterBlock(block::kWorkMode);
        // The unit tables are bound as soon as the work mode is known, ahead of the reads that
        // follow, and not at all if that read fails.
        if (r == 1) BindPvUnitTables();
        return r;
    });
    for (uint8_t c : {12, 13, 14, 15, 16, 128, 162, 164}) universal(c);
    sub(kSubTrimState);
    // The cut-off after the flag bytes it is read with, a step each.
    add([] { return ReadMakerSessionState(); });
    sub(praxot4::kSubCutoff);
    for (uint8_t s : {kSubSensorGain, kSubExcitationKind, kSubExcitationCurrent}) sub(s);
    // Walks consecutive group codes with both ends included, so a group given a code between the
    // two is read here without being named.
    for (uint8_t g = block::kScale; g <= block::kBeta; ++g) block(g);
    blockRows(block::kDensityTable, kTablePoints);
    blockRows(block::kDischargeTable, kTablePoints);
    for (uint8_t g = block::kDensityTableCount; g <= block::kHighCut; ++g) block(g);
    sub(kSubLineTrimCount);
    subRows(kSubLineTrimPoint, kLinePoints);
    sub(kSubTempCompCounts);
    subRows(kSubTempCompTemperature, kTempPoints);
    subRows(kSubTempCompPressureRef, 5);
    // A temperature row of cells takes two requests, half 0 and half 1, so this adds 2 *
    // kTempPoints reads.
    for (int t = 0; t < kTempPoints; ++t)
        for (uint8_t half : {0, 1}) sub(kSubTempCompCells, static_cast<uint8_t>(t), half);
    sub(kSubTempFactors);
    sub(kSubUserTrimCount);
    subRows(kSubUserTrimPoint, kUserTrimPoints);
    for (uint8_t s : {kSubLowerTrim, kSubUpperTrim, kSubZeroShift}) sub(s);
    block(block::kTrimState);
    block(block::kGpLineCount);
    blockRows(block::kGpLinePoint, kTablePoints);
    block(block::kGpCompCounts);
    block(block::kGpCompReference);
    blockRows(block::kGpCompTemperature, kTablePoints);
    blockRows(block::kGpCompCells, kTablePoints);
    block(block::kGpZeroTrim);
    blockRows(block::kTempTrim, 2);
    block(block::kTempShift);
    sub(kSubFlowTrimCount);
    subRows(kSubFlowTrimPoint, kFlowTrimPoints);

    // A step for each read, as many as the total announces.
    return RunProgressBracket(static_cast<int32_t>(reads.size()), [&] {
        int32_t r = 1;
        for (const auto& read : reads) {
            // A failed read returns before the host is told of a step, and the reads after it are
            // not sent. What was read up to then stays in place.
            if ((r = read()) != 1) return r;
            CallHost(marbolt::HostStepProgress);
        }
        return r;
    });
}

}  // namespace fluvot3v20
