// The checks of typed values before a write: dates, final assembly
// numbers, Packed ASCII and code-page texts.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "plugincore/field_checks.h"

using namespace pcore;

namespace {

TEST(FieldChecks, DatesOfTheCalendarWithinTheYearsTheByteCarries) {
    struct Case {
        const char *year, *month, *day;
        DateFault fault;
    };
    const Case cases[] = {
        {"1900", "01", "01", DateFault::kNone},  {"2155", "12", "31", DateFault::kNone},
        {"2156", "01", "01", DateFault::kYear},  {"1899", "12", "31", DateFault::kYear},
        {"0000", "01", "01", DateFault::kYear},  {"", "01", "01", DateFault::kYear},
        {"20x4", "01", "01", DateFault::kYear},  {"2024", "13", "01", DateFault::kMonth},
        {"2024", "0", "01", DateFault::kMonth},  {"2024", "", "01", DateFault::kMonth},
        {"2024", "13", "45", DateFault::kMonth}, {"2024", "01", "0", DateFault::kDay},
        {"2024", "01", "32", DateFault::kDay},   {"2024", "04", "31", DateFault::kDay},
        {"2024", "06", "30", DateFault::kNone},  {"2024", "01", "", DateFault::kDay},
        // Leap years by the calendar: every fourth, not the hundredth, the
        // four hundredth again.
        {"2024", "02", "29", DateFault::kNone},  {"2023", "02", "29", DateFault::kDay},
        {"2000", "02", "29", DateFault::kNone},  {"1900", "02", "29", DateFault::kDay},
        {"2100", "02", "29", DateFault::kDay},   {"2024", "02", "30", DateFault::kDay},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CheckTypedDate(k.year, k.month, k.day), k.fault) << k.year << "-" << k.month << "-" << k.day;
        EXPECT_EQ(ParseTypedDate(k.year, k.month, k.day).has_value(), k.fault == DateFault::kNone) << k.year;
    }
    const auto date = ParseTypedDate(" 2000", "2", "29 ");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, 2000);
    EXPECT_EQ(date->month, 2);
    EXPECT_EQ(date->day, 29);
    // The maker's dates: year - 2000 in their byte.
    EXPECT_EQ(CheckTypedDate("1999", "01", "01", kFirstMakerYear, kLastMakerYear), DateFault::kYear);
    EXPECT_EQ(CheckTypedDate("2255", "12", "31", kFirstMakerYear, kLastMakerYear), DateFault::kNone);
    EXPECT_EQ(CheckTypedDate("2256", "01", "01", kFirstMakerYear, kLastMakerYear), DateFault::kYear);
}

TEST(FieldChecks, FinalAssemblyNumbersWithinThreeBytes) {
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"0", 0u},           {"16777215", 16777215u}, {" 42 ", 42u},      {"16777216", std::nullopt},
        {"16777217", std::nullopt}, {"-1", std::nullopt},  {"", std::nullopt}, {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseFinalAssemblyNumber(text), value) << text;
}

TEST(FieldChecks, PackedAsciiTakesItsSixtyFourCharactersAndLowerCase) {
    const std::pair<const char*, bool> cases[] = {
        {"FT-101 @[\\]^_", true}, {"tag 7", true},  {"", true},
        {"ab_`{~|x", false},      {"a`", false},    {"{", false}, {"~", false}, {"|", false}, {"\x7F", false},
        {"Müller", false},        {"测试", false},  {"é", false}, {"TAB\t", false},
    };
    for (const auto& [text, ok] : cases) {
        EXPECT_EQ(IsPackedAsciiText(text), ok) << text;
        EXPECT_EQ(IsWritableText(text, TextCoding::kPackedAscii), ok) << text;
    }
}

TEST(FieldChecks, CodePageTextsHoldOnlyWhatTheCodePageCarries) {
    const std::string codePage = plat::LegacyCodePage();
    plat::SetLegacyCodePage("GBK");
    const std::pair<const char*, bool> cases[] = {
        {"Line 7 flow", true},   {"测试位号", true}, {"Müller °C", true}, {"", true},
        {"Müller Ä°C", false},   {"\xF0\x9F\x98\x80", false},              {"\xFF\xFE", false},
    };
    for (const auto& [text, ok] : cases) {
        EXPECT_EQ(plat::FitsLegacyCodePage(text), ok) << text;
        EXPECT_EQ(IsWritableText(text, TextCoding::kCodePage), ok) << text;
    }
    plat::SetLegacyCodePage(codePage);
}

TEST(FieldChecks, TheFirstTextThatCannotBeWrittenIsNamed) {
    const WrittenText texts[] = {{"FT-7", TextCoding::kPackedAscii, "Tag"},
                                 {"测试", TextCoding::kCodePage, "Long tag"},
                                 {"é", TextCoding::kPackedAscii, "Message"},
                                 {"ab`", TextCoding::kPackedAscii, "Descriptor"}};
    const WrittenText* refused = FirstUnwritableText(texts);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->caption, "Message");
    EXPECT_EQ(FirstUnwritableText(std::span(texts).first(2)), nullptr);
}

}  // namespace
