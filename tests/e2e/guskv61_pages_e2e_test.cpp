// The GuskV61 settings pages end to end: the program connected over a
// pseudo-terminal to the simulated transmitter, the plug-in loaded by the
// dynamic loader; range, basic settings, information and second float
// entered, read, written and read back. No page reads the access state:
// this device's 169 switches its write protection.
#include "guskv61_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

class GuskV61Pages : public LevelPageTest {
protected:
    GuskV61Pages() : LevelPageTest("GuskV61") {}
    plat::HWND Entered(int group, int item, int valueId) {
        const plat::HWND page = Open(group, item);
        if (!page) return nullptr;
        EXPECT_TRUE(WaitFor([&] { return !Text(page, valueId).empty() && Settled(); }));
        return page;
    }
    static auto Boxes() { return plat::test::MessageBoxes(); }
};

TEST_P(GuskV61Pages, RangeReadsWritesAndRefusesASerialBeyondThreeBytes) {
    size_t before = sim.Requests().size();
    plat::HWND page = Entered(0, 1, 30026);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{14, 15}));
    EXPECT_EQ(Text(page, 30026), "3000.000");
    EXPECT_EQ(Text(page, 15005), Dict("unit_mm"));
    Screenshot(page, "guskv61_range_page");

    // Entered again with every record valid: nothing is sent.
    ASSERT_TRUE(Open(3, 1));
    before = sim.Requests().size();
    page = Open(0, 1);
    EXPECT_TRUE(CommandsSince(before).empty());

    // The lower value alone: 35 with the unchanged upper value, then 15.
    Type(page, 2015, "100");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{35, 15}));
    EXPECT_EQ(LastData(before, 35), Cat(Cat({49}, FloatBytes(3000.0f)), FloatBytes(100.0f)));

    plat::test::ClearRecords();
    Type(page, 15004, "16777216");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Dict("DIALOG2_MSG_S0"));
    EXPECT_EQ(Boxes()[0].caption, Dict("error"));

    // A unit change goes at once and re-reads what is a length.
    before = sim.Requests().size();
    Select(page, 15010, 2);  // m
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30026) == "3.00000" && Settled(); })) << Text(page, 30026);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{44, 14, 15, 144, 144, 144, 144, 144, 144}));
}

TEST_P(GuskV61Pages, RangeOfAProtectedDeviceLocksOnlyTheSerialNumber) {
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    const plat::HWND page = Entered(0, 1, 30026);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Enabled(page, 15004));
    for (int id : {15010, 2015, 30026, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    // The device refuses the range while protected: the box, no read-back.
    Type(page, 2015, "10");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{35}));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, Dict("error"));
}

TEST_P(GuskV61Pages, BasicSettingsReadTwelveGroupsAndWriteProtectionFirstAndLast) {
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    size_t before = sim.Requests().size();
    plat::HWND page = Entered(3, 0, 2017);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 162, 164, 144, 144, 144, 144, 202, 144, 239, 189, 144}));
    EXPECT_EQ(AllData(before, 144), (std::vector<sim::Bytes>{{36}, {5}, {6}, {33}, {32}, {38}}));
    EXPECT_EQ(Text(page, 15011), Dict("on"));
    EXPECT_EQ(Text(page, 19101), Dict("list_fault_output_0"));
    // Protected: the custom unit and the backup are locked, Write is not.
    for (int id : {2015, 30026, 19045}) EXPECT_FALSE(Enabled(page, id)) << id;
    for (int id : {15011, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    // One float, CH2 on float 2: four display choices.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19092)), 4);

    // Protection off with a damping and the fault output: 169 {0} first.
    Select(page, 15011, 1);  // off
    Type(page, 15006, "2.5");
    Select(page, 19101, 1);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169, 34, 145}));
    EXPECT_EQ(LastData(before, 169), (sim::Bytes{0}));
    EXPECT_EQ(LastData(before, 145), (sim::Bytes{0x5A, 0xC3, 38, 1}));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.state.writeProtect, 0);
        EXPECT_DOUBLE_EQ(d.state.dampingSeconds, 2.5);
        EXPECT_EQ(d.Setting(38), 1);
        return 0;
    });
    for (int id : {2015, 30026, 19045}) EXPECT_TRUE(Enabled(page, id)) << id;

    // Protection on with a current alarm: 169 {1} last.
    Select(page, 15011, 0);  // on
    Select(page, 19100, 1);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{163, 169}));
    EXPECT_EQ(LastData(before, 169), (sim::Bytes{1}));
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return int{d.state.writeProtect}; }), 1);
    Screenshot(page, "guskv61_basic_settings_page");
}

