// The simulated GuskV61 transmitter: no service PIN, command 169 switches
// the write protection, writes are refused only while protected; its
// float, second-output and sensor variants.
#include "sim_line.h"

#include "guskv61_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kAddress = {0xA0, 0xC6, 0x0F, 0x61, 0x01};

// Adds the guard and no padding, so the tail alone decides the length of the request.
Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }

class GuskV61Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"GuskV61", 0}}); }
};

TEST_F(GuskV61Sim, ProtectionIsSwitchedBy169AndNoPinIsNeeded) {
    // Writable from the start: no PIN to enter.
    ASSERT_EQ(Long(kAddress, 145, Guarded({36, 1})).responseCode, 0);
    auto r = Long(kAddress, 169, {1});
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, Bytes{1});
    // Byte 15 follows the damping float at 11 to 14 and reports the write protection.
    EXPECT_EQ(Long(kAddress, 15).data[15], 1);
    EXPECT_EQ(Long(kAddress, 145, Guarded({36, 0})).responseCode, 7);  // write-protected
    // The protection covers this standard write too, which carries no guard.
    EXPECT_EQ(Long(kAddress, 34, FloatBytes(2.0f)).responseCode, 7);
    EXPECT_EQ(Long(kAddress, 169, {2}).responseCode, 2);
    EXPECT_EQ(Long(kAddress, 169).responseCode, 5);
    // Command 169 has to work while protected, or the protection could not be lifted. The two
    // malformed requests above likewise got their own codes, 2 and 5, and not 7.
    r = Long(kAddress, 169, {0});
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, Bytes{0});
    EXPECT_EQ(Long(kAddress, 145, Guarded({36, 0})).responseCode, 0);
}

TEST_F(GuskV61Sim, TheVersionBlockNamesTheModel) {
    const auto r = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    ASSERT_EQ(r.responseCode, 0);
    // The sensor number, which the variants test below reads from the device as versions[1].
    EXPECT_EQ(r.data[2], 0x7F);
    EXPECT_EQ(r.data[3], sim::models::kGuskV61SubDeviceId);
    EXPECT_EQ(Long(kAddress, 146).data[4], 1);
    EXPECT_EQ(Long(kAddress, 144, {36}).data[1], 0);
}

TEST(GuskV61Variants, FloatsSecondOutputAndSensor) {
    struct Case {
        const char* model;
        uint8_t floats, source, sensor;
    };
    // Against the first model, the second differs in floats and source, the third in floats and
    // sensor.
    for (const Case& c : {Case{"GuskV61", 1, 0, 0x7F}, Case{"GuskV61TwoFloats", 2, 1, 0x7F},
                          Case{"GuskV61Long", 2, 0, 0x80}}) {
        SCOPED_TRACE(c.model);
        auto device = sim::ModelRegistry::Instance().Create(c.model);
        auto* d = dynamic_cast<sim::GuskV61Device*>(device.get());
        // A failure here leaves the whole test, so the variants after it go unchecked. The pointer
        // is borrowed from device and ends with it in each round.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->MagnetNumber(), c.floats);
        EXPECT_EQ(d->Setting(36), c.source);
        EXPECT_EQ(d->maker.versions[1], c.sensor);
        EXPECT_FALSE(d->level.pinRequired);
    }
}

}  // namespace
}  // namespace simtest
