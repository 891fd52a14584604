// The Soreb_UNICODE review page and its information report against the
// simulated float transmitter: the identity shown with the model name of
// config.ini, the report's bytes in both modes and both languages, and
// reports cut short where a read fails.
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/ini.h"
#include "platform/text.h"
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kSave = 3001;

class SorebReview : public SorebPageTest {
protected:
    explicit SorebReview(bool level = false) : SorebPageTest(level) {}
    // The report's bytes with the minute of saving masked.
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
    void SetDeviceNames(const std::string& first, const std::string& second) {
        ASSERT_TRUE(plat::IniWriteStrings(folder.Dir() + "config.ini", "DEVICE", {{firstKey, first}, {secondKey, second}}));
    }
    // A dictionary text as the report's code page has it.
    std::string InReport(const std::string& key) { return plat::Utf8ToLegacy(Dict(key)); }
    std::string firstKey, secondKey;
};

TEST_P(SorebReview, ShowsTheIdentityAndWritesTheReport) {
    // Two points of a user calibration and a zero trim, as the report
    // finds them.
    Soreb([](sim::SorebDevice& d) {
        d.maker.trimFlags = 0x24;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {100.0f, 0.0f};
        d.maker.user[1] = {2900.0f, 100.0f};
        d.maker.zeroShift = 12.5f;
    });
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_FALSE(CommandsSince(from).empty());
    const std::string code = Text(page, 3008);
    ASSERT_EQ(code.size(), std::string("0000-0000-000000-000000").size()) << code;
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kSave)));
    EXPECT_EQ(Text(page, 17083), "Trimed by 2 points");
    EXPECT_EQ(Text(page, 17085), "Trimed");
    EXPECT_EQ(Text(page, 3017), "2.1") << "embedded version 0x21";
    EXPECT_EQ(Text(page, 3010), "") << "no [DEVICE] entry";
    Screenshot(page, "soreb_review_page");
    // Entering again with everything valid sends nothing.
    EXPECT_TRUE(ActAndSettle(page, [&] { ChooseInTree(6, 0); }).empty());

    // The model name: "0.000" under the first key falls back to the
    // second, then to the text of "未知".
    firstKey = code.substr(0, 4) + code.substr(5, 4) + code.substr(10, 2) + code.substr(14, 2);
    secondKey = code.substr(0, 4) + code.substr(5, 4) + code.substr(10, 2);
    SetDeviceNames("FLOAT-A", "FLOAT-B");
    ActAndSettle(page, [&] { ChooseInTree(6, 0); });
    EXPECT_EQ(Text(page, 3010), "FLOAT-A");
    SetDeviceNames("0.000", "FLOAT-X");
    ActAndSettle(page, [&] { ChooseInTree(6, 0); });
    EXPECT_EQ(Text(page, 3010), "FLOAT-X");
    SetDeviceNames("0.000", "0.000");
    ActAndSettle(page, [&] { ChooseInTree(6, 0); });
    EXPECT_EQ(Text(page, 3010), Dict("未知"));

    from = sim.Requests().size();
    const std::string report = Save(page, "report.inf");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ExpectGolden("soreb_review_report_flow", report);
    EXPECT_EQ(report.substr(0, 3) == "\xEF\xBB\xBF", false) << "no byte-order mark";
    EXPECT_NE(report.find("\r\n"), std::string::npos);
}

TEST_P(SorebReview, AFailedReadCutsItsSectionAndSaysSo) {
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    // Whichever section a read fails in, the report ends with the work
    // and basic headers and the damping line, and the failure is told.
    struct Case {
        const char* name;
        sim::Fault fault;
    };
    const Case cases[] = {
        {"identity", sim::Fault(sim::FaultKind::NoReply, 3, 13)},
        {"work parameters", sim::Fault(sim::FaultKind::NoReply, 3, 144)},
        {"basic settings", sim::Fault(sim::FaultKind::NoReply, 3, 162)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.InjectFault(c.fault);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const std::string report = Save(page, "cut.inf");
        ASSERT_GT(report.size(), 8u);
        EXPECT_NE(report.find("------Work Parameter------"), std::string::npos);
        EXPECT_NE(report.find("------Basic Setting------"), std::string::npos);
        EXPECT_EQ(report.substr(report.size() - 5), "0 s\r\n") << "ends with the damping";
        EXPECT_EQ(report.find("3.6mA"), std::string::npos);
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
        sim.ClearFaults();
    }
}

TEST_P(SorebReview, AFailedPointOrZeroReadEndsTheReportWhereItFailed) {
    // Three points and a zero trim: each later read ends the report at its
    // own place, the point table's closing blank line kept.
    Soreb([](sim::SorebDevice& d) {
        d.maker.trimFlags = 0x24;
        d.maker.userPointCount = 3;
        d.maker.user[0] = {100.0f, 0.0f};
        d.maker.user[1] = {1500.0f, 50.0f};
        d.maker.user[2] = {2900.0f, 100.0f};
        d.maker.zeroShift = 12.5f;
    });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    const std::string header = InReport("采集值,   标定值") + "\r\n";
    const std::string zeroHeader = InReport("------零点校准------");
    const std::string trimmed = InReport("零点校准: 已校准") + "\r\n";
    struct Case {
        const char* name;
        sim::Bytes prefix;  // of the failing 202 request
        size_t rows;        // point rows written
        std::string ending;
    };
    const Case cases[] = {
        {"first point", Guarded({0x05, 0x00}), 0, header + "\r\n"},
        {"last point", Guarded({0x05, 0x02}), 2, "\r\n\r\n"},
        {"zero trim value", Guarded({0x09}), 3, trimmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, c.prefix));
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const std::string report = Save(page, "cut.inf");
        ASSERT_GE(report.size(), c.ending.size());
        EXPECT_EQ(report.substr(report.size() - c.ending.size()), c.ending);
        size_t rows = 0;
        for (size_t at = report.find("|   "); at != std::string::npos; at = report.find("|   ", at + 1)) ++rows;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(report.find(zeroHeader) != std::string::npos, c.rows == 3) << "the zero section after the table";
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
        sim.ClearFaults();
    }
    // The short report replaced the file through a temporary: nothing else
    // is left in the folder.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder.Dir()))
        if (e.path().filename().string().rfind("cut.inf", 0) == 0) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"cut.inf"});
    // The full report after the faults: all three rows and the shift.
    plat::test::ClearRecords();
    const std::string whole = Save(page, "cut.inf");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    const size_t at = whole.find(trimmed);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(whole.size(), at + trimmed.size()) << "the shift line follows";
    EXPECT_NE(whole.find("2900"), std::string::npos) << "the last row";
}

class SorebLevelReview : public SorebReview {
protected:
    SorebLevelReview() : SorebReview(true) {}
};

TEST_P(SorebLevelReview, LevelReport) {
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    const std::string report = Save(page, "level.inf");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ExpectGolden("soreb_review_report_level", report);
}

TEST_P(SorebLevelReview, AFailedFloatReadEndsTheLevelParameters) {
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, Guarded({0x41})));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::string report = Save(page, "level_cut.inf");
    const size_t work = report.find("------Work Parameter------");
    ASSERT_NE(work, std::string::npos);
    EXPECT_EQ(report.find(InReport("被测液体密度"), work), std::string::npos) << "no level line after the failed read";
    EXPECT_NE(report.find("------Basic Setting------"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 5), "0 s\r\n") << "ends with the damping";
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebReview, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, SorebLevelReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
