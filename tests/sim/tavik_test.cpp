// The simulated capacitive transmitter: the commands it has and those it
// refuses, the writes it refuses while protected or without a valid PIN,
// its 128 reply of 22 bytes (13 as an option), its one parameter and its
// capacitance.
#include "sim_line.h"

#include "marbolt/maker_values.h"
#include "models.h"
#include "tavik_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kAddress = {0xA0, 0xF9, 0x0F, 0x9C, 0x01};

Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }

class TavikSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"Tavik_UNICODE", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::TavikDevice>(0, f);
    }
    bool Silent(uint8_t command, const Bytes& data) {
        return !ParseReply(line_.Transact(HartRequest(kAddress, command, data), 600)).has_value();
    }
};

TEST_F(TavikSim, AnswersItsOwnCommandsAndRefusesTheOthers) {
    for (uint8_t c : {0, 1, 2, 3, 12, 13, 14, 15, 16, 128, 162, 164, 239, 244})
        EXPECT_EQ(Long(kAddress, c).responseCode, 0) << int(c);
    EXPECT_EQ(Long(kAddress, 169, {0, 0}).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 200, {3}).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 202, Guarded({0xFF, 0, 0})).responseCode, 0);
    for (uint8_t c : {140, 146, 147, 155, 166, 172, 173, 189, 233, 253})
        EXPECT_EQ(Long(kAddress, c).responseCode, 64) << int(c);
    // The capacitance follows the level, measured with the transmitter's
    // error (7); the sensor value (4) is that while no capacitance
    // calibration is written.
    double probePf = 0.0;
    Device([&](sim::TavikDevice& d) {
        d.level.levelWobbleMm = 0.0;
        probePf = d.CapacitancePf();
    });
    EXPECT_NEAR(probePf, 20.0 + 0.04 * 860.0, 1e-9);
    const auto r = Long(kAddress, 33, {7, 4});
    ASSERT_EQ(r.data.size(), 12u);
    EXPECT_EQ(r.data[1], 153);
    EXPECT_EQ(r.data[7], 153);
    EXPECT_NEAR(sim::GetFloat(r.data.data() + 2), 1.02 * probePf + 2.5, 0.01);
    EXPECT_FLOAT_EQ(sim::GetFloat(r.data.data() + 8), sim::GetFloat(r.data.data() + 2));
}

TEST_F(TavikSim, SealReplyHoldsTheRangeUnitAndTheTrims) {
    Device([](sim::TavikDevice& d) {
        d.maker.upper2 = 1500.0f;
        d.maker.lower2 = 100.0f;
        d.state.rangeUnit = 45;  // m
    });
    auto r = Long(kAddress, 128);
    ASSERT_EQ(r.data.size(), 22u);
    EXPECT_EQ(r.data[13], 45);
    EXPECT_FLOAT_EQ(sim::GetFloat(r.data.data() + 14), 1.5f);
    EXPECT_FLOAT_EQ(sim::GetFloat(r.data.data() + 18), 0.1f);
    Device([](sim::TavikDevice& d) { d.tavik.shortSealReply = true; });
    EXPECT_EQ(Long(kAddress, 128).data.size(), 13u);
}

TEST_F(TavikSim, TheCutoffIsTheOnlyParameter) {
    EXPECT_EQ(Long(kAddress, 144, {5}).data, Cat({5, 57}, FloatBytes(0.5f)));
    EXPECT_EQ(Long(kAddress, 144, {8}).responseCode, 2);
    EXPECT_EQ(Long(kAddress, 145, Guarded(Cat({5, 57}, FloatBytes(20.0f)))).data, Guarded(Cat({5, 57}, FloatBytes(20.0f))));
    EXPECT_EQ(Long(kAddress, 145, Guarded(Cat({5, 57}, FloatBytes(20.5f)))).responseCode, 3);
    EXPECT_EQ(Long(kAddress, 145, Guarded(Cat({5, 57}, FloatBytes(-0.5f)))).responseCode, 4);
    EXPECT_EQ(Long(kAddress, 145, Guarded(Cat({8, 49}, FloatBytes(1.0f)))).responseCode, 2);
    EXPECT_EQ(Long(kAddress, 144, {5}).data, Cat({5, 57}, FloatBytes(20.0f)));
}

// A write needs an unprotected device and a valid PIN; reads go on.
TEST_F(TavikSim, WritesNeedTheValidPinAndNoProtection) {
    const Bytes tag = {0x82, 0x08, 0x20, 0x82, 0x08, 0x20, 0x82, 0x08, 0x20, 0x82, 0x08, 0x20,
                       0x82, 0x08, 0x20, 0x82, 0x08, 0x20, 0x01, 0x01, 0x7C};
    ASSERT_EQ(Long(kAddress, 18, tag).responseCode, 0);
    Device([](sim::TavikDevice& d) { d.level.pinState = sim::kPinInvalid; });
    for (auto [c, data] : {std::pair<uint8_t, Bytes>{18, tag}, {129, Bytes(11, 1)}, {163, {1}},
                           {145, Guarded(Cat({5, 57}, FloatBytes(1.0f)))}, {34, FloatBytes(2.0f)}})
        EXPECT_EQ(Long(kAddress, c, data).responseCode, 16) << int(c);
    EXPECT_EQ(Long(kAddress, 169, {0, 0}).data[3], sim::kPinInvalid);
    // The right PIN makes it valid again.
    ASSERT_EQ(Long(kAddress, 169, {0, 1, mk::kServicePinWriteMarker, 0, 0x04, 0xD2, 0x0E, 0x10}).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 163, {1}).responseCode, 0);
    Device([](sim::TavikDevice& d) { d.state.writeProtect = 1; });
    EXPECT_EQ(Long(kAddress, 163, {0}).responseCode, 7);
    EXPECT_EQ(Long(kAddress, 162).data, Bytes{1});
}

// The damping service codes restart the device: no answer (8141 last: the
// device then speaks HART 5).
TEST_F(TavikSim, TheDampingServiceCodesGoUnanswered) {
    EXPECT_EQ(Long(kAddress, 34, FloatBytes(2.0f)).responseCode, 0);
    for (float code : {3917.0f, 2863.0f, 8141.0f}) EXPECT_TRUE(Silent(34, FloatBytes(code))) << code;
}

}  // namespace
}  // namespace simtest
