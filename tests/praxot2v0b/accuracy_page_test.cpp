// This model's inspection page against the simulated transmitter: its own
// Chinese texts, the remembered tab, the verdicts of the four tabs, the loop
// current collected into the grid (and refused when the reply stored none),
// the page files and the reports from the fixed template names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "../plugincore/page_sim_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "platform/word_document.h"
#include "plugincore/page_worker.h"
#include "plugincore/report/accuracy_page.h"
#include "praxot2v0b/accuracy_page.h"

namespace {

namespace fs = std::filesystem;
using pcore::CTemplateTab;

constexpr int kTabControl = pcore::CMainDialog::kIdTabControl;
using pcore::kIdAccuracy, pcore::kIdAllowedError, pcore::kIdAllowedHysteresis, pcore::kIdClearPage, pcore::kIdCompute,
    pcore::kIdDistribute, pcore::kIdLargestError, pcore::kIdLargestHysteresis, pcore::kIdLoadPage, pcore::kIdOutputReport,
    pcore::kIdPointCount, pcore::kIdSavePage, pcore::kIdVerdict;

// The values are the tab control's own indices: they go straight to page->Tab() and SelectTab, and
// the settings store the same numbers. The order must follow the tabs on the page.
enum TabIndex { kNormal, kV1, kV2, kV3 };

// The helpers below act on the tab held in `tab`. A test calls OpenPage, then Choose (or sets
// `tab` itself), and only then reads, types or presses. Device values come from the two commands
// run in SetUp, so OpenPage needs no traffic of its own to find a range.
class T2Inspection : public pagetest::SimPageTest {
protected:
    void SetUp() override {
        SimPageTest::SetUp();
        sim.SetTimeRunning(false);
        UseDictionary("CN");
        savedPauses_ = pcore::g_ReportPauses;
        // The pauses are global, so they are saved above and put back in TearDown; zeros keep the
        // report test from waiting.
        pcore::g_ReportPauses = {0, 0, 0, 0};
        // The templates are copied into the test's own folder because the report test deletes them
        // one by one.
        fs::copy(fs::path(MARBOLT_APP_DIR) / "Template", folder.Dir() + "Template");
        // The range the page's entry read leaves: 0 to 100 kPa.
        ASSERT_EQ(pcore::RunCommandStep(15, pcore::HartRequest{}), 1);
        ASSERT_EQ(pcore::RunCommandStep(0, pcore::HartRequest{}), 1);
    }
    void TearDown() override {
        // The page goes first, while the fixture's simulator and folder are still there for
        // whatever its destruction touches.
        ClosePage();
        pcore::g_ReportPauses = savedPauses_;
        SimPageTest::TearDown();
    }

