// The Tromek verification report page through the real program path: the
// points read from the simulated displacer transmitter row by row, the
// pass rule, the error curve ("curve.bmp"), the layout files and the
// report from the word template.
#include <algorithm>
#include <filesystem>

#include "office_check.h"
#include "platform/ini.h"
#include "platform/word_document.h"
#include "plugin_screens_fixture.h"
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

namespace fs = std::filesystem;

constexpr int kPointCount = 19092, kDistribute = 19051, kCompute = 19056, kReport = 19052, kSaveLayout = 19054,
              kLoadLayout = 19055, kAccuracy = 12088, kResult = 30154, kHeading = 15011, kVerifier = 30166;
constexpr int kPercent[11] = {12090, 30094, 30095, 30096, 30097, 30098, 30099, 30100, 30101, 30102, 30103};
constexpr int kTheoretical[11] = {12091, 12104, 12105, 12106, 12107, 12108, 12109, 12110, 19026, 19027, 30104};
constexpr int kMeasured[11] = {17022, 17023, 17024, 19036, 19037, 19038, 19039, 19040, 19041, 19042, 30105};
constexpr int kCurrent[11] = {19028, 19029, 19030, 2018, 12099, 12100, 12101, 12102, 12103, 2019, 30106};
constexpr int kError[11] = {30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142, 30143, 30108};
constexpr int kRowButton[11] = {18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411, 18412};

// A pixel of a 24-bit bottom-up BMP (blue, green, red).
uint32_t PixelAt(const std::string& bmp, int x, int y) {
    const int width = 690, height = 210, stride = (width * 3 + 3) / 4 * 4;
    const size_t at = 54 + static_cast<size_t>((height - 1 - y) * stride + 3 * x);
    return uint8_t(bmp.at(at)) | uint8_t(bmp.at(at + 1)) << 8 | uint8_t(bmp.at(at + 2)) << 16;
}

class TromekInspection : public TromekPageTest {
protected:
    plat::HWND InspectionPage() {
        const plat::HWND page = Open(5, 0);
        if (page) WaitFor([&] { return !Text(page, 15014).empty() && Settled(); });
        return page;
    }
    // n points; row r read with the level at its percentage plus r times
    // offsetMm (each millimetre is 0.125 % of the 16 mA span on 800 mm).
    void ReadRows(plat::HWND page, int n, double offsetMm) {
        Select(page, kPointCount, n - 2);
        plat::PumpMessages(50);
        for (int r = 0; r < n; ++r) {
            const double p = plat::ParseDouble(Text(page, kPercent[r])) / 100.0;
            Tromek([&](sim::TromekDevice& d) {
                d.level.float1Mm = 800.0 * p + offsetMm * r;
                return 0;
            });
            Click(page, kRowButton[r]);
            plat::PumpMessages(20);
        }
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
    void SetUp() override {
        TromekPageTest::SetUp();
        if (HasFatalFailure()) return;
        fs::copy(fs::path(MARBOLT_APP_DIR) / "Template", folder.Dir() + "Template");
        Tromek([](sim::TromekDevice& d) {
            d.level.levelWobbleMm = 0.0;
            return 0;
        });
    }
};

// The header's label edits show their captions whole ("Instrument number").
TEST_P(TromekInspection, HeaderLabelsShowTheirCaptionsWhole) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15013), Dict("仪表编号"));
    std::vector<std::string> cut;
    for (const std::string& c : plat::test::CutTexts(page, true))
        for (int label : {12120, 12121, 12087, 15013, 15015, 15016, 15023, 15026})
            if (c.rfind(std::to_string(label) + " ", 0) == 0) cut.push_back(c);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// The grid's column heads, the row buttons' among them, stand clearly
// apart on their line in every language ("Снять" and "Погрешность" do not
// read as one phrase): at least 12 pixels between one head's text and the
// next.
TEST_P(TromekInspection, ColumnHeadsStandClearlyApart) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    auto dc = plat::DC::CreateMemory(1, 1);
    int previousRight = -1;
    std::string previous;
    for (int id : {18232, 3008, 3009, 18226, 18228, 18231, 18237}) {
        const plat::HWND head = plat::GetDlgItem(page, id);
        ASSERT_TRUE(head) << id;
        const std::string text = plat::GetWindowText(head);
        dc->SelectFont(plat::GetWindowFont(head));
        const int width = dc->GetTextExtent(text).cx;
        const plat::RECT at = plat::GetWindowRectInParent(head);
        const int left = at.left + (at.right - at.left - width) / 2;
        if (previousRight >= 0) {
            EXPECT_GE(left - previousRight, 12) << "\"" << previous << "\" and \"" << text << "\"";
        }
        previousRight = left + width;
        previous = text;
    }
}

