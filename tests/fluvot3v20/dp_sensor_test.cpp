// The DP sensor page's routines against a scripted device: the constant-
// voltage automatic configuration (its requests, the gain chosen from the
// first converter code, the refusal 0293 for codes out of range or no
// number, the single step back, the least excitation, a failed excitation
// write) and the manual write's excitation codes.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "../plugincore/fake_host.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/dp_sensor_page.h"
#include "plugincore/pages/sensor_config.h"
#include "platform/ui_test.h"
#include "platform/ui_window.h"

using namespace fluvot3v20;
using pcore_test::FakeHost;

namespace {

// Plays the device and the user at once: the model function answers the requests, codes feeds the
// converter readings, and Boxes queues the button presses that the routines will ask for.
class DpSensor : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        pcore::g_SensorSettleMs = 0;
        // Data() is shared by all tests in the process, so values left by an earlier one are
        // marked stale before this one starts.
        Data().MarkAllStale();
        // The function captures this and looks at codes when a request arrives, so a test may fill
        // the queue after SetUp.
        host.device.model = [this](uint8_t cmd, const std::vector<uint8_t>& q) -> std::optional<std::vector<uint8_t>> {
            if (cmd == 203) return q;
            if (cmd == 33) {
                // One code is taken for each request, not for each slot, so the four slots of a 33
                // reply carry the same reading. With the queue empty the reading is 0x800000, the
                // middle of the range.
                const float code = codes.empty() ? 0x800000 : codes.front();
                if (!codes.empty()) codes.pop_front();
                std::vector<uint8_t> r;
                for (uint8_t c : q) {
                    r.push_back(c);
                    r.push_back(251);
                    pcore_test::PutFloat(r, code);
                }
                return r;
            }
            return std::nullopt;
        };
        Boxes(plat::IDYES);
    }
    void TearDown() override { plat::test::ClearRecords(); }
    void Boxes(int first) {
        // Clearing first drops the answers still queued and the boxes already recorded, so
        // BoxTexts counts from the latest call of Boxes.
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(first);
        for (int i = 0; i < 8; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    }
    // The gain codes written (maker 0x40), in order.
    std::vector<int> Gains() const {
        std::vector<int> g;
        for (const auto& s : host.sent)
            if (s.command == 201 && s.data[2] == 0x40) g.push_back(s.data[3]);
        return g;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> t;
        for (const auto& b : plat::test::MessageBoxes()) t.push_back(b.text);
        return t;
    }
    FakeHost host;
    std::deque<float> codes;
};

}  // namespace

TEST_F(DpSensor, AutoConfigurationRequestsInOrder) {
    host.device.sensor[0x44] = 1;
    codes = {0x900000, 0x900000};
    ASSERT_EQ(pcore::AutoConfigConstVoltage(nullptr, 0, DpSensorFrontEnd()), 1);
    std::vector<std::pair<int, int>> sent;
    // Byte 2 is the sub-command behind the guard for the maker commands. A 33 request has no
    // guard, and its third variable code stands there, hence {33, 15} in the expected list.
    for (const auto& s : host.sent) sent.push_back({s.command, s.data.size() > 2 ? s.data[2] : -1});
    const std::vector<std::pair<int, int>> expected = {{203, 31}, {201, 0x41}, {201, 0x40}, {33, 15},
                                                       {201, 0x40}, {33, 15}, {202, 0x44}, {201, 0x44}};
    // The first gain write comes before the first reading, the chosen gain before the second, and
    // the excitation is read and raised only after both.
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(host.sent[0].data[3], 1);   // differential pressure
    EXPECT_EQ(host.sent[1].data[3], 0);   // constant voltage
    EXPECT_EQ(host.sent[3].data, (std::vector<uint8_t>{15, 15, 15, 15}));
    EXPECT_EQ(host.sent[7].data[3], 2);
    EXPECT_EQ(host.sent[7].data[4], 0xFD);
    EXPECT_EQ(host.progressTotals, (std::vector<int32_t>{9}));
    EXPECT_EQ(BoxTexts().back(), "DPSENSOR_MSG_SUCCEEDED");
}

