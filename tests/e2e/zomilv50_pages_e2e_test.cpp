// The ZomilV50 settings, alarm, zero trim and monitor pages end to end: the
// host, the loaded ZomilV50.so and the simulated flowmeter over a
// pseudo-terminal; each page entered, read, written, read back and failing
// half-way, with the requests in the device's order.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "marbolt/maker_values.h"
#include "zomil_fixture.h"

namespace pagee2e {
namespace {

namespace mk = marbolt::maker;

class ZomilV50Settings : public FlowmeterPageTest<sim::ZomilV50Device> {
protected:
    ZomilV50Settings() : FlowmeterPageTest("ZomilV50") {}
};

// Basic settings: protection off goes first and on goes last, the other
// changes in between in the device's order.
TEST_P(ZomilV50Settings, BasicSettingsWriteInTheDevicesOrder) {
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), "m3/h");
    EXPECT_EQ(Text(page, 15005), "100.000");
    EXPECT_EQ(Text(page, 2013), "3.000");
    EXPECT_TRUE(Enabled(page, 2013));  // the cut-off is on
    Screenshot(page, "zomilv50_basic_settings");
    Type(page, 15005, "80");
    Type(page, 15006, "3");
    Select(page, 12115, 1);  // line 1: percent
    Type(page, 2013, "5");
    Type(page, 2016, "2.5");
    Select(page, 2017, 0);  // protection on
    EXPECT_EQ(ClickAndLog(page, 12060, 6), (std::vector<int>{35, 34, 165, 201, 238, 169}));
    std::vector<uint8_t> cutoff = {mk::kMakerGuard[0], mk::kMakerGuard[1], 0x0A, 0, 0, 0x39};
    const auto five = Float(5.0f);
    cutoff.insert(cutoff.end(), five.begin(), five.end());
    cutoff.resize(20, 0);
    EXPECT_EQ(LastData(201), cutoff);
    const std::vector<uint8_t> factor = LastData(238);
    ASSERT_EQ(factor.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(factor.begin() + 7, factor.begin() + 11), Float(2.5f));
    EXPECT_EQ(factor[11], 253);
    EXPECT_EQ(LastData(169), std::vector<uint8_t>{1});
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_DOUBLE_EQ(d.state.upperRange, 80.0);
        EXPECT_FLOAT_EQ(d.zomil.cutoffPercent, 5.0f);
        EXPECT_FLOAT_EQ(d.zomil.userUnitFactor, 2.5f);
        EXPECT_EQ(d.maker.lcd[0], 1);
        EXPECT_EQ(d.state.writeProtect, 1);
        return 0;
    });
    // Protected now: only the protection, Read and Write are usable, and
    // switching it off sends the one 169.
    for (int id : {2017, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {15005, 15006, 12115, 12114, 2013, 2016, 19044, 19045}) EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "zomilv50_basic_settings_protected");
    Select(page, 2017, 1);
    EXPECT_EQ(ClickAndLog(page), std::vector<int>{169});
    EXPECT_EQ(LastData(169), std::vector<uint8_t>{0});
}

// The cut-off state is bit 4 of the second flag byte: read, rewritten with
// the trim flags as read, closed; the value edit follows the state.
TEST_P(ZomilV50Settings, BasicSettingsCutoffStateAndRefusedValues) {
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    Type(page, 2013, "25");
    EXPECT_EQ(ClickThroughBox(page, 12060, Dict("BASIC_DLG_MSG_S2")), std::vector<int>{});
    Type(page, 2013, "3.000");
    Select(page, 12114, 1);  // off
    EXPECT_FALSE(Enabled(page, 2013));
    EXPECT_EQ(ClickAndLog(page, 12060, 3), (std::vector<int>{202, 201, 201}));
    const auto log = sim.Requests();
    ASSERT_GE(log.size(), 2u);
    const std::vector<uint8_t>& flags = log[log.size() - 2].data;
    ASSERT_EQ(flags.size(), 20u);
    EXPECT_EQ(flags[2], 0x00);
    EXPECT_EQ(flags[3], 0x04);  // the flow calibration stays
    EXPECT_EQ(flags[4], 0x00);
    ASSERT_EQ(log.back().data.size(), 20u);
    EXPECT_EQ(log.back().data[2], 0xFF);
    EXPECT_FALSE(Enabled(page, 2013));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0);
        return 0;
    });
}

