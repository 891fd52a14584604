// The review report's body without a device: its requests in their places,
// where each failing request ends it, the sensor section by sensor class,
// the user-trim points in the range unit, and the file's bytes.
#include <gtest/gtest.h>

#include <vector>

#include "plugincore/maker_commands.h"
#include "praxowd/device_data.h"
#include "praxowd/review_page.h"

namespace {

using praxowd::Data;

struct Sent {
    uint8_t command;
    uint8_t sub;
};

// Answers every request but the failing one (by its position, -1: none).
struct FakeDevice {
    int failAt = -1;
    std::vector<Sent> sent;
    praxowd::ReportRequest Request() {
        return [this](uint8_t command, const pcore::HartRequest& q) -> int32_t {
            const auto bytes = q.WireBytes();
            sent.push_back({command, bytes.size() > 2 ? bytes[2] : uint8_t{0}});
            return static_cast<int>(sent.size()) - 1 == failAt ? 0 : 1;
        };
    }
    std::vector<int> Commands() const {
        std::vector<int> c;
        for (const Sent& s : sent) c.push_back(s.command);
        return c;
    }
};

class WDReport : public ::testing::Test {
protected:
    void SetUp() override {
        praxowd::InitialiseModel();
        auto& d = Data();
        d.SensorType.SetValue(1);
        d.SensorWiring.SetValue(3);
        d.TrimFlags.SetValue(0);
        d.UserTrimPointCount.SetValue(0);
        d.RangeUnit.SetValue(32);
    }
    std::string Build(FakeDevice& device, bool* complete = nullptr) {
        std::string out;
        const bool done = praxowd::BuildReportBody({2026, 12, 27, 9, 30}, device.Request(), out);
        if (complete) *complete = done;
        return out;
    }
};

TEST_F(WDReport, RequestsStandBetweenTheirGroups) {
    FakeDevice device;
    bool complete = false;
    const std::string text = Build(device, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(device.Commands(), (std::vector<int>{202, 144, 14, 15, 162, 189, 164, 12, 13, 16}));
    EXPECT_EQ(device.sent[0].sub, 0xFF);
    // No user trim: its absence, no point read.
    EXPECT_NE(text.find("REVIEW_DLG_MSG_S24\n"), std::string::npos);
    // Three wires: wiring, no lead resistance.
    EXPECT_NE(text.find("REVIEW_DLG_MSG_S12: "), std::string::npos);
    EXPECT_EQ(text.find("REVIEW_DLG_MSG_S13"), std::string::npos);
}

// Each failing request ends the body where it stands; 144 adds a line
// feed, a point read adds the list's end.
TEST_F(WDReport, AFailedRequestEndsTheBody) {
    auto& d = Data();
    d.TrimFlags.SetValue(0x04);
    d.UserTrimPointCount.SetValue(7);  // five rows at the most
    FakeDevice all;
    Build(all);
    size_t points = 0;
    for (const Sent& s : all.sent) points += s.command == 202 && s.sub == 0x05;
    EXPECT_EQ(points, 5u);
    for (int at = 0; at < static_cast<int>(all.sent.size()); ++at) {
        SCOPED_TRACE(at);
        FakeDevice device;
        device.failAt = at;
        bool complete = true;
        const std::string text = Build(device, &complete);
        EXPECT_FALSE(complete);
        EXPECT_EQ(device.sent.size(), static_cast<size_t>(at + 1));
        if (device.sent.back().command == 144 || device.sent.back().sub == 0x05) { EXPECT_EQ(text.back(), '\n'); }
    }
}

TEST_F(WDReport, ThermocoupleAndTwoWireSections) {
    auto& d = Data();
    d.SensorType.SetValue(131);
    FakeDevice tc;
    std::string text = Build(tc);
    EXPECT_NE(text.find("REVIEW_DLG_MSG_S11: T/C typ K\nREVIEW_DLG_MSG_S14: "), std::string::npos);
    EXPECT_EQ(text.find("REVIEW_DLG_MSG_S12"), std::string::npos);
    d.SensorType.SetValue(1);
    d.SensorWiring.SetValue(2);
    const uint8_t lead[] = {0x3F, 0xC0, 0x00, 0x00};  // 1.5
    d.LeadResistance.SetFloat(lead);
    FakeDevice rtd;
    text = Build(rtd);
    EXPECT_NE(text.find("REVIEW_DLG_MSG_S13: 1.500 ohm\n\n\nREVIEW_DLG_MSG_S15"), std::string::npos);
}

TEST_F(WDReport, TheFileIsLegacyTextWithCrLf) {
    EXPECT_EQ(praxowd::EncodeReport("a\nb\n"), "a\r\nb\r\n");
    const std::string bytes = praxowd::EncodeReport("温度\n");
    EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size(), 6u);  // two characters of two bytes, CR LF
}

}  // namespace
