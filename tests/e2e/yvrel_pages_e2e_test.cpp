// The Yvrel_UNICODE settings pages end to end: the program connected over a
// pseudo-terminal to the simulated level transmitter, the plug-in loaded by
// the dynamic loader, each page entered, read, written and read back.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

class YvrelPages : public YvrelPageTest {};

TEST_P(YvrelPages, RangePageReadsWritesAndChangesTheUnit) {
    size_t before = sim.Requests().size();
    plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 30026).empty() && Settled(); }));
    EXPECT_EQ(Text(page, 30026), "3000.000");
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 14, 15}));
    EXPECT_EQ(LastData(before, 169), (sim::Bytes{0, 0}));
    EXPECT_EQ(Text(page, 15005), Dict("unit_mm"));
    EXPECT_EQ(Text(page, 15010), Dict("unit_mm"));
    Screenshot(page, "yvrel_range_page");

    // A second entry finds everything valid; Read asks again.
    before = sim.Requests().size();
    ASSERT_TRUE(Open(3, 0));
    page = Open(0, 2);
    EXPECT_EQ(CommandsSince(before).back(), 169);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12059), (std::vector<int>{169, 14, 15}));

    // Only the URV typed: 35 carries it with the device's LRV, then 15.
    Type(page, 30026, "2500");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{35, 15}));
    sim::Bytes range{49};
    for (float f : {2500.0f, 0.0f})
        for (uint8_t b : FloatBytes(f)) range.push_back(b);
    EXPECT_EQ(LastData(before, 35), range);
    Level([](sim::LevelHartDevice& d) { EXPECT_DOUBLE_EQ(d.state.upperRange, 2500.0); return 0; });

    // The serial number: its three bytes hold 16777215, one more is refused
    // before anything goes out.
    Type(page, 15004, "16777216");
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("DIALOG2_MSG_S0"));
    Type(page, 15004, "16777215");
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{49}));
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.state.sensorSerial, 16777215u); return 0; });

    // A new unit goes at once, and everything in the range unit comes back in it.
    plat::test::ClearRecords();
    before = sim.Requests().size();
    Select(page, 15010, 1);  // cm
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30026) == "250.0000" && Settled(); })) << Text(page, 30026);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{44, 14, 15, 144, 144, 144, 144, 144, 144}));
    std::vector<sim::Bytes> codes;
    for (uint8_t c : {5, 6, 7, 8, 9, 10}) codes.push_back({c});
    EXPECT_EQ(AllData(before, 144), codes);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A unit the device refuses leaves the combo without a choice.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 44, 12));
    plat::test::AnswerMessageBox(plat::IDOK);
    Select(page, 15010, 0);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, 15010)), -1);
}

