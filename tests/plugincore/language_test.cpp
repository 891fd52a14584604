// The plug-in's language, dictionary look-up and fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "language_guard.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"

using namespace pcore;
namespace fs = std::filesystem;

namespace {

// Checks how the plug-in chooses its language and turns keys, units and font sizes into what the
// user sees. The fixture gives a test its own program folder, where config.ini names the language
// and Dict holds the dictionaries. LoadLanguageDictionary reads both into the shared
// g_LanguageDictionary, and the look-ups then work on what was loaded. So the files have to be
// written before the load, and a changed file takes effect only after another load.
class Language : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "plugincore" / (std::string("language_") + info->name());
        // Files left by an earlier run must go first: a leftover Model.dct2 would win over the
        // dictionary a test writes.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        plat::SetProgramDirForTesting(dir_.string() + "/");
    }
    void TearDown() override { plat::SetProgramDirForTesting(""); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next load. An existing file is replaced, which lets a loop call Config again and again.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    void Config(const std::string& key) { Write("config.ini", "[LANGUAGE]\nKEY=" + key + "\n"); }

    fs::path dir_;
    marbolt_test::LanguageGuard languageGuard_;
};

TEST_F(Language, LanguageCodeIsTrimmedButCaseSensitive) {
    struct Case {
        const char* key;
        int32_t index;
    };
    // Only the exact codes CN and RU have an index of their own here. Lower-case "cn", "EN" and an
    // empty key all give kLanguageOther, as does the missing config.ini below.
    for (const Case c : {Case{"  CN  ", kLanguageChinese}, Case{"cn", kLanguageOther}, Case{"RU", kLanguageRussian},
                         Case{"EN", kLanguageOther}, Case{"", kLanguageOther}}) {
        Config(c.key);
        LoadLanguageDictionary(std::string("PraxoP"));
        EXPECT_EQ(g_LanguageDictionary.languageIndex, c.index) << "'" << c.key << "'";
    }
    fs::remove(dir_ / "config.ini");
    LoadLanguageDictionary(std::string("PraxoP"));
    EXPECT_EQ(g_LanguageDictionary.languageIndex, kLanguageOther);
}

TEST_F(Language, LanguageCodeIsUpperCasedWhereTheModelReadsItSo) {
    struct Case {
        const char* key;
        const char* code;
        int32_t index;
    };
    for (const Case c : {Case{" cn ", "CN", kLanguageChinese}, Case{"ru", "RU", kLanguageRussian},
                         Case{"En", "EN", kLanguageOther}, Case{"", "", kLanguageOther}}) {
        Config(c.key);
        LoadLanguageDictionary(std::string("PraxoP"), true);
        EXPECT_EQ(g_LanguageDictionary.languageCode, c.code) << "'" << c.key << "'";
        EXPECT_EQ(g_LanguageDictionary.languageIndex, c.index) << "'" << c.key << "'";
    }
}

