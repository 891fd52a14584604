// The maker's commands as the first-generation plug-ins and the host use them.
#include "golden_frames.h"
#include "sim_line.h"

#include "maker_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

#include <limits>

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// 201 request: guard, sub-command, two parameters, three unit/float slots.
Bytes Write201(uint8_t sub, uint8_t p1, uint8_t p2, uint8_t unit, std::vector<float> values) {
    Bytes r = {mk::kMakerGuard[0], mk::kMakerGuard[1], sub, p1, p2};
    values.resize(3, 0.0f);
    for (float v : values) r = Cat(Cat(r, {unit}), FloatBytes(v));
    return r;
}
Bytes Read202(uint8_t sub, uint8_t i1 = 0, uint8_t i2 = 0) {
    return {mk::kMakerGuard[0], mk::kMakerGuard[1], sub, i1, i2};
}

class MakerTest : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoP", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::MakerHartDevice>(0, f);
    }
};

TEST_F(MakerTest, GuardedVersionQuery) {
    auto r = Long(kPraxoPAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(r.responseCode, 0);
    ASSERT_EQ(r.data.size(), 18u);
    EXPECT_EQ(r.data[0], mk::kVersionQuerySub);
    EXPECT_EQ((Bytes{r.data[1], r.data[2], r.data[3], r.data[8]}), (Bytes{3, 1, 2, 0}));
    // Without the guard the device refuses.
    EXPECT_EQ(Long(kPraxoPAddress, 202, {0x00, 0x00, 0xFF, 0, 0}).responseCode, sim::rc::kAccessRestricted);
    EXPECT_TRUE(mk::IsGuardedFamily(mk::kOwnManufacturer, sim::models::kPraxoPDeviceType, 7));
}

// A reply of another sub-command: the first data byte of a read's, the
// byte after the guard of a write's echo; the write is carried out.
TEST_F(MakerTest, AnotherSubCommandStandsWhereTheReplyNamesItsOwn) {
    sim_->InjectFault(sim::Fault(sim::FaultKind::OtherSubCommand, 1, 202));
    EXPECT_EQ(Long(kPraxoPAddress, 202, Read202(0x04, 3)).data[0], 0xFB);
    sim_->InjectFault(sim::Fault(sim::FaultKind::OtherSubCommand, 1, 201, 0x05));
    const auto w = Long(kPraxoPAddress, 201, Write201(0x04, 3, 0, 12, {1.25f, 100.0f}));
    ASSERT_EQ(w.data.size(), 20u);
    EXPECT_EQ((Bytes{w.data[0], w.data[1], w.data[2], w.data[3]}),
              (Bytes{mk::kMakerGuard[0], mk::kMakerGuard[1], 0x05, 3}));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.line[3].second; }), 100.0f);
}

TEST_F(MakerTest, TrimTablesAreWrittenAndReadBack) {
    // 201 echoes in the request layout: sub at 2, floats at 6, 11, 16.
    auto w = Long(kPraxoPAddress, 201, Write201(0x04, 3, 0, 12, {1.25f, 100.0f}));
    ASSERT_EQ(w.responseCode, 0);
    ASSERT_EQ(w.data.size(), 20u);
    EXPECT_EQ(w.data[2], 0x04);
    EXPECT_EQ(w.data[3], 3);
    EXPECT_FLOAT_EQ(FloatAt(w.data, 6), 1.25f);
    EXPECT_FLOAT_EQ(FloatAt(w.data, 11), 100.0f);
    // 202 replies without the guard: sub at 0, index at 1, floats at 4 and 9.
    auto r = Long(kPraxoPAddress, 202, Read202(0x04, 3));
    ASSERT_EQ(r.data.size(), 18u);
    EXPECT_EQ((Bytes{r.data[0], r.data[1], r.data[3]}), (Bytes{0x04, 3, 12}));
    EXPECT_FLOAT_EQ(FloatAt(r.data, 4), 1.25f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 9), 100.0f);

    // Compensation cells: temperature 2, group 1 holds pressure points 3..5.
    ASSERT_EQ(Long(kPraxoPAddress, 201, Write201(0x0D, 2, 1, 12, {7.f, 8.f, 9.f})).responseCode, 0);
    r = Long(kPraxoPAddress, 202, Read202(0x0D, 2, 1));
    EXPECT_FLOAT_EQ(FloatAt(r.data, 14), 9.f);
    EXPECT_FLOAT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.cells[2][5]; }), 9.f);

    // Session flags and a store.
    EXPECT_EQ(Long(kPraxoPAddress, 201, Write201(0x00, 0x41, 0x01, 0, {})).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 202, Read202(0x00)).data[1], 0x41);
    EXPECT_EQ(Long(kPraxoPAddress, 201, Write201(0xFA, 0, 0, 0, {})).responseCode, 0);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.storeCount; }), 1u);

    // Out-of-range indexes and a bad complement are refused and change nothing.
    struct Bad {
        Bytes request;
        uint8_t code;
    } bad[] = {
        {Write201(0x04, 15, 0, 12, {1.f}), sim::rc::kTooLarge},
        {Write201(0x0D, 11, 0, 12, {1.f}), sim::rc::kTooLarge},
        {Write201(0x44, 0x4D, 0x00, 0, {}), sim::rc::kInvalidSelection},
        {Write201(0x77, 0, 0, 0, {}), sim::rc::kInvalidSelection},
        {Bytes{0x00, 0x00, 0x04, 3, 0}, sim::rc::kAccessRestricted},
    };
    for (const auto& b : bad) EXPECT_EQ(Long(kPraxoPAddress, 201, b.request).responseCode, b.code);
    EXPECT_EQ(Long(kPraxoPAddress, 201, Write201(0x44, 0x4D, 0xB2, 0, {})).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 202, Read202(0x44)).data[2], 0xB2);
}

