// The simulated FluvoT3V20: its identity, the guard every maker command
// wants, the parameter blocks stored and echoed in both layouts, the work
// mode choosing the primary variable's unit, the HART 33 device variables,
// the readings of 200, the flow correction and the commands it lacks.
#include "sim_line.h"

#include "fluvot3v20_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// The long address opens with 0x80 plus the low six bits of the identity byte 0x60 (0x60 & 0x3F =
// 0x20, so 0xA0), then the type byte 0xB7 and three bytes of device number.
const Bytes kAddress = {0xA0, 0xB7, 0x1F, 0x32, 0x01};

// Puts the two guard bytes in front and fills up with zeros. The size counts the guard, and a
// longer body would be cut: Guarded({0x51, 10, 0, 12}, 6) is exactly full.
Bytes Guarded(std::initializer_list<uint8_t> rest, size_t size) {
    Bytes b = Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, rest);
    b.resize(size, 0);
    return b;
}
Bytes BlockRead(uint8_t group, uint8_t row = 0) { return Guarded({group, row, 0}, 5); }
// The 20-byte write: guard at 0, group at 2, a1 and a2 at 3 and 4, f1 at 6, f2 at 11, with a zero
// byte ahead of each float. The offsets checked in the echo depend on this layout.
Bytes BlockWrite(uint8_t group, uint8_t a1, uint8_t a2, float f1 = 0, float f2 = 0) {
    Bytes b = Guarded({group, a1, a2, 0}, 6);
    sim::PutFloat(b, f1);
    b.push_back(0);
    sim::PutFloat(b, f2);
    b.resize(20, 0);
    return b;
}

class FluvoSim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"FluvoT3V20", 0}}); }
    // Runs f on the simulated device itself, so a test can check its state without going through a
    // reply. The plain auto return hands back a value, not a reference into the device.
    template <class F>
    auto Device(F&& f) {
        return sim_->With<sim::FluvoT3V20Device>(0, std::forward<F>(f));
    }
};

TEST_F(FluvoSim, IdentifiesAsItsOwnModelWithTheSevenByFiveGrid) {
    auto r = Long(kAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xB7}));
    EXPECT_EQ(r.data[4], 7);
    auto v = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kFluvoT3V20Version3);
    auto c = Long(kAddress, 202, Guarded({0x01, 0, 0}, 5));
    EXPECT_EQ((Bytes{c.data[1], c.data[2]}), (Bytes{7, 5}));
    for (uint8_t absent : {20, 22, 184, 185, 238, 239})
        EXPECT_EQ(Long(kAddress, absent).responseCode, sim::rc::kNotImplemented) << int(absent);
}

TEST_F(FluvoSim, EveryMakerCommandWantsTheGuard) {
    // Both bytes are the inverse of the guard's 0x5A, 0xC3, so neither matches.
    const Bytes other = {0xA5, 0x3C, 31, 0, 0};
    for (uint8_t command : {143, 201, 202, 203, 204, 240, 132}) {
        Bytes q = other;
        // The length follows the command, so that the refusal is about the guard and not about
        // missing bytes.
        q.resize(command == 201 || command == 203 ? 20 : command == 132 ? 13 : 5, 0);
        EXPECT_EQ(Long(kAddress, command, q).responseCode, sim::rc::kAccessRestricted) << int(command);
    }
    EXPECT_EQ(Long(kAddress, 143, Guarded({}, 2)).responseCode, 0);
    // One, not two: the 143 refused in the loop reset nothing.
    EXPECT_EQ(Device([](sim::FluvoT3V20Device& d) { return d.fluvo.totaliserResets; }), 1u);
    EXPECT_EQ(Long(kAddress, 240, Guarded({}, 2)).responseCode, 0);
    EXPECT_TRUE(Device([](sim::FluvoT3V20Device& d) { return d.HasBackup(); }));
}

