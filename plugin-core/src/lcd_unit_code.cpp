/*
 * Translates the unit text of a display between characters and one-byte codes, and builds the
 * request that writes it. Both directions search the table of a character set first and then fall
 * back to the distance from 'A', so a table entry wins over the calculated code. The two sets
 * differ in their tables and in offsetOthers, which decides whether a character outside table and
 * alphabet is coded by its distance or becomes a space.
 */
#include "plugincore/lcd_unit_code.h"

#include "marbolt/maker_values.h"

namespace pcore {

namespace {

constexpr LcdUnitChar kPressureChars[] = {{' ', 26}, {'/', 27}, {'2', 28}, {'4', 29}, {'3', 30}};
constexpr LcdUnitChar kLevelChars[] = {{' ', 26}, {'-', 27}, {'0', 36}, {'1', 37}, {'2', 38}, {'3', 39},
                                       {'4', 40}, {'5', 41}, {'6', 42}, {'7', 43}, {'8', 44}, {'9', 45}};
constexpr uint8_t kLetters = 26;
constexpr uint8_t kSpaceCode = 26;

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

const LcdUnitChar* ByChar(const LcdUnitCharset& set, char c) {
    for (const LcdUnitChar& e : set.chars)
        if (e.c == c) return &e;
    return nullptr;
}

}  // namespace

const LcdUnitCharset& PressureLcdCharset() {
    static const LcdUnitCharset set{kPressureChars, true};
    return set;
}

const LcdUnitCharset& LevelLcdCharset() {
    static const LcdUnitCharset set{kLevelChars, false};
    return set;
}

uint8_t LcdCharCode(const LcdUnitCharset& set, char c) {
    if (const LcdUnitChar* e = ByChar(set, c)) return e->code;
    // The subtraction wraps in a byte: with offsetOthers '%' gives 37 - 65 = -28, stored as 228.
    // LcdCodeChar adds 65 again and gets 293, which wraps back to 37.
    if (IsLetter(c) || set.offsetOthers) return static_cast<uint8_t>(static_cast<uint8_t>(c) - 'A');
    return kSpaceCode;
}

char LcdCodeChar(const LcdUnitCharset& set, uint8_t code) {
    for (const LcdUnitChar& e : set.chars)
        if (e.code == code) return e.c;
    if (code < kLetters || set.offsetOthers) return static_cast<char>(static_cast<uint8_t>(code + 'A'));
    return ' ';
}

bool IsLcdUnitText(const LcdUnitCharset& set, const std::string& ansiText) {
    // With offsetOthers each character has a code, so no text is refused.
    if (set.offsetOthers) return true;
    for (char c : ansiText)
        if (!IsLetter(c) && !ByChar(set, c)) return false;
    return true;
}

LcdUnitCodes EncodeLcdUnit(const LcdUnitCharset& set, const std::string& ansiText) {
    LcdUnitCodes codes{};
    // A short text is padded with the code of a space and a long one is cut at the number of
    // display characters.
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = LcdCharCode(set, i < ansiText.size() ? ansiText[i] : ' ');
    return codes;
}

std::string DecodeLcdUnit(const LcdUnitCharset& set, std::span<const uint8_t, kLcdUnitChars> codes) {
    std::string text;
    for (uint8_t code : codes) text += LcdCodeChar(set, code);
    return text;
}

HartRequest LcdUnitWriteRequest(std::span<const uint8_t, kLcdUnitChars> codes, float factor, uint8_t furtherByte,
                                float second) {
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard);
    for (uint8_t c : codes) q.Byte(c);
    return q.Float(factor).Byte(furtherByte).Float(second);
}

}  // namespace pcore
