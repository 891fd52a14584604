// The PraxoT2V0B inspection page through the real program path, in Chinese
// (the only language that has it): the host loads PraxoT2V0B.so and talks
// over a pseudo-terminal to the simulated transmitter. The chosen tab
// survives a restart in config.ini; each tab collects the loop current,
// computes its verdict, keeps its page in its page file and writes its
// report from its template of fixed name, which LibreOffice opens.
#include <regex>

#include "accuracy_e2e_fixture.h"
#include "office_check.h"
#include "platform/ini.h"
#include "platform/word_document.h"

namespace {

namespace fs = std::filesystem;
using namespace inspecte2e;

// What a tab's whole path expects: three points' readings and results.
struct TabPath {
    const VTab& tab;
    const char* templateName;
    std::vector<std::vector<float>> readings;  // per row, per reading column
    std::vector<std::string> errors, hysteresis;
    std::string largestError, largestHysteresis;
    const char* dateFormat;  // a regular expression
};

std::string XmlEscaped(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

class PraxoT2V0BInspection : public InspectionPageTest {
protected:
    PraxoT2V0BInspection() : InspectionPageTest("PraxoT2V0B") {}
    void SetUp() override {
        InspectionPageTest::SetUp();
        if (HasFatalFailure()) return;
        Device([](sim::MakerHartDevice& d) {
            d.state.lowerRange = 0.0f;
            d.state.upperRange = 100.0f;
            return 0;
        });
    }
    int TabChosen() { return plat::TabGetCurSel(plat::GetDlgItem(page, kTabControl)); }
    void Restart() {
        ASSERT_TRUE(Reconnect());
        page = Open(kPage[0], kPage[1]);
        ASSERT_TRUE(page);
    }
    void ExpectOneError(const std::string& text) {
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, "错误");
    }
    void RunWholeTab(const TabPath& p);
};

TEST_P(PraxoT2V0BInspection, TheChosenTabIsKeptInTheSettings) {
    const std::string settings = folder.Dir() + "config.ini";
    struct Case {
        const char* stored;
        int expected;
    };
    for (const Case& c : {Case{"3", 3}, Case{"7", 0}, Case{"abc", 0}}) {
        SCOPED_TRACE(c.stored);
        plat::IniWriteString(settings, "TAB_PAGE", "VALUE", c.stored);
        Restart();
        EXPECT_EQ(TabChosen(), c.expected);
        const auto tabs = plat::GetChildren(plat::GetDlgItem(page, kTabControl));
        ASSERT_EQ(tabs.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(plat::IsWindowVisible(tabs[static_cast<size_t>(i)]), i == c.expected) << i;
    }
    EXPECT_EQ(Text(page, 3006), "精度测试");
    EXPECT_EQ(plat::TabGetItemText(plat::GetDlgItem(page, kTabControl), 3), "模板3");
    Screenshot(page, "praxot2v0b_inspection_page");
    // "模板2" is stored at once and opens after a restart.
    ASSERT_TRUE(plat::test::SelectTab(plat::GetDlgItem(page, kTabControl), 2));
    EXPECT_EQ(plat::IniReadString(settings, "TAB_PAGE", "VALUE"), "2");
    Restart();
    EXPECT_EQ(TabChosen(), 2);
    EXPECT_TRUE(plat::IsWindowVisible(VisibleTab()));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

void PraxoT2V0BInspection::RunWholeTab(const TabPath& p) {
    const VTab& t = p.tab;
    ASSERT_TRUE(OpenTab(t));
    EXPECT_EQ(Text(tab, 15007).rfind("0.000 ~ 100.000 ", 0), 0u) << Text(tab, 15007);
    for (int id : t.dates) EXPECT_TRUE(std::regex_match(Text(tab, id), std::regex(p.dateFormat))) << Text(tab, id);
    TypeFieldsAndChooseThreePoints();
    CollectRows(p.readings);
    // A reply without its loop current is a failed reading: the cell stays.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 1, 2));
    CollectV(0, 1, 7.0f);
    sim.ClearFaults();
    EXPECT_EQ(VCell(t.firstReading, 1), Number(p.readings[1][0]));
    ExpectOneError("错误: 读取当前电流值失败!");

    Click(tab, kCompute);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(VCell(t.errorColumn, r), p.errors[static_cast<size_t>(r)]) << r;
        if (t.hysteresisColumn >= 0) {
            EXPECT_EQ(VCell(t.hysteresisColumn, r), p.hysteresis[static_cast<size_t>(r)]) << r;
        }
    }
    EXPECT_EQ(Text(tab, kLargestError), p.largestError);
    if (t.hysteresisColumn >= 0) {
        EXPECT_EQ(Text(tab, kLargestHysteresis), p.largestHysteresis);
    }
    EXPECT_EQ(Text(tab, kVerdict), "合格");
    EXPECT_EQ(fs::exists(folder.Dir() + "curve.bmp"), t.curve);
    Screenshot(page, std::string("praxot2v0b_inspection_") + t.name + "_computed");

    // The page file and back into a changed tab.
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "batch");
    Click(tab, kSavePage);
    const std::string pageFile = folder.Dir() + "batch" + t.extension;
    ASSERT_TRUE(fs::exists(pageFile));
    for (const TypedField& f : t.typed) plat::SetWindowText(Item(f.id), "");
    ChoosePoints(10);
    plat::test::AnswerFileDialog(pageFile);
    Click(tab, kLoadPage);
    ExpectThreePointsLoaded();
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    CollectRows(p.readings);

    // The report: computed again, from the template of fixed name.
    const std::string report = folder.Dir() + "A1234_" + DeviceIdText() + ".docx";
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(report);
    Click(tab, kOutput);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].title, "保存");
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "A1234_" + DeviceIdText());
    ASSERT_TRUE(fs::exists(report));
    std::string xml;
    ASSERT_TRUE(plat::ReadZipEntry(report, "word/document.xml", xml));
    std::smatch left;
    EXPECT_FALSE(std::regex_search(xml, left, std::regex(">[^<]*(T[0-9]{3}|PVUNIT)"))) << left.str();
    // Every keyword's value: the fields typed, the grid of the rows in use,
    // the results and the date.
    std::vector<std::string> values;
    for (const TypedField& f : t.typed) values.push_back(f.text);
    for (int r = 0; r < 3; ++r)
        for (size_t c = 0; c < t.grid.size(); ++c) values.push_back(VCell(static_cast<int>(c), r));
    for (int id : {kAllowedError, kLargestError, kVerdict, t.dates[0], 15007}) values.push_back(Text(tab, id));
    if (t.hysteresisColumn >= 0) values.push_back(Text(tab, kLargestHysteresis));
    for (const std::string& value : values) EXPECT_NE(xml.find(XmlEscaped(value)), std::string::npos) << value;
    // The rows not in use print "/"; on V3 the header keyword T1005 holds
    // the accuracy, not the row-5 hysteresis "/" followed by "5".
    plat::WordDocument doc;
    ASSERT_EQ(doc.CreateFromTemplate(report), plat::WordError::None) << doc.ErrorDetail();
    const std::string text = doc.MainText();
    size_t slashes = 0;
    for (char ch : text) slashes += ch == '/';
    EXPECT_GE(slashes, (t.grid[0].size() - 3) * t.grid.size());
    if (t.index == 3) { EXPECT_EQ(text.find("/5"), std::string::npos); }
    std::string picture;
    EXPECT_EQ(plat::ReadZipEntry(report, "word/media/image1.bmp", picture), t.curve);

    // A missing template is named before the report's name is asked.
    fs::remove(folder.Dir() + "Template/" + p.templateName + ".dotx");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(tab, kOutput);
    EXPECT_TRUE(plat::test::FileDialogs().empty());
    ExpectOneError(std::string("错误: 未找到模板文件") + p.templateName + ".dotx");

    // The word processor of the tests opens the report.
    if (!pagee2e::HavePdfTools()) GTEST_SKIP() << "soffice, pdftotext or pdftoppm is not installed";
    const std::string png = plat::test::OutputDir() + "praxot2v0b_inspection_" + t.name + "_report_page1_" + GetParam();
    std::string whyNoPdf;
    const std::string pdfText = pagee2e::ReportPdfText(folder.Dir(), report, png, &whyNoPdf);
    ASSERT_FALSE(pdfText.empty()) << whyNoPdf;
    for (const std::string& value : {std::string("A1234"), Number(p.readings[1][0]), p.largestError, std::string("Li Wei")})
        EXPECT_NE(pdfText.find(value), std::string::npos) << value << "\n" << pdfText;
}

