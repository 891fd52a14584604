// The simulated ZomilV50 flowmeter: the flow from the float position
// through its table and the density correction, in the range unit; the
// totaliser and its overflow count; the guarded writes; and the commands
// outside its set refused; and the ZomilV30, the older firmware without the
// alarm output settings.
#include "sim_line.h"

#include <cmath>

#include "marbolt/maker_values.h"
#include "models.h"
#include "zomilv50_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kAddress = {0xA0, 0xF3, 0x1F, 0x50, 0x01};

Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }

class ZomilV50Sim : public SimLineTest {
protected:
    void SetUp() override {
        Serve({{"ZomilV50", 0}});
        sim_->With<sim::ZomilV50Device>(0, [](sim::ZomilV50Device& d) {
            d.zomil.floatWobblePercent = 0.0;
            return 0;
        });
    }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::ZomilV50Device>(0, f);
    }
    float Variable(uint8_t command, uint8_t code) {
        const auto r = Long(kAddress, command, {code});
        EXPECT_EQ(r.responseCode, 0);
        return r.data.size() >= 6 ? FloatAt(r.data, 2) : NAN;
    }
};

TEST_F(ZomilV50Sim, IdentifiesAsItsOwnDeviceTypeAndVersion) {
    auto r = Long(kAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xF3}));
    auto v = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kZomilV50Version3);
}

// 50 % travel: 45 m3/h by the table; a gas divides the table's flows by
// its K, sqrt((4.82 x 0.1013 x 300) / (0.2 x 1.293 x 293.15)); the PV in
// l/min; without the table the travel itself; the cut-off.
TEST_F(ZomilV50Sim, FlowFollowsTheTableTheMediumAndTheRangeUnit) {
    Device([](sim::ZomilV50Device& d) {
        d.zomil.floatPercent = 50.0;
        return 0;
    });
    EXPECT_FLOAT_EQ(Variable(33, 4), 50.0f);
    EXPECT_NEAR(Variable(33, 2), 45.0f, 1e-4);
    const Bytes gas = Cat(Cat(Cat(Cat(Guarded({1, 92}), FloatBytes(4.82f)), {237}), Cat(FloatBytes(0.2f), {35})),
                          FloatBytes(300.0f));
    ASSERT_EQ(Long(kAddress, 145, gas).responseCode, 0);
    const double k = std::sqrt((double(4.82f) * 0.1013 * 300.0) / (double(0.2f) * 1.293 * 293.15));
    EXPECT_NEAR(Variable(33, 2), 45.0 / k, 1e-3);
    auto block = Long(kAddress, 144, {1});
    EXPECT_EQ(Bytes(block.data.begin(), block.data.begin() + 3), (Bytes{1, 1, 92}));
    ASSERT_EQ(Long(kAddress, 44, {17}).responseCode, 0);  // l/min
    EXPECT_NEAR(Variable(33, 2), 45.0 / k * 1000.0 / 60.0, 1e-2);
    ASSERT_EQ(Long(kAddress, 201, Cat(Guarded({0x00, 0x00, 0x10}), Bytes(15, 0))).responseCode, 0);
    EXPECT_NEAR(Variable(33, 2), 50.0 * 1000.0 / 60.0, 1e-2);
    Device([](sim::ZomilV50Device& d) {
        d.zomil.floatPercent = 1.0;
        return 0;
    });
    EXPECT_NEAR(Variable(33, 2), 0.0f, 1e-6);
}

