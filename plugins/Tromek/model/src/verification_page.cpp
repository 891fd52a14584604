/*
 * Runs the inspection of a transmitter: it collects measured points from the device, compares them
 * with the ideal 4 to 20 mA line, judges the largest error against the accuracy and writes a Word
 * report. ReadSettings fetches the range that ReadPoint needs to fill a grid row. CalculateResults
 * then reads the grid texts back, draws the error curve to a file and sets the verdict, and
 * OutputReport puts that picture and the control texts into the template. The dialog controls hold
 * the working data, so row count, cell texts and layout files all go through them.
 */
#include "tromek/verification_page.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "marbolt/plugin_abi.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_controls.h"
#include "platform/ui_window.h"
#include "platform/word_document.h"
#include "plugincore/error_curve.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/report/template_tab.h"
#include "plugincore2/level_pages.h"
#include "tromek/device_data.h"

namespace tromek {

// Pause lengths in milliseconds, read by CalculateResults, SaveLayout and OutputReport at the time
// of each pause.
InspectionPauses g_InspectionPauses;

namespace {

using plat::SafeFormat;

constexpr const char* kErrorCaption = "错误";
constexpr const char* kPass = "合格";
constexpr const char* kFail = "不合格";
constexpr const char* kCurveBookmark = "POS_CURVE";
constexpr const char* kUnitKeyword = "PVUNIT";
// The curve's axis titles (the error axis' text one line a line), in the
// report's picture as on the page.
constexpr const char* kCurveErrorTitle = "误差(%)";
constexpr const char* kCurveOutputTitle = "理论输出值(mA)";
constexpr const char* kLayoutText = "TEXT";
constexpr const char* kLayoutCombo = "COMBO";
constexpr const char* kLayoutExtension = ".ftpl";
// These indices are the column order of both kCells and kHeads, so a reordering has to be made in
// all three places.
constexpr int kPercentColumn = 0, kTheoreticalColumn = 1, kMeasuredColumn = 2, kTheoreticalCurrentColumn = 3,
              kMeasuredCurrentColumn = 4, kErrorColumn = 5;
// A COLORREF holds red in its lowest byte, then green, then blue, which makes 0x0000FF pure red.
constexpr plat::COLORREF kRed = 0x0000FF;

// The header rows: caption, label edit (0: none) and its initial text,
// value edit.
struct HeaderRow {
    int caption;
    const char* text;
    int label;
    const char* labelText;
    int value;
};
// Rows with an empty labelText have a label edit that OnInitDialog leaves alone, so its text comes
// from a layout or from the operator.
constexpr HeaderRow kHeader[] = {
    {17083, "抬头标题:", 0, "", 15011},       {17076, "第一行显示:", 12120, "", 12123},
    {3014, "第二行显示:", 12121, "", 12124},  {15024, "精度设置:", 12087, "精度", 12088},
    {17077, "产品编号:", 15013, "仪表编号", 15012}, {17078, "量程:", 15015, "量程", 15014},
    {17079, "第五行显示:", 15016, "", 12089}, {17080, "第六行显示:", 15023, "", 15019},
    {17081, "第七行显示:", 15026, "", 15025},
};

// The heads of the grid columns and their units.
struct ColumnHead {
    int head;
    const char* text;
    int unit;
    const char* unitText;
};
constexpr ColumnHead kHeads[] = {
    {18232, "百分比", 30186, "(%)"},  {3008, "理论值", 30181, "(mm)"},   {3009, "测量值", 30185, "(mm)"},
    {18226, "理论电流", 30182, "(mA)"}, {18228, "测量电流", 30184, "(mA)"}, {18237, "误差", 30192, "(%)"},
};

// Other captions of the page, Chinese words of the resource.
struct Caption {
    int id;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {3006, "仪表检验"},
    {18225, "选择检定点数:"},
    {18231, "采集"},
    {30193, "%"},
    {3018, "结论: 根据以上各项检定结果, 该压力变送器:"},
    {30168, "检定员:"},
    {30169, "复核员:"},
    {30170, "时间:"},
    {30183, "注: 满足“误差”条件才判定为合格."},
    {30190, "注: 根据变送器量程平均分配测试点。"},
    {19051, "平均分配"},
    {19056, "计算检定结果"},
    {19052, "输出报告单"},
    {19054, "保存界面"},
    {19055, "加载界面"},
};

// The report template's own texts (headings, labels, column heads), in
// Chinese as the template has them, and the dictionary keys of their words
// in the other languages.
struct TemplateText {
    const char* key;
    const char* literal;
};
constexpr TemplateText kTemplateTexts[] = {
    {"TROMEK_REPORT_INFORMATION", "一、仪表信息"},
    {"TROMEK_REPORT_ACCURACY", "精度"},
    {"TROMEK_REPORT_NUMBER", "仪表编号"},
    {"TROMEK_REPORT_RANGE", "量程"},
    {"TROMEK_REPORT_DATA", "二、检定数据"},
    {"TROMEK_REPORT_ROW", "序号"},
    {"TROMEK_REPORT_PERCENT", "百分比(%)"},
    {"TROMEK_REPORT_THEORETICAL_CURRENT", "理论电流(mA)"},
    {"TROMEK_REPORT_MEASURED_CURRENT", "测量电流(mA)"},
    {"TROMEK_REPORT_ERROR", "误差(%)"},
    {"TROMEK_REPORT_CURVE", "三、误差曲线"},
    {"TROMEK_REPORT_CONCLUSION", "四、结论"},
    {"TROMEK_REPORT_RESULT", "检定结论"},
    {"TROMEK_REPORT_VERIFIER", "检定员"},
    {"TROMEK_REPORT_REVIEWER", "复核员"},
    {"TROMEK_REPORT_DATE", "日期"},
};

// The report's keywords and their controls, in the order of the report.
struct Keyword {
    std::string keyword;
    int control;
};

// Pairs each placeholder of the report template with the control whose text replaces it.
// OutputReport walks the list in this order and asks ReportText for each text.
std::vector<Keyword> ReportKeywords() {
    std::vector<Keyword> k = {
        {"T000", 15011}, {"DISPLAY1", 12120}, {"T001", 12123}, {"DISPLAY2", 12121}, {"T002", 12124},
        {"T003", 12088}, {"T004", 15012},     {"T005", 15014}, {"DISPLAY3", 15016}, {"T006", 12089},
        {"DISPLAY4", 15023}, {"T007", 15019}, {"DISPLAY5", 15026}, {"T008", 15025},
        {"T79", CMeterInspectionDlg::kIdTheoreticalHead}, {"T80", CMeterInspectionDlg::kIdMeasuredHead},
    };
    // The cells are numbered column by column, 11 to a column, from 9 on: column 0 takes 9 to 19,
    // column 1 starts at 20, and the last cell (column 5, row 10) gets 9 + 55 + 10 = 74. T75
    // follows directly, so the 11 must stay equal to kRows and more rows or columns would run into
    // the fixed keywords.
    for (int r = 0; r < CMeterInspectionDlg::kRows; ++r)
        for (int c = 0; c < CMeterInspectionDlg::kColumns; ++c)
            k.push_back({pcore::NumberedKeyword(9 + 11 * c + r),
                         CMeterInspectionDlg::kCells[static_cast<size_t>(c)][static_cast<size_t>(r)]});
    k.push_back({"T75", CMeterInspectionDlg::kIdResult});
    k.push_back({"T76", CMeterInspectionDlg::kIdVerifier});
    k.push_back({"T77", CMeterInspectionDlg::kIdReviewer});
    k.push_back({"T78", CMeterInspectionDlg::kIdDate});
    return k;
}

// A resource word in the chosen language: the dictionary's text of the
// section the word names (the word itself where there is none).
std::string Shown(const std::string& literal) { return pcore::GetDictText(literal); }

// Local date as year/month/day. tm_year counts from 1900 and tm_mon from 0, hence the two
// corrections.
std::string Today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return SafeFormat("%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Shows the wait cursor for the life of a scope, so that each early return ends it too. Copying is
// ruled out because a copy would end the cursor a second time.
class WaitCursor {
public:
    WaitCursor() { plat::BeginWaitCursor(); }
    ~WaitCursor() { plat::EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The column heads by measurement type.
std::pair<const char*, const char*> HeadsOf(uint32_t measurementType) {
    switch (measurementType) {
    case kMeasureLevel: return {"理论液位", "测量液位"};
    case kMeasureInterface: return {"理论界位", "测量界位"};
    case kMeasureDensity: return {"理论密度", "测量密度"};
    default: return {"理论值", "测量值"};
    }
}

}  // namespace

// Control ids by column first, then row. They follow no arithmetic rule, so a cell can be reached
// only through this table, never by adding to an id.
const std::array<std::array<int, CMeterInspectionDlg::kRows>, CMeterInspectionDlg::kColumns> CMeterInspectionDlg::kCells = {{
    {12090, 30094, 30095, 30096, 30097, 30098, 30099, 30100, 30101, 30102, 30103},
    {12091, 12104, 12105, 12106, 12107, 12108, 12109, 12110, 19026, 19027, 30104},
    {17022, 17023, 17024, 19036, 19037, 19038, 19039, 19040, 19041, 19042, 30105},
    {19028, 19029, 19030, 2018, 12099, 12100, 12101, 12102, 12103, 2019, 30106},
    {30109, 15010, 12092, 12093, 12094, 12095, 12096, 18384, 12097, 12098, 30107},
    {30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142, 30143, 30108},
}};

// Entry r is the collect button of grid row r; OnCommand finds the row of a click by its position
// here.
const std::array<int, CMeterInspectionDlg::kRows> CMeterInspectionDlg::kRowButtons = {
    18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411, 18412};

// The controls whose texts a layout file keeps: header edits, the whole percent column and two
// more. Each id is also the key in the file, so renumbering a control loses its text from layouts
// already saved.
const std::array<int, 30> CMeterInspectionDlg::kLayoutControls = {
    15011, 12120, 12123, 12121, 12124, 12087, 12088, 15013, 15012, 15015, 15014, 15016, 12089, 15023, 15019,
    15026, 15025, 12090, 30094, 30095, 30096, 30097, 30098, 30099, 30100, 30101, 30102, 30103, 30166, 30167};

// Finds the error of greatest magnitude and keeps its sign. With errors 0.05, -0.12 and 0.10 and
// an accuracy of 0.1, largest becomes -0.12 and the verdict is a fail. An error exactly at the
// limit passes, and the sign of the accuracy is ignored.
InspectionVerdict JudgeErrors(const std::vector<double>& errors, double accuracy) {
    InspectionVerdict v;
    for (double e : errors)
        if (std::fabs(e) > std::fabs(v.largest)) v.largest = e;
    v.pass = std::fabs(v.largest) <= std::fabs(accuracy);
    return v;
}

InspectionPoint ComputeInspectionPoint(double percent, float lowerRange, float upperRange, double measuredCurrent) {
    const double p = percent / 100.0;
    InspectionPoint point;
    // The span in single precision, as the range values are kept.
    const float span = upperRange - lowerRange;
    point.theoreticalValue = lowerRange + span * p;
    point.theoreticalCurrent = 4.0 + 16.0 * p;
    point.error = (measuredCurrent - point.theoreticalCurrent) * 0.0625 * 100.0;
    return point;
}

// ---------------------------------------------------------------------------
// Layout

plat::DialogTemplate CMeterInspectionDlg::Template() {
    // The controls are placed from top to bottom with y as the running position, so a row added
    // anywhere moves what is below it and the page height with it.
    std::vector<plat::ControlTemplate> b;
    constexpr int kRowH = 13;
    int y = 24;
    for (const HeaderRow& h : kHeader) {
        b.push_back(plat::RText(h.text, h.caption, 6, y + 2, 70, 10));
        // A label edit holds its initial caption ("Instrument number") whole.
        if (h.label) b.push_back(plat::EditText(h.label, 80, y, 94, 12));
        // With x at 178 beside a label edit or at 80 without one, the width 290 - (x - 80) gives
        // 192 or 290. Both end at 370, ten units short of the buttons at 380.
        const int x = h.label ? 178 : 80;
        // The accuracy edit is as wide as its limit needs, beside its
        // label; the other values reach the grid's right edge.
        const int w = h.value == kIdAccuracy ? 60 : 290 - (x - 80);
        b.push_back(plat::EditText(h.value, x, y, w, 12));
        if (h.value == kIdAccuracy) b.push_back(plat::LText("%", 30193, x + w + 3, y + 2, 10, 10));
        y += kRowH;
    }
    // The point count and the buttons beside the header.
    b.push_back(plat::LText("选择检定点数:", 18225, 380, 24, 90, 10));
    b.push_back(plat::ComboBox(kIdPointCount, 380, 36, 70, 120));
    const std::pair<int, const char*> buttons[] = {{kIdDistribute, "平均分配"}, {kIdCompute, "计算检定结果"},
                                                   {kIdOutputReport, "输出报告单"}, {kIdSaveLayout, "保存界面"},
                                                   {kIdLoadLayout, "加载界面"}};
    int by = 54;
    for (const auto& [id, text] : buttons) {
        b.push_back(plat::PushButton(text, id, 380, by, 90, 14));
        by += 18;
    }
    // The grid: heads, units, 11 rows. The columns and the row buttons
    // before the error column keep their heads apart in every language: a
    // head as wide as its column ("Теор. уровень") and the narrow head of
    // the buttons ("Снять") beside a wide one ("Погрешность") still read as
    // two.
    y += 6;
    constexpr int kCellW = 58, kGap = 8, kButtonW = 18, kButtonGap = 10;
    // Columns are 66 units apart, and the error column is pushed 30 further to make room for the
    // row buttons. Column 4 thus spans 270 to 328 and column 5 starts at 366.
    const auto columnX = [&](int c) {
        return 6 + c * (kCellW + kGap) + (c >= kErrorColumn ? kButtonW + 2 * kButtonGap - kGap : 0);
    };
    for (int c = 0; c < kColumns; ++c) {
        b.push_back(plat::CText(kHeads[c].text, kHeads[c].head, columnX(c), y, kCellW, 10));
        b.push_back(plat::CText(kHeads[c].unitText, kHeads[c].unit, columnX(c), y + 11, kCellW, 10));
    }
    // Gives 366 - 18 - 10 = 338, which leaves the button 10 units from the columns on both sides.
    const int buttonX = columnX(kErrorColumn) - kButtonW - kButtonGap;
    b.push_back(plat::CText("采集", 18231, buttonX - 4, y, kButtonW + 8, 10));
    y += 24;
    // Cells and row buttons are created disabled; SetPointCount opens them once a number of points
    // is chosen.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            b.push_back(plat::EditText(kCells[static_cast<size_t>(c)][static_cast<size_t>(r)], columnX(c), y, kCellW, 12,
                                       plat::ES_AUTOHSCROLL | plat::WS_DISABLED));
        b.push_back(plat::PushButton("<", kRowButtons[static_cast<size_t>(r)], buttonX, y, kButtonW, 12, plat::WS_DISABLED));
        y += kRowH;
    }
    // The result, the names and the date, the notes.
    y += 4;
    b.push_back(plat::LText("结论: 根据以上各项检定结果, 该压力变送器:", 3018, 6, y + 2, 250, 10));
    b.push_back(plat::EditText(kIdResult, 260, y, 80, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    y += 16;
    const std::pair<int, const char*> names[] = {{30168, "检定员:"}, {30169, "复核员:"}, {30170, "时间:"}};
    const int nameEdits[] = {kIdVerifier, kIdReviewer, kIdDate};
    for (int i = 0; i < 3; ++i) {
        b.push_back(plat::RText(names[i].second, names[i].first, 6 + 150 * i, y + 2, 50, 10));
        b.push_back(plat::EditText(nameEdits[i], 60 + 150 * i, y, 90, 12));
    }
    y += 16;
    b.push_back(plat::LText("注: 满足“误差”条件才判定为合格.", 30183, 6, y, 460, 10));
    b.push_back(plat::LText("注: 根据变送器量程平均分配测试点。", 30190, 6, y + 11, 460, 10));
    y += 26;
    b.push_back(plat::Picture(kIdCurve, 0, 6, y, 460, 140, plat::SS_BITMAP | plat::SS_CENTERIMAGE));
    // The height leaves 6 units below the 140 of the curve picture.
    return pcore::PageTemplate(kDialogId, 480, y + 146, "仪表检验", std::move(b));
}

// Default captions go in before LoadSavedLayout, so that label texts saved by the operator replace
// them and not the other way round. The date is set after the load and is always today's on
// opening.
plat::BOOL CMeterInspectionDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    for (const Caption& c : kCaptions) SetDlgItemText(c.id, Shown(c.text));
    for (const HeaderRow& h : kHeader) {
        SetDlgItemText(h.caption, Shown(h.text));
        if (*h.labelText) SetDlgItemText(h.label, Shown(h.labelText));
    }
    for (const ColumnHead& h : kHeads) SetDlgItemText(h.head, Shown(h.text));
    SetDlgItemText(pcore::kIdEntryFailedText, pcore::GetDictText("enter_failed"));
    SetDlgItemText(pcore::kIdReenterButton, pcore::GetDictText("resend"));
    // Neutral heads serve until ShowDeviceValues learns the measurement type, so a report made
    // before any successful read still has its column heads.
    theoreticalHead_ = kHeads[kTheoreticalColumn].text;
    measuredHead_ = kHeads[kMeasuredColumn].text;
    const plat::HWND combo = GetDlgItem(kIdPointCount);
    // The list runs from 2 to 11 points and each entry carries its count as item data. ApplyLayout
    // relies on this order when it turns a count into the index count - 2.
    for (int n = 2; n <= kRows; ++n) plat::ComboSetItemData(combo, plat::ComboAddString(combo, SafeFormat("%d", n)), n);
    appDirectory_ = pcore::GetAppDirectory();
    templateDirectory_ = plat::ResolvePath(appDirectory_ + "Template") + "/";
    LoadSavedLayout();
    SetDlgItemText(kIdDate, Today());
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device

int32_t CMeterInspectionDlg::ReadSettings(int mode) {
    // Runs four reads in one list: identity, sensor limits, range and measurement type. ReadPoint
    // computes with the range stored here and does not read it again.
    TromekDeviceData& d = Data();
    // The device ID names the report.
    const std::vector<pcore::ReadStep> list = {
        {0, {}, {&d.DeviceId}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
        {144, {}, {&d.MeasurementType}},
    };
    return pcore2::RunLevelRead(m_hWnd, static_cast<int>(list.size()), mode, list);
}

// Both reads go through ReadSettings and differ only in the mode. Other operations do nothing on
// this page and report 0.
pcore::OperationResult CMeterInspectionDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(ReadSettings(pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    default: return pcore::Posted(0);
    }
}

plat::LRESULT CMeterInspectionDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Values are shown only after a result of 1. A result of 0 is passed on as a failure only for
    // the read on entering the page.
    const bool shown = result == 1 && (operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll ||
                                       operation == pcore::kOpWrite || operation == pcore::kOpWritePvUnit);
    pcore::ShowOperationOutcome(m_hWnd, shown, result == 0 && operation == pcore::kOpEnterRead,
                                [this] { ShowDeviceValues(); });
    return 0;
}

void CMeterInspectionDlg::ShowDeviceValues() {
    const TromekDeviceData& d = Data();
    SetDlgItemText(kIdRange, SafeFormat("%.03f ~ %.03f %s", d.LowerRangeValue.Float(), d.UpperRangeValue.Float(),
                                        d.RangeUnit.FormatText()));
    // The untranslated words are kept beside the displayed ones, because ReportText translates
    // them again for the report.
    const auto [theoretical, measured] = HeadsOf(d.MeasurementType.UInt());
    theoreticalHead_ = theoretical;
    measuredHead_ = measured;
    SetDlgItemText(kIdTheoreticalHead, Shown(theoretical));
    SetDlgItemText(kIdMeasuredHead, Shown(measured));
}

// ---------------------------------------------------------------------------
// Grid

std::string CMeterInspectionDlg::Cell(int column, int row) const {
    return GetDlgItemText(kCells[static_cast<size_t>(column)][static_cast<size_t>(row)]);
}

void CMeterInspectionDlg::SetCell(int column, int row, const std::string& text) {
    SetDlgItemText(kCells[static_cast<size_t>(column)][static_cast<size_t>(row)], text);
}

// Gives the chosen number of points, taken from the item data and not from the list index, or -1
// while nothing is chosen. Callers test for the negative value before they use it.
int CMeterInspectionDlg::SelectedPointCount() const {
    const plat::HWND combo = GetDlgItem(kIdPointCount);
    const int sel = plat::ComboGetCurSel(combo);
    return sel < 0 ? -1 : static_cast<int>(plat::ComboGetItemData(combo, sel));
}

// The text is translated before the argument goes in, so the dictionary has to hold the message
// with its %s still in place.
void CMeterInspectionDlg::ErrorBox(const std::string& literal, const std::string& argument) {
    plat::MessageBox(m_hWnd, SafeFormat(Shown(literal), argument), Shown(kErrorCaption), plat::MB_OK | plat::MB_ICONERROR);
}

// Opens the first n rows and empties and locks the rest; going from 11 points to 5 clears rows 5
// to 10, counted from 0. The clearing matters to CalculateResults, which takes the error cells of
// all 11 rows into the verdict. Open rows keep their texts.
void CMeterInspectionDlg::SetPointCount() {
    const int n = SelectedPointCount();
    if (n < 0) return;
    for (int r = 0; r < kRows; ++r) {
        const bool open = r < n;
        for (int c = 0; c < kColumns; ++c) {
            if (!open) SetCell(c, r, "");
            plat::EnableWindow(GetDlgItem(kCells[static_cast<size_t>(c)][static_cast<size_t>(r)]), open);
        }
        plat::EnableWindow(GetDlgItem(kRowButtons[static_cast<size_t>(r)]), open);
    }
}

void CMeterInspectionDlg::DistributePercent() {
    const int n = SelectedPointCount();
    if (n < 0) {
        ErrorBox("错误: 请首先选择检定点数!");
        return;
    }
    // Five points give a step of 25 and the cells 0.000, 25.000 up to 100.000. The list starts at
    // 2 points, so the divisor is at least 1.
    const double step = 100.0 / (n - 1);
    for (int i = 0; i < n; ++i) SetCell(kPercentColumn, i, SafeFormat("%.03f", i * step));
}

// Collects one grid row from the device: reads the primary variable and the loop current, then
// derives the ideal values and the error from the row's percentage. The percentage is required
// first because both ideal values depend on it. On a failed reading the cells keep what they had.
void CMeterInspectionDlg::ReadPoint(int row) {
    const std::string percent = Cell(kPercentColumn, row);
    if (percent.empty()) {
        ErrorBox("错误: 百分比数据不能为空!");
        return;
    }
    // The row's reads go on the line only while no operation of the
    // plug-in runs, and keep any from starting until they are done.
    if (pcore::IsWorkerBusy()) return;
    TromekDeviceData& d = Data();
    // Everything between SetBusy and SetIdle runs without an early return, so that a failed step
    // still closes the progress bar, frees the host and ends the wait cursor.
    const int32_t result = pcore::RunAsExclusiveOperation([&d] {
        pcore::CallHost(marbolt::HostSetBusy);
        plat::BeginWaitCursor();
        int32_t steps = 2;
        pcore::CallHost(marbolt::HostStartProgress, &steps, sizeof(steps));
        // A reply that stores no value (a short frame, an error response)
        // is a failed reading: what an earlier reply left must not pass.
        d.PvValue.status = pcore::kVariableStale;
        d.LoopCurrent.status = pcore::kVariableStale;
        // HART command 1 delivers the primary variable and command 2 the loop current. The second
        // is sent only if the first succeeded, and both must have stored a fresh value for the
        // result to be 1.
        int32_t r = pcore::RunCommandStep(1, pcore::HartRequest()) == 1 && d.PvValue.IsValid() ? 1 : 0;
        if (r == 1) {
            pcore::CallHost(marbolt::HostStepProgress);
            r = pcore::RunCommandStep(2, pcore::HartRequest()) == 1 && d.LoopCurrent.IsValid() ? 1 : 0;
            if (r == 1) pcore::CallHost(marbolt::HostStepProgress);
        }
        pcore::FinishProgressBar();
        pcore::CallHost(marbolt::HostSetIdle);
        plat::EndWaitCursor();
        return r;
    });
    if (result != 1) {
        ErrorBox("错误: 检验数据读取失败!");
        return;
    }
    // The error rests on the loop current alone; the primary variable is only shown in its column.
    const double current = d.LoopCurrent.Float();
    const InspectionPoint point =
        ComputeInspectionPoint(plat::ParseDouble(percent), d.LowerRangeValue.Float(), d.UpperRangeValue.Float(), current);
    SetCell(kMeasuredColumn, row, SafeFormat("%.03f", d.PvValue.Float()));
    SetCell(kMeasuredCurrentColumn, row, SafeFormat("%.04f", current));
    SetCell(kTheoreticalColumn, row, SafeFormat("%.03f", point.theoreticalValue));
    SetCell(kTheoreticalCurrentColumn, row, SafeFormat("%.04f", point.theoreticalCurrent));
    SetCell(kErrorColumn, row, SafeFormat("%.04f", point.error));
}

// Judges the filled grid, draws the curve and saves the layout. It returns false, leaving the
// verdict and picture as they were, when no count is chosen or a measured or theoretical cell of
// an open row is empty.
bool CMeterInspectionDlg::CalculateResults() {
    const int n = SelectedPointCount();
    if (n < 0) return false;
    for (int r = 0; r < n; ++r)
        for (int c : {kTheoreticalColumn, kMeasuredColumn, kTheoreticalCurrentColumn, kMeasuredCurrentColumn})
            if (Cell(c, r).empty()) {
                ErrorBox("错误: 检验数据不能为空!");
                return false;
            }
    // Placed below the checks so that their error box appears without the wait cursor.
    WaitCursor wait;
    plat::Pause(g_InspectionPauses.computeMs);
    std::vector<double> errors, currents;
    // Numbers are read back from the cells, so the verdict follows the rounded texts on the page.
    // The verdict takes all 11 error cells, while the curve uses only the first n, paired by index
    // with the ideal currents.
    for (int r = 0; r < kRows; ++r) errors.push_back(plat::ParseDouble(Cell(kErrorColumn, r)));
    for (int r = 0; r < n; ++r) currents.push_back(plat::ParseDouble(Cell(kTheoreticalCurrentColumn, r)));
    const InspectionVerdict verdict = JudgeErrors(errors, plat::ParseDouble(GetDlgItemText(kIdAccuracy)));

    // Every point of the computation is drawn, the eleventh too.
    pcore::CErrorCurve curve;
    curve.SetMaxPoints(kRows);
    curve.SetPointDots(true);
    curve.SetFlatScaleZero(true);
    curve.SetAxisTitles(Shown(kCurveErrorTitle), Shown(kCurveOutputTitle));
    curve.Plot(n, currents.data(), errors.data());
    const plat::HWND picture = GetDlgItem(kIdCurve);
    // The saved file does double duty: OutputReport later inserts it from the same path. The
    // picture is kept in a member because the control is given its address, which a local would
    // not outlive.
    if (curve.SaveBmp(CurvePath())) {
        curveBitmap_ = curve.Picture();
        plat::StaticSetBitmap(picture, &curveBitmap_);
    } else {
        plat::StaticSetBitmap(picture, nullptr);
    }
    plat::InvalidateRect(picture);

    // pass_ is set before the result field is redrawn, since OnCtlColor picks the text colour from
    // it. The word stays untranslated so that ReportText can translate it itself.
    pass_ = verdict.pass;
    resultWord_ = pass_ ? kPass : kFail;
    SetDlgItemText(kIdResult, Shown(resultWord_));
    plat::InvalidateRect(GetDlgItem(kIdResult));
    SaveLayout(LayoutPath());
    return true;
}

// ---------------------------------------------------------------------------
// Layout files

bool CMeterInspectionDlg::SaveLayout(const std::string& path) {
    WaitCursor wait;
    plat::IniSectionValues text{kLayoutText, {}};
    for (int id : kLayoutControls) text.values.emplace_back(SafeFormat("%d", id), GetDlgItemText(id));
    // Stores the count itself, not the list index. With nothing chosen this is -1, which
    // ApplyLayout later rejects as too low.
    const plat::IniSectionValues combo{kLayoutCombo,
                                       {{SafeFormat("%d", kIdPointCount), SafeFormat("%d", SelectedPointCount())}}};
    // One rewrite of the file: a failed save leaves the old layout whole.
    const bool saved = plat::IniWriteSections(path, {text, combo});
    plat::Pause(g_InspectionPauses.saveLayoutMs);
    return saved;
}

// Puts a saved layout back into the controls. Without percents the percent column is skipped, as
// on opening the page. A count below lowestCount or above 11 leaves the current choice alone,
// though the texts have already been set by then.
void CMeterInspectionDlg::ApplyLayout(const std::string& path, bool percents, int lowestCount) {
    for (int id : kLayoutControls) {
        const bool percent = std::find(kCells[kPercentColumn].begin(), kCells[kPercentColumn].end(), id) !=
                             kCells[kPercentColumn].end();
        if (percent && !percents) continue;
        SetDlgItemText(id, pcore::ReadIniString(kLayoutText, SafeFormat("%d", id), path));
    }
    const int n = plat::ParseInt(pcore::ReadIniString(kLayoutCombo, SafeFormat("%d", kIdPointCount), path));
    if (n < lowestCount || n > kRows) return;
    // The list begins at 2 points, so a count of 5 is entry 3.
    plat::ComboSetCurSel(GetDlgItem(kIdPointCount), n - 2);
    // Setting the selection from code sends no change message, so the rows are opened here
    // directly. The even distribution therefore does not run, and percentages just loaded stay;
    // only those of rows beyond the count are cleared.
    SetPointCount();
}

// Takes the texts and the count but not the percentages. If no layout has been saved, the defaults
// from OnInitDialog remain.
void CMeterInspectionDlg::LoadSavedLayout() {
    if (plat::FileExists(LayoutPath())) ApplyLayout(LayoutPath(), false, 1);
}

void CMeterInspectionDlg::SaveLayoutFile() {
    const std::string filter = "(*.ftpl)|*.ftpl|";
    plat::FileDialog dialog(false, "", "", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, filter, m_hWnd);
    dialog.SetInitialFolder(templateDirectory_);
    if (dialog.DoModal() != plat::IDOK) return;
    // The chosen name passes through PageFilePath with the layout extension before it is used for
    // both the save and the error message.
    const std::string path = pcore::PageFilePath(dialog.GetPathName(), kLayoutExtension);
    if (!SaveLayout(path)) ErrorBox("错误: 界面数据文件%s保存失败!", path);
}

void CMeterInspectionDlg::LoadLayoutFile() {
    plat::FileDialog dialog(true, "", "", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "(*.ftpl)|*.ftpl|", m_hWnd);
    dialog.SetInitialFolder(templateDirectory_);
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string path = dialog.GetPathName();
    if (!plat::FileExists(path)) {
        ErrorBox("错误: 未找到界面数据文件%s.", path);
        return;
    }
    // A file picked by the operator brings its percentages along, unlike the automatic load on
    // opening, and needs a count of at least 2.
    ApplyLayout(path, true, 2);
}

// ---------------------------------------------------------------------------
// Report

std::string CMeterInspectionDlg::ReportText(int id) const {
    // The field only decides whether there is a verdict yet; the word itself comes from
    // resultWord_, in the chosen language.
    if (id == kIdResult) return GetDlgItemText(id).empty() ? std::string() : Shown(resultWord_);
    if (id == kIdTheoreticalHead) return Shown(theoreticalHead_);
    if (id == kIdMeasuredHead) return Shown(measuredHead_);
    std::string text = GetDlgItemText(id);
    // An empty cell of these five columns is printed as a slash, which marks points that were not
    // inspected. Empty header fields stay empty.
    for (int c : {kPercentColumn, kMeasuredColumn, kTheoreticalCurrentColumn, kMeasuredCurrentColumn, kErrorColumn}) {
        const auto& cells = kCells[static_cast<size_t>(c)];
        if (text.empty() && std::find(cells.begin(), cells.end(), id) != cells.end()) return "/";
    }
    return text;
}

void CMeterInspectionDlg::OutputReport() {
    // Saved here as well because CalculateResults saves only after its checks pass, and the
    // operator's entries should be kept even when it stops early.
    SaveLayout(LayoutPath());
    CalculateResults();
    const std::string templatePath = plat::ResolvePath(appDirectory_ + "Template/TromekTemplate.dotx");
    if (!plat::FileExists(templatePath)) {
        ErrorBox("错误: 未找到报告模板文件%s!", templatePath);
        return;
    }
    const std::string path =
        pcore::AskReportPath(m_hWnd, pcore::GetDictText("save"), pcore::DefaultReportName("", Data().DeviceId.UInt()));
    // An empty path ends the output without a message, before any document is created.
    if (path.empty()) return;
    WaitCursor wait;
    plat::WordDocument doc;
    // Each following step runs only while error is still None, so the switch below reports the
    // first step that failed.
    plat::WordError error = doc.CreateFromTemplate(templatePath);
    if (error == plat::WordError::None) error = doc.AddPictureAtBookmark(kCurveBookmark, CurvePath());
    if (error == plat::WordError::None) {
        // The template's own texts first, so that no text of the operator
        // is taken for one of them; a key the dictionary lacks keeps the
        // template's text.
        for (const TemplateText& t : kTemplateTexts)
            if (const std::string words = pcore::FindDictText(t.key); !words.empty() && words != t.literal)
                doc.ReplaceAll(t.literal, words);
        // Replaces the unit placeholder with the unit of the range last read from the device.
        doc.ReplaceAll(kUnitKeyword, Data().RangeUnit.FormatText());
        for (const Keyword& k : ReportKeywords()) doc.ReplaceAll(k.keyword, ReportText(k.control));
        // Through a temporary file: a failed save leaves no half report.
        error = doc.SaveAs(path);
    }
    // Every failure names the file concerned and returns, so the closing pause comes only after a
    // saved report.
    switch (error) {
    case plat::WordError::None: break;
    case plat::WordError::TemplateMissing:
    case plat::WordError::TemplateDamaged: ErrorBox("错误: 报告模板文件%s无法读取!", templatePath); return;
    case plat::WordError::BookmarkMissing: ErrorBox("错误: 报告模板文件%s中没有曲线书签!", templatePath); return;
    case plat::WordError::PictureUnreadable: ErrorBox("错误: 曲线文件%s无法读取!", CurvePath()); return;
    case plat::WordError::SaveFailed: ErrorBox("错误: 报告文件%s保存失败!", path); return;
    }
    plat::Pause(g_InspectionPauses.reportEndMs);
}

// ---------------------------------------------------------------------------
// Messages

bool CMeterInspectionDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // Handled before the click filter below, which passes other codes to the base class. The rows
    // are opened first and then filled with evenly spaced percentages, which replaces any typed by
    // hand in the open rows.
    if (code == plat::CBN_SELCHANGE && id == kIdPointCount) {
        SetPointCount();
        DistributePercent();
        plat::SetFocus(GetDlgItem(kIdDistribute));
        return true;
    }
    if (code != plat::BN_CLICKED) return PageBase::OnCommand(id, code, control);
    // The row button ids are not consecutive, so the row is found by searching the table instead
    // of subtracting a base id.
    for (int r = 0; r < kRows; ++r)
        if (kRowButtons[static_cast<size_t>(r)] == id) {
            ReadPoint(r);
            return true;
        }
    switch (id) {
    case kIdDistribute: DistributePercent(); return true;
    case kIdCompute: CalculateResults(); return true;
    case kIdOutputReport: OutputReport(); return true;
    case kIdSaveLayout: SaveLayoutFile(); return true;
    case kIdLoadLayout: LoadLayoutFile(); return true;
    default: return PageBase::OnCommand(id, code, control);
    }
}

plat::HBRUSH CMeterInspectionDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // Only the text colour of the result field changes, and only while the verdict is not a pass;
    // the brush still comes from the base class.
    if (plat::GetDlgCtrlID(ctl) == kIdResult && !pass_) dc.SetTextColor(kRed);
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace tromek
