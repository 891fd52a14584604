// The LurqV30 calibration model: every calibration page and popup shows and
// takes the device's millimetres in the range unit through the model's one
// conversion, and the point shift is worked out in millimetres.
#include <gtest/gtest.h>

#include "lurqv30/calibration_model.h"
#include "plugincore/calibration/calibration_model.h"
#include "praxot4/sensor_trim_page.h"

namespace {

class LurqV30CalibrationModel : public ::testing::Test {
protected:
    void SetUp() override { pcore::g_CalibrationModel = lurqv30::CalibrationConfig(); }
    void TearDown() override { pcore::g_CalibrationModel = saved_; }

private:
    pcore::CalibrationModel saved_ = pcore::g_CalibrationModel;
};

TEST_F(LurqV30CalibrationModel, DeviceMillimetresShowInTheRangeUnit) {
    const struct {
        double mm;
        uint8_t unit;
        double shown;
    } cases[] = {
        {304.8, 44, 1.0}, {1000.0, 45, 1.0}, {25.4, 47, 1.0}, {10.0, 48, 1.0},
        {123.4, 49, 123.4},  // mm
        {123.4, 249, 123.4}, // the special unit: as kept
        {123.4, 12, 123.4},  // no length (kPa): as kept
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(static_cast<float>(pcore::DeviceToRangeUnit(c.mm, c.unit)), static_cast<float>(c.shown))
            << int(c.unit);
        EXPECT_FLOAT_EQ(static_cast<float>(pcore::RangeUnitToDevice(c.shown, c.unit)), static_cast<float>(c.mm))
            << int(c.unit);
    }
}

TEST_F(LurqV30CalibrationModel, PointShiftIsInMillimetres) {
    EXPECT_FALSE(pcore::g_CalibrationModel.sensorWorkMode);
    // 2500 mm measured, 240 cm wanted: 100 mm too much.
    EXPECT_NEAR(praxot4::PointShift(2500.0f, 240.0f, 0, 48), 100.0f, 1e-3);
    EXPECT_NEAR(praxot4::PointShift(304.8f, 0.5f, 0, 44), 152.4f, 1e-3);
}

}  // namespace
