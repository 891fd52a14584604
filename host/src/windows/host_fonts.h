// The fonts of the host's windows: nine sizes per language set, the face
// confirmed among candidates the way the dictionary's language asks.
#pragma once

#include <platform/ui_gdi.h>

namespace host {

// The font of the current language for a point size: sizes below 8 count as
// 8, above 20 as 20, others fall to the largest of 8, 9, 10, 11, 12, 14, 16,
// 18, 20 not above them; -1 is the language's default (CN 12, EN 11, RU 10).
const plat::Font& GetLanguageFont(int size);

}  // namespace host
