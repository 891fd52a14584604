// The PraxoT2V0B review page end to end: the program over a pseudo-terminal
// to the simulated PraxoT2V0B, PraxoT2V0B.so loaded with the dynamic
// loader. The report of a trimmed device against golden files, the report
// read's commands and progress, and the model name from the link file's
// four-field section, else its three-field one.
#include <algorithm>
#include <regex>

#include "../plugincore/review_trims.h"
#include "page_e2e_fixture.h"
#include "praxot2v0b_device.h"

namespace pagee2e {
namespace {

class PraxoT2V0BReview : public PluginPageTest {
protected:
    PraxoT2V0BReview() : PluginPageTest("PraxoT2V0B") {}
    // The review page's group: after the inspection group in Chinese.
    plat::HWND OpenReview() { return Open(GetParam() == "CN" ? 7 : 6, 1); }
    template <class F>
    auto T2(F&& f) {
        return DeviceAs<sim::PraxoT2V0BDevice>(std::forward<F>(f));
    }
    // The program folder's link file with its two sections of this model
    // holding the given names (empty: no NAME key).
    void LinkNames(const std::string& fourField, const std::string& threeField) {
        const std::string file = "Driver/00000001/Device.link";
        std::string link = ReadBytes(fs::path(MARBOLT_APP_DIR) / file);
        link = std::regex_replace(link, std::regex("\\[60A760A60505\\]\nNAME=[^\n]*\n"),
                                  "[60A760A60505]\n" + (fourField.empty() ? "" : "NAME=" + fourField + "\n"));
        link = std::regex_replace(link, std::regex("\\[60A760A605\\]\n"),
                                  "[60A760A605]\n" + (threeField.empty() ? "" : "NAME=" + threeField + "\n"));
        folder.Write(file, link);
    }
};

// Every trim, a 3 x 5 compensation (points 4 and 5 of the last group of
// three), a five-point user trim, the default factor A.
void TrimForReport(sim::PraxoT2V0BDevice& d) {
    pagetest::ApplyReviewTrims(d.maker);
    sim::MakerState& m = d.maker;
    m.tempPointCount = 3;
    m.pressurePointCount = 5;
    m.temperature[2] = {85.0f, 3.75f};
    for (int p = 0; p < 5; ++p) {
        m.pressureReference[p] = 25.0f * p;
        for (int t = 0; t < 3; ++t) m.cells[t][p] = 25.0f * p + 0.125f * (t + 1);
    }
    m.userPointCount = 5;
    for (int i = 0; i < 5; ++i) m.user[i] = {25.0f * i, 25.0f * i + 0.01f * (i + 1)};
    d.t4.factorB = 583.25f;
    d.state.message = "PRAXOT2V0B REVIEW";
}

TEST_P(PraxoT2V0BReview, ReportMatchesTheGoldenFileAndReadsThisModelsCommands) {
    sim.SetTimeRunning(false);
    T2([](sim::PraxoT2V0BDevice& d) {
        TrimForReport(d);
        return 0;
    });
    const plat::HWND page = OpenReview();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(page, 3010), "PraxoT2V0B");
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("REVIEW_DLG_STATIC_S18"), 5));
    const std::string path = folder.Dir() + "t2_report";
    plat::test::AnswerFileDialog(path);
    const size_t before = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Settled(); }));
    const std::vector<int> sent = CommandsSince(before);
    for (int absent : {166, 189, 155, 233}) EXPECT_EQ(Count(sent, absent), 0u) << absent;
    EXPECT_EQ(Count(sent, 184), 1u);
    EXPECT_EQ(sent.back(), 128);
    // 22 + linearisation 3 + 2, compensation 3 + 4 * 2 + 3, user trim 5 + 2,
    // three single trims: sized with this model's 7 / 5 / 5.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 51u);
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save");
    EXPECT_EQ(dialogs[0].initialName, "60A760A6050D2B01");
    EXPECT_EQ(dialogs[0].filter, "(*.inf)|*.inf|");
    EXPECT_EQ(dialogs[0].defaultExt, "inf");
    ExpectGoldenReport(ReadBytes(path + ".inf"), "praxot2v0b_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "praxot2v0b_review_page");

    // Cancelling the file dialog sends nothing and writes nothing.
    plat::test::CancelFileDialog();
    const size_t cancelled = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() == 2 && Settled(); }));
    EXPECT_EQ(sim.Requests().size(), cancelled);
}

TEST_P(PraxoT2V0BReview, ModelNameComesFromTheFourFieldSectionElseTheThreeField) {
    struct Case {
        std::string fourField, threeField, shown;
    };
    const Case cases[] = {
        {"PraxoT2V0B", "PraxoT2V0B-old", "PraxoT2V0B"},
        {"", "PraxoT2V0B-old", "PraxoT2V0B-old"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        LinkNames(c.fourField, c.threeField);
        ASSERT_TRUE(Open(0, 0));  // the summary is filled again on entry
        const plat::HWND page = OpenReview();
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor(Settled));
        EXPECT_EQ(Text(page, 3010), c.shown) << c.fourField << "/" << c.threeField;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