    // The page as the plug-in creates it, after a successful entry read.
    void OpenPage() {
        // Closing first lets a test open the page again and again; the settings test relies on
        // this to have the stored tab read anew each time.
        ClosePage();
        plat::ModuleResources res;
        res.dialogs.push_back(praxot2v0b::InspectionPageTemplate());
        pcore::CMainDialog::AddTabTemplates(res);
        module_ = plat::RegisterModule("T2InspectionTest", std::string(MARBOLT_APP_DIR) + "/Driver/00000001", std::move(res));
        pcore::g_PluginModule = module_;
        page = static_cast<pcore::CMainDialog*>(praxot2v0b::NewInspectionPage(0));
        ASSERT_TRUE(page->Create(nullptr));
        plat::ShowWindow(page->GetSafeHwnd(), plat::SW_SHOW);
        // The end of the entry read is reported by hand with result 1, since no read is started
        // here. The data it would have brought was read in SetUp.
        page->OnOperationDone(pcore::kOpEnterRead, 1);
        plat::test::Settle();
    }
    void ClosePage() {
        // With no module registered there is nothing to close, so both OpenPage and TearDown may
        // call this at any time.
        if (module_ == plat::kNoModule) return;
        plat::UnregisterModule(module_);  // destroys the page
        module_ = plat::kNoModule;
        pcore::g_PluginModule = plat::kNoModule;
        // The page was destroyed with its module, so the pointer is dropped and never deleted.
        // `tab` keeps its old handle: after reopening, choose a tab before using the helpers.
        page = nullptr;
    }
    plat::HWND Tab(int index) { return page->Tab(index).GetSafeHwnd(); }
    plat::HWND Choose(int index) {
        EXPECT_TRUE(plat::test::SelectTab(plat::GetDlgItem(page->GetSafeHwnd(), kTabControl), index));
        return tab = Tab(index);
    }
    // Finds the layout of the current tab by comparing window handles, and falls back to tab 0
    // when none matches. Column numbers and button ids differ between the tabs, so tests ask here
    // instead of using constants.
    const pcore::TemplateTabForm& Form() {
        for (int i = 0; i < page->TabCount(); ++i)
            if (Tab(i) == tab) return page->Tab(i).Form();
        return page->Tab(0).Form();
    }
    // The column comes first, then the row, both counted from 0. An index outside the tab's grid
    // is not checked.
    int GridId(int column, int row) { return Form().gridColumns[static_cast<size_t>(column)][static_cast<size_t>(row)]; }
    std::string Text(int id) { return plat::GetDlgItemText(tab, id); }
    std::string Cell(int column, int row) { return Text(GridId(column, row)); }
    void Set(int id, const std::string& text) { ASSERT_TRUE(plat::test::TypeText(plat::GetDlgItem(tab, id), text)) << id; }
    // Puts the text straight into the control, where Set types it and asserts that the typing was
    // accepted.
    void SetCell(int column, int row, const std::string& text) { plat::SetWindowText(plat::GetDlgItem(tab, GridId(column, row)), text); }
    void Press(int id) {
        // Pending work is let through before the click, so that the button is in its final state
        // when it is pressed.
        plat::test::Settle();
        ASSERT_TRUE(plat::test::Click(plat::GetDlgItem(tab, id))) << id;
    }
    // The list starts at two points, so 2 is index 0 and 3 is index 1.
    void ChoosePoints(int n) { ASSERT_TRUE(plat::test::SelectIndex(plat::GetDlgItem(tab, kIdPointCount), n - 2)); }
    // Gives the simulated device a loop current and presses the collect button of one cell.
    // readingColumn counts from the first reading column, so 0 is grid column
    // Form().collectFirstColumn, not grid column 0.
    void Collect(int readingColumn, int row, float milliamps) {
        Device([&](sim::MakerHartDevice& d) {
            d.state.fixedCurrentMa = milliamps;
            return 0;
        });
        Press(Form().collectButtons[static_cast<size_t>(readingColumn)][static_cast<size_t>(row)]);
    }
    // Forgets the boxes shown and answers the next ones with OK.
    void Answer() {
        // Earlier file dialogs are forgotten along with the boxes; the report test depends on that
        // when it expects none after a report has been saved. Call Answer right before the step
        // under test, so that what is recorded belongs to that step.
        plat::test::ClearRecords();
        for (int i = 0; i < kQueuedAnswers; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    }
    void ExpectOneError(const std::string& text) {
        const auto boxes = plat::test::MessageBoxes();
        // Asserted, because the checks below read boxes[0]. The failed assertion leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(Messages());
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, "错误");
        EXPECT_EQ(boxes[0].type, plat::MB_OK | plat::MB_ICONERROR);
    }

