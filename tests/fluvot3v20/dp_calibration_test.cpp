// The DP calibration pages' arithmetic: the point shift in kPa from a value
// entered in the range unit, and the point tables' values between the range
// unit and kPa with this model's own factors.
#include <gtest/gtest.h>

#include <bit>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/dp_high_low_trim_page.h"
#include "fluvot3v20/dp_line_trim_page.h"
#include "fluvot3v20/dp_user_trim_page.h"

using namespace fluvot3v20;

TEST(FluvoDpCalibration, PointShiftIsTheReadingLessTheEnteredValueInKpa) {
    struct Case {
        float measuredKpa, entered;
        uint8_t unit;
        float shift;
    };
    const Case cases[] = {
        {50.0f, 0.4f, 7, 10.0f},              // bar
        {50.0f, 50.0f, 12, 0.0f},             // kPa: equal, no shift
        {2.0f, 10.0f, 8, 1.0f},               // mbar
        {0.0f, 1.0f, 6, -6.8947448254940085f},  // psi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_FLOAT_EQ(DpPointShift(c.measuredKpa, c.entered, c.unit), c.shift);
    }
}

// The reading and the entry in kPa lie close together: the shift is their
// difference in double, rounded to float once, to the bit.
TEST(FluvoDpCalibration, PointShiftIsRoundedToFloatOnce) {
    const struct {
        uint32_t measuredKpa;
        double enteredPsi;
        uint32_t shift;
    } cases[] = {
        {0x421FA837, 5.789, 0x3A1BD921},  // 39.914272 kPa
        {0x41DD3333, 4.01, 0x3B07D8F6},   // 27.65 kPa
        {0x41E00000, 4.01, 0x3EB442F2},   // 28 kPa
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enteredPsi);
        EXPECT_EQ(std::bit_cast<uint32_t>(DpPointShift(std::bit_cast<float>(c.measuredKpa), c.enteredPsi, 6)), c.shift);
    }
}

// The tables show kPa in the range unit (kPa to unit column) and send the
// range unit as kPa (unit to kPa column), each with its own factor.
TEST(FluvoDpCalibration, PointTablesConvertWithThisModelsFactors) {
    FluvoT3V20DeviceData& d = Data();
    const uint8_t mmH2O = 4;
    d.RangeUnit.SetFromBytes(&mmH2O);
    for (const pcore::PointTrimParams& p : {DpUserTrimParams(), DpLineTrimParams()}) {
        EXPECT_DOUBLE_EQ(p.shownValue(100.0), static_cast<float>(100.0 * 102.154905));
        EXPECT_FLOAT_EQ(p.deviceValue(1000.0, mmH2O), static_cast<float>(1000.0 * 0.009789055160885324));
    }
    EXPECT_EQ(DpUserTrimParams().rows, 5);
    EXPECT_EQ(DpLineTrimParams().rows, 15);
}
