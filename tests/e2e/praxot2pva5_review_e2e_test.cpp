// The PraxoT2PVA5 review page end to end: the report of a trimmed device
// against golden files in Chinese, English and Russian, the report read's
// commands (239 for the coefficient block, 128 last) and progress, and the
// model name of the link-file section of the third and eighth version byte.
#include <algorithm>
#include <regex>

#include "../plugincore/review_trims.h"
#include "page_e2e_fixture.h"
#include "praxot2pva5_device.h"

namespace pagee2e {
namespace {

class PraxoT2PVA5Review : public PluginPageTest {
protected:
    PraxoT2PVA5Review() : PluginPageTest("PraxoT2PVA5") {}
    template <class F>
    auto PVA5(F&& f) {
        return DeviceAs<sim::PraxoT2PVA5Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT2PVA5Review, ReportMatchesTheGoldenFileAndReadsThisModelsCommands) {
    sim.SetTimeRunning(false);
    PVA5([](sim::PraxoT2PVA5Device& d) {
        pagetest::ApplyReviewTrims(d.maker);
        d.maker.excitationKind = 1;  // neither kind: the report says so
        d.state.message = "PRAXOT2PVA5 REVIEW";
        return 0;
    });
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(page, 3010), "PraxoT2PVA5");
    const std::string path = folder.Dir() + "pva5_report";
    plat::test::AnswerFileDialog(path);
    const size_t before = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Settled(); }));
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(Count(sent, 20), 0u);
    EXPECT_EQ(Count(sent, 239), 1u);
    EXPECT_EQ(Count(sent, 189), 1u);
    EXPECT_EQ(sent.back(), 128);
    const auto log = sim.Requests();
    const auto coefficient = std::find_if(log.begin() + static_cast<long>(before), log.end(),
                                          [](const auto& r) { return r.command == 239; });
    ASSERT_NE(coefficient, log.end());
    EXPECT_EQ(coefficient->data, (sim::Bytes{marbolt::maker::kGuard238[0], marbolt::maker::kCoefficientBlockSelector}));
    // 22 + linearisation 3 + 2, compensation 2 + 3 + 3 * 2, user trim 2 + 2,
    // three single trims.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 45u);
    const std::string report = ReadBytes(path + ".inf");
    EXPECT_EQ(report.find('\r'), std::string::npos);
    ExpectGoldenReport(report, "praxot2pva5_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "praxot2pva5_review_page");
}

// The name comes from the section of the third and eighth version byte
// alone: without a NAME there the page shows none, whatever the
// three-field section holds.
TEST_P(PraxoT2PVA5Review, WithoutANameInItsSectionThePageShowsNone) {
    const std::string file = "Driver/00000001/Device.link";
    std::string link = ReadBytes(fs::path(MARBOLT_APP_DIR) / file);
    link = std::regex_replace(link, std::regex("\\[60A760D5080A\\]\nNAME=[^\n]*\n"), "[60A760D5080A]\n");
    link = std::regex_replace(link, std::regex("\\[60A760D508\\]\n"), "[60A760D508]\nNAME=Other\n");
    folder.Write(file, link);
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(page, 3010), "");
    EXPECT_FALSE(Text(page, 3008).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2PVA5Review, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
