// The self-test, device information, loop-current and monitor pages through
// the real program path, driven as an engineer drives them.
#include "page_e2e_fixture.h"

namespace {

using pagee2e::MonitorSamples;
using pagee2e::PluginPageTest;

// Counts exact matches of one command number in a list such as CommandsSince returns. The cast
// makes the result unsigned, so it can be compared with 0u, and an empty list simply gives 0.
size_t CountOf(const std::vector<int>& commands, int command) {
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

TEST_P(PluginPageTest, SelfTestPageShowsTheStatusAndTheKeysUntilStopped) {
    // Device hands back whatever the lambda returns, as the loop-current tests use it; the 0 here
    // carries no meaning. The key state is set before the page opens, so the first key poll
    // already finds it.
    Device([](sim::MakerHartDevice& d) {
        d.maker.keys = {0x10, 0, 0};  // M released, S and Z held down
        return 0;
    });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3030)) && Idle(); }));
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15004) == Dict("normal"); }));
    EXPECT_EQ(Text(page, 2014), Dict("normal"));

    Click(page, 3001);
    // One released key and two held ones must give one S1 text and two S0 texts. The non-zero
    // first byte shows in 30012, so the page's fields do not follow the order of the keys array.
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30011) == Dict("SELFTST_DLG_STATIC_S0"); }));
    EXPECT_EQ(Text(page, 30012), Dict("SELFTST_DLG_STATIC_S1"));
    EXPECT_EQ(Text(page, 30013), Dict("SELFTST_DLG_STATIC_S0"));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 3001)));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 3030)));
    Screenshot(page, "self_test_page");

    ClickWhileRunning(page, 19044);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 3001)); }));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 3030)));
    // Taken after the stop has re-enabled both buttons. Half a second without a single new
    // request, whatever its command, shows that the key polling has ended, and the same mark then
    // serves as the start for the second run.
    const size_t polled = sim.Requests().size();
    plat::PumpMessages(500);
    EXPECT_EQ(sim.Requests().size(), polled);

    // Leaving the page during the key test ends it.
    Click(page, 3001);
    // Two 244 requests show that the polling repeats, so the page is left in the middle of a
    // running loop and not after a single exchange.
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(polled), 244) >= 2; }));
    ASSERT_TRUE(OpenLeavingALoop(7, 1));
    ASSERT_TRUE(WaitFor(Idle));
    // A request already under way may still reach the log after the page change. The pause lets it
    // land before the mark is taken; afterwards just command 244 is counted, because the newly
    // opened page may send requests of its own.
    plat::PumpMessages(300);
    const size_t after = sim.Requests().size();
    plat::PumpMessages(500);
    EXPECT_EQ(CountOf(CommandsSince(after), 244), 0u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PluginPageTest, InformationPageWritesTagDescriptorMessageAndDateAndReadsThemBack) {
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    // The tag comes back padded to eight characters, so PT-101 carries two trailing spaces and has
    // to be trimmed before comparing.
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(page, 15004)) == "PT-101" && Idle(); })) << Text(page, 15004);
    EXPECT_EQ(plat::Trim(Text(page, 2013)), "PRESSURE TX");
    EXPECT_EQ(Text(page, 15006), "2024");
    // The test parameter is the language: control 18222 must be hidden in CN and visible in the
    // other languages.
    EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(page, 18222)), GetParam() != "CN");

    Type(page, 15004, "FT-7");
    Type(page, 2013, "FLOW LINE 7");
    Type(page, 2014, "CALIBRATED 2025");
    Type(page, 15006, "2025");
    Type(page, 2015, "03");
    Type(page, 15015, "14");
    Screenshot(page, "information_page_changed");
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    // Waits for 17 because it is the second of the two writes; waiting for 18 would let the checks
    // below run before the message is stored.
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(before), 17) == 1 && Idle(); }));
    // In HART, command 18 carries tag, descriptor and date together and command 17 the message, so
    // six edited fields make two requests. Comparing the whole list also fails on any extra or
    // repeated request.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{18, 17}));
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.state.tag, "FT-7");
        EXPECT_EQ(d.state.descriptor, "FLOW LINE 7");
        EXPECT_EQ(d.state.message, "CALIBRATED 2025");
        // HART dates are day, month and year less 1900: 14 March 2025 becomes 14, 3 and 2025 -
        // 1900 = 125.
        EXPECT_EQ(d.state.date, (std::array<uint8_t, 3>{14, 3, 125}));
        return 0;
    });

    // The Read button reads everything back from the device.
    const size_t written = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(written), 16) == 1 && Idle(); }));
    plat::PumpMessages(100);
    // Packed texts come back padded with spaces, as the device keeps them.
    EXPECT_EQ(Text(page, 15004), "FT-7    ");
    EXPECT_EQ(plat::Trim(Text(page, 2013)), "FLOW LINE 7");
    EXPECT_EQ(plat::Trim(Text(page, 2014)), "CALIBRATED 2025");
    // Joins year, month and day into one string, so a failure shows the whole date. It also checks
    // that the month keeps its leading zero.
    EXPECT_EQ(Text(page, 15006) + "-" + Text(page, 2015) + "-" + Text(page, 15015), "2025-03-14");
    Screenshot(page, "information_page");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Whatever page's request the device answers with a response code, the box
