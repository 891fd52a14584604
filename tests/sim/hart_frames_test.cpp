// HART framing of the simulated device against frames written out by hand
// from the frame format.
#include "golden_frames.h"
#include "sim_line.h"

#include "device_model.h"

namespace simtest {
namespace {


struct Command0Case {
    const char* model;
    Bytes request;  // without preambles
    Bytes reply;    // without preambles
};

class Command0Golden : public SimLineTest, public ::testing::WithParamInterface<Command0Case> {};

TEST_P(Command0Golden, AnswersByteForByte) {
    const auto& c = GetParam();
    Serve({{c.model, 0}});
    EXPECT_EQ(line_.Transact(Cat(P5, c.request)), Cat(P5, c.reply));
    // A master that sends more preambles, after line noise, gets the same.
    EXPECT_EQ(line_.Transact(Cat(Bytes{0x00, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, c.request)),
              Cat(P5, c.reply));
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].frame, c.request);
    EXPECT_TRUE(log[0].checksumOk);
    EXPECT_TRUE(log[0].answered);
    EXPECT_EQ(log[0].device, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, Command0Golden,
                         ::testing::Values(Command0Case{"PraxoP", kShortCommand0At0, kPraxoPShortReply},
                                           Command0Case{"PraxoP", kPraxoPLongRequest, kPraxoPLongReply},
                                           Command0Case{"Hart5Generic", kShortCommand0At0, kHart5ShortReply},
                                           Command0Case{"Hart5Generic", kHart5LongRequest, kHart5LongReply}));

TEST_F(SimLineTest, SeveralDevicesAnswerAtTheirOwnAddresses) {
    Serve({{"PraxoP", 0}, {"Hart5Generic", 3}});
    // Short command 0 to poll address 3: the reply repeats address byte 0x83.
    const Bytes reply = line_.Transact({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x83, 0x00, 0x00, 0x81});
    EXPECT_EQ(reply, Cat(P5, {0x06, 0x83, 0x00, 0x0E, 0x00, 0x00, 0xFE, 0x26, 0x03, 0x05, 0x05, 0x03, 0x02, 0x08,
                              0x00, 0x00, 0x12, 0x34, 0x7F}));
    EXPECT_EQ(line_.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply));
    // Each device answers its own long address.
    EXPECT_EQ(line_.Transact(Cat(P5, kHart5LongRequest)), Cat(P5, kHart5LongReply));
    EXPECT_EQ(line_.Transact(Cat(P5, kPraxoPLongRequest)), Cat(P5, kPraxoPLongReply));
    // A search over 0..5 finds exactly 0 and 3.
    std::vector<int> found;
    for (uint8_t a = 0; a <= 5; ++a) {
        if (ParseReply(line_.Transact(HartRequest({uint8_t(0x80 | a)}, 0), 800))) found.push_back(a);
    }
    EXPECT_EQ(found, (std::vector<int>{0, 3}));
}

TEST_F(SimLineTest, IgnoresRequestsItShouldNotAnswer) {
    Serve({{"PraxoP", 0}});
    struct Case {
        const char* what;
        Bytes frame;
        size_t logged;  // requests the log shows for it (frames without two preambles are not requests)
        bool checksumOk;
    } cases[] = {
        {"another poll address", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x85, 0x00, 0x00, 0x87}, 1, true},
        {"another long address", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0xA0, 0xA1, 0x0A, 0x1B, 0x2D, 0x00, 0x00, 0xBF}, 1, true},
        {"wrong checksum", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x83}, 1, false},
        {"wrong long checksum", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0xA0, 0xA1, 0x0A, 0x1B, 0x2C, 0x00, 0x00, 0x00}, 1, false},
        {"short frame, command 1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x01, 0x00, 0x83}, 1, true},
        {"one preamble", {0xFF, 0x02, 0x80, 0x00, 0x00, 0x82}, 0, false},
        {"slave delimiter", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x80, 0x00, 0x00, 0x86}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->ClearRequests();
        EXPECT_TRUE(line_.Write(c.frame));
        EXPECT_TRUE(line_.Read(400).empty());
        const auto log = sim_->Requests();
        ASSERT_EQ(log.size(), c.logged);
        if (c.logged) {
            EXPECT_FALSE(log[0].answered);
            EXPECT_EQ(log[0].checksumOk, c.checksumOk);
        }
        // The line is not left in a half-received state.
        EXPECT_EQ(line_.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply));
    }
}

TEST_F(SimLineTest, UnknownCommandAnswersNotImplemented) {
    Serve({{"Hart5Generic", 0}});
    // Command 250 to the HART 5 device: response code 64, device status 0.
    const Bytes req = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0xA6, 0x03, 0x00, 0x12, 0x34, 0xFA, 0x00, 0xFB};
    EXPECT_EQ(line_.Transact(req),
              Cat(P5, {0x86, 0xA6, 0x03, 0x00, 0x12, 0x34, 0xFA, 0x02, 0x40, 0x00, 0xBD}));
}

