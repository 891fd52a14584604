// The simulated PraxoT4: the commands of this model, the shared commands it
// refuses, and settings that read back and act on the reported values.
#include "sim_line.h"

#include "marbolt/maker_values.h"
#include "models.h"
#include "praxot4_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// Exercises the simulated device through its HART commands and checks that an accepted setting
// both reads back and changes what is reported, while a refused one is answered with an error.
// Guarded and Write201 build the maker requests, Long sends them, and Device alters the simulated
// object where a test needs a pressure or bridge limit set directly. Steps inside a test build on
// each other; SetUp gives each test a new simulator.
const Bytes kT4Address = {0xA0, 0xA4, 0x0B, 0x4D, 0x01};

Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }
// Lays out the 20 bytes as guard, sub-command, p1, a zero, unit, v1 at 6, unit again, v2 at 11,
// then zeros. Replies of 202 drop the two guard bytes, so v1 is found at 4 and v2 at 9.
Bytes Write201(uint8_t sub, uint8_t p1, uint8_t unit, float v1, float v2 = 0) {
    Bytes r = Guarded({sub, p1, 0, unit});
    r = Cat(Cat(Cat(r, FloatBytes(v1)), {unit}), FloatBytes(v2));
    r.resize(20, 0);
    return r;
}

class PraxoT4Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoT4", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::PraxoT4Device>(0, f);
    }
};

TEST_F(PraxoT4Sim, IdentifiesAsItsOwnDeviceTypeAndVersion) {
    auto r = Long(kT4Address, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xA4}));
    auto v = Long(kT4Address, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kPraxoT4Version3);
}

TEST_F(PraxoT4Sim, SharedCommandsOfOtherModelsAreRefused) {
    // Sixteen data bytes rule out a refusal for a short request; 64 has to mean that the command
    // is not implemented.
    for (uint8_t cmd : {53, 54, 155, 166, 167, 189, 233}) {
        SCOPED_TRACE(int(cmd));
        EXPECT_EQ(Long(kT4Address, cmd, Bytes(16, 0)).responseCode, 64);
    }
    EXPECT_NE(Long(kT4Address, 201, Write201(0x0F, 1, 0, 0)).responseCode, 0);
    EXPECT_NE(Long(kT4Address, 202, Guarded({0x0F, 0, 0})).responseCode, 0);
}

TEST_F(PraxoT4Sim, DeviceVariablesOfCommand33) {
    // Slots come back in the order asked, six bytes each: code, unit, float. PV is asked for last,
    // so its slot starts at 18, with the unit at 19 and the value at 20.
    auto r = Long(kT4Address, 33, {4, 3, 1, 2});
    ASSERT_EQ(r.responseCode, 0);
    ASSERT_EQ(r.data.size(), 24u);
    EXPECT_EQ(r.data[0], 4);
    EXPECT_EQ(r.data[6], 3);
    EXPECT_NEAR(FloatAt(r.data, 8), 23.5, 0.5);  // the temperature through the factory factors
    EXPECT_EQ(r.data[19], 12);                    // PV in kPa
    EXPECT_NEAR(FloatAt(r.data, 20), 40.0, 0.5);
}

TEST_F(PraxoT4Sim, FrontEndWritesActOnTheSignalAndTheConverterCode) {
    // 40 kPa of -100..250: 0.4 of the span; a constant-current bridge gives
    // 800 mV x (code / 77) of it, the converter 2^24 / 2 codes per 1000 mV / gain.
    const auto read = [&] {
        // Signal and converter code are taken from one reply, so both belong to the same state;
        // their floats sit at 2 and 6 + 2.
        auto r = Long(kT4Address, 33, {4, 5});
        EXPECT_EQ(r.responseCode, 0);
        return std::pair{FloatAt(r.data, 2), FloatAt(r.data, 8)};
    };
    // (40 + 100) / 350 = 0.4, and 0.4 x 800 mV = 320 mV at the starting code 77.
    EXPECT_NEAR(read().first, 320.0, 0.5);
    ASSERT_EQ(Long(kT4Address, 201, Guarded({0x44, 39, static_cast<uint8_t>(~39)})).responseCode, 0);
    ASSERT_EQ(Long(kT4Address, 201, Guarded({0x40, 2, 0})).responseCode, 0);
    auto [mv, code] = read();
    // 320 x 39 / 77 = 162.08 mV.
    EXPECT_NEAR(mv, 162.1, 0.1);
    // Gain code 2 means a gain of 4, hence 1000 / 4 = 250 mV for full scale. The code expected is
    // worked out from the signal just read, which keeps the tolerance at one count.
    EXPECT_NEAR(code, 0x800000 + mv / 250.0 * 0x7FFFFF, 1.0);
    // A saturating bridge stops growing with the current.
    Device([](sim::PraxoT4Device& d) { d.maker.bridgeSaturationMv = 100.0; return 0; });
    // Code 39 would give 162 mV and code 77 below 320 mV; both lie above the 100 mV limit, so both
    // must read exactly 100.
    EXPECT_FLOAT_EQ(read().first, 100.0f);
    ASSERT_EQ(Long(kT4Address, 201, Guarded({0x44, 77, static_cast<uint8_t>(~77)})).responseCode, 0);
    EXPECT_FLOAT_EQ(read().first, 100.0f);
    // No signal: the converter at mid-scale.
    Device([](sim::PraxoT4Device& d) { d.state.pressureKpa = d.state.lowerSensorLimitKpa; return 0; });
    EXPECT_EQ(read().second, static_cast<float>(0x800000));
}

