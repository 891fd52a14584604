// Fault injection: every fault kind changes the reply exactly as configured.
#include "golden_frames.h"
#include "sim_line.h"

namespace simtest {
namespace {

using sim::Fault;
using sim::FaultKind;

const Bytes kRequest = Cat(P5, kShortCommand0At0);
const Bytes kReply = Cat(P5, kPraxoPShortReply);

struct FaultCase {
    const char* name;
    Fault fault;
    Bytes expected;
};

std::vector<FaultCase> Cases() {
    Bytes wrongAddress = kPraxoPShortReply;
    wrongAddress[1] = 0x81;  // poll address 1
    wrongAddress.back() = 0x91;
    Bytes wrongSum = kPraxoPShortReply;
    wrongSum[wrongSum.size() - 1] = 0x90 ^ 0x5A;
    Bytes wrongCommand = kPraxoPShortReply;
    wrongCommand[2] = 0x01;
    wrongCommand.back() = 0x91;
    Fault comm{FaultKind::CommError};
    comm.code = 0x90;  // framing error
    // Without its data, or one data byte short: byte count and checksum
    // still match what is sent.
    const auto withData = [](size_t n) {
        Bytes b(kPraxoPShortReply.begin(), kPraxoPShortReply.begin() + 6 + static_cast<std::ptrdiff_t>(n));
        b[3] = static_cast<uint8_t>(n + 2);
        uint8_t sum = 0;
        for (uint8_t c : b) sum ^= c;
        b.push_back(sum);
        return b;
    };
    const size_t dataSize = kPraxoPShortReply.size() - 7;
    // The first data byte flipped (254 of command 0 as 01), the checksum with it.
    Bytes otherSub = kPraxoPShortReply;
    otherSub[6] ^= 0xFF;
    otherSub.back() ^= 0xFF;
    Fault preambles{FaultKind::ReplyStart}, start{FaultKind::ReplyStart};
    start.keep = 3;  // delimiter, address, command
    return {
        {"NoReply", {FaultKind::NoReply}, {}},
        {"WrongChecksum", {FaultKind::WrongChecksum}, Cat(P5, wrongSum)},
        {"Noise", {FaultKind::NoiseBeforePreambles}, Cat({0x00, 0x37, 0xA5, 0x12}, kReply)},
        {"SinglePreamble", {FaultKind::SinglePreamble}, Cat({0xFF}, kPraxoPShortReply)},
        {"WrongAddress", {FaultKind::WrongAddress}, Cat(P5, wrongAddress)},
        {"WrongCommand", {FaultKind::WrongCommand}, Cat(P5, wrongCommand)},
        // Status only: byte count 2, response code 32 / the error code, no data.
        {"Busy", {FaultKind::Busy}, Cat(P5, {0x06, 0x80, 0x00, 0x02, 0x20, 0x00, 0xA4})},
        {"CommError", {FaultKind::CommError}, Cat(P5, {0x06, 0x80, 0x00, 0x02, 0x88, 0x00, 0x0C})},
        {"CommErrorFraming", comm, Cat(P5, {0x06, 0x80, 0x00, 0x02, 0x90, 0x00, 0x14})},
        {"NoData", {FaultKind::NoData}, Cat(P5, withData(0))},
        {"ShortByOne", {FaultKind::ShortByOne}, Cat(P5, withData(dataSize - 1))},
        {"OtherSubCommand", {FaultKind::OtherSubCommand}, Cat(P5, otherSub)},
        {"Truncated", {FaultKind::Truncated}, Bytes(kReply.begin(), kReply.begin() + 23)},  // 34 bytes less a third
        {"ExtraBytes", {FaultKind::ExtraBytes}, Cat(kReply, {0x55, 0xAA, 0x00})},
        {"PreamblesOnly", preambles, P5},
        {"ReplyStart", start, Cat(P5, {0x06, 0x80, 0x00})},
        // The request as it went out (its preambles included), then the reply.
        {"Echo", {FaultKind::Echo}, Cat(kRequest, kReply)},
        {"EchoOnly", {FaultKind::EchoOnly}, kRequest},
        {"NoiseOnly", {FaultKind::NoiseOnly}, {0xFF, 0xFF, 0x37, 0xA5, 0x12, 0xFF}},
    };
}

class HartFault : public SimLineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HartFault, ChangesTheNextReplyOnly) {
    Serve({{"PraxoP", 0}});
    sim_->InjectFault(GetParam().fault);
    ASSERT_TRUE(line_.Write(kRequest));
    EXPECT_EQ(line_.Read(GetParam().expected.empty() ? 600 : 5000), GetParam().expected);
    EXPECT_EQ(line_.Transact(kRequest), kReply);
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].fault, GetParam().fault.kind);
    const FaultKind kind = GetParam().fault.kind;
    EXPECT_EQ(log[0].answered, kind != FaultKind::NoReply && kind != FaultKind::EchoOnly && kind != FaultKind::NoiseOnly);
    EXPECT_FALSE(log[1].fault.has_value());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HartFault, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimLineTest, LateReplyComesAfterItsDelay) {
    Serve({{"PraxoP", 0}});
    Fault late{FaultKind::LateReply};
    late.delayMs = 1500;
    sim_->InjectFault(late);
    // Timed from before the write: the simulator may take the request (and
    // start its delay) before Write returns.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(line_.Write(kRequest));
    // The device, yet to answer, takes no request meanwhile: the request
    // again (a master's next try) is logged, unanswered, and the one reply
    // comes when it is due.
    ASSERT_TRUE(sim_->WaitForRequests(1, std::chrono::milliseconds(1000)));
    ASSERT_TRUE(line_.Write(kRequest));
    ASSERT_TRUE(sim_->WaitForRequests(2, std::chrono::milliseconds(1000)));
    EXPECT_EQ(line_.Read(10000), kReply);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1400));
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].answered);
    EXPECT_FALSE(log[1].answered);
    EXPECT_EQ(line_.Transact(kRequest), kReply);
}