TEST_P(PraxoT2V0BInspection, NormalTabWholePath) {
    RunWholeTab({NormalTab(), "T1",
                 {{4.001f, 4.002f, 4.000f, 3.999f}, {12.004f, 11.990f, 12.010f, 11.990f}, {20.002f, 20.000f, 19.998f, 20.001f}},
                 {"0.002", "-0.010", "0.002"}, {"0.001", "0.020", "0.003"}, "-0.010", "0.020", R"(\d{4}/\d\d/\d\d)"});
}

TEST_P(PraxoT2V0BInspection, V1TabWholePath) {
    RunWholeTab({V1Tab(), "TemplateV1", {{4.001f, 3.998f}, {12.010f, 11.990f}, {20.002f, 19.999f}},
                 {"-0.002", "0.010", "0.002"}, {}, "0.010", "", R"(\d{4}/\d\d/\d\d)"});
}

TEST_P(PraxoT2V0BInspection, V2TabWholePath) {
    RunWholeTab({V2Tab(), "TemplateV2", {{4.001f, 4.002f}, {12.004f, 11.990f}, {20.000f, 19.998f}},
                 {"0.002", "-0.010", "-0.002"}, {"0.001", "0.014", "0.002"}, "-0.010", "0.014", R"(\d{4}/\d\d/\d\d)"});
}

TEST_P(PraxoT2V0BInspection, V3TabWholePath) {
    RunWholeTab({V3Tab(), "TemplateV3", {{4.001f, 4.002f}, {12.004f, 11.990f}, {20.000f, 19.998f}},
                 {"0.0020", "-0.0100", "-0.0020"}, {"0.0010", "0.0140", "0.0020"}, "-0.0100", "0.0140",
                 "\\d{4}年\\d\\d月\\d\\d日"});
}

INSTANTIATE_TEST_SUITE_P(Chinese, PraxoT2V0BInspection, ::testing::Values("CN"));

}  // namespace
