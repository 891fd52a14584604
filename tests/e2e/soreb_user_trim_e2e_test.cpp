// The Soreb_UNICODE user calibration end to end: points in percent of the
// trim range collected from the simulated float transmitter, written with
// the maker's 201 sub-commands and read back, the direction bit, the
// refusals before anything is sent, the trim range and the ".utf" files.
#include <filesystem>
#include <fstream>

#include "calibration_e2e_fixture.h"
#include "soreb_fixture.h"
#include "user_trim_table_fixture.h"

namespace pagee2e {
namespace {

constexpr int kCombo = 15010, kRead = 12069, kWrite = 12068, kState = 19032, kHeld = 19033;
constexpr int kDistribute = 17055, kLoad = 17053, kSave = 17054, kLower = 19035, kUpper = 17058;
constexpr int kRange = 19036, kReadRange = 17057, kWriteRange = 17056;
// These three tables are parallel: index i in each names the same calibration point, so an
// insertion or reorder must be made in all of them. The control ids are not consecutive, so they
// cannot be computed from the first one.
constexpr int kCollected[16] = {15004, 15005, 15006, 2013,  2014,  2015,  15009, 19007,
                                19008, 19009, 19010, 19011, 19012, 19013, 19014, 19015};
constexpr int kReference[16] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022,
                                19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030};
constexpr int kCollect[16] = {2016,  3001,  19044, 19045, 19046, 19047, 19048, 19049,
                              19050, 19051, 19052, 19053, 19054, 19055, 19056, 19057};

class SorebUserTrim : public UserTrimTableTest<SorebLevelPageTest> {
protected:
    SorebUserTrim() : UserTrimTableTest(kCollected, kReference, kWrite) {}
    void SetUp() override {
        UserTrimTableTest::SetUp();
        // With no wobble a collected value can be compared with the level that was set to within
        // 1e-3.
        Soreb([](sim::SorebDevice& d) { d.level.levelWobbleMm = 0.0; });
    }
    // The full request sequence of one successful write, as a function of the point count: a fixed
    // head, one 201 per point, then a fixed tail. The 201s alone number points + 5, so 5 points
    // give 10 and 3 points give 8.
    static std::vector<int> WriteCommands(int points) {
        std::vector<int> c = {15, 202, 201, 201};
        for (int i = 0; i < points; ++i) c.push_back(201);
        for (int x : {202, 201, 201, 201}) c.push_back(x);
        return c;
    }
};

TEST_P(SorebUserTrim, FivePointsCollectedWrittenAndReadBack) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // Only the two ends of the entry sequence are pinned. The closing 144 with selector 4 reads
    // the trim range, the same selector that a 145 uses to write it.
    std::vector<int> entry = CommandsSince(from);
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.front(), 169);
    EXPECT_EQ(entry.back(), 144);
    EXPECT_EQ(LastData(from, 144), sim::Bytes{4});
    EXPECT_EQ(Text(page, 19034), "%");
    EXPECT_EQ(Text(page, kUpper), "100.000");
    EXPECT_EQ(Text(page, kRange), "3000.000");
    EXPECT_EQ(Text(page, kState), Dict("not_trimed"));
    // The list starts at 2 points and ends at 16, hence 15 entries, and index k stands for k + 2
    // points: index 3 is 5 points.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 15);

    // Five points spread evenly with 3 decimals, each collected at its own
    // level.
    Select(page, kCombo, 3);
    Click(page, kDistribute);
    // The spacing is 100 / (5 - 1) = 25 percent, so the rows read 0.000, 25.000, up to 100.000.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(page, kReference[i]), plat::FormatDouble("%.3f", 25.0 * i)) << i;
    for (int i = 0; i < 5; ++i) {
        // The device level must change before each collect, because the row takes what the
        // transmitter measures at that moment: 500, 1000, 1500, 2000 and 2500 mm.
        Soreb([i](sim::SorebDevice& d) { d.level.float1Mm = 500.0 + 500.0 * i; });
        from = sim.Requests().size();
        Collect(page, kCollect[i], i == 0 ? "soreb_user_collect_popup" : "", {}, {}, 2016);
        EXPECT_EQ(LastData(from, 33), (sim::Bytes{4, 0, 1, 2}));
        EXPECT_NEAR(std::stod(Text(page, kCollected[i])), 500.0 + 500.0 * i, 1e-3) << i;
    }
    from = sim.Requests().size();
    EXPECT_EQ(Write(page, {plat::IDYES}), WriteCommands(5));
    // Order of the ten payloads for n = 5: 0 and 1 come ahead of the points, with the count in 1;
    // 2 to 6 are the points; 7 is the flag write at index 2 + n; 8 and 9 close the sequence.
    const auto writes = MakerData(from, 201);
    ASSERT_EQ(writes.size(), 10u);
    EXPECT_EQ(writes[1][0], 0x03);
    EXPECT_EQ(writes[1][1], 5);
    for (int i = 0; i < 5; ++i) {
        const sim::Bytes& p = writes[2 + i];
        // Point layout: sub-command, zero-based index, a zero byte, then three groups of one code
        // byte and a four-byte float. The floats therefore start at 4, 9 and 14 and hold the
        // collected value, the percentage and zero.
        EXPECT_EQ((sim::Bytes{p[0], p[1], p[2], p[3], p[8], p[13]}), (sim::Bytes{0x05, uint8_t(i), 0, 12, 12, 12}));
        EXPECT_FLOAT_EQ(FloatAt(p, 4), 500.0f + 500.0f * i);
        EXPECT_FLOAT_EQ(FloatAt(p, 9), 25.0f * i);
        EXPECT_EQ(FloatAt(p, 14), 0.0f);
    }
    EXPECT_EQ(writes[7][0], 0x00);
    EXPECT_TRUE(writes[7][1] & 0x04);
    // The direction bit stays clear because the collected values climb from 500 to 2500 while the
    // percentages climb too.
    EXPECT_FALSE(writes[7][2] & 0x02) << "rising";
    EXPECT_EQ(writes[8][0], 0xFB);
    EXPECT_EQ(writes[9][0], 0xFF);
    EXPECT_EQ(Text(page, kState), Dict("trimed"));
    EXPECT_EQ(Text(page, kHeld), "5");
    // The table acts on the level: 1500 mm is 50 % of the 3000 mm range.
    Soreb([](sim::SorebDevice& d) {
        d.level.float1Mm = 1500.0;
        EXPECT_NEAR(d.Float1Mm(), 1500.0, 1e-3);
        // This is the check that tells the table from a plain pass-through: 1000 mm is the second
        // collected point, worth 25 %, and 25 % of 3000 mm is 750 mm. 1500 mm maps onto itself and
        // would pass without a table.
        d.level.float1Mm = 1000.0;
        EXPECT_NEAR(d.Float1Mm(), 750.0, 1e-3);
    });

    // Read shows the device's table.
    for (int i = 0; i < 5; ++i) Type(page, kReference[i], "");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{202, 202, 15, 202, 202, 202, 202, 202}));
    // The fields were emptied before the read, so matching numbers can only have come from the
    // device.
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(std::stod(Text(page, kReference[i])), 25.0 * i) << i;
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    Screenshot(page, "soreb_user_trim_page");

    // Falling collected values set bit 1 of the second flag byte.
    Fill(page, {"900", "600", "300"}, {"0", "50", "100"});
    from = sim.Requests().size();
    EXPECT_EQ(Write(page, {plat::IDYES}), WriteCommands(3));
    // With 3 points the flag write sits at index 2 + 3 = 5.
    EXPECT_TRUE(MakerData(from, 201)[5][2] & 0x02);
    EXPECT_TRUE(Soreb([](sim::SorebDevice& d) { return d.maker.trimDirections & 0x02; }));

    // A flag read the device refuses ends the write before a flag write.
    Fill(page, {"100", "200"}, {"0", "100"});
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 202, 7));
    // Answers are queued in the order the boxes appear: Yes to the write question, then OK to the
    // failure message.
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{15, 202}));
}

