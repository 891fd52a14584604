// The language of the toolkit's own texts.
#pragma once

#include <string>

namespace plat {

// Shows the toolkit's own texts (the labels and buttons of the file
// dialogs, the buttons of message boxes) in the program's language: the
// toolkit's installed translation for "CN" (Simplified Chinese) or "RU"
// (Russian) replaces the one used before; any other code, or a language
// whose translation is not installed, shows them in English. True when a
// translation is in use. Call it after the UiApp exists, before the
// windows open.
bool UseToolkitLanguage(const std::string& languageCode);

}  // namespace plat
