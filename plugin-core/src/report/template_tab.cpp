// The shared part of the report-template tabs.
#include "plugincore/report/template_tab.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "marbolt/plugin_abi.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_controls.h"
#include "platform/word_document.h"
#include "plugincore/error_curve.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"

namespace pcore {

// Runs a calibration report tab whose controls, columns and texts all come from a TemplateTabForm.
// OnInitDialog binds the edit objects to the dialog's controls, and OnCommand then routes each
// event: pressures are distributed over the device range, currents are collected into the grid,
// and ComputeResult derives errors, hysteresis and verdict. The controls themselves hold the
// page's state, so saving a page and writing the report read their texts back. The range, unit and
// loop current come from the shared g_DeviceData, and the pauses here are read by the longer
// operations.
ReportPauses g_ReportPauses;

namespace {

// ShowCurve writes this file in the application directory and OutputReport puts the same file into
// the report, so both must use one name.
constexpr const char* kCurveFile = "curve.bmp";
constexpr const char* kCurveBookmark = "POS_CURVE";
constexpr const char* kUnitKeyword = "PVUNIT";
constexpr const char* kEmptyCellText = "/";
constexpr int kVerdictFontHeight = 20;
// The smallest count offered is two, because DistributePressure divides by the count less one.
constexpr int kFirstPointCount = 2;
constexpr int kButtonIds[] = {kIdLoadPage, kIdSavePage, kIdClearPage, kIdExamplePage, kIdCompute, kIdOutputReport};

// The format must take three integers in the order year, month, day. The tm fields count years
// from 1900 and months from 0, hence the corrections.
std::string Today(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return plat::SafeFormat(format, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}


// Ties the end of the wait cursor to the scope, so every return path, including the early ones in
// OutputReport, restores it. Copying is barred because a copy would end the cursor twice.
class WaitCursor {
public:
    WaitCursor() { plat::BeginWaitCursor(); }
    ~WaitCursor() { plat::EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

std::string ReportFileFilter() {
    // The report is Office Open XML: its own type comes first; the older
    // extension stays for those who file reports under it.
    return GetDictText("REPORT_TYPE_DOCX") + " (*.docx)|*.docx|" + GetDictText("REPORT_TYPE_DOC") + " (*.doc)|*.doc|";
}

// Three digits with leading zeros: 19 gives T019 and 109 gives T109. With the fixed width no
// number below 1000 gives a keyword that begins another one, as T1 would begin T19.
std::string NumberedKeyword(int number) { return plat::SafeFormat("T%03d", number); }

// Looks for the extension anywhere in the file name, ignoring case, and appends it if absent. Only
// the part after the last slash or backslash counts: with ".tpl", "a.TPL" stays as it is, while
// "dir.tpl/a" becomes "dir.tpl/a.tpl".
std::string PageFilePath(const std::string& chosen, const std::string& extension) {
    const size_t slash = chosen.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    if (plat::ToLower(name).find(plat::ToLower(extension)) != std::string::npos) return chosen;
    return chosen + extension;
}

// The Chinese text doubles as the dictionary key for the other languages. A text without an entry
// is shown in Chinese rather than left blank.
std::string ShownLiteral(const std::string& text) {
    if (g_LanguageDictionary.languageIndex == kLanguageChinese) return text;
    const std::string shown = FindDictText(text);
    return shown.empty() ? text : shown;
}

std::string TabText::Get() const { return literal ? ShownLiteral(value) : GetDictText(value); }

// Chinese is the language without a suffix: for the name TemplateNormal, "cn" gives
// TemplateNormal.dotx and "en" gives TemplateNormalEN.dotx. The directory must end in a separator,
// since "Template/" is appended directly. Whether the file exists is left to the caller.
std::string WordTemplatePath(const std::string& appDirectory, const std::string& name, const std::string& languageCode) {
    const std::string code = plat::ToUpper(languageCode);
    const std::string file = code == "CN" ? name + ".dotx" : name + code + ".dotx";
    return plat::ResolvePath(appDirectory + "Template/" + file);
}

// The device id is padded to six hexadecimal digits: without a serial number, id 0x1A2B gives
// "Report_001A2B".
std::string DefaultReportName(const std::string& serialNumber, uint32_t deviceId) {
    return plat::SafeFormat("%s_%06X", serialNumber.empty() ? std::string("Report") : serialNumber, deviceId);
}

// An empty result means the dialog was cancelled, and OutputReport then stops without writing
// anything.
std::string AskReportPath(plat::HWND owner, const std::string& title, const std::string& proposedName) {
    plat::FileDialog dialog(false, "docx", proposedName, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            ReportFileFilter(), owner);
    dialog.SetTitle(title);
    return dialog.DoModal() == plat::IDOK ? dialog.GetPathName() : std::string();
}

ErrorCurveTitles g_ErrorCurveTitles;

// Uses the list of line keys if one is set, otherwise the single error-axis text. Both callers run
// this before Plot, so the texts are in place when the picture is drawn.
void SetCurveAxisTexts(CErrorCurve& curve) {
    const ErrorCurveTitles& style = g_ErrorCurveTitles;
    curve.SetTitleFace(style.face);
    std::vector<std::string> lines;
    if (!style.lineKeys.empty()) {
        // A key the dictionary lacks gives no line.
        for (const std::string& key : style.lineKeys)
            if (const std::string text = FindDictText(key); !text.empty()) lines.push_back(text);
        curve.SetAxisTitles(std::move(lines), GetDictText(style.outputKey));
        return;
    }
    curve.SetAxisTitles(GetDictText("INSPECTION_CURVE_ERROR_AXIS"), GetDictText(style.outputKey));
}

// ---------------------------------------------------------------------------
// The tab

CTemplateTab::CTemplateTab(const TemplateTabForm& form)
    : plat::Dialog(g_PluginModule, form.dialogId),
      form_(form),
      titleFont_(plat::Font::FromHeight(form.verdictFace, kVerdictFontHeight, plat::FW_BOLD)) {
    // The cells lie in one flat vector, column after column. Each edit is held by pointer, so its
    // address stays fixed when a vector moves its elements. The edits get their windows only in
    // OnInitDialog, because the dialog does not exist yet here.
    grid_.resize(form.gridColumns.size() * static_cast<size_t>(form.rows));
    for (auto& cell : grid_) cell = std::make_unique<CDDLEdit>();
    for (int id : form.fieldEdits) fields_.emplace_back(id, std::make_unique<CDDLEdit>());
}

CTemplateTab::~CTemplateTab() = default;

// With 10 rows, column 2 row 3 is element 23. Nothing checks the bounds: row 10 of column 0 would
// silently be row 0 of column 1, so callers keep the row below form_.rows.
CDDLEdit& CTemplateTab::Cell(int column, int row) {
    return *grid_[static_cast<size_t>(column * form_.rows + row)];
}

// Returns null for an id the form does not list in fieldEdits; callers test for this before
// writing.
CDDLEdit* CTemplateTab::Field(int id) {
    for (auto& [fieldId, edit] : fields_)
        if (fieldId == id) return edit.get();
    return nullptr;
}

// Returns the count stored with the selected item, not its position: the first item gives 2.
// Without a selection the result is -1, which callers must handle before using it as a count.
int CTemplateTab::SelectedPointCount() const {
    const plat::HWND combo = GetDlgItem(kIdPointCount);
    const int sel = plat::ComboGetCurSel(combo);
    return sel < 0 ? -1 : static_cast<int>(plat::ComboGetItemData(combo, sel));
}

// The text shows the rounded number and the stored value keeps the full one: 12.34567 with 3
// decimals shows 12.346. The stored value is written last, so that writing the text cannot have
// the final word.
void CTemplateTab::SetNumber(CDDLEdit& edit, double value, int decimals) {
    edit.SetText(FormatFloat(value, decimals));
    edit.SetStoredValue(value);
}

// The base class runs first; the rest needs the dialog's controls to exist. Cells and fields are
// bound before anything else uses them, and the point count starts unselected, so
// SelectedPointCount gives -1 until the user chooses.
plat::BOOL CTemplateTab::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    InitDictTexts();
    // The units beside the fields in the chosen language.
    ShowDictTextsOfLabels(m_hWnd);
    for (size_t c = 0; c < form_.gridColumns.size(); ++c)
        for (int r = 0; r < form_.rows; ++r) {
            CDDLEdit& cell = Cell(static_cast<int>(c), r);
            cell.SubclassDlgItem(form_.gridColumns[c][static_cast<size_t>(r)], m_hWnd);
            cell.SetHighlighting(false);
        }
    for (auto& [id, edit] : fields_) {
        edit->SubclassDlgItem(id, m_hWnd);
        edit->SetHighlighting(false);
    }
    if (form_.hasCurve) ShowEmptyCurve();
    const plat::HWND combo = GetDlgItem(kIdPointCount);
    plat::ComboResetContent(combo);
    // The number is attached as item data, which lets SelectedPointCount and LoadPage work without
    // knowing that the list starts at 2.
    for (int n = kFirstPointCount; n <= form_.maxPointCount; ++n)
        plat::ComboSetItemData(combo, plat::ComboAddString(combo, plat::SafeFormat("%d", n)), n);
    plat::ComboSetCurSel(combo, -1);
    SetToday();
    // TemplatePath, ExamplePage, ShowCurve and OutputReport build their paths from this directory.
    // ShowEmptyCurve can run earlier because it uses no file.
    appDirectory_ = GetAppDirectory();
    templateDirectory_ = plat::ResolvePath(appDirectory_ + "Template");
    // A form's dialog may lack the verdict or some of the buttons, so each handle is tested before
    // its font is set.
    if (plat::HWND verdict = GetDlgItem(kIdVerdict)) plat::SetWindowFont(verdict, titleFont_, true);
    const plat::Font& buttonFont = GetLanguageFont(g_LanguageDictionary.languageIndex == kLanguageRussian ? 10 : 11);
    for (int id : kButtonIds)
        if (plat::HWND b = GetDlgItem(id)) plat::SetWindowFont(b, buttonFont, true);
    return plat::TRUE;
}

// Captions for the other languages go first and the common ones after, so a control named in both
// lists ends up with the common caption.
void CTemplateTab::InitDictTexts() {
    const auto set = [&](const TabCaption& c) {
        if (c.text.literal) SetDlgItemText(c.controlId, c.text.Get());
        else SetDlgItemDictText(m_hWnd, c.controlId, c.text.value);
    };
    if (g_LanguageDictionary.languageIndex != kLanguageChinese)
        for (const TabCaption& c : form_.otherLanguageCaptions) set(c);
    for (const TabCaption& c : form_.captions) set(c);
}

// The text serves as a format string; messages about a file pass its path as the argument.
void CTemplateTab::ErrorBox(const TabText& text, const std::string& argument) {
    plat::MessageBox(m_hWnd, plat::SafeFormat(text.Get(), argument), form_.texts.errorCaption.Get(),
                     plat::MB_OK | plat::MB_ICONERROR);
}

// A form with a single template for all languages asks for "CN", the code that adds no suffix to
// the file name.
std::string CTemplateTab::TemplatePath() const {
    return WordTemplatePath(appDirectory_, form_.wordTemplate,
                            form_.templatePerLanguage ? g_LanguageDictionary.languageCode : std::string("CN"));
}

void CTemplateTab::ShowEmptyCurve() {
    CErrorCurve curve;
    SetCurveAxisTexts(curve);
    // One point that is not drawn sets the empty picture's scale to ±0.010 mA.
    const double x = 0.0, y = 0.010;
    curve.Plot(1, &x, &y);
    // The picture control receives a pointer to this bitmap, so the bitmap is a member and
    // outlives the local curve.
    pictureBitmap_ = curve.Picture();
    plat::StaticSetBitmap(GetDlgItem(kIdCurvePicture), &pictureBitmap_);
}

void CTemplateTab::SetToday() {
    const std::string today = Today(ShownLiteral(form_.dateFormat).c_str());
    for (int id : form_.dateFields) SetDlgItemText(id, today);
}

// Takes the range and unit as g_DeviceData holds them at the time of the call, so the labels need
// a new call after either changes. A range of 0 to 100 kPa reads "0.000 ~ 100.000 kPa".
void CTemplateTab::ShowRange() {
    const HartDeviceData& d = g_DeviceData;
    const std::string unit = d.RangeUnit.FormatText();
    SetDlgItemText(kIdMeasuringRange, plat::SafeFormat("%.03f ~ %.03f %s", static_cast<double>(d.LowerRangeValue.Float()),
                                                       static_cast<double>(d.UpperRangeValue.Float()), unit));
    SetDlgItemText(kIdPressureUnit, plat::SafeFormat("(%s)", unit));
    SetDlgItemText(kIdWorkingPressureUnit, unit);
    if (form_.exampleOnlyInChinese)
        plat::ShowWindow(GetDlgItem(kIdExamplePage), g_LanguageDictionary.languageCode == "CN" ? plat::SW_SHOW : plat::SW_HIDE);
}

// Acts on the given columns of one row and on that row's button in every collect list, so each
// list needs an entry for the row.
void CTemplateTab::EnableCells(int row, bool enable, const std::vector<int>& columns) {
    for (int column : columns)
        plat::EnableWindow(Cell(column, row).GetSafeHwnd(), enable);
    for (const auto& buttons : form_.collectButtons)
        plat::EnableWindow(GetDlgItem(buttons[static_cast<size_t>(row)]), enable);
}

// With 5 points in a grid of 10 rows, rows 0 to 4 open and rows 5 to 9 are disabled and emptied,
// but only in openColumns. The new count changes the spacing, so the pressures are distributed
// again at once.
void CTemplateTab::PointCountChanged() {
    const int n = SelectedPointCount();
    if (n >= 0)
        for (int r = 0; r < form_.rows; ++r) {
            EnableCells(r, r < n, form_.openColumns);
            if (r >= n)
                for (int column : form_.openColumns) Cell(column, r).ClearValue();
        }
    DistributePressure();
    plat::SetFocus(GetDlgItem(kIdDistribute));
}

void CTemplateTab::DistributePressure() {
    const int n = SelectedPointCount();
    if (n < 0) {
        ErrorBox(form_.texts.noPointCount);
        return;
    }
    const double lo = g_DeviceData.LowerRangeValue.Float();
    const double hi = g_DeviceData.UpperRangeValue.Float();
    // For a range of 0 to 100 and 5 points the step is 25, giving pressures 0, 25, 50, 75, 100 and
    // currents 4, 8, 12, 16, 20. The list offers no count below 2, so the divisor is at least 1.
    const double step = (hi - lo) / (n - 1);
    // The second condition protects the grid when the form offers more points than it has rows.
    for (int i = 0; i < n && i < form_.rows; ++i) {
        const double p = i * step + lo;
        // Where the expected current follows the pressure, writing the
        // pressure has set it from the rounded text; the unrounded value
        // overwrites it.
        SetNumber(Cell(0, i), p, 3);
        const double c = ExpectedCurrent(p);
        for (int column : form_.theoreticalColumns) SetNumber(Cell(column, i), c, form_.decimals);
    }
}

// Maps the range linearly onto 4 to 20 mA: on a range of 0 to 100, a pressure of 25 gives 8.
// Pressures outside the range are not limited, so 110 gives 21.6.
double CTemplateTab::ExpectedCurrent(double p) {
    const double lo = g_DeviceData.LowerRangeValue.Float();
    const double span = static_cast<double>(g_DeviceData.UpperRangeValue.Float()) - lo;
    // A zero span (no range read yet, or equal range values) has no
    // expected current: the cells show "NaN".
    return span != 0.0 ? (p - lo) / span * 16 + 4 : std::nan("");
}

// Recomputes from the text in the pressure cell, so the current follows what is typed. Without a
// point count the theoretical cells are left alone.
void CTemplateTab::UpdateExpectedCurrent(int row) {
    if (SelectedPointCount() < 0) return;
    const double c = ExpectedCurrent(plat::ParseDouble(Cell(0, row).GetWindowText()));
    for (int column : form_.theoreticalColumns) SetNumber(Cell(column, row), c, form_.decimals);
}

// readingColumn counts the collect lists from 0; collectFirstColumn turns it into a grid column.
void CTemplateTab::CollectReading(int readingColumn, int row) {
    // The collect talks on the line itself; a page operation that runs is
    // waited for, and none starts while the reading is taken.
    HartVariable& current = g_DeviceData.LoopCurrent;
    const int32_t result = RunAsExclusiveOperation([&current] {
        CallHost(marbolt::HostSetBusy);
        plat::BeginWaitCursor();
        // A reply that stores no loop current (a short frame, an error
        // response, too few data bytes) is a failed reading: the value an
        // earlier reply left must not pass for this one.
        current.status = kVariableStale;
        const int32_t r = RunCommandStep(2, HartRequest());
        CallHost(marbolt::HostSetIdle);
        plat::EndWaitCursor();
        // Both tests are needed: the step must report success, and the status marked stale above
        // must have become valid again through this reply.
        return r == 1 && current.IsValid() ? 1 : 0;
    });
    if (result == 1)
        SetNumber(Cell(form_.collectFirstColumn + readingColumn, row), current.Float(), form_.decimals);
    else ErrorBox(form_.texts.readFailed);
}

// Returns false only if the form checks its input and a reading is missing or no point count is
// chosen; nothing on the page is changed then. Otherwise it fills the result cells, the maxima,
// the verdict and, if the form has one, the curve.
bool CTemplateTab::ComputeResult() {
    const int n = SelectedPointCount();
    if (form_.checksInput) {
        bool complete = n >= 0;
        for (int r = 0; complete && r < n && r < form_.rows; ++r)
            for (const auto& d : form_.deviations) complete = complete && !Cell(d.first, r).IsEmpty();
        if (!complete) {
            plat::MessageBox(m_hWnd, form_.texts.inputMissing.Get(), form_.texts.errorCaption.Get(),
                             plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
            return false;
        }
    }
    WaitCursor wait;
    plat::Pause(g_ReportPauses.computeMs);
    // No selection (-1) becomes 0 rows, and a count above the grid is cut to its rows, so the
    // vectors and cell accesses below stay in range.
    const int rows = std::clamp(n, 0, form_.rows);
    std::vector<double> x(static_cast<size_t>(rows)), errors(static_cast<size_t>(rows)),
        hysteresis(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        double e = 0.0;
        bool first = true;
        // Keeps the deviation of largest magnitude with its sign. For a reference of 8.000 and
        // readings 8.003, 7.996, 8.001 and 7.999 the result is -0.004. The first flag takes the
        // first deviation whatever its value.
        for (const auto& [reading, reference] : form_.deviations) {
            const double d = Difference(reading, reference, i);
            if (first || std::fabs(d) > std::fabs(e)) e = d;
            first = false;
        }
        errors[static_cast<size_t>(i)] = e;
        SetNumber(Cell(form_.errorColumn, i), e, form_.decimals);
        if (form_.hasCurve) x[static_cast<size_t>(i)] = Cell(1, i).GetFloatValue();
    }
    // A negative hysteresisColumn means the form has no hysteresis, and the loop does not run at
    // all.
    for (int i = 0; i < rows && form_.hysteresisColumn >= 0; ++i) {
        double h = 0.0;
        bool first = true;
        for (const auto& [a, b] : form_.hysteresisPairs) {
            const double hk = std::fabs(Difference(a, b, i));
            // Takes the larger gap: 8.003 against 7.996 and 8.001 against 7.999 give 0.007. The
            // negated comparison also decides for NaN, since any comparison with it is false: a
            // NaN gap replaces h, and a NaN in h gives way to the next gap.
            h = first || !(h > hk) ? hk : h;
            first = false;
        }
        hysteresis[static_cast<size_t>(i)] = h;
        SetNumber(Cell(form_.hysteresisColumn, i), h, form_.decimals);
    }
    bool pass = true;
    // The largest of a column, signed; the first of equal magnitudes stays.
    auto largest = [&](const std::vector<double>& values, int limitId) {
        // The limit is read from the control's text at each computation and used by magnitude. A
        // value equal to the limit still passes: with 0.016 allowed, -0.016 passes and -0.017
        // fails.
        const double limit = plat::ParseDouble(GetDlgItemText(limitId));
        double top = 0.0;
        for (double v : values) {
            if (std::fabs(v) > std::fabs(limit)) pass = false;
            if (std::fabs(v) > std::fabs(top)) top = v;
        }
        return top;
    };
    // Besides returning the maximum, largest clears pass when a value exceeds its limit. Both
    // calls must therefore come before the verdict is written, and the limit counts even if the
    // form has no field for the maximum.
    const double maxError = largest(errors, kIdAllowedError);
    if (CDDLEdit* f = Field(kIdLargestError)) SetNumber(*f, maxError, form_.decimals);
    if (form_.hysteresisColumn >= 0) {
        const double maxHysteresis = largest(hysteresis, kIdAllowedHysteresis);
        if (CDDLEdit* f = Field(kIdLargestHysteresis)) SetNumber(*f, maxHysteresis, form_.decimals);
    }
    SetDlgItemText(kIdVerdict, (pass ? form_.texts.pass : form_.texts.fail).Get());
    if (form_.hasCurve) ShowCurve(rows, x.data(), errors.data());
    return true;
}

// With valuesFromText the difference is taken between the numbers as shown, already rounded;
// otherwise the edits' own float values are used.
double CTemplateTab::Difference(int column, int reference, int row) {
    if (form_.valuesFromText)
        return plat::ParseDouble(Cell(column, row).GetWindowText()) - plat::ParseDouble(Cell(reference, row).GetWindowText());
    // Subtracted in single precision, then widened.
    return static_cast<double>(Cell(column, row).GetFloatValue() - Cell(reference, row).GetFloatValue());
}

void CTemplateTab::ShowCurve(int n, const double* x, const double* y) {
    CErrorCurve curve;
    SetCurveAxisTexts(curve);
    curve.Plot(n, x, y);
    const std::string path = appDirectory_ + kCurveFile;
    const plat::HWND picture = GetDlgItem(kIdCurvePicture);
    // The picture is saved first and shown from the saved file, so the tab and the report use the
    // same image. If either step fails, the control is left without a bitmap instead of showing an
    // earlier curve.
    if (curve.SaveBmp(path) && curveBitmap_.LoadBmp(path)) plat::StaticSetBitmap(picture, &curveBitmap_);
    else plat::StaticSetBitmap(picture, nullptr);
    plat::InvalidateRect(picture);
}

void CTemplateTab::ClearPage() {
    WaitCursor wait;
    // Emptying a pressure or the accuracy can make OnCommand recompute the control that depends on
    // it. That control ends up empty only if its keyword comes later in the list than its source.
    for (const KeywordRecord& k : form_.keywords) SetDlgItemText(k.controlId, "");
    // Must follow the loop, which would otherwise wipe the date of any date field that has a
    // keyword.
    SetToday();
    plat::ComboSetCurSel(GetDlgItem(kIdPointCount), -1);
    for (int r = 0; r < form_.rows; ++r) EnableCells(r, false, form_.openColumns);
    plat::Pause(g_ReportPauses.clearMs);
}

void CTemplateTab::ExamplePage() {
    WaitCursor wait;
    // Clearing first leaves fields without an example empty and the point count unselected.
    ClearPage();
    const std::string settings = plat::ResolvePath(appDirectory_ + "config.ini");
    // The section holds the examples as the Chinese pages show them; in
    // English and Russian a key of "<section>_EN" or "<section>_RU" takes
    // its place where that section has it, so that a file without those
    // sections still fills every field.
    const int32_t language = g_LanguageDictionary.languageIndex;
    const std::string localized = language == kLanguageChinese  ? std::string()
                                  : language == kLanguageRussian ? form_.exampleSection + "_RU"
                                                                 : form_.exampleSection + "_EN";
    // Serves as the default for an absent key, so that a key present with an empty value still
    // counts as translated.
    constexpr const char* kMissing = "\x01";
    for (const ExampleField& f : form_.example) {
        const bool translated = !localized.empty() && plat::IniReadString(settings, localized, f.key, kMissing) != kMissing;
        SetDlgItemText(f.controlId, ReadIniString(translated ? localized : form_.exampleSection, f.key, settings));
    }
    plat::Pause(g_ReportPauses.clearMs);
}

// The flag selects an open or a save dialog, and an empty result means cancelled. No default
// extension is given here, because SavePage adds it through PageFilePath.
std::string CTemplateTab::AskPageFile(bool open) {
    const std::string filter = "(*" + form_.pageExtension + ")|*" + form_.pageExtension + "|";
    plat::FileDialog dialog(open, "", "", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, filter, m_hWnd);
    dialog.SetInitialFolder(templateDirectory_);
    return dialog.DoModal() == plat::IDOK ? dialog.GetPathName() : std::string();
}

void CTemplateTab::SavePage() {
    const std::string chosen = AskPageFile(false);
    if (chosen.empty()) return;
    const std::string path = PageFilePath(chosen, form_.pageExtension);
    WaitCursor wait;
    // The whole page in one rewrite of the file: a failed save leaves the
    // file as it was, never a page of which only some fields were stored.
    plat::IniSectionValues text{form_.pageTextSection, {}};
    // The control id in decimal is the key, for example "15006". Renumbering a control therefore
    // separates it from the values in pages saved earlier.
    auto add = [&](int id, const std::string& value) { text.values.emplace_back(plat::SafeFormat("%d", id), value); };
    for (int id : form_.pageFields) add(id, GetDlgItemText(id));
    for (int r = 0; r < form_.rows; ++r)
        for (int column : form_.pageRowColumns)
            add(form_.gridColumns[static_cast<size_t>(column)][static_cast<size_t>(r)], Cell(column, r).GetWindowText());
    // Stores the count itself, not the list position. An unselected count is written as -1, which
    // matches no item on loading and leaves the list unselected.
    const plat::IniSectionValues combo{form_.pageComboSection,
                                       {{plat::SafeFormat("%d", kIdPointCount), plat::SafeFormat("%d", SelectedPointCount())}}};
    const bool saved = plat::IniWriteSections(path, {text, combo});
    plat::Pause(g_ReportPauses.savePageMs);
    if (!saved) ErrorBox(form_.texts.pageSaveFailed, path);
}

void CTemplateTab::LoadPage() {
    const std::string path = AskPageFile(true);
    if (path.empty()) return;
    if (!plat::FileExists(path)) {
        ErrorBox(form_.texts.pageFileMissing, path);
        return;
    }
    auto read = [&](const std::string& section, int id) { return ReadIniString(section, plat::SafeFormat("%d", id), path); };
    for (int id : form_.pageFields) SetDlgItemText(id, read(form_.pageTextSection, id));
    const int count = plat::ParseInt(read(form_.pageComboSection, kIdPointCount));
    const plat::HWND combo = GetDlgItem(kIdPointCount);
    plat::ComboSetCurSel(combo, -1);
    // Finds the item by its stored number. A count the list does not offer leaves nothing
    // selected, though the rows are still opened by the clamped count below.
    for (int i = 0; i < plat::ComboGetCount(combo); ++i)
        if (plat::ComboGetItemData(combo, i) == count) {
            plat::ComboSetCurSel(combo, i);
            break;
        }
    // Empties the whole grid, including error and hysteresis, so results of the previous page
    // cannot stand beside loaded readings.
    for (auto& cell : grid_) cell->ClearValue();
    for (const auto& buttons : form_.collectButtons)
        for (int id : buttons) plat::EnableWindow(GetDlgItem(id), false);
    // A hand-edited count above the grid restores the rows there are.
    const int rows = std::clamp(count, 0, form_.rows);
    // The rows are opened here and not through PointCountChanged, which would distribute fresh
    // pressures over the loaded ones. Rows beyond the count stay empty and disabled even if the
    // file has values for them.
    for (int r = 0; r < form_.rows; ++r) {
        EnableCells(r, r < rows, form_.pageRowColumns);
        if (r >= rows) continue;
        for (int column : form_.pageRowColumns)
            Cell(column, r).SetWindowText(read(form_.pageTextSection, form_.gridColumns[static_cast<size_t>(column)][static_cast<size_t>(r)]));
    }
}

// Computes first, because the report takes its values from the controls and its curve from the
// file that ShowCurve writes. Each later step runs only while no error has occurred, and the first
// error selects the message.
void CTemplateTab::OutputReport() {
    ComputeResult();
    const std::string curvePath = appDirectory_ + kCurveFile;
    const std::string templatePath = TemplatePath();
    // Forms with this flag report a missing template before the user is asked for a file name; for
    // the others the error comes from CreateFromTemplate.
    if (form_.checksTemplateFirst && !plat::FileExists(templatePath)) {
        ErrorBox(form_.texts.templateMissing, templatePath);
        return;
    }
    const std::string path =
        AskReportPath(m_hWnd, form_.texts.saveTitle.Get(),
                      DefaultReportName(GetDlgItemText(kIdSerialNumber), g_DeviceData.DeviceId.UInt()));
    if (path.empty()) return;
    WaitCursor wait;
    plat::WordDocument doc;
    plat::WordError error = doc.CreateFromTemplate(templatePath);
    if (error == plat::WordError::None && form_.hasCurve) error = doc.AddPictureAtBookmark(kCurveBookmark, curvePath);
    if (error == plat::WordError::None) {
        doc.ReplaceAll(kUnitKeyword, g_DeviceData.RangeUnit.FormatText());
        for (const KeywordRecord& k : form_.keywords) {
            std::string value = GetDlgItemText(k.controlId);
            // Only grid cells get the slash, which marks unused rows in the table; other empty
            // fields replace their keyword with nothing.
            if (value.empty() && IsGridCell(k.controlId)) value = kEmptyCellText;
            // The verdict goes into the report as the revision words it.
            if (k.controlId == kIdVerdict) {
                // The displayed verdict is recognised by comparing it with the current language's
                // texts. Anything else, such as an empty verdict, goes into the report unchanged.
                if (value == form_.texts.pass.Get()) value = form_.texts.pass.Report();
                else if (value == form_.texts.fail.Get()) value = form_.texts.fail.Report();
            }
            doc.ReplaceAll(k.keyword, value);
        }
        error = doc.SaveAs(path);
    }
    // A failed step names its cause.
    const TemplateTabTexts& t = form_.texts;
    switch (error) {
    case plat::WordError::None: break;
    case plat::WordError::TemplateMissing: ErrorBox(t.templateMissing, templatePath); return;
    case plat::WordError::TemplateDamaged: ErrorBox(t.templateDamaged, templatePath); return;
    case plat::WordError::BookmarkMissing: ErrorBox(t.bookmarkMissing, templatePath); return;
    case plat::WordError::PictureUnreadable: ErrorBox(t.pictureUnreadable, curvePath); return;
    case plat::WordError::SaveFailed: ErrorBox(t.saveFailed, path); return;
    }
    plat::Pause(g_ReportPauses.reportEndMs);
}

bool CTemplateTab::IsGridCell(int id) const {
    for (const auto& column : form_.gridColumns)
        if (std::find(column.begin(), column.end(), id) != column.end()) return true;
    return false;
}

bool CTemplateTab::IsKeywordControl(int id) const {
    return std::any_of(form_.keywords.begin(), form_.keywords.end(),
                       [id](const KeywordRecord& k) { return k.controlId == id; });
}

// Returns true for what it handles and leaves the rest to the base class. Edit changes and the
// list selection are settled first, so the button code further down sees nothing but clicks.
bool CTemplateTab::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::EN_CHANGE && id == kIdAccuracy) {
        // The accuracy is a percentage of the 16 mA span: 0.1 gives an allowed error of 0.016.
        SetDlgItemText(kIdAllowedError, FormatFloat(plat::ParseDouble(GetDlgItemText(kIdAccuracy)) * 16 / 100, form_.decimals));
        return true;
    }
    if (code == plat::EN_CHANGE && form_.followsPressure && !form_.gridColumns.empty()) {
        const auto& pressures = form_.gridColumns[0];
        const auto it = std::find(pressures.begin(), pressures.end(), id);
        if (it != pressures.end()) {
            // The position of the id in column 0 is the row to recompute.
            UpdateExpectedCurrent(static_cast<int>(it - pressures.begin()));
            return true;
        }
    }
    if (code == plat::CBN_SELCHANGE && id == kIdPointCount) {
        PointCountChanged();
        return true;
    }
    if (code != plat::BN_CLICKED) return plat::Dialog::OnCommand(id, code, control);
    for (size_t c = 0; c < form_.collectButtons.size(); ++c) {
        const auto& buttons = form_.collectButtons[c];
        const auto it = std::find(buttons.begin(), buttons.end(), id);
        if (it != buttons.end()) {
            // The list gives the reading column and the position in it gives the row.
            CollectReading(static_cast<int>(c), static_cast<int>(it - buttons.begin()));
            return true;
        }
    }
    switch (id) {
    case kIdDistribute: DistributePressure(); return true;
    case kIdCompute: ComputeResult(); return true;
    case kIdClearPage: ClearPage(); return true;
    case kIdExamplePage: ExamplePage(); return true;
    case kIdSavePage: SavePage(); return true;
    case kIdLoadPage: LoadPage(); return true;
    case kIdOutputReport: OutputReport(); return true;
    default: return plat::Dialog::OnCommand(id, code, control);
    }
}

// The verdict's colour is chosen by comparing its text with the pass and fail texts, so it stays
// black for any other text. A null result means that no brush is supplied.
plat::HBRUSH CTemplateTab::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    const int id = plat::GetDlgCtrlID(ctl);
    if (id == kIdVerdict) {
        const std::string text = plat::GetWindowText(ctl);
        dc.SetTextColor(text == form_.texts.fail.Get()   ? kVerdictFailColour
                        : text == form_.texts.pass.Get() ? kVerdictPassColour
                                                         : 0x000000);
        return nullptr;
    }
    const std::string cls = plat::GetClassName(ctl);
    // The class test keeps out other controls that send the same message; edits, for one, keep
    // their own background. Text background and brush share the page colour, so labels blend into
    // it.
    if (ctlType == plat::WM_CTLCOLORSTATIC && (plat::EqualsNoCase(cls, "Static") || plat::EqualsNoCase(cls, "Button"))) {
        dc.SetBkColor(kPageBackground);
        return &g_PageBrush;
    }
    return nullptr;
}

bool CTemplateTab::OnPaint(plat::DC& dc) {
    dc.FillSolidRect(GetClientRect(), kPageBackground);
    return true;
}

plat::LRESULT CTemplateTab::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == plat::WM_SETCURSOR) {
        // For this message wParam carries the window under the cursor. If it is null, overEdit is
        // false, but the busy cursor can still be chosen below.
        const auto under = reinterpret_cast<plat::HWND>(wParam);
        // The edit cursor over the keyword controls, or, as on the other
        // pages, over any edit.
        const bool overEdit = under && (form_.keywordCursor ? IsKeywordControl(plat::GetDlgCtrlID(under))
                                                            : plat::EqualsNoCase(plat::GetClassName(under), "Edit"));
        // Returning here keeps the base class from replacing the cursor just set.
        if (SetBusyOrEditCursor(GetModule(), overEdit)) return plat::TRUE;
    }
    return plat::Dialog::WindowProc(msg, wParam, lParam);
}

}  // namespace pcore
