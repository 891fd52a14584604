// The HART master against a scripted device on a pseudo-terminal: framing
// on the wire, command-0 decoding, attempts, the busy retry and error codes.
#include <gtest/gtest.h>

#include "test_cases.h"

#include <chrono>

#include "host_fixture.h"
#include "scripted_device.h"

using namespace hosttest;
using host::Global;
using Clock = std::chrono::steady_clock;

namespace {

class HartMaster : public HostTest {
protected:
    // Points COM3 at the scripted device before opening it. A failed ASSERT here leaves only this
    // helper, so the calling test carries on with a closed port.
    void Open(ScriptedDevice& dev, int baud = 1200, int parity = 1) {
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + dev.Path() + "\n");
        ASSERT_EQ(Global().serialPort.Open(3, baud, 8, 0, parity), 1) << Global().serialPort.LastError();
    }
    host::CMyHartComm& H() { return Global().hart; }
};

TEST_F(HartMaster, Command0OfAHart5DeviceSetsIdentityAndLongAddress) {
    ScriptedDevice dev([](const SeenRequest& r) { return ReplyTo(r, 0, Cmd0DataRev5(0x26, 0x05, 9)); });
    Open(dev);
    H().BeginRequest(0);
    ASSERT_EQ(H().IdentifyAtAddress(0), 1);
    // Five preambles, short delimiter, address 0 with the primary-master bit.
    ASSERT_EQ(dev.Requests().size(), 1u);
    // The last byte is the checksum, the XOR of the bytes after the preambles: 0x02 ^ 0x80 = 0x82.
    EXPECT_EQ(dev.Requests()[0].bytes, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82}));
    EXPECT_EQ(H().manufacturer, 0x26);
    EXPECT_EQ(H().deviceType, 0x05);
    EXPECT_EQ(H().universalRevision, 5);
    EXPECT_EQ(H().SoftwareRevision(), 9);
    EXPECT_EQ(H().LongAddress(), (std::array<uint8_t, 5>{0x26, 0x05, 0x12, 0x34, 0x56}));

    // A long request goes to that address with the burst bit cleared.
    H().BeginRequest(2);
    H().SetRequestByte(0, 0xA5);
    H().SetRequestByte(1, 0x3C);
    ASSERT_EQ(H().SendLong(0), 1);  // the script answers every command
    // The mask 0xBF clears only bit 0x40, which 0x26 does not have set, so the first address byte
    // goes out as 0x26. Then come command 0, a count of 2 and the two staged bytes.
    Bytes want = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0x26 & 0xBF, 0x05, 0x12, 0x34, 0x56, 0x00, 0x02, 0xA5, 0x3C};
    uint8_t sum = 0;
    // Starts at index 5 because the five preambles are not part of the checksum. For this frame
    // the XOR comes to 0x4A.
    for (size_t i = 5; i < want.size(); ++i) sum ^= want[i];
    want.push_back(sum);
    EXPECT_EQ(dev.Requests()[1].bytes, want);

    // Identifying again (a reconnect) sends command 0 without the data the
    // last request left behind.
    ASSERT_EQ(H().IdentifyAtAddress(0), 1);
    ASSERT_EQ(dev.Requests().size(), 3u);
    EXPECT_EQ(dev.Requests()[2].bytes, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82}));
}

