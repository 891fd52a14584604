// The flow computer page's device routines against a scripted device: the
// full read of 23 block requests and the entry read of the stale ones, the
// write of only what the form marks changed (work mode with 1, 14 and 15;
// the 20-byte switch block; block 3 with its fixed 1.0; the tables' rows
// and counts), each stopping at the step that fails; the totaliser reset's
// refusal outside the flow mode.
#include <gtest/gtest.h>

#include "../plugincore/fake_host.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/flow_computer_page.h"
#include "fluvot3v20/maker_operations.h"
#include "platform/ui_test.h"
#include "platform/ui_window.h"

using namespace fluvot3v20;
using pcore_test::FakeHost;
using pcore_test::FloatAt;

namespace {

class FlowComputer : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        g_FlowTableWriteWaitMs = 0;
        Data().MarkAllStale();
        host.device.model = [](uint8_t cmd, const std::vector<uint8_t>& q) -> std::optional<std::vector<uint8_t>> {
            if (cmd == 203) return q;
            if (cmd == 204 && q.size() >= 5) {
                std::vector<uint8_t> r = {q[2], q[3], 0, 0};
                r.resize(18, 0);
                return r;
            }
            return std::nullopt;
        };
        Boxes();
    }
    void TearDown() override { plat::test::ClearRecords(); }
    void Boxes(int first = plat::IDOK) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(first);
        for (int i = 0; i < 8; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    }
    // Command and group (or -1) of every request sent.
    std::vector<std::pair<int, int>> Sent() const {
        std::vector<std::pair<int, int>> s;
        for (const auto& r : host.sent) s.push_back({r.command, r.data.size() > 2 ? r.data[2] : -1});
        return s;
    }
    static FlowComputerForm Unchanged() {
        FlowComputerForm f;
        for (uint8_t g : {0, 1, 2, 3, 4, 5, 35, 36, 37}) f.blocks.push_back({g, false, {}});
        return f;
    }
    FakeHost host;
};

std::vector<std::pair<int, int>> FullRead() {
    std::vector<std::pair<int, int>> s;
    for (int g : {0, 1, 2, 3, 4, 5}) s.push_back({204, g});
    for (int g : {6, 7})
        for (int row = 0; row < 5; ++row) s.push_back({204, g});
    for (int g = 31; g <= 37; ++g) s.push_back({204, g});
    return s;
}

}  // namespace

TEST_F(FlowComputer, ReadAllSendsTwentyThreeRequestsAndTheEntryOnlyWhatIsStale) {
    ASSERT_EQ(ReadFlowComputer(pcore::kReadAll, nullptr), 1);
    EXPECT_EQ(Sent(), FullRead());
    // One step a request: 23 requests, 23 steps.
    EXPECT_EQ(host.progressTotals, (std::vector<int32_t>{23}));
    // The rows go out with their row number.
    EXPECT_EQ(host.sent[10].data, (std::vector<uint8_t>{0x5A, 0xC3, 6, 4, 0}));
    EXPECT_EQ(host.sent[15].data, (std::vector<uint8_t>{0x5A, 0xC3, 7, 4, 0}));
    host.sent.clear();
    ASSERT_EQ(ReadFlowComputer(pcore::kReadStale, nullptr), 1);
    EXPECT_TRUE(host.sent.empty());
    // One stale variable: only its block.
    Data().DischargeTableCoefficient[2].status = pcore::kVariableStale;
    Data().SteamLimitOn.status = pcore::kVariableStale;
    ASSERT_EQ(ReadFlowComputer(pcore::kReadStale, nullptr), 1);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{204, 7}, {204, 34}}));
    EXPECT_EQ(host.sent[0].data[3], 2);
}

TEST_F(FlowComputer, ReadStopsAtTheFailedRequestWithTheMessage) {
    const size_t total = FullRead().size();
    for (size_t k = 0; k < total; ++k) {
        SCOPED_TRACE(k);
        host.sent.clear();
        Boxes();
        host.failSendAt = static_cast<int>(k);
        EXPECT_EQ(ReadFlowComputer(pcore::kReadAll, nullptr), 0);
        EXPECT_EQ(host.sent.size(), k + 1);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    }
}

