// The loop-current page's routines against the simulated transmitter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "page_sim_fixture.h"
#include "plugincore/pages/current_trim_dialog.h"

using namespace pcore;

namespace {

// Drives the loop-current routines without opening their page and checks both what they return and
// what reaches the simulated transmitter. Each test calls the Trim or LoopTest functions directly,
// then reads the command numbers sent, the float carried by the last request, the device's own
// state and the message ids shown. Those records accumulate, so a test clears them just before the
// call it wants to judge. Entering calibration or sending a test current leaves the loop fixed
// until a leave or exit call releases it.
class CurrentTrimPage : public pagetest::SimPageTest {
protected:
    // Empty when the device's loop is not fixed, so has_value() tells a released loop from one
    // held at some current.
    std::optional<float> FixedCurrent() {
        return Device([](sim::MakerHartDevice& d) { return d.state.fixedCurrentMa; });
    }
    // The float of the last request to command.
    float LastFloat(int command) {
        // NaN equals nothing, itself included, so an expectation fails if no request to the
        // command carried four bytes.
        float f = std::nanf("");
        for (const auto& r : sim.Requests())
            if (r.command == command && r.data.size() >= 4) {
                // The float travels most significant byte first: 4.0 arrives as 40 80 00 00 and is
                // rebuilt as 0x40800000.
                const uint32_t bits = uint32_t(r.data[0]) << 24 | uint32_t(r.data[1]) << 16 | uint32_t(r.data[2]) << 8 | r.data[3];
                std::memcpy(&f, &bits, 4);
            }
        return f;
    }
};

TEST_F(CurrentTrimPage, EntersFixedCurrentTrimsAtFourAndTwentyAndLeavesOnExit) {
    ASSERT_EQ(TrimReadSettings(nullptr), 1);
    ASSERT_EQ(TrimEnterCalibration(nullptr), 1);
    EXPECT_EQ(FixedCurrent(), 4.0f);
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 1);

    // Zero trim with an ammeter reading 4.012 mA.
    ASSERT_EQ(TrimSetPoint(4, nullptr), 1);
    EXPECT_EQ(TrimExpectedReading(4, TrimReference::Ammeter, ""), 4.0);
    sim.ClearRequests();
    ASSERT_EQ(TrimSendValue(4, TrimReference::Ammeter, "4.012", "", nullptr), 1);
    // The requests were cleared after TrimSetPoint, so this 40 comes from TrimSendValue itself,
    // which fixes the current again before it sends the trim.
    EXPECT_EQ(SentCommands(), (std::vector<int>{40, 45}));
    EXPECT_FLOAT_EQ(LastFloat(45), 4.012f);

    // Gain trim over the 250 ohm resistor: 5.02 V stands for 20.08 mA.
    ASSERT_EQ(TrimSetPoint(20, nullptr), 1);
    EXPECT_EQ(FixedCurrent(), 20.0f);
    // 20 mA through 250 ohm drops 0.020 * 250 = 5.0 V.
    EXPECT_EQ(TrimExpectedReading(20, TrimReference::Resistor250, ""), 5.0);
    sim.ClearRequests();
    ASSERT_EQ(TrimSendValue(20, TrimReference::Resistor250, "5.02", "", nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{40, 46}));
    EXPECT_FLOAT_EQ(LastFloat(46), 20.08f);
    Device([](sim::MakerHartDevice& d) {
        EXPECT_FLOAT_EQ(d.state.dacZeroTrimMa, 4.0f - 4.012f);
        EXPECT_FLOAT_EQ(d.state.dacGainTrim, 20.0f / 20.08f);
        return 0;
    });
    EXPECT_TRUE(Messages().empty());

    // Leaving the page while the loop is still fixed releases it.
    sim.ClearRequests();
    ASSERT_EQ(TrimLeavePage(), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{40}));
    // A fixed current of 0 is the request that ends fixed-current mode, so no separate release
    // command is expected.
    EXPECT_EQ(LastFloat(40), 0.0f);
    EXPECT_FALSE(FixedCurrent().has_value());
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 0);
    // A released loop is left alone.
    sim.ClearRequests();
    ASSERT_EQ(TrimLeavePage(), 1);
    EXPECT_TRUE(SentCommands().empty());
}

TEST_F(CurrentTrimPage, ExitCalibrationAndExitTestReleaseTheLoop) {
    ASSERT_EQ(TrimEnterCalibration(nullptr), 1);
    ASSERT_EQ(TrimExitCalibration(nullptr), 1);
    EXPECT_FALSE(FixedCurrent().has_value());
    ASSERT_EQ(LoopTestSend(3, "12.000", nullptr), 1);
    EXPECT_EQ(FixedCurrent(), 12.0f);
    ASSERT_EQ(LoopTestExit(), 1);
    EXPECT_FALSE(FixedCurrent().has_value());
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 0);
}

