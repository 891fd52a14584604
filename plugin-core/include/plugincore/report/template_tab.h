// The report-template tabs of the inspection report page. Each tab records
// one kind of calibration check: identification and test conditions, a grid
// of test points whose loop current is collected over HART, the computed
// indication errors (and hysteresis), a verdict and an error curve; its
// content goes into a page file and into a word-processor report.
//
// The tabs differ in their grid, their fields, their keyword table, their
// page-file type and their word template; those are the parameters of a
// TemplateTabForm. CTemplateTab holds everything the tabs share: the grid
// and field controls, collecting, distributing the pressures, the
// computation, clearing, the example, the page files, the report output,
// colours and cursor. A tab class adds only what its kind does otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui_dialog.h"
#include "platform/ui_gdi.h"
#include "plugincore/ddl_controls.h"

namespace pcore {

// Controls every tab has.
inline constexpr int kIdPointCount = 19092;
inline constexpr int kIdDistribute = 30023;
inline constexpr int kIdLoadPage = 19055;
inline constexpr int kIdSavePage = 19054;
inline constexpr int kIdClearPage = 17046;
inline constexpr int kIdExamplePage = 18437;
inline constexpr int kIdCompute = 19056;
inline constexpr int kIdOutputReport = 30024;
inline constexpr int kIdCurvePicture = 30195;
inline constexpr int kIdVerdict = 30154;
inline constexpr int kIdAccuracy = 2014;
inline constexpr int kIdAllowedError = 30155;
inline constexpr int kIdLargestError = 30156;
inline constexpr int kIdAllowedHysteresis = 30157;
inline constexpr int kIdLargestHysteresis = 30158;
inline constexpr int kIdMeasuringRange = 15007;
inline constexpr int kIdPressureUnit = 30181;
inline constexpr int kIdWorkingPressureUnit = 30189;
inline constexpr int kIdSerialNumber = 15015;
inline constexpr int kIdInspectorDate = 30174;
inline constexpr int kIdReviewerDate = 30173;

inline constexpr plat::COLORREF kVerdictFailColour = 0x0000FF;
inline constexpr plat::COLORREF kVerdictPassColour = 0x00FF00;

// A report keyword and the control whose text replaces it.
struct KeywordRecord {
    int controlId;
    std::string keyword;
};

// A key of config.ini [TEMPLATE_NORMAL] and the field it fills.
struct ExampleField {
    const char* key;
    int controlId;
};

// A text of a tab: a dictionary key, or, in the older revisions that carry
// their own (Chinese) texts, the text itself. Such a literal shows as it
// stands in Chinese; in every other language the screen shows the
// dictionary's text of the section named by the literal (the literal where
// the dictionary has none), while the report files keep the literal.
struct TabText {
    TabText(const char* key = "") : value(key) {}
    static TabText Literal(std::string text) {
        TabText t;
        t.value = std::move(text);
        t.literal = true;
        return t;
    }
    // The text on screen in the current language.
    std::string Get() const;
    // The text a report file carries: a literal as it stands.
    std::string Report() const { return literal ? value : Get(); }

