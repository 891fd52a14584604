// The main window's own texts in the chosen language: the tips of the
// toolbar's buttons, its caption and every text its panes and home page
// show.
#include <platform/text.h>
#include <platform/ui_test.h>

#include "cjk.h"
#include "host_dict.h"
#include "window_fixture.h"
#include "windows/window_resources.h"

namespace {

using hostui::ModeLang;

using marbolt_test::HasCjk;

class MainWindowTexts : public hostui::ModeLangTest {};

TEST_P(MainWindowTexts, ToolbarTipsCaptionAndHomePageInTheChosenLanguage) {
    OpenFrame();
    const std::string lang = GetParam().lang;
    // The dictionary is looked up by the Chinese words. The English column is a second check,
    // independent of the dictionary, that is compared when the language is EN.
    const struct {
        int command;
        const char* key;
        const char* english;
    } buttons[] = {{host::res::kCmdConnect, "连接", "Connect"},
                   {host::res::kCmdSettings, "设置", "Settings"},
                   {host::res::kCmdHome, "主页", "Home"}};
    for (const auto& b : buttons) {
        const std::string tip = frame->ToolbarButtonTip(b.command);
        EXPECT_EQ(tip, host::GetDictText(b.key)) << b.key;
        EXPECT_FALSE(tip.empty()) << b.key;
        if (lang == "EN") {
            EXPECT_EQ(tip, b.english);
        }
    }
    // Chinese characters are right in this language, so the search for leftovers below would fail.
    if (lang == "CN") return;
    // Leftovers are gathered first and checked once, so that a single failure lists them together.
    std::vector<std::string> chinese;
    for (int b = 0; b < 3; ++b)
        if (HasCjk(frame->ToolbarButtonTip(buttons[b].command))) chinese.push_back("tip " + std::to_string(b));
    if (HasCjk(plat::GetWindowText(frame->GetSafeHwnd()))) chinese.push_back("caption");
    for (const std::string& t : plat::test::VisibleTexts(frame->GetSafeHwnd()))
        if (HasCjk(t)) chinese.push_back(t);
    EXPECT_TRUE(chinese.empty()) << ::testing::PrintToString(chinese);
}

// HART runs in the three languages. The RS485 and ZELT modes take part in EN and RU, where the
// search for Chinese leftovers is made; a CN run ends before it.
INSTANTIATE_TEST_SUITE_P(Languages, MainWindowTexts,
                         ::testing::Values(ModeLang{"HART", "CN"}, ModeLang{"HART", "EN"}, ModeLang{"HART", "RU"},
                                           ModeLang{"RS485", "EN"}, ModeLang{"RS485", "RU"},
                                           ModeLang{"ZELT", "EN"}, ModeLang{"ZELT", "RU"}),
                         hostui::ModeLangName);

}  // namespace