TEST_F(HartMaster, Command0OfHart7AndHart6Devices) {
    Bytes data = Cmd0DataRev7(0x60A7, 0xE2C5, 4);
    // The script captures data by reference, so changing it below makes the same line answer as a
    // different device.
    ScriptedDevice dev([&](const SeenRequest& r) { return ReplyTo(r, 0, data); });
    Open(dev);
    ASSERT_EQ(H().IdentifyAtAddress(0), 1);
    EXPECT_EQ(H().universalRevision, 7);
    EXPECT_EQ(H().manufacturer, 0x60A7);
    EXPECT_EQ(H().deviceType, 0xE2C5);
    // For a revision 7 device the address starts with the two bytes of the device type, 0xE2C5,
    // and not with the manufacturer code.
    EXPECT_EQ(H().LongAddress(), (std::array<uint8_t, 5>{0xE2, 0xC5, 0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(H().identityDetails[6], 5);  // minimum preambles
    EXPECT_EQ(H().identityDetails[12], 0x01);

    // A HART 6 device: revision-5 layout, so its own address replaces the
    // previous device's.
    data = Cmd0DataRev5(0x37, 0x11, 2, {1, 2, 3});
    // Byte 4 of the reply carries the universal revision; only this byte sets the reply apart from
    // that of a revision 5 device.
    data[4] = 6;
    ASSERT_EQ(H().IdentifyAtAddress(0), 1);
    EXPECT_EQ(H().universalRevision, 6);
    EXPECT_EQ(H().manufacturer, 0x37);
    EXPECT_EQ(H().LongAddress(), (std::array<uint8_t, 5>{0x37, 0x11, 1, 2, 3}));
}

TEST_F(HartMaster, BusyOnEveryAttemptCostsTwoSecondSleepsAndEndsWith33) {
    // Answers every request with response code 32, busy, so that no attempt can succeed.
    ScriptedDevice dev([](const SeenRequest& r) { return ReplyTo(r, 32, {}); });
    Open(dev, 9600, 0);
    auto t0 = Clock::now();
    EXPECT_EQ(H().SendLong(1), 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(H().ErrorCode(), host::HartResponseBusy);
    auto reqs = dev.Requests();
    ASSERT_EQ(reqs.size(), 3u);
    // Each retry waits out a one-second sleep first.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(reqs[1].at - reqs[0].at).count(), 1000);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(reqs[2].at - reqs[1].at).count(), 1000);
    // Three attempts have two sleeps between them, hence 2000 ms. The times are checked only from
    // below, so a slow machine does not fail the test.
    EXPECT_GE(ms, 2000);
}

// One faulty answer, with the error code the master must end on. The attempt count tells faults
// worth repeating from answers that are final.
struct FaultCase {
    const char* name;
    std::function<Bytes(const SeenRequest&)> answer;
    uint8_t error;
    size_t attempts;  // requests the device sees
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class HartFaults : public HartMaster, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HartFaults, ErrorCodeAndAttempts) {
    const FaultCase& c = GetParam();
    ScriptedDevice dev(c.answer);
    Open(dev, 9600, 0);
    H().SetPollAddress(0);
    // Setting the address by hand lets the long frame go out without a command 0 first, which
    // would add to the counted requests.
    uint8_t id[5] = {0x26, 0x05, 0x12, 0x34, 0x56};
    H().SetUniqueId(id);
    EXPECT_EQ(H().SendLong(1), 0) << c.name;
    EXPECT_EQ(H().ErrorCode(), c.error) << c.name;
    EXPECT_EQ(dev.Requests().size(), c.attempts) << c.name;
}

// Silence, a bad checksum, a communication error and a wrong address use up three attempts. Status
// 0x88 has bit 0x80 set and so marks a communication error, while 64 is a valid answer from the
// device and ends the exchange after one. The "other device" address differs only in its last
// byte, 0x57 for 0x56.
INSTANTIATE_TEST_SUITE_P(
    Replies, HartFaults,
    ::testing::Values(
        FaultCase{"silence", [](const SeenRequest&) { return Bytes{}; }, host::HartTimeout, 3},
        FaultCase{"checksum", [](const SeenRequest& r) { return hosttest::SpoilLastByte(ReplyTo(r, 0, {1, 2})); },
                  host::HartBadChecksum, 3},
        FaultCase{"communication error", [](const SeenRequest& r) { return ReplyTo(r, 0x88, {}); },
                  host::HartCommLongitudinalParity, 3},
        FaultCase{"not implemented", [](const SeenRequest& r) { return ReplyTo(r, 64, {}); },
                  host::HartResponseNotImplemented, 1},
        FaultCase{"other device",
                  [](const SeenRequest& r) { return HartReply({0xA6, 0x05, 0x12, 0x34, 0x57}, r.command, 0, 0, {}); },
                  host::HartBadAddress, 3}),
    hosttest::CaseName());

TEST_F(HartMaster, ShortFrameForAnotherCommandAndClosedPort) {
    // The fixture opens no port, so this send must fail before any device exists.
    EXPECT_EQ(H().SendLong(1), 0);
    EXPECT_EQ(H().ErrorCode(), host::HartPortClosed);
    ScriptedDevice dev([](const SeenRequest&) { return Bytes{}; });
    Open(dev, 9600, 0);
    uint8_t reply[8];
    // Delimiter, poll address 5, command 0 and a byte count of 0. On the wire the address becomes
    // 0x05 | 0x80 = 0x85 and the checksum 0x02 ^ 0x85 = 0x87.
    const uint8_t shortFrame[4] = {0x02, 0x05, 0x00, 0x00};
    // The device stays silent, so a single attempt is what keeps the request count at one.
    H().attempts = 1;
    // SendRawFrame: preambles and checksum added, poll address with the master bit.
    EXPECT_EQ(H().SendRawFrame(shortFrame, 4, reply, sizeof reply), 0);
    ASSERT_EQ(dev.Requests().size(), 1u);
    EXPECT_EQ(dev.Requests()[0].bytes, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x85, 0x00, 0x00, 0x87}));
}

TEST_F(HartMaster, RtsHoldTimeFollowsTheLineSettings) {
    // The arguments are baud rate, data bits, stop-bit code and parity. Stop codes 0, 1 and 2 mean
    // 1, 1.5 and 2 stop bits, and a start bit is always counted: 1 + 8 + 1 + 1 = 11 bits, or
    // 9.1667 ms at 1200 baud.
    EXPECT_NEAR(host::CharacterTimeMs(1200, 8, 0, 1), 9.1667, 0.001);
    EXPECT_NEAR(host::CharacterTimeMs(9600, 8, 2, 0), 11 * 1000.0 / 9600, 1e-9);
    EXPECT_NEAR(host::CharacterTimeMs(1200, 7, 1, 2), 10.5 * 1000.0 / 1200, 1e-9);
    // Twenty characters take 183.3 ms on the line. RTS is held longer than that, since dropping it
    // early would cut off the end of the frame.
    EXPECT_EQ(host::RtsHoldMs(20, host::CharacterTimeMs(1200, 8, 0, 1)), 198u);

    ScriptedDevice dev([](const SeenRequest&) { return Bytes{}; });
    Open(dev);
    auto& port = Global().serialPort;
    Bytes frame(20, 0xFF);
    auto t0 = Clock::now();
    ASSERT_EQ(port.Write(frame.data(), frame.size()), 1);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(port.LastRtsHoldMs(), 198u);
    // Write returns only after the hold time has passed, so the call itself must take at least
    // that long.
    EXPECT_GE(ms, 199);
    // Reconfigured to 9600 baud the same write holds RTS an eighth as long.
    ASSERT_EQ(port.Reconfigure(3, 9600, 8, 0, 1), 1);
    ASSERT_EQ(port.Write(frame.data(), frame.size()), 1);
    EXPECT_EQ(port.LastRtsHoldMs(), host::RtsHoldMs(20, 11 * 1000.0 / 9600));
    // The 20 characters now take 22.9 ms, and the hold is again a little longer than the frame.
    EXPECT_EQ(port.LastRtsHoldMs(), 25u);
    // 1.5 stop bits cannot be set: the old settings stay.
    EXPECT_EQ(port.Reconfigure(3, 1200, 8, 1, 1), 0);
    EXPECT_EQ(port.Baud(), 9600);
}

}  // namespace