TEST_P(YvrelPages, RangePageOfAProtectedDeviceLocksOnlyTheSerialNumber) {
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 30026).empty() && Settled(); }));
    EXPECT_FALSE(Enabled(page, 15004));
    for (int id : {15010, 2015, 30026, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    // The device refuses the write; the operator is told, nothing is re-read.
    Type(page, 2015, "10");
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::vector<int> sent = ClickAndSettle(page, 12060);
    EXPECT_EQ(sent, (std::vector<int>{35}));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
}

TEST_P(YvrelPages, BasicSettingsReadEveryGroupAndWriteOnlyWhatChanged) {
    size_t before = sim.Requests().size();
    plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2017) == "21.000" && Settled(); })) << Text(page, 2017);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 15, 162, 164, 144, 144, 144, 144, 202, 144, 239, 189}));
    EXPECT_EQ(Text(page, 15007), Dict("valid"));
    EXPECT_EQ(Text(page, 2015), "LEV");
    EXPECT_EQ(Text(page, 15006), "1.000");
    // One float, CH2 on float 2: four display choices.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19092)), 4);
    EXPECT_EQ(Text(page, 19092), Dict("level"));
    Screenshot(page, "yvrel_basic_settings_page");

    // A second entry sends 169 alone; Read all but the CH2 source.
    ASSERT_TRUE(Open(3, 1));
    before = sim.Requests().size();
    page = Open(3, 0);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));
    EXPECT_EQ(ClickAndSettle(page, 12059), (std::vector<int>{169, 15, 162, 164, 144, 144, 144, 202, 144, 239, 189}));

    // The second display's decimals alone still write all four bytes; a
    // three-letter unit goes padded; the float 1 limit in the range unit.
    Select(page, 19095, 3);
    Type(page, 2015, "cm3");
    Type(page, 2013, "150");
    Select(page, 19096, 1);
    Type(page, 15006, "2.5");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{34, 145, 165, 238, 145}));
    EXPECT_EQ(LastData(before, 165), (sim::Bytes{2, 3, 3, 3}));
    const sim::Bytes unit = LastData(before, 238);
    ASSERT_EQ(unit.size(), 12u);
    EXPECT_EQ(sim::Bytes(unit.begin() + 2, unit.begin() + 7), (sim::Bytes{'c', 'm', '3', ' ', ' '}));
    const std::vector<sim::Bytes> params = AllData(before, 145);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(sim::Bytes(params[0].begin() + 2, params[0].begin() + 4), (sim::Bytes{5, 49}));
    EXPECT_EQ(sim::Bytes(params[1].begin() + 2, params[1].end()), (sim::Bytes{33, 1}));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_NEAR(d.state.dampingSeconds, 2.5, 1e-6);
        EXPECT_FLOAT_EQ(d.Parameter(5), 150.0f);
        EXPECT_EQ(d.Setting(33), 1);
        EXPECT_EQ(d.maker.lcd[3], 3);
        return 0;
    });
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    // Read back as the device has it.
    ClickAndSettle(page, 12059);
    EXPECT_EQ(Text(page, 2013), "150.000");
    EXPECT_EQ(Text(page, 2015), "cm3");
}

TEST_P(YvrelPages, BasicSettingsDampingServiceCodesAndAFailureHalfWay) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2017).empty() && Settled(); }));
    // 2863 (with a fraction) switches the device to HART 7 without an
    // answer: one attempt, its note, and the write goes on.
    plat::test::ClearRecords();
    Type(page, 15006, "2863.7");
    Select(page, 19100, 1);
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::vector<int> sent = ClickAndSettle(page, 12060);
    EXPECT_EQ(sent, (std::vector<int>{34, 163}));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("DIALOG9_MSG_S1"));
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("note"));

    // A failure half-way: the limit goes in, the display's answers are
    // lost; nothing after it is sent.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 165));
    Type(page, 2014, "2800");
    Select(page, 19093, 0);
    Type(page, 2016, "3.650");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145, 165, 165, 165}));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_FLOAT_EQ(d.Parameter(6), 2800.0f);
        EXPECT_FLOAT_EQ(d.maker.alarmLowMa, 3.7f);
        return 0;
    });

    // A failed read stops at once: a lost 15 is not hidden by later reads.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12059), (std::vector<int>{169, 15, 15, 15}));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
}

TEST_P(YvrelPages, BasicSettingsBackupAndRestoreAndTheirProtection) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2017).empty() && Settled(); }));
    // Backup after yes: 240 with the guard.
    plat::test::AnswerMessageBox(plat::IDYES);
    size_t before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19045), (std::vector<int>{240}));
    EXPECT_TRUE(Level([](sim::LevelHartDevice& d) { return d.HasLevelBackup(); }));
    // A changed damping, then the restore: 3917 once, the note, a full re-read.
    Level([](sim::LevelHartDevice& d) { d.state.dampingSeconds = 9.0; return 0; });
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Click(page, 19044);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 239) == 1 && Settled(); }));
    const std::vector<int> restore = CommandsSince(before);
    ASSERT_GE(restore.size(), 3u);
    EXPECT_EQ(restore[0], 34);
    EXPECT_EQ(restore[1], 169);
    EXPECT_EQ(Count(restore, 34), 1u);
    EXPECT_EQ(LastData(before, 34), FloatBytes(3917.0f));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, Dict("DIALOG9_MSG_S3"));
    EXPECT_EQ(Text(page, 15006), "1.000");

    // While a page operation runs the two buttons do nothing.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 169, 0, 1500));
    before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return plat::test::PostsPending() || !Idle(); }, 2000));
    ClickWhileRunning(page, 19045);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Count(CommandsSince(before), 240), 0u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A protected device: the custom unit and the backup are locked, Write is not.
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    ClickAndSettle(page, 12059);
    for (int id : {2015, 30026, 19045}) EXPECT_FALSE(Enabled(page, id)) << id;
    for (int id : {12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
}

TEST_P(YvrelPages, BasicSettingsDisplayChoicesFollowTheFloats) {
    Level([](sim::LevelHartDevice& d) {
        d.level.magnetBlock[4] = 2;
        d.level.parameters[33].first = 1;
        d.level.parameters[36].first = 1;
        return 0;
    });
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2017).empty() && Settled(); }));
    const plat::HWND combo = plat::GetDlgItem(page, 19094);
    ASSERT_EQ(plat::ComboGetCount(combo), 7);
    const std::vector<std::string> keys = {"current", "percent", "level_f1_f2", "temperature", "level_f2", "current_f2",
                                           "percent_f2"};
    const std::vector<int> codes = {0, 1, 2, 3, 9, 7, 8};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(plat::ComboGetLBText(combo, i), Dict(keys[i])) << i;
        EXPECT_EQ(static_cast<int>(plat::ComboGetItemData(combo, i)), codes[i]) << i;
    }
}

