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

INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0Clone, ::testing::Values("CN", "EN"));

}  // namespace
