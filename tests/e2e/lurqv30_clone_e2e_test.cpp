// The LurqV30 clone page through the real program path: LurqV30.so loaded by
// the host, simulated LurqV30 transmitters exchanged on the line. The
// 544-byte record (every length in mm, the sensor limits taken to mm from
// the unit HART 14 reports them in), its file of exactly 548 bytes, the ten
// groups with the additional functions read through 239 and written in one
// 238, a clone written into a second device that reads back the same, and
// failures that lose nothing.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "lurqv30_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace pagee2e {
namespace {

namespace models = sim::models;

constexpr size_t kRecord = 544, kFile = 548;
constexpr size_t kDeviceId = 24, kRangeUnit = 37, kUpperRange = 40, kUpperLimit = 136, kLowerLimit = 140,
                 kCutoffValue = 152, kCutoffMode = 156, kTrimFlags = 157, kAuxFlags = 158, kLineCount = 159,
                 kTempCount = 280, kPresCount = 281, kPresCollected = 352, kFactors = 436, kUserCount = 444,
                 kZeroShift = 504, kUnitCodes = 508, kUnitFactor = 516, kUnitByte = 520, kUnitFloat = 524,
                 kLcdTemperature = 528, kConstructionExtra = 540;
constexpr int kWrite = 3001, kOpenFile = 19047, kPath = 15004;

using filebytes::Byte;
using filebytes::Le32;
using filebytes::LeFloat;
std::string Comparable(std::string f) {
    return TableRecordComparable(std::move(f), {kRecord, kDeviceId, kAuxFlags, kFactors, kConstructionExtra});
}
// A float as it travels: IEEE single, most significant byte first.
sim::Bytes Wire(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

class LurqV30Clone : public TrimmedCloneFixture, protected RecordSum<kRecord> {
protected:
    LurqV30Clone() : TrimmedCloneFixture("LurqV30") {}
    template <class F>
    auto Lurq(F&& f) {
        return DeviceAs<sim::LurqV30Device>(std::forward<F>(f));
    }
    plat::HWND ClonePage() {
        const plat::HWND page = Open(6, 2);
        if (page) WaitFor(Settled);
        return page;
    }
    size_t MakerRequests(int command, uint8_t low, uint8_t high) {
        size_t n = 0;
        const auto log = sim.Requests();
        for (size_t i = before_; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() > 2 && log[i].data[2] >= low && log[i].data[2] <= high)
                ++n;
        return n;
    }
};

TEST_P(LurqV30Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 6u);
    ui.Clear();
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    // The untrimmed read's 25 and every table: linearisation 5 + 2,
    // compensation 3 + 1 x 4 + 3, user trim 3 + 2, the lower and upper trims
    // 2, the zero trim 1.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 25u + 7 + 10 + 5 + 2 + 1);
    const std::vector<int> read = Sent();
    // The additional group reads the custom unit too, and the sensor
    // front end's requests are answered.
    EXPECT_EQ(std::count(read.begin(), read.end(), 239), 1);
    EXPECT_EQ(std::count(read.begin(), read.end(), 184), 1);
    EXPECT_EQ(MakerRequests(202, 0x40, 0x44), 4u);
    EXPECT_EQ(MakerRequests(202, 0xC0, 0xC0), 1u);
    EXPECT_EQ(std::string(source.begin() + 7, source.begin() + 17), std::string(10, '\1'));
    EXPECT_EQ(Le32(source, kDeviceId), models::kLurqV30DeviceId);
    EXPECT_EQ(Byte(source, 28), models::kLurqV30Version3);
    // The range in centimetres as the device reports it; the sensor limits
    // in mm, as the device keeps them and 132 takes them.
    EXPECT_EQ(Byte(source, kRangeUnit), 48);
    EXPECT_FLOAT_EQ(LeFloat(source, kUpperRange), 500.0f);
    EXPECT_FLOAT_EQ(LeFloat(source, kUpperLimit), 10000.0f);
    EXPECT_FLOAT_EQ(LeFloat(source, kLowerLimit), 0.0f);
    EXPECT_EQ(Byte(source, kTrimFlags), 0x7F);
    EXPECT_EQ(Byte(source, kAuxFlags), 0x90);
    EXPECT_EQ(Byte(source, kLineCount), 5);
    EXPECT_EQ(Byte(source, kTempCount), 3);
    EXPECT_EQ(Byte(source, kPresCount), 3);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    EXPECT_EQ(Byte(source, kCutoffMode), 6);
    EXPECT_FLOAT_EQ(LeFloat(source, kCutoffValue), 1.5f);
    EXPECT_NE(LeFloat(source, kZeroShift), 0.0f);
    EXPECT_NE(LeFloat(source, kPresCollected + 4 * 8), 0.0f);
    EXPECT_EQ(source.substr(kUnitCodes, 6), std::string("\x0C\x1C\x1B\x07\x1A\x00", 6));  // "M2/H "
    EXPECT_FLOAT_EQ(LeFloat(source, kUnitFactor), 0.0245f);
    EXPECT_EQ(Byte(source, kUnitByte), 3);
    EXPECT_FLOAT_EQ(LeFloat(source, kUnitFloat), 7.0f);
    EXPECT_EQ(Byte(source, kLcdTemperature), 1);
    // The file of this fixed device, byte by byte but for the save time.
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/clone_lurqv30_trimmed.cf7";
    std::string masked = source;
    std::fill_n(masked.begin(), 7, '\0');
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << Resummed(masked);
    EXPECT_EQ(Resummed(masked), ReadBytes(golden));
    Screenshot(page, "lurqv30_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "LurqV30Spare");
    // The sensor group puts back the range values alone; the basic group
    // has no option byte to write.
    EXPECT_EQ(MakerRequests(201, 0x40, 0x44), 0u);
    EXPECT_TRUE(RequestsSince(185).empty());
    // The limits in mm with the maker guard and the unit byte 12.
    const std::vector<sim::Bytes> limits = RequestsSince(132);
    ASSERT_EQ(limits.size(), 1u);
    sim::Bytes limitBytes = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 0, 0, 12};
    for (float v : {10000.0f, 0.0f})
        for (uint8_t b : Wire(v)) limitBytes.push_back(b);
    EXPECT_EQ(limits[0], limitBytes);
    // One 238 with the unit as read, byte 12 the integer part of its float.
    const std::vector<sim::Bytes> unit = RequestsSince(238);
    ASSERT_EQ(unit.size(), 1u);
    sim::Bytes unitBytes = {0x5A, 0xC3, 0x0C, 0x1C, 0x1B, 0x07, 0x1A};
    for (uint8_t b : Wire(0.0245f)) unitBytes.push_back(b);
    unitBytes.insert(unitBytes.end(), {3, 7, 0, 0, 0});
    EXPECT_EQ(unit[0], unitBytes);
    Lurq([&](sim::LurqV30Device& d) {
        EXPECT_EQ(d.identity.deviceId, models::kLurqV30SpareDeviceId);
        EXPECT_EQ(d.state.rangeUnit, 48);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_EQ(d.maker.tempPointCount, 3);
        EXPECT_EQ(d.maker.pressurePointCount, 3);
        EXPECT_EQ(d.t4.cutoffMode, 6);
        EXPECT_EQ(d.maker.trimDirections & 0x90, 0x90);
        return 0;
    });
    Screenshot(page, "lurqv30_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kDeviceId), models::kLurqV30SpareDeviceId);
}

// An mm device's limits go into the record as HART 14 reports them; a
// device reporting them in another length unit gives the same mm.
TEST_P(LurqV30Clone, SensorLimitsAreKeptInMillimetresWhateverTheUnit) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string cm = ReadAndSave(page, "cm");
    for (uint8_t unit : {49, 44, 47}) {
        SCOPED_TRACE(int(unit));
        Lurq([unit](sim::LurqV30Device& d) {
            d.state.rangeUnit = unit;
            return 0;
        });
        const std::string file = ReadAndSave(page, "unit");
        ASSERT_EQ(file.size(), kFile);
        EXPECT_EQ(Byte(file, kRangeUnit), unit);
        for (size_t at : {kUpperLimit, kLowerLimit}) EXPECT_NEAR(LeFloat(file, at), LeFloat(cm, at), 1e-2) << at;
        if (unit == 49) { EXPECT_EQ(file.substr(kUpperLimit, 8), cm.substr(kUpperLimit, 8)); }
    }
}

// A device without any trim: the read announces its 25 steps, the table
// groups none. A record
// whose LCD temperature byte is not 1 (an edited file) switches the
// display off, a 1 on.
TEST_P(LurqV30Clone, AnUntrimmedReadCountsTwentyFiveStepsAndOnlyA1SwitchesTheLcdTemperatureOn) {
    Exchange("LurqV30");
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ui.Clear();
    const std::string plain = ReadAndSave(page, "plain");
    ASSERT_EQ(plain.size(), kFile);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 25u);
    EXPECT_EQ(Byte(plain, kTrimFlags) & 0x3F, 0);

