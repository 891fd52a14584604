// The simulated CirnTV70: its identity, the output rate, the measuring work
// mode, the excitation code with its complement, the next values tests set
// for device variables 4 and 5, the eleven installation options and the
// commands it does not have.
#include "sim_line.h"

#include "cirntv70_device.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// The HART long address: the low six bits of the maker byte 0x60 give 0x20, and the primary master
// bit 0x80 makes it 0xA0. The device type D7 and three bytes of device ID follow.
const Bytes kAddress = {0xA0, 0xD7, 0x1A, 0x70, 0x01};

// Builds the data of a write (201): two guard bytes, the sub-command and two parameters, filled
// with zeros to 20 bytes. A parameter left out goes as 0.
Bytes Write(uint8_t sub, uint8_t p1, uint8_t p2 = 0) {
    Bytes b = Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, {sub, p1, p2});
    b.resize(20, 0);
    return b;
}
// The matching query (202) stays at five bytes. In its reply the tests find the value from data[1]
// on.
Bytes Read(uint8_t sub) { return Cat({mk::kMakerGuard[0], mk::kMakerGuard[1]}, {sub, 0, 0}); }

class CirnTV70Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"CirnTV70", 0}}); }
    // Gives a test the served device as its own type, to set or read state directly instead of
    // over the line.
    template <class F>
    auto Device(F&& f) {
        return sim_->With<sim::CirnTV70Device>(0, std::forward<F>(f));
    }
};

TEST_F(CirnTV70Sim, IdentifiesAsItsOwnModelWithTheEightByThreeGrid) {
    auto r = Long(kAddress, 0);
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[1], r.data[2]}), (Bytes{0x60, 0xD7}));
    auto v = Long(kAddress, 202, Bytes(mk::kGuardedQuery.begin(), mk::kGuardedQuery.end()));
    EXPECT_EQ(v.data[3], sim::models::kCirnTV70Version3);
    auto c = Long(kAddress, 202, Read(0x01));
    EXPECT_EQ((Bytes{c.data[1], c.data[2]}), (Bytes{8, 3}));
    EXPECT_EQ(Long(kAddress, 128).data.size(), 11u);
    // A command the model lacks must still be answered, with the not-implemented code; silence
    // would look like a dead line.
    for (uint8_t absent : {53, 54, 164, 165, 166, 167, 184, 185, 233, 238, 239})
        EXPECT_EQ(Long(kAddress, absent).responseCode, sim::rc::kNotImplemented) << int(absent);
    EXPECT_EQ(Long(kAddress, 189).data.size(), 16u);
}

// Each setting is tried with an accepted and a refused value, so a simulator that takes everything
// fails here.
TEST_F(CirnTV70Sim, FrontEndWritesReadBackAndAreChecked) {
    EXPECT_EQ(Long(kAddress, 201, Write(0x43, 90)).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 202, Read(0x43)).data[1], 90);
    EXPECT_NE(Long(kAddress, 201, Write(0x43, 86)).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 201, Write(0x42, 5)).responseCode, 0);
    EXPECT_EQ(Long(kAddress, 202, Read(0x42)).data[1], 5);
    EXPECT_NE(Long(kAddress, 201, Write(0x42, 6)).responseCode, 0);
    // The excitation code goes with its complement.
    EXPECT_NE(Long(kAddress, 201, Write(0x44, 18, 0)).responseCode, 0);
    // 18 is 0x12 and its bitwise complement 0xED; the line before sends 0 in that place and is
    // refused.
    EXPECT_EQ(Long(kAddress, 201, Write(0x44, 18, 0xED)).responseCode, 0);
    EXPECT_NEAR(Device([](sim::CirnTV70Device& d) { return d.ExcitationMa(); }), 18 * 3300.0 / 119850.0, 1e-9);
    // Code 36 (0x24, complement 0xDB) does not follow the formula used for 18: that would give 36
    // * 3300 / 119850 = 0.991, but exactly 1.0 is expected.
    EXPECT_EQ(Long(kAddress, 201, Write(0x44, 36, 0xDB)).responseCode, 0);
    EXPECT_DOUBLE_EQ(Device([](sim::CirnTV70Device& d) { return d.ExcitationMa(); }), 1.0);
    for (uint8_t refused : {0x0F, 0xC0}) {
        EXPECT_NE(Long(kAddress, 201, Write(refused, 1)).responseCode, 0) << int(refused);
        EXPECT_NE(Long(kAddress, 202, Read(refused)).responseCode, 0) << int(refused);
    }
}

TEST_F(CirnTV70Sim, TheNextValuesOfVariablesFourAndFiveStandForOneRequestEach) {
    Device([](sim::CirnTV70Device& d) {
        d.nextBridgeSignals = {6000.1f};
        // Both codes lie below 2^24, so a float holds them exactly and the comparisons below lose
        // nothing.
        d.nextRawCodes = {float(0x0FFFFF), float(0x810000)};
        return 0;
    });
    const auto value = [&](uint8_t code) {
        // All four slots ask for the same variable, and the reply has six bytes per slot with the
        // float at offset 2. The four slots together use up one queued value: the second request
        // for variable 5 still gets 0x810000.
        auto r = Long(kAddress, 33, {code, code, code, code});
        EXPECT_EQ(r.data.size(), 24u);
        return FloatAt(r.data, 2);
    };
    EXPECT_FLOAT_EQ(value(4), 6000.1f);
    EXPECT_FLOAT_EQ(value(5), float(0x0FFFFF));
    EXPECT_FLOAT_EQ(value(5), float(0x810000));
    // By now the queue for variable 5 is empty, so the next request must fall back to the device's
    // own converter code.
    const float own = Device([](sim::CirnTV70Device& d) { return d.ConverterCode(); });
    EXPECT_FLOAT_EQ(value(5), own);
}

}  // namespace
}  // namespace simtest
