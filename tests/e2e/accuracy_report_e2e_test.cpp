// The inspection report page through the real program path: the PraxoP
// plug-in loaded by the host, talking over a pseudo-terminal to the
// simulated transmitter. The Normal tab collects loop currents, computes the
// errors, keeps its page in a page file and writes the inspection report;
// LibreOffice, where installed, shows that the report opens and carries the
// values.
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "accuracy_tabs.h"
#include "accuracy_e2e_fixture.h"
#include "office_check.h"
#include "page_e2e_fixture.h"
#include "platform/ui_controls.h"
#include "platform/word_document.h"

namespace {

namespace fs = std::filesystem;
using pagee2e::PluginPageTest;
using namespace inspecte2e;

using pagee2e::HavePdfTools;
using pagee2e::ReportPdfText;

// Parameter: the language; the model is PraxoP unless a derived fixture
// names another.
class InspectionReport : public InspectionPageTest {
protected:
    // TEST_P builds the fixture without arguments, so the default model makes this class usable as
    // it stands, while a derived fixture hands another model name up the same chain.
    explicit InspectionReport(std::string model = "PraxoP") : InspectionPageTest(std::move(model)) {}

    // The column comes first, as in kGrid. In the Normal tab columns 0 and 1 hold the pressure and
    // the theoretical output, 2 to 5 the four readings, 6 the error and 7 the hysteresis.
    std::string Cell(int column, int row) { return Text(tab, kGrid[column][row]); }
    // Sets a reading cell as a collect would leave it (they are read-only).
    void SetReading(int column, int row, const std::string& text) { plat::SetWindowText(Item(kGrid[column][row]), text); }
    // The reading column counts from 0 among the readings, so Collect(1, 2, x) ends up in Cell(3,
    // 2). CollectV of the base reads its buttons from v, which OpenPage leaves unset; this one
    // uses the Normal tab's own table and needs no chosen VTab.
    void Collect(int readingColumn, int row, float milliamps) {
        // The simulated current has to be in place before the click, since the button reads
        // whatever the device carries at that moment. Device returns what the callable returns,
        // hence the 0 from a change that has nothing to report.
        Device([&](sim::MakerHartDevice& d) {
            d.state.fixedCurrentMa = milliamps;
            return 0;
        });
        Click(tab, kCollect[readingColumn][row]);
    }
    // An ASSERT inside Type leaves only Type, so a field that cannot be typed is recorded as a
    // failure and the loop goes on with the next one.
    void TypeAllFields() {
        for (const TypedField& f : kTyped) Type(f.id, f.text);
    }

    // Screenshots of another model than PraxoP carry its name first.
    std::string ShotPrefix() const { return model_ == "PraxoP" ? std::string() : plat::ToLower(model_) + "_"; }
    // The Normal tab's report of three collected points: every keyword
    // replaced, every value and the curve in the document, and the word
    // processor of the tests, where installed, opening it.
    void ProduceAndOpenTheNormalReport() {
        // OpenPage chooses no tab; it returns the one the page shows on entry, which is the Normal
        // tab as long as no other choice is stored in the settings.
        tab = OpenPage();
        ASSERT_TRUE(tab);
        TypeAllFields();
        ChoosePoints(3);
        // Row 1 is the telling one. Against the expected 12.000 its readings deviate by +0.004,
        // -0.010, +0.010 and -0.010, so its error is -0.010, the first of the largest magnitude,
        // and 12.010 against 11.990 gives the hysteresis of 0.020.
        const float readings[3][4] = {{4.001f, 4.002f, 4.000f, 3.999f},
                                      {12.004f, 11.990f, 12.010f, 11.990f},
                                      {20.002f, 20.000f, 19.998f, 20.001f}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) Collect(c, r, readings[r][c]);
        // Removed after the collects and before the output click, so that the file found below can
        // only come from the report.
        fs::remove(folder.Dir() + "curve.bmp");

        // The suggested name is the typed report number, an underscore and the device id as six
        // hexadecimal digits. The dialog is expected to offer it without the extension, which it
        // carries separately as its default.
        const std::string path = folder.Dir() + "A1234_" + DeviceIdText() + ".docx";
        plat::test::AnswerFileDialog(path);
        // The compute button has not been pressed at this point, so a filled error column
        // afterwards shows that the output button computes by itself. The answer to the file
        // dialog is queued first because the dialog opens during the click.
        Click(tab, kOutput);
        // The report computes first: the results and the curve are renewed.
        EXPECT_EQ(Cell(6, 1), "-0.010");
        ASSERT_TRUE(fs::exists(folder.Dir() + "curve.bmp"));
        const auto dialogs = plat::test::FileDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].initialName, "A1234_" + DeviceIdText());
        EXPECT_EQ(dialogs[0].defaultExt, "docx");
        // The type written comes first; both types carry their names.
        EXPECT_EQ(dialogs[0].filter,
                  Dict("REPORT_TYPE_DOCX") + " (*.docx)|*.docx|" + Dict("REPORT_TYPE_DOC") + " (*.doc)|*.doc|");
        // The filter check takes its names from the same dictionary as the page, so two missing
        // texts could agree with each other. These two lines rule that out.
        EXPECT_FALSE(Dict("REPORT_TYPE_DOCX").empty());
        EXPECT_FALSE(Dict("REPORT_TYPE_DOC").empty());
        // One language is compared with literal wording as well, which catches a changed
        // dictionary text that a comparison through Dict would follow unnoticed.
        if (GetParam() == "EN") {
            EXPECT_EQ(dialogs[0].filter, "Word document (*.docx)|*.docx|Word document, older extension (*.doc)|*.doc|");
        }
        EXPECT_EQ(dialogs[0].title, Dict("save"));
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        ASSERT_TRUE(fs::exists(path));

        // CreateFromTemplate serves as the reader here: it opens the finished report so that its
        // main text can be searched.
        plat::WordDocument report;
        ASSERT_EQ(report.CreateFromTemplate(path), plat::WordError::None) << report.ErrorDetail();
        const std::string text = report.MainText();
        std::smatch left;
        // A keyword is T with three digits, or PVUNIT. Any match is a placeholder that was not
        // replaced, and the message prints the first one found. A typed test value must therefore
        // not contain such a sequence itself.
        EXPECT_FALSE(std::regex_search(text, left, std::regex("T[0-9]{3}|PVUNIT"))) << left.str() << "\n" << text;
        for (const TypedField& f : kTyped) EXPECT_NE(text.find(f.text), std::string::npos) << f.keyword;
        // These cover the different sources of a value: the range and its unit, two collected
        // readings, the error and the hysteresis of row 1, the middle pressure of the three points
        // and the permitted error.
        for (const char* value : {"0.000 ~ 100.000 kPa", "(kPa)", "12.004", "11.990", "-0.010", "0.020", "50.000", "0.016"})
            EXPECT_NE(text.find(value), std::string::npos) << value;
        EXPECT_NE(text.find(Text(tab, kVerdict)), std::string::npos);
        EXPECT_NE(text.find(Text(tab, 30174)), std::string::npos);
        // Rows 3 to 9 were not used: their cells print as "/".
        size_t slashes = 0;
        for (char ch : text) slashes += ch == '/';
        // Seven unused rows of eight columns make 56 cells. The check is a lower bound because a
        // slash anywhere else in the document is counted too.
        EXPECT_GE(slashes, 7u * 8u);
        std::string picture, types;
        // A .docx is a zip archive. The embedded picture has to equal curve.bmp byte for byte, so
        // a stale or converted image is noticed.
        ASSERT_TRUE(plat::ReadZipEntry(path, "word/media/image1.bmp", picture));
        EXPECT_EQ(picture, pagee2e::ReadBytes(folder.Dir() + "curve.bmp"));
        // The report is made from a .dotx, whose main part is declared as a template. Word expects
        // the document type in a .docx, so the declaration has to be changed along with the
        // extension.
        ASSERT_TRUE(plat::ReadZipEntry(path, "[Content_Types].xml", types));
        EXPECT_NE(types.find("wordprocessingml.document.main+xml"), std::string::npos);
        // The prefix keeps the models apart: without it the PraxoT4 and PraxoS3VB0 runs would
        // write the same screenshot name as PraxoP.
        Screenshot(page, ShotPrefix() + "inspection_normal_report");

