// The FluvoT3V20 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated FluvoT3V20, the link file maps it to
// FluvoT3V20.so, loaded with the dynamic loader. The probe reads the
// work-mode block (204, group 31) before the tree is fetched; a device
// that does not answer it gets no pages. Its pages are driven as an
// engineer drives them.
#include <algorithm>
#include <functional>

#include "box_texts.h"
#include "bytes.h"
#include "field_simulator.h"
#include "fluvot3v20_device.h"
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

const std::vector<int> kItems = {1, 5, 2, 1, 1, 3, 1, 2};

// Control numbers of this model's pages.
struct CFluvoRange {
    static constexpr int kIdWorkMode = 12088;
};

class FluvoPages : public PluginPageTest {
protected:
    FluvoPages() : PluginPageTest("FluvoT3V20") {}
    template <class F>
    auto Fluvo(F&& f) {
        return DeviceAs<sim::FluvoT3V20Device>(std::forward<F>(f));
    }
};

TEST_P(FluvoPages, TheProbeReadsTheWorkModeBeforeTheTree) {
    EXPECT_EQ(host::Global().modelName, "FluvoT3V20");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, kItems);
    const auto log = sim.Requests();
    const auto probe = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == 204; });
    ASSERT_NE(probe, log.end());
    EXPECT_EQ(probe->data, (sim::Bytes{0x5A, 0xC3, 31, 0, 0}));
}

// The pages of this part enter without a message, and none asks for the
// authenticity handshake this model does not have.
TEST_P(FluvoPages, EveryPageEntersQuietly) {
    EnterQuietly({{0, 0, "range"}, {4, 0, "current_trim"}, {5, 1, "basic_settings"}, {5, 2, "information"}},
                 "fluvot3v20_");
    EXPECT_EQ(Count(CommandsSince(0), 253), 0u);
}

// The range page: entry reads block 31, 14 and 15; the unit list follows
// the work mode; a write sends only what changed, then reads 1, 14 and 15
// back; the sensor limits go out in kPa from the unit shown beside them.
TEST_P(FluvoPages, RangeIsReadWrittenAndReadBack) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.state.rangeUnit = 5;         // mmHg
        d.state.sensorLimitsUnit = 7;  // bar
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15015).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15}));  // the probe read the work mode
    EXPECT_EQ(Text(page, CFluvoRange::kIdWorkMode), Dict("WORKMODE_S0"));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 13);
    EXPECT_EQ(Text(page, 15005), "bar");
    Screenshot(page, "fluvot3v20_range_page");

    // Nothing changed: nothing sent, no progress.
    plat::test::ClearRecords();
    size_t before = sim.Requests().size();
    const size_t progress = ui.Of(host::kMsgProgressStart).size();
    Click(page, 12060);
    AwaitSettled();
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).size(), progress);

    // The serial number's range.
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15004, "16777216");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("RANGE_DLG_MSG_S0"));
    EXPECT_TRUE(CommandsSince(before).empty());
    Type(page, 15004, "16777215");
    // Limits of 1 and 2 bar go out as 100 and 200 kPa with the guard.
    Type(page, 15006, "1");
    Type(page, 2013, "2");
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 5 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{49, 132, 1, 14, 15}));
    const sim::Bytes limits = sim.Requests()[before + 1].data;
    ASSERT_EQ(limits.size(), 13u);
    EXPECT_EQ(sim::Bytes(limits.begin(), limits.begin() + 5), (sim::Bytes{0x5A, 0xC3, 0, 0, 12}));
    EXPECT_FLOAT_EQ(sim::GetFloat(limits.data() + 5), 200.0f);
    EXPECT_FLOAT_EQ(sim::GetFloat(limits.data() + 9), 100.0f);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.state.sensorSerial; }), 16777215u);

    // The work mode alone: block 31, then 1, 14 and 15; the units follow.
    Select(page, CFluvoRange::kIdWorkMode, 1);  // pressure
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 4 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{203, 1, 14, 15}));
    EXPECT_EQ(sim.Requests()[before].data[3], 2);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.WorkMode()); }), 2);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 1);
    EXPECT_EQ(Text(page, 15010), "kPa");
    Screenshot(page, "fluvot3v20_range_pressure_mode");

    // A work-mode write that is refused or not answered fails the write and
    // says so (a refusal by its response code), but the writes after it
    // still go out and are read back.
    struct Case {
        sim::Fault fault;
        std::vector<int> sent;
        std::string box;
    };
    const Case cases[] = {
        {sim::Fault(sim::FaultKind::Refuse, 1, 203), {203, 132, 1, 14, 15},
         e2e::RefusedText(std::string(MARBOLT_APP_DIR) + "/", GetParam(), 7, "in_write_protect_mode")},
        {sim::Fault(sim::FaultKind::NoReply, 3, 203), {203, 203, 203, 132, 1, 14, 15}, Dict("send_failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault.kind));
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Select(page, CFluvoRange::kIdWorkMode, 3);  // flow
        Type(page, 15006, "1");
        Type(page, 2013, "3");
        sim.InjectFault(c.fault);
        before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(CommandsSince(before), c.sent);
        EXPECT_EQ(plat::test::MessageBoxes().back().text, c.box);
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
        Fluvo([](sim::FluvoT3V20Device& d) {
            d.SetWorkMode(2);
            return 0;
        });
        Click(page, 12059);
        AwaitSettled();
    }
    Select(page, CFluvoRange::kIdWorkMode, 3);
    // The flow mode then offers the flow units.
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 15) >= 1 && Settled(); }));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 16);
    EXPECT_EQ(Text(page, 15010), "m3/h");
}

