// The linearisation page against the simulated capacitive transmitter: the
// entry read and the table read, a 15-point table whose sensor values fall
// written in the maker's bytes, the write's checks, the range option and
// its setting, and the point file.
#include "tavik_calibration_fixture.h"

#include <filesystem>

namespace pagee2e {
namespace {

constexpr int kPoints = 15010, kUnit = 19083, kLower = 19039, kUpper = 19040, kState = 19037, kStored = 19038;
constexpr int kDistribute = 3020, kLoad = 3009, kSave = 3004, kRangeOption = 19073;
constexpr int kRead = 12071, kWrite = 12070;
constexpr int kSensor[] = {15004, 15005, 15006, 2013, 2014, 2015, 15009, 19007, 19008, 19009, 19010, 19011, 19012, 19013, 19014};
constexpr int kLevel[] = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                          19029, 19030, 19031, 19032, 19033, 19034, 19035};
constexpr int kCollect[] = {2016, 3001, 19044, 19045, 19046, 19047, 19048, 19049, 19050, 19051, 19052, 19053, 19054, 19055, 19056};

class TavikLinearisation : public TavikCalibrationTest {
protected:
    // The page reads no access state: the capacitance page's entry read
    // gives the service PIN's first.
    plat::HWND Enter() {
        EXPECT_TRUE(Open(2, 0));
        const plat::HWND page = Open(1, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor(Settled));
        return page;
    }
    // A device with a table of n points: sensor pF against level mm.
    void Table(uint8_t flags, uint8_t n, uint8_t rangeUnit) {
        Tavik([&](sim::TavikDevice& d) {
            d.maker.trimFlags = flags;
            d.maker.trimDirections = 0x04;
            d.maker.linePointCount = n;
            for (uint8_t i = 0; i < 15; ++i) d.maker.line[i] = {40.0f + 20.0f * i, 200.0f * i};
            d.state.rangeUnit = rangeUnit;
            d.state.lowerRange = 0.0;
            d.state.upperRange = 3000.0;
            return 0;
        });
    }
};

TEST_P(TavikLinearisation, EntryShowsTheStateAndReadShowsThePointsInTheRangeUnit) {
    Table(0x01, 4, 45);  // metres
    const size_t entered = sim.Requests().size();
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(WaitFor(Settled));
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{14, 15, 202, 202, 33}));
    EXPECT_EQ(Subs(entered, 202), (std::vector<int>{0x00, 0x02}));
    EXPECT_EQ(LastData(entered, 33), (sim::Bytes{4, 4, 4, 4}));
    // The points are not read on entry: the rows stay empty and off.
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kStored), "4");
    EXPECT_EQ(Text(page, kPoints), "");
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(Enabled(page, kLevel[i])) << i;
    EXPECT_EQ(Text(page, kUnit), Dict("unit_m"));
    EXPECT_EQ(Text(page, 19086), Dict("DIALOG3_STATIC_S10") + "(" + Dict("unit_m") + "):");
    EXPECT_EQ(Text(page, 19085), Dict("DIALOG3_STATIC_S9") + "(pF):");

    size_t before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{202, 202, 202, 202, 202, 202}));
    const std::vector<sim::Bytes> reads = MakerData(before, 202);
    for (uint8_t i = 0; i < 4; ++i) EXPECT_EQ(reads[2 + i], (sim::Bytes{0x04, i, 0})) << int(i);
    EXPECT_EQ(Text(page, kPoints), "4");
    // 600 mm in metres.
    EXPECT_DOUBLE_EQ(Number(page, kLevel[3]), 0.6);
    EXPECT_DOUBLE_EQ(Number(page, kSensor[3]), 100.0);
    EXPECT_TRUE(Enabled(page, kLevel[3]));
    EXPECT_TRUE(Enabled(page, kCollect[3]));

    // With the linearisation off all 15 points are read, shown off.
    Table(0x00, 4, 45);
    EXPECT_EQ(ClickAndSettle(page, kRead).size(), 17u);
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, kPoints), "");
    EXPECT_DOUBLE_EQ(Number(page, kLevel[14]), 2.8);
    EXPECT_FALSE(Enabled(page, kLevel[14]));
}

