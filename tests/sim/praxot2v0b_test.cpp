// The simulated PraxoT2V0B: its 238/239 layout, the currents of 155/189,
// its table limits and its excitation current, each write read back.
#include "sim_line.h"

#include "marbolt/maker_values.h"
#include "models.h"
#include "praxot2v0b_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// Checks the simulated device by writing settings over the line and reading them back with the
// matching read command, so a write that is acknowledged but not stored fails. Long carries the
// HART exchange; Device reaches the simulated object directly, to still the pressure or compare
// the computed current. SetUp serves a new simulator for each test, so every test starts from the
// factory values.
const Bytes kT2Address = {0xA0, 0xA6, 0x0D, 0x2B, 0x01};

// Puts the two guard bytes first; replies of 202 and 239 leave them out, so offsets differ between
// request and reply.
Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }

class PraxoT2V0BSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoT2V0B", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::PraxoT2V0BDevice>(0, f);
    }
};

TEST_F(PraxoT2V0BSim, IdentifiesAsItsOwnDeviceTypeAndVersion) {
    auto r = Long(kT2Address, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xA6}));
    auto v = Long(kT2Address, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kPraxoT2V0BVersion3);
}

TEST_F(PraxoT2V0BSim, LcdUnitFactorAndSensitivityGoOutIn238AndReadBackWith239) {
    auto r = Long(kT2Address, 239);
    ASSERT_EQ(r.data.size(), 15u);
    // Factory values, checked before the write so that the read-back below cannot pass on
    // defaults.
    EXPECT_EQ(Bytes(r.data.begin() + 1, r.data.begin() + 6), (Bytes{10, 15, 0, 26, 26}));
    EXPECT_FLOAT_EQ(FloatAt(r.data, 6), 0.248642f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 11), 0.0125f);
    // Sixteen bytes: guard, five settings, a float, one byte, a float. The 239 reply has one byte
    // ahead of the settings instead of two, so the float written at 7 is read at 6.
    Bytes w = Cat(Cat(Guarded({12, 30, 27, 7, 26}), FloatBytes(0.5f)), {3});
    w = Cat(w, FloatBytes(0.02f));
    auto e = Long(kT2Address, 238, w);
    ASSERT_EQ(e.responseCode, 0);
    EXPECT_EQ(e.data, w);
    r = Long(kT2Address, 239);
    EXPECT_EQ(Bytes(r.data.begin() + 1, r.data.begin() + 6), (Bytes{12, 30, 27, 7, 26}));
    EXPECT_FLOAT_EQ(FloatAt(r.data, 6), 0.5f);
    EXPECT_EQ(r.data[10], 3);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 11), 0.02f);
    // Without the guard or cut short: refused, nothing changed.
    EXPECT_NE(Long(kT2Address, 238, Bytes(16, 0)).responseCode, 0);
    // Right guard, but only three bytes after it.
    EXPECT_NE(Long(kT2Address, 238, Guarded({1, 2, 3})).responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(Long(kT2Address, 239).data, 6), 0.5f);
}

TEST_F(PraxoT2V0BSim, AlarmAndSaturationCurrentsReadBack) {
    Bytes currents;
    for (float v : {22.0f, 3.6f, 20.8f, 3.75f}) currents = Cat(currents, FloatBytes(v));
    ASSERT_EQ(Long(kT2Address, 155, currents).responseCode, 0);
    EXPECT_EQ(Long(kT2Address, 189).data, currents);
}

TEST_F(PraxoT2V0BSim, TablesHaveFifteenFiveAndSevenByFivePoints) {
    const auto write = [&](uint8_t sub, uint8_t p1, uint8_t p2) {
        Bytes r = Guarded({sub, p1, p2});
        r.resize(20, 0);
        return Long(kT2Address, 201, r).responseCode;
    };
    // 0x04 and 0x05 take a point index from zero, so 14 is the last of fifteen; 0x01 takes the
    // grid's size itself, so 7 and 5 are still allowed.
    EXPECT_EQ(write(0x04, 14, 0), 0);
    EXPECT_NE(write(0x04, 15, 0), 0);
    EXPECT_EQ(write(0x05, 4, 0), 0);
    EXPECT_NE(write(0x05, 5, 0), 0);
    EXPECT_EQ(write(0x01, 7, 5), 0);
    EXPECT_NE(write(0x01, 8, 5), 0);
    EXPECT_NE(write(0x01, 7, 6), 0);
    EXPECT_EQ(write(0x0D, 6, 1), 0);
    EXPECT_NE(write(0x0D, 7, 0), 0);
    EXPECT_NE(write(0x0D, 0, 2), 0);
    auto c = Long(kT2Address, 202, Guarded({0x01, 0, 0}));
    // Also shows that the refused 8 x 5 and 7 x 6 left the accepted size in place.
    EXPECT_EQ((Bytes{c.data[1], c.data[2]}), (Bytes{7, 5}));
}

TEST_F(PraxoT2V0BSim, TheSensorSignalFollowsTheExcitationCurrent) {
    const auto signal = [&] { return FloatAt(Long(kT2Address, 33, {4}).data, 2); };
    // The wobble would otherwise shift the signal between the two readings and spoil their ratio.
    Device([](sim::PraxoT2V0BDevice& d) { d.state.pressureWobbleKpa = 0; });
    const float at36 = signal();
    // The code travels with its complement: 72 is 0x48, followed by 0xB7.
    Bytes r = Guarded({0x44, 72, static_cast<uint8_t>(~72)});
    r.resize(20, 0);
    ASSERT_EQ(Long(kT2Address, 201, r).responseCode, 0);
    EXPECT_NEAR(signal() / at36, 72.0 / 36.0, 1e-3);
    // 72 x 3300 / 119850 is about 1.982 mA.
    EXPECT_NEAR(Device([](sim::PraxoT2V0BDevice& d) { return d.ExcitationMa(); }), 72 * 3300.0 / 119850.0, 1e-9);
}

}  // namespace
}  // namespace simtest
