// The simulated LurqV30: its identity and table sizes, the length in mm
// reported in the range unit (1, 15, 35, 33) and kept in mm by 35 and 132,
// the commands it does not have, and the sensor signal (device variable 4)
// following the length on the sensor.
#include "sim_line.h"

#include "lurqv30_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kAddress = {0xA0, 0xE3, 0x1E, 0x30, 0x01};

Bytes Read(uint8_t sub) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, {sub, 0, 0}); }

class LurqV30Sim : public SimLineTest {
protected:
    template <class F>
    auto Device(F&& f) {
        return sim_->With<sim::LurqV30Device>(0, std::forward<F>(f));
    }
    void SetUp() override {
        Serve({{"LurqV30", 0}});
        Device([](sim::LurqV30Device& d) {
            d.SetLengthMm(2500.0);
            return 0;
        });
    }
    void SetRangeUnit(uint8_t unit) {
        ASSERT_EQ(Long(kAddress, 44, {unit}).responseCode, 0) << int(unit);
    }
};

TEST_F(LurqV30Sim, IdentifiesAsItsOwnModelWithTheSevenByThreeGrid) {
    auto r = Long(kAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xE3}));
    auto v = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kLurqV30Version3);
    auto c = Long(kAddress, 202, Read(0x01));
    EXPECT_EQ((Bytes{c.data[1], c.data[2]}), (Bytes{7, 3}));
    EXPECT_EQ(Long(kAddress, 202, Read(0x02)).data[1], 15);
    EXPECT_EQ(Long(kAddress, 202, Read(0x03)).data[1], 5);
    for (uint8_t absent : {53, 54, 155, 166, 167, 185, 189, 233})
        EXPECT_EQ(Long(kAddress, absent).responseCode, sim::rc::kNotImplemented) << int(absent);
    // Sent by clone, review and shift: answered.
    for (uint8_t present : {48, 162, 164, 184, 239, 244}) EXPECT_EQ(Long(kAddress, present).responseCode, 0) << int(present);
    EXPECT_EQ(Long(kAddress, 169, {0}).responseCode, 0);
    for (uint8_t sub : {0x40, 0x41, 0x42, 0x44, 0xC0})
        EXPECT_EQ(Long(kAddress, 202, Read(sub)).responseCode, 0) << int(sub);
}

// 2500 mm on the sensor in each length unit of the range.
TEST_F(LurqV30Sim, TheLengthIsReportedInTheRangeUnit) {
    const struct {
        uint8_t unit;
        float pv, upperRange;
    } cases[] = {{49, 2500.0f, 5000.0f}, {48, 250.0f, 500.0f}, {45, 2.5f, 5.0f},
                 {44, 8.2021f, 16.4042f}, {47, 98.4252f, 196.8504f}, {249, 2500.0f, 5000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.unit));
        SetRangeUnit(c.unit);
        auto pv = Long(kAddress, 1);
        EXPECT_EQ(pv.data[0], c.unit);
        EXPECT_NEAR(FloatAt(pv.data, 1), c.pv, 1e-3);
        auto range = Long(kAddress, 15);
        EXPECT_EQ(range.data[2], c.unit);
        EXPECT_NEAR(FloatAt(range.data, 3), c.upperRange, 1e-3);
        auto vars = Long(kAddress, 33, {2});
        EXPECT_EQ(vars.data[1], c.unit);
        EXPECT_NEAR(FloatAt(vars.data, 2), c.pv, 1e-3);
    }
    // A unit that is no length is refused.
    EXPECT_NE(Long(kAddress, 44, {12}).responseCode, 0);
}

// 35 takes the range in the unit sent; 132 takes the limits in mm behind
// the maker guard, whatever its unit byte.
TEST_F(LurqV30Sim, RangesAndLimitsAreKeptInMillimetres) {
    auto r = Long(kAddress, 35, Cat(Cat({45}, FloatBytes(4.0f)), FloatBytes(0.5f)));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_DOUBLE_EQ(Device([](sim::LurqV30Device& d) { return d.state.upperRange; }), 4000.0);
    EXPECT_NEAR(FloatAt(Long(kAddress, 35, Cat(Cat({48}, FloatBytes(400.0f)), FloatBytes(50.0f))).data, 1), 400.0f, 1e-3);

    const Bytes limits = Cat(Cat({mk::kMakerGuard[0], mk::kMakerGuard[1], 0, 0, 12}, FloatBytes(8000.0f)), FloatBytes(100.0f));
    ASSERT_EQ(Long(kAddress, 132, limits).responseCode, 0);
    EXPECT_DOUBLE_EQ(Device([](sim::LurqV30Device& d) { return d.state.upperSensorLimitKpa; }), 8000.0);
    EXPECT_NE(Long(kAddress, 132, Cat({0, 0}, Bytes(limits.begin() + 2, limits.end()))).responseCode, 0);
}

// Device variables 0 to 4, the sensor signal rising with the length.
TEST_F(LurqV30Sim, TheSensorSignalFollowsTheLength) {
    const auto signal = [&] { return FloatAt(Long(kAddress, 33, {4}).data, 2); };
    const float at2500 = signal();
    Device([](sim::LurqV30Device& d) {
        d.SetLengthMm(7500.0);
        return 0;
    });
    EXPECT_GT(signal(), at2500);
    auto vars = Long(kAddress, 33, {0, 1, 3, 5});
    ASSERT_EQ(vars.data.size(), 24u);
    EXPECT_NEAR(FloatAt(vars.data, 8), 150.0f, 1e-3);  // percent of 0 to 5000 mm
    EXPECT_EQ(vars.data[18], 5);
    EXPECT_EQ(vars.data[19], sim::unit::kNotUsed);   // no variable 5
}

}  // namespace
}  // namespace simtest
