// Device identification and the command-253 handshake against the
// simulated maker transmitter's own command handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "plugincore/authenticity.h"
#include "plugincore/hart_variables.h"
#include "sim_host.h"

using namespace pcore;
using pcore_test::SimHost;

namespace {

class Authenticity : public ::testing::Test {
protected:
    void SetUp() override { g_DeviceData.MarkAllStale(); }
    void TearDown() override { g_DeviceData.MarkAllStale(); }
    SimHost host;
};

TEST_F(Authenticity, IdentifiesAndChallengesOnceThenCostsNoTraffic) {
    uint32_t elapsed = 12345;
    ASSERT_EQ(VerifyDeviceAuthenticity(&elapsed), 1);
    EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{0, 253}));
    EXPECT_LT(elapsed, 12345u);
    EXPECT_EQ(g_DeviceData.DeviceId.UInt(), host.Device().identity.deviceId);
    // The challenge carries the identifier and its own check value.
    const auto& c = LastChallenge();
    EXPECT_EQ(c[0], marbolt::maker::kChallengeMarker[0]);
    EXPECT_EQ(c[2], 253);
    EXPECT_EQ((c[3] << 16) | (c[4] << 8) | c[5], static_cast<int>(host.Device().identity.deviceId));
    EXPECT_EQ((c[13] << 8) | c[14], marbolt::maker::ChallengeCheck(c.data()));

    host.Clear();
    elapsed = 99999;
    EXPECT_EQ(VerifyDeviceAuthenticity(&elapsed), 1);
    EXPECT_TRUE(host.Codes().empty());
    EXPECT_LT(elapsed, 1000u);  // measured and written, without any device traffic
}

TEST_F(Authenticity, DeviceWithWrongTextFailsAndAStaleMarkingChallengesAgain) {
    host.Maker().maker.genuine = false;
    uint32_t elapsed = 777;
    EXPECT_EQ(VerifyDeviceAuthenticity(&elapsed), 0);
    EXPECT_EQ(elapsed, 777u);  // nothing written on failure
    EXPECT_EQ(CheckDeviceAuthenticity(), 3);

    // Once the device is genuine again, only a stale marking asks again.
    host.Maker().maker.genuine = true;
    EXPECT_EQ(CheckDeviceAuthenticity(), 3);
    MarkAllVariablesStale();
    host.Clear();
    EXPECT_EQ(VerifyDeviceAuthenticity(nullptr), 1);
    EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{0, 253}));
}

TEST_F(Authenticity, EveryFailureOfTheExchangeFailsTheCheck) {
    struct Case {
        const char* name;
        int silent;       // command without answer
        int corruptByte;  // index of the 253 reply data byte flipped, -1 none
        int32_t check;    // CheckDeviceAuthenticity afterwards
    };
    // Reply data of 253: marker 0-2, check words 3-16, flag 17, text 18-33.
    const Case cases[] = {
        {"no answer to command 0", 0, -1, -1},
        {"no answer to the challenge", 253, -1, 1},
        {"wrong marker", -1, 1, 2},
        {"first check word", -1, 3, 4},
        {"last check word", -1, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_DeviceData.MarkAllStale();
        host.silentCommand = c.silent;
        if (c.corruptByte >= 0) {
            // Stores a genuine answer, then spoils one byte of it.
            ASSERT_EQ(VerifyDeviceAuthenticity(nullptr), 1);
            HartTextVariable& field = c.corruptByte < 3    ? g_DeviceData.AuthMarker
                                      : c.corruptByte < 17 ? g_DeviceData.AuthTextA
                                                           : g_DeviceData.AuthTextB;
            const int offset = c.corruptByte < 3 ? c.corruptByte : c.corruptByte < 17 ? c.corruptByte - 3 : 0;
            std::array<uint8_t, 64> bytes{};
            std::copy_n(field.TextBytes(), 64, bytes.begin());
            bytes[offset] ^= 0x01;
            field.SetText(bytes.data());
        }
        EXPECT_EQ(VerifyDeviceAuthenticity(nullptr), 0);
        if (c.check >= 0) {
            EXPECT_EQ(CheckDeviceAuthenticity(), c.check);
        }
        host.silentCommand = -1;
    }
}

}  // namespace