    pcore::CMainDialog* page = nullptr;
    plat::HWND tab = nullptr;

private:
    plat::ModuleId module_ = plat::kNoModule;
    pcore::ReportPauses savedPauses_;
};

TEST_F(T2Inspection, ChineseTextsOfItsOwnAndTheTabKeptInTheSettings) {
    const std::string settings = folder.Dir() + "config.ini";
    struct Case {
        const char* stored;  // nullptr: no key
        int expected;
    };
    // The case without a key has to come first, as each later one leaves its value in config.ini.
    // "7", "abc" and "-1" follow a valid "3", so the 0 they give is the fallback and not a tab
    // left over from an untouched setting.
    for (const Case& c : {Case{nullptr, 0}, Case{"3", 3}, Case{"7", 0}, Case{"abc", 0}, Case{"-1", 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) plat::IniWriteString(settings, "TAB_PAGE", "VALUE", c.stored);
        OpenPage();
        const plat::HWND tabs = plat::GetDlgItem(page->GetSafeHwnd(), kTabControl);
        EXPECT_EQ(plat::TabGetCurSel(tabs), c.expected);
        // The other three tabs must be hidden as well; checking just the selection would miss two
        // tabs shown on top of each other.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(plat::IsWindowVisible(Tab(i)), i == c.expected) << i;
    }
    const plat::HWND p = page->GetSafeHwnd();
    const plat::HWND tabs = plat::GetDlgItem(p, kTabControl);
    EXPECT_EQ(plat::GetDlgItemText(p, 3006), "精度测试");
    const char* titles[] = {"标准模板", "模板1", "模板2", "模板3"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plat::TabGetItemText(tabs, i), titles[i]);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(p, 30039)));
    EXPECT_EQ(plat::GetDlgItemText(p, 30066), "4, 准确度等级, 计算值(只做参考, 不写入模板文件):");
    // The tabs keep the dialog's labels, with this revision's wording.
    tab = Tab(kV3);
    EXPECT_EQ(Text(17080), "制造商:");
    EXPECT_EQ(Text(30175), "级");
    EXPECT_EQ(Text(kIdDistribute), "平均分配 \"压力值\"");
    EXPECT_EQ(Text(15007), "0.000 ~ 100.000 kPa");
    // This tab writes its date with Chinese year, month and day signs, while the first tab uses
    // slashes (2026/07/01). The patterns check the form alone, so the test does not depend on the
    // day it runs.
    EXPECT_TRUE(std::regex_match(Text(30199), std::regex("\\d{4}年\\d\\d月\\d\\d日"))) << Text(30199);
    tab = Tab(kNormal);
    EXPECT_EQ(Text(3012), "记录编号:");
    EXPECT_TRUE(std::regex_match(Text(30174), std::regex(R"(\d{4}/\d\d/\d\d)"))) << Text(30174);

