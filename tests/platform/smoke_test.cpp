/*
 * Pins the binary layout of the plugin structures and checks which combinations of manufacturer,
 * device type and third argument count as guarded.
 */
#include <gtest/gtest.h>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"

TEST(Abi, InitBlockLayoutKeepsPointerSizedHandle) {
    // That is 24 with 8-byte pointers and 20 with 4-byte ones.
    EXPECT_EQ(offsetof(marbolt::PluginInitBlock, dictName), sizeof(void*) + 16);
    EXPECT_EQ(sizeof(marbolt::LastReplyInfo), 256u);
}

TEST(Maker, GuardedFamilies) {
    using namespace marbolt::maker;
    EXPECT_TRUE(IsGuardedFamily(kOwnManufacturer, 0x1234, 7));
    EXPECT_FALSE(IsGuardedFamily(kOwnManufacturer, 0x1234, 5));
    EXPECT_TRUE(IsGuardedFamily(kThirdManufacturer, kThirdDeviceType, 5));
    EXPECT_FALSE(IsGuardedFamily(kThirdManufacturer, kThirdDeviceType + 1, 5));
}