        // The word processor of the tests, where installed, opens the report:
        // its text carries the values, page 1 is kept as a picture.
        if (!HavePdfTools()) GTEST_SKIP() << "soffice, pdftotext or pdftoppm is not installed";
        // The name is passed without an extension; the check at the end looks for it with ".png"
        // added.
        const std::string png = plat::test::OutputDir() + ShotPrefix() + "inspection_report_page1_" + GetParam();
        std::string whyNoPdf;
        // An empty text stands for a failed conversion, and whyNoPdf then carries the reason into
        // the failure message.
        const std::string pdfText = ReportPdfText(folder.Dir(), path, png, &whyNoPdf);
        ASSERT_FALSE(pdfText.empty()) << whyNoPdf;
        for (const char* value : {"R-2026-117", "A1234", "12.004", "-0.010", "0.000 ~ 100.000 kPa", "Li Wei"})
            EXPECT_NE(pdfText.find(value), std::string::npos) << value << "\n" << pdfText;
        EXPECT_NE(pdfText.find(Text(tab, kVerdict)), std::string::npos);
        EXPECT_TRUE(fs::exists(png + ".png"));
    }
    // Every tab's labels come from the model's dictionary: none shows a
    // bare key.
    void EveryTabShowsTextsNotKeys() {
        // The walk needs no collected data: it selects the tabs in turn and looks at the texts of
        // whatever windows they contain.
        ASSERT_TRUE(OpenPage());
        // Matches capital words joined by underscores, such as INSPECTION_TAB_S0. It is applied
        // with regex_match to the whole window text, so a sentence that merely contains such a
        // word passes, as do units like "kPa".
        const std::regex key("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
        for (int index = 0; index < 4; ++index) {
            ASSERT_TRUE(plat::test::SelectTab(plat::GetDlgItem(page, kTabControl), index));
            // The tab's windows are looked up after the selection has been processed, otherwise
            // VisibleTab could still find the previous tab.
            plat::test::Settle();
            const plat::HWND shown = VisibleTab();
            ASSERT_TRUE(shown) << index;
            // The list serves as a queue: children are appended while the loop runs, so nested
            // controls are reached at any depth. It is walked by index because push_back may move
            // the storage and would invalidate iterators.
            std::vector<plat::HWND> windows = {shown};
            for (size_t i = 0; i < windows.size(); ++i) {
                for (plat::HWND child : plat::GetChildren(windows[i])) windows.push_back(child);
                const std::string text = plat::GetWindowText(windows[i]);
                EXPECT_FALSE(std::regex_match(text, key)) << "tab " << index << ": " << text;
            }
            // Index 3 is the V3 tab. For PraxoP no screenshot is taken here.
            if (index == 3 && model_ != "PraxoP") Screenshot(page, ShotPrefix() + "inspection_v3_tab");
        }
    }
};

TEST_P(InspectionReport, PageReadsTheRangeAndHelpsInChineseOnly) {
    // The request count before entry marks where CommandsSince starts, which separates the page's
    // own commands from those of the connection.
    size_t before = sim.Requests().size();
    tab = OpenPage();
    ASSERT_TRUE(tab);
    // Identity, sensor and range: what the connection left stale.
    const std::vector<int> entry = CommandsSince(before);
    // HART command 15 carries the range values and command 14 the sensor information. Exactly one
    // of each is expected: a missing one would leave the page without its data, a second one would
    // be needless traffic.
    EXPECT_EQ(std::count(entry.begin(), entry.end(), 15), 1);
    EXPECT_EQ(std::count(entry.begin(), entry.end(), 14), 1);
    EXPECT_EQ(Text(page, 3006), Dict("INSPECTION_TITLE"));
    EXPECT_EQ(plat::TabGetItemText(plat::GetDlgItem(page, kTabControl), 0), Dict("INSPECTION_TAB_S0"));
    EXPECT_EQ(Text(tab, 15007), "0.000 ~ 100.000 kPa");
    EXPECT_EQ(Text(tab, 30181), "(kPa)");
    EXPECT_EQ(Text(tab, 30189), "kPa");
    const bool chinese = GetParam() == "CN";
    // The Chinese-only controls are two on the page itself and the example button on the tab. They
    // are compared with a flag instead of being tested for CN alone, so the other languages have
    // to hide them.
    EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(page, 30039)), chinese);
    EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(page, 30086)), chinese);
    EXPECT_EQ(plat::IsWindowVisible(Item(18437)), chinese);
    EXPECT_EQ(Text(tab, 3010), Dict("INSPECTION_GROUP_S0"));
    // Every row starts closed, the dates are today's.
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kGrid[0][0])));
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kCollect[0][0])));
    // Ten characters are a year of four digits, two digits each for month and day, and two
    // separators; which separator is used is left open here.
    EXPECT_EQ(Text(tab, 30174).size(), 10u);
    Screenshot(page, "inspection_page");

    // A later visit sends nothing, yet the range is shown again.
    plat::SetWindowText(Item(15007), "");
    // Another page is visited and left to settle before the count is taken again, so its own
    // requests are not charged to the inspection page. The range text was emptied beforehand, so
    // it can only return through the new entry.
    Open(3, 1);
    ASSERT_TRUE(WaitFor(Settled));
    before = sim.Requests().size();
    // The second entry has to give the same window. The handle in tab stays usable for that
    // reason, and the wait below relies on it.
    ASSERT_EQ(Open(kPage[0], kPage[1]), page);
    ASSERT_TRUE(WaitFor([&] { return Text(tab, 15007) == "0.000 ~ 100.000 kPa"; }));
    // Checked after the range text is back, when the entry has done its work; a read sent on the
    // way there would already be listed.
    EXPECT_TRUE(CommandsSince(before).empty()) << ::testing::PrintToString(CommandsSince(before));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// A failed entry read leaves the page empty and says so.
TEST_P(InspectionReport, FailedEntryReadLeavesAnEmptyPage) {
    // The fault concerns command 14, one of the two reads that entry sends. It has to be set
    // before the page is opened, because the read starts with the entry.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 14));
    // The answer is queued ahead of the box. The failure is reported while the page opens, before
    // the test gets another chance to respond.
    plat::test::AnswerMessageBox(plat::IDOK);
    page = Open(kPage[0], kPage[1]);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    // The page hides its content when the read's end reaches it, which on a
    // loaded machine may follow the worker's end by a moment.
    EXPECT_TRUE(WaitFor([&] { return !plat::IsWindowVisible(plat::GetDlgItem(page, kTabControl)); }, 10000));
    // This control is shown on a good entry in Chinese, so for CN the check proves that the
    // failure hides it; in the other languages it is hidden anyway. The title below stays visible
    // in all of them.
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 30039)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3006)));
}