// A restore code as damping: one attempt, the device restarts without an
// answer, the note, and the write goes on; a huge damping is refused before
// anything is sent.
TEST_P(ZomilV50Settings, BasicSettingsDampingServiceCodeAndHugeDamping) {
    const plat::HWND page = Entered(3, 0, 15005);
    ASSERT_TRUE(page);
    Type(page, 15006, "3917.5");
    Type(page, 2016, "1.5");
    EXPECT_EQ(ClickThroughBox(page, 12060, Dict("BASIC_DLG_MSG_S3")), (std::vector<int>{34, 238}));
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
    Type(page, 15006, "1e30");
    EXPECT_TRUE(ClickThroughBox(page, 12060, Dict("err_input_number")).empty());
}

// Float properties: the entry reads 15, 144 {1} and 144 {0} once; gas to
// liquid writes the liquid block with the values shown and the unit bytes
// as read.
TEST_P(ZomilV50Settings, FloatPropertiesGasToLiquid) {
    Zomil([](sim::ZomilV50Device& d) {
        d.zomil.medium = 1;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(0, 0, 15007);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{15, 144, 144}));
    const auto log = sim.Requests();
    EXPECT_EQ(log[entry + 1].data, std::vector<uint8_t>{1});
    EXPECT_EQ(log[entry + 2].data, std::vector<uint8_t>{0});
    EXPECT_EQ(Text(page, 15010), Dict("气体"));
    EXPECT_TRUE(Enabled(page, 15007));
    EXPECT_FALSE(Enabled(page, 19012));
    Screenshot(page, "zomilv50_float_properties_gas");
    const size_t again = sim.Requests().size();
    ASSERT_TRUE(Open(3, 2));
    ASSERT_TRUE(Entered(0, 0, 15007));
    const std::vector<int> reentry = CommandsSince(again);
    EXPECT_EQ(std::count(reentry.begin(), reentry.end(), 144), 0);

    plat::test::SelectText(plat::GetDlgItem(page, 15010), Dict("液体"));
    EXPECT_TRUE(Enabled(page, 19012));
    Type(page, 19013, "8");
    EXPECT_EQ(ClickAndLog(page), std::vector<int>{145});
    std::vector<uint8_t> liquid = {mk::kMakerGuard[0], mk::kMakerGuard[1], 0, 91};
    for (float v : {1.0f}) {
        const auto b = Float(v);
        liquid.insert(liquid.end(), b.begin(), b.end());
    }
    liquid.push_back(91);
    const auto eight = Float(8.0f);
    liquid.insert(liquid.end(), eight.begin(), eight.end());
    liquid.resize(18, 0);
    EXPECT_EQ(LastData(145), liquid);
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.zomil.medium, 0);
        EXPECT_FLOAT_EQ(d.zomil.floatDensity, 8.0f);
        return 0;
    });
    EXPECT_EQ(Text(page, 15010), Dict("液体"));
    EXPECT_FALSE(Enabled(page, 15007));
}

// The totaliser reset: No sends nothing, Yes sends 143 with the guard.
TEST_P(ZomilV50Settings, FloatPropertiesTotaliserReset) {
    const plat::HWND page = Entered(0, 0, 15007);
    ASSERT_TRUE(page);
    EXPECT_EQ(ClickThroughBox(page, 19044, Dict("提示：是否进行累积流量清零操作？"), plat::IDNO), std::vector<int>{});
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndLog(page, 19044), std::vector<int>{143});
    EXPECT_EQ(LastData(143), (std::vector<uint8_t>{mk::kMakerGuard[0], mk::kMakerGuard[1]}));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_LT(d.zomil.totalM3, 1.0);
        return 0;
    });
}

TEST_P(ZomilV50Settings, FloatPropertiesProtected) {
    Protect(true);
    const plat::HWND page = Entered(0, 0, 15007);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Enabled(page, 12059));
    for (int id : {15010, 15007, 19012, 12060, 19044}) EXPECT_FALSE(Enabled(page, id)) << id;
}