TEST_F(Language, SecondDictionaryWinsAndLineBreaksAreExpanded) {
    Config("EN");
    Write("Dict/Model.dct", "[TREE_MENU_0]\nEN=From dct\n[TWO_LINES]\nEN=first\\nsecond\n[EMPTY]\nEN=\n"
                            "[LETTERS]\nEN=A\\nB\n[LONG]\nEN=" + std::string(1500, 'x') + "\n");
    LoadLanguageDictionary(std::string("Model"));
    EXPECT_EQ(GetDictText("TREE_MENU_0"), "From dct");
    EXPECT_EQ(GetDictText("TWO_LINES"), "first\nsecond");
    EXPECT_EQ(GetDictText("LETTERS"), "A\nB");
    EXPECT_EQ(GetDictText("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(GetDictText("EMPTY"), "EMPTY");  // an empty entry is a missing one
    EXPECT_EQ(GetDictText("LONG"), std::string(1023, 'x'));

    Write("Dict/Model.dct2", "[TREE_MENU_0]\nEN=From dct2\n");
    LoadLanguageDictionary(std::string("Model"));
    EXPECT_EQ(GetDictText("TREE_MENU_0"), "From dct2");
    // The second dictionary doesn't depend on the first: with the .dct gone, the .dct2 alone still
    // supplies the text.
    fs::remove(dir_ / "Dict/Model.dct");
    LoadLanguageDictionary(std::string("Model"));
    EXPECT_EQ(GetDictText("TREE_MENU_0"), "From dct2");
}

TEST_F(Language, DictionaryNameCannotLeaveTheDictFolder) {
    Config("EN");
    Write("secret.dct", "[TREE_MENU_0]\nEN=outside\n");
    // The file lies beside Dict, where "../secret" would find it. A name that is refused loads
    // nothing, so the look-up falls back to showing the key.
    for (const char* name : {"../secret", "..\\secret", "/etc/passwd", ""}) {
        LoadLanguageDictionary(std::string(name));
        EXPECT_EQ(GetDictText("TREE_MENU_0"), "TREE_MENU_0") << name;
    }
}

TEST_F(Language, FontsOfTheCurrentLanguageBySize) {
    Config("EN");
    LoadLanguageDictionary(std::string("Model"));
    const auto height = [](int points) { return GetLanguageFont(points).PixelHeight(); };
    // A size without a font of its own borrows another: 13 is drawn as 12. Beyond the ends the
    // nearest applies, 8 for 5 and 20 for 25.
    EXPECT_EQ(height(13), height(12));
    EXPECT_EQ(height(25), height(20));
    EXPECT_EQ(height(5), height(8));
    EXPECT_LT(height(8), height(9));
    EXPECT_LT(height(18), height(20));
    // Only the font set of the current language is filled; with EN the Chinese set stays empty.
    EXPECT_FALSE(g_LanguageDictionary.chineseFonts[0].has_value());
    EXPECT_TRUE(g_LanguageDictionary.otherFonts[8].has_value());
}

// The program's own units in the chosen language: a unit alone by
// DictUnitText, those after the numbers of a built-in text by
// WithDictUnits; a unit the dictionary has no text for stays Latin.
TEST_F(Language, UnitsOfTheProgramComeFromTheDictionary) {
    Config("RU");
    Write("Dict/Model.dct", "[uA]\nRU=мкА\n[degC]\nRU=°C\n[mA]\nRU=мА\n");
    LoadLanguageDictionary(std::string("Model"));
    EXPECT_EQ(DictUnitText("degC"), "°C");
    EXPECT_EQ(DictUnitText("kPa"), "kPa");
    // A unit is replaced only when a number stands before it and no letter follows: "12.5 uA"
    // changes, "5 uAx" does not. In "-40 ~ 85 (degC)" the bracket and blank between number and
    // unit are allowed, and one text may hold several units.
    const std::pair<std::string, std::string> cases[] = {
        {"12.5 uA", "12.5 мкА"},
        {"(±20degC)", "(±20°C)"},
        {"-40 ~ 85 (degC), 4 mA", "-40 ~ 85 (°C), 4 мА"},
        {"degC", "degC"},      // a unit alone: a device's unit code
        {"5 uAx", "5 uAx"},    // not a unit, the start of a word
        {"10 kPa", "10 kPa"},  // no Russian text in this dictionary
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(WithDictUnits(text), shown) << text;
}

TEST_F(Language, DictTextOnDialogControlsWithSuffix) {
    plat::EnsureUiApp();
    Config("EN");
    Write("Dict/Model.dct", "[LABEL]\nEN=Range\n");
    LoadLanguageDictionary(std::string("Model"));
    plat::HWND dialog = plat::CreateWindowEx(0, "", "dialog", 0, 0, 0, 200, 100, nullptr, 0);
    plat::CreateWindowEx(0, "Static", "", plat::WS_CHILD, 0, 0, 80, 20, dialog, 100);
    plat::CreateWindowEx(0, "Static", "", plat::WS_CHILD, 0, 30, 80, 20, dialog, 101);
    SetDlgItemDictText(dialog, 100, "LABEL", ":");
    SetDlgItemDictText(dialog, 101, "NO_TEXT", ":");
    SetDlgItemDictText(dialog, 999, "LABEL");  // no such control: nothing happens
    plat::CreateWindowEx(0, "Static", "kept", plat::WS_CHILD, 0, 60, 80, 20, dialog, 102);
    SetDlgItemDictText(dialog, 102, "");  // an empty text leaves the control as it was
    EXPECT_EQ(plat::GetDlgItemText(dialog, 100), "Range:");
    EXPECT_EQ(plat::GetDlgItemText(dialog, 101), "NO_TEXT:");
    EXPECT_EQ(plat::GetDlgItemText(dialog, 102), "kept");
    // A message box of dictionary texts; a key without one shows itself.
    plat::test::ClearRecords();
    // The answer has to be queued before the box is opened, since the call returns only with an
    // answer; IDYES then comes back as its result.
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(DictMessageBox("LABEL", "NO_CAPTION", dialog, plat::MB_YESNO | plat::MB_ICONWARNING), plat::IDYES);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, "Range");
    EXPECT_EQ(plat::test::LastMessageBox()->caption, "NO_CAPTION");
    plat::DestroyWindow(dialog);
}

}  // namespace