TEST_F(FlowComputer, NothingChangedSendsNothingAndSucceeds) {
    ASSERT_EQ(WriteFlowComputer(Unchanged(), nullptr), 1);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.progressTotals, (std::vector<int32_t>{26}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_F(FlowComputer, WriteSendsOnlyWhatChangedInItsOrder) {
    FlowComputerForm f = Unchanged();
    f.workModeChanged = true;
    f.workMode = kModeFlow;
    ASSERT_EQ(WriteFlowComputer(f, nullptr), 1);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{203, 31}, {1, -1}, {14, -1}, {15, -1}}));
    EXPECT_EQ(host.sent[0].data[3], 0);
    EXPECT_EQ(host.sent[0].data.size(), 20u);
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(host.sent[k].data.empty());

    // The switch block: its ten bytes and zeros after them; block 3 with
    // 1.0 first; density count 0 alone; discharge rows then count 5.
    host.sent.clear();
    f = Unchanged();
    f.switchesChanged = true;
    f.switchBytes = {19, 4, 0x11, 1, 0, 0, 1, 1, 0, 1};
    f.blocks[3].changed = true;
    f.blocks[3].values = {1.0f, 22064.0f, 647.1f};
    f.blocks[8].changed = true;
    f.blocks[8].values = {110.0f, 100.0f, 0.0f};
    f.density = {true, 0, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}};
    f.discharge = {true, 5, {10, 20, 30, 40, 50}, {0.6f, 0.61f, 0.62f, 0.63f, 0.64f}};
    ASSERT_EQ(WriteFlowComputer(f, nullptr), 1);
    const std::vector<std::pair<int, int>> sent = {{203, 34}, {203, 3},  {203, 37}, {203, 32}, {203, 7}, {203, 7},
                                                   {203, 7},  {203, 7},  {203, 7},  {203, 33}};
    EXPECT_EQ(Sent(), sent);
    const auto& sw = host.sent[0].data;
    ASSERT_EQ(sw.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(sw.begin(), sw.begin() + 13),
              (std::vector<uint8_t>{0x5A, 0xC3, 34, 19, 4, 0x11, 1, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(std::vector<uint8_t>(sw.begin() + 13, sw.end()), std::vector<uint8_t>(7, 0));
    EXPECT_FLOAT_EQ(FloatAt(host.sent[1].data, 6), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(host.sent[1].data, 11), 22064.0f);
    EXPECT_EQ(host.sent[3].data[3], 0);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(host.sent[4 + row].data[3], row);
        EXPECT_FLOAT_EQ(FloatAt(host.sent[4 + row].data, 6), 10.0f * (row + 1));
        EXPECT_FLOAT_EQ(FloatAt(host.sent[4 + row].data, 16), 0.0f);
    }
    EXPECT_EQ(host.sent[9].data[3], 5);
    // The echoes are decoded: the page shows what was written.
    EXPECT_EQ(Data().MediumType.UInt(), 4u);
    EXPECT_EQ(Data().PressureSourceBits.UInt(), 0x10u);
    EXPECT_EQ(Data().TemperatureSourceBits.UInt(), 1u);
    EXPECT_FLOAT_EQ(Data().DischargeTableDp[4].Float(), 50.0f);

    // Each failing step ends the write there, with the message.
    for (size_t k = 0; k < sent.size(); ++k) {
        SCOPED_TRACE(k);
        host.sent.clear();
        Boxes();
        host.failSendAt = static_cast<int>(k);
        EXPECT_EQ(WriteFlowComputer(f, nullptr), 0);
        EXPECT_EQ(host.sent.size(), k + 1);
        EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
    }
}

TEST_F(FlowComputer, TotaliserResetOnlyInFlowModeAndAfterYes) {
    struct Case {
        uint8_t mode;
        int answer;
        int32_t result;
        size_t sent;
    };
    for (const Case& c : {Case{kModeDp, plat::IDYES, 0, 0}, Case{kModeFlow, plat::IDNO, 0, 0},
                          Case{kModeFlow, plat::IDYES, 1, 1}}) {
        SCOPED_TRACE(c.mode * 10 + c.answer);
        host.sent.clear();
        Data().WorkMode.SetValue(c.mode);
        Boxes(c.answer);
        EXPECT_EQ(ResetTotaliser(nullptr), c.result);
        ASSERT_EQ(host.sent.size(), c.sent);
        if (c.sent) {
            EXPECT_EQ(host.sent[0].command, 143);
            EXPECT_EQ(host.sent[0].data, (std::vector<uint8_t>{0x5A, 0xC3}));
            EXPECT_EQ(plat::test::MessageBoxes().size(), 2u);  // the question and the outcome
        }
    }
}
