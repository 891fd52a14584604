// The LurqV30 review page end to end: the program over a pseudo-terminal to
// the simulated LurqV30, LurqV30.so loaded with the dynamic loader. The
// report of a trimmed device in centimetres against golden files (no
// sensor-configuration section: the linearisation follows the device
// information), the report read's commands, and a report that cannot be
// written.
#include <algorithm>

#include "../plugincore/review_trims.h"
#include "lurqv30_device.h"
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class LurqV30Review : public PluginPageTest {
protected:
    LurqV30Review() : PluginPageTest("LurqV30") {}
    plat::HWND OpenReview() { return Open(6, 1); }
    template <class F>
    auto Lurq(F&& f) {
        return DeviceAs<sim::LurqV30Device>(std::forward<F>(f));
    }
};

// Every trim (the device's values in mm), a 2 x 3 compensation, the range
// in centimetres, the cut-off switched on.
void TrimForReport(sim::LurqV30Device& d) {
    pagetest::ApplyReviewTrims(d.maker);
    sim::MakerState& m = d.maker;
    m.pressurePointCount = 3;
    m.trimDirections = 0x10;
    d.state.rangeUnit = 48;
    d.state.message = "LURQV30 REVIEW";
}

TEST_P(LurqV30Review, ReportHasNoSensorSectionAndMatchesTheGoldenFile) {
    sim.SetTimeRunning(false);
    Lurq([](sim::LurqV30Device& d) {
        TrimForReport(d);
        return 0;
    });
    const plat::HWND page = OpenReview();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "lurq_report";
    const size_t before = sim.Requests().size();
    ui.Clear();
    ASSERT_TRUE(SaveReview(page, path));
    ASSERT_TRUE(std::filesystem::exists(path + ".inf"));
    const std::vector<int> sent = CommandsSince(before);
    for (int absent : {166, 189, 233}) EXPECT_EQ(Count(sent, absent), 0u) << absent;
    EXPECT_EQ(Count(sent, 184), 1u);
    EXPECT_EQ(sent.back(), 128);
    const std::string bytes = ReadBytes(path + ".inf");
    const std::string text = plat::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                                              (bytes.size() - 2) / 2));
    EXPECT_EQ(text.find("Sensor Configuration"), std::string::npos);
    EXPECT_EQ(text.find(Dict("REVIEW_DLG_MSG_S60")), std::string::npos);
    // The range lines, then the linearisation directly.
    const std::string linearisation = plat::WithLineBreaks(Dict("REVIEW_DLG_MSG_S22"));
    EXPECT_NE(text.find(" cm\n\n\n" + linearisation), std::string::npos);
    ExpectGoldenReport(bytes, "lurqv30_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "lurqv30_review_page");
}

// A folder that does not exist: the message names the path, no file.
TEST_P(LurqV30Review, AReportThatCannotBeWrittenIsReportedWithItsPath) {
    const plat::HWND page = OpenReview();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "no such folder/report.inf";
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_TRUE(SaveReview(page, path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(LastBoxText(), plat::SafeFormat(Dict("REVIEW_DLG_MSG_S0"), path));
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Review, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