// says that the device refused it, with the code and its meaning.
TEST_P(PluginPageTest, ARequestTheDeviceRefusesIsNamedWithItsResponseCodeOnEveryPage) {
    struct Case {
        const char* what;
        int group, item, button;
        int edit;  // typed into first (0: none)
        // The arguments used below are the kind, how many times it strikes, the command it applies
        // to and, for 64, the response code itself. A Refuse without a code is expected to show as
        // 7.
        sim::Fault fault;
        int responseCode;
        const char* meaning;
    };
    const Case cases[] = {
        {"information write", 3, 1, 12060, 15004, sim::Fault(sim::FaultKind::Refuse, 1, 18), 7,
         "in_write_protect_mode"},
        {"information write, busy", 3, 1, 12060, 15004, sim::Fault(sim::FaultKind::Busy, 3, 18), 32, "busy"},
        {"self test", 6, 0, 3030, 0, sim::Fault(sim::FaultKind::Refuse, 1, 48, 64), 64, "rinvalid_selection"},
    };
    // A failed ASSERT inside the loop ends the whole test, so the cases after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::HWND page = Open(c.group, c.item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, c.button)) && Idle(); }));
        AwaitSettled();
        // Drops the box left by the previous case, since the check below expects exactly one. This
        // comes after the page has settled, so nothing from its opening is counted either.
        plat::test::ClearRecords();
        // The answer is laid ready before the click, because the box comes up while the test is
        // already waiting.
        plat::test::AnswerMessageBox(plat::IDOK);
        if (c.edit) Type(page, c.edit, "FT-9");
        sim.InjectFault(c.fault);
        Click(page, c.button);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        // No fault may be left over. For the busy case this means that all three busy answers were
        // used up, yet the size check allows one box: the request is repeated before the user is
        // told.
        EXPECT_EQ(sim.PendingFaults(), 0u);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Refused(c.responseCode, c.meaning));
    }
}

