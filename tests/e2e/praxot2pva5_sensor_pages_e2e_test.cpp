// The PraxoT2PVA5 sensor pages through the real program: the manual page
// reads and writes the temperature sensor (0x0F) and takes every bridge's
// excitation code from the excitation field; the auto-configuration page
// only shows the temperature sensor, reads the device variables with 233,
// and its constant-current procedure ends in each window of its three
// stages against a bridge whose output grows no further above a current.
#include "praxot2pva5_device.h"
#include "sensor_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kExcitationMa = 2013, kGainList = 2017, kTempSensorList = 12087, kResistance = 2015;

class PraxoT2PVA5SensorPages : public SensorPagesTest {
protected:
    PraxoT2PVA5SensorPages() : SensorPagesTest("PraxoT2PVA5") {}

    template <class F>
    auto PVA5(F&& f) {
        return DeviceAs<sim::PraxoT2PVA5Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT2PVA5SensorPages, ManualPageWritesTheTemperatureSensorAndTheFieldsExcitation) {
    Set([](sim::MakerHartDevice& d) {
        d.maker.workMode = 4;  // ceramic capacitive
        d.maker.excitationKind = 0;
        d.maker.tempSensorSource = 2;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25011) && Settled(); }));
    EXPECT_TRUE(Checked(page, 25000));
    EXPECT_EQ(ComboTexts(page, kGainList).size(), 3u);
    EXPECT_EQ(Text(page, kTempSensorList), Dict("LIST6_2"));
    EXPECT_EQ(Text(page, 3014), Dict("MANUCONFIG_DLG_STATIC_S1") + ":");
    Screenshot(page, "praxot2pva5_sensor_manual_ceramic");

    // Constant current from the ceramic mode: five writes, no read-back; a
    // typed 1.5 mA goes out as code 54 and the chosen temperature sensor
    // with 0x0F.
    Click(page, 25009);
    Type(page, kExcitationMa, "1.5");
    Select(page, kGainList, 3);
    Select(page, kTempSensorList, 1);
    size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 5), (std::vector<int>{201, 201, 201, 201, 201}));
    const auto writes = MakerWritesSince(before);
    for (auto w : {std::pair{0x42, 0}, {0x41, 2}, {0x44, 54}, {0x40, 3}, {0x0F, 1}})
        EXPECT_NE(std::find(writes.begin(), writes.end(), w), writes.end()) << w.first;
    EXPECT_EQ(Excitation(), 54);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.tempSensorSource; }), 1);

    // A current below 0.1 mA is written as code 72, as this model's
    // conversion says; the magnetic flap from a pressure mode changes the
    // unit to mm and reads the device variables with 233. The flap has no
    // temperature sensor to choose.
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009); }));
    Click(page, 25002);
    Click(page, 25014);
    EXPECT_FALSE(Enabled(page, kTempSensorList));
    Select(page, kGainList, 0);  // the device's gain 3 is not on the flap's list
    Type(page, kExcitationMa, "0.05");
    before = sim.Requests().size();
    EXPECT_EQ(Write(page, 10), (std::vector<int>{201, 201, 201, 201, 201, 44, 14, 15, 128, 233}));
    EXPECT_EQ(Excitation(), 72);
    EXPECT_EQ(RangeUnit(), 49);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A write whose answer is lost says so.
    Click(page, 25000);
    Click(page, 25010);
    Select(page, kGainList, 1);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 201));
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
}

// The bridge's output stops growing above the cap current: each cap ends
// the span test in another window. The readings are the sensor signal of
// 233 device variable 4.
struct CapCase {
    const char* name;
    double capMa;     // 0: none
    const char* last;  // text key of the last box
    int excitationCode;
};

TEST_P(PraxoT2PVA5SensorPages, ConstantCurrentEndsInEachWindowOfItsThreeStages) {
    sim.SetTimeRunning(false);
    Set([](sim::MakerHartDevice& d) { d.maker.excitationKind = 2; });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));
    EXPECT_EQ(Text(page, kTempSensorList), Dict("LIST6_0"));
    Screenshot(page, "praxot2pva5_sensor_auto_page");
    const char* done = "提示: 配置成功!";
    const CapCase cases[] = {
        {"first stage, in proportion: 0.8 x 1.955 mA", 0, done, 56},
        {"first stage, between: 0.8 x 0.826 x 1.5 / 0.826 mA", 1.5, done, 43},
        {"second stage, between: 0.8 x 0.6 mA", 0.6, done, 17},
        {"third stage, between: 0.8 x 0.3 mA", 0.3, done, 8},
        {"third stage, flat", 0.1, "错误代号0293: 传感器信号过大，或传感器有故障，请检查!", 7},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PVA5([&](sim::PraxoT2PVA5Device& d) {
            d.pva5.bridgeCapMa = c.capMa;
            d.maker.excitationCode = 36;
            return 0;
        });
        const size_t before = sim.Requests().size();
        EXPECT_EQ(RunProcedure(page, 25009, 3),
                  Keys({"提示: 确定要进行扩散硅(恒流)自动配置吗?", "提示: 请给变送器施加最大压力!", c.last}));
        EXPECT_EQ(Excitation(), c.excitationCode);
        const std::vector<int> sent = CommandsSince(before);
        EXPECT_EQ(Count(sent, 33), 0u);
        EXPECT_GE(Count(sent, 233), 3u);
        // The temperature sensor is left alone.
        for (auto w : MakerWritesSince(before)) EXPECT_NE(w.first, 0x0F);
    }
    Screenshot(page, "praxot2pva5_sensor_auto_page_configured");

    // An unanswered request ends the run with send_failed, not in silence.
    PVA5([](sim::PraxoT2PVA5Device& d) { return d.pva5.bridgeCapMa = 0; });
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 201));
    EXPECT_EQ(RunProcedure(page, 25009, 3).back(), Dict("send_failed"));
}

TEST_P(PraxoT2PVA5SensorPages, MagneticFlapChecksTheResistanceAndSetsItsExcitation) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    Click(page, 25002);
    for (const char* bad : {"149.9", "15000.1", "abc"}) {
        SCOPED_TRACE(bad);
        Type(page, kResistance, bad);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        Click(page, kWrite);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("AUTOCONFIG_MSG_S1"));
        EXPECT_TRUE(CommandsSince(before).empty());
    }
    Type(page, kResistance, "2400");
    const size_t before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25002, 2).back(), Dict("提示: 配置成功!"));
    EXPECT_EQ(Excitation(), 18);
    EXPECT_EQ(WorkMode(), 3);
    EXPECT_EQ(RangeUnit(), 49);
    EXPECT_GE(Count(CommandsSince(before), 233), 1u);
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2PVA5SensorPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
