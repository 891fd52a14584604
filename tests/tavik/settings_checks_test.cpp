// The capacitive transmitter's settings pages without a device: the
// display unit's character code, the checks each write makes before
// anything is sent, and the bytes of the sensor-limit write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plugincore/lcd_unit_code.h"
#include "plugincore/pages/infor_dialog.h"
#include "tavik/basic_settings_page.h"
#include "tavik/information_page.h"
#include "tavik/range_page.h"

namespace {

using pcore::LcdUnitCodes;

TEST(TavikUserUnit, CodeTableBothWays) {
    const pcore::LcdUnitCharset& set = pcore::LevelLcdCharset();
    // Letters 0 to 25, space 26, "-" 27, digits 36 to 45; short texts are
    // padded with spaces, long ones cut.
    EXPECT_EQ(pcore::EncodeLcdUnit(set, "AB"), (LcdUnitCodes{0, 1, 26, 26, 26}));
    EXPECT_EQ(pcore::EncodeLcdUnit(set, "Z-09X1"), (LcdUnitCodes{25, 27, 36, 45, 23}));
    const uint8_t shown[] = {12, 27, 38, 26, 45};
    EXPECT_EQ(pcore::DecodeLcdUnit(set, shown), "M-2 9");
    // Codes outside the set show as a space, never as a character of
    // another set (28 to 35 and above 45).
    const uint8_t outside[] = {28, 30, 35, 46, 255};
    EXPECT_EQ(pcore::DecodeLcdUnit(set, outside), "     ");
    for (const char* text : {"A_", "ab", "M/S", "1.5"}) EXPECT_FALSE(pcore::IsLcdUnitText(set, text)) << text;
    EXPECT_TRUE(pcore::IsLcdUnitText(set, "AZ09-"));
}

TEST(TavikBasicSettings, WriteChecksBeforeSending) {
    struct Case {
        bool cutoffChanged;
        float cutoff;
        bool unitChanged;
        std::string unit;
        const char* refusal;
    };
    const char* range = "错误: 小信号切除值范围超限!";
    const char* chars = "错误: 用户单位无效字符!";
    const Case cases[] = {
        {true, 20.0f, false, "", nullptr},       {true, 0.0f, false, "", nullptr},
        {true, 20.01f, false, "", range},        {true, -0.01f, false, "", range},
        {true, std::nanf(""), false, "", range}, {false, 99.0f, false, "", nullptr},  // unchanged: not tested
        {false, 0.0f, true, "AB   ", nullptr},   {false, 0.0f, true, "A_   ", chars},
        {false, 0.0f, false, "A_   ", nullptr}, {true, 25.0f, true, "A_   ", range},  // the cut-off first
    };
    for (const Case& c : cases) {
        const char* r = tavik::RefusedBasicSetting(c.cutoffChanged, c.cutoff, c.unitChanged, c.unit);
        EXPECT_STREQ(r ? r : "", c.refusal ? c.refusal : "") << c.cutoff << " '" << c.unit << "'";
    }
}

TEST(TavikInformation, DatesAndAssemblyNumbersThatWouldWrapAreRefused) {
    struct Case {
        std::string year, month, day;
        const char* finalAssembly;
        const char* refusal;
    };
    const Case cases[] = {
        {"1900", "01", "01", nullptr, nullptr},
        {"2155", "12", "31", "16777215", nullptr},
        {"1899", "06", "15", nullptr, "错误: 年份数据输入不合理!"},
        {"2156", "06", "15", nullptr, "错误: 年份数据输入不合理!"},
        {"99", "06", "15", nullptr, "错误: 年份数据输入不合理!"},
        {"2024", "13", "15", nullptr, "错误: 月份数据输入不合理!"},
        {"2024", "06", "0", nullptr, "错误: 日期数据输入不合理!"},
        {"2024", "06", "15", "16777216", "DIALOG10_MSG_S1"},
        {"2024", "06", "15", "", "DIALOG10_MSG_S1"},
    };
    for (const Case& c : cases) {
        pcore::InforChanges changes;
        changes.dateChanged = true;
        changes.year = c.year;
        changes.month = c.month;
        changes.day = c.day;
        if (c.finalAssembly) changes.finalAssemblyNumber = c.finalAssembly;
        const tavik::Refusal r = tavik::RefusedInformation(changes);
        EXPECT_STREQ(r.key ? r.key : "", c.refusal ? c.refusal : "") << c.year << "-" << c.month << "-" << c.day;
    }
    // A date nobody changed is not looked at.
    pcore::InforChanges untouched;
    untouched.year = "0";
    EXPECT_EQ(tavik::RefusedInformation(untouched).key, nullptr);
}

TEST(TavikRange, SensorLimitsTravelInMillimetres) {
    const auto bytes = [](uint8_t unit, double lower, double upper) {
        return tavik::SensorLimitsRequest(unit, lower, upper).WireBytes();
    };
    // Metres: 2.0 and 0.5 go as 2000.0 and 500.0, upper first, unit byte 49.
    EXPECT_EQ(bytes(45, 0.5, 2.0), (std::vector<uint8_t>{0x5A, 0xC3, 0, 0, 49, 0x44, 0xFA, 0x00, 0x00, 0x43, 0xFA,
                                                          0x00, 0x00}));
    // Feet, inches, centimetres; mm and every other code unchanged.
    EXPECT_EQ(bytes(44, 0.0, 1.0), bytes(49, 0.0, 304.8));
    EXPECT_EQ(bytes(47, 0.0, 10.0), bytes(49, 0.0, 254.0));
    EXPECT_EQ(bytes(48, 1.0, 10.0), bytes(49, 10.0, 100.0));
    EXPECT_EQ(bytes(253, 1.0, 10.0), bytes(49, 1.0, 10.0));
}

}  // namespace
