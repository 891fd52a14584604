// The LurqV30 monitor, range, basic settings, additional functions and self
// test pages end to end: the host over a pseudo-terminal to the simulated
// length transmitter, LurqV30.so loaded with the dynamic loader. The device
// keeps lengths in mm and reports the PV and the range in the range unit.
#include <algorithm>
#include <functional>
#include <regex>

#include "lurqv30_e2e_fixture.h"

namespace pagee2e {
namespace {

class LurqV30Pages : public LurqV30PageTest {
protected:
    // The device's range unit and range (mm, as the device keeps it).
    void SetRange(uint8_t unit, double lower, double upper) {
        Lurq([&](sim::LurqV30Device& d) {
            d.state.rangeUnit = unit;
            d.state.lowerRange = lower;
            d.state.upperRange = upper;
            return 0;
        });
    }
    // Writes the page and waits for n requests and the end of the operation.
    std::vector<int> Write(plat::HWND page, size_t n, uint32_t timeoutMs = 20000) {
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        EXPECT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= n && Settled(); }, timeoutMs))
            << ::testing::PrintToString(CommandsSince(before));
        return CommandsSince(before);
    }
    // The request data of the last request of command.
    sim::Bytes LastData(int command) {
        const std::vector<sim::Bytes> all = DataSince(0, command);
        return all.empty() ? sim::Bytes{} : all.back();
    }
    // A failed write: "send_failed" and the typed text kept.
    void ExpectSendFailed(plat::HWND page, int edit, const std::string& typed, uint8_t command) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, command));
        Type(page, edit, typed);
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 20000));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
        EXPECT_EQ(Text(page, edit), typed);
        sim.ClearFaults();
    }
};

// The monitor: the entry read (15 while the range is unknown, then 33 with
// 4, 3, 1, 2), the polls (33 with 0, 1, 2, 3), the PV in the range unit;
// a failed poll empties the values and keeps the units.
TEST_P(LurqV30Pages, MonitorShowsTheLengthInTheRangeUnit) {
    SetRange(45, 500.0, 5000.0);  // shown in m
    Lurq([](sim::LurqV30Device& d) {
        d.SetLengthMm(2500.0);
        return 0;
    });
    const size_t entry = sim.Requests().size();
    plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) == "2.500"; })) << Text(page, 12063);
    EXPECT_EQ(CommandsSince(entry).at(0), 15);
    const std::vector<sim::Bytes> reads = DataSince(entry, 33);
    ASSERT_GE(reads.size(), 2u);
    EXPECT_EQ(reads[0], (sim::Bytes{4, 3, 1, 2}));
    EXPECT_EQ(reads[1], (sim::Bytes{0, 1, 2, 3}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 2u);
    for (int unit : {12061, 12075, 12077}) EXPECT_EQ(Text(page, unit), "m") << unit;
    EXPECT_EQ(plat::ParseDouble(Text(page, 12069)), 0.5);
    EXPECT_EQ(plat::ParseDouble(Text(page, 12071)), 5.0);
    EXPECT_EQ(Text(page, 12117), "44.444");
    EXPECT_TRUE(std::regex_match(Text(page, 12070), std::regex("-?[0-9]+\\.[0-9]{2}"))) << Text(page, 12070);
    EXPECT_EQ(Text(page, 12083), Dict("MONITOR_DLG_STATIC_S7") + ":");
    Screenshot(page, "lurqv30_monitor_page");

    // A silent device: a failed poll empties the eight value fields.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063).empty(); }, 20000));
    for (int value : {12085, 12069, 12117, 12071, 12068, 12072, 12070}) EXPECT_EQ(Text(page, value), "") << value;
    EXPECT_EQ(Text(page, 12061), "m");
    sim.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) == "2.500"; }, 20000));

    // Entered again with the range known: HART 33 alone, one step.
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));
    const size_t again = sim.Requests().size();
    page = Open(4, 0);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) == "2.500"; }));
    EXPECT_EQ(CommandsSince(again).at(0), 33);
    EXPECT_EQ(DataSince(again, 33).at(0), (sim::Bytes{4, 3, 1, 2}));
}

TEST_P(LurqV30Pages, MonitorEntryThatFailsShowsTheErrorView) {
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 33));
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3015)) && Settled(); }));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 12063)));
}

