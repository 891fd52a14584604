// The ZomilV30 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated flowmeter of the older firmware, finds its section by
// the software revision and loads ZomilV30.so with the dynamic loader; the
// tree, every page's entry, and the pages that differ from ZomilV50's (the
// basic settings with the alarm settings, the monitor on command 33),
// driven in Chinese, English and Russian.
#include <algorithm>

#include "zomil_fixture.h"

namespace pagee2e {
namespace {

class ZomilV30Pages : public FlowmeterPageTest<sim::ZomilV30Device> {
protected:
    ZomilV30Pages() : FlowmeterPageTest("ZomilV30") {}
};

// Seven groups of 2, 1, 2, 2, 1, 1, 2 items, every title from the
// dictionary; the information page is item {3, 1} under TREE_MENU_3_1.
TEST_P(ZomilV30Pages, TheTreeWithoutTheAlarmOutput) {
    const host::HostMenuTables& m = host::Global().menu;
    EXPECT_EQ(host::Global().modelName, "ZomilV30");
    ASSERT_EQ(m.groupCount, 7);
    const int items[] = {2, 1, 2, 2, 1, 1, 2};
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(m.itemCount[g], items[g]);
        EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[g]), Dict(plat::SafeFormat("TREE_MENU_%d", g)));
        for (int i = 0; i < items[g]; ++i)
            EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[g][i]), Dict(plat::SafeFormat("TREE_MENU_%d_%d", g, i)))
                << g << "," << i;
    }
    EXPECT_FALSE(Dict("TREE_MENU_3_1").empty());
}

TEST_P(ZomilV30Pages, EveryPageEntersQuietly) {
    EnterQuietly({{0, 0, "float_properties"}, {0, 1, "range"}, {1, 0, "flow_calibration"}, {2, 0, "zero_trim"},
                  {2, 1, "current_trim"}, {3, 1, "information"}, {5, 0, "self_test"}, {6, 0, "review"},
                  {6, 1, "clone"}},
                 "zomilv30_");
}

// A fresh entry reads 15, 138, 162, 164, the flags and the cut-off, 202
// 0x40 and 239; the alarm settings show as the device has them, the
// cut-off mode is never set from the device.
TEST_P(ZomilV30Pages, BasicSettingsEntrySequence) {
    Zomil([](sim::ZomilV30Device& d) {
        d.zomil.alarmCurrentMode = 1;
        d.zomil.lowerLimitPercent = 12.5f;
        d.maker.faultDirection = 1;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    const auto sent = RequestsSince(entry);
    std::vector<int> commands;
    for (const auto& [c, data] : sent) commands.push_back(c);
    EXPECT_EQ(commands, (std::vector<int>{15, 138, 162, 164, 202, 202, 202, 239}));
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[6].second, Maker({0x40}, 5));
    EXPECT_EQ(Text(page, 15011), "Namur NE43");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15011)), 2);
    EXPECT_EQ(Text(page, 19100), Dict("高报警"));
    EXPECT_EQ(Text(page, 2014), "12.50000");
    EXPECT_EQ(Text(page, 2015), "90.00000");
    EXPECT_EQ(Text(page, 12116), "");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 12116)), 3);
    EXPECT_TRUE(Enabled(page, 12116));  // the cut-off is on
    Screenshot(page, "zomilv30_basic_settings");
    // Entered again: nothing is stale, nothing is read.
    const size_t again = sim.Requests().size();
    ASSERT_TRUE(Open(5, 0));
    ASSERT_TRUE(Entered(3, 0, 15005));
    EXPECT_EQ(CommandsSince(again), std::vector<int>{});
}

