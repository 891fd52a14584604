// The Normal plug-in loaded by the dynamic loader from the installed link
// file, its pages hosted in a view and driven as an engineer drives them,
// on simulated HART devices of other manufacturers (HART 7, 6 and 5): each
// page's entry, read, write and read-back, a failure half-way, the checks
// that refuse a number before anything is sent, and never a command of the
// maker's (128 and up).
#include "page_e2e_fixture.h"

#include "device_model.h"

namespace pagee2e {
namespace {

using Commands = std::vector<int>;

// The commands of a request log with the master's repeats of one failed
// request shown once.
Commands Distinct(const Commands& all) {
    Commands out;
    for (int c : all)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

constexpr int kRead = 12059, kWrite = 12060;
constexpr int kTag = 2014, kAssembly = 15007, kMessage = 15008, kYear = 19008, kRangeUnit = 15010;
constexpr int kLowerRange = 2015, kDamping = 19010, kTransferFunction = 19099;

class NormalPage : public PluginPageTest {
protected:
    explicit NormalPage(const std::string& device = "Normal") : PluginPageTest("Normal", device) {}
    void TearDown() override {
        for (const sim::ReceivedRequest& r : sim.Requests()) EXPECT_LT(r.command, 128) << "a maker command";
        PluginPageTest::TearDown();
    }
    template <class F>
    auto Hart(F&& f) {
        return DeviceAs<sim::HartDevice>(std::forward<F>(f));
    }
    // Runs what starts a page operation and waits until the page has its
    // result (boxes answered as queued); the commands it sent.
    Commands Operate(plat::HWND page, const std::function<void()>& start) {
        AwaitSettled();
        const size_t from = sim.Requests().size();
        std::atomic<bool> done{false};
        plat::test::ObservePostedMessages([&done, page](plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
            if (h == page && msg == marbolt::WM_PAGE_OPDONE) done = true;
        });
        start();
        EXPECT_TRUE(WaitFor([&] { return done && Settled(); }));
        plat::test::ObservePostedMessages({});
        plat::test::Settle();
        return Distinct(CommandsSince(from));
    }
    // Opens the page at its tree address and waits for its entry read.
    plat::HWND Enter(int group, int item) {
        AwaitSettled();
        std::atomic<bool> done{false};
        plat::test::ObservePostedMessages([&done](plat::HWND, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
            if (msg == marbolt::WM_PAGE_OPDONE) done = true;
        });
        const plat::HWND page = ChooseInTree(group, item);
        EXPECT_TRUE(WaitFor([&] { return done && Settled(); }));
        plat::test::ObservePostedMessages({});
        plat::test::Settle();
        return page;
    }
    Commands Press(plat::HWND page, int id) {
        return Operate(page, [&] { plat::test::Click(plat::GetDlgItem(page, id)); });
    }
    std::string FirstBox() {
        const auto boxes = plat::test::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.front().text;
    }
    // The basic-settings page of a device at short address 5: its entry and
    // Read send these commands and succeed, and both show that address.
    void ExpectReadsAndAddress(const std::string& tag, const Commands& commands, const std::string& shot = "") {
        constexpr int kPollingAddress = 15011;
        const size_t from = sim.Requests().size();
        const plat::HWND page = Open(0, 1);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Text(page, kTag) == tag && Settled(); }));
        EXPECT_EQ(CommandsSince(from), commands);
        EXPECT_EQ(Text(page, kPollingAddress), "5");
        EXPECT_EQ(Press(page, kRead), commands);
        EXPECT_EQ(Text(page, kPollingAddress), "5");
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        if (!shot.empty()) Screenshot(page, shot);
    }
};

// The HART 5 and HART 6 devices sit at short address 5.
class NormalHart5Page : public NormalPage {
protected:
    NormalHart5Page() : NormalPage("Hart5Generic") { pollAddress_ = 5; }
};

class NormalHart6Page : public NormalPage {
protected:
    NormalHart6Page() : NormalPage("Hart6Generic") { pollAddress_ = 5; }
};


TEST_P(NormalPage, TheTreeHasItsThreeGroupsAndEveryPageEntersQuietly) {
    e2e::ExpectTree(host::Global().menu, [this](const std::string& key) { return Dict(key); }, {3, 1, 1});
    sim.SetTimeRunning(false);
    EnterQuietly({{0, 0, "normal_review"}, {0, 1, "normal_basic"}, {0, 2, "normal_sensor_trim"},
                  {2, 0, "normal_loop_current"}},
                 "");
    const plat::HWND monitor = Open(1, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12063).empty(); }));
    plat::PumpMessages(200);
    Screenshot(monitor, "normal_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(0, 0));
}