TEST_P(TavikLinearisation, FifteenFallingPointsWrittenInTheMakersBytes) {
    Table(0x3C, 2, 48);  // centimetres; trims and the user bits on
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Select(page, kPoints, 13);  // 15
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(Enabled(page, kLevel[i])) << i;
    Type(page, kLower, "0");
    Type(page, kUpper, "280");
    Click(page, kDistribute);
    EXPECT_DOUBLE_EQ(Number(page, kLevel[14]), 280.0);
    EXPECT_DOUBLE_EQ(Number(page, kLevel[1]), 20.0);
    // The first point's sensor value collected, the rest typed, falling.
    Tavik([](sim::TavikDevice& d) {
        d.level.float1Mm = 0.0;
        d.level.levelWobbleMm = 0.0;
        return 0;
    });
    Collect(page, kCollect[0], "tavik_linearisation_popup", {}, [&](plat::HWND popup) {
        EXPECT_EQ(plat::GetWindowText(popup), Dict("LT_TITLE"));
        EXPECT_EQ(plat::GetDlgItemText(popup, 18253), "pF");
    }, 2016);
    EXPECT_NEAR(Number(page, kSensor[0]), 22.9, 1e-4);
    for (int i = 1; i < 15; ++i) Type(page, kSensor[i], std::to_string(20 - i));

    const size_t before = sim.Requests().size();
    EXPECT_EQ(Answered(page, kWrite, plat::IDYES).size(), 1u + 22u);
    EXPECT_EQ(LastBox().text, Dict("MSG_S21"));
    EXPECT_EQ(LastBox().caption, Dict("note"));
    EXPECT_EQ(CommandsSince(before).front(), 15);
    const std::vector<sim::Bytes> writes = MakerData(before, 201);
    ASSERT_EQ(writes.size(), 20u);
    EXPECT_EQ(writes[0][0], 0x00);
    EXPECT_EQ(writes[0][1], 0x00) << "the linearisation and every trim off";
    EXPECT_EQ(writes[0][2], 0x04) << "the second byte as read";
    EXPECT_EQ(writes[1][0], 0x02);
    EXPECT_EQ(writes[1][1], 15);
    sim::Bytes point{0x04, 3, 0, 0x0C};
    sim::PutFloat(point, 17.0f);
    point.push_back(0x0C);
    sim::PutFloat(point, 600.0f);  // 60 cm
    point.push_back(0x0C);
    sim::PutFloat(point, 136.0f);
    EXPECT_EQ(writes[2 + 3], point);
    EXPECT_EQ(writes[17][0], 0x00);
    EXPECT_EQ(writes[17][1], 0x01) << "the linearisation on";
    EXPECT_EQ(writes[17][2], 0x05) << "falling sensor values set bit 0";
    EXPECT_EQ(writes[18][0], 0xFA);
    EXPECT_EQ(writes[19][0], 0xFF);
    EXPECT_EQ(Count(CommandsSince(before), 35), 0u) << "the range option is off";
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kStored), "15");
    Screenshot(page, "tavik_linearisation_page");
    // The device now reads the level through the table.
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.maker.linePointCount, 15);
        EXPECT_NEAR(d.Float1Mm(), 0.0, 1e-3);
        d.level.float1Mm = 1000.0;
        return 0;
    });

    // Rising sensor values clear bit 0; the range option writes 35.
    for (int i = 0; i < 15; ++i) Type(page, kSensor[i], std::to_string(100 + 20 * i));
    Click(page, kRangeOption);
    const size_t second = sim.Requests().size();
    Confirmed(page, kWrite);
    const std::vector<sim::Bytes> again = MakerData(second, 201);
    ASSERT_EQ(again.size(), 20u);
    EXPECT_EQ(again[17][2], 0x04);
    EXPECT_EQ(LastData(second, 35), Cat(Cat({48}, FloatBytes(280.0f)), FloatBytes(0.0f)));
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "LINETRIM", "CHK1"), "1");
}

