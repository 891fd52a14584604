// The plug-in's language: which of the three languages the host runs in,
// the plug-in's own dictionary file, the texts looked up in it, and one set
// of nine fonts made for that language and shared by every page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "marbolt/plugin_abi.h"
#include "platform/ui_gdi.h"
#include "platform/ui_types.h"

namespace pcore {

enum LanguageIndex : int32_t {
    kLanguageChinese = 0,
    kLanguageOther = 1,  // English and every code other than CN and RU
    kLanguageRussian = 2,
};

inline constexpr int kFontCount = 9;

struct LanguageDictionary {
    std::array<int32_t, kFontCount> fontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20};
    // One set per language; only the current language's is ever made.
    std::array<std::optional<plat::Font>, kFontCount> russianFonts;
    std::array<std::optional<plat::Font>, kFontCount> otherFonts;
    std::array<std::optional<plat::Font>, kFontCount> chineseFonts;
    std::string secondDictPath;  // ".dct2" beside the ".dct"
    std::string dictPath;        // the dictionary in use
    int32_t languageIndex = kLanguageOther;
    std::string languageCode;    // config.ini [LANGUAGE] KEY, trimmed
    // GetDictText gives an empty text for a key without text (else the key).
    bool missingTextEmpty = false;
    // The language code when config.ini has no KEY.
    std::string defaultLanguageCode;

    std::array<std::optional<plat::Font>, kFontCount>& CurrentSet();
};

extern LanguageDictionary g_LanguageDictionary;

// Program folder of the host with a trailing separator.
std::string GetAppDirectory();

// Profile-string read (empty default unless one is given, at most 1023
// characters) with every backslash-n turned into a line break.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file,
                          const std::string& defaultValue = "");
// Returns non-zero on success.
int32_t WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                       const std::string& value);

// Sets up the language from the init block of code 168: dictionary paths
// from the dictionary base name, the language from the host's config.ini,
// then the fonts. Returns the result of CreateLanguageFonts.
// upperCaseCode: the code from config.ini is upper-cased as well as trimmed
// (" cn " is Chinese), as some models read it.
int32_t LoadLanguageDictionary(const marbolt::PluginInitBlock& block, bool upperCaseCode = false);
// The same from a plain dictionary base name.
int32_t LoadLanguageDictionary(const std::string& dictName, bool upperCaseCode = false);
// The language alone (code and index) from the host's config.ini, for a
// plug-in whose dictionary has a layout of its own: GetDictFileText then
// reads the host's shared texts in that language.
void LoadLanguageCode(bool upperCaseCode = false);

// The text of key in the current language; empty when the dictionary has
// none.
std::string FindDictText(const std::string& key);
// The text of key in the current language from another dictionary of the
// Dict folder (a plain file name such as "hart.dct"); empty when the file or
// the text is missing.
std::string GetDictFileText(const std::string& key, const std::string& file);
// The text of key in the current language; the key itself when the
// dictionary has no text for it (empty with missingTextEmpty).
std::string GetDictText(const std::string& key);
// A number a page shows with its unit after it, the unit named in the chosen
// language ("1.000 с" in Russian for unitKey "s").
std::string NumberWithUnit(const std::string& number, const std::string& unitKey);
// A unit of the program's own (not a device's unit code: "degC" of a value
// that is always in degC) in the chosen language: the dictionary's text of
// the key of that name, the name itself where it has none.
std::string DictUnitText(const std::string& unit);
// A built-in text with the units after its numbers in the chosen language:
// each of mA, uA, mV, mm, kPa, MPa, pF and degC right after a digit, or
// after a digit and spaces or an opening parenthesis ("0.5 mA",
// "(±1000mV)", "-120 ~ 120 (mV)"), becomes DictUnitText of it. A name of a
// unit alone (a device's unit code, "kPa") stays as it is.
std::string WithDictUnits(const std::string& text);
// A plug-in whose dictionary has a layout of its own hands its lookup here:
// FindDictText and GetDictText then give what it returns for a key (null:
// the language dictionary above).
using DictTextSource = std::string (*)(const std::string& key);
void SetDictTextSource(DictTextSource source);

// Sets a dialog control's text from the dictionary (plus suffix); nothing
// when the dialog has no such control.
void SetDlgItemDictText(plat::HWND parent, int id, const std::string& key, const std::string& suffix = "");
// The labels of the page whose text in its layout is a plain (ASCII) key of
// the dictionary, the unit names beside its fields ("mA", "s", "(mm)")
// among them, show the key's text in the chosen language.
void ShowDictTextsOfLabels(plat::HWND page);

// Makes the nine fonts of the current language; 1 when all were made.
int32_t CreateLanguageFonts();
// The font of the current set nearest below points (8 to 20).
const plat::Font& GetLanguageFont(int points);

}  // namespace pcore