// Everything changed: the nine writes in the device's order, the alarm
// limits with their codes as read, the alarm current mode behind the guard.
TEST_P(ZomilV30Pages, BasicSettingsWriteInTheDevicesOrder) {
    Zomil([](sim::ZomilV30Device& d) {
        d.zomil.upperLimitCode = 7;
        d.zomil.lowerLimitCode = 3;
        return 0;
    });
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    Type(page, 15005, "80");
    Type(page, 2014, "15");
    Type(page, 15006, "3");
    Select(page, 19100, 1);
    Select(page, 12115, 1);
    Type(page, 2013, "4");
    Select(page, 15011, 1);
    Type(page, 2016, "2.5");
    Select(page, 2017, 0);  // protection on
    const size_t before = sim.Requests().size();
    EXPECT_EQ(ClickAndLog(page, 12060, 9), (std::vector<int>{35, 139, 34, 163, 165, 201, 201, 238, 169}));
    const auto sent = RequestsSince(before);
    ASSERT_EQ(sent.size(), 9u);
    std::vector<uint8_t> limits = Maker({7}, 3);
    for (const auto& part : {Float(90.0f), std::vector<uint8_t>{3}, Float(15.0f)})
        limits.insert(limits.end(), part.begin(), part.end());
    EXPECT_EQ(sent[1].second, limits);
    EXPECT_EQ(sent[3].second, std::vector<uint8_t>{1});
    std::vector<uint8_t> cutoff = Maker({0x0A, 0, 0, 0x39}, 6);
    const auto four = Float(4.0f);
    cutoff.insert(cutoff.end(), four.begin(), four.end());
    cutoff.resize(20, 0);
    EXPECT_EQ(sent[5].second, cutoff);
    EXPECT_EQ(sent[6].second, Maker({0x40, 1}, 20));
    Zomil([](sim::ZomilV30Device& d) {
        EXPECT_FLOAT_EQ(d.zomil.lowerLimitPercent, 15.0f);
        EXPECT_FLOAT_EQ(d.zomil.upperLimitPercent, 90.0f);
        EXPECT_EQ(d.zomil.upperLimitCode, 7);
        EXPECT_EQ(d.maker.faultDirection, 1);
        EXPECT_EQ(d.zomil.alarmCurrentMode, 1);
        EXPECT_FLOAT_EQ(d.zomil.cutoffPercent, 4.0f);
        EXPECT_EQ(d.state.writeProtect, 1);
        return 0;
    });
    for (int id : {2017, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {15011, 19100, 2014, 2015, 12116, 2013}) EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "zomilv30_basic_settings_protected");
}

// The cut-off mode goes nowhere itself: alone it has the shown value
// checked and written again (byte 3 stays 0), once; a value outside 0 to 20 is
// refused before anything is sent; switching the cut-off off disables the
// mode and the value together.
TEST_P(ZomilV30Pages, BasicSettingsCutoffMode) {
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    Select(page, 12116, 2);
    const size_t before = sim.Requests().size();
    EXPECT_EQ(ClickAndLog(page), std::vector<int>{201});
    const auto sent = RequestsSince(before);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].second.size(), 20u);
    EXPECT_EQ(sent[0].second[2], 0x0A);
    EXPECT_EQ(sent[0].second[3], 0);
    EXPECT_EQ(std::vector<uint8_t>(sent[0].second.begin() + 6, sent[0].second.begin() + 10), Float(3.0f));
    // Written: the choice stays on screen and is no change any more.
    EXPECT_EQ(Text(page, 12116), Dict("LIST5_2"));
    EXPECT_EQ(ClickAndLog(page, 12060, 0), std::vector<int>{});

    Zomil([](sim::ZomilV30Device& d) {
        d.zomil.cutoffPercent = 25.0f;  // as an older set-up left it
        return 0;
    });
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "25.000" && Settled(); }));
    Select(page, 12116, 0);
    EXPECT_EQ(ClickThroughBox(page, 12060, Dict("BASIC_DLG_MSG_S2")), std::vector<int>{});

    Select(page, 12114, 1);  // off
    EXPECT_FALSE(Enabled(page, 12116));
    EXPECT_FALSE(Enabled(page, 2013));
    Select(page, 12114, 0);
    EXPECT_TRUE(Enabled(page, 12116));
    EXPECT_TRUE(Enabled(page, 2013));
}

// A write that loses its 139 after the range shows "send_failed" and sends
// nothing after it.
TEST_P(ZomilV30Pages, BasicSettingsFailingHalfway) {
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    Type(page, 15005, "90");
    Type(page, 2015, "80");
    Select(page, 15011, 1);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 139));
    EXPECT_EQ(ClickThroughBox(page, 12060, Dict("send_failed")), (std::vector<int>{35, 139, 139, 139}));
    Zomil([](sim::ZomilV30Device& d) {
        EXPECT_EQ(d.zomil.alarmCurrentMode, 0);
        return 0;
    });
}

