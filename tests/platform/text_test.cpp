#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/text.h"
#include "temp_dir.h"

using namespace plat;

TEST(Text, Utf16RoundTripIncludingSurrogatesAndBadInput) {
    std::string s = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A é 中 😀
    std::u16string u = Utf8ToUtf16(s);
    ASSERT_EQ(u.size(), 5u);
    EXPECT_EQ(u[3], 0xD83D);
    EXPECT_EQ(Utf16ToUtf8(u), s);
    // Invalid UTF-8 and a lone surrogate become U+FFFD, never a crash.
    EXPECT_EQ(Utf8ToUtf16("\xFF" "a"), std::u16string(u"\uFFFDa"));
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    const char16_t buf[4] = {u'a', u'b', u'c', u'd'};  // not terminated
    EXPECT_EQ(Utf16ToUtf8(buf, 3), "abc");
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_TRUE(IsValidUtf8(s));
}

// Runs of ASCII go four units at a time: every other unit met at any place
// of such a group (a pair split over two groups, a lone surrogate last).
TEST(Text, Utf16ToUtf8AtEveryPlaceOfAnAsciiRun) {
    for (const std::u16string& tail : {std::u16string(u"\u00E9"), std::u16string(u"\u4E2D"),
                                       std::u16string(u"\U0001F600"), std::u16string(1, char16_t(0xDC00)),
                                       std::u16string(1, char16_t(0xD83D))})
        for (size_t before = 0; before < 9; ++before) {
            const std::u16string ascii = std::u16string(u"abcdefghi").substr(0, before);
            const std::string expect = std::string("abcdefghi").substr(0, before) +
                                       (tail.size() == 2 || (tail[0] < 0xD800 || tail[0] > 0xDFFF)
                                            ? Utf16ToUtf8(tail)
                                            : std::string("\xEF\xBF\xBD"));
            EXPECT_EQ(Utf16ToUtf8(ascii + tail), expect) << before;
            EXPECT_EQ(Utf16ToUtf8(ascii + tail + ascii), expect + Utf16ToUtf8(ascii)) << before;
        }
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"abc\0defgh", 9)), std::string("abc\0defgh", 9));
}