TEST_F(MakerTest, AuthenticityHandshake) {
    Bytes challenge = {mk::kChallengeMarker[0], mk::kChallengeMarker[1], 253, 0x0A, 0x1B, 0x2C,
                       24, 12, 21, 16, 45, 30, 0, 0, 0};
    const uint16_t check = mk::ChallengeCheck(challenge.data());
    challenge[13] = uint8_t(check >> 8);
    challenge[14] = uint8_t(check);
    auto r = Long(kPraxoPAddress, 253, challenge);
    ASSERT_EQ(r.responseCode, 0);
    ASSERT_EQ(r.data.size(), 34u);
    EXPECT_EQ(Bytes(r.data.begin(), r.data.begin() + 3), Bytes(mk::kDeviceMarker.begin(), mk::kDeviceMarker.end()));
    const auto words = mk::ExpectedCheckWords(challenge.data());
    for (int k = 0; k < 7; ++k) EXPECT_EQ((r.data[3 + 2 * k] << 8) | r.data[4 + 2 * k], words[k]) << k;
    EXPECT_EQ(std::string(r.data.begin() + 18, r.data.begin() + 32), std::string(mk::kReferenceText, 14));

    Device([](sim::MakerHartDevice& d) { d.maker.genuine = false; });
    r = Long(kPraxoPAddress, 253, challenge);
    EXPECT_NE(std::string(r.data.begin() + 18, r.data.begin() + 32), std::string(mk::kReferenceText, 14));
}

TEST_F(MakerTest, DeviceVariablesOf233) {
    Device([](sim::MakerHartDevice& d) {
        d.state.pressureKpa = 25.0;
        d.state.pressureWobbleKpa = 0;
    });
    auto r = Long(kPraxoPAddress, 233, {0, 1, 2, 3, 4});
    ASSERT_EQ(r.data.size(), 30u);
    const uint8_t codes[] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.data[6 * i], codes[i]);
    EXPECT_EQ(r.data[1], sim::unit::kMilliamp);
    EXPECT_NEAR(FloatAt(r.data, 2), 8.0f, 1e-4);    // loop current at 25 %
    EXPECT_NEAR(FloatAt(r.data, 8), 25.0f, 1e-4);   // percent of range
    EXPECT_EQ(r.data[13], sim::unit::kKpa);
    EXPECT_NEAR(FloatAt(r.data, 14), 25.0f, 1e-4);  // primary variable
    // The converter code (5) follows the gain: a higher gain moves it off mid-scale.
    const float low = FloatAt(Long(kPraxoPAddress, 233, {5}).data, 2);
    ASSERT_EQ(Long(kPraxoPAddress, 201, Write201(0x40, 1, 0, 0, {})).responseCode, 0);
    const float high = FloatAt(Long(kPraxoPAddress, 233, {5}).data, 2);
    EXPECT_GT(low, float(0x800000));
    EXPECT_NEAR(high - 0x800000, 2 * (low - 0x800000), 4);
}

