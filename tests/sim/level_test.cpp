// The simulated level transmitter: its level layouts, writes that read
// back, the service PIN and what the device refuses.
#include "sim_line.h"

#include "level_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

const Bytes kLevelAddress = {0xA0, 0xC1, 0x0F, 0x1C, 0x01};

Bytes Guarded(Bytes tail) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, tail); }
Bytes PinWrite(uint16_t code, uint16_t validity, uint8_t marker = mk::kServicePinWriteMarker) {
    return {0, 1, marker, 0, uint8_t(code >> 8), uint8_t(code), uint8_t(validity >> 8), uint8_t(validity)};
}
Bytes NewPin(uint16_t pin, uint16_t second) {
    Bytes r = Guarded({mk::kServicePinSetSub, 1, uint8_t(pin >> 8), uint8_t(pin), uint8_t(second >> 8), uint8_t(second)});
    r.resize(20, 0);
    return r;
}

class LevelSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"Yvrel_UNICODE", 0}}); }
    template <class F>
    auto Device(F f) {
        return sim_->With<sim::LevelHartDevice>(0, f);
    }
    bool Silent(uint8_t command, const Bytes& data) {
        return !ParseReply(line_.Transact(HartRequest(kLevelAddress, command, data), 600)).has_value();
    }
};

TEST_F(LevelSim, ParametersReadInTheRangeUnitAndWritesReadBack) {
    auto r = Long(kLevelAddress, 144, {8});
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, Cat({8, 49}, FloatBytes(2000.0f)));
    // In cm: the write in mm comes back in the range unit.
    ASSERT_EQ(Long(kLevelAddress, 44, {48}).responseCode, 0);
    r = Long(kLevelAddress, 145, Guarded(Cat({7, 49}, FloatBytes(150.0f))));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, Guarded(Cat({7, 48}, FloatBytes(15.0f))));
    EXPECT_EQ(Long(kLevelAddress, 144, {7}).data, Cat({7, 48}, FloatBytes(15.0f)));
    // Settings live in the unit byte.
    r = Long(kLevelAddress, 145, Guarded({36, 1}));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(Long(kLevelAddress, 144, {36}).data[1], 1);
    EXPECT_EQ(Long(kLevelAddress, 145, Guarded({32, 3})).responseCode, 2);  // one or two floats
    EXPECT_EQ(Long(kLevelAddress, 145, Guarded({32, 2})).responseCode, 0);
    EXPECT_EQ(Long(kLevelAddress, 146).data[4], 2);
    // Unknown codes, a wrong guard, a temperature in a length unit.
    EXPECT_EQ(Long(kLevelAddress, 144, {99}).responseCode, 2);
    EXPECT_EQ(Long(kLevelAddress, 145, Cat({0, 0, 7, 49}, FloatBytes(1))).responseCode, 16);
    EXPECT_EQ(Long(kLevelAddress, 145, Guarded(Cat({12, 49}, FloatBytes(1)))).responseCode, 12);
    // The factory block and the custom unit in their layouts.
    r = Long(kLevelAddress, 173, Cat(Bytes{'Q', 'A', ' ', ' ', ' ', ' ', ' ', ' ', 23, 0, 0, 24, 11, 30},
                                     Bytes{'F', '2', ' ', ' ', ' ', ' ', ' ', ' '}));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(Long(kLevelAddress, 172).data, r.data);
    EXPECT_EQ(Long(kLevelAddress, 173, Bytes(22, 12)).responseCode, 2);  // month byte 12
    r = Long(kLevelAddress, 238, Guarded(Cat(Cat({'c', 'm', '3', ' ', ' '}, FloatBytes(0.5f)), {45})));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(Long(kLevelAddress, 239).data, Cat(Cat({1, 'c', 'm', '3', ' ', ' '}, FloatBytes(0.5f)), {45}));
    // A protected device refuses every write.
    Device([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    EXPECT_EQ(Long(kLevelAddress, 145, Guarded({36, 0})).responseCode, 7);
    EXPECT_EQ(Long(kLevelAddress, 169, {0, 0}).data[0], 1);
}

TEST_F(LevelSim, ServicePinUnlocksWritesForItsValidityTime) {
    Device([](sim::LevelHartDevice& d) { d.level.pinState = sim::kPinInvalid; return 0; });
    EXPECT_EQ(Long(kLevelAddress, 169, {0, 0}).data, (Bytes{0, 0, 0, 1, 0, 0, 0x0E, 0x10}));
    EXPECT_EQ(Long(kLevelAddress, 34, FloatBytes(2)).responseCode, 16);
    // The write form: marker, range of the validity, the code.
    EXPECT_EQ(Long(kLevelAddress, 169, PinWrite(1234, 600, 0x00)).responseCode, 2);
    EXPECT_EQ(Long(kLevelAddress, 169, PinWrite(1234, 43201)).responseCode, 3);
    EXPECT_EQ(Long(kLevelAddress, 169, PinWrite(1234, 0)).responseCode, 4);
    EXPECT_EQ(Long(kLevelAddress, 169, PinWrite(4321, 600)).data[3], sim::kPinInvalid);
    auto r = Long(kLevelAddress, 169, PinWrite(1234, 43200));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, (Bytes{0, 1, mk::kServicePinWriteMarker, 2, 0x04, 0xD2, 0xA8, 0xC0}));
    EXPECT_EQ(Long(kLevelAddress, 34, FloatBytes(2)).responseCode, 0);
    // A new PIN needs its complement.
    EXPECT_EQ(Long(kLevelAddress, 201, NewPin(4321, 4321)).responseCode, 2);
    EXPECT_EQ(Long(kLevelAddress, 201, NewPin(4321, static_cast<uint16_t>(~4321))).responseCode, 0);
    EXPECT_EQ(Device([](sim::LevelHartDevice& d) { return d.level.pin; }), 4321);
    // The validity runs out with the device's time.
    Device([](sim::LevelHartDevice& d) { d.Advance(43201); return 0; });
    EXPECT_EQ(Long(kLevelAddress, 169, {0, 0}).data[3], sim::kPinInvalid);
}