TEST_P(PluginPageTest, LoopCurrentPageTrimsAtFourAndTwentyAndLeavesFixedCurrentOnExit) {
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 12062)) && Idle(); }));
    // Reads the simulated device itself, not the page. The result is an optional that is empty
    // while the loop is not fixed, so comparing it with a current is simply false then.
    auto fixed = [&] { return Device([](sim::MakerHartDevice& d) { return d.state.fixedCurrentMa; }); };

    Click(page, 12062);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 4.0f && plat::IsWindowEnabled(plat::GetDlgItem(page, 12064)) && Idle(); }));
    // Trim and loop test exclude each other: while the trim holds the loop, the button that starts
    // the loop test is disabled.
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12067)));

    // 20 mA over the 250 ohm resistor: the reference should read 5 V.
    Select(page, 15010, 1);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 20.0f && Idle(); }));
    Click(page, 25001);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3008) == Dict("V"); }));
    // 0.020 A x 250 ohm = 5.000 V.
    EXPECT_EQ(Text(page, 12080), "5.000");
    Type(page, 12080, "5.02");
    size_t before = sim.Requests().size();
    Click(page, 12064);
    // Command 46 trims the gain and belongs to the 20 mA point; the 4 mA point below uses 45, the
    // zero trim.
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(before), 46) == 1 && Idle(); }));

    // 4 mA with the ammeter.
    Click(page, 25000);
    Select(page, 15010, 0);
    // Waiting for 4.000 as well makes sure the field has changed from volts to milliamperes before
    // a reading is typed into it.
    ASSERT_TRUE(WaitFor([&] { return fixed() == 4.0f && Text(page, 12080) == "4.000" && Idle(); }));
    Type(page, 12080, "4.01");
    before = sim.Requests().size();
    Click(page, 12064);
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(before), 45) == 1 && Idle(); }));
    Device([](sim::MakerHartDevice& d) {
        // 5.02 V over 250 ohm is 20.08 mA where 20 mA was meant, so the gain becomes 20 / 20.08,
        // about 0.996. The zero trim is 4.00 - 4.01 = -0.01 mA.
        EXPECT_NEAR(d.state.dacGainTrim, 20.0 / 20.08, 1e-5);
        EXPECT_NEAR(d.state.dacZeroTrimMa, -0.01, 1e-5);
        return 0;
    });
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "loop_current_page");

    // Another page is chosen while the loop is still fixed: it is released.
    ASSERT_TRUE(fixed().has_value());
    ASSERT_TRUE(Open(7, 1));
    ASSERT_TRUE(WaitFor([&] { return !fixed().has_value(); }));
}

TEST_P(PluginPageTest, LoopTestDrivesTheChosenCurrentAndExitReleasesIt) {
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 12067)) && Idle(); }));
    auto fixed = [&] { return Device([](sim::MakerHartDevice& d) { return d.state.fixedCurrentMa; }); };
    Click(page, 12067);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 12068)); }));
    Click(page, 25013);  // 16 mA
    // Choosing a preset fills the current field, but the device is driven by the click on 12068
    // that follows.
    EXPECT_EQ(Text(page, 12081), "16.000");
    Click(page, 12068);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 16.0f && Idle(); }));
    Click(page, 25019);
    // The page turns this value down with a message, and the device must stay at the 16 mA set
    // before, which shows that the rejected value never took effect.
    Type(page, 12081, "22.81");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 12068);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("DATRIM_DLG_MSG_S7"));
    EXPECT_EQ(fixed(), 16.0f);
    Screenshot(page, "loop_test_page");
    Click(page, 12069);
    ASSERT_TRUE(WaitFor([&] { return !fixed().has_value() && plat::IsWindowEnabled(plat::GetDlgItem(page, 12067)); }));
}

TEST_P(PluginPageTest, MonitorShowsMovingValuesAndAStoppedMonitorStopsPolling) {
    Device([](sim::MakerHartDevice& d) {
        // Makes the pressure move; with a constant one the wait for a text different from the
        // first could run out.
        d.state.pressureWobbleKpa = 30.0;
        return 0;
    });
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12085).empty(); }));
    const std::string first = Text(page, 12063);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) != first; }));
    EXPECT_EQ(Text(page, 12061), "kPa");
    EXPECT_EQ(Text(page, 12075), "kPa");
    ASSERT_TRUE(WaitFor([&] { return CountOf(CommandsSince(0), 233) >= 4; }));
    Screenshot(page, "monitor_page");

    // A lost poll empties the values at once, the percent too; the next
    // poll brings them back.
    {
        // Sampling starts before the fault is injected, because the empty texts last just until
        // the next good poll and a later look could miss them. The braces end the sampler before
        // the page is left.
        const MonitorSamples samples(page, {12063, 12085, 12117});
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 233));
        // A good sample after a failed one implies that a failed one exists, so FirstFailed can be
        // dereferenced below.
        ASSERT_TRUE(WaitFor([&] { return samples.GoodAfterFirstFailed() != nullptr; }));
        const MonitorSamples::Sample& lost = *samples.FirstFailed();
        // All three texts are checked in the same sample, so they must have been emptied together
        // and not one after another.
        for (int id : {12063, 12085, 12117}) EXPECT_TRUE(lost.texts.at(id).empty()) << id;
        for (int id : {12063, 12085, 12117})
            EXPECT_FALSE(samples.GoodAfterFirstFailed()->texts.at(id).empty()) << id;
    }

    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    plat::PumpMessages(200);
    const size_t stopped = sim.Requests().size();
    plat::PumpMessages(2500);
    EXPECT_EQ(CountOf(CommandsSince(stopped), 233), 0u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PluginPageTest, DisconnectingWhileTheMonitorRunsClosesEveryPage) {
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    // A shown value proves that the monitor is already running when the plug-in is unloaded.
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12063).empty(); }));
    // The host closes all pages: the loop-current page, stopped before the
    // monitor, must not wait for the monitor's loop (that hung for ever).
    host::UnloadDevicePlugin();
    // Unloading must have ended the page workers by the time it returns; there is no wait before
    // this check. After that no request of any kind may follow.
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    const size_t closed = sim.Requests().size();
    plat::PumpMessages(2500);
    EXPECT_EQ(sim.Requests().size(), closed);
}

