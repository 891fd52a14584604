// The numbers of the OmbekVA5 procedures and pages: the gain codes of the
// two bridge procedures from the raw converter code (mid-scale included),
// the flap's gain from the chain's resistance, the hexadecimal edits'
// conversion and the interval's limits.
#include <gtest/gtest.h>

#include "ombekva5/sensor_pages.h"
#include "ombekva5/settings_pages.h"
#include "ombekva5/zigbee_page.h"

using namespace ombekva5;

TEST(OmbekVA5Procedures, GainCodesFromTheRawCode) {
    struct Case {
        uint32_t raw;
        uint8_t voltage, current;
    };
    for (const Case& c : {Case{0x900000, 3, 3}, Case{0x700000, 3, 3}, Case{0x810000, 7, 7}, Case{0x800000, 7, 7},
                          Case{0x800001, 7, 7}, Case{0x100000, 1, 1}, Case{0xF00000, 1, 1}, Case{0x880000, 4, 4},
                          Case{0x840000, 5, 5}, Case{0x820000, 6, 6}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(VoltageGainCode(c.raw), c.voltage);
        EXPECT_EQ(CurrentGainCode(c.raw), c.current);
    }
    // Where the two divisors part: 16777214 / (1.2 d) = 16 at d = 873813,
    // while the constant current's ratio is 12.8 there.
    EXPECT_EQ(VoltageGainCode(0x800000 + 873813), 4);
    EXPECT_EQ(CurrentGainCode(0x800000 + 873813), 3);
    for (uint32_t raw : {0x100000u, 0xF00000u, 0x800000u}) EXPECT_TRUE(ValidRawCode(raw)) << raw;
    for (uint32_t raw : {0xFFFFFu, 0xF00001u, 0u, 0xFFFFFFu}) EXPECT_FALSE(ValidRawCode(raw)) << raw;
}

TEST(OmbekVA5Procedures, FlapGainFromTheResistance) {
    EXPECT_EQ(FlapGainCode(11000), 0);
    EXPECT_EQ(FlapGainCode(4000.5f), 0);
    EXPECT_EQ(FlapGainCode(4000), 1);
    EXPECT_EQ(FlapGainCode(2000.5f), 1);
    EXPECT_EQ(FlapGainCode(2000), 2);
    EXPECT_EQ(FlapGainCode(150), 2);
}

TEST(OmbekVA5Pages, HexTextsAndTheIntervalsLimits) {
    struct Hex {
        const char* text;
        uint64_t value;
    };
    for (const Hex& h : {Hex{"1A2G", 0x1A2}, Hex{"", 0}, Hex{"g1", 0}, Hex{"001f", 0x1F}, Hex{"0x1F", 0x1F},
                         Hex{"FFFFF", 0xFFFFF}, Hex{"1122334455667788", 0x1122334455667788ull}}) {
        SCOPED_TRACE(h.text);
        EXPECT_EQ(HexValue(h.text), h.value);
    }
    for (int64_t s : {2, 1800, 300}) EXPECT_EQ(IntervalRefusal(s), nullptr) << s;
    for (int64_t s : {1, 0, 1801, -5, 70000}) EXPECT_STREQ(IntervalRefusal(s), "EXFUNC_DLG_MSG_INTERVAL") << s;
}
