// The Yvrel_UNICODE user calibration end to end: a table of points in the
// range unit written in mm with the maker's 201 sub-commands and read back,
// the direction bit both ways, the refusals before anything is sent, the
// even spread, the cancel and the ".utf" files, on the simulated level
// transmitter over a pseudo-terminal.
#include <filesystem>
#include <fstream>

#include "calibration_e2e_fixture.h"
#include "user_trim_table_fixture.h"
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// Fills the calibration table on the page and follows it into the simulated device and back, and
// into files. The table fixture gets the control ids of the two value columns, and the tests work
// with rows by index. MakerData returns request data with the sub-command at index 0, so the
// checks can follow the layout byte by byte. The flag byte links the steps: bit 2 marks the table
// as in force, and a write or a cancel clears bits 2 to 5 first.
constexpr int kCombo = 15010, kRead = 12059, kWrite = 12060, kCancelTrim = 17048;
constexpr int kDistribute = 17055, kLoad = 17053, kSave = 17054, kState = 19032, kHeld = 19033;
constexpr int kLower = 19035, kUpper = 17058;
// Index i is the same table row in this array and the two below. The ids do not rise evenly, so a
// row's control must be taken from the array, never computed from the first id.
constexpr int kCollected[11] = {15004, 15005, 15006, 2013, 2014, 2015, 30026, 15007, 19008, 19009, 15008};
constexpr int kReference[11] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
// The first entry, 2016, is also the id of the popup's OK button passed to Collect below; the
// window it is looked up in keeps the two apart.
constexpr int kCollect[11] = {2016, 3001, 19044, 19045, 19046, 19047, 30020, 30021, 30022, 30023, 30024};

class YvrelUserTrim : public UserTrimTableTest<YvrelPageTest> {
protected:
    YvrelUserTrim() : UserTrimTableTest(kCollected, kReference) {}
    // Path of a stored reference file, used both as the expected bytes of a save and as the input
    // of a load.
    static std::string Golden(const std::string& name) { return std::string(MARBOLT_TEST_DATA_DIR) + "/" + name; }
};