// The range page: the sensor limits typed in HART 14's unit go out in mm
// (10 cm as 100.0), the range values as typed with the combo's unit.
TEST_P(LurqV30Pages, RangePageWritesTheSensorLimitsInMillimetres) {
    sim.SetTimeRunning(false);
    SetRange(48, 0.0, 5000.0);  // shown in cm
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) != "" && Settled(); }));
    EXPECT_EQ(Text(page, 15005), "cm");
    EXPECT_EQ(plat::ParseDouble(Text(page, 2013)), 1000.0);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 6);
    Screenshot(page, "lurqv30_range_page");

    Type(page, 15006, "10");
    EXPECT_EQ(Write(page, 2), (std::vector<int>{132, 14}));
    const sim::Bytes limits = LastData(132);
    ASSERT_EQ(limits.size(), 13u);
    EXPECT_EQ((sim::Bytes{limits[0], limits[1], limits[2], limits[3], limits[4]}), (sim::Bytes{0x5A, 0xC3, 0, 0, 12}));
    EXPECT_FLOAT_EQ(sim::GetFloat(limits.data() + 5), 10000.0f);  // 1000 cm as shown
    EXPECT_FLOAT_EQ(sim::GetFloat(limits.data() + 9), 100.0f);
    Lurq([](sim::LurqV30Device& d) {
        EXPECT_DOUBLE_EQ(d.state.lowerSensorLimitKpa, 100.0);
        return 0;
    });
    ASSERT_TRUE(WaitFor([&] { return plat::ParseDouble(Text(page, 15006)) == 10.0; })) << Text(page, 15006);

    Type(page, 15015, "400");
    EXPECT_EQ(Write(page, 2), (std::vector<int>{35, 15}));
    const sim::Bytes range = LastData(35);
    ASSERT_EQ(range.size(), 9u);
    EXPECT_EQ(range[0], 48);
    EXPECT_FLOAT_EQ(sim::GetFloat(range.data() + 1), 400.0f);
    EXPECT_FLOAT_EQ(sim::GetFloat(range.data() + 5), 0.0f);
    EXPECT_DOUBLE_EQ(Lurq([](sim::LurqV30Device& d) { return d.state.upperRange; }), 4000.0);

    // The serial number: three bytes at most; beyond them nothing is sent.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15004, "16777216");
    EXPECT_TRUE(Write(page, 0).empty());
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("RANGE_DLG_MSG_S0"));
    Type(page, 15004, "16777215");
    EXPECT_EQ(Write(page, 1), (std::vector<int>{49}));
    EXPECT_EQ(LastData(49), (sim::Bytes{0xFF, 0xFF, 0xFF}));

    // A lost answer to HART 49 skips the limits: one failure box.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 49));
    Type(page, 15004, "1234");
    Type(page, 2013, "900");
    const std::vector<int> sent = Write(page, 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 132), 0);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Text(page, 2013), "900");
}

