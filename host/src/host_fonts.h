// The window side of the host's language context: three font sets
// (Chinese, English, Russian) of nine sizes, the face of each set confirmed
// against what the system really uses, and dictionary texts on controls.
#pragma once

#include <platform/ui_gdi.h>
#include <platform/ui_window.h>

#include <string>
#include <vector>

namespace host {

inline constexpr int kFontSizes[9] = {8, 9, 10, 11, 12, 14, 16, 18, 20};

// The size a request maps to: below 8 -> 8, above 20 -> 20, otherwise the
// largest listed size not above it; -1 -> the language's default size
// (12 Chinese, 11 English, 10 Russian).
int FontSizeFor(int size, int languageIndex);

// The first candidate face the system uses as asked (compared ignoring
// case), else the fallback.
std::string ConfirmFace(const std::vector<std::string>& candidates, const std::string& fallback);

// The font of the current language for a size. Created on first use (on
// the UI thread, once the window layer runs).
const plat::Font& GetLanguageFont(int size);

// A message box owned by a host window with the dictionary texts of both keys.
int DictMessageBox(plat::HWND owner, const std::string& textKey, const std::string& captionKey, unsigned style);

// Sets a control's text to the dictionary text of key followed by suffix.
void SetDlgItemDictText(plat::HWND window, int controlId, const std::string& key, const std::string& suffix = "");

}  // namespace host