// Runs one table through its whole life: entry, collecting, writing in both directions, effect on
// the level, reading back and cancelling. Later parts build on the table that the last pass of the
// loop leaves in the device.
TEST_P(YvrelUserTrim, ThreePointsInMetresAreWrittenInMillimetresAndReadBack) {
    Level([](sim::LevelHartDevice& d) {
        d.state.rangeUnit = 45;  // m
        d.maker.trimFlags = 0x39;
        d.maker.trimDirections = 0x02;
        return 0;
    });
    size_t from = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 14, 15, 202, 202}));
    EXPECT_EQ(Text(page, 19034), Dict("unit_m"));
    EXPECT_EQ(Text(page, 19086), Dict("DIALOG4_STATIC_S10") + "(" + Dict("unit_m") + ")");
    // 0x39 has bits 0, 3, 4 and 5 set but not bit 2, and the page takes that as not calibrated.
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));

    // The popup gives the sensor's level in m; its value may be typed over.
    Select(page, kCombo, 1);
    Type(page, kReference[0], "1.5");
    from = sim.Requests().size();
    Collect(page, kCollect[0], "yvrel_user_collect_popup", {}, {}, 2016);
    EXPECT_EQ(LastData(from, 33), (sim::Bytes{4, 4, 4, 4}));
    const double raw = Level([](sim::LevelHartDevice& d) { return d.RawFloat1Mm(); });
    // The device works in mm and the page in m, hence the division by 1000; the tolerance of 0.001
    // m is 1 mm of level.
    EXPECT_NEAR(std::stod(Text(page, kCollected[0])), raw / 1000.0, 1e-3);

    // Rising collected values clear the direction bit, falling ones set it;
    // the other flag bits are carried.
    for (bool falling : {false, true}) {
        SCOPED_TRACE(falling);
        Level([falling](sim::LevelHartDevice& d) {
            d.maker.trimFlags = 0x39;
            // Starts each pass with the opposite of the expected direction, so the write has to
            // change it. Rising values go from 0x03 to 0x01, falling ones from 0x01 to 0x03; bit 0
            // stays as it was.
            d.maker.trimDirections = falling ? 0x01 : 0x03;
            return 0;
        });
        const std::vector<std::string> collected =
            falling ? std::vector<std::string>{"0.3", "0.2", "0.1"} : std::vector<std::string>{"0.1", "0.2", "0.3"};
        Fill(page, collected, {"1.5", "1", "0.5"});
        from = sim.Requests().size();
        // The 15 fetches the unit and the first 202 comes before the flags are changed. Five 201
        // requests carry the cleared flags, the count and three points; after another 202, three
        // more set the flags and finish.
        EXPECT_EQ(Write(page, {plat::IDYES}), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 202, 201, 201, 201}));
        const auto writes = MakerData(from, 201);
        ASSERT_EQ(writes.size(), 8u);
        EXPECT_EQ(writes[0][0], 0x00);
        // 0x39 & 0xC3 is 0x01: bits 2 to 5 go, bit 0 stays. The old table is thus out of force
        // before its points are overwritten.
        EXPECT_EQ(writes[0][1], 0x39 & 0xC3);
        // Sub-command 0x03 carries the number of points, padded with zeros to 18 bytes.
        EXPECT_EQ(writes[1], (sim::Bytes{0x03, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        for (int i = 0; i < 3; ++i) {
            const sim::Bytes& p = writes[2 + i];
            // A point is 0x05, its index, a zero byte and then three pairs of unit byte and float.
            // Bytes 3, 8 and 13 are the unit bytes, and the floats follow them at 4, 9 and 14.
            EXPECT_EQ((sim::Bytes{p[0], p[1], p[2], p[3], p[8], p[13]}), (sim::Bytes{0x05, uint8_t(i), 0, 12, 12, 12}));
            EXPECT_FLOAT_EQ(FloatAt(p, 4), std::stof(collected[i]) * 1000.0f);
            // Row 1 gives (1.5 - 0.5) * 1000 = 1000 mm. The references are the same in both
            // passes; only the collected values change direction.
            EXPECT_FLOAT_EQ(FloatAt(p, 9), (1.5f - 0.5f * i) * 1000.0f);
            EXPECT_EQ(FloatAt(p, 14), 0.0f);
        }
        EXPECT_EQ(writes[5][0], 0x00);
        // The 0x01 left after clearing, with bit 2 added, makes 0x05. It is sent only after all
        // the points.
        EXPECT_EQ(writes[5][1], 0x05);
        EXPECT_EQ(writes[5][2], falling ? 0x03 : 0x01);
        EXPECT_EQ(writes[6][0], 0xFB);
        EXPECT_EQ(writes[7][0], 0xFF);
        EXPECT_EQ(Text(page, kState), Dict("calibrated"));
        EXPECT_EQ(Text(page, kHeld), "3");
    }
    // The table acts on the level: a point's collected level reads as its
    // calibration value.
    Level([](sim::LevelHartDevice& d) {
        // 200 mm is the middle point in either pass, collected 0.2 m against reference 1 m, so the
        // corrected level must be 1000 mm.
        d.level.float1Mm = 200.0;
        d.level.levelWobbleMm = 0.0;
        EXPECT_NEAR(d.Float1Mm(), 1000.0, 1e-3);
        return 0;
    });

    // Read shows the device's table in the range unit.
    for (int i = 0; i < 3; ++i) Type(page, kReference[i], "");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{202, 202, 15, 202, 202, 202}));
    // The last three 202 requests fetch one point each, and the final one asks for index 2.
    EXPECT_EQ(MakerData(from, 202).back()[1], 2);
    const char* shown[3] = {"1.5", "1", "0.5"};
    for (int i = 0; i < 3; ++i) {
        // Compared as numbers, since the page may show trailing zeros.
        EXPECT_DOUBLE_EQ(std::stod(Text(page, kReference[i])), std::stod(shown[i])) << i;
        EXPECT_TRUE(Enabled(page, kCollect[i])) << i;
    }
    EXPECT_FALSE(Enabled(page, kCollect[3]));
    // The list starts at two points, so index 1 means 3.
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 1);
    Screenshot(page, "yvrel_user_trim_page");

    // Cancel: No sends nothing; Yes clears bits 2 to 5 and ends.
    plat::test::AnswerMessageBox(plat::IDNO);
    // The answer No ends it before even the flags are read.
    EXPECT_TRUE(ClickAndSettle(page, kCancelTrim).empty());
    plat::test::AnswerMessageBox(plat::IDYES);
    from = sim.Requests().size();
    // The flags are read afresh, written back without bits 2 to 5, and 0xFF closes as it does
    // after a table write.
    EXPECT_EQ(ClickAndSettle(page, kCancelTrim), (std::vector<int>{202, 201, 201}));
    const auto cancel = MakerData(from, 201);
    EXPECT_EQ(cancel[0][1], 0x05 & 0xC3);
    EXPECT_EQ(cancel[1][0], 0xFF);
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));
}

// The sixth field of a case is the traffic allowed. A missing count or an unparsable number is
// refused with nothing sent; the other cases need the range unit first and so send one 15, but
// never a 201.
TEST_P(YvrelUserTrim, RefusalsComeBeforeAnyTableRequest) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // The first case finds the count unchosen, as the entry leaves it.
    const Refusal cases[] = {
        {"no count", {}, {}, 49, {plat::IDOK}, {}, "MSG_S17"},
        {"special unit", {"1", "2"}, {"1", "2"}, 249, {plat::IDOK}, {15}, "MSG_S18"},
        {"empty collected", {"", "2"}, {"1", "2"}, 49, {plat::IDOK}, {15}, "MSG_S19"},
        {"no number", {"1", "2"}, {"1", "2x"}, 49, {plat::IDOK}, {}, "MSG_S19"},
        {"equal references", {"1", "2", "3"}, {"100", "200", "200"}, 49, {plat::IDOK}, {15}, "MSG_S20"},
        {"unordered collected", {"1", "3", "2"}, {"300", "200", "100"}, 49, {plat::IDOK}, {15}, "MSG_S20"},
        {"answered no", {"10", "20", "30"}, {"300", "200", "100"}, 49, {plat::IDNO}, {15}, "MSG_S21"},
    };
    ExpectRefusals(
        page, cases,
        [&](uint8_t unit) {
            // The unit is changed in the device only, so the page meets it through its own 15.
            Level([&](sim::LevelHartDevice& d) {
                d.state.rangeUnit = unit;
                return 0;
            });
        },
        [&](const char* key) { return BoxText(key); });
    // Confirms from the device's side that no refused case stored anything.
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.storeCount, 0u); return 0; });
}

