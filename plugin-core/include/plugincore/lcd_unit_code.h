// The display's own unit of five characters (commands 238 write, 239 read):
// each character travels as one code byte of the device's character set.
// "A" to "Z" are 0 to 25 in every set; a set adds its other characters and
// says what becomes of characters and codes outside it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "plugincore/host_link.h"

namespace pcore {

inline constexpr size_t kLcdUnitChars = 5;
using LcdUnitCodes = std::array<uint8_t, kLcdUnitChars>;

struct LcdUnitChar {
    char c;
    uint8_t code;
};

struct LcdUnitCharset {
    // The characters beside "A" to "Z".
    std::span<const LcdUnitChar> chars;
    // True: any other character c travels as c - 65 and any other code k
    // shows as k + 65 (modulo 256). False: other characters are not in the
    // set (IsLcdUnitText refuses them) and other codes show as a space.
    bool offsetOthers;
};

// The pressure transmitters' set: space 26, "/" 27, "2" 28, "4" 29, "3" 30,
// everything else offset.
const LcdUnitCharset& PressureLcdCharset();
// The level transmitters' set: space 26, "-" 27, "0" to "9" 36 to 45.
const LcdUnitCharset& LevelLcdCharset();

uint8_t LcdCharCode(const LcdUnitCharset& set, char c);
char LcdCodeChar(const LcdUnitCharset& set, uint8_t code);
// Whether every byte of the text is a character of the set.
bool IsLcdUnitText(const LcdUnitCharset& set, const std::string& ansiText);
// The text (legacy code page bytes) padded with spaces to five characters,
// longer texts cut, as codes. A character outside a closed set travels as
// a space.
LcdUnitCodes EncodeLcdUnit(const LcdUnitCharset& set, const std::string& ansiText);
// The five codes as characters (legacy code page bytes, not trimmed).
std::string DecodeLcdUnit(const LcdUnitCharset& set, std::span<const uint8_t, kLcdUnitChars> codes);

// The 16 request bytes of command 238: the maker guard, the five codes, the
// factor, the further byte and the second value, as the device holds them.
HartRequest LcdUnitWriteRequest(std::span<const uint8_t, kLcdUnitChars> codes, float factor, uint8_t furtherByte,
                                float second);

}  // namespace pcore
