// The simulated OmbekVA5: the ZigBee module's sub-codes 0x33 to 0x3B read
// with 166 and maker 202, stored and echoed by 167 (the MAC address
// refused), the acquisition interval of maker 201/202 0x32 within 2 to
// 1800 s, and raw converter codes queued for device variable 5, one per
// request.
#include "sim_line.h"

#include "marbolt/maker_values.h"
#include "models.h"
#include "ombekva5_device.h"

namespace simtest {
namespace {

namespace mk = marbolt::maker;

// Drives the simulated transmitter from both ends: requests go through Long as HART long frames
// over a pseudo-terminal, while Device runs a lambda on the simulated object to read or preset
// state that no reply shows. Each test gets a fresh simulator from SetUp, so stored values and
// queued codes do not carry over, but within a test the order of steps matters.
const Bytes kAddress = {0xA0, 0xD9, 0x1B, 0x5A, 0x01};

class OmbekVA5Sim : public SimLineTest {
protected:
    void SetUp() override { Serve({{"OmbekVA5", 0}}); }
    template <class F>
    auto Device(F&& f) {
        return sim_->With<sim::OmbekVA5Device>(0, std::forward<F>(f));
    }
    // Zero-fills to length: the default 5 is a bare 202 query, while the 201 writes here pass 20.
    // A length below 5 would cut off the parameters.
    static Bytes Maker(uint8_t sub, uint8_t a = 0, uint8_t b = 0, size_t length = 5) {
        Bytes r{mk::kMakerGuard[0], mk::kMakerGuard[1], sub, a, b};
        r.resize(length, 0);
        return r;
    }
};

TEST_F(OmbekVA5Sim, TheModulesParametersAreReadStoredAndEchoed) {
    auto r = Long(kAddress, 166, {0x3B});
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ(r.data, (Bytes{0x3B, 0x00, 0x12, 0x4B, 0x00, 0x01, 0x02, 0x03, 0x04}));
    r = Long(kAddress, 202, Maker(0x33));
    EXPECT_EQ(r.data, (Bytes{0x33, 8, 0x00, 0x12, 0x4B, 0x00, 0x00, 0xA5, 0xC3, 0xE1}));
    r = Long(kAddress, 167, {0x34, 20});
    EXPECT_EQ(r.data, (Bytes{0x34, 20}));
    EXPECT_EQ(Long(kAddress, 166, {0x34}).data, (Bytes{0x34, 20}));
    r = Long(kAddress, 167, {0x36, 0xBE, 0xEF});
    EXPECT_EQ(r.data, (Bytes{0x36, 0xBE, 0xEF}));
    struct Refused {
        Bytes request;
        uint8_t code;
    };
    // In order: the MAC address, a channel of 27, one byte where 0x36 took two, and a leading 9
    // before eight bytes where the read gave 8.
    for (const Refused& c : {Refused{{0x3B, 1, 2, 3, 4, 5, 6, 7, 8}, sim::rc::kAccessRestricted},
                             Refused{{0x34, 27}, sim::rc::kInvalidSelection}, Refused{{0x36, 1}, sim::rc::kTooFewBytes},
                             Refused{{0x33, 9, 0, 0, 0, 0, 0, 0, 0, 0}, sim::rc::kInvalidSelection}}) {
        EXPECT_EQ(Long(kAddress, 167, c.request).responseCode, c.code) << int(c.request[0]);
    }
    // Still the 20 written above, so the refused 27 changed nothing.
    EXPECT_EQ(Device([](sim::OmbekVA5Device& d) { return d.zigbee.channel; }), 20);
}

TEST_F(OmbekVA5Sim, TheAcquisitionIntervalKeepsItsRange) {
    EXPECT_EQ(Long(kAddress, 202, Maker(0x32)).data.at(2), 60);
    // The seconds go high byte first: 0x07, 0x08 is 7 x 256 + 8 = 1800, the upper limit itself;
    // 0x0709 below is 1801.
    auto r = Long(kAddress, 201, Maker(0x32, 0x07, 0x08, 20));
    ASSERT_EQ(r.responseCode, 0);
    EXPECT_EQ((Bytes{r.data[3], r.data[4]}), (Bytes{0x07, 0x08}));
    EXPECT_EQ(Device([](sim::OmbekVA5Device& d) { return d.acquisitionIntervalS; }), 1800);
    EXPECT_EQ(Long(kAddress, 201, Maker(0x32, 0x07, 0x09, 20)).responseCode, sim::rc::kTooLarge);
    EXPECT_EQ(Long(kAddress, 201, Maker(0x32, 0x00, 0x01, 20)).responseCode, sim::rc::kTooSmall);
}

TEST_F(OmbekVA5Sim, QueuedRawCodesAnswerOneRequestEach) {
    Device([](sim::OmbekVA5Device& d) {
        d.nextRawCodes = {0x900000, 0x810000};
        return 0;
    });
    for (float expected : {float(0x900000), float(0x810000)}) {
        const auto r = Long(kAddress, 233, {5, 5, 5, 5});
        ASSERT_EQ(r.data.size(), 24u);
        // A slot is six bytes with its float at offset 2. All four slots must show the same code,
        // since a queued code is used up per request and not per slot.
        for (size_t slot = 0; slot < 4; ++slot) EXPECT_EQ(sim::GetFloat(r.data.data() + 6 * slot + 2), expected);
    }
    // Then the code the bridge gives.
    const auto r = Long(kAddress, 233, {5});
    EXPECT_NE(sim::GetFloat(r.data.data() + 2), float(0x810000));
}

}  // namespace
}  // namespace simtest