TEST_P(YvrelUserTrim, SpreadSaveAndLoadOfUtfFiles) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    plat::test::AnswerMessageBox(plat::IDOK);
    // No count has been chosen yet, so there is nothing to spread over.
    Click(page, kDistribute);
    EXPECT_EQ(LastBoxText(), Dict("MSG_S24"));

    Select(page, kCombo, 3);  // 5 points
    Type(page, kLower, "0");
    Type(page, kUpper, "1000");
    Click(page, kDistribute);
    // Four steps between 0 and 1000 give 250 each. The end values show three decimals and the
    // computed ones four, and the comparison is by exact text.
    const char* spread[5] = {"0.000", "250.0000", "500.0000", "750.0000", "1000.000"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(page, kReference[i]), spread[i]) << i;

    // Saved whole over an older file of more points.
    const std::string path = folder.Dir() + "points.utf";
    {
        // The inner block closes the stream, so the old content is on disk before the page saves
        // over it.
        std::ofstream old(path, std::ios::binary);
        old << "[UTRIM_DATA]\r\nPOINTS=7\r\nPRESVAL5=9\r\nPRESVAL6=10\r\n";
    }
    plat::test::AnswerFileDialog(path);
    // Answers the question raised by the file that already exists.
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kSave);
    ASSERT_FALSE(plat::test::FileDialogs().empty());
    EXPECT_EQ(plat::test::FileDialogs().back().filter, "*.utf|*.utf|*.utf|*.utf||");
    // A byte comparison also catches leftovers of the old file, such as PRESVAL5 and PRESVAL6, and
    // changed line ends.
    EXPECT_EQ(ReadBytes(path), ReadBytes(Golden("yvrel_user_trim_points.utf")));

    // Files with a count outside 2 to 11 change nothing.
    for (const char* count : {"12", "1"}) {
        const std::string bad = folder.Dir() + "bad.utf";
        std::ofstream(bad, std::ios::binary) << "[UTRIM_DATA]\r\nPOINTS=" << count << "\r\nPRESVAL0=1\r\n";
        plat::test::AnswerFileDialog(bad);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, kLoad);
        EXPECT_EQ(LastBoxText(), Dict("MSG_S24")) << count;
        // The last spread value is still there, so the refused file did not touch the table.
        EXPECT_EQ(Text(page, kReference[4]), spread[4]) << count;
    }

    // Loaded into a page of 7 points: the file's 5, the rest emptied and off.
    Select(page, kCombo, 5);
    // Values in a row beyond the file's count and in a collected field, there to show that loading
    // clears what the file does not supply.
    Type(page, kReference[5], "1200");
    Type(page, kCollected[0], "3");
    plat::test::AnswerFileDialog(Golden("yvrel_user_trim_points.utf"));
    Click(page, kLoad);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(page, kReference[i]), spread[i]) << i;
        EXPECT_TRUE(Enabled(page, kCollect[i])) << i;
    }
    EXPECT_EQ(Text(page, kCollected[0]), "");
    EXPECT_EQ(Text(page, kReference[5]), "");
    EXPECT_FALSE(Enabled(page, kReference[5]));
    EXPECT_FALSE(Enabled(page, kCollect[5]));
}

// The table is placed in the device directly, with bit 2 set and two points, and protection is on
// before the page opens.
TEST_P(YvrelUserTrim, AWriteProtectedDeviceShowsTheTableOnly) {
    Level([](sim::LevelHartDevice& d) {
        d.maker.trimFlags = 0x04;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {100.0f, 150.0f};
        d.maker.user[1] = {900.0f, 950.0f};
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    ClickAndSettle(page, kRead);
    // The second number of a stored pair is the reference, so row 1 shows 950 and not 900.
    EXPECT_EQ(Text(page, kReference[1]), "950.0000");
    EXPECT_EQ(Text(page, kHeld), "2");
    for (int i = 0; i < 2; ++i) {
        // Both rows lie within the device's count, so it is the protection that locks them.
        EXPECT_FALSE(Enabled(page, kCollected[i])) << i;
        EXPECT_FALSE(Enabled(page, kReference[i])) << i;
        EXPECT_FALSE(Enabled(page, kCollect[i])) << i;
    }
    EXPECT_FALSE(Enabled(page, kWrite));
    EXPECT_FALSE(Enabled(page, kCancelTrim));
    EXPECT_TRUE(Enabled(page, kRead));
}

// The same reference file is compared in both runs, so the saved bytes must not depend on the
// language.
INSTANTIATE_TEST_SUITE_P(Languages, YvrelUserTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