TEST_F(FluvoSim, BlocksAreStoredAndEchoedInBothLayouts) {
    auto w = Long(kAddress, 203, BlockWrite(44, 3, 0, 12.5f, 12.0f));
    ASSERT_EQ(w.responseCode, 0);
    ASSERT_EQ(w.data.size(), 20u);
    EXPECT_EQ((Bytes{w.data[0], w.data[1], w.data[2], w.data[3]}), (Bytes{0x5A, 0xC3, 44, 3}));
    EXPECT_FLOAT_EQ(sim::GetFloat(w.data.data() + 6), 12.5f);
    EXPECT_FLOAT_EQ(sim::GetFloat(w.data.data() + 11), 12.0f);
    auto r = Long(kAddress, 204, BlockRead(44, 3));
    // The read reply leaves out the guard, so it has 18 bytes and everything sits two lower than
    // in the write: the floats at 4 and 9 instead of 6 and 11.
    ASSERT_EQ(r.data.size(), 18u);
    EXPECT_EQ((Bytes{r.data[0], r.data[1]}), (Bytes{44, 3}));
    EXPECT_FLOAT_EQ(sim::GetFloat(r.data.data() + 4), 12.5f);
    EXPECT_FLOAT_EQ(sim::GetFloat(r.data.data() + 9), 12.0f);
    // Rows past a table, unknown groups and the write-only group 49 are refused.
    EXPECT_NE(Long(kAddress, 204, BlockRead(44, 5)).responseCode, 0);
    EXPECT_NE(Long(kAddress, 204, BlockRead(8)).responseCode, 0);
    EXPECT_NE(Long(kAddress, 204, BlockRead(49)).responseCode, 0);
    // The switches of block 34: packed byte 0x31, seven bytes after it.
    auto s = Long(kAddress, 204, BlockRead(34));
    EXPECT_EQ(s.data[3], 0x31);
    EXPECT_EQ(s.data[4], 1);
    // Block 49 computes the shift that block 50 then reports.
    ASSERT_EQ(Long(kAddress, 203, BlockWrite(49, 0, 0, 30.0f)).responseCode, 0);
    const float shift = sim::GetFloat(Long(kAddress, 204, BlockRead(50)).data.data() + 4);
    // At a device temperature of 25 the shift would be 5. The temperature is fetched after the
    // write, so 0.2 leaves room for a small difference.
    EXPECT_NEAR(shift, 30.0 - Device([](sim::FluvoT3V20Device& d) { return d.TemperatureC(); }), 0.2);
    ASSERT_EQ(Long(kAddress, 203, BlockWrite(57, 0, 0)).responseCode, 0);
    EXPECT_EQ(Device([](sim::FluvoT3V20Device& d) { return d.fluvo.commits[2]; }), 1u);
}

TEST_F(FluvoSim, TheWorkModeChoosesThePrimaryVariablesUnit) {
    struct Case {
        uint8_t mode, unit;
    };
    // Keep modes 2 and 1 apart: both give unit 12, so back to back the second would pass even if
    // it changed nothing. After mode 3 the unit has to go from 32 back to 12.
    for (const Case c : {Case{0, 19}, Case{2, 12}, Case{3, 32}, Case{1, 12}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_EQ(Long(kAddress, 203, BlockWrite(31, c.mode, 0)).responseCode, 0);
        EXPECT_EQ(Long(kAddress, 204, BlockRead(31)).data[1], c.mode);
        EXPECT_EQ(Long(kAddress, 1).data[0], c.unit);
        EXPECT_EQ(Long(kAddress, 15).data[2], c.unit);
    }
    EXPECT_NE(Long(kAddress, 203, BlockWrite(31, 4, 0)).responseCode, 0);
}

TEST_F(FluvoSim, DeviceVariablesReadingsAndTheFlowCorrection) {
    auto v = Long(kAddress, 33, Bytes{9, 10, 6, 15});
    // Six bytes for each variable, in the order asked: code, unit, float. Variable 6 is third, so
    // its code is at 12 and its float at 14.
    ASSERT_EQ(v.data.size(), 24u);
    EXPECT_EQ(v.data[0], 9);
    EXPECT_EQ(v.data[1], 12);
    EXPECT_FLOAT_EQ(sim::GetFloat(v.data.data() + 2), 350.0f);
    EXPECT_EQ(v.data[12], 6);
    EXPECT_FLOAT_EQ(sim::GetFloat(v.data.data() + 14), 12.25f);
    for (uint8_t reading : {1, 3, 4, 5, 6}) EXPECT_EQ(Long(kAddress, 200, Bytes{reading}).responseCode, 0) << int(reading);
    EXPECT_NE(Long(kAddress, 200, Bytes{2}).responseCode, 0);
    Bytes point = Guarded({0x51, 10, 0, 12}, 6);
    sim::PutFloat(point, 1.5f);
    point.push_back(12);
    sim::PutFloat(point, 2.5f);
    point.resize(20, 0);
    ASSERT_EQ(Long(kAddress, 201, point).responseCode, 0);
    auto p = Long(kAddress, 202, Guarded({0x51, 10, 0}, 5));
    // The second float was at 11 in the write and is at 9 here, without the guard.
    EXPECT_FLOAT_EQ(sim::GetFloat(p.data.data() + 9), 2.5f);
    EXPECT_NE(Long(kAddress, 201, Guarded({0x50, 5, 0}, 20)).responseCode, 0);  // no complement
    // The value 5 is taken only with its complement behind it: 5 ^ 0xFF = 0xFA.
    ASSERT_EQ(Long(kAddress, 201, Guarded({0x50, 5, 0xFA}, 20)).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 202, Guarded({0x50, 0, 0}, 5)).data[1], 5);
    for (uint8_t refused : {0x42, 0xC0}) EXPECT_NE(Long(kAddress, 202, Guarded({refused, 0, 0}, 5)).responseCode, 0);
}

}  // namespace
}  // namespace simtest