TEST_F(PraxoT4Sim, TemperatureFactorsActOnTheReportedTemperature) {
    auto s = Long(kT4Address, 200, {4});
    ASSERT_EQ(s.responseCode, 0);
    // The raw value before the factors, from command 200. The device reports a x raw + b, so b =
    // 30 - a x raw brings it to 30 whatever the raw value is.
    const float raw = FloatAt(s.data, 2);
    // B chosen so that the device reports 30 degC.
    const float a = -0.024208656f, b = 30.0f - a * raw;
    ASSERT_EQ(Long(kT4Address, 201, Write201(0x08, 0, 0, a, b)).responseCode, 0);
    auto f = Long(kT4Address, 202, Guarded({0x08, 0, 0}));
    EXPECT_FLOAT_EQ(FloatAt(f.data, 9), b);
    auto t = Long(kT4Address, 33, {3});
    EXPECT_NEAR(FloatAt(t.data, 2), 30.0, 0.01);
}

TEST_F(PraxoT4Sim, OptionFlagsNeedTheGuardAndTheComplement) {
    // 0xEF is the complement of 0x10. The two refusals below each break one condition: first the
    // complement is wrong, then the complement is right but the guard is missing.
    EXPECT_EQ(Long(kT4Address, 185, Guarded({0x10, 0xEF})).responseCode, 0);
    EXPECT_EQ(Long(kT4Address, 184).data, Bytes{0x10});
    EXPECT_NE(Long(kT4Address, 185, Guarded({0x00, 0x00})).responseCode, 0);
    EXPECT_NE(Long(kT4Address, 185, {0x00, 0x00, 0x00, 0xFF}).responseCode, 0);
    EXPECT_EQ(Long(kT4Address, 184).data, Bytes{0x10});
}

TEST_F(PraxoT4Sim, CustomUnitAndDensityInTheirLayoutsReadBackWith239) {
    // The layout byte picks what 238 writes: here six characters and a factor, padded to 17 bytes;
    // for the density just one float.
    Bytes unit = {mk::kPattern238, mk::kLayoutCustomUnit, 'i', 'n', 'H', '2', 'O', ' '};
    unit = Cat(unit, FloatBytes(0.2491f));
    unit.resize(17, 0);
    auto w = Long(kT4Address, 238, unit);
    ASSERT_EQ(w.responseCode, 0);
    EXPECT_EQ(w.data, unit);
    ASSERT_EQ(Long(kT4Address, 238, Cat({mk::kPattern238, mk::kLayoutDensity}, FloatBytes(0.85f))).responseCode, 0);
    EXPECT_NE(Long(kT4Address, 238, Cat({0x00, mk::kLayoutDensity}, FloatBytes(0.85f))).responseCode, 0);
    // One 239 reply holds both writes: the unit text at 1 to 6, its factor at 7 and the density at
    // 11. The density write must therefore leave the custom unit alone.
    auto r = Long(kT4Address, 239, Guarded({}));
    ASSERT_EQ(r.data.size(), 15u);
    EXPECT_EQ(Bytes(r.data.begin() + 1, r.data.begin() + 7), (Bytes{'i', 'n', 'H', '2', 'O', ' '}));
    EXPECT_FLOAT_EQ(FloatAt(r.data, 7), 0.2491f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 11), 0.85f);
}

TEST_F(PraxoT4Sim, CutoffAndPressureDirectionReadBack) {
    ASSERT_EQ(Long(kT4Address, 201, Write201(0x0A, 7, 57, 2.5f)).responseCode, 0);
    auto c = Long(kT4Address, 202, Guarded({0x0A, 0, 0}));
    EXPECT_EQ(c.data[1], 7);
    EXPECT_FLOAT_EQ(FloatAt(c.data, 4), 2.5f);
    EXPECT_NE(Long(kT4Address, 201, Write201(0x0A, 0, 57, 2.5f)).responseCode, 0);  // no "off" mode
    EXPECT_NE(Long(kT4Address, 201, Write201(0x0A, 1, 57, 25.0f)).responseCode, 0);
    ASSERT_EQ(Long(kT4Address, 201, Write201(0xC0, 1, 0, 0)).responseCode, 0);
    EXPECT_EQ(Long(kT4Address, 202, Guarded({0xC0, 0, 0})).data[1], 1);
    // The pressure stands at about 40 kPa, so only a reversed reading can be negative.
    EXPECT_LT(FloatAt(Long(kT4Address, 1).data, 1), 0.0f);  // the pressure reads reversed
}

TEST_F(PraxoT4Sim, SensorLimitsTakeTheMakerGuardAndReadBackInTheRangeUnit) {
    Bytes limits = Guarded({0, 0, 12});
    limits = Cat(Cat(limits, FloatBytes(300.0f)), FloatBytes(-50.0f));
    // The guard of another command is refused here, although the rest of the request has the right
    // length.
    EXPECT_NE(Long(kT4Address, 132, Cat({mk::kGuard240[0], mk::kGuard240[1], 0, 0, 12}, Bytes(8, 0))).responseCode, 0);
    ASSERT_EQ(Long(kT4Address, 132, limits).responseCode, 0);
    // The limits were written in kPa (12). Changing the range unit must convert them on reading:
    // 300 kPa becomes 3 bar and -50 kPa becomes -0.5 bar.
    ASSERT_EQ(Long(kT4Address, 44, {7}).responseCode, 0);  // bar
    auto r = Long(kT4Address, 14);
    EXPECT_EQ(r.data[3], 7);
    EXPECT_NEAR(FloatAt(r.data, 4), 3.0, 1e-5);
    EXPECT_NEAR(FloatAt(r.data, 8), -0.5, 1e-5);
}

}  // namespace
}  // namespace simtest