// The whole path of the Normal tab without a report: points, fields, collects, one failing
// collect, computation and curve. The failing collect comes after the good ones so that there is a
// value it could damage.
TEST_P(InspectionReport, NormalTabCollectsComputesAndDrawsTheCurve) {
    tab = OpenPage();
    ASSERT_TRUE(tab);
    // Five points divide the range into four steps of 25 kPa. The expected current follows as 4 +
    // 16 * p / 100, so 25 kPa gives 8.000 mA and 75 kPa gives 16.000 mA.
    ChoosePoints(5);
    // The points spread over the range 0 to 100 kPa.
    const char* pressures[] = {"0.000", "25.000", "50.000", "75.000", "100.000"};
    const char* outputs[] = {"4.000", "8.000", "12.000", "16.000", "20.000"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(Cell(0, r), pressures[r]);
        EXPECT_EQ(Cell(1, r), outputs[r]);
        EXPECT_TRUE(plat::IsWindowEnabled(Item(kCollect[3][r])));
    }
    // Row index 5 is the sixth row, the first one beyond the chosen five, and has to stay closed
    // and empty.
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kGrid[0][5])));
    EXPECT_EQ(Cell(0, 5), "");
    TypeAllFields();
    // The permitted error is the accuracy in percent of the 16 mA between 4 and 20 mA. 0.016 thus
    // belongs to an accuracy of 0.1.
    EXPECT_EQ(Text(tab, kAllowedError), "0.016");

    // Each reading is the device's loop current (HART 2) at that moment.
    const float readings[5][4] = {{4.001f, 4.002f, 4.000f, 3.999f},
                                  {8.003f, 7.998f, 8.001f, 8.000f},
                                  {12.004f, 11.990f, 12.010f, 11.990f},
                                  {16.000f, 16.001f, 15.999f, 16.002f},
                                  {20.002f, 20.000f, 19.998f, 20.001f}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) Collect(c, r, readings[r][c]);
    EXPECT_EQ(Cell(2, 2), "12.004");
    EXPECT_EQ(Cell(3, 2), "11.990");
    // A collect whose request fails leaves the cell and says so.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 2));
    plat::test::AnswerMessageBox(plat::IDOK);
    // 5.0 differs clearly from the 4.001 already in the cell, so a value stored in spite of the
    // failure would show up in the next check.
    Collect(0, 0, 5.0f);
    EXPECT_EQ(Cell(2, 0), "4.001");
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    // Removes what is left of the fault, so that the steps from here on run against a device that
    // answers.
    sim.ClearFaults();

    Click(tab, kCompute);
    // The largest deviation keeps its sign; of equal magnitudes the first stays.
    EXPECT_EQ(Cell(6, 2), "-0.010");
    // The hysteresis is a distance and has no sign: 12.010 against 11.990 gives 0.020. The error
    // beside it keeps the sign of its deviation.
    EXPECT_EQ(Cell(7, 2), "0.020");
    // Row 0 deviates by +0.001, +0.002, 0.000 and -0.001, so 0.002 is the largest.
    EXPECT_EQ(Cell(6, 0), "0.002");
    // Over the rows the errors are 0.002, 0.003, -0.010, 0.002 and 0.002. The largest is chosen by
    // magnitude, not by value, and is shown with its sign.
    EXPECT_EQ(Text(tab, kLargestError), "-0.010");
    EXPECT_EQ(Text(tab, kLargestHysteresis), "0.020");
    // INSPECTION_MSG_S0 is the passing verdict: 0.010 lies within the permitted 0.016. The
    // hysteresis of 0.020 is above that number but is judged by a limit of its own, typed in
    // kAllowedHysteresis.
    EXPECT_EQ(Text(tab, kVerdict), Dict("INSPECTION_MSG_S0"));
    plat::Bitmap curve;
    // The file is decoded, not just found, so a truncated or malformed bitmap fails here. The
    // picture control has to hold a bitmap as well.
    ASSERT_TRUE(curve.LoadBmp(folder.Dir() + "curve.bmp"));
    EXPECT_EQ(curve.Width(), 690);
    EXPECT_NE(plat::StaticGetBitmap(Item(kPicture)), nullptr);
    Screenshot(page, "inspection_normal_computed");
}

// The computation's edge cases, each on the tab as the engineer leaves it.
TEST_P(InspectionReport, NormalComputationEdgeCases) {
    // The language affects only the wording of the verdict, which is resolved through Dict, so a
    // single run is enough for the numbers.
    if (GetParam() != "EN") GTEST_SKIP() << "the computation is the same in every language";
    struct Case {
        const char* name;
        int points;               // 0: none chosen
        // Kept as text, since it is typed into the field as it stands; that allows entries that
        // are empty or no number.
        const char* accuracy;
        const char* hysteresisLimit;
        std::vector<std::array<const char*, 4>> readings;  // per row; "" stays empty
        // The length of errors decides how many rows are compared, and hysteresis is read with the
        // same index, so both lists need the same length.
        std::vector<const char*> errors, hysteresis;
        const char* largestError;
        const char* largestHysteresis;
        const char* verdict;
    };
    // With two points the expected currents are 4 and 20. An accuracy of 0.1 permits 0.016: a
    // reading of 4.016 deviates by exactly that and passes, 4.017 fails. "class A" permits 0, so
    // even 0.001 fails. Four empty readings count as 0 and give 0 - 4 = -4.000, while their
    // hysteresis is 0.000 because they are all equal. The cases compare displayed text, so a
    // change in rounding shows here as well.
    const Case cases[] = {
        {"an error as large as the permitted one passes", 2, "0.1", "0.1",
         {{"4.016", "4.000", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}},
         {"0.016", "0.000"}, {"0.016", "0.000"}, "0.016", "0.016", "INSPECTION_MSG_S0"},
        {"one larger fails", 2, "0.1", "0.1",
         {{"4.017", "4.000", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}},
         {"0.017", "0.000"}, {"0.017", "0.000"}, "0.017", "0.017", "INSPECTION_MSG_S1"},
        {"a negative permitted value acts as its magnitude", 2, "-0.1", "-0.1",
         {{"3.990", "4.000", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}},
         {"-0.010", "0.000"}, {"0.010", "0.000"}, "-0.010", "0.010", "INSPECTION_MSG_S0"},
        {"an accuracy that is no number fails every error", 2, "class A", "0.1",
         {{"4.001", "4.001", "4.001", "4.001"}, {"20.000", "20.000", "20.000", "20.000"}},
         {"0.001", "0.000"}, {"0.000", "0.000"}, "0.001", "0.000", "INSPECTION_MSG_S1"},
        {"empty readings count as 0", 2, "0.1", "0.1",
         {{"", "", "", ""}, {"20.000", "20.000", "20.000", "20.000"}},
         {"-4.000", "0.000"}, {"0.000", "0.000"}, "-4.000", "0.000", "INSPECTION_MSG_S1"},
        {"an empty hysteresis limit fails any hysteresis", 2, "0.1", "",
         {{"4.000", "4.001", "4.000", "4.000"}, {"20.000", "20.000", "20.000", "20.000"}},
         {"0.001", "0.000"}, {"0.001", "0.000"}, "0.001", "0.001", "INSPECTION_MSG_S1"},
        {"two rows of the largest magnitude give the first", 2, "1", "1",
         {{"4.010", "4.000", "4.000", "4.000"}, {"19.990", "20.000", "20.000", "20.000"}},
         {"0.010", "-0.010"}, {"0.010", "0.010"}, "0.010", "0.010", "INSPECTION_MSG_S0"},
        {"no point count computes nothing and passes", 0, "0.1", "0.1", {}, {}, {}, "0.000", "0.000",
         "INSPECTION_MSG_S0"},
    };
    tab = OpenPage();
    ASSERT_TRUE(tab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one tab. Clearing it removes the previous case's point count, which the
        // last case depends on, as it chooses none.
        Click(tab, kClearPage);
        if (c.points) ChoosePoints(c.points);
        // Typed through the field like an engineer's entry. The readings below are written
        // straight into their read-only cells, which also allows empty ones that a collect could
        // not produce.
        Type(kAccuracy, c.accuracy);
        Type(kAllowedHysteresis, c.hysteresisLimit);
        for (size_t r = 0; r < c.readings.size(); ++r)
            for (int k = 0; k < 4; ++k) SetReading(2 + k, static_cast<int>(r), c.readings[r][static_cast<size_t>(k)]);
        Click(tab, kCompute);
        for (size_t r = 0; r < c.errors.size(); ++r) {
            EXPECT_EQ(Cell(6, static_cast<int>(r)), c.errors[r]) << r;
            EXPECT_EQ(Cell(7, static_cast<int>(r)), c.hysteresis[r]) << r;
        }
        EXPECT_EQ(Text(tab, kLargestError), c.largestError);
        EXPECT_EQ(Text(tab, kLargestHysteresis), c.largestHysteresis);
        // The case holds the dictionary key, not the text, so the table does not depend on the
        // wording.
        EXPECT_EQ(Text(tab, kVerdict), Dict(c.verdict));
    }
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

}

