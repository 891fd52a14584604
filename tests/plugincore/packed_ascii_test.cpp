// Packed ASCII on the plug-in side.
#include <gtest/gtest.h>

#include <string>

#include "plugincore/packed_ascii.h"
#include "reply_builder.h"

using namespace pcore;
using pcore_test::Hex;

TEST(PackedAscii, UnpacksGroupsOfThreeBytes) {
    const auto test = Hex("50 54 D4");
    char out[8] = {};
    EXPECT_EQ(UnpackPackedAscii(test.data(), out, 3), 4);
    EXPECT_EQ(std::string(out, 4), "TEST");
    EXPECT_EQ(UnpackPackedAscii(test.data(), out, 0), 0);
}

// A last incomplete group is completed with zero bytes instead of reading
// whatever follows the field.
TEST(PackedAscii, IncompleteLastGroupReadsNothingBeyondTheField) {
    const auto bytes = Hex("50 54 D4 41");
    char out[9] = {};
    EXPECT_EQ(UnpackPackedAscii(bytes.data(), out, 4), 8);
    EXPECT_EQ(std::string(out, 8), "TESTPP@@");
}

TEST(PackedAscii, PacksUpperCasedSixBitCodes) {
    const std::string text = "tag1    ";
    uint8_t out[6] = {};
    PackAscii(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
    char back[8] = {};
    UnpackPackedAscii(out, back, 6);
    EXPECT_EQ(std::string(back, 8), "TAG1    ");
    EXPECT_EQ(out[0], 0x50);  // T = 0x14, A = 0x01 -> 010100 000001
}