// The basic settings: read 15, 162, 164 and the maker reads (8 steps), no
// square-root mode; each setting written alone (11 steps) and read back.
TEST_P(LurqV30Pages, BasicSettingsAreReadWrittenAndReadBack) {
    sim.SetTimeRunning(false);
    Lurq([](sim::LurqV30Device& d) {
        d.t4.cutoffMode = 6;
        d.t4.cutoffPercent = 1.5f;
        d.maker.trimDirections = 0x10;  // cut-off on
        d.maker.lcd = {2, 0, 3, 1};
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "1.500" && Settled(); })) << Text(page, 2013);
    const std::vector<int> read = CommandsSince(entry);
    ASSERT_GE(read.size(), 5u);
    EXPECT_EQ(std::vector<int>(read.end() - 5, read.end()), (std::vector<int>{15, 162, 164, 202, 202}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 8u);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 6);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15011)), 1);
    EXPECT_EQ(Text(page, 15011), Dict("LIST2_0"));
    EXPECT_EQ(plat::GetDlgItem(page, 19099), nullptr);
    EXPECT_EQ(Text(page, 17090), Dict("BASIC_DLG_STATIC_S32") + ":");
    EXPECT_EQ(Text(page, 12116), Dict("LIST5_1"));
    EXPECT_EQ(Text(page, 19095), "1");
    Screenshot(page, "lurqv30_basic_settings_page");

    // A transfer function this model has not: no choice shown, and no
    // write ever sends HART 47.
    Lurq([](sim::LurqV30Device& d) {
        d.state.transferFunction = 1;
        return 0;
    });
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15011).empty() && Settled(); }));

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"second_decimals", [&] { Select(page, 19095, 4); }, {165}},
        {"cutoff_off", [&] { Select(page, 12117, 1); }, {202, 201, 201}},
        {"cutoff_value", [&] { Select(page, 12117, 0); Type(page, 2013, "2.5"); }, {202, 201, 201, 201}},
        {"damping", [&] { Type(page, 15006, "3.5"); }, {34}},
        {"fault_current", [&] { Select(page, 19100, 1); }, {163}},
        {"range", [&] { Type(page, 15004, "0"); Type(page, 15005, "2500"); }, {35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Write(page, c.sent.size()), c.sent);
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 11u);
    }
    // The display goes out whole, the changed second decimals among them.
    EXPECT_EQ(LastData(165), (sim::Bytes{2, 0, 3, 4}));
    const sim::Bytes cutoff = DataSince(entry, 201).back();
    ASSERT_EQ(cutoff.size(), 20u);
    EXPECT_EQ((sim::Bytes{cutoff[2], cutoff[3], cutoff[5]}), (sim::Bytes{0x0A, 6, 57}));
    EXPECT_FLOAT_EQ(sim::GetFloat(cutoff.data() + 6), 2.5f);
    const sim::Bytes range = LastData(35);
    EXPECT_EQ(range[0], 49);
    EXPECT_FLOAT_EQ(sim::GetFloat(range.data() + 1), 2500.0f);
    EXPECT_FLOAT_EQ(sim::GetFloat(range.data() + 5), 0.0f);
    EXPECT_EQ(Count(CommandsSince(entry), 47), 0u);
    Lurq([](sim::LurqV30Device& d) {
        EXPECT_EQ(d.maker.lcd[3], 4);
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0x10);
        EXPECT_FLOAT_EQ(d.t4.cutoffPercent, 2.5f);
        EXPECT_NEAR(d.state.dampingSeconds, 3.5, 1e-6);
        EXPECT_EQ(d.maker.faultDirection, 1);
        EXPECT_EQ(d.state.rangeUnit, 49);
        EXPECT_DOUBLE_EQ(d.state.upperRange, 2500.0);
        return 0;
    });
    for (int id : {15005, 15006, 2013}) plat::SetWindowText(plat::GetDlgItem(page, id), "9.000");
    const size_t before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "3.500" && Settled(); })) << Text(page, 15006);
    EXPECT_EQ(CommandsSince(before).back(), 202);
    EXPECT_EQ(Text(page, 15005), "2500.000");
    EXPECT_EQ(Text(page, 2013), "2.500");
    EXPECT_EQ(Text(page, 19095), "4");
    EXPECT_EQ(Text(page, 19100), Dict("LIST4_1"));

    // 3917 in the damping restores the backup: the device restarts without
    // an answer, the note says so and the write goes on.
    ExpectRestoreCodeNoted(page, "3917.6", 19100, 0, 163);
    if (HasFatalFailure()) return;
    ExpectSendFailed(page, 15006, "4.5", 34);
}