// The gain from the first code: Q = 16777214 / (1.2 D) against 4, 8, ...
// 128; codes out of range (or no number) stop with 0293 and nothing more.
TEST_F(DpSensor, TheGainFollowsTheHeadroomOfTheFirstCode) {
    struct Case {
        const char* name;
        float first, second;
        uint8_t excitation;
        std::vector<int> gains;  // empty: refused with 0293
        bool raised;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // D is the distance from 0x800000. For 0xAAAAA = 699050, Q = 16777214 / 838860, about 20,
    // which lies between 16 and 32 and gives gain 4. At 0x100000, Q is about 1.9, below 4, so the
    // gain stays 1. An out-of-range second code lowers the gain by one, 4 to 3, but not below 1.
    const Case cases[] = {
        {"mid-scale", 0x800000, 0x800000, 3, {1, 7}, false},
        {"lowest accepted", 0x100000, 0x100000, 0, {1, 1}, true},
        {"headroom 20", 0x800000 + 0xAAAAA, 0x800000, 2, {1, 4}, true},
        {"step back", 0x800000 - 0xAAAAA, 0xF00001, 5, {1, 4, 3}, false},
        {"no step back at 1", 0x200000, 0x0FFFFF, 5, {1, 1}, false},
        {"too high", 0xF00001, 0, 5, {}, false},
        {"too low", 0x0FFFFF, 0, 5, {}, false},
        {"negative", -5.0f, 0, 5, {}, false},
        {"no number", nan, 0, 5, {}, false},
        {"beyond 32 bits", 5e9f, 0, 5, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        host.device.sensor[0x44] = c.excitation;
        // Assigning replaces the whole queue, so a second code that a refused case never read does
        // not reach the next case.
        codes = {c.first, c.second};
        Boxes(plat::IDYES);
        const int32_t r = pcore::AutoConfigConstVoltage(nullptr, 0, DpSensorFrontEnd());
        if (c.gains.empty()) {
            EXPECT_EQ(r, 0);
            // Gain 1 is written before the first code can be judged, so even a refused run shows
            // this one write.
            EXPECT_EQ(Gains(), (std::vector<int>{1}));
            EXPECT_EQ(BoxTexts().back(), "DPSENSOR_MSG_0293");
            EXPECT_EQ(BoxTexts().size(), 3u);
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_EQ(Gains(), c.gains);
        // Starting excitations 0 and 2 lead to one write, 3 and 5 to none.
        EXPECT_EQ(host.Sends(201, 0x44), c.raised ? 1 : 0);
        EXPECT_EQ(BoxTexts().back(), "DPSENSOR_MSG_SUCCEEDED");
    }
}

TEST_F(DpSensor, NoToTheQuestionSendsNothingAndAFailedExcitationWriteFails) {
    Boxes(plat::IDNO);
    EXPECT_EQ(pcore::AutoConfigConstVoltage(nullptr, 0, DpSensorFrontEnd()), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(BoxTexts().size(), 1u);

    host.device.sensor[0x44] = 0;
    codes = {0x900000, 0x900000};
    Boxes(plat::IDYES);
    // The index counts from 0: seven requests go through and the eighth fails, yet it is still
    // recorded, hence the size of 8 below. The excitation of 0 set above is what makes the routine
    // reach that write.
    host.failSendAt = 7;  // the excitation raise
    pcore::AutoConfigConstVoltage(nullptr, 0, DpSensorFrontEnd());
    EXPECT_EQ(host.sent.size(), 8u);
    EXPECT_EQ(BoxTexts().back(), "DPSENSOR_MSG_FAILED");
}

TEST_F(DpSensor, TheWriteSendsWhatChangedWithTheExcitationCode) {
    struct Case {
        float ma;
        uint8_t code;
    };
    // Within the range the code rises with the current: 0.3 gives 10, 0.6 gives 21, 1.2 gives 43.
    // Both 0.05 and 2.5 give 72, so a value too low does not yield a low code.
    for (const Case c : {Case{0.6f, 21}, Case{0.3f, 10}, Case{0.05f, 72}, Case{2.5f, 72}, Case{1.2f, 43}}) {
        SCOPED_TRACE(c.ma);
        host.sent.clear();
        DpSensorForm f;
        // The first member marks the field as changed, the second is its value; the fields left
        // alone send nothing, so one request is expected.
        f.excitationMa = {true, c.ma};
        ASSERT_EQ(WriteDpSensor(f, nullptr), 1);
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].data[2], 0x44);
        EXPECT_EQ(host.sent[0].data[3], c.code);
    }
    host.sent.clear();
    DpSensorForm f;
    f.type = {true, 0};
    f.gain = {true, 3};
    ASSERT_EQ(WriteDpSensor(f, nullptr), 1);
    // Type goes out before gain, and the unchanged excitation is left out. The progress total is
    // still 3, so it does not follow the number of requests sent.
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0].data[2], 0x41);
    EXPECT_EQ(host.sent[1].data[2], 0x40);
    EXPECT_EQ(host.sent[1].data[3], 3);
    EXPECT_EQ(host.progressTotals.back(), 3);
}
