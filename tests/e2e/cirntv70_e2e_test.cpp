// The CirnTV70 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated CirnTV70, finds its section in the link file and loads
// CirnTV70.so with the dynamic loader. Its tree has seven groups in every
// language, the last two titled by the keys of groups 6 and 7.
#include <algorithm>
#include <functional>

#include "calibration_e2e_fixture.h"
#include "cirntv70_device.h"
#include "models.h"
#include "cirntv_pages_fixture.h"

namespace pagee2e {
namespace {

class CirnTV70Pages : public CirnPagesTest<sim::CirnTV70Device> {
protected:
    CirnTV70Pages() : CirnPagesTest("CirnTV70") {}
    // The pages the host's view holds.
    size_t PageWindows() { return plat::GetChildren(ui.view).size(); }
};

TEST_P(CirnTV70Pages, TheTreeHasSevenGroupsInEveryLanguage) {
    EXPECT_EQ(host::Global().modelName, "CirnTV70");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 2}, {0, 1, 2, 3, 4, 6, 7});
}

// Code 168 a second time: the same tree, and no second set of pages.
TEST_P(CirnTV70Pages, ASecondInitialisationCreatesNoSecondPage) {
    const host::HostMenuTables first = host::Global().menu;
    const size_t pages = PageWindows();
    ASSERT_GT(pages, 0u);
    marbolt::PluginInitBlock block{};
    block.hostWindow = ui.view;
    block.x = block.y = 30;
    block.width = block.height = -1;
    const std::u16string name = u"CirnTV70";
    std::copy(name.begin(), name.end(), block.dictName);
    ASSERT_EQ(host::Global().entry(0, marbolt::PluginInit, &block, 0, nullptr, 0, nullptr), 1);
    ASSERT_EQ(host::ReadPluginTreeMenu(), 1);
    const host::HostMenuTables& again = host::Global().menu;
    ASSERT_EQ(again.groupCount, first.groupCount);
    for (int g = 0; g < first.groupCount; ++g) {
        EXPECT_EQ(again.itemCount[g], first.itemCount[g]);
        EXPECT_EQ(again.groupTitle[g], first.groupTitle[g]);
        for (int i = 0; i < first.itemCount[g]; ++i) EXPECT_EQ(again.itemTitle[g][i], first.itemTitle[g][i]);
    }
    EXPECT_EQ(PageWindows(), pages);
    // The pages still answer at their addresses.
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3006), Dict("SELFTST_DLG_TITLE") + ":");
}