TEST_F(MakerTest, DampingServiceCodes) {
    // Backup (240), change, restore with damping 3917: the device restarts
    // without a reply and comes back with the backed-up damping.
    EXPECT_EQ(Long(kPraxoPAddress, 240, Bytes(mk::kGuard240.begin(), mk::kGuard240.end())).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(3.0f)).responseCode, 0);
    EXPECT_TRUE(line_.Transact(HartRequest(kPraxoPAddress, 34, FloatBytes(3917.5f)), 600).empty());
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 15).data, 11), 0.5f);
    // 8141 switches to HART 5: command 0 then has the 12-byte layout.
    EXPECT_TRUE(line_.Transact(HartRequest(kPraxoPAddress, 34, FloatBytes(8141.0f)), 600).empty());
    auto id = ParseReply(line_.Transact(Cat(P5, kShortCommand0At0)));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->data.size(), 12u);
    EXPECT_EQ(id->data[4], 5);
    EXPECT_EQ(id->deviceStatus & sim::status::kColdStart, sim::status::kColdStart);
}

TEST_F(MakerTest, DampingFarOutsideAnyCodeIsAnOrdinaryRefusedDamping) {
    const std::pair<float, uint8_t> cases[] = {
        {1e30f, sim::rc::kTooLarge},
        {-1e30f, sim::rc::kTooSmall},
        {3.4e38f, sim::rc::kTooLarge},
        {std::numeric_limits<float>::infinity(), sim::rc::kTooLarge},
        {std::numeric_limits<float>::quiet_NaN(), sim::rc::kTooSmall},
        {1e9f + 3917.0f, sim::rc::kTooLarge},
    };
    for (const auto& [damping, code] : cases) {
        SCOPED_TRACE(damping);
        EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(damping)).responseCode, code);
    }
}

TEST_F(MakerTest, TemperatureWorkModeMeasuresInTemperatureUnits) {
    Device([](sim::MakerHartDevice& d) {
        d.state.temperatureC = 40.0;
        d.state.temperatureWobbleC = 0;
    });
    EXPECT_EQ(Long(kPraxoPAddress, 44, {sim::unit::kDegC}).responseCode, sim::rc::kInvalidUnits);
    ASSERT_EQ(Long(kPraxoPAddress, 201, Write201(0x42, 1, 0, 0, {})).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 44, {sim::unit::kDegC}).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 35, Cat(Cat({sim::unit::kDegC}, FloatBytes(100.f)), FloatBytes(0.f))).responseCode,
              0);
    auto pv = Long(kPraxoPAddress, 1);
    EXPECT_EQ(pv.data[0], sim::unit::kDegC);
    EXPECT_NEAR(FloatAt(pv.data, 1), 40.0f, 1e-4);
    EXPECT_NEAR(FloatAt(Long(kPraxoPAddress, 2).data, 0), 10.4f, 1e-4);  // 40 % of 0..100 degC
    EXPECT_EQ(Long(kPraxoPAddress, 44, {sim::unit::kDegF}).responseCode, 0);
    auto range = Long(kPraxoPAddress, 15);
    EXPECT_NEAR(FloatAt(range.data, 3), 212.0f, 1e-3);
    EXPECT_NEAR(FloatAt(range.data, 7), 32.0f, 1e-3);
    EXPECT_EQ(Long(kPraxoPAddress, 44, {sim::unit::kKpa}).responseCode, sim::rc::kInvalidUnits);
}

