// Every installed dictionary is a clean INI file: the reader skips any line
// it does not understand, so a stray line (a merge left-over, a key without
// "=") would silently drop texts and show the engineer a bare key instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/ini.h"

namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

TEST(DictionaryFiles, EveryLineIsASectionAKeyOrAComment) {
    const fs::path dir = fs::path(MARBOLT_APP_DIR) / "Dict";
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".dct") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        std::string section;
        std::set<std::string> sections;
        std::set<std::string> keys;
        for (int number = 1; std::getline(in, line); ++number) {
            if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            const std::string t = Trimmed(line);
            const std::string where = entry.path().filename().string() + ":" + std::to_string(number) + ": " + t;
            if (t.empty() || t[0] == ';' || t[0] == '#') continue;
            if (t.front() == '[') {
                ASSERT_EQ(t.back(), ']') << where;
                section = t.substr(1, t.size() - 2);
                EXPECT_TRUE(sections.insert(section).second) << "section twice: " << where;
                keys.clear();
                continue;
            }
            const size_t eq = t.find('=');
            ASSERT_NE(eq, std::string::npos) << where;
            EXPECT_FALSE(section.empty()) << "key before any section: " << where;
            const std::string key = Trimmed(t.substr(0, eq));
            EXPECT_FALSE(key.empty()) << where;
            EXPECT_TRUE(keys.insert(key).second) << "key twice: " << where;
        }
    }
    EXPECT_GE(files, 4u);
}

// The shared clone, report and trend pages look these up in every model's
// dictionary: a model that has the page has them in every language.
TEST(DictionaryFiles, EveryModelWithTheSharedPagesHasTheirMessages) {
    const fs::path dir = fs::path(MARBOLT_APP_DIR) / "Dict";
    const struct {
        const char* pageKey;
        std::vector<const char*> keys;
    } pages[] = {
        {"CLONE_DLG_TITLE", {"CLONE_DLG_MSG_TABLE_INVALID", "CLONE_DLG_STATIC_S3", "CLONE_DLG_STATIC_S4"}},
        {"INSPECTION_TITLE", {"REPORT_TYPE_DOCX", "REPORT_TYPE_DOC"}},
        {"TREND_PV_AXIS", {"TREND_CURRENT_AXIS", "TREND_TIME_AXIS"}},
    };
    size_t checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".dct" || entry.path().filename() == "hart.dct") continue;
        const std::string file = entry.path().string();
        for (const auto& page : pages) {
            if (plat::IniReadString(file, page.pageKey, "EN").empty()) continue;
            ++checked;
            for (const char* key : page.keys)
                for (const char* language : {"CN", "EN", "RU"})
                    EXPECT_FALSE(plat::IniReadString(file, key, language).empty())
                        << entry.path().filename().string() << " " << key << " " << language;
        }
    }
    EXPECT_GE(checked, 8u);
}

// The units a Russian text must not write in Latin after a number, and a
// printf conversion of a number ("%.03f").
const std::string kLatinUnit = " ?(mA|uA|mm|s|m3/h|mV|ohm|Ohm|kPa|MPa|degC|kg/m3|g/cm3|pF|Kelvin)(?![A-Za-z0-9])";
const std::string kNumberConversion = "%[-+0-9.]*[fdgu]";

// A Russian text writes the unit of a number in Russian ("3.80 мА",
// "%f с"), as the unit names beside the fields do, and its decimals with a
// point, as the fields show them ("3.60...3.80 мА"); the names of a
// device's unit codes (the "unit_" tables) are left as their tables have
// them.
TEST(DictionaryFiles, RussianTextsNameTheUnitsOfTheirNumbersInRussianAndWriteDecimalPoints) {
    const fs::path dir = fs::path(MARBOLT_APP_DIR) / "Dict";
    const std::regex latinUnit("([0-9]|" + kNumberConversion + ")" + kLatinUnit);
    const std::regex decimalComma("[0-9],[0-9]");
    std::vector<std::string> latin, commas;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".dct") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string section;
        for (std::string line; std::getline(in, line);) {
            const std::string t = Trimmed(line);
            if (!t.empty() && t.front() == '[') section = t;
            if (t.rfind("RU=", 0) != 0) continue;
            const std::string where = entry.path().filename().string() + " " + section + " " + t;
            if (section.rfind("[unit_", 0) != 0 && std::regex_search(t, latinUnit)) latin.push_back(where);
            if (std::regex_search(t, decimalComma)) commas.push_back(where);
        }
    }
    EXPECT_EQ(latin, std::vector<std::string>{});
    EXPECT_EQ(commas, std::vector<std::string>{});
}

// A format of the plug-ins' code with no words of its own ("%.03f s", a
// field's value and its unit) is shown as it is in every language, Russian
// included: its unit must come from the dictionary. The lines of the
// review reports (ending in a line break) keep the form of their files.
TEST(DictionaryFiles, FormatsThePagesFillInShowNoLatinUnitInRussian) {
    const fs::path source = fs::path(MARBOLT_TEST_DATA_DIR).parent_path().parent_path();
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    const std::regex latinUnit("(" + kNumberConversion + ")" + kLatinUnit);
    const std::regex conversion("%[-+ #0-9.]*l{0,2}[a-zA-Z]");
    std::vector<std::string> latin;
    size_t files = 0;
    for (const char* part : {"plugin-core", "plugin-core2", "plugins"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / part)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (Trimmed(line).rfind("//", 0) == 0) continue;
                for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                    const std::string text = (*m)[1];
                    if (!std::regex_search(text, latinUnit)) continue;
                    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0) continue;
                    // Words of its own (letters besides the conversions and
                    // the unit, or any non-ASCII text) make it a text of one
                    // language.
                    const std::string bare = std::regex_replace(
                        std::regex_replace(text, latinUnit, "$1"), conversion, "");
                    if (std::any_of(bare.begin(), bare.end(), [](char c) {
                            return (c & 0x80) || std::isalpha(static_cast<unsigned char>(c));
                        }))
                        continue;
                    latin.push_back(fs::relative(entry.path(), source).string() + ":" + std::to_string(number) + ": \"" +
                                    text + "\"");
                }
            }
        }
    EXPECT_GE(files, 100u);
    EXPECT_EQ(latin, std::vector<std::string>{});
}

}  // namespace
