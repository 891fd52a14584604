/*
 * Puts the table extension behind two buttons on the linearisation page. Each handler checks the
 * selected count, asks for confirmation, reads the rows into a LineExtensionContext, has the new
 * table calculated and hands it to ShowExtendedTable, which overwrites the rows. Refusals come
 * before that last step, so the rows then keep their contents. LineTrimParams feeds both the
 * template and the page's constructor, which keeps the two on the same rows and texts.
 */
#include "praxos3vb0/line_trim_page.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "praxos3vb0/model.h"

namespace praxos3vb0 {

namespace {

constexpr int kCollectKeyFirst = 3;  // LINE_DLG_BTN_S3 on the first button

}  // namespace

pcore::PointTrimParams LineTrimParams() {
    pcore::PointTrimParams p = pcore::LineTrimParams();
    p.rows = kLinePoints;
    // Each collect button its own key in place of the shared one.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < kLinePoints; ++i) k.push_back(plat::SafeFormat("LINE_DLG_BTN_S%d", kCollectKeyFirst + i));
        return k;
    }();
    // These pointers lead into the strings of keys, so keys has to be built first, stay unchanged
    // and live as long; both are static for that reason.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const std::string& k : keys) n.push_back(k.c_str());
        return n;
    }();
    pcore::SetCollectButtonKeys(p, names);
    p.texts.push_back({kIdExtendGroup, "LINE_DLG_GROUP_S0", true});
    p.texts.push_back({kIdExtendPositive, "LINE_DLG_BTN_S24"});
    p.texts.push_back({kIdExtendPositiveNegative, "LINE_DLG_BTN_S25"});
    return p;
}

plat::DialogTemplate LineTrimDlg::Template() {
    const pcore::PointTrimParams p = LineTrimParams();
    std::vector<plat::ControlTemplate> side = pcore::PointTrimSide(p, pcore::LineTrimSideLabels());
    // The extension's captions come from the dictionary (LineTrimParams).
    const int y = pcore::kSideBelowButtonsY;
    constexpr int kInset = 8, kButtonHeight = 14;
    const int width = pcore::kSideWidth - 2 * kInset;
    // The buttons cover y + 14 to y + 28 and y + 32 to y + 46 inside a frame 54 high, so a new
    // button height also needs new offsets here.
    side.push_back(plat::GroupBox("扩展校准数据:", kIdExtendGroup, pcore::kSideX, y, pcore::kSideWidth, 54));
    side.push_back(plat::PushButton("扩展正压数据", kIdExtendPositive, pcore::kSideX + kInset, y + 14, width, kButtonHeight));
    side.push_back(
        plat::PushButton("扩展正负压数据", kIdExtendPositiveNegative, pcore::kSideX + kInset, y + 32, width, kButtonHeight));
    return pcore::PointTrimTemplate(p, std::move(side));
}

bool LineTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // The comma runs the void handler first and then returns true for the click.
    if (code == plat::BN_CLICKED && id == kIdExtendPositive) return OnBnClickedExtendPositive(), true;
    if (code == plat::BN_CLICKED && id == kIdExtendPositiveNegative) return OnBnClickedExtendPositiveNegative(), true;
    return CLineTrimDlg::OnCommand(id, code, control);
}

// The loop goes on after a bad value, so ctx is filled for all rows read. Rows past count do not
// change the answer, because the calculation does not use them: with count 5, a non-finite value
// in row 9 still returns true.
bool LineTrimDlg::ReadExtensionInputs(LineExtensionContext& ctx, int count) {
    bool numbers = true;
    for (int i = 0; i < kLineExtensionInputRows && i < Rows(); ++i) {
        ctx.inCal[static_cast<size_t>(i)] = Reference(i).GetFloatValue();
        ctx.inSensor[static_cast<size_t>(i)] = Collected(i).GetFloatValue();
        if (i < count)
            numbers = numbers && std::isfinite(ctx.inCal[static_cast<size_t>(i)]) &&
                      std::isfinite(ctx.inSensor[static_cast<size_t>(i)]);
    }
    return numbers;
}