    // Choosing a tab stores it at once.
    ASSERT_TRUE(plat::test::SelectTab(tabs, 2));
    // The last loop case left "-1" in the file, so "2" can only come from the choice just made.
    EXPECT_EQ(plat::IniReadString(settings, "TAB_PAGE", "VALUE"), "2");
    EXPECT_TRUE(plat::IsWindowVisible(Tab(kV2)));
    EXPECT_FALSE(plat::IsWindowVisible(Tab(kV3)));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Each tab's verdict for the cases of its computation; the texts are the
// tab's own, and V1 and V2 compute without a point count instead of
// refusing.
TEST_F(T2Inspection, VerdictsOfTheFourTabs) {
    OpenPage();
    struct Case {
        TabIndex tab;
        const char* name;
        int points;  // 0: none chosen
        const char* accuracy;
        const char* hysteresisLimit;
        std::vector<std::vector<const char*>> readings;  // per row, from the first reading column
        std::vector<const char*> errors;
        const char* largestError;
        const char* largestHysteresis;  // "" where the tab has none
        const char* verdict;
    };
    // The permitted error is the accuracy in percent of the 16 mA span: 0.1 gives 0.016, so 4.016
    // against 4 mA just passes and 4.017 fails. In the second case the last row deviates by -0.020
    // and +0.010, so -0.020 is kept and the hysteresis is 20.010 - 19.980 = 0.030. In the V2 case
    // 0.020 is within the error limit of 0.16 but above the hysteresis limit of 0.0016.
    const Case cases[] = {
        {kNormal, "an error as large as the permitted one passes", 2, "0.1", "0.1",
         {{"4.016", "4.000", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}}, {"0.016", "0.000"},
         "0.016", "0.016", "合格"},
        {kNormal, "equal magnitudes keep the earlier stroke, the largest keeps its sign", 2, "1", "1",
         {{"4.010", "3.990", "4.000", "4.000"}, {"20.000", "20.000", "19.980", "20.010"}}, {"0.010", "-0.020"},
         "-0.020", "0.030", "合格"},
        {kNormal, "a negative limit acts as its magnitude, a larger error fails", 2, "-0.1", "1",
         {{"4.017", "4.000", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}}, {"0.017", "0.000"},
         "0.017", "0.017", "不合格"},
        {kNormal, "no point count computes nothing and passes", 0, "0.1", "0.1", {}, {}, "0.000", "0.000", "合格"},
        {kV1, "no point count: computed, not refused", 0, "0.1", "", {}, {}, "0.000", "", "合格"},
        {kV1, "an empty reading counts as 0", 2, "0.1", "", {{"4.000", ""}, {"20.000", "20.000"}}, {"-4.000", "0.000"},
         "-4.000", "", "不合格"},
        {kV2, "the hysteresis alone fails", 2, "1", "0.01", {{"4.000", "4.020"}, {"20.000", "20.000"}},
         {"0.020", "0.000"}, "0.020", "0.020", "不合格"},
        {kV3, "four decimals; equal deviations keep the upstroke's sign", 2, "0.5", "1",
         {{"4.0100", "3.9900"}, {"20.0000", "20.0000"}}, {"0.0100", "0.0000"}, "0.0100", "0.0200", "合格"},
        {kV3, "no point count shows 0.0000 and passes", 0, "0.1", "0.1", {}, {}, "0.0000", "0.0000", "合格"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.tab);
        // Several cases share a tab, so each starts from a cleared page. The cases without a point
        // count need this most: the count chosen by the case before must be gone.
        Press(kIdClearPage);
        if (c.points) ChoosePoints(c.points);
        Set(kIdAccuracy, c.accuracy);
        // A negative hysteresisColumn marks a tab without hysteresis, which has no limit to fill
        // in.
        if (Form().hysteresisColumn >= 0) Set(kIdAllowedHysteresis, c.hysteresisLimit);
        // Readings are given from the first reading column on, so k is shifted by
        // collectFirstColumn. Cells a case does not list stay as the clearing left them.
        for (size_t r = 0; r < c.readings.size(); ++r)
            for (size_t k = 0; k < c.readings[r].size(); ++k)
                SetCell(Form().collectFirstColumn + static_cast<int>(k), static_cast<int>(r), c.readings[r][k]);
        Answer();
        Press(kIdCompute);
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        for (size_t r = 0; r < c.errors.size(); ++r) EXPECT_EQ(Cell(Form().errorColumn, static_cast<int>(r)), c.errors[r]) << r;
        EXPECT_EQ(Text(kIdLargestError), c.largestError);
        // An empty expectation stands for a tab without this field and skips the check; it does
        // not mean that the field should be empty.
        if (*c.largestHysteresis) {
            EXPECT_EQ(Text(kIdLargestHysteresis), c.largestHysteresis);
        }
        EXPECT_EQ(Text(kIdVerdict), c.verdict);
    }
}

// A collect writes the loop current the device reports; a reply that is
// lost, or that stores no loop current (no data after the status bytes),
// is a failed reading that leaves the cell as it was.
TEST_F(T2Inspection, CollectWritesTheLoopCurrentOrSaysItFailed) {
    OpenPage();
    // These two tabs cover both formats: three decimals on the first and four on V3.
    for (TabIndex t : {kNormal, kV3}) {
        SCOPED_TRACE(t);
        Choose(t);
        Answer();
        // Pressed before a point count is chosen, to get the refusal; the rows are opened by the
        // choice that follows.
        Press(kIdDistribute);
        ExpectOneError("错误: 请首先选择检定点数!");
        ChoosePoints(3);
        Answer();
        Collect(0, 1, 12.0034f);
        const int column = Form().collectFirstColumn;
        // The current 12.0034 has a fourth decimal on purpose: it shows as 12.0034 on V3 and is
        // rounded to 12.003 on the first tab.
        EXPECT_EQ(Cell(column, 1), t == kV3 ? "12.0034" : "12.003");
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        for (sim::FaultKind fault : {sim::FaultKind::NoReply, sim::FaultKind::NoData}) {
            SCOPED_TRACE(static_cast<int>(fault));
            // The fault is set for command 2, with which HART reads the loop current.
            sim.InjectFault(sim::Fault(fault, 3, 2));
            Answer();
            // The device now has 5 mA, so a cell overwritten in spite of the failure would differ
            // from the 12.003 collected before.
            Collect(0, 1, 5.0f);
            EXPECT_EQ(Cell(column, 1), t == kV3 ? "12.0034" : "12.003");
            ExpectOneError("错误: 读取当前电流值失败!");
            // Cleared inside the loop so that the next fault, and the next tab's good collect,
            // start with a device that answers.
            sim.ClearFaults();
        }
    }
}

// Each tab's page file round trip: the fields and the open rows come back;
// a count beyond the grid opens the rows there are; a missing file, or one
// that cannot be written, says so.
TEST_F(T2Inspection, PageFilesRoundTrip) {
    OpenPage();
    struct Case {
        TabIndex tab;
        const char* extension;
        int rows;
    };
    // V3 has eleven rows and the others ten; rows is used below to reach the last row of each
    // grid.
    for (const Case& c : {Case{kNormal, ".tpl", 10}, Case{kV1, ".tv1", 10}, Case{kV2, ".tv2", 10}, Case{kV3, ".tv3", 11}}) {
        SCOPED_TRACE(c.extension);
        Choose(c.tab);
        Press(kIdClearPage);
        Set(15006, "压力变送器");
        Set(15004, "R-2026-07");
        Set(kIdAccuracy, "0.2");
        ChoosePoints(3);
        Set(GridId(0, 1), "40");
        // Column 1 is not typed but taken as the page shows it once the pressure is in; loading
        // must bring back the same text.
        const std::string expected = Cell(1, 1);
        Answer();
        // The name is given without an extension, and the file is then looked for with one: saving
        // appends the tab's own.
        plat::test::AnswerFileDialog(folder.Dir() + "batch");
        Press(kIdSavePage);
        const std::string path = folder.Dir() + "batch" + c.extension;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_EQ(plat::test::FileDialogs().at(0).filter, std::string("(*") + c.extension + ")|*" + c.extension + "|");
        // The file keeps the count's text, 3, and not its list index, which would be 1.
        EXPECT_EQ(plat::IniReadString(path, "COMBO", "19092"), "3");

        // Without this clearing the checks below would pass on the old texts even if loading did
        // nothing.
        Press(kIdClearPage);
        Answer();
        plat::test::AnswerFileDialog(path);
        Press(kIdLoadPage);
        EXPECT_EQ(Text(15006), "压力变送器");
        EXPECT_EQ(Text(15004), "R-2026-07");
        // 0.2 percent of the 16 mA span is 0.032, shown with four decimals on V3.
        EXPECT_EQ(Text(kIdAllowedError), c.tab == kV3 ? "0.0320" : "0.032");
        EXPECT_EQ(Text(kIdPointCount), "3");
        EXPECT_EQ(Cell(0, 1), "40");
        EXPECT_EQ(Cell(1, 1), expected);
        // Three points open rows 0 to 2, so row 2 accepts input and row 3 does not.
        EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(tab, GridId(0, 2))));
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(tab, GridId(0, 3))));

        // A hand-edited count above the grid is cut to it.
        plat::IniWriteString(path, "COMBO", "19092", "12");
        // The last row gets a value of its own, so that the load shows whether the rows are filled
        // and opened right to the end. The count of 12 lies above both grid sizes, 10 and 11.
        plat::IniWriteString(path, "TEXT", std::to_string(GridId(0, c.rows - 1)), "99");
        plat::test::AnswerFileDialog(path);
        Press(kIdLoadPage);
        // The list has no entry for 12, so nothing is selected, although every row up to the last
        // is open.
        EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(tab, kIdPointCount)), -1);
        EXPECT_EQ(Cell(0, c.rows - 1), "99");
        EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(tab, GridId(0, c.rows - 1))));

        const std::string missing = folder.Dir() + "missing" + c.extension;
        Answer();
        plat::test::AnswerFileDialog(missing);
        Press(kIdLoadPage);
        ExpectOneError("错误: 未找到界面数据文件" + missing + ".");
        // A failed load leaves the page as it was; the name still comes from the load before.
        EXPECT_EQ(Text(15006), "压力变送器");

        // A page that cannot be stored says so and leaves no file behind.
        const std::string unwritable = folder.Dir() + "no-such-folder/batch" + c.extension;
        Answer();
        plat::test::AnswerFileDialog(unwritable);
        Press(kIdSavePage);
        ExpectOneError("错误: 界面数据文件" + unwritable + "保存失败!");
        // Not even the folder may be created on the way to the failure.
        EXPECT_FALSE(fs::exists(folder.Dir() + "no-such-folder"));
    }
    // Trying to load must not create the file it did not find.
    EXPECT_FALSE(fs::exists(folder.Dir() + "missing.tpl"));
}

