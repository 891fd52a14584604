// The indication-error curve picture: point positions, scale, the BMP file
// and a golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui_test.h"
#include "platform/ui_window.h"
#include "plugincore/error_curve.h"

using namespace pcore;

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that can't be opened gives an
// empty string, so a missing golden image fails the comparison.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ErrorCurve : public ::testing::Test {
protected:
    void SetUp() override { plat::EnsureUiApp(); }
    const double x[10] = {4, 6, 8, 10, 12, 14, 16, 18, 20, 22};
    const double y[10] = {0.004, -0.002, 0.001, 0.0, -0.008, 0.003, 0.002, -0.001, 0.005, 0.0};
};

TEST_F(ErrorCurve, PointsFollowTheGridAndTheLargestErrorReachesTheEdge) {
    CErrorCurve curve;
    curve.Plot(10, x, y);
    // The largest error by size, the -0.008 of point 4, sets the scale for both directions.
    EXPECT_DOUBLE_EQ(curve.HalfScale(), 0.008);
    // 16 mA span 400 pixels, so one mA is 25 pixels wide. Upwards, 0.008 is 80 pixels from the
    // middle line at 100, and negative errors lie below it.
    EXPECT_EQ(curve.PointAt(0).x, 200);  // 4 mA
    EXPECT_EQ(curve.PointAt(8).x, 600);  // 20 mA
    EXPECT_EQ(curve.PointAt(4).y, 180);  // -0.008 at the bottom edge
    EXPECT_EQ(curve.PointAt(3).y, 100);  // no error: mid-height
    // Black axes on white.
    EXPECT_EQ(curve.Picture().GetPixel(CErrorCurve::kLeft, 50), 0x000000u);
    EXPECT_EQ(curve.Picture().GetPixel(300, CErrorCurve::kTop + CErrorCurve::kPlotHeight / 2), 0x000000u);
    EXPECT_EQ(curve.Picture().GetPixel(5, 5), 0xFFFFFFu);
}

TEST_F(ErrorCurve, PointCountIsHeldToTenAndNoErrorsKeepTheInitialScale) {
    CErrorCurve curve;
    double many[12] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    double errors[12] = {};
    curve.Plot(12, many, errors);
    EXPECT_EQ(curve.PointCount(), 10);
    // All errors are zero, so the half scale stays at 0.005 instead of becoming zero, and the
    // points have a defined height on the middle line.
    EXPECT_DOUBLE_EQ(curve.HalfScale(), 0.005);
    EXPECT_EQ(curve.PointAt(9).y, 100);
    // A negative count is held to zero and also clears the ten points of the previous plot.
    curve.Plot(-1, many, errors);
    EXPECT_EQ(curve.PointCount(), 0);
}

TEST_F(ErrorCurve, SavedBmpMatchesTheGoldenImage) {
    CErrorCurve curve;
    curve.Plot(10, x, y);
    const std::string path = plat::test::OutputDir() + "curve.bmp";
    ASSERT_TRUE(curve.SaveBmp(path));
    curve.Picture().SavePng(plat::test::OutputDir() + "curve.png");
    const std::string bytes = Bytes(path);
    // A row of 690 pixels takes 2070 bytes and is padded to a multiple of four, 2072.
    ASSERT_EQ(bytes.size(), 435174u);  // 54 + 210 rows of 2072 bytes
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);  // bits per pixel
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/error_curve.bmp";
    // With this variable set the new picture replaces the golden one first, so the comparison
    // below then passes whatever was drawn.
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(bytes == Bytes(golden)) << "the picture differs from " << golden;
    EXPECT_FALSE(curve.SaveBmp(plat::test::OutputDir() + "no/such/folder/curve.bmp"));
}

}  // namespace