// The additional functions: 239 without data on entry (4 steps); the custom
// unit coded symbol by symbol in one HART 238 and read back; the display
// switch and the temperature correction.
TEST_P(LurqV30Pages, AdditionalFunctionsWriteTheCustomUnitCoded) {
    sim.SetTimeRunning(false);
    Lurq([](sim::LurqV30Device& d) {
        d.t2.lcdUnitByte = 7;
        d.t2.sensitivity = 12.75f;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2013).empty() && Settled(); }));
    const std::vector<int> read = CommandsSince(entry);
    ASSERT_GE(read.size(), 2u);
    EXPECT_EQ(std::vector<int>(read.end() - 2, read.end()), (std::vector<int>{202, 239}));
    EXPECT_TRUE(LastData(239).empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 4u);
    for (int absent : {12058, 2015, 15010}) EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    Screenshot(page, "lurqv30_additional_functions_page");

    struct Case {
        const char* typed;
        sim::Bytes codes;
        const char* shown;
    };
    const Case cases[] = {{"M3/H", {12, 30, 27, 7, 26}, "M3/H "},
                          {"AB", {0, 1, 26, 26, 26}, "AB   "},
                          {"kg", {42, 38, 26, 26, 26}, "kg   "},
                          {"[\\]^_", {26, 27, 28, 29, 30}, " /243"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page, 15006, c.typed);
        EXPECT_EQ(Write(page, 1), (std::vector<int>{238}));
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 1u);
        const sim::Bytes q = LastData(238);
        ASSERT_EQ(q.size(), 16u);
        EXPECT_EQ(sim::Bytes(q.begin(), q.begin() + 2), (sim::Bytes{0x5A, 0xC3}));
        EXPECT_EQ(sim::Bytes(q.begin() + 2, q.begin() + 7), c.codes);
        // Bytes 11 and 12 as the device reported them, 12 in its byte form;
        // the device's answer keeps them for the next write.
        EXPECT_EQ(q[11], 7);
        EXPECT_EQ(q[12], 12);
        EXPECT_EQ(sim::Bytes(q.begin() + 13, q.end()), (sim::Bytes{0, 0, 0}));
        plat::SetWindowText(plat::GetDlgItem(page, 15006), "");
        Click(page, 12059);
        ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == c.shown && Settled(); })) << Text(page, 15006);
    }
    // The factor alone: the whole block again, the text as shown.
    Type(page, 2013, "2.5");
    EXPECT_EQ(Write(page, 1), (std::vector<int>{238}));
    const sim::Bytes q = LastData(238);
    EXPECT_EQ(sim::Bytes(q.begin() + 2, q.begin() + 7), (sim::Bytes{26, 27, 28, 29, 30}));
    EXPECT_FLOAT_EQ(sim::GetFloat(q.data() + 7), 2.5f);

    // The LCD temperature on: bit 7 of the second flag byte.
    Select(page, 2017, 0);
    EXPECT_EQ(Write(page, 3), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(Lurq([](sim::LurqV30Device& d) { return d.maker.trimDirections & 0x80; }), 0x80);

    // Enter in the correction edit writes it (7 steps); once written it is
    // not sent again. Enter elsewhere writes nothing.
    Type(page, 2014, "25");
    size_t before = sim.Requests().size();
    PressEnter(page, 2014);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 201) >= 2 && Settled(); }, 20000))
        << ::testing::PrintToString(CommandsSince(before));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 7u);
    EXPECT_NEAR(Lurq([](sim::LurqV30Device& d) { return d.ReportedTemperatureC(); }), 25.0, 0.01);
    before = sim.Requests().size();
    PressEnter(page, 2017);
    plat::PumpMessages(300);
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_TRUE(Write(page, 0).empty());

    // All three at once announce 9 steps.
    Type(page, 15006, "MM");
    Select(page, 2017, 1);
    Type(page, 2014, "24");
    Write(page, 5);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 9u);

    ExpectSendFailed(page, 15006, "CM", 238);
}

TEST_P(LurqV30Pages, AdditionalFunctionsOfAWriteProtectedDevice) {
    Lurq([](sim::LurqV30Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2013).empty() && Settled(); }));
    for (int id : {2017, 2014, 15006, 2013, 12060}) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12059)));
}

// The self test: entering sends nothing; Read asks HART 48; the key test
// polls 244 and shows the held key until Stop, and keeps polling a device
// that stops answering.
TEST_P(LurqV30Pages, SelfTestReadsTheStatusAndTestsTheKeys) {
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    plat::PumpMessages(200);
    EXPECT_TRUE(CommandsSince(entry).empty());
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15004) == Dict("normal") && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{48}));
    // A silent device: "send_failed", and the status is unknown.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 48));
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15004) == Dict("unknown") && Settled(); }));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    sim.ClearFaults();

    Lurq([](sim::LurqV30Device& d) {
        d.maker.keys = {0x12, 0, 0};  // S held
        return 0;
    });
    size_t before = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30011) == Dict("SELFTST_DLG_STATIC_S0"); }, 20000));
    EXPECT_EQ(Text(page, 30012), Dict("SELFTST_DLG_STATIC_S1"));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 3030)));
    Screenshot(page, "lurqv30_self_test_page");

    // Silence: the passes go on, the keys keep their last state until the
    // device answers again.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 244));
    Lurq([](sim::LurqV30Device& d) {
        d.maker.keys = {0x16, 0, 0};  // all released
        return 0;
    });
    before = sim.Requests().size();
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 244) >= 3; }, 20000));
    plat::PumpMessages(100);
    EXPECT_EQ(Text(page, 30011), Dict("SELFTST_DLG_STATIC_S0"));
    sim.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30011) == Dict("SELFTST_DLG_STATIC_S1"); }, 20000));

    ClickWhileRunning(page, 19044);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 3030)));
    before = sim.Requests().size();
    plat::PumpMessages(500);
    EXPECT_EQ(Count(CommandsSince(before), 244), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Pages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
