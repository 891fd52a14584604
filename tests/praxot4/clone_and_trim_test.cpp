// The PraxoT4 record and file forms and the point shift's arithmetic.
#include <gtest/gtest.h>

#include <bit>

#include "plugincore/clone/clone_record.h"
#include "praxot4/clone_page.h"
#include "praxot4/sensor_trim_page.h"

namespace {

using pcore::CloneFileStatus;

TEST(PraxoT4CloneFile, OnlyTheModelsLengthWithItsSumOpens) {
    pcore::CloneRecord r(praxot4::kCloneLayout);
    r.SetU16(praxot4::kCloneLayout.deviceType, 0x60A4);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 26, 9, 8, 7});
    ASSERT_EQ(image.size(), 1288u);
    // The save time little-endian inside the record.
    EXPECT_EQ(image.substr(0, 7), std::string("\xEA\x07\x0C\x1A\x09\x08\x07", 7));
    pcore::CloneRecord loaded(praxot4::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.U16(20), 0x60A4);

    pcore::CloneRecord kept(praxot4::kCloneLayout);
    std::string changed = image;
    changed[100] = 1;
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } cases[] = {
        {"a record byte changed", changed, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 1287), CloneFileStatus::TooShort},
        {"another model's length", image + std::string(23, '\0'), CloneFileStatus::WrongLength},
        {"one byte more", image + '\0', CloneFileStatus::WrongLength},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcore::ParseCloneFile(c.bytes, kept), c.status) << c.what;
        EXPECT_EQ(kept.Bytes(), std::vector<uint8_t>(1284, 0)) << c.what;
    }
}

TEST(PraxoT4SensorTrim, PointShiftIsTheMeasuredValueLessTheEnteredOne) {
    const struct {
        float measured, entered;
        uint8_t workMode, unit;
        float shift;
    } cases[] = {
        {50.0f, 2.0f, 0, 12, 48.0f},     // kPa
        {50.0f, 50.0f, 0, 12, 0.0f},     // the value it measures: a shift of 0
        {150.0f, 1.0f, 0, 7, 50.0f},     // 1 bar = 100 kPa
        {25.0f, 20.0f, 1, 7, 5.0f},      // Pt100: taken as entered
        {25.0f, 20.0f, 2, 7, 5.0f},      // Pt1000
    };
    for (const auto& c : cases)
        EXPECT_NEAR(praxot4::PointShift(c.measured, c.entered, c.workMode, c.unit), c.shift, 1e-4)
            << c.workMode << " " << int(c.unit);

    // The entry in psi is converted as typed, and the difference rounded to
    // float once, to the bit.
    const struct {
        float measuredKpa;
        double enteredPsi;
        uint32_t shift;
    } psi[] = {{27.65f, 4.01, 0x3B0491C9}, {40.0f, 5.789, 0x3DB0A3D7}, {40.0f, 4.01, 0x4145A1E3}};
    for (const auto& c : psi)
        EXPECT_EQ(std::bit_cast<uint32_t>(praxot4::PointShift(c.measuredKpa, c.enteredPsi, 0, 6)), c.shift) << c.enteredPsi;
}

}  // namespace