// Alarm output: the entry reads 15 (when stale), 138, 162, 202 0x40, 166
// 0x30, 166 0x32 and 189; the alarm mode shows the device's; the write goes 139 (codes as
// read), 163, 201 0x40, 155, 167 {0x32}, 167 {0x30, 0x57}.
TEST_P(ZomilV50Settings, AlarmOutputReadsItsModeAndWritesInOrder) {
    Zomil([](sim::ZomilV50Device& d) {
        d.zomil.alarmCurrentMode = 1;
        d.zomil.alarmMode = 2;
        d.zomil.upperLimitCode = 7;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(3, 1, 2015);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{15, 138, 162, 202, 166, 166, 189}));
    EXPECT_EQ(Text(page, 15011), "Namur NE43");
    EXPECT_EQ(Text(page, 15012), Dict("开关量和电流报警"));
    EXPECT_EQ(Text(page, 2015), "90.000");
    Screenshot(page, "zomilv50_alarm_output");
    Type(page, 2015, "95");
    Select(page, 19100, 1);
    Select(page, 15011, 2);
    Type(page, 2017, "3.65");
    Select(page, 15012, 0);
    Type(page, 2016, "2");
    EXPECT_EQ(ClickAndLog(page, 12060, 6), (std::vector<int>{139, 163, 201, 155, 167, 167}));
    const auto log = sim.Requests();
    const size_t n = log.size();
    std::vector<uint8_t> limits = {mk::kMakerGuard[0], mk::kMakerGuard[1], 7};
    for (float v : {95.0f}) {
        const auto b = Float(v);
        limits.insert(limits.end(), b.begin(), b.end());
    }
    limits.push_back(1);
    const auto ten = Float(10.0f);
    limits.insert(limits.end(), ten.begin(), ten.end());
    EXPECT_EQ(log[n - 6].data, limits);
    EXPECT_EQ(log[n - 2].data, (std::vector<uint8_t>{0x32, 0}));
    std::vector<uint8_t> hysteresis = {0x30, 0x57};
    const auto two = Float(2.0f);
    hysteresis.insert(hysteresis.end(), two.begin(), two.end());
    EXPECT_EQ(log[n - 1].data, hysteresis);
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_FLOAT_EQ(d.zomil.upperLimitPercent, 95.0f);
        EXPECT_EQ(d.maker.faultDirection, 1);
        EXPECT_EQ(d.zomil.alarmCurrentMode, 2);
        EXPECT_FLOAT_EQ(d.maker.alarmLowMa, 3.65f);
        EXPECT_EQ(d.zomil.alarmMode, 0);
        EXPECT_FLOAT_EQ(d.zomil.hysteresisPercent, 2.0f);
        return 0;
    });
}

// A write that loses its first request shows "send_failed" and sends no
// more.
TEST_P(ZomilV50Settings, AlarmOutputFailingHalfway) {
    const plat::HWND page = Entered(3, 1, 2015);
    ASSERT_TRUE(page);
    Type(page, 2015, "95");
    Type(page, 2016, "2");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 139));
    EXPECT_EQ(ClickThroughBox(page, 12060, Dict("send_failed")), (std::vector<int>{139, 139, 139}));
}

// Zero trim: the user unit refuses the zero before any question.
TEST_P(ZomilV50Settings, ZeroTrimRefusedInTheUserUnit) {
    Zomil([](sim::ZomilV50Device& d) {
        d.state.rangeUnit = 253;
        return 0;
    });
    const plat::HWND page = Entered(2, 0, 18227);
    ASSERT_TRUE(page);
    EXPECT_EQ(ClickThroughBox(page, 12086, Dict("err_trim_unit_not_be_spcl")), std::vector<int>{});
}

// The zero sends 43 and reads the flags; No to the question sends nothing;
// the cancel clears bit 5 alone (0x24 becomes 0x04).
TEST_P(ZomilV50Settings, ZeroTrimZeroAndCancel) {
    const plat::HWND page = Entered(2, 0, 18227);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 18227), Dict("not_trimed"));
    EXPECT_EQ(ClickThroughBox(page, 12086, Dict("HIGHLOW_DLG_MSG_S4"), plat::IDNO), std::vector<int>{});
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndLog(page, 12086, 2), (std::vector<int>{43, 202}));
    EXPECT_EQ(Text(page, 18227), Dict("trimed"));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.maker.trimFlags, 0x24);
        return 0;
    });
    Screenshot(page, "zomilv50_zero_trim");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndLog(page, 30021, 3), (std::vector<int>{202, 201, 201}));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.maker.trimFlags, 0x04);
        return 0;
    });
    EXPECT_EQ(Text(page, 18227), Dict("not_trimed"));
    EXPECT_EQ(ClickAndLog(page, 19047), std::vector<int>{202});
}

