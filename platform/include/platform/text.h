// Text: UTF-8 std::string inside the program; conversions to UTF-16 and the
// legacy 8-bit code page; a safe printf-style formatter for formats that
// come from dictionaries; locale-independent number formatting and parsing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Zero-terminated UTF-16 read from a buffer of at most maxChars units.
std::string Utf16ToUtf8(const char16_t* s, size_t maxChars);
// The text cut to at most maxChars UTF-16 units (the character counts of
// window texts and fixed buffers), never inside a surrogate pair.
std::string CutChars(const std::string& utf8, size_t maxChars);

// The legacy code page of 8-bit texts: device texts, dictionaries and data
// files written on Windows (default "GBK"); set once at start from a setting.
void SetLegacyCodePage(const std::string& name);
std::string LegacyCodePage();
std::string LegacyToUtf8(std::string_view bytes);
std::string Utf8ToLegacy(std::string_view utf8);
// The text in the legacy code page cut to at most maxBytes bytes after the
// last whole character that fits (a device field of fixed byte length never
// gets half a character).
std::string Utf8ToLegacyCut(std::string_view utf8, size_t maxBytes);
// Whether the legacy code page holds every character of the UTF-8 text as
// it is: no character would become '?' (an invalid UTF-8 sequence does not
// fit either).
bool FitsLegacyCodePage(std::string_view utf8);
// The UTF-8 text cut to at most maxBytes bytes, never inside a character.
std::string CutUtf8Bytes(std::string_view utf8, size_t maxBytes);

bool IsValidUtf8(std::string_view s);

std::string ToUpper(std::string s);  // ASCII only
std::string ToLower(std::string s);  // ASCII only
void AppendLower(std::string& out, std::string_view s);  // s in lower case (ASCII only)
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);  // the same without a copy
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with each backslash-n (the two characters with which INI values
// and dictionaries write a line break) turned into a line break.
std::string WithLineBreaks(std::string text);

// One typed argument of SafeFormat.
using FormatArg = std::variant<int64_t, uint64_t, double, std::string>;

// printf-style formatting that never reads past its arguments: supports
// %d %i %u %x %X %o %c %s %f %e %g %% with flags, width and precision
// (including '*'). A conversion with no argument left, or whose argument
// has the wrong kind for it, or an unknown conversion, is rendered as its
// own text instead of crashing (a mismatched argument is still used up, so
// the ones after it stay in place). Integers are accepted by the real
// conversions; %n and %p are never honoured. %s precision and width count
// characters, not bytes.
std::string SafeFormatArgs(std::string_view fmt, const FormatArg* args, size_t count);

template <typename... A>
std::string SafeFormat(std::string_view fmt, A&&... a);

// Number formatting and parsing in the C locale whatever the user's locale.
std::string FormatDouble(const char* printfFormat, double v);  // e.g. "%.3f"
double ParseDouble(std::string_view s);  // atof rules: leading number, 0 when none
int ParseInt(std::string_view s);        // atoi rules

// The largest magnitude a typed number may have unless the field sets its
// own range: beyond every value a transmitter setting or reading takes.
inline constexpr double kTypedNumberLimit = 1e9;
// A number the operator typed: a decimal number (sign, digits, fraction,
// exponent), blanks around it allowed, in [min, max]. Nothing for an empty
// text, any other text ("abc", "nan", "inf", hex, "1,5"), or a number out
// of range: the one check every typed number goes through. A typed zero
// is +0 whatever its sign ("-0", "-0.0", "-0e5").
std::optional<double> ParseTypedNumber(std::string_view text, double min = -kTypedNumberLimit,
                                       double max = kTypedNumberLimit);

// A whole number the operator typed (a date, a count, an assembly number):
// digits with an optional sign, blanks around them allowed, in [min, max];
// the same check as ParseTypedNumber in integer form.
std::optional<int64_t> ParseTypedInteger(std::string_view text, int64_t min, int64_t max);

namespace detail {
inline FormatArg ToArg(const std::string& s) { return s; }
inline FormatArg ToArg(std::string&& s) { return std::move(s); }
inline FormatArg ToArg(const char* s) { return std::string(s ? s : ""); }
inline FormatArg ToArg(std::string_view s) { return std::string(s); }
inline FormatArg ToArg(double v) { return v; }
inline FormatArg ToArg(float v) { return static_cast<double>(v); }
template <typename T>
  requires std::is_integral_v<T>
FormatArg ToArg(T v) {
    if constexpr (std::is_signed_v<T>) return static_cast<int64_t>(v);
    else return static_cast<uint64_t>(v);
}
}  // namespace detail

template <typename... A>
std::string SafeFormat(std::string_view fmt, A&&... a) {
    if constexpr (sizeof...(A) == 0) {
        return SafeFormatArgs(fmt, nullptr, 0);
    } else {
        FormatArg args[] = {detail::ToArg(std::forward<A>(a))...};
        return SafeFormatArgs(fmt, args, sizeof...(A));
    }
}

}  // namespace plat