TEST_P(InspectionReport, EqualRangeValuesLeaveNoTheoreticalOutput) {
    // Set on the device before the page opens, because the entry read is what brings the range to
    // the tab. With a span of 0 the points all fall on 50, and the share of the span would be 0
    // divided by 0.
    Device([](sim::MakerHartDevice& d) {
        d.state.upperRange = 50.0;
        d.state.lowerRange = 50.0;
        return 0;
    });
    tab = OpenPage();
    ASSERT_TRUE(tab);
    ChoosePoints(3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Cell(0, r), "50.000");
        EXPECT_EQ(Cell(1, r), "NaN");
    }
}

// Saves the tab, compares the file with the golden one, then loads it back into a tab whose
// contents were changed. The same golden file serves all three languages, so nothing that depends
// on the language may get into a page file.
TEST_P(InspectionReport, NormalPageFileRoundTripsAgainstItsGoldenFile) {
    tab = OpenPage();
    ASSERT_TRUE(tab);
    TypeAllFields();
    ChoosePoints(4);
    // Four points put 33.333 in this row. The typed "30" is expected back as it was entered,
    // without decimals, so the file has to keep the text and not a formatted number.
    Type(kGrid[0][1], "30");  // a pressure typed over the distributed one
    // The four readings of a row are equal: 4, 8, 12 and 16 mA. The last row should show 20, so
    // its error of -4.000 is far beyond the permitted 0.016 and the verdict is the failing one,
    // which differs from the passing text.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) Collect(c, r, 4.0f + 4.0f * r);
    Click(tab, kCompute);
    const std::string verdict = Text(tab, kVerdict);

    // Saved under a name without the extension: it gets ".tpl".
    plat::test::AnswerFileDialog(folder.Dir() + "Batch7");
    Click(tab, kSavePage);
    const std::string path = folder.Dir() + "Batch7.tpl";
    ASSERT_TRUE(fs::exists(path));
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // open is false for a save dialog. The dialog is expected to start in the Template folder,
    // although the answer given here names a file outside it.
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].filter, "(*.tpl)|*.tpl|");
    EXPECT_EQ(dialogs[0].initialFolder, folder.Dir() + "Template");
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/accuracy_normal.tpl";
    // With the variable set, the file just written becomes the golden file and the comparison
    // below agrees with it by construction, which is how an intended change of format is taken
    // over. The temporary stream is closed at the end of the statement, before the golden file is
    // read.
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << pagee2e::ReadBytes(path);
    EXPECT_EQ(pagee2e::ReadBytes(path), pagee2e::ReadBytes(golden));

    // Loaded into a cleared tab: the fields and the open rows come back, the
    // readings do not; the verdict stays as the page showed it.
    for (const TypedField& f : kTyped) plat::SetWindowText(Item(f.id), "");
    // Opens all ten rows, so that loading a page of four points also has to close and empty six of
    // them. Starting from a closed grid would not show this.
    ChoosePoints(10);
    plat::test::AnswerFileDialog(path);
    Click(tab, kLoadPage);
    for (const TypedField& f : kTyped) EXPECT_EQ(Text(tab, f.id), f.text) << f.id;
    // Expected again after the typed fields were emptied, so loading has to leave the permitted
    // error matching the accuracy it restores.
    EXPECT_EQ(Text(tab, kAllowedError), "0.016");
    EXPECT_EQ(Text(tab, kPointCount), "4");
    EXPECT_EQ(Cell(0, 1), "30");
    EXPECT_EQ(Cell(1, 3), "20.000");
    EXPECT_TRUE(plat::IsWindowEnabled(Item(kGrid[0][3])));
    EXPECT_TRUE(plat::IsWindowEnabled(Item(kCollect[2][3])));
    EXPECT_EQ(Cell(0, 4), "");
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kGrid[0][4])));
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kCollect[0][4])));
    // Readings and results are left out on loading, while the pressures and the theoretical
    // outputs of the open rows return.
    EXPECT_EQ(Cell(2, 0), "");
    EXPECT_EQ(Cell(6, 0), "");
    EXPECT_EQ(Text(tab, kVerdict), verdict);

    // A hand-edited count above the grid opens the rows there are.
    plat::IniWriteString(path, "COMBO", "19092", "12");
    plat::test::AnswerFileDialog(path);
    // 12 is no entry of the count list, so nothing is selected, yet the rows are opened up to the
    // tenth, index 9. The stored count has to be limited to the grid before it is used as a row
    // index.
    Click(tab, kLoadPage);
    EXPECT_EQ(plat::ComboGetCurSel(Item(kPointCount)), -1);
    EXPECT_TRUE(plat::IsWindowEnabled(Item(kGrid[0][9])));
    // A file that is not there changes nothing.
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "missing.tpl");
    // The missing file is reported in a box during the click, so its answer has to be queued
    // before it.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(tab, kLoadPage);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, plat::SafeFormat(Dict("INSPECTION_MSG_S9"), folder.Dir() + "missing.tpl"));
    // A field loaded earlier still shows its text, so the file is checked before anything on the
    // tab is cleared.
    EXPECT_EQ(Text(tab, 15006), "Pressure transmitter");
}

// The stored tab index is tried from both sides: first as a value read from the settings, then as
// one written by choosing a tab.
TEST_P(InspectionReport, TabChoiceSurvivesARestart) {
    struct Case {
        const char* stored;
        int expected;
    };
    // Unknown, negative and non-numeric values open the first tab.
    for (const Case& c : {Case{"7", 0}, Case{"-1", 0}, Case{"two", 0}}) {
        // Written before Reconnect, so that the program started anew finds the value. With four
        // tabs the valid indices are 0 to 3, which makes 7 too large.
        plat::IniWriteString(folder.Dir() + "config.ini", "TAB_PAGE", "VALUE", c.stored);
        ASSERT_TRUE(Reconnect());
        // The page is opened again and its handle replaced, because the old one belongs to the
        // program run before the restart.
        page = Open(kPage[0], kPage[1]);
        ASSERT_TRUE(page);
        EXPECT_EQ(plat::TabGetCurSel(plat::GetDlgItem(page, kTabControl)), c.expected) << c.stored;
    }
    // The last tab chosen is written at once and opens after a restart.
    const plat::HWND tabs = plat::GetDlgItem(page, kTabControl);
    // The last tab is used since it differs from the default: a choice that was not stored would
    // show index 0 after the restart.
    const int last = plat::TabGetItemCount(tabs) - 1;
    ASSERT_TRUE(plat::test::SelectTab(tabs, last));
    // Read before the restart on purpose. It proves that the choice is written when it is made and
    // not on closing.
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "TAB_PAGE", "VALUE"), std::to_string(last));
    ASSERT_TRUE(Reconnect());
    page = Open(kPage[0], kPage[1]);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::TabGetCurSel(plat::GetDlgItem(page, kTabControl)), last);
    EXPECT_EQ(plat::IsWindowVisible(VisibleTab()), true);
}

// The example fills the fields from the installed settings' example section.
TEST_P(InspectionReport, ExamplePageFillsTheFieldsFromTheSettings) {
    // The installed settings are only read. The keys are copied from there into the test folder's
    // config.ini, the one the other tests of this page also write to.
    const std::string installed = std::string(MARBOLT_APP_DIR) + "/config.ini";
    // Pairs a key of the TEMPLATE_NORMAL section with the control it fills, for example T3 with
    // control 15006. The list drives both the copying and the checks.
    const std::pair<const char*, int> keys[] = {{"T3", 15006},   {"T1", 15004},   {"T5", 2014},    {"T120", 19015},
                                                 {"T12", 19011},  {"T126", 30159}, {"T138", 30186}, {"T124", 30157}};
    for (const auto& [key, id] : keys)
        plat::IniWriteString(folder.Dir() + "config.ini", "TEMPLATE_NORMAL", key,
                             plat::IniReadString(installed, "TEMPLATE_NORMAL", key));
    tab = OpenPage();
    ASSERT_TRUE(tab);
    // On the Normal tab the example button is shown in Chinese only, so in the other languages its
    // absence is all there is to check.
    if (GetParam() != "CN") {
        EXPECT_FALSE(plat::IsWindowVisible(Item(18437)));
        return;
    }
    // Three rows are opened first, so that the closed rows and the empty count at the end are the
    // work of the example button.
    ChoosePoints(3);
    Click(tab, 18437);
    for (const auto& [key, id] : keys) {
        // The comparison on the next line would also hold for a key missing from the installed
        // settings, with both sides empty. This check requires a real text.
        EXPECT_FALSE(Text(tab, id).empty()) << key;
        EXPECT_EQ(Text(tab, id), plat::IniReadString(installed, "TEMPLATE_NORMAL", key)) << key;
    }
    // The permitted error is not among the copied keys, so it has to be derived from the accuracy
    // the example fills in.
    EXPECT_EQ(Text(tab, kAllowedError), "0.016");
    // The example starts from a cleared page: no point count, rows closed.
    EXPECT_EQ(plat::ComboGetCurSel(Item(kPointCount)), -1);
    EXPECT_FALSE(plat::IsWindowEnabled(Item(kGrid[0][0])));
    EXPECT_EQ(Cell(0, 0), "");
}