TEST_P(FluvoPages, WriteProtectionDisablesTheInputsButRead) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND range = Open(0, 0);
    ASSERT_TRUE(range);
    ASSERT_TRUE(WaitFor([&] { return !Text(range, 15015).empty() && Settled(); }));
    for (int id : {15004, 15006, 2013, 15010, 2015, 15015, 12060, CFluvoRange::kIdWorkMode})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(range, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(range, 12059)));
    const plat::HWND basic = Open(5, 1);
    ASSERT_TRUE(basic);
    ASSERT_TRUE(WaitFor([&] { return !Text(basic, 15005).empty() && Settled(); }));
    for (int id : {2017, 15010, 15004, 15005, 15006, 15011, 19100, 19092, 19094, 2013, 12060, 19044, 19045})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(basic, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(basic, 12059)));
    // The loop-current page leaves only the loop test.
    const plat::HWND current = Open(4, 0);
    ASSERT_TRUE(current);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(current, 12062)));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(current, 12067)));
}

// Basic settings chosen while the flow computer's entry still reads its 22
// blocks: the page waits with nothing to type into or press, then reads
// and takes input as after a clean entry.
TEST_P(FluvoPages, BasicSettingsChosenDuringTheFlowComputersReadWaitDisabled) {
    constexpr int kCutoff = 2013, kWrite = 12060;
    ASSERT_TRUE(WaitFor(Settled));
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1 << 30, std::nullopt, 0, 100));
    const size_t before = sim.Requests().size();
    host::ForwardTreeSelection(marbolt::TreeItemData(5, 0));
    ASSERT_TRUE(WaitFor([&] { return sim.Requests().size() >= before + 3; }));
    host::ForwardTreeSelection(marbolt::TreeItemData(5, 1));
    plat::HWND page = nullptr;
    for (plat::HWND h : plat::GetChildren(ui.view))
        if (plat::IsWindowVisible(h)) page = h;
    ASSERT_TRUE(page);
    EXPECT_FALSE(plat::IsWindowEnabled(page));
    EXPECT_FALSE(plat::test::TypeText(plat::GetDlgItem(page, kCutoff), "20"));
    EXPECT_FALSE(plat::test::Click(plat::GetDlgItem(page, kWrite)));
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kCutoff).empty() && Settled(); }));
    sim.ClearFaults();
    EXPECT_TRUE(plat::IsWindowEnabled(page));
    EXPECT_TRUE(plat::test::TypeText(plat::GetDlgItem(page, kCutoff), "20"));
    EXPECT_TRUE(plat::test::Click(plat::GetDlgItem(page, kWrite)));
    EXPECT_TRUE(WaitFor(Settled));
}

