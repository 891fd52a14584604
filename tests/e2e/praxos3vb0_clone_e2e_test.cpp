// The PraxoS3VB0 clone page through the real program path: PraxoS3VB0.so
// loaded by the host, talking over a pseudo-terminal to simulated
// PraxoS3VB0 transmitters whose tables are full (21 linearisation points,
// the 11 x 11 compensation grid, 11 user-trim points).
#include "t4_family_clone_fixture.h"

namespace {

const pagee2e::T4FamilyCloneCase kPraxoS3VB0 = {
    .model = "PraxoS3VB0",
    .shot = "praxos3vb0",
    .golden = "clone_praxos3vb0_trimmed.cf7",
    .record = 1100,
    .deviceType = sim::models::kPraxoS3VB0DeviceType,
    .version3 = sim::models::kPraxoS3VB0Version3,
    .deviceId = sim::models::kPraxoS3VB0DeviceId,
    .spareDeviceId = sim::models::kPraxoS3VB0SpareDeviceId,
    .trimFlags = 161,
    .cutoffMode = 160,
    .cutoffValue = 156,
    .optionFlags = 1084,
    .lcdTemperature = 1085,
    .lineCount = 163,
    .tempFactors = 952,
    .constructionExtra = 1097,
    .linePoints = 21,
    .userPoints = 11,
    .pressurePoints = 11,
    .sensorFrontEnd = false,
    .otherModelFile = 1288,  // PraxoT4's
};

class PraxoS3VB0Clone : public pagee2e::T4FamilyClone {
protected:
    PraxoS3VB0Clone() : T4FamilyClone(kPraxoS3VB0) {}

    // The last points of the full tables reach the record where its layout
    // puts them: linearisation point 21, user-trim point 11 and cell [10][10].
    void CheckSourceRecord(const std::string& f) override {
        const sim::MakerState m = T4([](sim::PraxoT4Device& d) { return d.maker; });
        EXPECT_FLOAT_EQ(LeFloat(f, 164 + 4 * 20), m.line[20].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 248 + 4 * 20), m.line[20].second);
        EXPECT_EQ(Byte(f, 332), 11);
        EXPECT_EQ(Byte(f, 333), 11);
        EXPECT_FLOAT_EQ(LeFloat(f, 336 + 4 * 10), m.temperature[10].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 380 + 4 * 10), m.temperature[10].second);
        EXPECT_FLOAT_EQ(LeFloat(f, 424 + 4 * 10), m.pressureReference[10]);
        EXPECT_FLOAT_EQ(LeFloat(f, 468 + 4 * (10 * 11 + 9)), m.cells[10][9]);
        EXPECT_FLOAT_EQ(LeFloat(f, 468 + 4 * (10 * 11 + 10)), m.cells[10][10]);
        EXPECT_EQ(Byte(f, 960), 11);
        EXPECT_FLOAT_EQ(LeFloat(f, 964 + 4 * 10), m.user[10].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 1008 + 4 * 10), m.user[10].second);
        EXPECT_FLOAT_EQ(LeFloat(f, 1068), m.zeroShift);
    }
};

TEST_P(PraxoS3VB0Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) { ReadSaveOpenAndWriteASpare(); }

TEST_P(PraxoS3VB0Clone, CorruptAndOtherModelsFilesAreRefusedAndNothingIsSent) {
    RefusesCorruptAndOtherModelsFiles();
}

// A record whose linearisation count is 0 writes all 21 points; the sensor
// group of this model puts back the range values alone.
TEST_P(PraxoS3VB0Clone, ACountOfZeroWritesAllPointsAndTheSensorGroupTheRangeAlone) {
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kReadAndSave, {}, "full");
    std::string f = pagee2e::ReadBytes(CloneFile("full.cf7"));
    ASSERT_EQ(f.size(), 1104u);
    for (int g = 0; g < 10; ++g) f[7 + g] = (g == 1 || g == 2) ? 1 : 0;  // sensor and linearisation
    f[163] = 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < 1100; ++i) sum += static_cast<uint8_t>(f[i]);
    for (int i = 0; i < 4; ++i) f[1100 + i] = static_cast<char>(sum >> (8 * i));
    folder.Write("CloneFiles/zero.cf7", f);
    ClickAnswering(page, kOpenFile, {}, "zero.cf7");
    EXPECT_TRUE(Boxes().empty());
    const sim::MakerState source = T4([](sim::PraxoT4Device& d) { return d.maker; });
    Exchange("PraxoS3VB0Spare");
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
    const std::vector<int> sent = Sent();
    // After the identity check: the sensor group's single HART 35, then the table.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 3), (std::vector<int>{0, 202, 35}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 35), 1);
    EXPECT_EQ(MakerWrites(0x40, 0x44), 0u);
    EXPECT_EQ(MakerWrites(0x04, 0x04), 21u);
    T4([&](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.maker.linePointCount, 21);
        EXPECT_EQ(d.maker.trimFlags & 0x01, 0x01);
        for (int i = 0; i < 21; ++i) {
            EXPECT_FLOAT_EQ(d.maker.line[i].first, source.line[i].first) << i;
            EXPECT_FLOAT_EQ(d.maker.line[i].second, source.line[i].second) << i;
        }
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0Clone, ::testing::Values("CN", "EN"));

}  // namespace