// After 3 points are extended to 11, rows 12 to 21 are cleared, so no earlier entry is left below
// the new table.
void LineTrimDlg::ShowExtendedTable(const LineExtensionContext& ctx) {
    SelectCount(ctx.outCount);
    for (int i = 0; i < Rows(); ++i) {
        if (i < ctx.outCount) {
            ShowValue(Reference(i), ctx.outCal[static_cast<size_t>(i)]);
            ShowValue(Collected(i), ctx.outSensor[static_cast<size_t>(i)]);
        } else {
            Reference(i).ClearValue();
            Collected(i).ClearValue();
        }
        EnableRow(i, i < ctx.outCount);
    }
}

void LineTrimDlg::ShowRefusal(LineExtensionResult r) {
    // Too few distinct calibration values in the fit window, or a table that
    // overflowed: the same refusal as a write of such a table; no row changes.
    Message(r == LineExtensionResult::TooFewValues || r == LineExtensionResult::NotFinite ? "err_trim_value_sort"
                                                                                          : "LINE_DLG_MSG_S0");
}

void LineTrimDlg::OnBnClickedExtendPositive() {
    const int count = SelectedCount();
    // The same range as in ExtendLineTrimTable, tested early so that nobody confirms an extension
    // that is then refused.
    if (count < 3 || count > 13) {
        Message("LINE_DLG_MSG_S0");
        return;
    }
    if (pcore::DictMessageBox("LINE_DLG_MSG_S1", "error", m_hWnd, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
        plat::IDYES)
        return;
    LineExtensionContext ctx;
    // A typed value that is no number is refused as the fit refuses it.
    if (!ReadExtensionInputs(ctx, count)) return ShowRefusal(LineExtensionResult::TooFewValues);
    const LineExtensionResult r = ExtendLineTrimTable(ctx, count, LineExtensionMode::Positive);
    if (r != LineExtensionResult::Ok) {
        ShowRefusal(r);
        return;
    }
    ShowExtendedTable(ctx);
    plat::SetFocus(GetDlgItem(pcore::kIdWriteButton));
}

void LineTrimDlg::OnBnClickedExtendPositiveNegative() {
    const int count = SelectedCount();
    // Fewer than 3 points (none selected included) have nothing to fit.
    if (count < 3 || count > kLineMirrorPoints) {
        Message("LINE_DLG_MSG_S2");
        return;
    }
    // ReadExtensionInputs turns an empty row into 0, which would pass as zero pressure, so point 1
    // is asked for its typed number first.
    const std::optional<double> zero = Reference(0).TypedNumber();
    if (!zero) {
        Message(InputMessageKey());
        return;
    }
    // The mirror computes 2 * cal[0] - cal[k]. With point 1 at 0, a value of 50 gives -50; with
    // point 1 at 10 it would give -30, and the two sides would not match.
    if (std::fabs(*zero) > kZeroCalibrationLimit) {
        Message("LINE_DLG_MSG_S3");
        return;
    }
    if (pcore::DictMessageBox("LINE_DLG_MSG_S4", "note", m_hWnd, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
        plat::IDYES)
        return;
    LineExtensionContext ctx;
    if (!ReadExtensionInputs(ctx, count)) return ShowRefusal(LineExtensionResult::TooFewValues);
    // ExtendLineTrimTable refuses this count, so the mirror is called directly and outCount is set
    // here, to 2 * 8 - 1 = 15.
    if (count == kLineMirrorPoints) {
        // Eight points are mirrored through point 1 without a fit.
        ctx.outCount = MirrorLineTableThroughFirstPoint(ctx.inCal.data(), ctx.inSensor.data(), count, ctx.outCal.data(),
                                                        ctx.outSensor.data());
    } else if (const LineExtensionResult r = ExtendLineTrimTable(ctx, count, LineExtensionMode::PositiveNegative);
               r != LineExtensionResult::Ok) {
        ShowRefusal(r);
        return;
    }
    ShowExtendedTable(ctx);
}

}  // namespace praxos3vb0
