// Language, dictionary and fonts of the plug-in.
#include "plugincore/language.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_window.h"

namespace pcore {

// Shared by the functions below: the loaders fill in paths, code and index, the lookups read them,
// and the font functions keep their sets here.
LanguageDictionary g_LanguageDictionary;

namespace {

// While this is set, FindDictText and GetDictText pass the key to it and no dictionary file is
// read. GetDictFileText does not ask it.
DictTextSource g_DictTextSource = nullptr;

// A value fills a buffer of 1024 characters with its terminating zero.
constexpr size_t kIniValueMaxChars = 1023;
// Screen resolution of the window layer's fixed rule.
constexpr int kScreenDpi = 96;

// The candidates are tried in their order here; the fallback is taken without a test when none of
// them matches.
struct FaceList {
    std::array<const char*, 5> candidates;
    const char* fallback;
};

constexpr FaceList kChineseFaces = {{"宋体", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Microsoft Sans Serif"},
                                    "宋体"};
constexpr FaceList kOtherFaces = {{"Times New Roman", "Arial", "Calibri", "Tahoma", "Microsoft Sans Serif"},
                                  "Times New Roman"};
constexpr FaceList kRussianFaces = {{"Segoe UI", "Arial", "Times New Roman", "Tahoma", "Microsoft Sans Serif"},
                                    "Microsoft Sans Serif"};

// Switches on the same index as CurrentSet. A language added to one and not the other would get
// its fonts from one group and its slot from another.
const FaceList& CurrentFaces() {
    switch (g_LanguageDictionary.languageIndex) {
    case kLanguageChinese: return kChineseFaces;
    case kLanguageRussian: return kRussianFaces;
    default: return kOtherFaces;
    }
}

// The first candidate that the system uses under its own name.
std::string ChooseFace(const FaceList& faces) {
    for (const char* face : faces.candidates) {
        // A font object may come back with a substitute face, so creating one proves nothing. The
        // face really used is compared with the name asked for.
        const plat::Font probe = plat::Font::FromHeight(face, 0);
        if (plat::EqualsNoCase(probe.ActualFace(), face)) return face;
    }
    return faces.fallback;
}

}  // namespace

std::array<std::optional<plat::Font>, kFontCount>& LanguageDictionary::CurrentSet() {
    switch (languageIndex) {
    case kLanguageChinese: return chineseFonts;
    case kLanguageRussian: return russianFonts;
    default: return otherFonts;
    }
}

std::string GetAppDirectory() { return plat::ProgramDir(); }

// Whatever the lookup gives, the default included, goes through WithLineBreaks before it is
// returned.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file,
                          const std::string& defaultValue) {
    return plat::WithLineBreaks(plat::IniReadString(file, section, key, defaultValue, kIniValueMaxChars));
}

int32_t WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                       const std::string& value) {
    return plat::IniWriteString(file, section, key, value) ? 1 : 0;
}

int32_t LoadLanguageDictionary(const marbolt::PluginInitBlock& block, bool upperCaseCode) {
    return LoadLanguageDictionary(plat::Utf16ToUtf8(block.dictName, std::size(block.dictName)), upperCaseCode);
}

// The order matters: the paths come first, then the language code, then the fonts, because
// CreateLanguageFonts picks its faces and its set by the index that LoadLanguageCode sets.
int32_t LoadLanguageDictionary(const std::string& dictName, bool upperCaseCode) {
    LanguageDictionary& ld = g_LanguageDictionary;
    const std::string folder = GetAppDirectory();
    if (plat::IsPlainFileName(dictName)) {
        ld.dictPath = plat::ResolvePath(folder + "Dict/" + dictName + ".dct");
        ld.secondDictPath = plat::ResolvePath(folder + "Dict/" + dictName + ".dct2");
        // A .dct2 file takes the place of the .dct file; both paths then name the same file.
        if (plat::FileExists(ld.secondDictPath)) ld.dictPath = ld.secondDictPath;
    } else {
        // A name that is not a plain file name leaves no dictionary from an earlier load behind.
        // FindDictText answers an empty path with an empty text.
        ld.dictPath.clear();
        ld.secondDictPath.clear();
    }
    LoadLanguageCode(upperCaseCode);
    return CreateLanguageFonts();
}

void LoadLanguageCode(bool upperCaseCode) {
    LanguageDictionary& ld = g_LanguageDictionary;
    ld.languageCode = plat::Trim(ReadIniString("LANGUAGE", "KEY", plat::ResolvePath(GetAppDirectory() + "config.ini"),
                                               ld.defaultLanguageCode));
    if (upperCaseCode) ld.languageCode = plat::ToUpper(ld.languageCode);
    // The comparison is exact: "cn" in config.ini selects Chinese if upperCaseCode is set and
    // counts as another language if it is not.
    if (ld.languageCode == "CN") ld.languageIndex = kLanguageChinese;
    else if (ld.languageCode == "RU") ld.languageIndex = kLanguageRussian;
    else ld.languageIndex = kLanguageOther;
}

void SetDictTextSource(DictTextSource source) { g_DictTextSource = source; }