TEST_F(LevelSim, BackupRestoreAndProtocolSwitchesAreUnanswered) {
    ASSERT_EQ(Long(kLevelAddress, 240, Guarded({})).responseCode, 0);
    ASSERT_EQ(Long(kLevelAddress, 145, Guarded(Cat({8, 49}, FloatBytes(1500)))).responseCode, 0);
    ASSERT_EQ(Long(kLevelAddress, 34, FloatBytes(4)).responseCode, 0);
    EXPECT_TRUE(Silent(34, FloatBytes(3917.5f)));
    EXPECT_EQ(Long(kLevelAddress, 144, {8}).data, Cat({8, 49}, FloatBytes(2000.0f)));
    EXPECT_FLOAT_EQ(FloatAt(Long(kLevelAddress, 15).data, 11), 1.0f);
    EXPECT_EQ(Long(kLevelAddress, 34, FloatBytes(1e30f)).responseCode, 3);
    EXPECT_TRUE(Silent(34, FloatBytes(2863)));
    EXPECT_EQ(Device([](sim::LevelHartDevice& d) { return d.identity.universalRevision; }), 7);
    EXPECT_TRUE(Silent(34, FloatBytes(8141)));
    EXPECT_EQ(Device([](sim::LevelHartDevice& d) { return d.identity.universalRevision; }), 5);
}

TEST_F(LevelSim, DeviceVariablesFollowTheFloatsAndTheSecondChannel) {
    Device([](sim::LevelHartDevice& d) {
        d.level.levelWobbleMm = 0;
        d.level.float1Mm = 1500;
        d.level.float2Mm = 500;
        return 0;
    });
    auto r = Long(kLevelAddress, 33, {0, 1, 2, 3, 4, 64});
    ASSERT_EQ(r.data.size(), 36u);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 2), 12.0f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 8), 50.0f);
    EXPECT_EQ(r.data[13], 49);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 14), 1500.0f);
    EXPECT_EQ(r.data[30], 64);
    // CH2 on float 2 (0 to 2000 mm), then on the temperature (-40 to 85 degC).
    r = Long(kLevelAddress, 33, {7, 8});
    EXPECT_FLOAT_EQ(FloatAt(r.data, 2), 8.0f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 8), 25.0f);
    Long(kLevelAddress, 145, Guarded({36, 1}));
    EXPECT_NEAR(FloatAt(Long(kLevelAddress, 33, {8}).data, 2), (23.5 + 40) / 125 * 100, 1e-3);
    // The commands of the pressure family are not there.
    for (uint8_t c : {132, 166, 167, 233, 253}) EXPECT_EQ(Long(kLevelAddress, c, Bytes(16, 0)).responseCode, 64);
}