// Every page there is enters without a message and shows the device's
// values.
TEST_P(CirnTV70Pages, EveryPageEntersAndShowsTheDevicesValues) {
    for (const PageShot& p : std::initializer_list<PageShot>{{0, 0, "range"},
                                                            {0, 1, "sensor_auto"},
                                                            {0, 2, "sensor_manual"},
                                                            {1, 0, "line_trim"},
                                                            {1, 1, "temp_trim"},
                                                            {1, 2, "user_trim"},
                                                            {2, 0, "sensor_trim"},
                                                            {2, 1, "current_trim"},
                                                            {3, 0, "basic_settings"},
                                                            {3, 1, "information"},
                                                            {5, 0, "self_test"},
                                                            {6, 0, "review"},
                                                            {6, 1, "clone"}}) {
        SCOPED_TRACE(p.shot);
        EnterQuietly({p}, "cirntv70_");
        if (HasFatalFailure()) return;
    }
    // The self test: entered without a request, no key test on it.
    const size_t before = sim.Requests().size();
    const plat::HWND selfTest = Open(5, 0);
    ASSERT_TRUE(selfTest);
    EXPECT_EQ(sim.Requests().size(), before);
    for (int absent : {3001, 19044, 3011}) EXPECT_EQ(plat::GetDlgItem(selfTest, absent), nullptr) << absent;
    EXPECT_EQ(Text(selfTest, 3012), Dict("SELFTST_DLG_STATIC_S3") + ":");
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(plat::Trim(Text(info, 15004)), "PT-701");
    // The monitor last: its loop runs until another page is chosen.
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));
    Screenshot(monitor, "cirntv70_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

// The information write: each field alone, as the device takes it; the
// eleven installation options together; a final assembly number wider than
// its 3 bytes refused; a failure half-way keeps what was typed.
TEST_P(CirnTV70Pages, InformationIsWrittenFieldByField) {
    sim.SetTimeRunning(false);
    Cirn([](sim::CirnTV70Device& d) {
        d.state.date = {14, 5, 110};  // 2010
        return 0;
    });
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(page, 15004)) == "PT-701" && Settled(); }));
    const auto write = [&](size_t requests) {
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        EXPECT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= requests && Settled(); }, 20000))
            << ::testing::PrintToString(CommandsSince(before));
        plat::PumpMessages(100);
        std::vector<sim::ReceivedRequest> sent;
        const auto log = sim.Requests();
        sent.assign(log.begin() + static_cast<long>(before), log.end());
        return sent;
    };
    // The long tag alone, space-padded to 32 bytes; a longer one cut there.
    Type(page, 12087, "LONG TAG OF THE BENCH UNIT FORTY CHARS..");
    auto sent = write(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 22);
    EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.end()), "LONG TAG OF THE BENCH UNIT FORTY");
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 6u);
    Type(page, 12087, "BENCH");
    sent = write(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.end()), "BENCH" + std::string(27, ' '));

    // The year as its offset from 1900; the final assembly number in 3 bytes.
    Type(page, 15006, "2024");
    Type(page, 15005, "100000");
    sent = write(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, 18);
    ASSERT_EQ(sent[0].data.size(), 21u);
    EXPECT_EQ(sent[0].data[20], 124);
    EXPECT_EQ(sent[1].command, 19);
    EXPECT_EQ(sent[1].data, (sim::Bytes{0x01, 0x86, 0xA0}));

    // One option changed: 129 with all eleven, the others as shown.
    const sim::Bytes shown = Cirn([](sim::CirnTV70Device& d) {
        return sim::Bytes(d.maker.installOptions.begin(), d.maker.installOptions.begin() + 11);
    });
    Select(page, 19100, 1);  // meter
    sent = write(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 129);
    ASSERT_EQ(sent[0].data.size(), 11u);
    for (size_t i = 0; i < 11; ++i)
        if (i != 3) { EXPECT_EQ(sent[0].data[i], shown[i]) << i; }

    // 16777216 does not fit: refused, nothing sent.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15005, "16777216");
    sent = write(0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("INFOR_DLG_MSG_S0"));
    Type(page, 15005, "100000");

    // The tag's answer is lost: "send_failed", the message is not sent, and
    // what was typed stays on the page.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15004, "PT-702");
    Type(page, 2014, "NEW MESSAGE");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 18));
    sent = write(3);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    for (const auto& r : sent) EXPECT_EQ(r.command, 18);
    EXPECT_EQ(Text(page, 15004), "PT-702");
    EXPECT_EQ(Text(page, 2014), "NEW MESSAGE");
    Screenshot(page, "cirntv70_information_send_failed");
}

// The range page (PraxoT2V0B's): the sensor limits in kPa with the maker
// guard, read back; a failure half-way stops there.
TEST_P(CirnTV70Pages, RangeIsWrittenAndReadBack) { CheckRangeWrite("cirntv70"); }

// The basic settings: read without the display and the square-root mode,
// each control written alone, the restore code's silent restart, the
// cut-off value's range, write protection and a failure half-way.
TEST_P(CirnTV70Pages, BasicSettingsAreReadAndWrittenControlByControl) {
    plat::HWND page = nullptr;
    const std::vector<int> read = EnterBasicSettingsCutoffOff(page);
    ASSERT_TRUE(page);
    EXPECT_EQ(std::vector<int>(read.end() - 5, read.end()), (std::vector<int>{15, 162, 189, 202, 202}));
    for (int absent : {164, 184, 166}) EXPECT_EQ(Count(read, absent), 0u) << absent;
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 6u);
    EXPECT_EQ(Text(page, 15005), "100.000");
    EXPECT_EQ(Text(page, 15010), "kPa");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 25);
    EXPECT_EQ(Text(page, 12117), Dict("LIST1_1"));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12116)));
    for (int absent : {19092, 19099}) EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    Screenshot(page, "cirntv70_basic_settings_page");

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"cutoff_on", [&] { Select(page, 12117, 0); }, {202, 201, 201}},
        {"cutoff_value", [&] { Type(page, 2013, "2.5"); }, {201}},
        {"damping", [&] { Type(page, 15006, "2.5"); }, {34}},
        {"transfer_function", [&] { Select(page, 15011, 1); }, {47}},
        {"fault_current", [&] { Select(page, 19100, 1); }, {163}},
        {"alarm_low", [&] { Type(page, 15007, "3.65"); }, {155}},
        {"range", [&] { Type(page, 15005, "150"); }, {35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const size_t before = sim.Requests().size();
        ASSERT_NO_FATAL_FAILURE(ExpectWrite(page, before, c.sent));
        if (std::string(c.name) == "cutoff_on") {
            EXPECT_EQ(sim.Requests()[before + 1].data[4] & 0x10, 0x10);
            EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12116)));
        }
        if (std::string(c.name) == "cutoff_value") {
            const auto q = sim.Requests()[before].data;
            ASSERT_GE(q.size(), 6u) << ::testing::PrintToString(q);
            EXPECT_EQ((sim::Bytes{q[0], q[1], q[2], q[3], q[5]}), (sim::Bytes{0x5A, 0xC3, 0x0A, 6, 57}))
                << ::testing::PrintToString(q);
        }
        if (std::string(c.name) == "alarm_low") { EXPECT_EQ(sim.Requests()[before].data.size(), 16u); }
    }
    Cirn([](sim::CirnTV70Device& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0x10);
        EXPECT_FLOAT_EQ(d.t4.cutoffPercent, 2.5f);
        EXPECT_NEAR(d.state.dampingSeconds, 2.5, 1e-6);
        EXPECT_FLOAT_EQ(d.maker.alarmLowMa, 3.65f);
        EXPECT_DOUBLE_EQ(d.state.upperRange, 150.0);
        return 0;
    });

    // A cut-off value of 25 is refused before anything is sent.
    ExpectCutoffRefused(page, "25");
    if (HasFatalFailure()) return;
    Type(page, 2013, "2.500");

    // The restore code: the device restarts without answering; the note,
    // and the write goes on.
    ExpectRestoreCodeNoted(page, "3917.5", 15011, 0, 47);
    if (HasFatalFailure()) return;

    // A failure half-way: the transfer function's answer is lost; the fault
    // current is not sent.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_TRUE(WaitFor(Settled));
    size_t before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 5 && Settled(); }));
    plat::test::Settle();
    Select(page, 15011, 1);
    Select(page, 19100, 0);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 47));
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 20000));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{47, 47, 47}));
    sim.ClearFaults();
}

