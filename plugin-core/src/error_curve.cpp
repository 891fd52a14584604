// The indication-error curve picture.
#include "plugincore/error_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace pcore {

namespace {

constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kBlack = 0x000000;
// The axis titles' font: LOGFONT height 15, weight 10 (GB2312 face).
constexpr int kTitleFontHeight = 15;
constexpr int kTitleFontWeight = 10;

}  // namespace

CErrorCurve::CErrorCurve() : dc_(plat::DC::CreateMemory(kWidth, kHeight, kWhite)) {}

CErrorCurve::~CErrorCurve() = default;

const plat::Bitmap& CErrorCurve::Picture() const { return *dc_->GetBitmap(); }

plat::SIZE CErrorCurve::MeasureText(const std::string& text) const { return dc_->GetTextExtent(text); }

void CErrorCurve::SetAxisTitles(const std::string& errorLines, std::string outputTitle) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t stop = errorLines.find('\n', start);
        lines.push_back(errorLines.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos) break;
        start = stop + 1;
    }
    SetAxisTitles(std::move(lines), std::move(outputTitle));
}

void CErrorCurve::Plot(int n, const double* x, const double* y) {
    dc_->FillSolidRect(plat::RECT{0, 0, kWidth, kHeight}, kWhite);
    count_ = std::clamp(n, 0, maxPoints_);
    double largest = 0.0;
    for (int i = 0; i < count_; ++i) {
        x_[static_cast<size_t>(i)] = x[i];
        y_[static_cast<size_t>(i)] = y[i];
        largest = std::max(largest, std::fabs(y[i]));
    }
    // Errors all zero (or no points) leave no scale of their own: the
    // initial half scale keeps the axis usable and the points on its middle.
    halfScale_ = largest > 0.0 && std::isfinite(largest) ? largest : flatScaleZero_ ? 0.0 : 0.005;

    DrawAxes();

    const int xDivision = kPlotWidth / kXDivisions;
    for (int i = 0; i < count_; ++i) {
        const auto k = static_cast<size_t>(i);
        points_[k].x = static_cast<int>(kLeft + xDivision * (x_[k] * 0.5));
        points_[k].y = halfScale_ > 0.0 ? static_cast<int>(kTop + kPlotHeight -
                                                           (y_[k] + halfScale_) * kPlotHeight / (2 * halfScale_))
                                         : kTop + kPlotHeight / 2;
    }
    if (count_ >= 2) dc_->Polyline(std::vector<plat::POINT>(points_.begin(), points_.begin() + count_));
    if (dots_) {
        const plat::Brush previous = dc_->SelectBrush(plat::Brush(kBlack));
        for (int i = 0; i < count_; ++i) {
            const plat::POINT p = points_[static_cast<size_t>(i)];
            dc_->Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
        }
        dc_->SelectBrush(previous);
    }
}

void CErrorCurve::DrawAxes() {
    plat::DC& dc = *dc_;
    dc.SelectPen(plat::Pen(kBlack, 1, plat::PS_SOLID));
    dc.SetTextColor(kBlack);
    dc.SetBkMode(plat::TRANSPARENT);

    originX_ = kLeft;
    originY_ = kTop + kPlotHeight / 2;
    dc.MoveTo(kLeft, kTop);
    dc.LineTo(kLeft, kTop + kPlotHeight);
    dc.MoveTo(kLeft, originY_);
    dc.LineTo(kLeft + kPlotWidth, originY_);

    const int yStep = kPlotHeight / 4;
    for (int i = 0; i <= 4; ++i) {
        dc.MoveTo(kLeft - kYTick, kTop + i * yStep);
        dc.LineTo(kLeft, kTop + i * yStep);
    }
    const int xStep = kPlotWidth / kXDivisions;
    for (int i = 0; i <= kXDivisions; ++i) {
        dc.MoveTo(originX_ + i * xStep, originY_ - kXTick / 2);
        dc.LineTo(originX_ + i * xStep, originY_ + kXTick / 2);
    }

    dc.TextOut(kLeft + 5, originY_ + 8, "0");
    for (int i = 1; i <= kXDivisions; ++i)
        dc.TextOut(kLeft + i * xStep - 10, originY_ + 8, plat::FormatDouble("%.1f", 2.0 * i));

    // (+ 0.0: a zero scale labels "0.000", not "-0.000".)
    const double labels[5] = {halfScale_, halfScale_ / 2, 0.0, -halfScale_ / 2 + 0.0, -halfScale_ + 0.0};
    int titleX = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string text = plat::FormatDouble("%.03f", labels[i]);
        const plat::SIZE size = MeasureText(text);
        const int x = kLeft - size.cx - kYTick;
        dc.TextOut(x, kTop + i * yStep - size.cy / 2, text);
        titleX = std::max(titleX, x);
    }
    DrawAxisTitles(titleX);
}

void CErrorCurve::DrawAxisTitles(int x) {
    plat::DC& dc = *dc_;
    const plat::Font previous = dc.CurrentFont();
    dc.SelectFont(plat::Font::FromHeight(titleFace_, kTitleFontHeight, kTitleFontWeight));

    int blockHeight = 0;
    std::vector<plat::SIZE> sizes;
    for (const std::string& line : yTitle_) {
        sizes.push_back(MeasureText(line));
        blockHeight += sizes.back().cy + 4;
    }
    blockHeight -= 4;
    int y = kTop + (kPlotHeight - blockHeight) / 2;
    for (size_t i = 0; i < yTitle_.size(); ++i) {
        dc.TextOut(x / 2 - sizes[i].cx / 2, y, yTitle_[i]);
        y += sizes[i].cy + 4;
    }

    const plat::SIZE size = MeasureText(xTitle_);
    const int below = kTop + kPlotHeight;
    dc.TextOut(kLeft + (kPlotWidth - size.cx) / 2, below + (kHeight - below - size.cy) / 2, xTitle_);
    dc.SelectFont(previous);
}

bool CErrorCurve::SaveBmp(const std::string& path) const { return dc_->GetBitmap()->SaveBmp(path); }

}  // namespace pcore
