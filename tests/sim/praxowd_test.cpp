// The simulated PraxoWD: its sensor configuration (144/145), the device
// variables of 33, the user trim and PV offset acting on the temperature,
// the primary variable in the range unit, and the pressure family's
// commands it refuses.
#include "sim_line.h"

#include <cmath>

#include "marbolt/maker_values.h"
#include "models.h"
#include "praxowd_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kWDAddress = {0xA0, 0xE7, 0x0E, 0x7D, 0x01};

Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }
// A 201 request: guard, sub-command, two parameters, then floats each
// behind a unit byte, 20 bytes in all.
Bytes MakerWrite(uint8_t sub, uint8_t p1, uint8_t p2, std::initializer_list<float> values = {}) {
    Bytes b = Guarded({sub, p1, p2});
    for (float v : values) b = Cat(Cat(b, {32}), FloatBytes(v));
    b.resize(20, 0);
    return b;
}

class PraxoWDSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"PraxoWD", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::PraxoWDDevice>(0, f);
    }
    float Variable(uint8_t code) {
        const auto r = Long(kWDAddress, 33, {code});
        EXPECT_EQ(r.responseCode, 0);
        return r.data.size() >= 6 ? FloatAt(r.data, 2) : NAN;
    }
};

TEST_F(PraxoWDSim, IdentifiesAsItsOwnDeviceTypeAndVersion) {
    auto r = Long(kWDAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xE7}));
    auto v = Long(kWDAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kPraxoWDVersion3);
}

TEST_F(PraxoWDSim, SensorConfigurationIsWrittenWithTheGuardAndReadBack) {
    const Bytes w = Cat(Cat(Cat(Guarded({131, 3, 1}), FloatBytes(0.0f)), FloatBytes(1372.0f)), FloatBytes(-200.0f));
    auto e = Long(kWDAddress, 145, w);
    ASSERT_EQ(e.responseCode, 0);
    EXPECT_EQ(Bytes(e.data.begin(), e.data.begin() + 5), Guarded({131, 3, 1}));
    auto r = Long(kWDAddress, 144);
    EXPECT_EQ(Bytes(r.data.begin(), r.data.begin() + 3), (Bytes{131, 3, 1}));
    auto limits = Long(kWDAddress, 14);
    EXPECT_EQ(limits.data[3], 32);
    EXPECT_FLOAT_EQ(FloatAt(limits.data, 4), 1372.0f);
    // No guard, an unknown type, a wiring outside 2 to 4: refused.
    EXPECT_EQ(Long(kWDAddress, 145, Bytes(w.begin() + 2, w.end())).responseCode, 16);
    Bytes unknown = w;
    unknown[2] = 16;
    EXPECT_EQ(Long(kWDAddress, 145, unknown).responseCode, 2);
    Bytes wiring = w;
    wiring[2] = 1;
    wiring[3] = 5;
    EXPECT_EQ(Long(kWDAddress, 145, wiring).responseCode, 2);
}

// The user trim corrects the sensor temperature (9 in, 10 out); the offset
// is added after it; the PV follows in the range unit.
TEST_F(PraxoWDSim, UserTrimAndOffsetActOnThePrimaryVariable) {
    Device([](sim::PraxoWDDevice& d) {
        d.SetSensorTemperature(50.0);
        return 0;
    });
    EXPECT_FLOAT_EQ(Variable(9), 50.0f);
    EXPECT_FLOAT_EQ(Variable(10), 50.0f);
    ASSERT_EQ(Long(kWDAddress, 201, MakerWrite(0x03, 2, 0)).responseCode, 0);
    ASSERT_EQ(Long(kWDAddress, 201, MakerWrite(0x05, 0, 0, {0.0f, 1.0f})).responseCode, 0);
    ASSERT_EQ(Long(kWDAddress, 201, MakerWrite(0x05, 1, 0, {100.0f, 101.0f})).responseCode, 0);
    ASSERT_EQ(Long(kWDAddress, 201, MakerWrite(0x00, 0x04, 0)).responseCode, 0);
    EXPECT_FLOAT_EQ(Variable(9), 50.0f);
    EXPECT_FLOAT_EQ(Variable(10), 51.0f);
    auto offset = Long(kWDAddress, 201, MakerWrite(0x20, 0, 0, {0.5f}));
    ASSERT_EQ(offset.responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(offset.data, 6), 0.5f);
    EXPECT_FLOAT_EQ(Variable(2), 51.5f);
    auto read = Long(kWDAddress, 202, Guarded({0x20, 0, 0}));
    EXPECT_FLOAT_EQ(FloatAt(read.data, 4), 0.5f);
    EXPECT_EQ(Long(kWDAddress, 202, Guarded({0x00, 0, 0})).data[1], 0x24);
    ASSERT_EQ(Long(kWDAddress, 44, {33}).responseCode, 0);
    EXPECT_NEAR(Variable(2), 51.5f * 1.8f + 32.0f, 1e-3);
    EXPECT_EQ(Long(kWDAddress, 44, {12}).responseCode, 12);  // kPa is no unit of it
    // The user trim's count lies in 2 to 5 and its points below 5.
    EXPECT_EQ(Long(kWDAddress, 201, MakerWrite(0x03, 6, 0)).responseCode, 3);
    EXPECT_EQ(Long(kWDAddress, 201, MakerWrite(0x05, 5, 0, {0.0f, 1.0f})).responseCode, 3);
}

TEST_F(PraxoWDSim, ThePressureFamilysCommandsAreRefused) {
    for (uint8_t c : {43, 128, 130, 132, 166, 233, 238, 253}) EXPECT_EQ(Long(kWDAddress, c, {0}).responseCode, 64) << int(c);
    for (uint8_t sub : {0x01, 0x02, 0x04, 0x06, 0x0B, 0x40, 0x42})
        EXPECT_EQ(Long(kWDAddress, 202, Guarded({sub, 0, 0})).responseCode, 2) << int(sub);
    EXPECT_EQ(Long(kWDAddress, 201, MakerWrite(0x02, 3, 0)).responseCode, 2);
    for (uint8_t c : {144, 162, 164, 189, 244}) EXPECT_EQ(Long(kWDAddress, c).responseCode, 0) << int(c);
}

}  // namespace
}  // namespace simtest