TEST_P(TavikLinearisation, WriteChecksAndAFailureHalfWay) {
    Table(0x01, 3, 49);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Select(page, kPoints, 1);  // 3
    const auto rows = [&](std::initializer_list<const char*> sensors, std::initializer_list<const char*> levels) {
        int i = 0;
        for (const char* s : sensors) Type(page, kSensor[i++], s);
        i = 0;
        for (const char* l : levels) Type(page, kLevel[i++], l);
    };
    // A text that is no number is refused before the unit read.
    struct Case {
        std::initializer_list<const char*> sensors, levels;
        const char* key;
        std::vector<int> sent = {15};
    };
    const Case cases[] = {
        {{"1", "", "3"}, {"0", "100", "200"}, "MSG_S19"},
        {{"1", "2", "3"}, {"0", "100", "x"}, "MSG_S19", {}},
        {{"1", "2", "3"}, {"0", "100", "100"}, "MSG_S20"},
        {{"1", "3", "2"}, {"0", "100", "200"}, "MSG_S20"},
    };
    for (const Case& c : cases) {
        rows(c.sensors, c.levels);
        EXPECT_EQ(Write(page, kWrite), c.sent) << c.key;
        EXPECT_EQ(LastBox().text, Dict(c.key));
    }
    // Falling levels with rising sensor values pass; No sends nothing more.
    rows({"1", "2", "3"}, {"300", "200", "100"});
    EXPECT_EQ(Answered(page, kWrite, plat::IDNO), (std::vector<int>{15}));
    // The range unit "Special" refuses after the unit read.
    Tavik([](sim::TavikDevice& d) {
        d.state.rangeUnit = 253;
        return 0;
    });
    EXPECT_EQ(Write(page, kWrite), (std::vector<int>{15}));
    EXPECT_EQ(LastBox().text, Dict("MSG_S18"));
    Tavik([](sim::TavikDevice& d) {
        d.state.rangeUnit = 49;
        return 0;
    });
    // A point refused: the table stays off and the state empties.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 201, Guarded({0x04, 1})));
    const size_t before = sim.Requests().size();
    Confirmed(page, kWrite);
    EXPECT_EQ(Subs(before, 201), (std::vector<int>{0x00, 0x02, 0x04, 0x04}));
    EXPECT_EQ(LastBox().text, Refused(7, "in_write_protect_mode"));
    EXPECT_EQ(Text(page, kState), "");
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x01, 0);
        return 0;
    });
    // An undecoded flag read writes no flags.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 1, 202));
    const size_t undecoded = sim.Requests().size();
    Confirmed(page, kWrite);
    EXPECT_EQ(CommandsSince(undecoded), (std::vector<int>{15, 202}));
}

TEST_P(TavikLinearisation, PointFileSavedAndLoadedAndAnUnwritableDevice) {
    Table(0x01, 5, 49);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Select(page, kPoints, 3);  // 5
    for (int i = 0; i < 5; ++i) Type(page, kLevel[i], std::to_string(250 * i));
    const std::string path = folder.Dir() + "table.ltf";
    plat::test::AnswerFileDialog(path);
    Click(page, kSave);
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/tavik_linearisation.ltf"));

    // Loading it empties the sensor values and leaves rows 5 to 14 off.
    for (int i = 0; i < 15; ++i) Type(page, kSensor[i], "7");
    Select(page, kPoints, 0);
    plat::test::AnswerFileDialog(path);
    Click(page, kLoad);
    EXPECT_EQ(Text(page, kPoints), "5");
    EXPECT_DOUBLE_EQ(Number(page, kLevel[4]), 1000.0);
    EXPECT_EQ(Text(page, kSensor[0]), "");
    EXPECT_TRUE(Enabled(page, kLevel[4]));
    EXPECT_FALSE(Enabled(page, kLevel[5]));
    // More than 15 points fill every row and choose nothing; fewer than 2
    // change nothing.
    const std::string many = folder.Dir() + "many.ltf";
    std::string text = "[LTRIM_DATA]\r\nPOINTS=17\r\n";
    for (int i = 0; i < 17; ++i) text += "PRESVAL" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    folder.Write("many.ltf", text);
    plat::test::AnswerFileDialog(many);
    Click(page, kLoad);
    EXPECT_EQ(Text(page, kPoints), "");
    EXPECT_DOUBLE_EQ(Number(page, kLevel[14]), 14.0);
    EXPECT_TRUE(Enabled(page, kLevel[14]));
    folder.Write("one.ltf", "[LTRIM_DATA]\r\nPOINTS=1\r\nPRESVAL0=99\r\n");
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "one.ltf");
    Click(page, kLoad);
    EXPECT_DOUBLE_EQ(Number(page, kLevel[0]), 0.0);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A device whose PIN is not valid: Read alone stays on.
    Tavik([](sim::TavikDevice& d) {
        d.level.pinState = sim::kPinInvalid;
        return 0;
    });
    Open(2, 0);
    Open(1, 0);
    for (int id : {kPoints, kLower, kUpper, kRangeOption, kDistribute, kLoad, kSave, kWrite})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikLinearisation, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
