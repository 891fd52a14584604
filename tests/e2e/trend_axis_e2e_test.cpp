// The trend chart of the monitor page (Normal's, the shared chart of the
// first framework) labels its time axis in the chosen language: "0 min" to
// "5 min" in Chinese and English, "0 мин" to "5 мин" in Russian.
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kPvValue = 12063;

class TrendTimeAxis : public PluginPageTest {
protected:
    TrendTimeAxis() : PluginPageTest("Normal") {}
};

TEST_P(TrendTimeAxis, LabelsTheMinutesInTheChosenLanguage) {
    plat::test::RecordPaintedTexts(true);
    const plat::HWND monitor = Open(1, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, kPvValue).empty(); }));
    const std::vector<std::string> painted = plat::test::PaintedTexts(monitor);
    plat::test::RecordPaintedTexts(false);
    const char* unit = GetParam() == "RU" ? "мин" : "min";
    for (int i = 0; i <= 5; ++i) {
        const std::string label = std::to_string(i) + " " + unit;
        EXPECT_TRUE(std::any_of(painted.begin(), painted.end(),
                                [&](const std::string& p) { return p.size() >= label.size() &&
                                                                   p.compare(p.size() - label.size(), label.size(), label) == 0; }))
            << label << " in " << ::testing::PrintToString(painted);
    }
    ASSERT_TRUE(OpenLeavingALoop(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Languages, TrendTimeAxis, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