// Basic settings: entry 15, 162, 164 and the cut-off behind the flag
// bytes; every change in the device's order; the cut-off's range; a
// damping service code the device does not answer.
TEST_P(FluvoPages, BasicSettingsAreReadAndWrittenInTheDevicesOrder) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.t4.cutoffPercent = 1.5f;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(5, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "1.500" && Settled(); })) << Text(page, 2013);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{15, 162, 164, 202, 202}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 8u);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 13);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19092)), 3);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19094)), 4);
    Screenshot(page, "fluvot3v20_basic_settings_page");

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"cutoff", [&] { Type(page, 2013, "20"); }, {201}},
        {"display_line_2", [&] { Select(page, 19094, 3); }, {165}},
        {"damping", [&] { Type(page, 15006, "2.5"); }, {34}},
        {"all_together", [&] {
             Type(page, 15005, "150");
             Type(page, 15006, "1.5");
             Select(page, 15011, 1);
             Select(page, 19100, 1);
             Select(page, 19092, 1);
             Type(page, 2013, "2.5");
         }, {35, 34, 47, 163, 165, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= c.sent.size() && Settled(); }, 20000))
            << ::testing::PrintToString(CommandsSince(before));
        EXPECT_EQ(CommandsSince(before), c.sent);
        EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 11u);
    }
    // The display write keeps the line-1 code and sends two zeros after.
    const auto log = sim.Requests();
    const auto display = std::find_if(log.rbegin(), log.rend(), [](const auto& r) { return r.command == 165; });
    ASSERT_NE(display, log.rend());
    EXPECT_EQ(display->data, (sim::Bytes{1, 4, 0, 0}));
    const auto cutoff = std::find_if(log.rbegin(), log.rend(), [](const auto& r) { return r.command == 201; });
    EXPECT_EQ(cutoff->data[2], 0x0A);
    EXPECT_EQ(cutoff->data[5], 57);
    EXPECT_FLOAT_EQ(sim::GetFloat(cutoff->data.data() + 6), 2.5f);
    Fluvo([](sim::FluvoT3V20Device& d) {
        EXPECT_FLOAT_EQ(d.t4.cutoffPercent, 2.5f);
        EXPECT_NEAR(d.state.dampingSeconds, 1.5, 1e-6);
        EXPECT_DOUBLE_EQ(d.state.upperRange, 150.0);
        return 0;
    });
    // A write that fails half-way ends there: what came before stays sent.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15006, "1.5");
    Select(page, 19100, 0);
    Select(page, 19094, 1);
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 163));
    size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 163}));
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.maker.faultDirection); }), 1);
    // Read back.
    before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 5 && Settled(); }));
    EXPECT_EQ(Text(page, 15005), "150.000");
    EXPECT_EQ(Text(page, 2013), "2.500");

    // The cut-off must lie within 0 to 20 %.
    for (const char* refused : {"20.01", "-0.5"}) {
        SCOPED_TRACE(refused);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, 2013, refused);
        before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S2"));
        EXPECT_TRUE(CommandsSince(before).empty());
    }
    Type(page, 2013, "2.500");
    // 3917.4 is the restore code: no answer, the note, and the write goes on.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15006, "3917.4");
    Select(page, 19100, 0);
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 163) == 1 && Settled(); }, 20000))
        << ::testing::PrintToString(CommandsSince(before));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 163}));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S3"));
    // The backup opens with the maker guard, which the device wants.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    before = sim.Requests().size();
    Click(page, 19045);
    ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{240});
    EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0x5A, 0xC3}));
    EXPECT_TRUE(Fluvo([](sim::FluvoT3V20Device& d) { return d.HasBackup(); }));
}