// The totaliser integrates the flow and counts its overflows (233 only);
// 143 with the guard starts both again.
TEST_F(ZomilV50Sim, TheTotaliserCountsItsOverflowsAndResets) {
    Device([](sim::ZomilV50Device& d) {
        d.zomil.floatPercent = 100.0;  // 100 m3/h
        d.zomil.totalM3 = 1.0e7 - 50.0;
        d.Advance(3600.0);
        return 0;
    });
    EXPECT_NEAR(Variable(233, 5), 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(Variable(233, 8), 1.0f);
    auto slots = Long(kAddress, 33, {8});
    EXPECT_EQ(slots.data[1], 250);  // no device variable 8 in 33
    EXPECT_EQ(Long(kAddress, 143, {}).responseCode, 16);
    ASSERT_EQ(Long(kAddress, 143, Guarded({})).responseCode, 0);
    EXPECT_NEAR(Variable(233, 5), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(Variable(233, 8), 0.0f);
}

// The user unit: 238 with the guard, 239 one byte earlier with the code
// right after the factor.
TEST_F(ZomilV50Sim, UserUnitWrittenWithTheGuardAndReadOneByteEarlier) {
    Bytes w = Cat(Cat(Guarded({0, 0, 0, 0, 0}), FloatBytes(2.5f)), Cat({0xFD}, FloatBytes(0.0f)));
    ASSERT_EQ(w.size(), 16u);
    EXPECT_EQ(Long(kAddress, 238, Bytes(w.begin() + 2, w.end())).responseCode, 16);
    auto echo = Long(kAddress, 238, w);
    ASSERT_EQ(echo.responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(echo.data, 7), 2.5f);
    auto r = Long(kAddress, 239);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 6), 2.5f);
    EXPECT_EQ(r.data[10], 0xFD);
}

TEST_F(ZomilV50Sim, WritesRefusedWhileProtectedAndCommandsOutsideTheSetRefused) {
    for (uint8_t c : {4, 53, 54, 130, 131, 132, 184, 200, 253}) EXPECT_EQ(Long(kAddress, c, {0}).responseCode, 64) << int(c);
    for (uint8_t sub : {0x01, 0x02, 0x04, 0x06, 0x09, 0x42})
        EXPECT_EQ(Long(kAddress, 202, Guarded({sub, 0, 0})).responseCode, 2) << int(sub);
    for (uint8_t c : {128, 138, 162, 164, 172, 189, 239, 244}) EXPECT_EQ(Long(kAddress, c).responseCode, 0) << int(c);
    EXPECT_EQ(Long(kAddress, 166, {0x30}).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 166, {0x00}).responseCode, 2);
    ASSERT_EQ(Long(kAddress, 169, {1}).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 167, {0x32, 0}).responseCode, 7);
    EXPECT_EQ(Long(kAddress, 143, Guarded({})).responseCode, 7);
    EXPECT_EQ(Long(kAddress, 169, {0}).responseCode, 0);
}

// The ZomilV30 answers with its own software revision and ZomilV50's
// version byte, refuses the alarm output commands and the custom alarm
// current mode, and keeps the alarm limits and the fault output.
class ZomilV30Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"ZomilV30", 0}}); }
};

TEST_F(ZomilV30Sim, OlderFirmwareWithoutTheAlarmOutput) {
    const Bytes address = {0xA0, 0xF3, 0x1F, 0x30, 0x01};
    const auto id = Long(address, 0);
    ASSERT_EQ(id.responseCode, 0);
    EXPECT_EQ(id.data[6], sim::models::kZomilV30SoftwareRevision);
    EXPECT_EQ(Long(address, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end())).data[3],
              sim::models::kZomilV50Version3);
    for (uint8_t c : {155, 166, 167, 189, 233}) EXPECT_EQ(Long(address, c, {0x30, 0}).responseCode, 64) << int(c);
    for (uint8_t c : {33, 138, 162}) EXPECT_EQ(Long(address, c, {0}).responseCode, 0) << int(c);
    EXPECT_EQ(Long(address, 201, Cat(Guarded({0x40, 2}), Bytes(16, 0))).responseCode, 2);
    EXPECT_EQ(Long(address, 201, Cat(Guarded({0x40, 1}), Bytes(16, 0))).responseCode, 0);
    EXPECT_EQ(Long(address, 202, Guarded({0x40, 0, 0})).data[1], 1);
}

}  // namespace
}  // namespace simtest