// Every kind goes by its name, in any case, as fieldsim's control takes it.
TEST(FaultNames, NameEveryKindBothWays) {
    for (int k = 0; k <= static_cast<int>(FaultKind::NoiseOnly); ++k) {
        const auto kind = static_cast<FaultKind>(k);
        EXPECT_EQ(sim::FaultKindFromName(sim::FaultKindName(kind)), kind) << k;
    }
    EXPECT_EQ(sim::FaultKindFromName("echoonly"), FaultKind::EchoOnly);
    EXPECT_EQ(sim::FaultKindFromName("Echo2"), std::nullopt);
    EXPECT_EQ(sim::FaultKindFromName(""), std::nullopt);
}

TEST_F(SimLineTest, FaultsCountAndSelectRequests) {
    Serve({{"PraxoP", 0}});
    Fault busy{FaultKind::Busy};
    busy.count = 2;
    busy.command = 34;
    sim_->InjectFault(busy);
    // Command 0 is not the one selected.
    EXPECT_EQ(line_.Transact(kRequest), kReply);
    // Two damping writes are refused as busy and not carried out; the third goes through.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(4.0f)).responseCode, sim::rc::kBusy);
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 15).data, 11), 0.5f);
    EXPECT_EQ(Long(kPraxoPAddress, 34, FloatBytes(4.0f)).responseCode, 0);
    EXPECT_FLOAT_EQ(FloatAt(Long(kPraxoPAddress, 15).data, 11), 4.0f);
    EXPECT_EQ(sim_->PendingFaults(), 0u);

    // A fault waits for a request the device answers: one to another address
    // does not use it up.
    sim_->InjectFault({FaultKind::NoReply});
    EXPECT_TRUE(line_.Transact(HartRequest({0x87}, 0), 500).empty());
    EXPECT_EQ(sim_->PendingFaults(), 1u);
    EXPECT_TRUE(line_.Transact(kRequest, 600).empty());
    EXPECT_EQ(sim_->PendingFaults(), 0u);
}

TEST_F(SimLineTest, FaultsSelectByLeadingDataAndSkipTheFirstMatches) {
    Serve({{"PraxoP", 0}});
    // Busy for the second and third write of sub-code 9 of command 167 only.
    sim_->InjectFault(Fault::OnData(FaultKind::Busy, 2, 167, {9}, 1));
    const Bytes shift = Cat({9, 12}, FloatBytes(1.0f));
    const Bytes cutoff = Cat({0, 12}, FloatBytes(1.0f));
    EXPECT_EQ(Long(kPraxoPAddress, 167, cutoff).responseCode, 0);  // other leading byte
    EXPECT_EQ(Long(kPraxoPAddress, 167, shift).responseCode, 0);   // skipped
    EXPECT_EQ(Long(kPraxoPAddress, 167, cutoff).responseCode, 0);
    EXPECT_EQ(Long(kPraxoPAddress, 167, shift).responseCode, sim::rc::kBusy);
    EXPECT_EQ(Long(kPraxoPAddress, 167, shift).responseCode, sim::rc::kBusy);
    EXPECT_EQ(Long(kPraxoPAddress, 167, shift).responseCode, 0);
    EXPECT_EQ(sim_->PendingFaults(), 0u);
}

}  // namespace
}  // namespace simtest
