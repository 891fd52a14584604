// The write requests of the PraxoWD pages as bytes on the wire: the sensor
// configuration (145) and the basic settings in the device's order.
#include <gtest/gtest.h>

#include "praxowd/basic_settings_page.h"
#include "praxowd/sensor_config_page.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(WDWriteRequests, SensorConfigurationCarriesTheGuardCodesAndThreeFloats) {
    praxowd::SensorConfigForm f;
    f.type = {true, 131};
    f.wiring = {false, 3};
    f.coldJunction = {false, 2};
    f.lead = {false, 12.0f};
    f.upper = {false, 1372.0f};
    f.lower = {false, -200.0f};
    EXPECT_EQ(praxowd::SensorWriteRequest(f).WireBytes(),
              (Bytes{0x5A, 0xC3, 131, 3, 2, 0x41, 0x40, 0, 0, 0x44, 0xAB, 0x80, 0, 0xC3, 0x48, 0, 0}));
}

TEST(WDWriteRequests, BasicSettingsGoOutInTheDevicesOrder) {
    struct Step {
        uint8_t command;
        Bytes data;
    };
    const auto steps = [](const praxowd::BasicSettingsForm& f) {
        std::vector<Step> s;
        for (const auto& w : praxowd::BasicSettingsWrites(f)) s.push_back({w.command, w.request.WireBytes()});
        return s;
    };
    praxowd::BasicSettingsForm f;
    EXPECT_TRUE(steps(f).empty());

    // Protection off first, on last; everything between in the device's order.
    f.writeProtect = {true, 0};
    f.damping = {true, 2.0f};
    f.lcd = {{{false, 2}, {false, 1}, {false, 0}, {true, 3}}};
    f.alarmHigh = {false, 21.0f};
    f.alarmLow = {true, 3.6f};
    f.saturationHigh = {false, 20.5f};
    f.saturationLow = {false, 3.8f};
    f.faultCurrent = {true, 1};
    f.upperRange = {true, 100.0f};
    f.rangeUnit = {false, 33};
    auto s = steps(f);
    ASSERT_EQ(s.size(), 6u);
    const uint8_t order[] = {169, 35, 34, 163, 165, 155};
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(s[i].command, order[i]) << i;
    EXPECT_EQ(s[0].data, Bytes{0});
    EXPECT_EQ(s[1].data, (Bytes{33, 0x42, 0xC8, 0, 0, 0, 0, 0, 0}));
    // The LCD: first variable, second variable, first decimals, second decimals.
    EXPECT_EQ(s[4].data, (Bytes{2, 0, 1, 3}));
    // The currents: alarm high, alarm low, saturation high, saturation low.
    EXPECT_EQ(Bytes(s[5].data.begin(), s[5].data.begin() + 4), (Bytes{0x41, 0xA8, 0, 0}));
    EXPECT_EQ(Bytes(s[5].data.begin() + 12, s[5].data.end()), (Bytes{0x40, 0x73, 0x33, 0x33}));

    f.writeProtect = {true, 1};
    s = steps(f);
    EXPECT_EQ(s.front().command, 35);
    EXPECT_EQ(s.back().command, 169);
    EXPECT_EQ(s.back().data, Bytes{1});
}

}  // namespace