TEST_F(SimLineTest, WritesAreReadBack) {
    Serve({{"PraxoP", 0}});
    // Command 18: tag "ABCDEFGH", descriptor "TEST", date 1.2.2025.
    const Bytes tag = {0x04, 0x20, 0xC4, 0x14, 0x61, 0xC8};  // A B C D / E F G H in 6-bit codes
    Bytes desc = {0x50, 0x54, 0xD4};                           // T E S T
    for (int i = 0; i < 3; ++i) desc.insert(desc.end(), {0x82, 0x08, 0x20});  // spaces
    const Bytes date = {1, 2, 125};
    const Bytes block = Cat(Cat(tag, desc), date);
    auto w = Long(kPraxoPAddress, 18, block);
    EXPECT_EQ(w.responseCode, 0);
    EXPECT_EQ(w.data, block);
    EXPECT_EQ(w.deviceStatus & sim::status::kConfigChanged, sim::status::kConfigChanged);
    EXPECT_EQ(Long(kPraxoPAddress, 13).data, block);
    EXPECT_EQ(sim_->With<sim::HartDevice>(0, [](sim::HartDevice& d) { return d.state.tag; }), "ABCDEFGH");

    // Command 35 in bar (unit 7): upper 1.5, lower 0.1; command 15 reports
    // them in bar, command 44 to kPa reports 150 and 10.
    auto r = Long(kPraxoPAddress, 35, Cat(Cat({7}, FloatBytes(1.5f)), FloatBytes(0.1f)));
    ASSERT_EQ(r.responseCode, 0);
    auto o = Long(kPraxoPAddress, 15);
    ASSERT_EQ(o.data.size(), 18u);
    EXPECT_EQ(o.data[2], 7);
    EXPECT_FLOAT_EQ(FloatAt(o.data, 3), 1.5f);
    EXPECT_FLOAT_EQ(FloatAt(o.data, 7), 0.1f);
    EXPECT_EQ(Long(kPraxoPAddress, 44, {12}).responseCode, 0);
    o = Long(kPraxoPAddress, 15);
    EXPECT_NEAR(FloatAt(o.data, 3), 150.0f, 1e-3);
    EXPECT_NEAR(FloatAt(o.data, 7), 10.0f, 1e-3);
    EXPECT_EQ(Long(kPraxoPAddress, 44, {200}).responseCode, sim::rc::kInvalidUnits);
    // An upper range value beyond the sensor limit is refused and changes nothing.
    EXPECT_EQ(Long(kPraxoPAddress, 35, Cat(Cat({12}, FloatBytes(900.f)), FloatBytes(0.f))).responseCode,
              sim::rc::kUpperTooHigh);
    EXPECT_NEAR(FloatAt(Long(kPraxoPAddress, 15).data, 3), 150.0f, 1e-3);

    // Write protection (169) refuses writes with response code 7 until lifted.
    EXPECT_EQ(Long(kPraxoPAddress, 169, {1}).data, Bytes{1});
    EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(2.0f)).responseCode, sim::rc::kWriteProtected);
    EXPECT_EQ(Long(kPraxoPAddress, 169, {0}).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(2.0f)).responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 15).data, 11), 2.0f);

    // Command 6 moves the device to poll address 4: it answers there only.
    EXPECT_EQ(Long(kPraxoPAddress, 6, {4, 0}).data, (Bytes{4, 0}));
    EXPECT_FALSE(ParseReply(line_.Transact(HartRequest({0x80}, 0), 800)));
    auto moved = ParseReply(line_.Transact(HartRequest({0x84}, 0)));
    ASSERT_TRUE(moved);
    EXPECT_EQ(Long(kPraxoPAddress, 7).data, (Bytes{4, 0}));
}

TEST_F(SimLineTest, FixedCurrentChangesTheReportedLoopCurrent) {
    Serve({{"PraxoP", 0}});
    sim_->With<sim::HartDevice>(0, [](sim::HartDevice& d) {
        d.state.pressureKpa = 50.0;
        d.state.pressureWobbleKpa = 0;
    });
    auto live = Long(kPraxoPAddress, 2);
    EXPECT_NEAR(FloatAt(live.data, 0), 12.0f, 1e-4);  // 50 % of 0..100 kPa
    EXPECT_NEAR(FloatAt(live.data, 4), 50.0f, 1e-4);
    auto fixed = Long(kPraxoPAddress, 40, FloatBytes(20.0f));
    EXPECT_EQ(fixed.responseCode, 0);
    EXPECT_EQ(fixed.deviceStatus & sim::status::kCurrentFixed, sim::status::kCurrentFixed);
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 2).data, 0), 20.0f);
    // DAC trims need the loop fixed at their point.
    EXPECT_EQ(Long(kPraxoPAddress, 45, FloatBytes(4.01f)).responseCode, sim::rc::kWrongMode);
    EXPECT_EQ(Long(kPraxoPAddress, 46, FloatBytes(20.02f)).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 40, FloatBytes(0.0f)).responseCode, 0);
    EXPECT_NEAR(FloatAt(Long(kPraxoPAddress, 2).data, 0), 12.0f, 1e-4);
    EXPECT_EQ(Long(kPraxoPAddress, 40, FloatBytes(30.0f)).responseCode, sim::rc::kTooLarge);
}

TEST_F(SimLineTest, ProcessValuesMoveOverTime) {
    Serve({{"PraxoP", 0}});
    sim_->SetTimeRunning(true);
    sim_->With<sim::HartDevice>(0, [](sim::HartDevice& d) { d.state.pressureWobbleKpa = 5.0; });
    const float first = FloatAt(Long(kPraxoPAddress, 1).data, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const float later = FloatAt(Long(kPraxoPAddress, 1).data, 1);
    EXPECT_NE(first, later);
    EXPECT_NEAR(later, 40.0f, 5.01f);
}

}  // namespace
}  // namespace simtest