TEST_P(CirnTV70Pages, BasicSettingsOfAWriteProtectedDeviceOnlySwitchItOff) {
    plat::HWND page = nullptr;
    ExpectProtectionSwitchedOff(page, {15005, 15006, 15011, 19100, 12117, 15007}, {2017, 12060},
                                "cirntv70_basic_settings_write_protected");
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e

namespace pagee2e {
namespace {

class CirnTV70Calibration : public CalibrationPageTest {
protected:
    CirnTV70Calibration() : CalibrationPageTest("CirnTV70") {}
};

// A two-point user trim collected through its popup (maker 200 selector 1),
// written and read back; the device then reads the references.
TEST_P(CirnTV70Calibration, UserTrimIsCollectedThroughItsPopupWrittenAndReadBack) {
    constexpr int kCombo = 15010, kWrite = 12060, kRead = 12059;
    constexpr int kCollected[] = {15004, 15005}, kCollect[] = {3030, 3001}, kReference[] = {19083, 17017};
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    // The entry announces its device check and its four reads.
    ASSERT_FALSE(ui.Of(host::kMsgProgressStart).empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 5u);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 4);  // 2 to 5 points
    for (int id : {3030, 3001, 19044, 19045, 19046}) EXPECT_EQ(Text(page, id), Dict("USERTRIM_DLG_BTN_S3")) << id;
    EXPECT_EQ(Text(page, 3006), Dict("USERTRIM_DLG_TITLE") + ":");
    Select(page, kCombo, 0);
    Type(page, kReference[0], "0");
    Type(page, kReference[1], "100");
    const double applied[2] = {0.5, 100.5};
    size_t before = sim.Requests().size();
    for (int i = 0; i < 2; ++i) {
        Apply(applied[i]);
        Collect(page, kCollect[i], i == 1 ? "cirntv70_user_collect_popup" : "");
        EXPECT_NEAR(std::atof(Text(page, kCollected[i]).c_str()), applied[i], 1e-3) << i;
    }
    const auto polls = RequestsOf(200, -1, before);
    ASSERT_FALSE(polls.empty());
    for (const auto& p : polls) EXPECT_EQ(p.data, (sim::Bytes{1}));
    before = sim.Requests().size();
    ClickAndAnswer(page, kWrite);
    const auto points = RequestsOf(201, 0x05, before);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(FloatAt(points[1].data, 6), 100.5, 1e-3);
    EXPECT_FLOAT_EQ(FloatAt(points[1].data, 11), 100.0f);
    Apply(100.5);
    EXPECT_NEAR(Pv(), 100.0, 1e-3);
    for (int id : kCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[1]).empty(); }));
    EXPECT_NEAR(std::atof(Text(page, kCollected[1]).c_str()), 100.5, 1e-3);
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    Screenshot(page, "cirntv70_user_trim_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Calibration, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