// The body is a fixture method so that fixtures of other models can run the same checks. TEST_P
// ties a test to one fixture class, which is why those fixtures below declare the tests again.
TEST_P(InspectionReport, NormalReportCarriesEveryValueAndTheCurve) { ProduceAndOpenTheNormalReport(); }
TEST_P(InspectionReport, EveryTabShowsTextsNotKeys) { EveryTabShowsTextsNotKeys(); }

// The PraxoT4 plug-in's inspection page writes the same report from its own
// device records.
class PraxoT4InspectionReport : public InspectionReport {
protected:
    // The model name selects the simulated device, the plug-in and the dictionary, so nothing else
    // has to be overridden here.
    PraxoT4InspectionReport() : InspectionReport("PraxoT4") {}
};

TEST_P(PraxoT4InspectionReport, NormalReportCarriesEveryValueAndTheCurve) { ProduceAndOpenTheNormalReport(); }
TEST_P(PraxoT4InspectionReport, EveryTabShowsTextsNotKeys) { EveryTabShowsTextsNotKeys(); }

// Runs the shared report and label checks for a third model; the name passed up is what sets it
// apart.
class PraxoS3VB0InspectionReport : public InspectionReport {
protected:
    PraxoS3VB0InspectionReport() : InspectionReport("PraxoS3VB0") {}
};

TEST_P(PraxoS3VB0InspectionReport, NormalReportCarriesEveryValueAndTheCurve) { ProduceAndOpenTheNormalReport(); }
TEST_P(PraxoS3VB0InspectionReport, EveryTabShowsTextsNotKeys) { EveryTabShowsTextsNotKeys(); }

// Replacements run in table order over the whole document: a field whose
// text holds a later keyword has that keyword replaced too.
TEST_P(InspectionReport, LaterKeywordsInAFieldAreReplacedAgain) {
    if (GetParam() != "EN") GTEST_SKIP() << "the order is the same in every language";
    tab = OpenPage();
    ASSERT_TRUE(tab);
    // T005 is the keyword that stands for the accuracy. The text goes in for an earlier keyword,
    // and when the turn of T005 comes it is found again inside that text, so "T005 gauge" ends as
    // "0.25 gauge". Sorting the replacement table differently would change this result.
    Type(15006, "T005 gauge");
    Type(kAccuracy, "0.25");
    const std::string path = folder.Dir() + "order.docx";
    plat::test::AnswerFileDialog(path);
    Click(tab, kOutput);
    plat::WordDocument report;
    ASSERT_EQ(report.CreateFromTemplate(path), plat::WordError::None) << report.ErrorDetail();
    EXPECT_NE(report.MainText().find("0.25 gauge"), std::string::npos);
}

