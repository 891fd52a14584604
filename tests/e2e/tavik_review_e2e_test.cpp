// The Tavik_UNICODE review page and its information report against the
// simulated capacitive transmitter: the trim states on the page, the save
// button once a read succeeded, the report's bytes in both languages (the
// levels in the range unit, always 15 linearisation rows), and reports cut
// short where a read fails, each told as "send_failed".
#include <fstream>
#include <regex>

#include "platform/text.h"
#include "tavik_fixture.h"

namespace pagee2e {
namespace {

constexpr int kSave = 3001;

class TavikReview : public TavikPageTest {
protected:
    static std::string Masked(const std::string& bytes) {
        return std::regex_replace(bytes, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"), "YYYY-MM-DD hh:mm");
    }
    std::string Save(plat::HWND page, const std::string& name) {
        const std::string path = folder.Dir() + name;
        std::remove(path.c_str());
        plat::test::AnswerFileDialog(path);
        ClickAndSettle(page, kSave);
        return ReadBytes(path);
    }
    void ExpectGolden(const std::string& name, const std::string& bytes) {
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + name + "_" + GetParam() + ".inf";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << Masked(bytes);
        EXPECT_EQ(Masked(bytes), ReadBytes(golden)) << golden;
    }
    // The rows of the capacitance points and of the linearisation table.
    static size_t Rows(const std::string& report) {
        size_t n = 0;
        for (size_t at = report.find("|   "); at != std::string::npos; at = report.find("|   ", at + 1)) ++n;
        return n;
    }
    // A linearised transmitter with its upper limit and zero calibrated, in
    // metres, with a capacitance calibration.
    void Calibrate() {
        Tavik([](sim::TavikDevice& d) {
            d.level.levelWobbleMm = 0.0;
            d.state.rangeUnit = 45;
            d.maker.trimFlags = 0x29;
            d.maker.linePointCount = 4;
            for (size_t k = 0; k < 15; ++k)
                d.maker.line[k] = {static_cast<float>(20.0 + 4.0 * k), static_cast<float>(150.0 * k)};
            d.maker.upper1 = 1180.0f;
            d.maker.upper2 = 1200.0f;
            d.maker.zeroShift = 2.5f;
            d.calibration.probe.capPointCount = 2;
            d.calibration.probe.capPoints = {{{22.5f, 20.0f}, {101.25f, 100.0f}}};
        });
    }
};

TEST_P(TavikReview, ShowsTheTrimStatesAndWritesTheReport) {
    Calibrate();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 17083), "Trimed by 4 points");
    EXPECT_EQ(Text(page, 17084), plat::SafeFormat(Dict("print73"), 2));
    EXPECT_EQ(Text(page, 17087), plat::SafeFormat(Dict("high_trimed"), Dict("low_not_trimed")));
    EXPECT_EQ(Text(page, 17085), "Trimed");
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kSave))) << "offered once a read succeeded";
    Screenshot(page, "tavik_review_page");

    const std::string report = Save(page, "report.inf");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ExpectGolden("tavik_review_report", report);
    EXPECT_NE(report.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    // Always 15 rows however many points the count names; a level of
    // 1200 mm in metres, padded to 12 characters in the table.
    EXPECT_NE(report.find("1.180000,   1.200000\r\n"), std::string::npos);
    EXPECT_NE(report.find("|   0.150000    \r\n"), std::string::npos);
    EXPECT_NE(report.find("|   2.100000    \r\n"), std::string::npos);
    EXPECT_EQ(Rows(report), 2u + 15u);
}

TEST_P(TavikReview, AFailedReadCutsTheReportAndSaysSo) {
    Calibrate();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    // A failed 13: lines 1 to 11, the basic settings' header, nothing else.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 13));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    std::string report = Save(page, "cut.inf");
    EXPECT_EQ(report.substr(report.size() - 29), "\r\n------Basic Setting------\r\n");
    EXPECT_EQ(report.find(plat::Utf8ToLegacy(Dict("阻尼: %f s")).substr(0, 4)), std::string::npos);
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    sim.ClearFaults();

    // A failed point read ends the rows and closes their section.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, sim::Bytes{0x5A, 0xC3, 0x04, 0x02}));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    report = Save(page, "rows.inf");
    EXPECT_EQ(Rows(report), 2u + 2u) << "the capacitance points and linearisation points 0 and 1";
    EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
    EXPECT_EQ(report.find("------上下限校准------"), std::string::npos);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    sim.ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
