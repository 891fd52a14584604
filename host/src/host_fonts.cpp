#include "host_fonts.h"

#include <platform/text.h>
#include <platform/ui_common_dialogs.h>

#include <array>
#include <memory>
#include <mutex>

#include "host_dict.h"

namespace host {

namespace {

struct FontSet {
    std::vector<std::string> candidates;
    std::string fallback;
};

// By language index: 0 Chinese, 1 English, 2 Russian.
const FontSet& SetOf(int languageIndex) {
    static const FontSet sets[3] = {
        {{"宋体", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Microsoft Sans Serif"}, "宋体"},
        {{"Times New Roman", "Arial", "Calibri", "Tahoma", "Microsoft Sans Serif"}, "Times New Roman"},
        {{"Segoe UI", "Arial", "Times New Roman", "Tahoma", "Microsoft Sans Serif"}, "Microsoft Sans Serif"},
    };
    return sets[languageIndex < 0 || languageIndex > 2 ? 1 : languageIndex];
}

}  // namespace

int FontSizeFor(int size, int languageIndex) {
    if (size == -1) return languageIndex == 0 ? 12 : languageIndex == 2 ? 10 : 11;
    if (size < 8) return 8;
    if (size > 20) return 20;
    int best = 8;
    for (int s : kFontSizes)
        if (s <= size) best = s;
    return best;
}

std::string ConfirmFace(const std::vector<std::string>& candidates, const std::string& fallback) {
    for (const auto& face : candidates)
        if (plat::EqualsNoCase(plat::Font::FromPoints(face, 10).ActualFace(), face)) return face;
    return fallback;
}

const plat::Font& GetLanguageFont(int size) {
    // One set per language, each made when its language first asks: the set
    // is the current language's, whichever language asked first.
    static std::array<std::once_flag, 3> made;
    static std::array<std::array<std::unique_ptr<plat::Font>, 9>, 3> sets;
    const int lang = Dictionary().LanguageIndex();
    const size_t set = lang < 0 || lang > 2 ? 1 : static_cast<size_t>(lang);
    std::array<std::unique_ptr<plat::Font>, 9>& fonts = sets[set];
    std::call_once(made[set], [&fonts, lang] {
        const FontSet& faces = SetOf(lang);
        const std::string face = ConfirmFace(faces.candidates, faces.fallback);
        for (size_t i = 0; i < fonts.size(); ++i)
            fonts[i] = std::make_unique<plat::Font>(plat::Font::FromPoints(face, kFontSizes[i]));
    });
    const int s = FontSizeFor(size, lang);
    for (size_t i = 0; i < fonts.size(); ++i)
        if (kFontSizes[i] == s) return *fonts[i];
    return *fonts[0];
}

int DictMessageBox(plat::HWND owner, const std::string& textKey, const std::string& captionKey, unsigned style) {
    return plat::MessageBox(owner, GetDictText(textKey), GetDictText(captionKey), style);
}

void SetDlgItemDictText(plat::HWND window, int controlId, const std::string& key, const std::string& suffix) {
    plat::SetDlgItemText(window, controlId, GetDictText(key) + suffix);
}

}  // namespace host