// What stops a report: each names its cause, and no file is written.
TEST_P(InspectionReport, ReportFailuresWriteNothing) {
    if (GetParam() != "EN") GTEST_SKIP() << "the failures are the same in every language";
    tab = OpenPage();
    ASSERT_TRUE(tab);
    // This is the copy that SetUp places in the test's folder, so the cases may delete or
    // overwrite it without touching the installed template.
    const std::string templ = folder.Dir() + "Template/TemplateNormalEN.dotx";
    const std::string path = folder.Dir() + "out.docx";
    // Cancelling the name writes nothing, but the curve is renewed.
    plat::test::CancelFileDialog();
    // The curve is drawn before the name is asked for, so it exists even though the dialog is
    // cancelled.
    Click(tab, kOutput);
    EXPECT_TRUE(fs::exists(folder.Dir() + "curve.bmp"));
    EXPECT_FALSE(fs::exists(path));
    // No report number has been typed, so "Report" takes its place in front of the device id.
    EXPECT_EQ(plat::test::FileDialogs().at(0).initialName, "Report_0A1B2C");

    struct Case {
        const char* name;
        // Run directly before the click. The cases are cumulative: the first deletes the template,
        // the second puts a damaged file in its place, and the third copies the intact one back so
        // that the folder is the only obstacle.
        std::function<void()> arrange;
        std::string message;
    };
    // The order matters, since each arrangement starts from the state the previous one left. A
    // case inserted before the last one must not rely on an intact template.
    const Case cases[] = {
        {"missing template", [&] { fs::remove(templ); }, plat::SafeFormat(Dict("INSPECTION_MSG_S12"), templ)},
        {"damaged template", [&] { std::ofstream(templ, std::ios::binary) << "PK not really an archive"; },
         plat::SafeFormat(Dict("INSPECTION_ERR_TEMPLATE"), templ)},
        {"folder that is not there", [&] { fs::copy_file(std::string(MARBOLT_APP_DIR) + "/Template/TemplateNormalEN.dotx", templ, fs::copy_options::overwrite_existing); },
         plat::SafeFormat(Dict("INSPECTION_ERR_SAVE"), folder.Dir() + "no/such/out.docx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        plat::test::ClearRecords();
        // The last case needs a path in a folder that does not exist; the others use a writable
        // one, so that a report written in spite of the template error would be found.
        plat::test::AnswerFileDialog(std::string(c.name) == "folder that is not there" ? folder.Dir() + "no/such/out.docx" : path);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(tab, kOutput);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
        EXPECT_FALSE(fs::exists(path));
        // The missing folder must not be created by the attempt to save.
        EXPECT_FALSE(fs::exists(folder.Dir() + "no"));
    }
}

// ---------------------------------------------------------------------------
// The V1, V2 and V3 tabs.

class InspectionVTabs : public InspectionReport {
protected:
    // Collects, computes, writes the report and keeps the page: the whole
    // path of a V tab with three points.
    void RunWholeTab(const std::vector<std::vector<float>>& readings, const std::vector<std::string>& errors,
                     const std::vector<std::string>& hysteresis, const std::string& largestError,
                     const std::string& largestHysteresis);
};

// Expects OpenTab to have been called, which sets v and tab. The outer index of readings is the
// row; errors and hysteresis hold one text per row. A tab without a hysteresis column passes an
// empty list and an empty text, which are not looked at.
void InspectionVTabs::RunWholeTab(const std::vector<std::vector<float>>& readings, const std::vector<std::string>& errors,
                                  const std::vector<std::string>& hysteresis, const std::string& largestError,
                                  const std::string& largestHysteresis) {
    // OpenTab stores v before it opens anything, so the reference is valid even when opening
    // failed; the check on the next line then ends the run.
    const VTab& t = *v;
    ASSERT_TRUE(tab);
    EXPECT_EQ(Text(tab, 15007), "0.000 ~ 100.000 kPa");
    EXPECT_EQ(Text(tab, 30181), "(kPa)");
    EXPECT_EQ(plat::IsWindowVisible(Item(18437)), t.index != 3) << "the example button of V1 and V2 shows in every language";
    // V3 writes its dates with dashes, V1 and V2 with slashes. These slashes are counted along
    // with those of the unused rows further down.
    for (int id : t.dates) EXPECT_TRUE(std::regex_match(Text(tab, id), std::regex(t.index == 3 ? R"(\d{4}-\d\d-\d\d)" : R"(\d{4}/\d\d/\d\d)"))) << id;
    TypeFieldsAndChooseThreePoints();
    CollectRows(readings);
    // Deleted right before computing, so that the file's presence afterwards tells whether this
    // tab draws a curve. For a tab without one the file has to stay absent.
    fs::remove(folder.Dir() + "curve.bmp");
    Click(tab, kCompute);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(VCell(t.errorColumn, r), errors[static_cast<size_t>(r)]) << r;
        // The column index is negative for a tab without hysteresis. The test also protects the
        // access to the list, which is empty for V1.
        if (t.hysteresisColumn >= 0) {
            EXPECT_EQ(VCell(t.hysteresisColumn, r), hysteresis[static_cast<size_t>(r)]) << r;
        }
    }
    EXPECT_EQ(Text(tab, kLargestError), largestError);
    if (t.hysteresisColumn >= 0) {
        EXPECT_EQ(Text(tab, kLargestHysteresis), largestHysteresis);
    }
    EXPECT_EQ(Text(tab, kVerdict), Dict("INSPECTION_MSG_S0"));
    EXPECT_EQ(fs::exists(folder.Dir() + "curve.bmp"), t.curve);
    EXPECT_EQ(plat::StaticGetBitmap(Item(kPicture)) != nullptr, t.curve);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    if (GetParam() != "RU") Screenshot(page, std::string("inspection_") + t.name + "_computed");

    // The report: every keyword replaced, the values (and the curve) in place.
    const std::string report = folder.Dir() + "A1234_0A1B2C.docx";
    // Empties the records of the steps before, so that exactly one file dialog and no message box
    // belong to the output click.
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(report);
    Click(tab, kOutput);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "A1234_0A1B2C");
    ASSERT_TRUE(fs::exists(report));
    plat::WordDocument doc;
    ASSERT_EQ(doc.CreateFromTemplate(report), plat::WordError::None) << doc.ErrorDetail();
    const std::string text = doc.MainText();
    std::smatch left;
    EXPECT_FALSE(std::regex_search(text, left, std::regex("T[0-9]{3}|PVUNIT"))) << left.str() << "\n" << text;
    for (const TypedField& f : t.typed) EXPECT_NE(text.find(f.text), std::string::npos) << f.keyword << " " << f.text;
    // Number formats with the tab's own decimals, so the expected 12 is searched as "12.000" or,
    // on V3, as "12.0000".
    std::vector<std::string> values = {"0.000 ~ 100.000 kPa", "50.000", Number(12), Number(readings[1][0]), largestError,
                                       Text(tab, kVerdict), Text(tab, t.dates[0])};
    if (t.hysteresisColumn >= 0) values.push_back(largestHysteresis);
    for (const std::string& value : values) EXPECT_NE(text.find(value), std::string::npos) << value;
    // The unused rows print "/" in every cell.
    size_t slashes = 0;
    for (char ch : text) slashes += ch == '/';
    // Unused rows times columns. V3 has eleven rows and eight columns, so three used rows leave 8
    // * 8 = 64 cells. Other slashes in the text may add to the count.
    EXPECT_GE(slashes, (t.grid[0].size() - 3) * t.grid.size());
    std::string picture;
    // The entry's presence is compared with the flag, so a tab without a curve must not carry a
    // picture over from its template.
    EXPECT_EQ(plat::ReadZipEntry(report, "word/media/image1.bmp", picture), t.curve);
    if (t.curve) {
        EXPECT_EQ(picture, pagee2e::ReadBytes(folder.Dir() + "curve.bmp"));
    }

    // The page file, against its golden file, and back into a changed tab.
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "Batch7");
    Click(tab, kSavePage);
    // The name was given without an extension, so the tab has to add its own.
    const std::string path = folder.Dir() + "Batch7" + t.extension;
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(plat::test::FileDialogs().at(0).filter, std::string("(*") + t.extension + ")|*" + t.extension + "|");
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/accuracy_" + t.name + t.extension;
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << pagee2e::ReadBytes(path);
    EXPECT_EQ(pagee2e::ReadBytes(path), pagee2e::ReadBytes(golden));
    const std::string verdict = Text(tab, kVerdict);
    for (const TypedField& f : t.typed) plat::SetWindowText(Item(f.id), "");
    // Opens more rows than the file holds, so that loading has to close the later ones again,
    // which ExpectThreePointsLoaded checks.
    ChoosePoints(10);
    plat::test::AnswerFileDialog(path);
    Click(tab, kLoadPage);
    ExpectThreePointsLoaded();
    // Results are not restored, whereas the verdict, checked next, is left as the tab showed it
    // before loading.
    EXPECT_EQ(VCell(t.errorColumn, 1), "");
    EXPECT_EQ(Text(tab, kVerdict), verdict);

    // The word processor of the tests opens the report.
    if (!HavePdfTools()) GTEST_SKIP() << "soffice, pdftotext or pdftoppm is not installed";
    const std::string png = plat::test::OutputDir() + "inspection_" + t.name + "_report_page1_" + GetParam();
    std::string whyNoPdf;
    const std::string pdfText = ReportPdfText(folder.Dir(), report, png, &whyNoPdf);
    ASSERT_FALSE(pdfText.empty()) << whyNoPdf;
    // Only values from the tab are searched in the converted text: the report number, a reading,
    // the largest error and a typed name.
    for (const std::string& value : {std::string("A1234"), Number(readings[1][0]), largestError, std::string("Li Wei")})
        EXPECT_NE(pdfText.find(value), std::string::npos) << value << "\n" << pdfText;
}

TEST_P(InspectionVTabs, V1TwoUpstrokesWholePath) {
    // The returned window is not checked here, because RunWholeTab stops at once if tab is null.
    OpenTab(V1Tab());
    // Row 1: +0.010 and -0.010, equal magnitudes keep upstroke 1.
    RunWholeTab({{4.001f, 3.998f}, {12.010f, 11.990f}, {20.002f, 19.999f}}, {"-0.002", "0.010", "0.002"}, {}, "0.010", "");
}

TEST_P(InspectionVTabs, V2OneCycleWholePath) {
    OpenTab(V2Tab());
    // In row 1 the upstroke deviates by +0.004 and the downstroke by -0.010, so the error is
    // -0.010 and the hysteresis 12.004 - 11.990 = 0.014. Rows 0 and 2 work the same way: 4.001 and
    // 4.002 give 0.002 and 0.001.
    RunWholeTab({{4.001f, 4.002f}, {12.004f, 11.990f}, {20.000f, 19.998f}}, {"0.002", "-0.010", "-0.002"},
                {"0.001", "0.014", "0.002"}, "-0.010", "0.014");
}

TEST_P(InspectionVTabs, V3StandardsAndMeasuredWholePath) {
    OpenTab(V3Tab());
    // The readings are those of the V2 test, so the results agree with it and differ only in their
    // four decimals.
    RunWholeTab({{4.001f, 4.002f}, {12.004f, 11.990f}, {20.000f, 19.998f}}, {"0.0020", "-0.0100", "-0.0020"},
                {"0.0010", "0.0140", "0.0020"}, "-0.0100", "0.0140");
}