    std::string edited = plain;
    for (auto [byte, on] : {std::pair<char, bool>{2, false}, {1, true}, {0, false}}) {
        SCOPED_TRACE(int(byte));
        edited.at(kLcdTemperature) = byte;
        folder.Write("CloneFiles/edited.cf7", Resummed(edited));
        ClickAnswering(page, kOpenFile, {}, "edited.cf7");
        ASSERT_TRUE(Boxes().empty());
        Lurq([on](sim::LurqV30Device& d) {
            d.maker.trimDirections = on ? 0x00 : 0x80;  // the other state before the write
            return 0;
        });
        WriteAnswering(page, plat::IDYES);
        Lurq([on](sim::LurqV30Device& d) {
            EXPECT_EQ(d.maker.trimDirections & 0x80, on ? 0x80 : 0);
            return 0;
        });
    }
}

// A file of another length, or with a sum that is off, is refused with the
// path and leaves the record read before: the write still sends that one.
TEST_P(LurqV30Clone, ARefusedFileKeepsTheRecordRead) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[kUnitFactor] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    folder.Write("CloneFiles/long.cf7", Resummed(good + std::string(16, '\0')));
    for (const char* name : {"corrupt.cf7", "short.cf7", "long.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_EQ(Text(page, kPath), "");
        EXPECT_TRUE(Sent().empty());
    }
    Exchange("LurqV30Spare");
    WriteAnswering(page, plat::IDYES);
    const std::vector<sim::Bytes> unit = RequestsSince(238);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(sim::Bytes(unit[0].begin() + 7, unit[0].begin() + 11), Wire(0.0245f));
}