// Straight to the page after the connect: the report's save dialog speaks
// the chosen language, proposes the name of the device ID and lists the
// type it writes (.docx) first.
TEST_P(TromekInspection, ReportSaveDialogNamesTheDeviceAndOffersTheDocxFirst) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    const uint32_t id = Tromek([](sim::TromekDevice& d) { return d.identity.deviceId; });
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog("");
    Click(page, kReport);
    plat::PumpMessages(100);
    const std::vector<plat::test::ShownFileDialog> dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].title, Dict("save"));
    EXPECT_EQ(dialogs[0].initialName, plat::SafeFormat("Report_%06X", id));
    EXPECT_EQ(dialogs[0].defaultExt, "docx");
    const std::vector<plat::FileFilter> types = plat::ParseFileFilter(dialogs[0].filter);
    ASSERT_EQ(types.size(), 2u) << dialogs[0].filter;
    EXPECT_EQ(types[0].patterns, std::vector<std::string>{"*.docx"});
    EXPECT_EQ(types[1].patterns, std::vector<std::string>{"*.doc"});
    if (GetParam() != std::string("CN")) { EXPECT_FALSE(screens::HasCjk(dialogs[0].title + dialogs[0].filter)); }
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

TEST_P(TromekInspection, FivePointsPassAndFailWithTheirCurveAndReport) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    // The range and the column heads name the unit alike, in the language.
    EXPECT_EQ(Text(page, 15014), "0.000 ~ 800.000 " + Dict("mm"));
    EXPECT_EQ(Text(page, 30181), "(" + Dict("mm") + ")");
    EXPECT_EQ(Text(page, 30182), "(" + Dict("mA") + ")");
    EXPECT_EQ(Text(page, 3008), Dict("理论液位"));
    ReadRows(page, 5, 0.8);
    EXPECT_EQ(Text(page, kPercent[1]), "25.000");
    EXPECT_EQ(Text(page, kPercent[4]), "100.000");
    EXPECT_EQ(Text(page, kTheoretical[1]), "200.000");
    EXPECT_EQ(Text(page, kMeasured[1]), "200.800");
    EXPECT_EQ(Text(page, kCurrent[1]), "8.0000");
    EXPECT_EQ(Text(page, kError[1]), "0.1000");
    EXPECT_EQ(Text(page, kError[4]), "0.4000");
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kPercent[5])));
    EXPECT_TRUE(Text(page, kPercent[5]).empty());

    // The largest error 0.4 % against the accuracy: equal passes, whatever
    // the sign; below it fails.
    for (const auto& [accuracy, pass] : {std::pair{"0.5", true}, {"0.4", true}, {"-0.4", true}, {"0.35", false}}) {
        Type(page, kAccuracy, accuracy);
        Click(page, kCompute);
        plat::PumpMessages(50);
        EXPECT_EQ(Text(page, kResult), Dict(pass ? "合格" : "不合格")) << accuracy;
    }
    Type(page, kAccuracy, "0.5");
    plat::test::RecordPaintedTexts(true);
    Click(page, kCompute);
    plat::PumpMessages(50);
    // The page and the file below show the curve's titles in the chosen language.
    const std::vector<std::string> painted = plat::test::PaintedTexts(page);
    plat::test::RecordPaintedTexts(false);
    const auto shows = [&](const std::string& text) {
        return std::find_if(painted.begin(), painted.end(), [&](const std::string& p) {
                   return p.size() >= text.size() && p.compare(p.size() - text.size(), text.size(), text) == 0;
               }) != painted.end();
    };
    EXPECT_TRUE(shows(Dict("理论输出值(mA)"))) << ::testing::PrintToString(painted);
    if (GetParam() != std::string("CN")) { EXPECT_FALSE(shows("理论输出值(mA)")) << ::testing::PrintToString(painted); }
    // The curve: every point a dot at its pixel (4 mA on the "4.0" tick,
    // the largest error at the top).
    const std::string bmp = ReadBytes(folder.Dir() + "curve.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2072u * 210u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const int xs[5] = {200, 300, 400, 500, 600};
    for (int i = 0; i < 5; ++i) {
        const int y = static_cast<int>(180 - (0.1 * i + 0.4) * 160 / 0.8);
        EXPECT_EQ(PixelAt(bmp, xs[i], y), 0u) << i;
    }
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/tromek_curve" +
                               (GetParam() == std::string("CN") ? "" : std::string("_") + GetParam()) + ".bmp";
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) fs::copy_file(folder.Dir() + "curve.bmp", golden, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(bmp == ReadBytes(golden)) << golden;
    // The computation keeps the page in tromek.ini.
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "tromek.ini", "COMBO", "19092"), "5");
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "tromek.ini", "TEXT", "12088"), "0.5");
    Screenshot(page, "tromek_inspection");

    // The report: every keyword replaced, the empty cells of the unused rows
    // "/", the result and the template's own texts in the chosen language.
    Type(page, kHeading, "Displacer check");
    Type(page, kVerifier, "Li Wei");
    const std::string report = folder.Dir() + "report.docx";
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(report);
    Click(page, kReport);
    plat::PumpMessages(100);
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    ASSERT_TRUE(fs::exists(report));
    plat::WordDocument doc;
    ASSERT_EQ(doc.CreateFromTemplate(report), plat::WordError::None);
    const std::string text = doc.MainText();
    for (const char* keyword : {"T0", "T75", "T76", "T77", "T78", "T79", "T80", "DISPLAY", "PVUNIT"})
        EXPECT_EQ(text.find(keyword), std::string::npos) << keyword << "\n" << text;
    for (const std::string& value : {std::string("Displacer check"), std::string("Li Wei"), Dict("合格"),
                                     Dict("理论液位") + "(" + Dict("mm") + ")", std::string("200.800"), std::string("0.4000")})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    const bool chinese = GetParam() == std::string("CN");
    const char* const kTemplateTexts[] = {"一、仪表信息", "精度", "二、检定数据", "理论电流(mA)", "误差(%)",
                                          "三、误差曲线", "四、结论", "检定员", "日期"};
    if (chinese) {
        for (const char* literal : kTemplateTexts) EXPECT_NE(text.find(literal), std::string::npos) << literal;
    } else {
        for (const char* key : {"TROMEK_REPORT_INFORMATION", "TROMEK_REPORT_ERROR", "TROMEK_REPORT_VERIFIER"})
            EXPECT_NE(text.find(Dict(key)), std::string::npos) << key << "\n" << text;
        std::string xml;
        ASSERT_TRUE(plat::ReadZipEntry(report, "word/document.xml", xml));
        EXPECT_FALSE(screens::HasCjk(xml)) << text;
    }
    size_t slashes = 0;
    for (char ch : text) slashes += ch == '/';
    EXPECT_GE(slashes, 6u * 5u);  // rows 5 to 10, columns 0 and 2 to 5
    std::string picture;
    ASSERT_TRUE(plat::ReadZipEntry(report, "word/media/image1.bmp", picture));
    EXPECT_TRUE(picture == bmp);

    if (!HavePdfTools()) GTEST_SKIP() << "soffice, pdftotext or pdftoppm is not installed";
    const std::string png = plat::test::OutputDir() + "tromek_inspection_report_page1_" + GetParam();
    std::string whyNoPdf;
    const std::string pdfText = ReportPdfText(folder.Dir(), report, png, &whyNoPdf);
    ASSERT_FALSE(pdfText.empty()) << whyNoPdf;
    for (const char* value : {"Displacer check", "Li Wei", "200.800", "0.4000"})
        EXPECT_NE(pdfText.find(value), std::string::npos) << value << "\n" << pdfText;
    if (chinese) EXPECT_NE(pdfText.find("一、仪表信息"), std::string::npos) << pdfText;
    else EXPECT_FALSE(screens::HasCjk(pdfText)) << pdfText;
}