// The computations' edge cases, each on the tab as the engineer leaves it.
TEST_P(InspectionVTabs, ComputationEdgeCases) {
    if (GetParam() != "EN") GTEST_SKIP() << "the computation is the same in every language";
    struct Case {
        // A reference to the shared table of the tab, not a copy, because the loop compares its
        // address with v to see whether the tab is already open.
        const VTab& tab;
        const char* name;
        int points;  // 0: none chosen
        const char* accuracy;
        const char* hysteresisLimit;
        std::vector<std::vector<const char*>> readings;  // per row, per reading column; "" stays empty
        // An empty list alone does not mean refusal. The V3 case without points has no rows
        // either, yet it computes and has a verdict, so the loop looks at both.
        std::vector<const char*> errors, hysteresis;     // empty: the computation refuses
        const char* largestError;
        const char* largestHysteresis;
        const char* verdict;
    };
    // V1 and V2 refuse to compute without a point count or with a reading missing; V3 computes in
    // both situations, an empty cell counting as 0, so 0 - 4 gives -4.0000. In V1, -0.020 at 4 mA
    // outweighs +0.015 at 20 mA and exceeds the permitted 0.016, which gives the failing verdict.
    const Case cases[] = {
        {V1Tab(), "no point count: refused", 0, "0.1", "", {}, {}, {}, "", "", ""},
        {V1Tab(), "a reading missing: refused", 2, "0.1", "", {{"4.000", "4.000"}, {"20.000", ""}}, {}, {}, "", "", ""},
        // (20.010 and 19.990 lie as far from 20 in single precision too.)
        {V1Tab(), "equal magnitudes keep upstroke 1", 2, "0.1", "", {{"4.000", "4.000"}, {"20.010", "19.990"}},
         {"0.000", "0.010"}, {}, "0.010", "", "INSPECTION_MSG_S0"},
        {V1Tab(), "the larger magnitude wins with its sign", 2, "0.1", "", {{"3.980", "4.000"}, {"20.015", "20.000"}},
         {"-0.020", "0.015"}, {}, "-0.020", "", "INSPECTION_MSG_S1"},
        {V1Tab(), "an error as large as the permitted one passes", 2, "0.1", "", {{"4.016", "4.000"}, {"20.000", "20.000"}},
         {"0.016", "0.000"}, {}, "0.016", "", "INSPECTION_MSG_S0"},
        {V1Tab(), "no permitted error fails any error", 2, "", "", {{"4.001", "4.000"}, {"20.000", "20.000"}},
         {"0.001", "0.000"}, {}, "0.001", "", "INSPECTION_MSG_S1"},
        {V2Tab(), "no point count: refused", 0, "0.1", "0.1", {}, {}, {}, "", "", ""},
        {V2Tab(), "a downstroke missing: refused", 2, "0.1", "0.1", {{"4.000", ""}, {"20.000", "20.000"}}, {}, {}, "", "", ""},
        {V2Tab(), "equal magnitudes keep the upstroke", 2, "1", "1", {{"4.000", "4.000"}, {"20.010", "19.990"}},
         {"0.000", "0.010"}, {"0.000", "0.020"}, "0.010", "0.020", "INSPECTION_MSG_S0"},
        {V2Tab(), "the earlier of two rows of equal magnitude", 2, "1", "1", {{"4.010", "4.000"}, {"19.990", "20.000"}},
         {"0.010", "-0.010"}, {"0.010", "0.010"}, "0.010", "0.010", "INSPECTION_MSG_S0"},
        {V2Tab(), "an empty hysteresis limit fails any hysteresis", 2, "0.1", "", {{"4.000", "4.001"}, {"20.000", "20.000"}},
         {"0.001", "0.000"}, {"0.001", "0.000"}, "0.001", "0.001", "INSPECTION_MSG_S1"},
        {V3Tab(), "no point count computes nothing and passes", 0, "0.1", "0.1", {}, {}, {}, "0.0000", "0.0000",
         "INSPECTION_MSG_S0"},
        {V3Tab(), "equal magnitudes keep the upstroke", 2, "1", "1", {{"4.0100", "3.9900"}, {"20.0000", "20.0000"}},
         {"0.0100", "0.0000"}, {"0.0200", "0.0000"}, "0.0100", "0.0200", "INSPECTION_MSG_S0"},
        {V3Tab(), "an error as large as the permitted one passes", 2, "0.1", "0.1", {{"4.0000", "4.0000"}, {"20.0160", "20.0000"}},
         {"0.0000", "0.0160"}, {"0.0000", "0.0160"}, "0.0160", "0.0160", "INSPECTION_MSG_S0"},
        {V3Tab(), "one larger fails", 2, "0.1", "1", {{"4.0000", "4.0000"}, {"20.0170", "20.0170"}},
         {"0.0000", "0.0170"}, {"0.0000", "0.0000"}, "0.0170", "0.0000", "INSPECTION_MSG_S1"},
        {V3Tab(), "an empty measured cell counts as 0", 2, "0.1", "0.1", {{"", "4.0000"}, {"20.0000", "20.0000"}},
         {"-4.0000", "0.0000"}, {"4.0000", "0.0000"}, "-4.0000", "4.0000", "INSPECTION_MSG_S1"},
        {V3Tab(), "an empty hysteresis limit fails any hysteresis", 2, "0.5", "", {{"4.0000", "4.0010"}, {"20.0000", "20.0000"}},
         {"0.0010", "0.0000"}, {"0.0010", "0.0000"}, "0.0010", "0.0010", "INSPECTION_MSG_S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab.name) + ": " + c.name);
        // Cases of the same tab stand together in the table, so the tab is changed only when the
        // next group begins.
        if (v != &c.tab) OpenTab(c.tab);
        ASSERT_TRUE(tab);
        Click(tab, kClearPage);
        // What a refused computation would otherwise overwrite.
        plat::SetWindowText(VItem(c.tab.errorColumn, 0), "x");
        plat::SetWindowText(Item(kLargestError), "y");
        plat::SetWindowText(Item(kVerdict), "z");
        // The count is chosen after the marks are set. The refused cases with two points still
        // expect the marks, so choosing a count must not empty the error cell of a row that is
        // open.
        if (c.points) ChoosePoints(c.points);
        Type(kAccuracy, c.accuracy);
        if (c.tab.hysteresisColumn >= 0) Type(kAllowedHysteresis, c.hysteresisLimit);
        for (size_t r = 0; r < c.readings.size(); ++r)
            for (size_t k = 0; k < c.readings[r].size(); ++k)
                plat::SetWindowText(VItem(c.tab.firstReading + static_cast<int>(k), static_cast<int>(r)), c.readings[r][k]);
        plat::test::ClearRecords();
        // Yes is the answer most likely to let a computation go ahead, and a refused one must
        // still leave the marks alone. The answer is queued for the computing cases too, where no
        // box is expected.
        plat::test::AnswerMessageBox(plat::IDYES);
        Click(tab, kCompute);
        // An empty verdict key is what marks a refusal; the V3 case without points has one and
        // goes on to the normal checks.
        if (c.errors.empty() && !*c.verdict) {
            // Refused: the box with Yes and No, nothing computed.
            ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("INSPECTION_MSG_S8"));
            EXPECT_EQ(plat::test::MessageBoxes()[0].type, plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
            EXPECT_EQ(Text(tab, c.tab.grid[static_cast<size_t>(c.tab.errorColumn)][0]), "x");
            EXPECT_EQ(Text(tab, kLargestError), "y");
            EXPECT_EQ(Text(tab, kVerdict), "z");
            continue;
        }
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        for (size_t r = 0; r < c.errors.size(); ++r) {
            EXPECT_EQ(VCell(c.tab.errorColumn, static_cast<int>(r)), c.errors[r]) << r;
            if (c.tab.hysteresisColumn >= 0) {
                EXPECT_EQ(VCell(c.tab.hysteresisColumn, static_cast<int>(r)), c.hysteresis[r]) << r;
            }
        }
        // Checked for the case without rows as well, where both totals are expected to read
        // "0.0000" instead of staying empty.
        EXPECT_EQ(Text(tab, kLargestError), c.largestError);
        if (c.tab.hysteresisColumn >= 0) {
            EXPECT_EQ(Text(tab, kLargestHysteresis), c.largestHysteresis);
        }
        EXPECT_EQ(Text(tab, kVerdict), Dict(c.verdict));
    }
}

// V3's expected current follows its pressure cells; clearing the page
// empties it as the other tabs' clearing does.
TEST_P(InspectionVTabs, V3FollowsThePressureAndClears) {
    OpenTab(V3Tab());
    ASSERT_TRUE(tab);
    const plat::HWND combo = Item(kPointCount);
    // Ten entries run from 2 to 11 points, so the entry for n has index n - 2, as ChoosePoints
    // assumes.
    ASSERT_EQ(plat::ComboGetCount(combo), 10);
    EXPECT_EQ(plat::ComboGetLBText(combo, 9), "11");
    Type(kAccuracy, "0.5");
    // 0.5 percent of 16 mA is 0.08. Text that is no number gives 0 in the check after it, without
    // a message.
    EXPECT_EQ(Text(tab, kAllowedError), "0.0800");
    Type(kAccuracy, "class");
    EXPECT_EQ(Text(tab, kAllowedError), "0.0000");
    ChoosePoints(2);
    // Columns 1 to 3 all begin with the expected current, 4 mA at the lower end of the range and
    // 20 mA at the upper end.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(VCell(c, 0), "4.0000");
        EXPECT_EQ(VCell(c, 1), "20.0000");
    }
    // A standard typed by hand stays until the row's pressure changes.
    Type(v->grid[2][1], "19.9990");
    EXPECT_EQ(VCell(2, 1), "19.9990");
    // A new pressure recomputes the row: 75 of 100 gives 4 + 16 * 0.75 = 16. The standard typed
    // above lies in column 2 and is overwritten with the others.
    Type(v->grid[0][1], "75");
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(VCell(c, 1), "16.0000") << c;
    // Eleven points: the last row is open too.
    ChoosePoints(11);
    EXPECT_EQ(VCell(0, 10), "100.000");
    // Eleven points are 10 kPa apart, so row 5 lies at 50 kPa and expects 12 mA.
    EXPECT_EQ(VCell(1, 5), "12.0000");
    for (int c = 0; c < 8; ++c) EXPECT_TRUE(plat::IsWindowEnabled(VItem(c, 10))) << c;
    EXPECT_TRUE(plat::IsWindowEnabled(Item(v->collect[1][10])));
    // Fewer points empty and close the other rows, all eight cells.
    plat::SetWindowText(VItem(4, 7), "12.3456");
    // Row 7 was given a reading first, so that the emptying covers a cell the user had filled and
    // not only the computed ones.
    ChoosePoints(5);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(VCell(c, 7), "") << c;
        EXPECT_FALSE(plat::IsWindowEnabled(VItem(c, 7))) << c;
    }
    EXPECT_FALSE(plat::IsWindowEnabled(Item(v->collect[0][7])));

    // Clearing: every keyword control empty, today's date, no point count,
    // every row and collect button closed.
    Type(15004, "R-1");
    Type(30166, "Li Wei");
    // The date is emptied before the clear button is pressed, so today's date in the check below
    // has to come from the clearing itself.
    plat::SetWindowText(Item(kV3Date), "");
    Click(tab, kClearPage);
    EXPECT_EQ(Text(tab, 15004), "");
    EXPECT_EQ(Text(tab, 30166), "");
    EXPECT_EQ(Text(tab, kAccuracy), "");
    EXPECT_EQ(VCell(0, 0), "");
    EXPECT_EQ(VCell(1, 0), "");
    EXPECT_TRUE(std::regex_match(Text(tab, kV3Date), std::regex(R"(\d{4}-\d\d-\d\d)")));
    EXPECT_EQ(plat::ComboGetCurSel(combo), -1);
    // Goes through all eleven rows, since the four or more rows opened earlier have to be closed
    // along with the rest.
    for (int r = 0; r < 11; ++r) {
        EXPECT_FALSE(plat::IsWindowEnabled(VItem(0, r))) << r;
        EXPECT_FALSE(plat::IsWindowEnabled(VItem(5, r))) << r;
        EXPECT_FALSE(plat::IsWindowEnabled(Item(v->collect[0][r]))) << r;
    }
    // A hand-edited count above the grid restores the eleven rows there are.
    ChoosePoints(4);
    plat::test::AnswerFileDialog(folder.Dir() + "eleven.TV3");
    // The chosen name already ends in the extension, in capitals, so the comparison has to ignore
    // case.
    Click(tab, kSavePage);
    const std::string path = folder.Dir() + "eleven.TV3";
    ASSERT_TRUE(fs::exists(path)) << "an upper-case extension gets no second one";
    plat::IniWriteString(path, "COMBO", "19092", "12");
    // Gives the file a pressure for all eleven rows, 0 to 100 in steps of 10, under the control
    // ids used as keys. Only four rows had been saved, so without this the last row would have
    // nothing to show.
    for (int r = 0; r < 11; ++r) plat::IniWriteString(path, "TEXT", std::to_string(v->grid[0][static_cast<size_t>(r)]), std::to_string(10 * r));
    plat::test::AnswerFileDialog(path);
    Click(tab, kLoadPage);
    EXPECT_EQ(plat::ComboGetCurSel(combo), -1);
    // The text from the file appears as it stands, "100" and not "100.000".
    EXPECT_EQ(VCell(0, 10), "100");
    EXPECT_TRUE(plat::IsWindowEnabled(VItem(3, 10)));
    EXPECT_TRUE(plat::IsWindowEnabled(Item(v->collect[1][10])));
}