TEST_P(PluginPageTest, WriteProtectedDeviceLeavesOnlyThePollingAddressAndTheLoopTest) {
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(info, 15004)) == "PT-101" && Idle(); }));
    // The tag text may arrive before the enabling of the controls is finished, so messages are
    // pumped a little longer before the states are read.
    plat::PumpMessages(250);
    for (int id : {15004, 12088, 15005, 2013, 15006, 2014, 19092})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(info, id))) << id;
    // The polling address 15010 stays editable, and the Write button 12060 must stay enabled with
    // it, or the new address could not be sent.
    for (int id : {15010, 12059, 12060}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(info, id))) << id;

    const plat::HWND trim = Open(2, 1);
    ASSERT_TRUE(trim);
    ASSERT_TRUE(WaitFor(Idle));
    plat::PumpMessages(250);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(trim, 12062)));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(trim, 12067)));
    // The loop test's own controls, such as 12068 and 12069, are disabled here because the test
    // has not been started; 12068 becomes enabled once 12067 is clicked.
    for (int id : {12064, 12065, 12068, 12069, 25009, 12081})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(trim, id))) << id;
}

TEST_P(PluginPageTest, LeavingDuringATrimStepLetsItFinishBeforeTheLoopIsReleased) {
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    auto fixed = [&] { return Device([](sim::MakerHartDevice& d) { return d.state.fixedCurrentMa; }); };
    Click(page, 12062);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 4.0f && plat::IsWindowEnabled(plat::GetDlgItem(page, 12064)) && Idle(); }));
    Type(page, 12080, "4.004");
    // Marked after the loop is fixed at 4 mA, so the command 40 that entered the trim is not part
    // of the sequence checked below.
    const size_t before = sim.Requests().size();
    Click(page, 12064);
    // Another page at once, while the trim waits for the loop to settle.
    host::ForwardTreeSelection(marbolt::TreeItemData(7, 1));
    ASSERT_TRUE(WaitFor([&] { return !fixed().has_value() && CountOf(CommandsSince(before), 45) == 1; }));
    // A copy of the log, so requests of the newly opened page cannot change it during the loop.
    // Keeping just 40 and 45 also leaves that page's other commands out of the comparison.
    const auto log = sim.Requests();
    std::vector<int> trimAndRelease;
    for (size_t i = before; i < log.size(); ++i)
        if (log[i].command == 40 || log[i].command == 45) trimAndRelease.push_back(log[i].command);
    // The first 40 belongs to the trim step, 45 is the zero trim and the last 40 releases the
    // loop. A release that overtook the trim would give 40, 40, 45.
    EXPECT_EQ(trimAndRelease, (std::vector<int>{40, 45, 40}));
    Device([](sim::MakerHartDevice& d) {
        // 4.000 - 4.004 = -0.004 mA: the reading typed before leaving was still applied.
        EXPECT_NEAR(d.state.dacZeroTrimMa, -0.004, 1e-5);
        return 0;
    });
}

}  // namespace
