// The BexlonTPVA5 decoder: the acquisition interval as one byte, none of
// the wireless module's sub-codes, no long tag, four version bytes; and the
// interval's refusal by its width before anything is sent.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "bexlontpva5/model.h"
#include "ombekva5/settings_pages.h"
#include "plugincore/hart_decoder.h"

using namespace bexlontpva5;

namespace {

using Case = pcore_test::DecodeCase<BexlonTPVA5DeviceData>;

// A row holds a name, the command, the reply bytes in hex, the number of fields expected to be
// stored and a check, left empty where nothing is stored. In the first row 32 is the sub-code and
// 3C the interval, 60; read as two bytes with the 07 after it, it would be 15367. The 201 row has
// the two guard bytes in front, so C8, 200, comes fourth.
const Case kCases[] = {
    {"202_interval_one_byte", 202, "32 3C 07 00 00", 1,
     [](const BexlonTPVA5DeviceData& d) { EXPECT_EQ(d.AcquisitionInterval.UInt(), 60u); }},
    {"201_interval_echo", 201, "5A C3 32 C8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const BexlonTPVA5DeviceData& d) { EXPECT_EQ(d.AcquisitionInterval.UInt(), 200u); }},
    {"202_interval_cut", 202, "32", 0, {}},
    {"202_sub_33_stores_nothing", 202, "33 08 00 12 4B 00 00 A5 C3 E1", 0, {}},
    {"166_channel_stores_nothing", 166, "34 0F", 0, {}},
    {"20_long_tag_ignored", 20, "42 58 2D 56 41 35 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                                "20 20 20 20", 0, {}},
    {"202_four_version_bytes", 202, "FF 04 01 0C 00 00 00 00 0E", 4,
     [](const BexlonTPVA5DeviceData& d) { EXPECT_EQ(d.VersionByte8.UInt(), 0x0Eu); }},
    {"166_lcd_temperature", 166, "0D 01", 1,
     [](const BexlonTPVA5DeviceData& d) { EXPECT_EQ(d.LcdTemperatureDisplay.UInt(), 1u); }},
};

}  // namespace

TEST(BexlonTPVA5Decoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    pcore_test::ExpectDecodeCases<BexlonTPVA5DeviceData>(kCases);
}

TEST(BexlonTPVA5Interval, AnIntervalThatDoesNotFitItsByteIsRefused) {
    struct Row {
        int64_t seconds;
        int width;
        bool refused;
    };
    // The rows sit on both sides of the limits: one byte takes 2 to 255, two bytes go up to 1800,
    // well below what they could hold.
    const Row rows[] = {{1, 1, true},   {2, 1, false},  {255, 1, false}, {256, 1, true},
                        {300, 1, true}, {300, 2, false}, {1800, 2, false}, {1801, 2, true}};
    // A null result means the interval is accepted. Seconds and width are printed on failure, as
    // the rows have no names.
    for (const Row& r : rows)
        EXPECT_EQ(ombekva5::IntervalRefusal(r.seconds, r.width) != nullptr, r.refused) << r.seconds << "/" << r.width;
}