TEST_P(ZomilV50Settings, ZeroTrimProtectedKeepsNothing) {
    Protect(true);
    const plat::HWND page = Entered(2, 0, 18227);
    ASSERT_TRUE(page);
    for (int id : {12086, 30021, 19047}) EXPECT_FALSE(Enabled(page, id)) << id;
}

// The monitor: 233 with 4, 3, 1, 2 at entry, 0, 1, 2, 4, 5, 6, 7, 8 every
// poll; the totaliser with its unit, the overflow count as a whole number,
// the range, the unit cut before its "(".
TEST_P(ZomilV50Settings, MonitorShowsTheTotaliserAndItsOverflows) {
    Zomil([](sim::ZomilV50Device& d) {
        d.zomil.floatWobblePercent = 0.0;
        d.zomil.floatPercent = 0.0;  // no flow: the totaliser holds still
        d.zomil.totalM3 = 12345.6789;
        d.zomil.overflowCount = 3.0;
        d.state.rangeUnit = 123;  // "scf/min (SCFM)"
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12069).empty(); }));
    const auto log = sim.Requests();
    std::vector<std::vector<uint8_t>> codes;
    for (size_t i = entry; i < log.size(); ++i)
        if (log[i].command == 233) codes.push_back(log[i].data);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], (std::vector<uint8_t>{4, 3, 1, 2}));
    EXPECT_EQ(codes[1], (std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Text(page, 12070), "12345.679");
    EXPECT_EQ(Text(page, 12058), "m3");
    EXPECT_EQ(Text(page, 12069), "3");
    EXPECT_EQ(Text(page, 12061), "scf/min");
    EXPECT_EQ(Text(page, 12077), "scf/min");
    EXPECT_EQ(Text(page, 12074), "%");
    EXPECT_EQ(Text(page, 12063), "0.000");
    EXPECT_FALSE(Text(page, 12071).empty());
    Screenshot(page, "zomilv50_monitor");
    ASSERT_TRUE(OpenLeavingALoop(3, 2));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// A silent device: the values go, the units stay, no box, and the polls go
// on at the page's pace; leaving the page ends the loop at once.
TEST_P(ZomilV50Settings, MonitorSilentDeviceAndLeaving) {
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12070).empty(); }));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063).empty(); }));
    for (int id : {12063, 12085, 12117, 12068, 12071, 12070, 12072, 12069}) EXPECT_EQ(Text(page, id), "") << id;
    EXPECT_EQ(Text(page, 12058), "m3");
    EXPECT_EQ(Text(page, 12077), "m3/h");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "zomilv50_monitor_silent");
    sim.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12063).empty(); }));
    // Leave during the wait between two polls.
    plat::PumpMessages(300);
    const uint32_t start = plat::GetTickCount();
    ASSERT_TRUE(OpenLeavingALoop(3, 2));
    EXPECT_TRUE(WaitFor([] { return e2e::ThreadsNamed("page-worker") == 0; }));
    EXPECT_LT(plat::GetTickCount() - start, 1500u);
}

// Every page's write that loses a request half-way: the requests before it
// went, the lost one is tried three times, nothing after it is sent, and
// "send_failed" is shown.
TEST_P(ZomilV50Settings, WritesFailingHalfway) {
    const struct {
        const char* page;
        int group, item, shown;
        std::vector<std::pair<int, const char*>> typed;
        int lost;
        std::vector<int> sent;
    } cases[] = {
        {"basic settings", 3, 0, 15005, {{15005, "90"}, {15006, "4"}, {2016, "3"}}, 34, {35, 34, 34, 34}},
        {"float properties", 0, 0, 19012, {{19013, "7.5"}}, 145, {145, 145, 145}},
        {"range", 0, 1, 15004, {{15004, "1234"}, {15015, "90"}}, 49, {49, 49, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const plat::HWND page = Entered(c.group, c.item, c.shown);
        ASSERT_TRUE(page);
        for (const auto& [id, text] : c.typed) Type(page, id, text);
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, static_cast<uint8_t>(c.lost)));
        EXPECT_EQ(ClickThroughBox(page, 12060, Dict("send_failed")), c.sent);
        ASSERT_TRUE(Open(5, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50Settings, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