// Eleven points: the curve shows the eleventh too; all errors 0 lie on
// the horizontal axis.
TEST_P(TromekInspection, ElevenFlatPointsAreAllDrawnOnTheAxis) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    ReadRows(page, 11, 0.0);
    EXPECT_EQ(Text(page, kPercent[1]), "10.000");
    EXPECT_EQ(Text(page, kError[10]), "0.0000");
    Type(page, kAccuracy, "0.5");
    Click(page, kCompute);
    plat::PumpMessages(50);
    EXPECT_EQ(Text(page, kResult), Dict("合格"));
    const std::string bmp = ReadBytes(folder.Dir() + "curve.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2072u * 210u);
    for (int i = 0; i < 11; ++i) {
        const int x = static_cast<int>((4.0 + 1.6 * i) * 25 + 100);
        EXPECT_EQ(PixelAt(bmp, x, 98), 0u) << i;  // the dot above the axis line
    }
}

TEST_P(TromekInspection, LayoutFilesRoundTrip) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    Select(page, kPointCount, 2);  // 4 points
    Type(page, kHeading, "Heading A");
    Type(page, 12120, "Tag");
    Type(page, kPercent[3], "90.000");
    // A name typed without the extension gets it.
    const std::string chosen = folder.Dir() + "Template/bench";
    plat::test::AnswerFileDialog(chosen);
    Click(page, kSaveLayout);
    plat::PumpMessages(50);
    const std::string path = chosen + ".ftpl";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(plat::IniReadString(path, "TEXT", "15011"), "Heading A");
    EXPECT_EQ(plat::IniReadString(path, "TEXT", "30096"), "90.000");
    EXPECT_EQ(plat::IniReadString(path, "COMBO", "19092"), "4");

    Select(page, kPointCount, 0);
    Type(page, kHeading, "");
    Type(page, 12120, "");
    plat::test::AnswerFileDialog(path);
    Click(page, kLoadLayout);
    plat::PumpMessages(50);
    EXPECT_EQ(Text(page, kHeading), "Heading A");
    EXPECT_EQ(Text(page, 12120), "Tag");
    EXPECT_EQ(Text(page, kPercent[3]), "90.000");
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kPercent[3])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kPercent[4])));

    // A layout kept from another bench: six points, the percentages
    // restored, the rows above them closed.
    const std::string kept = folder.Dir() + "Template/kept.ftpl";
    fs::copy_file(std::string(MARBOLT_TEST_DATA_DIR) + "/tromek_layout.ftpl", kept);
    plat::test::AnswerFileDialog(kept);
    Click(page, kLoadLayout);
    plat::PumpMessages(50);
    EXPECT_EQ(Text(page, kHeading), "Displacer verification");
    EXPECT_EQ(Text(page, kVerifier), "Li Wei");
    EXPECT_EQ(Text(page, kPercent[5]), "100.000");
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRowButton[5])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRowButton[6])));

    // A file that is not there.
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "Template/none.ftpl");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kLoadLayout);
    plat::PumpMessages(50);
    EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Dict("错误: 未找到界面数据文件%s."),
                                                                 folder.Dir() + "Template/none.ftpl")});
}