    std::string value;
    bool literal = false;
};

// A literal text of an older revision as the screen shows it (TabText).
std::string ShownLiteral(const std::string& text);

// The caption of a control (a text may caption several).
struct TabCaption {
    TabText text;
    int controlId;
};

// The verdicts and messages of a tab.
struct TemplateTabTexts {
    TabText pass{"INSPECTION_MSG_S0"};
    TabText fail{"INSPECTION_MSG_S1"};
    TabText errorCaption{"error"};
    TabText inputMissing{"INSPECTION_MSG_S8"};     // a point count or a reading missing
    TabText pageFileMissing{"INSPECTION_MSG_S9"};  // "%s": the page file
    TabText noPointCount{"INSPECTION_MSG_S10"};
    TabText readFailed{"send_failed"};
    TabText templateMissing{"INSPECTION_MSG_S12"};       // "%s": the template
    TabText templateDamaged{"INSPECTION_ERR_TEMPLATE"};  // "%s": the template
    TabText bookmarkMissing{"INSPECTION_ERR_BOOKMARK"};  // "%s": the template
    TabText pictureUnreadable{"INSPECTION_ERR_PICTURE"}; // "%s": the curve picture
    TabText saveFailed{"INSPECTION_ERR_SAVE"};           // "%s": the report
    TabText pageSaveFailed{"INSPECTION_ERR_PAGE_SAVE"};  // "%s": the page file
    TabText saveTitle{"save"};
};

// Fixed pauses of the tabs (the wait cursor shows meanwhile).
struct ReportPauses {
    uint32_t computeMs = 1000;     // before computing
    uint32_t clearMs = 1000;       // clearing the page and the example
    uint32_t savePageMs = 1000;    // after writing a page file
    uint32_t reportEndMs = 2000;   // after the report is written
};
extern ReportPauses g_ReportPauses;

// Everything that sets one kind of tab apart.
struct TemplateTabForm {
    int dialogId = 0;
    int rows = 10;
    // Grid columns; cell (column, row) is element column * rows + row. The
    // collect buttons of reading column c fill grid column
    // collectFirstColumn + c.
    std::vector<std::vector<int>> gridColumns;
    std::vector<std::vector<int>> collectButtons;  // [reading column][row]
    int collectFirstColumn = 2;
    // The columns that take the expected current of a row's pressure (the
    // theoretical output, and standard values where the tab has them).
    std::vector<int> theoreticalColumns = {1};
    // The computation: the indication error of a row is the largest of the
    // deviations reading - reference over these column pairs (the earlier
    // wins a tie); its hysteresis the larger |a - b| of these pairs.
    std::vector<std::pair<int, int>> deviations;
    std::vector<std::pair<int, int>> hysteresisPairs;
    int errorColumn = 0;
    int hysteresisColumn = -1;   // -1: the tab computes no hysteresis
    int decimals = 3;            // of the currents, errors and limits shown
    // The values are the numbers in the cells' texts, computed in double
    // precision; else the cells' kept values in single precision.
    bool valuesFromText = false;
    // Every change of a pressure cell rewrites the row's expected current
    // (while a point count is chosen).
    bool followsPressure = false;
    bool checksInput = false;    // refuse to compute without a point count or with a reading missing
    std::vector<int> fieldEdits;  // the edits outside the grid that keep values
    std::vector<KeywordRecord> keywords;  // report order; also what the clear button empties
    // The cells a chosen point count opens (and empties in the rows it
    // closes); clearing the page closes them in every row.
    std::vector<int> openColumns = {0, 1};
    // Page file: extension (".tpl"), the fields under the text section, then
    // per row these grid columns, for all rows; the point count under the
    // combo section. A load opens those cells in the rows it restores.
    std::string pageExtension;
    std::string pageTextSection = "TEXT";
    std::string pageComboSection = "COMBO";
    std::vector<int> pageFields;
    std::vector<int> pageRowColumns = {0, 1};
    std::vector<ExampleField> example;  // from config.ini [exampleSection]
    std::string exampleSection = "TEMPLATE_NORMAL";
    bool exampleOnlyInChinese = false;  // the range display hides the example button elsewhere
    std::string wordTemplate;           // "TemplateNormal": Template\TemplateNormal[EN|RU].dotx
    bool templatePerLanguage = true;    // false: Template\<name>.dotx in every language
    bool checksTemplateFirst = false;   // look for the template before asking for the report's name
    bool hasCurve = true;
    bool keywordCursor = true;          // the edit cursor over the keyword controls (else over any edit)
    std::vector<int> dateFields = {30174, 30173};  // today's date at the start and on clearing
    const char* dateFormat = "%04d/%02d/%02d";  // a literal (ShownLiteral)
    std::vector<TabCaption> captions;
    // Captions set before `captions` in every language but Chinese: the
    // dictionary texts of a revision whose own captions are the dialog's.
    std::vector<TabCaption> otherLanguageCaptions;
    TemplateTabTexts texts;
    std::string verdictFace = "Times New Roman";
    int maxPointCount = 10;
};

// Keyword "T" + three digits.
std::string NumberedKeyword(int number);
// The report's save-dialog filter: the type written (.docx) first, each
// with its dictionary name.
std::string ReportFileFilter();
// The page-file path: the extension appended unless the chosen file name
// (not the folders on its way) holds it anywhere (letter case ignored).
std::string PageFilePath(const std::string& chosen, const std::string& extension);
// The word template of a tab for the language code: the program folder's
// Template\<name>.dotx for CN, Template\<name><CODE>.dotx otherwise.
std::string WordTemplatePath(const std::string& appDirectory, const std::string& name, const std::string& languageCode);
// The proposed report name: the serial number (or "Report") and the device id.
std::string DefaultReportName(const std::string& serialNumber, uint32_t deviceId);
// The report's save dialog (title, proposed name, ReportFileFilter, the
// .docx extension added to a bare name): the path chosen, empty when the
// operator cancels.
std::string AskReportPath(plat::HWND owner, const std::string& title, const std::string& proposedName);

class CTemplateTab : public plat::Dialog {
public:
    explicit CTemplateTab(const TemplateTabForm& form);
    ~CTemplateTab() override;

