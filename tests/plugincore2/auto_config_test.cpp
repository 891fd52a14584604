// The automatic set-up's pure parts: the magnet block and the signal check's
// result request byte by byte, the 16-bit fields that never wrap, the
// decision rules of the polarity set-up, the score and its grade and
// colour, the interference levels, the Start boxes and the procedure log's
// bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/paths.h"
#include "plugincore2/auto_config.h"
#include "plugincore2/level_model.h"

namespace {

using namespace pcore2;

TEST(MagnetBlock, SettingsHighByteFirstAndThePassThroughBytesFromTheRecords) {
    LevelDeviceData d;
    d.MagnetBlockByte2.SetValue(0x12);
    d.MagnetBlockByte3.SetValue(0x34);
    d.MagnetBlockByte12.SetValue(0x56);
    d.MagnetBlockByte15.SetValue(0x78);
    d.MagnetBlockWord16.SetValue(0xABCD);
    d.MagnetBlockWord20.SetValue(0x0102);
    d.MagnetBlockWord18.SetValue(999);  // not used: the settings carry the rod length
    MagnetSettings s;
    s.floatNumber = 2;
    s.polarity = kPolarityS;
    s.threshold = 555;
    s.deadZone = 1400;
    s.floatInterval = 300;
    s.workMode = 193;
    s.gainMode = 2;
    s.rodLength = 1600;
    const std::array<uint8_t, 22> expected = {0x5A, 0xC3, 0x12, 0x34, 2,    0xA1, 0x02, 0x2B, 0x05, 0x78, 0x01,
                                              0x2C, 0x56, 193,  2,    0x78, 0xAB, 0xCD, 0x06, 0x40, 0x01, 0x02};
    EXPECT_EQ(BuildMagnetBlock(s, d), expected);
    EXPECT_EQ(MagnetBlockRequest(s, d).WireBytes(), std::vector<uint8_t>(expected.begin(), expected.end()));
}

TEST(SignalResult, TwentyBytesWithTheHalfDistanceNeverNegative) {
    struct Case {
        float half;
        std::array<uint8_t, 4> halfBytes;
    };
    for (const Case& c : {Case{500.0f, {0x43, 0xFA, 0x00, 0x00}}, Case{-250.0f, {0, 0, 0, 0}}}) {
        SignalResult r;
        r.polarity = kPolarityN;
        r.strength = 87.6f;
        r.grade = 5.9f;
        r.halfDistance = c.half;
        r.position = 1250.0f;
        r.gainMode = 1;
        const std::vector<uint8_t> expected = {0x5A, 0xC3, 0x50, 0xA0, 87, 5, c.halfBytes[0], c.halfBytes[1],
                                               c.halfBytes[2], c.halfBytes[3], 0, 0x44, 0x9C, 0x40, 0x00, 1,
                                               0, 0, 0, 0};
        const auto block = BuildSignalResultBlock(r);
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), expected);
        EXPECT_EQ(SignalResultRequest(r).WireBytes(), expected);
    }
}

TEST(SixteenBitFields, OutsideTheRangeOrNoNumberIsNothingNeverAWrappedValue) {
    struct Case {
        double v;
        std::optional<uint16_t> expected;
    };
    for (const Case& c : {Case{0, 0}, {199.9, 199}, {65535, 65535}, {65535.9, 65535}, {65536, std::nullopt},
                          {65736, std::nullopt}, {-0.5, 0}, {-1, std::nullopt}, {NAN, std::nullopt},
                          {INFINITY, std::nullopt}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ToUInt16(c.v), c.expected);
    }
    EXPECT_EQ(LowByteOf(300.7), 44);
    EXPECT_EQ(LowByteOf(NAN), 0);
}