// The text key is the section of the file and the language code is the entry in it, so one section
// holds a text in several languages. An empty result means that no text was found.
std::string FindDictText(const std::string& key) {
    if (g_DictTextSource) return g_DictTextSource(key);
    const LanguageDictionary& ld = g_LanguageDictionary;
    if (ld.dictPath.empty() || ld.languageCode.empty()) return {};
    return ReadIniString(key, ld.languageCode, ld.dictPath);
}

std::string GetDictFileText(const std::string& key, const std::string& file) {
    const LanguageDictionary& ld = g_LanguageDictionary;
    if (!plat::IsPlainFileName(file) || ld.languageCode.empty()) return {};
    return ReadIniString(key, ld.languageCode, plat::ResolvePath(GetAppDirectory() + "Dict/" + file));
}

// A missing text shows as its key unless missingTextEmpty is set. The answer of a text source is
// returned as it is, even when empty.
std::string GetDictText(const std::string& key) {
    if (g_DictTextSource) return g_DictTextSource(key);
    std::string text = FindDictText(key);
    return text.empty() && !g_LanguageDictionary.missingTextEmpty ? key : text;
}

std::string NumberWithUnit(const std::string& number, const std::string& unitKey) {
    return number + " " + GetDictText(unitKey);
}

// Keeps the unit as given when the dictionary has no entry, whatever missingTextEmpty says, so
// that a number does not lose its unit.
std::string DictUnitText(const std::string& unit) {
    const std::string local = FindDictText(unit);
    return local.empty() ? unit : local;
}

// Copies the text character by character and replaces a listed unit where it follows a number. In
// "20 (mA)" the step back from "mA" passes the bracket and the space and meets the 0, so the unit
// is looked up; in "mA 20" it is copied unchanged.
std::string WithDictUnits(const std::string& text) {
    static constexpr std::string_view kUnits[] = {"mA", "uA", "mV", "mm", "kPa", "MPa", "pF", "degC"};
    const auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t before = i;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '(')) --before;
        const bool afterNumber = before > 0 && digit(before - 1);
        const auto unit = std::find_if(std::begin(kUnits), std::end(kUnits), [&](std::string_view u) {
            // The unit must end where the match ends: "5 mA" matches, while "5 mAh" does not,
            // because a letter follows.
            const size_t end = i + u.size();
            return text.compare(i, u.size(), u) == 0 &&
                   (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])));
        });
        if (!afterNumber || unit == std::end(kUnits)) {
            out += text[i++];
            continue;
        }
        out += DictUnitText(std::string(*unit));
        i += unit->size();
    }
    return out;
}

void SetDlgItemDictText(plat::HWND parent, int id, const std::string& key, const std::string& suffix) {
    plat::HWND control = plat::GetDlgItem(parent, id);
    if (!control) return;
    std::string text = GetDictText(key);
    if (!suffix.empty()) text += suffix;
    // An empty result leaves the control with the text of its layout.
    if (!text.empty()) plat::SetWindowText(control, text);
}

void ShowDictTextsOfLabels(plat::HWND page) {
    // A plug-in with a text source of its own (Darvex) names its labels'
    // texts itself.
    if (g_DictTextSource) return;
    for (plat::HWND control : plat::GetChildren(page)) {
        if (plat::ToLower(plat::GetClassName(control)) != "static") continue;
        const std::string text = plat::GetWindowText(control);
        // The Chinese texts of a layout are set by the page itself.
        if (text.empty() || std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; })) continue;
        // The label's present text serves as the key, so a label without an entry keeps its text.
        if (const std::string shown = FindDictText(text); !shown.empty() && shown != text)
            plat::SetWindowText(control, shown);
    }
}

// Must run after each change of languageIndex. It destroys the fonts that GetLanguageFont handed
// out by reference, so no such reference may be held across this call.
int32_t CreateLanguageFonts() {
    LanguageDictionary& ld = g_LanguageDictionary;
    // Only the current language's set exists; a set of a language used
    // before goes.
    for (auto* other : {&ld.russianFonts, &ld.otherFonts, &ld.chineseFonts})
        for (auto& f : *other) f.reset();
    auto& set = ld.CurrentSet();
    const std::string face = ChooseFace(CurrentFaces());
    for (int i = 0; i < kFontCount; ++i) {
        // A negative height asks for the character height without the internal leading. Points
        // become pixels at 96 per inch: 9 points give 9 * 96 / 72 = 12, passed as -12.
        const int height = -static_cast<int>(std::lround(ld.fontSizes[i] * kScreenDpi / 72.0));
        set[i] = plat::Font::FromHeight(face, height, plat::FW_NORMAL);
    }
    return 1;
}

// Maps a point size to one of nine slots: 9, 10 and 11 have slots 1 to 3, 12 and 13 share slot 4,
// and from 14 on each pair shares one up to 20 and more in slot 8.
const plat::Font& GetLanguageFont(int points) {
    int index;
    if (points < 9) index = 0;
    else if (points <= 11) index = points - 8;
    else if (points < 14) index = 4;
    else if (points < 16) index = 5;
    else if (points < 18) index = 6;
    else if (points < 20) index = 7;
    else index = 8;
    const auto& font = g_LanguageDictionary.CurrentSet()[index];
    static const plat::Font kDefault;
    // The slot is empty until CreateLanguageFonts has run for the current language; the default
    // font stands in until then.
    return font ? *font : kDefault;
}

}  // namespace pcore