// Window texts and fixed buffers count UTF-16 units: a cut keeps whole
// characters and drops a pair it would split.
TEST(Text, CutCharsCountsUtf16UnitsAndKeepsWholeCharacters) {
    const std::string s = "A\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";  // A 中 😀 b: 5 units
    EXPECT_EQ(CutChars(s, 5), s);
    EXPECT_EQ(CutChars(s, 4), "A\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(CutChars(s, 3), "A\xE4\xB8\xAD");
    EXPECT_EQ(CutChars(s, 1), "A");
    EXPECT_EQ(CutChars(s, 0), "");
}

TEST(Text, LegacyCodePageDefaultsToGbk) {
    EXPECT_EQ(LegacyCodePage(), "GBK");
    const std::string zhong = "\xE4\xB8\xAD";  // 中
    EXPECT_EQ(Utf8ToLegacy(zhong), "\xD6\xD0");
    EXPECT_EQ(LegacyToUtf8("\xD6\xD0" "1"), zhong + "1");
    // A truncated double-byte character is marked, not dropped silently.
    EXPECT_EQ(LegacyToUtf8("a\xD6"), "a\xEF\xBF\xBD");
}

struct FormatCase {
    const char* fmt;
    std::string expected;
};

TEST(Text, SafeFormatConversionsThePagesUse) {
    EXPECT_EQ(SafeFormat("%d|%u|%x|%X", -5, 7u, 255, 255), "-5|7|ff|FF");
    EXPECT_EQ(SafeFormat("%02X %04X %06X", 0xA, 0xBEEF, 0x12345), "0A BEEF 012345");
    EXPECT_EQ(SafeFormat("%s=%f", "PV", 1.5), "PV=1.500000");
    EXPECT_EQ(SafeFormat("%.3f|%.03f|%8.2f|%-6.1f|", 3.14159, 2.0, -1.005, 2.25), "3.142|2.000|   -1.00|2.2   |");
    EXPECT_EQ(SafeFormat("100%%"), "100%");
    EXPECT_EQ(SafeFormat("%ld %lu %I64d", 1L, 2UL, 3LL), "1 2 3");
    EXPECT_EQ(SafeFormat("[%5s][%-3s][%.2s]", "ab", "x", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"),
              "[   ab][x  ][\xE4\xB8\xAD\xE6\x96\x87]");
    EXPECT_EQ(SafeFormat("%*d|%.*f|%*d|", 4, 7, 1, 0.25, -3, 5), "   7|0.2|5  |");
    EXPECT_EQ(SafeFormat("%c%c", 'O', 'K'), "OK");
    EXPECT_EQ(SafeFormat("%f", 3), "3.000000");  // an integer where a real is meant is harmless
}

// Formats come from dictionaries that translators edit: a wrong one must
// show as text, never read a missing argument or crash.
TEST(Text, SafeFormatWithWrongFormatFromDictionary) {
    const FormatCase cases[] = {
        {"%s %s %s", "a %s %s"},       // more conversions than arguments
        {"%d kPa", "%d kPa"},          // a text where a number is expected
        {"%n%p%k", "%n%p%k"},          // unknown or dangerous conversions
        {"50%", "50%"},                // lone percent at the end
        {"%99999999d", "%99999999d"},  // absurd width
        {"%.3", "%.3"},                // truncated conversion
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFormat(c.fmt, std::string("a")), c.expected) << c.fmt;
    // A mismatched argument is used up, so later ones stay aligned.
    EXPECT_EQ(SafeFormat("%d %s", "x", "unit"), "%d unit");
    EXPECT_EQ(SafeFormat("%s"), "%s");
    EXPECT_EQ(SafeFormat("%*d", "w", 3), "%*d");
}

namespace {
// Sets LC_NUMERIC to a locale with a decimal comma, compiling one into dir
// when the machine has none installed; false when that is impossible.
bool UseCommaLocale(const TempDir& dir) {
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.Path("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    setenv("LOCPATH", dir.Path().c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}
}  // namespace

TEST(Text, NumbersUseCLocaleWhateverTheUserLocale) {
    TempDir dir;
    if (UseCommaLocale(dir)) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        EXPECT_STREQ(probe, "0,5");  // the locale is really in force
        EXPECT_EQ(FormatDouble("%.3f", 1.25), "1.250");
        EXPECT_EQ(SafeFormat("%.1f|%g", 0.5, 2.5), "0.5|2.5");
        EXPECT_DOUBLE_EQ(ParseDouble("2.5"), 2.5);
        EXPECT_DOUBLE_EQ(ParseDouble("2,5"), 2.0);
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    } else {
        GTEST_LOG_(INFO) << "no decimal-comma locale available; checked in the C locale only";
    }
    EXPECT_EQ(FormatDouble("%.3f", 1.25), "1.250");
    EXPECT_DOUBLE_EQ(ParseDouble("  -12.5e1xyz"), -125.0);
    EXPECT_DOUBLE_EQ(ParseDouble("3e"), 3.0);
    EXPECT_DOUBLE_EQ(ParseDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble(""), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble("0x10"), 0.0);
    EXPECT_EQ(ParseInt(" 42abc"), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("x"), 0);
    EXPECT_EQ(ParseInt("99999999999"), 2147483647);
}

// What an operator may type into a number field: only a finite decimal
// number inside the field's range.
TEST(Text, TypedNumbersAreFiniteDecimalsInTheirRange) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"2.5", 2.5},      {"  -12.5e1 ", -125.0}, {".5", 0.5},         {"+3", 3.0},          {"1e9", 1e9},
        {"-1e9", -1e9},    {"", std::nullopt},     {"  ", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt},
        {"NaN", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e30", std::nullopt},
        {"1e400", std::nullopt}, {"0x10", std::nullopt}, {"2,5", std::nullopt}, {"3e", std::nullopt},
        {"1.5abc", std::nullopt}, {"1 2", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTypedNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseTypedNumber("60", 0, 60), 60.0);
    EXPECT_EQ(ParseTypedNumber("60.01", 0, 60), std::nullopt);
    EXPECT_EQ(ParseTypedNumber("-0.1", 0, 60), std::nullopt);
    // A typed zero is +0 whatever its sign, so that no negative zero goes
    // out to a device.
    for (const char* zero : {"-0", "-0.0", "-0e5", " -.0 "}) {
        const std::optional<double> v = ParseTypedNumber(zero, 0, 60);
        ASSERT_EQ(v, 0.0) << zero;
        EXPECT_FALSE(std::signbit(*v)) << zero;
    }
}

// Whole numbers (dates, assembly numbers) take the same check in integer
// form: what atoi would cut short is refused.
TEST(Text, TypedIntegersAreWholeNumbersInTheirRange) {
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"12", 12},          {" 0 ", 0},          {"+7", 7},           {"16777215", 16777215},
        {"16777216", std::nullopt}, {"-1", std::nullopt}, {"12abc", std::nullopt}, {"1e3", std::nullopt},
        {"1.5", std::nullopt}, {"", std::nullopt},  {"nan", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseTypedInteger(text, 0, 16777215), value) << '"' << text << '"';
}

// A device text of fixed byte length is cut after the last whole character
// that fits, in the legacy code page and in UTF-8.
TEST(Text, TextsCutToAByteLengthKeepWholeCharacters) {
    SetLegacyCodePage("GBK");
    std::string twenty;
    for (int i = 0; i < 10; ++i) twenty += "\xE6\xB5\x8B\xE8\xAF\x95";  // 测试 x 10
    EXPECT_EQ(Utf8ToLegacyCut(twenty, 19).size(), 18u);
    EXPECT_EQ(LegacyToUtf8(Utf8ToLegacyCut(twenty, 19)), twenty.substr(0, 27));
    EXPECT_EQ(Utf8ToLegacyCut(twenty, 40), Utf8ToLegacy(twenty));
    EXPECT_EQ(Utf8ToLegacyCut("AB\xE6\xB5\x8B", 3), "AB");
    EXPECT_EQ(Utf8ToLegacyCut("ABCD", 3), "ABC");
    EXPECT_EQ(Utf8ToLegacyCut("ABCD", 0), "");
    EXPECT_EQ(CutUtf8Bytes(twenty, 19), twenty.substr(0, 18));
    EXPECT_EQ(CutUtf8Bytes("A\xE6\xB5\x8B", 3), "A");
    EXPECT_EQ(CutUtf8Bytes("ABC", 8), "ABC");
}

TEST(Text, CaseAndTrimHelpers) {
    EXPECT_TRUE(EqualsNoCase("Device.link", "device.LINK"));
    EXPECT_FALSE(EqualsNoCase("a", "ab"));
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(ToUpper("com3"), "COM3");
    EXPECT_EQ(ToLower("Com3-\xC3\x89"), "com3-\xC3\x89");  // ASCII letters only
    std::string out = "Key=";
    AppendLower(out, "AbZ@[`{\xC3\x89");
    EXPECT_EQ(out, "Key=abz@[`{\xC3\x89");
    EXPECT_EQ(Trim("\v\f x\x85\xA0"), "x\x85\xA0");  // no space outside ASCII
}

// Dictionaries and INI values write a line break as backslash-n.
TEST(Text, LineBreaksOfIniValues) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"plain", "plain"},        {"a\\nb", "a\nb"},    {"\\n\\n", "\n\n"},
        {"a\\", "a\\"},  {"a\\\\nb", "a\\\nb"}, {"\\t\\x", "\\t\\x"}, {"x\\nn\\", "x\nn\\"},
    };
    for (const auto& [text, expect] : cases) EXPECT_EQ(WithLineBreaks(text), expect) << text;
}
