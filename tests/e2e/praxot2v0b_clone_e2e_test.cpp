// The PraxoT2V0B clone page through the real program path: PraxoT2V0B.so
// loaded by the host, talking over a pseudo-terminal to simulated
// PraxoT2V0B transmitters exchanged on the line as on the bench. Its record
// is 612 bytes (the file 616) with the LCD-coded custom unit of 238/239.
#include <algorithm>
#include <cstring>

#include "praxot2v0b_device.h"
#include "t2_clone_case.h"

namespace pagee2e {
namespace {

using namespace t2clone;

void SetLeFloat(std::string& f, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (size_t i = 0; i < 4; ++i) f.at(at + i) = static_cast<char>(bits >> (8 * i));
}
// A float as it travels: IEEE single, most significant byte first.
sim::Bytes Wire(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

const T4FamilyCloneCase kCase =
    T2CloneCase("PraxoT2V0B", "praxot2v0b", sim::models::kPraxoT2V0BDeviceType, sim::models::kPraxoT2V0BVersion3,
                sim::models::kPraxoT2V0BDeviceId, sim::models::kPraxoT2V0BSpareDeviceId);

class PraxoT2V0BClone : public T2LineClone {
protected:
    PraxoT2V0BClone() : T2LineClone(kCase) {}
    // A record edited by hand with its sum made to match.
    std::string Resummed(std::string f) const { return filebytes::WithByteSum(std::move(f), kRecord); }
    template <class F>
    auto T2(F&& f) {
        return DeviceAs<sim::PraxoT2V0BDevice>(std::forward<F>(f));
    }
    std::vector<sim::Bytes> RequestsSince(int command) {
        std::vector<sim::Bytes> found;
        const auto log = sim.Requests();
        for (size_t i = before_; i < log.size(); ++i)
            if (log[i].command == command) found.push_back(log[i].data);
        return found;
    }
};

TEST_P(PraxoT2V0BClone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));