TEST_P(TromekInspection, MissingInputAndFailedReadsLeaveThePage) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    const auto boxOf = [&](int id) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, id);
        plat::PumpMessages(50);
        return Boxes();
    };
    EXPECT_EQ(boxOf(kDistribute), std::vector<std::string>{Dict("错误: 请首先选择检定点数!")});
    Select(page, kPointCount, 1);  // 3 points
    plat::PumpMessages(50);
    Type(page, kPercent[0], "");
    EXPECT_EQ(boxOf(kRowButton[0]), std::vector<std::string>{Dict("错误: 百分比数据不能为空!")});
    EXPECT_EQ(boxOf(kCompute), std::vector<std::string>{Dict("错误: 检验数据不能为空!")});
    // A read that gets no answer changes nothing in the row.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 10, 1));
    EXPECT_EQ(boxOf(kRowButton[1]), std::vector<std::string>{Dict("错误: 检验数据读取失败!")});
    EXPECT_TRUE(Text(page, kMeasured[1]).empty());
}

// A row read while an operation of the plug-in runs (the monitor's loop)
// is refused: it neither waits for the loop nor talks beside it.
TEST_P(TromekInspection, ARowReadIsRefusedWhileAnOperationRuns) {
    const plat::HWND page = InspectionPage();
    ASSERT_TRUE(page);
    Select(page, kPointCount, 0);
    plat::PumpMessages(50);
    ASSERT_TRUE(Open(4, 0));
    ASSERT_TRUE(WaitFor([] { return !Settled(); }));
    plat::test::ClearRecords();
    plat::test::Click(plat::GetDlgItem(page, kRowButton[0]));
    plat::PumpMessages(50);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Text(page, kMeasured[0]).empty());
    ASSERT_TRUE(OpenLeavingALoop(5, 0));
    AwaitSettled();
    Click(page, kRowButton[0]);
    plat::PumpMessages(50);
    EXPECT_FALSE(Text(page, kMeasured[0]).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekInspection, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
