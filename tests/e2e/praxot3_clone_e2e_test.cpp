// The PraxoT3 clone page through the real program path: PraxoT3.so loaded
// by the host, talking over a pseudo-terminal to simulated PraxoT3
// transmitters whose tables are full (15 linearisation points, the 11 x 15
// compensation grid, 15 user-trim points). Its record is 1280 bytes, the
// file 1284; PraxoT4's file of 1288 bytes is another model's.
#include "t4_family_clone_fixture.h"

namespace {

const pagee2e::T4FamilyCloneCase kPraxoT3 = {
    .model = "PraxoT3",
    .shot = "praxot3",
    .golden = "clone_praxot3_trimmed.cf7",
    .record = 1280,
    .deviceType = sim::models::kPraxoT3DeviceType,
    .version3 = sim::models::kPraxoT3Version3,
    .deviceId = sim::models::kPraxoT3DeviceId,
    .spareDeviceId = sim::models::kPraxoT3SpareDeviceId,
    .trimFlags = 161,
    .cutoffMode = 160,
    .cutoffValue = 156,
    .optionFlags = 1264,
    .lcdTemperature = 1265,
    .lineCount = 163,
    .tempFactors = 1096,
    .constructionExtra = 1277,
    .linePoints = 15,
    .userPoints = 15,
    .pressurePoints = 15,
    .sensorFrontEnd = true,
    .otherModelFile = 1288,  // PraxoT4's
    .pressureDirection = false,
};

class PraxoT3Clone : public pagee2e::T4FamilyClone {
protected:
    PraxoT3Clone() : T4FamilyClone(kPraxoT3) {}

    // The last points of the full tables reach the record where its layout
    // puts them, and the sensor limits stand in kPa.
    void CheckSourceRecord(const std::string& f) override {
        const Source d = Read();
        const sim::MakerState& m = d.maker;
        EXPECT_FLOAT_EQ(LeFloat(f, 164 + 4 * 14), m.line[14].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 224 + 4 * 14), m.line[14].second);
        EXPECT_EQ(Byte(f, 284), 11);
        EXPECT_EQ(Byte(f, 285), 15);
        EXPECT_FLOAT_EQ(LeFloat(f, 288 + 4 * 10), m.temperature[10].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 332 + 4 * 10), m.temperature[10].second);
        EXPECT_FLOAT_EQ(LeFloat(f, 376 + 4 * 14), m.pressureReference[14]);
        EXPECT_FLOAT_EQ(LeFloat(f, 436 + 4 * (10 * 15 + 14)), m.cells[10][14]);
        EXPECT_EQ(Byte(f, 1104), 15);
        EXPECT_FLOAT_EQ(LeFloat(f, 1108 + 4 * 14), m.user[14].first);
        EXPECT_FLOAT_EQ(LeFloat(f, 1168 + 4 * 14), m.user[14].second);
        EXPECT_EQ(Byte(f, 1228), m.gainCode);
        EXPECT_EQ(Byte(f, 1231), m.excitationCode);
        EXPECT_FLOAT_EQ(LeFloat(f, 1232), m.lower1);
        EXPECT_FLOAT_EQ(LeFloat(f, 1244), m.upper2);
        EXPECT_FLOAT_EQ(LeFloat(f, 1248), m.zeroShift);
        EXPECT_EQ(f.substr(1252, 6), std::string(m.customUnitText.begin(), m.customUnitText.end()));
        EXPECT_FLOAT_EQ(LeFloat(f, 1260), m.customUnitFactor);
        EXPECT_FLOAT_EQ(LeFloat(f, 1096), d.t4.factorA);
        EXPECT_FLOAT_EQ(LeFloat(f, 1100), d.t4.factorB);
        EXPECT_FLOAT_EQ(LeFloat(f, 136), static_cast<float>(d.upperLimitKpa));
        EXPECT_FLOAT_EQ(LeFloat(f, 140), static_cast<float>(d.lowerLimitKpa));
    }

    struct Source {
        sim::MakerState maker;
        sim::PraxoT4State t4;
        double upperLimitKpa, lowerLimitKpa;
        uint8_t rangeUnit;
    };
    Source Read() {
        return T4([](sim::PraxoT4Device& d) {
            return Source{d.maker, d.t4, d.state.upperSensorLimitKpa, d.state.lowerSensorLimitKpa, d.state.rangeUnit};
        });
    }
};

TEST_P(PraxoT3Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) { ReadSaveOpenAndWriteASpare(); }

TEST_P(PraxoT3Clone, CorruptShortAndPraxoT4FilesAreRefusedAndNothingIsSent) { RefusesCorruptAndOtherModelsFiles(); }

// A transmitter ranged in bar reports its sensor limits in bar; the record
// keeps them in kPa, the unit the range group's 132 sends them back in.
TEST_P(PraxoT3Clone, SensorLimitsOfABarDeviceAreKeptInKpa) {
    T4([](sim::PraxoT4Device& d) {
        d.state.rangeUnit = 7;  // bar
        d.state.upperRange = 5.0;
        return 0;
    });
    const Source spare = Read();
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kReadAndSave, {}, "bar");
    EXPECT_TRUE(Boxes().empty());
    const std::string f = pagee2e::ReadBytes(CloneFile("bar.cf7"));
    ASSERT_EQ(f.size(), 1284u);
    EXPECT_EQ(Byte(f, 37), 7);
    EXPECT_FLOAT_EQ(LeFloat(f, 136), static_cast<float>(spare.upperLimitKpa));
    EXPECT_FLOAT_EQ(LeFloat(f, 140), static_cast<float>(spare.lowerLimitKpa));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT3Clone, ::testing::Values("CN", "EN"));

}  // namespace
