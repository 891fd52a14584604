#include "windows/host_fonts.h"

#include <platform/text.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "host_dict.h"

namespace host {

namespace {

constexpr std::array<int, 9> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20};

struct FontSet {
    std::vector<const char*> candidates;
    const char* fallback;
};

const FontSet& SetFor(int languageIndex) {
    static const FontSet chinese{{"宋体", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Microsoft Sans Serif"}, "宋体"};
    static const FontSet english{{"Times New Roman", "Arial", "Calibri", "Tahoma", "Microsoft Sans Serif"},
                                 "Times New Roman"};
    static const FontSet russian{{"Segoe UI", "Arial", "Times New Roman", "Tahoma", "Microsoft Sans Serif"},
                                 "Microsoft Sans Serif"};
    return languageIndex == 0 ? chinese : languageIndex == 2 ? russian : english;
}

// The first candidate the system really uses under its own name; else the
// set's fallback (which the layer still maps to an installed face).
std::string ConfirmedFace(const FontSet& set) {
    for (const char* face : set.candidates) {
        const plat::Font probe = plat::Font::FromHeight(face, 0);
        if (plat::EqualsNoCase(probe.ActualFace(), face)) return face;
    }
    return set.fallback;
}

struct LanguageFonts {
    bool made = false;
    std::array<plat::Font, kSizes.size()> fonts;
};

// Made on first use for each language set and kept for the program's life.
const LanguageFonts& Fonts(int languageIndex) {
    static std::array<LanguageFonts, 3> sets;
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    LanguageFonts& set = sets[static_cast<size_t>(languageIndex)];
    if (!set.made) {
        const std::string face = ConfirmedFace(SetFor(languageIndex));
        for (size_t i = 0; i < kSizes.size(); ++i) set.fonts[i] = plat::Font::FromPoints(face, kSizes[i]);
        set.made = true;
    }
    return set;
}

}  // namespace

const plat::Font& GetLanguageFont(int size) {
    const int lang = Dictionary().LanguageIndex();
    if (size == -1) size = lang == 0 ? 12 : lang == 2 ? 10 : 11;
    size_t index = 0;
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] <= size) index = i;
    return Fonts(lang).fonts[index];
}

}  // namespace host
