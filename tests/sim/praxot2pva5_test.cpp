// The simulated PraxoT2PVA5: its identity and fourth version byte, the
// 14-byte HART 128 reply, the temperature factors of sub-command 0x08 kept
// and read back, 239 answering the coefficient selector with the custom
// unit, and the bridge signal and converter code following pressure,
// gain and excitation up to the current where the bridge saturates.
#include "sim_line.h"

#include <cmath>

#include "marbolt/maker_values.h"
#include "models.h"
#include "praxot2pva5_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kAddress = {0xA0, 0xD5, 0x0F, 0x2A, 0x51};

class PraxoT2PVA5Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoT2PVA5", 0}}); }
    template <class F>
    auto Device(F&& f) {
        return sim_->With<sim::PraxoT2PVA5Device>(0, std::forward<F>(f));
    }
    float Slot(uint8_t code) {
        const auto r = Long(kAddress, 233, {code, code, code, code});
        EXPECT_EQ(r.responseCode, 0);
        return r.data.size() >= 6 ? GetFloatAt(r.data, 2) : 0.0f;
    }
    static float GetFloatAt(const Bytes& b, size_t at) { return sim::GetFloat(b.data() + at); }
};

TEST_F(PraxoT2PVA5Sim, AnswersWithItsIdentityVersionBytesAndRangeUnitIn128) {
    auto r = Long(kAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2], r.data[4]}), (Bytes{0x60, 0xD5, 7}));
    auto v = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    ASSERT_GE(v.data.size(), 9u);
    EXPECT_EQ(v.data[3], sim::models::kPraxoT2PVA5Version3);
    EXPECT_EQ(v.data[8], sim::models::kPraxoT2PVA5Version8);
    auto i = Long(kAddress, 128);
    ASSERT_EQ(i.data.size(), 14u);
    EXPECT_EQ(i.data[13], 12);  // kPa
    // The currents and settings of the first family are there.
    EXPECT_EQ(Long(kAddress, 189).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 166, {1}).responseCode, 0);
}

TEST_F(PraxoT2PVA5Sim, KeepsTheTemperatureFactorsAndAnswersTheCoefficientSelector) {
    Bytes w = {mk::kMakerGuard[0], mk::kMakerGuard[1], 0x08, 0, 0, 0};
    w = Cat(Cat(Cat(w, FloatBytes(0.5f)), {0}), FloatBytes(-2.0f));
    w.resize(20, 0);
    ASSERT_EQ(Long(kAddress, 201, w).responseCode, 0);
    auto r = Long(kAddress, 202, {mk::kMakerGuard[0], mk::kMakerGuard[1], 0x08, 0, 0});
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data[0], 0x08);
    EXPECT_FLOAT_EQ(GetFloatAt(r.data, 4), 0.5f);
    EXPECT_FLOAT_EQ(GetFloatAt(r.data, 9), -2.0f);

    auto c = Long(kAddress, 239, {mk::kGuard238[0], mk::kCoefficientBlockSelector});
    ASSERT_EQ(c.responseCode, 0);
    EXPECT_EQ((Bytes{c.data[0], c.data[1]}), (Bytes{mk::kGuard238[0], mk::kGuard238[1]}));
    EXPECT_EQ(Long(kAddress, 239, {0x00, 0x00}).responseCode, sim::rc::kAccessRestricted);
}

TEST_F(PraxoT2PVA5Sim, TheBridgeSignalFollowsExcitationGainAndPressureUntilItsCap) {
    Device([](sim::PraxoT2PVA5Device& d) {
        d.maker.excitationKind = 2;
        d.maker.excitationCode = 72;  // 1.98 mA
        d.state.pressureKpa = 100.0;
        d.state.pressureWobbleKpa = 0.0;
        return 0;
    });
    const float full = Slot(4);
    EXPECT_NEAR(Device([](sim::PraxoT2PVA5Device& d) { return d.ExcitationMa(); }), 72 * 3300.0 / 119850.0, 1e-9);
    Device([](sim::PraxoT2PVA5Device& d) { return d.maker.excitationCode = 36; });
    EXPECT_NEAR(Slot(4), full / 2, std::fabs(full) * 1e-4);
    const float code4 = Slot(5);
    Device([](sim::PraxoT2PVA5Device& d) { return d.maker.gainCode = 1; });
    EXPECT_NEAR(Slot(5) - 0x800000, 2 * (code4 - 0x800000), 2);
    // Above the cap the bridge gives what it gives at the cap.
    Device([](sim::PraxoT2PVA5Device& d) {
        d.pva5.bridgeCapMa = 36 * 3300.0 / 119850.0;
        d.maker.excitationCode = 72;
        return 0;
    });
    EXPECT_NEAR(Slot(4), full / 2, std::fabs(full) * 1e-4);
}

}  // namespace
}  // namespace simtest