// A request that stays unanswered in the middle of a write ends it with
// "send_failed"; the groups before it are written, the file and the record
// stay whole.
TEST_P(LurqV30Clone, AFailedWriteShowsSendFailedAndLosesNothing) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    Exchange("LurqV30Spare");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 10, 238));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], Dict("send_failed"));
    // Everything before the additional group arrived; the LCD display was not touched.
    Lurq([](sim::LurqV30Device& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.trimDirections & 0x80, 0);
        return 0;
    });
    EXPECT_EQ(ReadBytes(CloneFile("source.cf7")), source);
    // The record is still whole: the same write now goes through.
    WriteAnswering(page, plat::IDYES);
    Lurq([](sim::LurqV30Device& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x80, 0x80);
        return 0;
    });
}

// A linearisation point the spare does not take ends the table there:
// no later point, no flags, no store; the write ends with "send_failed".
TEST_P(LurqV30Clone, ALinearisationPointTheSpareDoesNotTakeEndsTheTableThere) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(ReadAndSave(page, "source").size(), kFile);
    Exchange("LurqV30Spare");
    const sim::Bytes point1 = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 0x04, 1};
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 10, 201, point1));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], Dict("send_failed"));
    for (const sim::Bytes& point : RequestsSince(201, 0x04)) EXPECT_LE(point.at(3), 1) << "a point after the failed one";
    EXPECT_EQ(MakerRequests(201, 0xFA, 0xFA), 0u);
    Lurq([](sim::LurqV30Device& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x01, 0);
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