TEST_P(SorebUserTrim, RefusalsComeBeforeAnyTableRequest) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // Each row gives the collected values, the calibration values, the range unit, the box
    // answers, the commands expected and the message key. Without a count nothing is sent at all;
    // the others get as far as the 15 that reads the unit. The last row has rising against falling
    // values, which passes the order check and reaches the question.
    const Refusal cases[] = {
        {"no count", {}, {}, 49, {plat::IDOK}, {}, "MSG_S17"},
        {"special unit", {"1", "2"}, {"1", "2"}, 253, {plat::IDOK}, {15}, "MSG_S18"},
        {"empty collected", {"", "2"}, {"1", "2"}, 49, {plat::IDOK}, {15}, "MSG_S19"},
        {"equal calibration values", {"1", "2", "3"}, {"10", "20", "20"}, 49, {plat::IDOK}, {15}, "MSG_S20"},
        {"unordered collected", {"1", "3", "2"}, {"30", "20", "10"}, 49, {plat::IDOK}, {15}, "MSG_S20"},
        {"answered no", {"10", "20", "30"}, {"30", "20", "10"}, 49, {plat::IDNO}, {15}, "MSG_S21"},
    };
    ExpectRefusals(
        page, cases, [&](uint8_t unit) { Soreb([&](sim::SorebDevice& d) { d.state.rangeUnit = unit; }); },
        [&](const char* key) { return Dict(key); });
    // Collect without a calibration value: no popup.
    Type(page, kReference[0], "");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollect[0]);
    EXPECT_EQ(LastBoxText(), Dict("MSG_S23"));
}