TEST_P(GuskV61Pages, BasicSettingsServiceNotesWithoutAReplyAndAFailureHalfWay) {
    const plat::HWND page = Entered(3, 0, 2017);
    ASSERT_TRUE(page);
    // 2863 switches to HART 7: the device does not answer, the note shows
    // and the write goes on.
    plat::test::ClearRecords();
    Type(page, 15006, "2863");
    Select(page, 19096, 1);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{34, 145}));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Dict("DIALOG9_MSG_S1"));
    EXPECT_EQ(Boxes()[0].caption, Dict("note"));

    // A lost 165: the limit went in before it, nothing goes after it.
    plat::test::ClearRecords();
    ClickAndSettle(page, 12059);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 165));
    Type(page, 2014, "2800");
    Select(page, 19093, 0);
    Type(page, 2016, "3.650");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145, 165, 165, 165}));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Dict("send_failed"));
    EXPECT_FLOAT_EQ(Level([](sim::LevelHartDevice& d) { return d.Parameter(6); }), 2800.0f);

    // A lost 15 ends the read at once: the later groups do not hide it.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12059), (std::vector<int>{15, 15, 15}));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Dict("send_failed"));
}

// The restore marks the records stale but 25 of them: the page's re-read
// skips the CH2 source, the currents and the fault output.
TEST_P(GuskV61Pages, BackupRestoreAndTheRecordsTheRestoreKeeps) {
    const plat::HWND page = Entered(3, 0, 2017);
    ASSERT_TRUE(page);
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, 19045), (std::vector<int>{240}));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    size_t before = sim.Requests().size();
    Click(page, 19044);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 239) == 1 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 15, 162, 164, 144, 144, 144, 202, 144, 239}));
    EXPECT_EQ(AllData(before, 144), (std::vector<sim::Bytes>{{5}, {6}, {33}, {32}}));
    EXPECT_EQ(LastData(before, 34), FloatBytes(3917.0f));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, Dict("DIALOG9_MSG_S3"));

    // While a page operation runs the backup does nothing.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 15, 0, 1500));
    before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return plat::test::PostsPending() || !Idle(); }, 2000));
    ClickWhileRunning(page, 19045);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Count(CommandsSince(before), 240), 0u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(GuskV61Pages, BasicSettingsDisplayListsOfFourToSeven) {
    struct Case {
        uint8_t floats, source, outputMode;
        std::vector<int> codes;
        const char* level;
    };
    const Case cases[] = {
        {1, 0, 0, {0, 1, 2, 3}, "level"},
        {1, 1, 0, {0, 1, 2, 3, 7, 8}, "level"},
        {2, 1, 1, {0, 1, 2, 3, 9, 7, 8}, "level_f1_f2"},
        {2, 0, 0, {0, 1, 2, 3, 9, 7, 8}, "level_f1"},
        {2, 2, 0, {0, 1, 2, 3, 9}, "level_f1"},
    };
    plat::HWND page = Entered(3, 0, 2017);
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.size());
        Level([&](sim::LevelHartDevice& d) {
            d.level.magnetBlock[4] = c.floats;
            d.level.parameters[33].first = c.outputMode;
            d.level.parameters[36].first = c.source;
            return 0;
        });
        ClickAndSettle(page, 12059);
        const plat::HWND combo = plat::GetDlgItem(page, 19094);
        ASSERT_EQ(plat::ComboGetCount(combo), static_cast<int>(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(static_cast<int>(plat::ComboGetItemData(combo, static_cast<int>(i))), c.codes[i]) << i;
        EXPECT_EQ(plat::ComboGetLBText(combo, 2), Dict(c.level));
    }
}