TEST_P(YvrelPages, InformationPageWritesWhatChangedAndRefusesWhatWouldNotFit) {
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 19009) == "FL-50" && Settled(); })) << Text(page, 19009);
    // 169 has read the write protection: no 15.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 7, 12, 13, 16, 128, 172}));
    EXPECT_EQ(plat::Trim(Text(page, 15004)), "LT-100");
    EXPECT_EQ(Text(page, 15006), "2024");
    EXPECT_EQ(Text(page, 15008), "2025");
    EXPECT_EQ(Text(page, 19011), "03");
    EXPECT_EQ(Text(page, 19012), "15");
    EXPECT_EQ(Text(page, 15011), Dict("InstallationForm_S1"));
    Screenshot(page, "yvrel_information_page");

    // The message alone: 17 only.
    Type(page, 2014, "TANK 4");
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{17}));
    // The tag: 18 with the descriptor and date as shown.
    Type(page, 15004, "LT-200");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{18}));
    const sim::Bytes tag = LastData(before, 18);
    ASSERT_EQ(tag.size(), 21u);
    EXPECT_EQ(sim::Bytes(tag.begin() + 18, tag.end()), (sim::Bytes{21, 12, 124}));
    // Factory year 2023, QC inspector shorter than 8: padded.
    Type(page, 15008, "2023");
    Type(page, 19008, "QA");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{173}));
    const sim::Bytes factory = LastData(before, 173);
    ASSERT_EQ(factory.size(), 22u);
    EXPECT_EQ(sim::Bytes(factory.begin(), factory.begin() + 9), (sim::Bytes{'Q', 'A', ' ', ' ', ' ', ' ', ' ', ' ', 23}));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.state.message, "TANK 4");
        EXPECT_EQ(d.state.tag, "LT-200");
        EXPECT_EQ(d.level.dates[0], 23);
        return 0;
    });
    EXPECT_EQ(Text(page, 15008), "2023");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // Values that would wrap in their bytes are refused before anything goes.
    struct Refusal {
        int id;
        const char* text;
        const char* key;
    };
    for (const Refusal& r : {Refusal{15005, "16777216", "DIALOG10_MSG_S1"}, {15006, "24", "DIALOG10_MSG_S0"},
                             {15006, "2156", "DIALOG10_MSG_S0"}, {15008, "2256", "DIALOG10_MSG_S0"},
                             {19014, "13", "DIALOG10_MSG_S0"}}) {
        SCOPED_TRACE(r.text);
        ClickAndSettle(page, 12059);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, r.id, r.text);
        EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(r.key));
    }
    // The largest final assembly number goes in its three bytes.
    ClickAndSettle(page, 12059);
    Type(page, 15005, "16777215");
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{19}));
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.state.finalAssembly, 16777215u); return 0; });

    // A failure half-way: 19 goes, 17 is lost; 129 is not sent, and the
    // page shows the device's values again.
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 17));
    Type(page, 15005, "42");
    Type(page, 2014, "LOST");
    Select(page, 15011, 3);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{19, 17, 17, 17}));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    EXPECT_EQ(Text(page, 15011), Dict("InstallationForm_S1"));
    EXPECT_EQ(Text(page, 15005), "42");
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