    const TemplateTabForm& Form() const { return form_; }

    // The measuring range and its unit from the device's range values.
    void ShowRange();

    // The tab's operations (buttons; also called by the report output).
    // Compute returns false when it refused to run.
    virtual bool ComputeResult();
    void DistributePressure();
    void PointCountChanged();
    void ClearPage();
    void ExamplePage();
    void SavePage();
    void LoadPage();
    void OutputReport();
    // Reads the loop current (HART 2) into grid column 2 + readingColumn.
    void CollectReading(int readingColumn, int row);

    CDDLEdit& Cell(int column, int row);
    CDDLEdit* Field(int id);
    // The number of test points chosen; -1 when none.
    int SelectedPointCount() const;

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool OnPaint(plat::DC& dc) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // A tab is a part of its page: Enter and Escape do not end it, and the
    // page owns the object.
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override {}

protected:
    // Shows a number in a cell and keeps it at full precision.
    static void SetNumber(CDDLEdit& edit, double value, int decimals);
    // Draws the curve of n points, saves it as curve.bmp and shows it.
    void ShowCurve(int n, const double* x, const double* y);
    const std::string& AppDirectory() const { return appDirectory_; }
    const std::string& TemplateDirectory() const { return templateDirectory_; }

private:
    void InitDictTexts();
    void ErrorBox(const TabText& text, const std::string& argument = "");
    // The word template of this tab in the current language.
    std::string TemplatePath() const;
    // The page file chosen in an open or save dialog; empty when cancelled.
    std::string AskPageFile(bool open);
    void EnableCells(int row, bool enable, const std::vector<int>& columns);
    // reading - reference of a row, in the tab's precision.
    double Difference(int column, int reference, int row);
    // The expected current at pressure p over the device's range ("NaN"
    // for a zero span).
    static double ExpectedCurrent(double p);
    void UpdateExpectedCurrent(int row);
    void SetToday();
    bool IsKeywordControl(int id) const;
    bool IsGridCell(int id) const;
    // The empty curve with the axis texts of the language.
    void ShowEmptyCurve();

    const TemplateTabForm& form_;
    std::vector<std::unique_ptr<CDDLEdit>> grid_;
    std::vector<std::pair<int, std::unique_ptr<CDDLEdit>>> fields_;
    plat::Font titleFont_;
    plat::Bitmap pictureBitmap_;
    plat::Bitmap curveBitmap_;
    std::string appDirectory_;
    std::string templateDirectory_;
};

// How a model titles its error curve: the error axis from one text split at
// its line breaks (INSPECTION_CURVE_ERROR_AXIS), or one line per key of
// lineKeys that the dictionary has a text for; the output axis from
// outputKey; the titles' font face.
struct ErrorCurveTitles {
    std::vector<std::string> lineKeys;  // empty: the one split text
    std::string outputKey = "INSPECTION_CURVE_OUTPUT_AXIS";
    std::string face = "宋体";
};
// The plug-in's curve titles (set by the model at load).
extern ErrorCurveTitles g_ErrorCurveTitles;

// The axis texts of the error curve in the current language.
void SetCurveAxisTexts(class CErrorCurve& curve);

}  // namespace pcore