TEST_F(CurrentTrimPage, DeviceAtAnotherPollingAddressIsNeverDriven) {
    g_DeviceData.PollingAddress.SetValue(3);
    EXPECT_EQ(TrimEnterCalibration(nullptr), 0);
    EXPECT_FALSE(CheckLoopAddress(nullptr));
    EXPECT_TRUE(SentCommands().empty());
    // One message from each of the two calls above; neither sends a request.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"DATRIM_DLG_MSG_S0", "DATRIM_DLG_MSG_S0"}));
}

TEST_F(CurrentTrimPage, ManualTestCurrentsOutsideTheRangeAreRefused) {
    struct Case {
        const char* text;
        bool sent;
    };
    // Both limits are inclusive: 3.8 and 22.8 go out, while 3.7 and 22.81 are refused. Text that
    // is no number gets the same message as a value out of range.
    const Case cases[] = {{"22.8", true}, {"3.8", true}, {"22.81", false}, {"3.7", false}, {"abc", false}};
    for (const Case& c : cases) {
        plat::test::ClearRecords();
        for (int i = 0; i < 4; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        sim.ClearRequests();
        EXPECT_EQ(LoopTestSend(kLoopTestManual, c.text, nullptr), c.sent ? 1 : 0) << c.text;
        EXPECT_EQ(SentCommands().size(), c.sent ? 1u : 0u) << c.text;
        const std::vector<std::string> expected = c.sent ? std::vector<std::string>{} : std::vector<std::string>{"DATRIM_DLG_MSG_S7"};
        EXPECT_EQ(Messages(), expected) << c.text;
    }
    plat::test::ClearRecords();
        for (int i = 0; i < 4; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    // With no test current chosen the refusal has a message of its own, S8 instead of S7.
    EXPECT_EQ(LoopTestSend(std::nullopt, "", nullptr), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"DATRIM_DLG_MSG_S8"});
    // The accepted cases left the loop fixed, so it is released here.
    LoopTestExit();
}

TEST_F(CurrentTrimPage, ServiceCodeComesFromTheSettingAndSkipsTheRangeCheck) {
    EXPECT_EQ(LoopTestServiceCode(), "0.9071");
    folder.Write("config.ini", "[CURRENT_TRIM]\nSERVICE_CODE=1.5\n");
    // The setting is read at the call, so the file just written takes effect at once.
    ASSERT_EQ(LoopTestServiceCode(), "1.5");
    sim.ClearRequests();
    LoopTestSend(kLoopTestManual, "1.5", nullptr);
    EXPECT_EQ(SentCommands(), (std::vector<int>{40}));
    EXPECT_FLOAT_EQ(LastFloat(40), 1.5f);
    // The service code is sent and still brings up a message, unlike an ordinary current in range.
    EXPECT_EQ(Messages(), std::vector<std::string>{"DATRIM_DLG_MSG_S9"});
    // The old default is an ordinary out-of-range value now.
    plat::test::ClearRecords();
        for (int i = 0; i < 4; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(LoopTestSend(kLoopTestManual, "0.9071", nullptr), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"DATRIM_DLG_MSG_S7"});
}

TEST_F(CurrentTrimPage, ATypedMinusZeroGoesOutAsPlusZero) {
    // Only a service code lets a manual current of zero through.
    folder.Write("config.ini", "[CURRENT_TRIM]\nSERVICE_CODE=-0\n");
    sim.ClearRequests();
    LoopTestSend(kLoopTestManual, "-0", nullptr);
    ASSERT_EQ(SentCommands(), (std::vector<int>{40}));
    const float sent = LastFloat(40);
    EXPECT_EQ(sent, 0.0f);
    // -0.0f == 0.0f holds, so the comparison above cannot see the sign; only signbit can.
    EXPECT_FALSE(std::signbit(sent));
}

TEST_F(CurrentTrimPage, OtherResistorNeedsItsValue) {
    ASSERT_EQ(TrimEnterCalibration(nullptr), 1);
    sim.ClearRequests();
    for (const char* resistance : {" ", "0", "0.0", "-250", "ohm"}) {
        SCOPED_TRACE(resistance);
        // Messages pile up over the loop, so each case is measured against the count before it.
        const size_t shown = Messages().size();
        EXPECT_EQ(TrimSendValue(4, TrimReference::OtherResistor, "1.0", resistance, nullptr), 0);
        EXPECT_TRUE(SentCommands().empty());
        ASSERT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back(), "DATRIM_DLG_MSG_S4");
    }
    // 2.5 V / 500 ohm = 0.005 A, or 5 mA.
    EXPECT_FLOAT_EQ(TrimMeasuredCurrent(TrimReference::OtherResistor, "2.5", "500"), 5.0f);
    // In double, rounded once: the float nearest 4.01 mA.
    EXPECT_EQ(TrimMeasuredCurrent(TrimReference::OtherResistor, "0.401", "100"), 4.01f);
    // The reverse direction: 0.020 A * 500 ohm = 10 V.
    EXPECT_NEAR(*TrimExpectedReading(20, TrimReference::OtherResistor, "500"), 10.0, 1e-9);
    TrimLeavePage();
}

}  // namespace