TEST_P(SorebUserTrim, TrimRangeAndUtfFiles) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // The trim range: unchanged sends nothing, 0 and -1 are refused.
    EXPECT_TRUE(ClickAndSettle(page, kWriteRange).empty());
    for (const char* refused : {"0", "-1", "x"}) {
        Type(page, kRange, refused);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWriteRange).empty()) << refused;
        EXPECT_EQ(LastBoxText(), Dict("DIALOG3_MSG_S0"));
    }
    Type(page, kRange, "2500");
    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWriteRange), std::vector<int>{145});
    // The range goes out as selector 4, a unit byte and the float; reading it back afterwards
    // shows that the device took it.
    EXPECT_EQ(LastData(from, 145), Cat(Guarded({4, 49}), FloatBytes(2500.0f)));
    EXPECT_EQ(ClickAndSettle(page, kReadRange), std::vector<int>{144});
    EXPECT_EQ(Text(page, kRange), "2500.000");

    // Saved into a file that keeps its other keys; loaded as typed.
    Select(page, kCombo, 2);  // 4 points
    for (int i = 0; i < 4; ++i) Type(page, kReference[i], std::to_string(10 * i) + ".5");
    const std::string path = folder.Dir() + "points.utf";
    std::ofstream(path, std::ios::binary) << "[NOTES]\r\nWHO=engineer\r\n";
    plat::test::AnswerFileDialog(path);
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kSave);
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("WHO=engineer"), std::string::npos);
    EXPECT_NE(saved.find("POINTS=4"), std::string::npos);
    EXPECT_NE(saved.find("PRESVAL3=30.5"), std::string::npos);
    // Keys count from zero, so 4 points end at PRESVAL3 and a PRESVAL4 would mean an unused row
    // was saved.
    EXPECT_EQ(saved.find("PRESVAL4"), std::string::npos);
    for (int i = 0; i < 4; ++i) Type(page, kReference[i], "");
    // Another count is chosen and the fields are blanked first, so the load has to restore both.
    Select(page, kCombo, 6);
    plat::test::AnswerFileDialog(path);
    Click(page, kLoad);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 2);
    // The text returns as "10.5", not reformatted to three decimals.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(page, kReference[i]), std::to_string(10 * i) + ".5") << i;
    EXPECT_FALSE(Enabled(page, kReference[4]));
    // Counts outside 2 to 16 change nothing.
    for (const char* count : {"17", "1"}) {
        const std::string bad = folder.Dir() + "bad.utf";
        std::ofstream(bad, std::ios::binary) << "[UTRIM_DATA]\r\nPOINTS=" << count << "\r\nPRESVAL0=1\r\n";
        plat::test::AnswerFileDialog(bad);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, kLoad);
        EXPECT_EQ(LastBoxText(), Dict("MSG_S24")) << count;
        // The rejected file carries PRESVAL0=1, so a still visible "0.5" proves that the count is
        // checked before any row is filled.
        EXPECT_EQ(Text(page, kReference[0]), "0.5") << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebUserTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