TEST_P(GuskV61Pages, InformationWritesWhatChangedAndRefusesBadDates) {
    size_t before = sim.Requests().size();
    const plat::HWND page = Entered(3, 1, 19009);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 7, 12, 13, 20, 16, 128, 172}));
    EXPECT_EQ(Text(page, 12112), "LEVEL TRANSMITTER");
    EXPECT_EQ(Text(page, 15008), "2025");
    Screenshot(page, "guskv61_information_page");

    // The message alone is 17 alone; the long tag 22, padded to 32.
    Type(page, 2014, "TANK 4");
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{17}));
    Type(page, 12112, "SECOND TANK");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{22}));
    sim::Bytes longTag = {'S', 'E', 'C', 'O', 'N', 'D', ' ', 'T', 'A', 'N', 'K'};
    longTag.resize(32, ' ');
    EXPECT_EQ(LastData(before, 22), longTag);
    EXPECT_EQ(Text(page, 12112), "SECOND TANK");
    // A factory year of 2024 goes as 24, month 1 as 0.
    Type(page, 15008, "2024");
    Type(page, 19011, "01");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{173}));
    const sim::Bytes factory = LastData(before, 173);
    ASSERT_EQ(factory.size(), 22u);
    EXPECT_EQ(factory[8], 24);
    EXPECT_EQ(factory[9], 0);
    EXPECT_EQ(Text(page, 15008), "2024");
    EXPECT_TRUE(Boxes().empty());

    // Dates and numbers their bytes cannot hold are refused, nothing sent.
    struct Refusal {
        int id;
        const char* text;
        const char* key;
    };
    for (const Refusal& r : {Refusal{2015, "13", "DIALOG10_MSG_S0"}, {15006, "24", "DIALOG10_MSG_S0"},
                             {15006, "2156", "DIALOG10_MSG_S0"}, {15008, "2256", "DIALOG10_MSG_S0"},
                             {19083, "32", "DIALOG10_MSG_S0"}, {15005, "16777216", "DIALOG10_MSG_S1"}}) {
        SCOPED_TRACE(r.text);
        ClickAndSettle(page, 12059);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, r.id, r.text);
        EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Dict(r.key));
    }

    // A failure half-way: 18 goes in, 22 is lost, 19 is not sent.
    ClickAndSettle(page, 12059);
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 22));
    Type(page, 15004, "LT-62");
    Type(page, 12112, "LOST");
    Type(page, 15005, "42");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{18, 22, 22, 22}));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Dict("send_failed"));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.state.tag, "LT-62");
        EXPECT_NE(d.state.finalAssembly, 42u);
        return 0;
    });
}

TEST_P(GuskV61Pages, SecondFloatRefusesAnEmptyLevelAndWritesWithEachUnit) {
    size_t before = sim.Requests().size();
    plat::HWND page = Entered(0, 2, 19008);
    ASSERT_TRUE(page);
    std::vector<sim::Bytes> codes;
    for (uint8_t c : {36, 32, 7, 8, 9, 10, 11, 12, 13, 14, 15}) codes.push_back({c});
    EXPECT_EQ(CommandsSince(before).front(), 15);
    EXPECT_EQ(AllData(before, 144), codes);
    EXPECT_EQ(Text(page, 17087), "degC");  // the unit the high alarm came with
    Screenshot(page, "guskv61_second_float_page");

    // The lower value cleared: its message, nothing sent, even with another change.
    plat::test::ClearRecords();
    Type(page, 15004, "");
    Type(page, 15005, "1900");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Dict("DIALOG3_MSG_S0"));

    // The mode alone: 145 {36, 1}; then the temperature half is enabled.
    ClickAndSettle(page, 12059);
    Select(page, 15010, 1);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145}));
    EXPECT_EQ(LastData(before, 145), (sim::Bytes{0x5A, 0xC3, 36, 1}));
    EXPECT_TRUE(Enabled(page, 19008));
    EXPECT_FALSE(Enabled(page, 15004));
    // The temperature high alarm alone: the unit it came with.
    Type(page, 19008, "75");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145}));
    EXPECT_EQ(LastData(before, 145), Cat({0x5A, 0xC3, 15, 32}, FloatBytes(75.0f)));
}

INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