TEST_F(MakerTest, SensorTrimsAndShiftCorrectThePrimaryVariable) {
    auto apply = [&](double kpa) {
        Device([kpa](sim::MakerHartDevice& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
        });
    };
    auto pv = [&] { return FloatAt(Long(kPraxoPAddress, 1).data, 1); };
    // Lower trim (131) at 10 kPa applied against a standard of 10.5 kPa.
    apply(10.0);
    ASSERT_EQ(Long(kPraxoPAddress, 131, Cat({12}, FloatBytes(10.5f))).responseCode, 0);
    EXPECT_NEAR(pv(), 10.5f, 1e-4);
    // Upper trim (130) at 90 kPa against 89 kPa: a two-point correction.
    apply(90.0);
    ASSERT_EQ(Long(kPraxoPAddress, 130, Cat({12}, FloatBytes(89.0f))).responseCode, 0);
    EXPECT_NEAR(pv(), 89.0f, 1e-4);
    apply(50.0);
    EXPECT_NEAR(pv(), 10.5f + 40.0f * 78.5f / 80.0f, 1e-3);
    auto flags = Long(kPraxoPAddress, 202, Read202(0x00)).data[1];
    EXPECT_EQ(flags & 0x18, 0x18);
    auto lower = Long(kPraxoPAddress, 202, Read202(0x06)).data;  // raw and standard value
    EXPECT_NEAR(FloatAt(lower, 4), 10.0f, 1e-4);
    EXPECT_NEAR(FloatAt(lower, 9), 10.5f, 1e-4);
    // PV zero (43): the present input reads zero; the shift is read with 0x09.
    ASSERT_EQ(Long(kPraxoPAddress, 43).responseCode, 0);
    EXPECT_NEAR(pv(), 0.0f, 1e-3);
    const float shift = FloatAt(Long(kPraxoPAddress, 202, Read202(0x09)).data, 4);
    EXPECT_NEAR(shift, -(10.5f + 40.0f * 78.5f / 80.0f), 1e-3);
    // Any-point shift (167 sub-code 9): the present input is to read 2 bar.
    ASSERT_EQ(Long(kPraxoPAddress, 167, Cat({9, 7}, FloatBytes(2.0f))).responseCode, 0);
    EXPECT_NEAR(pv(), 200.0f, 1e-3);
    // Cancelling every trim (201 sub-command 0x00 keeping bits 6 and 7) gives the raw reading.
    ASSERT_EQ(Long(kPraxoPAddress, 201, Write201(0x00, 0, 0, 0, {})).responseCode, 0);
    EXPECT_NEAR(pv(), 50.0f, 1e-4);
}

TEST_F(MakerTest, TrimChainTakesEachTrimAtItsOwnInput) {
    auto apply = [&](double kpa) {
        Device([kpa](sim::MakerHartDevice& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
        });
    };
    auto pv = [&] { return FloatAt(Long(kPraxoPAddress, 1).data, 1); };
    auto deviceVariable = [&](uint8_t code) { return FloatAt(Long(kPraxoPAddress, 233, {code}).data, 2); };
    auto write = [&](uint8_t sub, uint8_t p1, std::vector<float> v) {
        return Long(kPraxoPAddress, 201, Write201(sub, p1, 0, 12, std::move(v))).responseCode;
    };

    // Linearisation: sensor signals (device variable 4, mV) collected at 0,
    // 50 and 100 kPa stand for 1, 52 and 100 kPa.
    const double applied[3] = {0, 50, 100};
    const float references[3] = {1, 52, 100};
    float mv[3];
    for (int i = 0; i < 3; ++i) {
        apply(applied[i]);
        mv[i] = deviceVariable(4);
    }
    EXPECT_LT(mv[0], mv[1]);
    ASSERT_EQ(write(0x02, 3, {}), 0);
    for (uint8_t i = 0; i < 3; ++i) ASSERT_EQ(write(0x04, i, {mv[i], references[i], 136.0f}), 0);
    apply(25.0);
    EXPECT_NEAR(pv(), 25.0f, 1e-4);  // not applied yet
    ASSERT_EQ(write(0x00, 0x01, {}), 0);
    for (int i = 0; i < 3; ++i) {
        apply(applied[i]);
        EXPECT_NEAR(pv(), references[i], 1e-3) << i;
    }
    apply(25.0);
    EXPECT_NEAR(pv(), 26.5f, 1e-3);
    apply(110.0);
    EXPECT_NEAR(pv(), 109.6f, 1e-3);  // beyond the last point the last segment goes on
    // The user trim's input (0x81) is the linearised value.
    EXPECT_NEAR(deviceVariable(0x81), 109.6f, 1e-3);
    EXPECT_NEAR(deviceVariable(0x80), 109.6f, 1e-3);

    // User trim on top: 0x81 readings 10 and 90 stand for 12 and 88.
    ASSERT_EQ(write(0x03, 2, {}), 0);
    ASSERT_EQ(write(0x05, 0, {10.0f, 12.0f, 0.0f}), 0);
    ASSERT_EQ(write(0x05, 1, {90.0f, 88.0f, 0.0f}), 0);
    ASSERT_EQ(write(0x00, 0x05, {}), 0);
    apply(50.0);
    const float input = deviceVariable(0x81);
    EXPECT_NEAR(input, 52.0f, 1e-3);
    const float userTrimmed = 12.0f + (input - 10.0f) * 76.0f / 80.0f;
    EXPECT_NEAR(pv(), userTrimmed, 1e-3);
    // A lower trim records the user-trimmed value as its raw value.
    ASSERT_EQ(Long(kPraxoPAddress, 131, Cat({12}, FloatBytes(50.0f))).responseCode, 0);
    EXPECT_NEAR(FloatAt(Long(kPraxoPAddress, 202, Read202(0x06)).data, 4), userTrimmed, 1e-3);
    EXPECT_NEAR(pv(), 50.0f, 1e-3);
    // Cancelling the linearisation (keeping the device bits) leaves the factory characteristic.
    ASSERT_EQ(write(0x00, 0x00, {}), 0);
    EXPECT_NEAR(deviceVariable(0x81), 50.0f, 1e-4);
}