TEST_F(LevelSim, TemperatureTrimPointsKeepTheirUnitsAndTheUserTableActsOnTheLevel) {
    Device([](sim::LevelHartDevice& d) {
        d.level.levelWobbleMm = 0;
        d.level.float1Mm = 200;
        d.state.temperatureC = 50.0;
        d.state.temperatureWobbleC = 0.0;
        return 0;
    });
    // The sensor's resistance as device variable 19.
    auto r = Long(kLevelAddress, 33, {19, 19, 19, 19});
    ASSERT_EQ(r.data.size(), 24u);
    EXPECT_EQ(r.data[1], 37);
    EXPECT_NEAR(FloatAt(r.data, 2), 119.25, 1e-3);
    // A two-point parameter: 13 bytes with the units the device keeps.
    const Bytes point = Guarded(Cat(Cat({65, 37}, FloatBytes(101.0f)), Cat({37}, FloatBytes(100.5f))));
    r = Long(kLevelAddress, 145, point);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(Long(kLevelAddress, 144, {65}).data, Cat(Cat({65, 37}, FloatBytes(101.0f)), Cat({37}, FloatBytes(100.5f))));
    EXPECT_EQ(Long(kLevelAddress, 145, Bytes(point.begin(), point.end() - 1)).responseCode, 5);
    EXPECT_EQ(Long(kLevelAddress, 145, Guarded(Cat(Cat({66, 32}, FloatBytes(1.0f)), Cat({37}, FloatBytes(1.0f))))).responseCode,
              12);
    // The user table (collected 100 / 300 mm to 150 / 450 mm) on the level;
    // device variable 4 stays the table's input.
    Device([](sim::LevelHartDevice& d) {
        d.maker.user[0] = {100.0f, 150.0f};
        d.maker.user[1] = {300.0f, 450.0f};
        d.maker.userPointCount = 2;
        d.maker.trimFlags = 0x04;
        return 0;
    });
    r = Long(kLevelAddress, 33, {2, 4});
    EXPECT_FLOAT_EQ(FloatAt(r.data, 2), 300.0f);
    EXPECT_FLOAT_EQ(FloatAt(r.data, 8), 200.0f);
    // 11 points at most.
    Bytes count = Guarded({0x03, 12});
    count.resize(20, 0);
    EXPECT_EQ(Long(kLevelAddress, 201, count).responseCode, 3);
}

// The displacer's user table emptied: its count read says 0, and the same
// count written back (a clone of it) is taken; a count beyond the table's
// points is still refused.
class TromekSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"Tromek", 0}}); }
    uint8_t UserPoints() {
        return sim_->With<sim::LevelHartDevice>(0, [](sim::LevelHartDevice& d) { return d.maker.userPointCount; });
    }
    // The user table's count read (202) or written (201, points).
    HartReply UserCount(uint8_t command, uint8_t points = 0) {
        Bytes r = Guarded({0x03, points});
        r.resize(command == 201 ? 20 : 5, 0);
        return Long({0xA0, 0xF7, 0x0F, 0x7D, 0x01}, command, r);
    }
};

TEST_F(TromekSim, TakesBackTheEmptyUserTableItReports) {
    sim_->With<sim::LevelHartDevice>(0, [](sim::LevelHartDevice& d) { return d.maker.userPointCount = 0; });
    const HartReply r = UserCount(202);
    ASSERT_EQ(r.responseCode, 0);
    ASSERT_GE(r.data.size(), 2u);
    EXPECT_EQ(r.data[1], 0);
    EXPECT_EQ(UserCount(201, 0).responseCode, 0);
    EXPECT_EQ(UserPoints(), 0);
    EXPECT_EQ(UserCount(201, 12).responseCode, 3);
    EXPECT_EQ(UserCount(201, 2).responseCode, 0);
    EXPECT_EQ(UserPoints(), 2);
}

}  // namespace
}  // namespace simtest