// The reports come from the templates of fixed names whatever the
// language; a missing one is named before the report's name is asked.
TEST_F(T2Inspection, ReportsFromTheFixedTemplateNames) {
    // English is set before the page is opened, yet the dialog title and the error text below are
    // still expected in Chinese.
    UseDictionary("EN");
    OpenPage();
    struct Case {
        TabIndex tab;
        const char* templateName;
        const char* accuracyKeywordSample;  // what the accuracy keyword's neighbour must not become
    };
    for (const Case& c : {Case{kNormal, "T1", ""}, Case{kV1, "TemplateV1", ""}, Case{kV2, "TemplateV2", ""},
                          Case{kV3, "TemplateV3", "/5"}}) {
        SCOPED_TRACE(c.templateName);
        Choose(c.tab);
        Press(kIdClearPage);
        Set(kIdAccuracy, "0.25");
        Set(15015, "");
        ChoosePoints(2);
        // Each tab writes a report under its template's name, so none of them opens the report of
        // another.
        const std::string report = folder.Dir() + c.templateName + ".docx";
        Answer();
        plat::test::AnswerFileDialog(report);
        Press(kIdOutputReport);
        EXPECT_TRUE(plat::test::MessageBoxes().empty()) << ::testing::PrintToString(Messages());
        ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
        EXPECT_EQ(plat::test::FileDialogs()[0].title, "保存");
        // The proposed name carries the device id as six hex digits, padded with zeros: id 0x12
        // gives Report_000012.
        EXPECT_EQ(plat::test::FileDialogs()[0].initialName, plat::SafeFormat("Report_%06X", pcore::g_DeviceData.DeviceId.UInt()));
        plat::WordDocument doc;
        // The finished report is opened as if it were a template, to get at its text.
        ASSERT_EQ(doc.CreateFromTemplate(report), plat::WordError::None) << doc.ErrorDetail();
        const std::string text = doc.MainText();
        std::smatch left;
        // A T with three digits, or PVUNIT, would be a keyword left unreplaced; `left` holds the
        // first one found for the failure message.
        EXPECT_FALSE(std::regex_search(text, left, std::regex("T[0-9]{3}|PVUNIT"))) << left.str();
        EXPECT_NE(text.find("0.25"), std::string::npos);
        EXPECT_NE(text.find(Text(kIdVerdict)), std::string::npos);
        if (*c.accuracyKeywordSample) {
            EXPECT_EQ(text.find(c.accuracyKeywordSample), std::string::npos);
        }

        const std::string templ = folder.Dir() + "Template/" + c.templateName + ".dotx";
        // Removed after the good report, so each template is first seen to work and then to be
        // missed. This touches the copy made in SetUp.
        fs::remove(templ);
        Answer();
        Press(kIdOutputReport);
        EXPECT_TRUE(plat::test::FileDialogs().empty());
        ExpectOneError(std::string("错误: 未找到模板文件") + c.templateName + ".dotx");
    }
}

}  // namespace