// The monitor on command 33: entry 4, 3, 1, 2; every poll 0, 1, 2, 4 then
// 5, 6, 7, 7; the range values in their own fields with automatic
// decimals and the range unit text whole.
TEST_P(ZomilV30Pages, MonitorPollsWithCommand33) {
    Zomil([](sim::ZomilV30Device& d) {
        d.zomil.floatWobblePercent = 0.0;
        d.zomil.floatPercent = 0.0;
        d.zomil.totalM3 = 12345.6789;
        d.state.rangeUnit = 123;  // "scf/min (SCFM)"
        d.state.lowerRange = 0.0;
        d.state.upperRange = d.BaseFromUnit(25.0, 123);
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12070).empty(); }));
    std::vector<std::vector<uint8_t>> codes;
    for (const auto& [command, data] : RequestsSince(entry)) {
        EXPECT_NE(command, 233);
        if (command == 33) codes.push_back(data);
    }
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], (std::vector<uint8_t>{4, 3, 1, 2}));
    EXPECT_EQ(codes[1], (std::vector<uint8_t>{0, 1, 2, 4}));
    EXPECT_EQ(codes[2], (std::vector<uint8_t>{5, 6, 7, 7}));
    EXPECT_EQ(Text(page, 12069), "0.000");
    EXPECT_EQ(Text(page, 12071), "25.00000");
    for (int id : {12061, 12075, 12077}) EXPECT_EQ(Text(page, id), "scf/min (SCFM)") << id;
    EXPECT_EQ(Text(page, 12070), "12345.679");
    EXPECT_EQ(Text(page, 12058), "m3");
    Screenshot(page, "zomilv30_monitor");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// A first request of a poll that fails: the second is not sent, the values
// go, the units stay, and no box.
TEST_P(ZomilV30Pages, MonitorFailedPollSendsNoSecondRequest) {
    // The failed cycle's wait in full: the emptied fields stay until the
    // next poll.
    plat::test::LimitPauses(-1);
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    const std::vector<int> values = {12063, 12085, 12117, 12068, 12069, 12071, 12070, 12072};
    std::vector<int> shown = values;
    shown.push_back(12077);
    // The emptied values last one poll: each sample is seen as the page
    // shows it, however late this thread looks.
    const MonitorSamples samples(page, shown);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12070).empty(); }));
    const size_t before = sim.Requests().size();
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 33, {0, 1, 2, 4}));
    ASSERT_TRUE(WaitFor([&] { return samples.GoodAfterFirstFailed() != nullptr; }));
    const MonitorSamples::Sample& lost = *samples.FirstFailed();
    for (int id : values) EXPECT_EQ(lost.texts.at(id), "") << id;
    EXPECT_EQ(lost.texts.at(12077), "m3/h");
    EXPECT_FALSE(samples.GoodAfterFirstFailed()->texts.at(12063).empty());
    const auto sent = RequestsSince(before);
    // The three unanswered tries of 0, 1, 2, 4, then the next poll's pair.
    std::vector<std::vector<uint8_t>> codes;
    for (const auto& [command, data] : sent)
        if (command == 33) codes.push_back(data);
    const std::vector<uint8_t> first = {0, 1, 2, 4}, second = {5, 6, 7, 7};
    const auto firstFailed = std::search_n(codes.begin(), codes.end(), 3, first);
    ASSERT_NE(firstFailed, codes.end());
    ASSERT_GE(codes.end() - firstFailed, 5);
    EXPECT_EQ(firstFailed[3], first);
    EXPECT_EQ(firstFailed[4], second);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

// The flow calibration page is ZomilV50's: a flow value file ZomilV50
// saved loads here, and saved again it is the same file.
TEST_P(ZomilV30Pages, FlowValueFilesOfZomilV50) {
    constexpr int kState = 2016, kLoad = 19101, kSave = 19103, kSecondFlow = 19022;
    const plat::HWND page = Entered(1, 0, kState);
    ASSERT_TRUE(page);
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/zomilv50_flows.ltf";
    const size_t before = sim.Requests().size();
    for (const auto& [button, file] : {std::pair{kLoad, golden}, std::pair{kSave, folder.Dir() + "flows.ltf"}}) {
        plat::test::ClearRecords();
        plat::test::AnswerFileDialog(file);
        Click(page, button);
        ASSERT_TRUE(WaitFor(Settled));
    }
    EXPECT_EQ(Text(page, kSecondFlow), "12.5");
    EXPECT_EQ(ReadBytes(folder.Dir() + "flows.ltf"), ReadBytes(golden));
    EXPECT_EQ(sim.Requests().size(), before);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV30Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