// Before any range is read, or with equal range values, a V tab has no
// expected current: the cells say "NaN", not a division's "nan".
TEST_P(InspectionVTabs, ZeroSpanShowsNaN) {
    if (GetParam() != "EN") GTEST_SKIP() << "the same in every language";
    // The range is changed before the first OpenTab, because the page is entered only once in this
    // test and reads the range at that point.
    Device([](sim::MakerHartDevice& d) {
        d.state.upperRange = 50.0;
        d.state.lowerRange = 50.0;
        return 0;
    });
    for (const VTab* t : {&V1Tab(), &V2Tab(), &V3Tab()}) {
        SCOPED_TRACE(t->name);
        ASSERT_TRUE(OpenTab(*t));
        ChoosePoints(3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(VCell(0, r), "50.000");
            for (int c = 1; c < t->firstReading; ++c) EXPECT_EQ(VCell(c, r), "NaN") << c;
        }
        if (t->index == 3) {
            // Typing a pressure starts V3's own row computation, a different path from the
            // distribution of the points, and it has to handle the zero span as well.
            Type(t->grid[0][0], "60");
            EXPECT_EQ(VCell(1, 0), "NaN");
        }
    }
}

// What stops a V tab's report before it asks for a name; a refused
// computation does not stop it.
TEST_P(InspectionVTabs, ReportLooksForItsTemplateFirst) {
    if (GetParam() != "EN") GTEST_SKIP() << "the same in every language";
    for (const VTab* t : {&V1Tab(), &V2Tab(), &V3Tab()}) {
        SCOPED_TRACE(t->name);
        ASSERT_TRUE(OpenTab(*t));
        // The template's name carries the tab's name in capitals and the language, which is why
        // the test is tied to EN.
        const std::string templ = folder.Dir() + "Template/Template" + plat::ToUpper(t->name) + "EN.dotx";
        ASSERT_TRUE(fs::exists(templ));
        // No point count: V1 and V2 refuse to compute, the report goes on.
        plat::test::ClearRecords();
        // No is the answer for the refused computation of V1 and V2. The output goes on
        // regardless, up to the file dialog, which is cancelled.
        plat::test::AnswerMessageBox(plat::IDNO);
        plat::test::CancelFileDialog();
        Click(tab, kOutput);
        // V3 computes without a point count and shows no box, while V1 and V2 each show their
        // refusal.
        EXPECT_EQ(plat::test::MessageBoxes().size(), t->index == 3 ? 0u : 1u);
        EXPECT_EQ(plat::test::FileDialogs().size(), 1u);
        // Without its template the report names the file and asks nothing.
        fs::remove(templ);
        plat::test::ClearRecords();
        // Two answers are queued, one for a refused computation and one for the template error. V3
        // has no refusal, so it needs only the first.
        plat::test::AnswerMessageBox(plat::IDNO);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(tab, kOutput);
        EXPECT_TRUE(plat::test::FileDialogs().empty());
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        // The last box is the one looked at, since a refusal may have been shown before it.
        EXPECT_EQ(plat::test::MessageBoxes().back().text, plat::SafeFormat(Dict("INSPECTION_MSG_S12"), templ));
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
    }
}

// The V tabs are run for the PraxoP model only, the default of the fixture they derive from.
INSTANTIATE_TEST_SUITE_P(Languages, InspectionVTabs, ::testing::Values("CN", "EN", "RU"));

// Tests that are the same in every language skip themselves unless the parameter is "EN". Without
// that entry they would be skipped in all runs and report no failure.
INSTANTIATE_TEST_SUITE_P(Languages, InspectionReport, ::testing::Values("CN", "EN", "RU"));
INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4InspectionReport, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0InspectionReport, ::testing::Values("CN", "EN"));

}  // namespace
