// Whether a text holds Chinese: its characters and the punctuation and
// full-width forms that come with them.
#pragma once

#include <platform/text.h>

#include <string>

namespace marbolt_test {

inline bool HasCjk(const std::string& text) {
    for (char16_t u : plat::Utf8ToUtf16(text))
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    return false;
}

}  // namespace marbolt_test