// The monitor: two HART 33 reads a cycle, the chosen total in the second;
// a device that stops answering empties the values, and stopping ends the
// poll.
TEST_P(FluvoPages, MonitorPollsTheChosenValuesAndEmptiesThemWhenTheDeviceGoesSilent) {
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12076).empty() && !Text(page, 12068).empty(); }, 20000));
    const auto requests = sim.Requests();
    std::vector<sim::Bytes> reads;
    for (size_t i = entry; i < requests.size(); ++i)
        if (requests[i].command == 33) reads.push_back(requests[i].data);
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads[0], (sim::Bytes{8, 3, 5, 2}));
    EXPECT_EQ(reads[1], (sim::Bytes{0, 1, 2, 3}));
    EXPECT_EQ(reads[2], (sim::Bytes{9, 10, 5, 8}));
    EXPECT_FALSE(Text(page, 12067).empty());
    EXPECT_EQ(Text(page, 12074), "kPa");
    EXPECT_EQ(Text(page, 12076), "1234.500");
    Screenshot(page, "fluvot3v20_monitor_page");
    // The negative total from the next cycle on.
    plat::test::SelectIndex(plat::GetDlgItem(page, 12095), 1);
    const size_t chosen = sim.Requests().size();
    ASSERT_TRUE(WaitFor([&] {
        const auto log = sim.Requests();
        for (size_t i = chosen; i < log.size(); ++i)
            if (log[i].command == 33 && log[i].data == sim::Bytes{9, 10, 6, 8}) return Text(page, 12076) == "12.250";
        return false;
    }, 20000)) << Text(page, 12076);
    // Silent: the values go empty, the poll goes on at its pace.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063).empty() && Text(page, 12076).empty(); }, 30000));
    EXPECT_EQ(Text(page, 12061), Text(page, 12075));  // units stay
    // Another page stops the poll.
    ASSERT_TRUE(OpenLeavingALoop(4, 0));
    ASSERT_TRUE(WaitFor(Settled, 30000));
}

// The information page (OmbekVA5's): the tag written and read back; a
// write refused half-way sends nothing after the refusal.
TEST_P(FluvoPages, InformationIsWrittenAndReadBack) {
    const plat::HWND page = Open(5, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(page, 15004)) == "FT-320" && Settled(); }));
    Type(page, 15004, "FT-321");
    size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{18});
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.state.tag; }), "FT-321");
    before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 13) == 1 && Settled(); }));
    EXPECT_EQ(plat::Trim(Text(page, 15004)), "FT-321");
    // Refused: the message, nothing more sent, the device as it was.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15004, "FT-322");
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 18));
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{18});
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.state.tag; }), "FT-321");
}

// The loop-current page: an unprotected device offers the trim and the
// loop test; the test drives the chosen current and leaving it frees the
// loop with 3.800 mA chosen again.
TEST_P(FluvoPages, LoopTestDrivesTheChosenCurrentAndLeavingItResetsThePage) {
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 12067)) && Settled(); }));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12062)));
    for (int id : {12064, 12065, 12068, 12069, 25009, 12081}) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    const auto fixed = [&] { return Fluvo([](sim::FluvoT3V20Device& d) { return d.state.fixedCurrentMa; }); };
    Click(page, 12067);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 12068)); }));
    Click(page, 25012);  // 12 mA
    Click(page, 12068);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 12.0f && Settled(); }));
    Screenshot(page, "fluvot3v20_loop_test_page");
    Click(page, 12069);
    ASSERT_TRUE(WaitFor([&] { return !fixed().has_value() && plat::IsWindowEnabled(plat::GetDlgItem(page, 12067)) && Settled(); }));
    EXPECT_EQ(Text(page, 12081), "3.800");
    EXPECT_EQ(plat::ButtonGetCheck(plat::GetDlgItem(page, 25009)), plat::BST_CHECKED);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 12068)));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoPages, ::testing::Values("CN", "EN"));

// A device that does not answer the probe is not taken over: no tree, no
// page, and the program stays unconnected.
class FluvoSilent : public PluginPageTest {
protected:
    FluvoSilent() : PluginPageTest("FluvoT3V20") { expectConnected_ = false; }
    void BeforeConnect() override {
        // What an earlier connection of this process left.
        host::Global().connected = 0;
        host::Global().menu = {};
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 204));
    }
};

TEST_P(FluvoSilent, GetsNoPages) {
    EXPECT_NE(host::Global().connected, 1);
    EXPECT_EQ(host::Global().menu.groupCount, 0);
    for (plat::HWND h : plat::GetChildren(ui.view)) EXPECT_FALSE(plat::IsWindowVisible(h));
    const auto log = sim.Requests();
    // After the probe nothing but its repeats.
    const auto probe = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == 204; });
    ASSERT_NE(probe, log.end());
    EXPECT_TRUE(std::all_of(probe, log.end(), [](const auto& r) { return r.command == 204; }));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoSilent, ::testing::Values("EN"));

}  // namespace
}  // namespace pagee2e
