// The PV offset's arithmetic: the typed temperature in the range unit to
// degC, less the device's reading; the shown offset a scaled difference;
// typed texts that are no finite number.
#include <gtest/gtest.h>

#include "praxowd/device_data.h"
#include "praxowd/pv_offset_page.h"

namespace {

TEST(WDPvOffset, TheTypedTemperatureLessTheReadingInCelsius) {
    struct Case {
        double typed;
        uint32_t unit;
        float reading, offset;
    };
    const Case cases[] = {
        {212.0, 33, 99.5f, 0.5f},      // degF
        {373.15, 35, 99.0f, 1.0f},     // Kelvin: 100 degC before the subtraction
        {25.0, 32, 24.25f, 0.75f},     // degC
        {5.0, 36, 4.0f, 1.0f},         // mV: unconverted
        {671.67, 34, 100.0f, 0.0f},    // degR
        {491.67, 34, 23.5f, -23.5f},   // degR: its zero is 0 degC
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_NEAR(praxowd::PvOffsetFor(c.typed, c.unit, c.reading), c.offset, 1e-4f);
    }
    EXPECT_FLOAT_EQ(praxowd::CelsiusDifferenceIn(0.5, 33), 0.9f);
    EXPECT_FLOAT_EQ(praxowd::CelsiusDifferenceIn(0.5, 35), 0.5f);
}

TEST(WDPvOffset, OnlyAFiniteNumberIsATemperature) {
    for (const char* bad : {"", " ", "abc", "12abc", "nan", "inf", "1e999", "-"})
        EXPECT_FALSE(plat::ParseTypedNumber(bad).has_value()) << bad;
    EXPECT_DOUBLE_EQ(*plat::ParseTypedNumber("212"), 212.0);
    EXPECT_DOUBLE_EQ(*plat::ParseTypedNumber("-40.5 "), -40.5);
}

}  // namespace