TEST_P(NormalPage, BasicSettingsAreReadWrittenAndReadBack) {
    sim.SetTimeRunning(false);
    const size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kTag) == "FT-707  " && Settled(); }));
    EXPECT_EQ(CommandsSince(from), (Commands{0, 7, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Text(page, kYear), "2024");
    EXPECT_EQ(Text(page, 15005), "kPa");

    // Nothing changed: nothing sent, and it succeeds.
    EXPECT_EQ(Press(page, kWrite), Commands{});
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    Type(page, kTag, "NEW-TAG");
    Type(page, kYear, "1999");
    Type(page, kAssembly, "16777215");
    Type(page, kMessage, "HELLO FROM NORMAL");
    Type(page, kLowerRange, "10");
    Type(page, kDamping, "1.5");
    Select(page, kTransferFunction, 1);
    EXPECT_EQ(Press(page, kWrite), (Commands{18, 19, 17, 35, 34, 47}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Hart([](sim::HartDevice& d) {
        EXPECT_EQ(d.state.tag, "NEW-TAG");
        EXPECT_EQ(d.state.date[2], 99);  // 1999 - 1900
        EXPECT_EQ(d.state.finalAssembly, 16777215u);
        EXPECT_EQ(d.state.message.substr(0, 17), "HELLO FROM NORMAL");
        EXPECT_DOUBLE_EQ(d.state.lowerRange, 10.0);
        EXPECT_DOUBLE_EQ(d.state.dampingSeconds, 1.5);
        EXPECT_EQ(d.state.transferFunction, 1);
        return 0;
    });
    // The page shows the device's echo of what it wrote.
    EXPECT_EQ(Text(page, kTag), "NEW-TAG ");
    EXPECT_EQ(Text(page, kYear), "1999");
    EXPECT_EQ(Text(page, kTransferFunction), Dict("LIST1_1"));
    Screenshot(page, "normal_basic_written");
    EXPECT_EQ(Press(page, kRead), (Commands{0, 7, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Text(page, kAssembly), "16777215");

    // A new range unit goes out at once: 44, then the limits and range in it.
    const plat::HWND unit = plat::GetDlgItem(page, kRangeUnit);
    int bar = -1;
    for (int i = 0; i < plat::ComboGetCount(unit); ++i)
        if (plat::ComboGetItemData(unit, i) == 7) bar = i;
    ASSERT_GE(bar, 0);
    EXPECT_EQ(Operate(page, [&] { plat::test::SelectIndex(unit, bar); }), (Commands{44, 14, 15}));
    EXPECT_EQ(Hart([](sim::HartDevice& d) { return d.state.rangeUnit; }), 7);
    EXPECT_EQ(Text(page, kRangeUnit), "bar");
}

// The write stops at the first command the device does not answer: what
// went before stays written, nothing after it is sent.
TEST_P(NormalPage, AWriteFailingHalfWayStopsThere) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kTag) == "FT-707  " && Settled(); }));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 35));
    Type(page, kTag, "HALF");
    Type(page, kLowerRange, "20");
    Type(page, kDamping, "2");
    EXPECT_EQ(Press(page, kWrite), (Commands{18, 35}));
    EXPECT_EQ(FirstBox(), Dict("send_failed"));
    Hart([](sim::HartDevice& d) {
        EXPECT_EQ(d.state.tag, "HALF");
        EXPECT_DOUBLE_EQ(d.state.dampingSeconds, 0.5);
        return 0;
    });
}

// A number the device's bytes cannot carry is refused with its message, not
// wrapped into another one; nothing goes to the device.
TEST_P(NormalPage, NumbersTheDeviceCannotCarryAreRefusedBeforeSending) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kTag) == "FT-707  " && Settled(); }));
    const struct {
        int edit;
        const char* text;
        const char* key;
    } cases[] = {
        {kAssembly, "16777216", "BASIC_DLG_MSG_S5"},
        {kAssembly, "99999999999", "BASIC_DLG_MSG_S5"},
        {kYear, "2156", "BASIC_DLG_MSG_S6"},
        {kYear, "1899", "BASIC_DLG_MSG_S6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Press(page, kRead).size(), 7u);  // the edits show the device again
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, c.edit, c.text);
        EXPECT_EQ(Press(page, kWrite), Commands{});
        EXPECT_EQ(FirstBox(), Dict(c.key));
    }
    EXPECT_EQ(Hart([](sim::HartDevice& d) { return d.state.finalAssembly; }), 0x00A001u);
}