    const std::string source = ReadAndSave(page, "source");
    ExpectFileOf(source, sim::models::kPraxoT2V0BDeviceId);
    if (HasFatalFailure()) return;
    EXPECT_EQ(std::string(source.begin() + 7, source.begin() + 17), std::string(10, '\1'));
    EXPECT_EQ(Byte(source, kTrimFlags), 0x7F);
    EXPECT_EQ(Byte(source, kTrimFlags + 1), 0x90);
    EXPECT_EQ(Byte(source, kLineCount), 5);
    EXPECT_EQ(Byte(source, kTempCount), 3);
    EXPECT_EQ(Byte(source, kPresCount), 4);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    EXPECT_EQ(Byte(source, kCutoffMode), 6);
    EXPECT_FLOAT_EQ(LeFloat(source, kCutoffValue), 1.5f);
    EXPECT_EQ(Byte(source, kOptionFlags), 0x10);
    EXPECT_EQ(Byte(source, kLcdTemperature), 1);
    // 239's bytes as the device holds them.
    EXPECT_EQ(source.substr(kLcdCodes, 5), std::string("\x0C\x0C\x07\x1C\x0E"));
    EXPECT_FLOAT_EQ(LeFloat(source, kLcdFactor), 0.0245f);
    EXPECT_EQ(Byte(source, kLcdByte), 3);
    EXPECT_FLOAT_EQ(LeFloat(source, kSensitivity), 0.015f);
    EXPECT_EQ(source.substr(101, 20), "PT-CLONE SOURCE UNIT");
    // The file of this fixed device, byte by byte but for the save time.
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + kCase.golden;
    std::string masked = source;
    std::fill_n(masked.begin(), 7, '\0');
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << Resummed(masked);
    EXPECT_EQ(masked.substr(0, kRecord), ReadBytes(golden).substr(0, kRecord));
    Screenshot(page, "praxot2v0b_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "PraxoT2V0BSpare");
    // The additional functions: one 238, the record's bytes unscaled.
    const std::vector<sim::Bytes> lcd = RequestsSince(238);
    ASSERT_EQ(lcd.size(), 1u);
    sim::Bytes expected = {0x5A, 0xC3, 0x0C, 0x0C, 0x07, 0x1C, 0x0E};
    for (uint8_t b : Wire(0.0245f)) expected.push_back(b);
    expected.push_back(3);
    for (uint8_t b : Wire(0.015f)) expected.push_back(b);
    EXPECT_EQ(lcd[0], expected);
    // The limits go out in kPa with the maker guard.
    const std::vector<sim::Bytes> limits = RequestsSince(132);
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0].at(4), 12);
    for (int absent : {166, 167, 155, 53, 239}) EXPECT_TRUE(RequestsSince(absent).empty()) << absent;
    T2([&](sim::PraxoT2V0BDevice& d) {
        EXPECT_EQ(d.identity.deviceId, sim::models::kPraxoT2V0BSpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_EQ(d.maker.tempPointCount, 3);
        EXPECT_EQ(d.maker.pressurePointCount, 4);
        EXPECT_EQ(d.t2.lcdUnitCodes, (std::array<uint8_t, 5>{12, 12, 7, 28, 14}));
        EXPECT_FLOAT_EQ(d.t2.sensitivity, 0.015f);
        EXPECT_EQ(d.t4.optionFlags, 0x10);
        EXPECT_EQ(d.maker.trimDirections & 0x90, 0x90);
        return 0;
    });
    Screenshot(page, "praxot2v0b_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kDeviceId), sim::models::kPraxoT2V0BSpareDeviceId);
}

TEST_P(PraxoT2V0BClone, SensorLimitsReportedInAnotherUnitAreKeptInKpa) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string kpa = ReadAndSave(page, "kpa");
    T2([](sim::PraxoT2V0BDevice& d) {
        d.state.rangeUnit = 7;  // bar: HART 14 reports the limits in it
        return 0;
    });
    const std::string bar = ReadAndSave(page, "bar");
    ASSERT_EQ(bar.size(), kFile);
    EXPECT_EQ(Byte(bar, 37), 7);
    for (size_t at : {kUpperLimit, kLowerLimit}) EXPECT_NEAR(LeFloat(bar, at), LeFloat(kpa, at), 1e-3) << at;
    EXPECT_NE(LeFloat(kpa, kUpperLimit), 0.0f);
}

// A file whose sum is off or whose length is not this model's is refused
// with the path; the page keeps no record, so a write sends nothing.
TEST_P(PraxoT2V0BClone, CorruptFilesAreRefusedAndNothingIsWritten) {
    const std::string good = ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + kCase.golden);
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[kLcdCodes] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    folder.Write("CloneFiles/long.cf7", good + '\0');
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    for (const char* name : {"corrupt.cf7", "short.cf7", "long.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_EQ(Text(page, kPath), "");
        EXPECT_TRUE(Sent().empty());
    }
    Exchange("PraxoT2V0BSpare");
    ClickAnswering(page, kWrite, {plat::IDOK, plat::IDOK, plat::IDOK});
    for (int command : Sent()) EXPECT_TRUE(command == 0 || command == 202) << command;
    EXPECT_TRUE(RequestsSince(201).empty());
    Screenshot(page, "praxot2v0b_clone_refused");
}

// Counts edited past the record's tables (the sum made to match): a user
// trim of 9 or 1 points goes out as 5; a 9 x 6 compensation grid is refused
// before any table request as a table of the file that is not valid, and the
// write stops there.
TEST_P(PraxoT2V0BClone, CountsBeyondTheTablesNeverReachPastThem) {
    std::string file = ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + kCase.golden);
    ASSERT_EQ(file.size(), kFile);
    for (size_t i = 3; i < 5; ++i) {
        SetLeFloat(file, kUserFirst + 4 * i, 0.2f + 50.0f * static_cast<float>(i));
        SetLeFloat(file, kUserSecond + 4 * i, 50.0f * static_cast<float>(i));
    }
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    for (uint8_t users : {9, 1}) {
        SCOPED_TRACE(static_cast<int>(users));
        std::string edited = file;
        edited[kUserCount] = static_cast<char>(users);
        folder.Write("CloneFiles/users.cf7", Resummed(edited));
        Exchange("PraxoT2V0BSpare");
        ClickAnswering(page, kOpenFile, {}, "users.cf7");
        EXPECT_TRUE(Boxes().empty());
        ClickAnswering(page, kWrite, {plat::IDYES});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
        EXPECT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.maker.userPointCount; }), 5);
    }

    std::string grid = file;
    grid[kTempCount] = 9;
    grid[kPresCount] = 6;
    folder.Write("CloneFiles/grid.cf7", Resummed(grid));
    Exchange("PraxoT2V0BSpare");
    const uint8_t spareTemps = T2([](sim::PraxoT2V0BDevice& d) { return d.maker.tempPointCount; });
    ClickAnswering(page, kOpenFile, {}, "grid.cf7");
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Dict("CLONE_DLG_MSG_S16"),
                                                 plat::SafeFormat(Dict("CLONE_DLG_MSG_TABLE_INVALID"),
                                                                  Dict("CLONE_DLG_STATIC_S4"))}));
    for (const sim::Bytes& r : RequestsSince(201))
        EXPECT_FALSE(r.size() > 2 && r[2] >= 0x0B && r[2] <= 0x0D) << static_cast<int>(r[2]);
    EXPECT_TRUE(RequestsSince(129).empty());  // nothing after the compensation group
    EXPECT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.maker.tempPointCount; }), spareTemps);
    Screenshot(page, "praxot2v0b_clone_grid_refused");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BClone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
