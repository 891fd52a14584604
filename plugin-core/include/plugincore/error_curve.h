// The indication-error curve of an inspection: the error of each test point
// over its theoretical output current, drawn on a fixed grid into a
// 690 x 210 off-screen picture and saved as a 24-bit BMP for the report.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui_gdi.h"

namespace pcore {

class CErrorCurve {
public:
    static constexpr int kWidth = 690;
    static constexpr int kHeight = 210;
    static constexpr int kMaxPoints = 10;
    // The most points any curve can show (SetMaxPoints).
    static constexpr int kCapacity = 11;
    // Plot area.
    static constexpr int kLeft = 100;
    static constexpr int kTop = 20;
    static constexpr int kPlotWidth = 550;
    static constexpr int kPlotHeight = 160;
    static constexpr int kYTick = 8;
    static constexpr int kXTick = 10;
    static constexpr int kXDivisions = 11;

    CErrorCurve();
    ~CErrorCurve();
    CErrorCurve(const CErrorCurve&) = delete;
    CErrorCurve& operator=(const CErrorCurve&) = delete;

    // Draws the whole picture for n points (held to 0..10): theoretical
    // outputs x in mA, errors y in mA.
    void Plot(int n, const double* x, const double* y);
    // The axis titles: the error axis as lines stacked top to bottom, the
    // output axis in one line (the defaults are the Chinese ones).
    void SetAxisTitles(std::vector<std::string> errorLines, std::string outputTitle) {
        yTitle_ = std::move(errorLines);
        xTitle_ = std::move(outputTitle);
    }
    // The same with the error axis' lines in one text, one a line.
    void SetAxisTitles(const std::string& errorLines, std::string outputTitle);
    // How many of the points given Plot draws (held to 0..kCapacity;
    // kMaxPoints unless set).
    void SetMaxPoints(int n) { maxPoints_ = n < 0 ? 0 : n > kCapacity ? kCapacity : n; }
    // Each point as a filled dot of radius 2 on the line.
    void SetPointDots(bool dots) { dots_ = dots; }
    // Errors all zero give the scale 0 (labels "0.000", the points on the
    // horizontal axis) in place of the initial half scale.
    void SetFlatScaleZero(bool zero) { flatScaleZero_ = zero; }
    // The face of the axis titles' font.
    void SetTitleFace(std::string face) { titleFace_ = std::move(face); }
    // Writes the picture as a 24-bit BMP; false when the file cannot be made.
    bool SaveBmp(const std::string& path) const;

    // The picture and the pixel positions of the points last plotted.
    const plat::Bitmap& Picture() const;
    int PointCount() const { return count_; }
    plat::POINT PointAt(int i) const { return points_[static_cast<size_t>(i)]; }
    double HalfScale() const { return halfScale_; }

private:
    void DrawAxes();
    void DrawAxisTitles(int x);
    plat::SIZE MeasureText(const std::string& text) const;

    std::unique_ptr<plat::DC> dc_;
    int originX_ = 0, originY_ = 0;
    std::vector<std::string> yTitle_ = {"示", "值", "误", "差", "(mA)"};
    std::string xTitle_ = "理论输出值(mA)";
    std::string titleFace_ = "宋体";
    int count_ = 0;
    int maxPoints_ = kMaxPoints;
    bool dots_ = false;
    bool flatScaleZero_ = false;
    std::array<double, kCapacity> x_{}, y_{};
    double halfScale_ = 0.005;
    std::array<plat::POINT, kCapacity> points_{};
};

}  // namespace pcore