// The zero and span shifts and the PV zero each ask first: No sends
// nothing, Yes sends the trim (and, for the shifts, reads PV, sensor and
// range again). A write-protected device leaves the buttons disabled.
TEST_P(NormalPage, SensorTrimAsksAndSendsItsCommand) {
    sim.SetTimeRunning(false);
    const size_t from = sim.Requests().size();
    const plat::HWND page = Enter(0, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (Commands{14, 15}));
    const struct {
        int button;
        const char* question;
        Commands sent;
    } cases[] = {
        {19045, "APPLY_DLG_MSG_S4", {36, 1, 14, 15}},
        {19046, "APPLY_DLG_MSG_S3", {37, 1, 14, 15}},
        {19044, "APPLY_DLG_MSG_S5", {43}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDNO);
        EXPECT_EQ(Press(page, c.button), Commands{});
        EXPECT_EQ(FirstBox(), Dict(c.question));
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDYES);
        EXPECT_EQ(Press(page, c.button), c.sent);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].type, plat::MB_YESNO | plat::MB_ICONWARNING);
    }
    // The applied 40 kPa became the upper range value (the lower stayed at
    // 0), then the lower one with the span kept, then the zero.
    Hart([](sim::HartDevice& d) {
        EXPECT_NEAR(d.state.lowerRange, 40.0, 0.01);
        EXPECT_NEAR(d.state.upperRange, 80.0, 0.01);
        EXPECT_NEAR(d.state.zeroOffsetKpa, 40.0, 0.01);
        return 0;
    });

    Hart([](sim::HartDevice& d) { return d.state.writeProtect = 1; });
    Press(Enter(0, 1), kRead);
    const plat::HWND again = Enter(0, 2);
    for (int id : {19046, 19045, 19044}) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(again, id))) << id;
}

// The monitor reads the output settings once, then PV (1) and loop current
// (2) every period; a lost poll empties the values and the next poll fills
// them again.
TEST_P(NormalPage, MonitorPollsPvAndLoopCurrent) {
    sim.SetTimeRunning(false);
    const size_t from = sim.Requests().size();
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    MonitorSamples samples(page, {12063, 12085, 12117, 12069});
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) == "40.000"; }));
    EXPECT_EQ(Text(page, 12061), "kPa");
    EXPECT_EQ(Text(page, 12085), "10.400");  // 4 + 16 * 40 %
    EXPECT_EQ(Text(page, 12117), "40.000");
    // The range with three decimals.
    EXPECT_EQ(Text(page, 12069), "0.000");
    EXPECT_EQ(Text(page, 12071), "100.000");
    const Commands sent = CommandsSince(from);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(Commands(sent.begin(), sent.begin() + 3), (Commands{15, 1, 2}));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 1));
    ASSERT_TRUE(WaitFor([&] { return samples.GoodAfterFirstFailed() != nullptr; }, 30000));
    const auto* failed = samples.FirstFailed();
    for (int id : {12063, 12085, 12069}) EXPECT_EQ(failed->texts.at(id), "") << id;
    EXPECT_EQ(samples.GoodAfterFirstFailed()->texts.at(12063), "40.000");
    Screenshot(page, "normal_monitor_polling");
    ASSERT_TRUE(OpenLeavingALoop(0, 0));
}

// The review page shows the identity as manufacturer, device type, software
// revision and device ID, the model text and the settings.
TEST_P(NormalPage, ReviewShowsTheDeviceFromUniversalCommands) {
    const size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3008) == "0048-E2B7-21-07B707" && Settled(); }));
    EXPECT_EQ(CommandsSince(from), (Commands{0, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Text(page, 3010), "PraxoP");
    EXPECT_EQ(Text(page, 17082), "2.1");
    EXPECT_EQ(Text(page, 15023), "FT-707  ");
    EXPECT_EQ(Text(page, 17078), "0.000 ~ 100.000 kPa");
    EXPECT_EQ(Text(page, 17080), Dict("off"));
    for (int id : {17081, 17083, 3001}) EXPECT_EQ(plat::GetDlgItem(page, id), nullptr) << id;
}

// A HART 5 device has no command 7: neither the entry nor Read asks it, and
// the page shows the address the program connected at.
TEST_P(NormalHart5Page, EntryAndReadLeaveOutCommand7) {
    ExpectReadsAndAddress("PT-205  ", {0, 12, 13, 14, 15, 16}, "normal_basic_hart5");
}

// Command 7 came with HART 6: the entry and Read ask the device its address.
TEST_P(NormalHart6Page, BasicSettingsShowTheAddressOfCommand7) {
    ExpectReadsAndAddress("PT-606  ", {0, 7, 12, 13, 14, 15, 16});
}

// A HART 6 device's identity is read once and shown; entering the page
// again asks nothing.
TEST_P(NormalHart6Page, ReviewShowsTheIdentityOnceRead) {
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3008) == "0037-000B-13-00A616" && Settled(); }));
    EXPECT_EQ(Text(page, 3011), "6");
    EXPECT_EQ(Text(page, 15024), "PRESSURE TX     ");
    Screenshot(page, "normal_review_hart6");
    ASSERT_TRUE(Enter(0, 2));
    const size_t from = sim.Requests().size();
    ASSERT_TRUE(Enter(0, 0));
    EXPECT_EQ(CommandsSince(from), Commands{});
}

INSTANTIATE_TEST_SUITE_P(Languages, NormalPage, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, NormalHart5Page, ::testing::Values("EN"));
INSTANTIATE_TEST_SUITE_P(Languages, NormalHart6Page, ::testing::Values("EN"));

}  // namespace
}  // namespace pagee2e