TEST_F(MakerTest, TemperatureCompensationCorrectsTheSensorDrift) {
    auto at = [&](double celsius, double kpa) {
        Device([=](sim::MakerHartDevice& d) {
            d.SetChamberTemperature(celsius);
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
            d.maker.pressureDriftKpaPerC = 0.05;
        });
    };
    auto deviceVariable = [&](uint8_t code) { return FloatAt(Long(kPraxoPAddress, 233, {code}).data, 2); };
    auto write = [&](uint8_t sub, uint8_t p1, uint8_t p2, uint8_t unit, std::vector<float> v) {
        return Long(kPraxoPAddress, 201, Write201(sub, p1, p2, unit, std::move(v))).responseCode;
    };
    // The chamber drives the sensor temperature; the drift moves the
    // compensation's input (0x80) and, uncompensated, the PV.
    at(60.0, 50.0);
    EXPECT_NEAR(deviceVariable(0x84), 60.0f, 1e-4);
    EXPECT_NEAR(deviceVariable(0x80), 52.0f, 1e-4);
    // A table collected at 20 and 60 degC for 0 and 100 kPa.
    float cells[2][2];
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 2; ++c) {
            at(t == 0 ? 20.0 : 60.0, c == 0 ? 0.0 : 100.0);
            cells[t][c] = deviceVariable(0x80);
        }
    ASSERT_EQ(write(0x01, 2, 2, 0, {}), 0);
    ASSERT_EQ(write(0x0B, 0, 0, 32, {20.0f, 20.0f}), 0);
    ASSERT_EQ(write(0x0B, 1, 0, 32, {60.0f, 60.0f}), 0);
    ASSERT_EQ(write(0x0C, 0, 0, 12, {0.0f, 100.0f, 0.0f}), 0);
    ASSERT_EQ(write(0x0D, 0, 0, 12, {cells[0][0], cells[0][1], 0.0f}), 0);
    ASSERT_EQ(write(0x0D, 1, 0, 12, {cells[1][0], cells[1][1], 0.0f}), 0);
    at(40.0, 50.0);
    EXPECT_NEAR(deviceVariable(0x81), 51.0f, 1e-4);  // not applied yet
    ASSERT_EQ(write(0x00, 0x02, 0, 0, {}), 0);
    // At a third temperature the compensation's output, and so the PV,
    // reads the applied pressure.
    EXPECT_NEAR(deviceVariable(0x81), 50.0f, 1e-3);
    EXPECT_NEAR(FloatAt(Long(kPraxoPAddress, 1).data, 1), 50.0f, 1e-3);
    at(80.0, 75.0);
    EXPECT_NEAR(deviceVariable(0x81), 75.0f, 1e-3);  // beyond the rows the last two go on
}

TEST_F(MakerTest, SettingsOf166And167) {
    auto r = Long(kPraxoPAddress, 167, {12, 1});
    EXPECT_EQ(r.responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 166, {12}).data, (Bytes{12, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Long(kPraxoPAddress, 167, Cat({0, 0}, FloatBytes(20.5f))).responseCode, sim::rc::kTooLarge);
    EXPECT_EQ(Long(kPraxoPAddress, 167, Cat({0, 0}, FloatBytes(20.0f))).responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 166, {0}).data, 2), 20.0f);
    EXPECT_EQ(Long(kPraxoPAddress, 166, {99}).responseCode, sim::rc::kInvalidSelection);
    // Custom unit (238/239) opens with its guard pair.
    Bytes unit = Cat(Cat(Bytes(mk::kGuard238.begin(), mk::kGuard238.end()), FloatBytes(2.5f)),
                     {'m', 'm', 'W', 'C', ' ', ' ', 0, 0, 0, 0, 0});
    EXPECT_EQ(Long(kPraxoPAddress, 238, unit).data, unit);
    EXPECT_EQ(Long(kPraxoPAddress, 239, Bytes(mk::kGuard238.begin(), mk::kGuard238.end())).data, unit);
}

}  // namespace
}  // namespace simtest