TEST(PolarityDecision, StabilityThenPositionSignalAndDistance) {
    struct Case {
        const char* name;
        PolarityReadings r;
        PolarityOutcome outcome;
        uint8_t polarity;
    };
    const auto readings = [](int n555, int n800, int s555, int s800, int ln5, float ls5, int vn5, float vs5,
                             int type = kSensorGuskL8) {
        PolarityReadings r;
        r.n555 = n555, r.n800 = n800, r.s555 = s555, r.s800 = s800, r.ln5 = ln5, r.ls5 = ls5, r.vn5 = vn5, r.vs5 = vs5;
        r.sensorType = type;
        return r;
    };
    const Case cases[] = {
        {"N steady, S moves", readings(1500, 1503, 1500, 1510, 1500, 1500, 80, 80), PolarityOutcome::OneStable, kPolarityN},
        {"S steady, N moves", readings(1500, 1530, 1500, 1505, 1500, 1500, 80, 80), PolarityOutcome::OneStable, kPolarityS},
        {"both move 6", readings(1500, 1506, 1500, 1506, 1500, 1500, 80, 80), PolarityOutcome::Unstable, 0},
        {"L8 at 2000", readings(2000, 2000, 2040, 2040, 2000, 2040, 80, 80), PolarityOutcome::TooFar, 0},
        {"L8 exactly 2000", readings(1960, 1960, 2000, 2000, 1960, 2000, 80, 80), PolarityOutcome::BothStable, kPolarityS},
        {"L8 at 2000.5", readings(1960, 1960, 2000, 2000, 1960, 2000.5f, 80, 80), PolarityOutcome::TooFar, 0},
        {"L20 below 1000", readings(990, 990, 999, 999, 990, 999, 80, 80, kSensorGuskL20), PolarityOutcome::TooFar, 0},
        {"L20 above 3000", readings(3000, 3000, 3001, 3001, 3000, 3001, 80, 80, kSensorGuskL20), PolarityOutcome::TooFar, 0},
        {"weak N", readings(1500, 1500, 1520, 1520, 1500, 1520, 49, 80), PolarityOutcome::Weak, 0},
        {"weak S", readings(1500, 1500, 1520, 1520, 1500, 1520, 50, 49.9f), PolarityOutcome::Weak, 0},
        {"5 apart", readings(1500, 1500, 1505, 1505, 1500, 1505, 80, 80), PolarityOutcome::Indistinct, 0},
        {"5.5 apart", readings(1500, 1500, 1505, 1505, 1500, 1505.5f, 80, 80), PolarityOutcome::BothStable, kPolarityS},
        {"80 apart", readings(1500, 1500, 1420, 1420, 1500, 1420, 80, 80), PolarityOutcome::Indistinct, 0},
        {"N reads more", readings(1530, 1530, 1500, 1500, 1530, 1500, 80, 80), PolarityOutcome::BothStable, kPolarityN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolarityDecision d = DecidePolarity(c.r);
        EXPECT_EQ(d.outcome, c.outcome);
        EXPECT_EQ(d.polarity, c.polarity);
    }
}

TEST(InstallationScore, ScoreGradeColourAndTheInterferenceEdges) {
    EXPECT_DOUBLE_EQ(UncappedScore(6.5f), 105);
    EXPECT_DOUBLE_EQ(InstallationScore(6.5f), 100);
    struct Case {
        float grade;
        int32_t score;
        const char* key;
        plat::COLORREF colour;
    };
    for (const Case& c : {Case{1.9f, 59, "fail", 0x241CED}, {2, 60, "pass", 0x4CB122}, {2.9f, 69, "pass", 0x4CB122},
                          {3, 70, "credit", 0x4CB122}, {4, 80, "good", 0x4CB122}, {5, 90, "excellent", 0x4CB122},
                          {9, 100, "excellent", 0x4CB122}, {-5, -10, "fail", 0x241CED}}) {
        SCOPED_TRACE(c.grade);
        const int32_t score = static_cast<int32_t>(InstallationScore(c.grade));
        EXPECT_EQ(score, c.score);
        EXPECT_STREQ(ScoreGradeKey(score), c.key);
        EXPECT_EQ(ScoreColour(score), c.colour);
    }
    for (auto [shift, level] : {std::pair{4.9, 0}, {5.0, 1}, {79.9, 1}, {80.0, 2}}) EXPECT_EQ(InterferenceLevel(shift), level);
    EXPECT_DOUBLE_EQ(RodLengthFrom(1200, 2000), 1600);
    EXPECT_DOUBLE_EQ(RodLengthFrom(2000, 1800), 1900);
}

TEST(StartBoxes, TheOperationOfEachCombination) {
    struct Case {
        bool p, a, r;
        int32_t op;
    };
    for (const Case& c : {Case{false, false, false, kAcNone}, {true, false, false, kAcPolarity},
                          {false, true, false, kAcCheck}, {false, true, true, kAcCheck},
                          {true, true, false, kAcPolarityCheck}, {true, true, true, kAcPolarityCheck},
                          {false, false, true, kAcRodLength}, {true, false, true, kAcPolarityRodLength}})
        EXPECT_EQ(OperationOfBoxes(c.p, c.a, c.r), c.op) << c.p << c.a << c.r;
    EXPECT_EQ(OperationSteps(kAcPolarityCheck), 59);
    EXPECT_EQ(OperationSteps(kAcNone), 0);
}

TEST(TopSignalCheck, StateTextAndTheAxisRules) {
    for (auto [status, text] : {std::pair<uint32_t, const char*>{0x00, "Normal"}, {0x30, "E30"}, {0x31, "E30"},
                                {0x80, "E80"}, {0xB0, "E30"}, {0x01, "Normal"}, {0x10, "Normal"}})
        EXPECT_EQ(TopSignalStateText(status), text) << status;

    using Limits = std::optional<std::pair<double, double>>;
    struct Case {
        double v, min, max;
        int32_t resolution;
        bool recentre;
        Limits expected;
    };
    for (const Case& c : {Case{1000, 0, 100, 0, false, std::pair{975.0, 1025.0}},
                          {1000, 975, 1025, 1, true, std::pair{750.0, 1250.0}},
                          {1000, 975, 1025, 0, false, std::nullopt},
                          {1025, 975, 1025, 0, false, std::pair{1000.0, 1050.0}},
                          {10, 0, 100, 0, false, std::nullopt},
                          {10, 0, 100, 1, true, std::pair{0.0, 260.0}},
                          {-1000, 0, 100, 0, false, std::pair{-1025.0, -975.0}},
                          {NAN, 0, 100, 0, true, std::nullopt}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(HistoryAxisFor(c.v, c.min, c.max, c.resolution, c.recentre), c.expected);
    }
    struct Bottom {
        double v, max;
        std::optional<double> expected;
    };
    for (const Bottom& c : {Bottom{10, 2000, std::nullopt}, {2000, 2000, 3000.0}, {9000, 2000, 20000.0},
                            {1667, 2000, std::nullopt}, {1668, 2000, 3000.0}, {-50, 2000, std::nullopt},
                            {INFINITY, 2000, std::nullopt}, {7e9, 2000, 9e9}, {1e10, 2000, 1.2e10}, {1e12, 2000, 1.2e12}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(SignalAxisMaximumFor(c.v, c.max), c.expected);
    }
}

class AutoConfigLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("autoconfig_log_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        old_ = plat::ProgramDir();
        plat::SetProgramDirForTesting(dir_.string() + "/");
    }
    void TearDown() override {
        plat::SetProgramDirForTesting(old_);
        std::filesystem::remove_all(dir_);
    }
    std::string Bytes() {
        std::ifstream f(dir_ / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::filesystem::path dir_;
    std::string old_;
};

TEST_F(AutoConfigLog, Utf16LittleEndianLinesWithoutMarkEmptiedPerProcedure) {
    ResetAutoConfigLog();
    AppendAutoConfigLog("Sleep 10s");
    const std::string expected("S\0l\0e\0e\0p\0 \0001\0000\0s\0\r\0\n\0", 22);
    EXPECT_EQ(Bytes(), expected);
    AppendAutoConfigLog("杆长");
    EXPECT_EQ(Bytes(), expected + std::string("\x46\x67\x7F\x95\r\0\n\0", 8));
    ResetAutoConfigLog();
    EXPECT_EQ(Bytes(), "");
    // No file, no line: appending never makes one.
    std::filesystem::remove(dir_ / "log.txt");
    AppendAutoConfigLog("lost");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "log.txt"));
}

}  // namespace
