// The CirnTV70 review page end to end: the program over a pseudo-terminal
// to the simulated CirnTV70, CirnTV70.so loaded with the dynamic loader.
// The report of a trimmed device against golden files, the report read's
// commands and progress total, and a failed read that writes no report.
#include <algorithm>

#include "cirntv70_device.h"
#include "cirntv_review_trims.h"
#include "marbolt/maker_values.h"
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class CirnTV70Review : public PluginPageTest {
protected:
    CirnTV70Review() : PluginPageTest("CirnTV70") {}
    plat::HWND OpenReview() { return Open(6, 0); }
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<sim::CirnTV70Device>(std::forward<F>(f));
    }
};

// The review trims (a two-point user trim among them) and a 3.6 mA low
// alarm.
void TrimForReport(sim::CirnTV70Device& d) {
    ApplyCirnReviewTrims(d);
    d.maker.alarmLowMa = 3.6f;
    d.state.message = "CIRNTV70 REVIEW";
}

TEST_P(CirnTV70Review, ReportMatchesTheGoldenFileAndReadsThisModelsCommands) {
    sim.SetTimeRunning(false);
    Cirn([](sim::CirnTV70Device& d) {
        TrimForReport(d);
        return 0;
    });
    const plat::HWND page = OpenReview();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "cirn_report";
    const size_t before = sim.Requests().size();
    ui.Clear();
    ASSERT_TRUE(SaveReview(page, path));
    ASSERT_TRUE(std::filesystem::exists(path + ".inf"));
    const std::vector<int> sent = CommandsSince(before);
    for (int absent : {166, 164, 184, 233}) EXPECT_EQ(Count(sent, absent), 0u) << absent;
    EXPECT_EQ(Count(sent, 189), 1u);
    EXPECT_EQ(sent.back(), 128);
    // The output rate is read with the sensor front end.
    const auto log = sim.Requests();
    EXPECT_TRUE(std::any_of(log.begin() + static_cast<long>(before), log.end(), [](const sim::ReceivedRequest& r) {
        return r.command == 202 && r.data.size() > 2 && r.data[2] == 0x43;
    }));
    // 22 + linearisation 3 + 2, compensation 2 x 3 + 3, user trim 2 + 2,
    // the three single trims.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 22u + 5 + 9 + 4 + 3);
    ExpectGoldenReport(ReadBytes(path + ".inf"), "cirntv70_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "cirntv70_review_page");
}

// A read of the report that fails at 189, or at the flags or the cut-off
// read after it, writes no report.
TEST_P(CirnTV70Review, AFailedReadAfterTheTablesWritesNoReport) {
    const plat::HWND page = OpenReview();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    struct Case {
        const char* name;
        sim::Fault fault;
    };
    sim::Fault cutoff(sim::FaultKind::Refuse, 1, 202, 64);
    cutoff.dataPrefix = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 0x0A};
    const Case cases[] = {{"189", sim::Fault(sim::FaultKind::Refuse, 1, 189, 64)}, {"the cut-off", cutoff}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Dir() + "failed_" + std::to_string(n++);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        sim.InjectFault(c.fault);
        const size_t before = sim.Requests().size();
        ASSERT_TRUE(SaveReview(page, path));
        sim.ClearFaults();
        EXPECT_FALSE(std::filesystem::exists(path + ".inf"));
        EXPECT_NE(Count(CommandsSince(before), 162), 0u);
        EXPECT_EQ(Count(CommandsSince(before), 128), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Review, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
