// The OmbekVA5 sensor pages through the real program: the manual page's
// fixed gain lists and writes with the previous work mode's unit rule, the
// bridge procedures that measure the raw converter code of device variable
// 5 (queued in the simulated device) and the magnetic flap's gain from the
// typed total resistance.
#include "ombekva5_device.h"
#include "sensor_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kExcitationMa = 2013, kGainList = 2017, kTempSensorList = 12087, kResistance = 2015;

class OmbekVA5SensorPages : public SensorPagesTest {
protected:
    OmbekVA5SensorPages() : SensorPagesTest("OmbekVA5") {}
    // Hands the callback the simulated device as its own model type, which the tests need to reach
    // `nextRawCodes`; fields of the common base are reached through `Device` and `Set` instead.
    template <class F>
    auto Ombek(F&& f) {
        return DeviceAs<sim::OmbekVA5Device>(std::forward<F>(f));
    }
    void QueueRawCodes(std::initializer_list<float> codes) {
        Ombek([&](sim::OmbekVA5Device& d) {
            d.nextRawCodes.assign(codes);
            return 0;
        });
    }
    // Reads the gain code from the simulated device, not from the page, so a check on it proves
    // that the write arrived.
    uint8_t Gain() { return Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }); }
};

// The writes form a chain: each one starts from the work mode the previous one left, and that mode
// decides whether a unit write follows. Reordering the blocks changes the expected command lists.
TEST_P(OmbekVA5SensorPages, ManualPageWritesEachKindWithTheUnitRuleOfThePreviousMode) {
    Set([](sim::MakerHartDevice& d) {
        d.maker.workMode = 4;
        d.maker.excitationKind = 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    // Constant current from work mode 4: four writes, no unit write.
    Click(page, 25009);
    EXPECT_EQ(ComboTexts(page, kGainList).back(), "128 (±18mV)");
    Select(page, kGainList, 3);
    size_t before = sim.Requests().size();
    // The second argument matches the number of requests expected, here four 201 writes and
    // nothing after them.
    EXPECT_EQ(Write(page, 4), (std::vector<int>{201, 201, 201, 201}));
    // Each pair is a sub-code and its first value; {0x40, 3} carries the list index selected
    // above.
    EXPECT_EQ(MakerWritesSince(before), (std::vector<std::pair<int, int>>{{0x42, 0}, {0x41, 2}, {0x40, 3}, {0x0F, 0}}));

    // The magnetic flap from a pressure mode: the shown excitation with its
    // complement, the gain, the unit in mm and the read-back.
    Click(page, 25002);
    ASSERT_EQ(ComboTexts(page, kGainList).size(), 3u);
    Select(page, kGainList, 2);
    before = sim.Requests().size();
    const std::vector<int> sent = Write(page, 10);
    EXPECT_EQ(sent, (std::vector<int>{201, 201, 201, 201, 201, 44, 14, 15, 128, 233}));
    // The search starts at `before`, so only requests of this flap write can match. The size test
    // keeps data[3] and data[4] within the request.
    const auto log = sim.Requests();
    const auto excitation = std::find_if(log.begin() + static_cast<long>(before), log.end(), [](const auto& r) {
        return r.command == 201 && r.data.size() > 4 && r.data[2] == 0x44;
    });
    ASSERT_NE(excitation, log.end());
    EXPECT_EQ(excitation->data[3], 36);  // 1.0 mA shown
    // The cast matters: ~36 is the int -37, while the byte sent is 219 (0xDB).
    EXPECT_EQ(excitation->data[4], static_cast<uint8_t>(~36));
    EXPECT_EQ(WorkMode(), 3);
    EXPECT_EQ(RangeUnit(), 49);
    EXPECT_TRUE(Checked(page, 25014));
    Screenshot(page, "ombekva5_sensor_manual_flap");

    // Again the flap: five writes, no unit write.
    before = sim.Requests().size();
    // The device is already in work mode 3, so the five requests from 44 to 233 drop out of the
    // earlier ten.
    EXPECT_EQ(Write(page, 5).size(), 5u);
    // Constant voltage from the flap: the unit back to kPa.
    Click(page, 25000);
    Click(page, 25010);
    Select(page, kGainList, 7);
    // Leaving the flap brings back the unit write 44 and its read-back; the 201 writes are four
    // here, against five for the flap.
    EXPECT_EQ(Write(page, 9), (std::vector<int>{201, 201, 201, 201, 44, 14, 15, 128, 233}));
    EXPECT_EQ(RangeUnit(), 12);
    EXPECT_EQ(Gain(), 7);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// One bridge run: the radio button picks the procedure, `raw` holds the codes the device returns
// in turn, `gain` is the code expected in the device afterwards and `last` the closing message. A
// float holds each of these 24-bit codes exactly.
struct BridgeCase {
    const char* name;
    int radio;
    std::vector<float> raw;
    int gain;
    const char* last;
};

TEST_P(OmbekVA5SensorPages, BridgeProceduresChooseTheGainFromTheRawCode) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    // The Chinese texts serve as dictionary keys, so one table covers both languages.
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const char* done = "提示: 配置成功!";
    const char* currentDone = "提示: 自动配置成功, 要求传感器阻抗范围:2.5k~6k ohm!";
    const char* tooLarge = "错误代号0293: 传感器信号过大，或传感器有故障，请检查!";
    // Code n stands for a gain of 2^n. At 0x900000 the offset from mid-scale 0x800000 is 0x100000
    // and the ratio 13.33, so 8 fits and the code is 3. At 0x810000 the offset is a sixteenth of
    // that, the ratio 213 and the code 7; the second reading 0xFFFFFF then steps it back to 6.
    // Mid-scale has no offset and takes code 7. At the lower limit 0x100000 passes and 0xFFFFF is
    // refused.
    const BridgeCase cases[] = {
        {"voltage 0x900000: 13.33, code 3", 25010, {0x900000, 0x900000}, 3, done},
        {"current 0x900000: 10, code 3", 25009, {0x900000, 0x900000}, 3, currentDone},
        {"voltage 0x810000: 213, code 7, stepped back", 25010, {0x810000, 0xFFFFFF}, 6, done},
        {"voltage at mid-scale: code 7", 25010, {0x800000, 0x800000}, 7, done},
        {"current at mid-scale: code 7", 25009, {0x800000, 0x800000}, 7, currentDone},
        {"voltage 0x100000 is valid", 25010, {0x100000, 0x100000}, 1, done},
        {"voltage 0xF00001 refused", 25010, {0xF00001}, 1, tooLarge},
        {"current 0xFFFFF refused", 25009, {0xFFFFF}, 1, tooLarge},
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // `assign` replaces the whole queue, so no code left from the previous case can reach this
        // one.
        Ombek([&](sim::OmbekVA5Device& d) {
            d.nextRawCodes.assign(c.raw.begin(), c.raw.end());
            return 0;
        });
        const char* question = c.radio == 25010 ? "提示: 确定要进行恒压传感器自动配置吗?"
                                                : "提示: 确定要进行扩散硅(恒流)自动配置吗?";
        const size_t before = sim.Requests().size();
        EXPECT_EQ(RunProcedure(page, c.radio, 3), Keys({question, "提示: 请给变送器施加最大压力!", c.last}));
        EXPECT_EQ(Gain(), c.gain);
        std::vector<int> measured;
        for (size_t i = before; i < sim.Requests().size(); ++i)
            if (sim.Requests()[i].command == 233) measured.push_back(sim.Requests()[i].data.at(0));
        // One measurement per queued code: accepted cases measure twice, refused ones stop after
        // the first reading.
        EXPECT_EQ(measured.size(), c.raw.size());
        for (int v : measured) EXPECT_EQ(v, 5);
    }
    // A refused confirmation sends nothing.
    const size_t before = sim.Requests().size();
    // With No as the answer, the question is the only box and the procedure ends there.
    EXPECT_EQ(RunProcedure(page, 25010, 1, plat::IDNO).size(), 1u);
    EXPECT_TRUE(CommandsSince(before).empty());
    Screenshot(page, "ombekva5_sensor_auto_page");
}

TEST_P(OmbekVA5SensorPages, TheFlapsGainFollowsTheResistanceAndItsLimitsAreChecked) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    struct FlapCase {
        const char* ohm;
        int gain;  // -1: refused
        const char* message;
    };
    // The three accepted values cover codes 0 to 2, and 11000 itself is still accepted. The
    // refused ones are a value above the limit, one too small, a text that is no number and an
    // empty field.
    const FlapCase cases[] = {
        {"11000", 0, "提示: 配置成功!"},
        {"4000", 1, "提示: 配置成功!"},
        {"2000", 2, "提示: 配置成功!"},
        {"12000", -1, "提示: 总电阻值过大, 最大值11k ohm."},
        {"100", -1, "AUTOCONFIG_MSG_S1"},
        {"ohm", -1, "AUTOCONFIG_MSG_S1"},
        {"", -1, "AUTOCONFIG_MSG_S0"},
    };
    for (const FlapCase& c : cases) {
        SCOPED_TRACE(c.ohm);
        Click(page, 25002);
        Type(page, kResistance, c.ohm);
        const size_t before = sim.Requests().size();
        // An accepted resistance brings two boxes, a refused one only its message.
        const std::vector<std::string> boxes = RunProcedure(page, 25014, c.gain < 0 ? 1 : 2);
        EXPECT_EQ(boxes.back(), Dict(c.message));
        if (c.gain >= 0) {
            EXPECT_EQ(Gain(), c.gain);
            EXPECT_EQ(WorkMode(), 3);
        } else {
            // The value is checked before anything is sent, so a refusal leaves the device as it
            // was.
            EXPECT_TRUE(CommandsSince(before).empty());
        }
    }
    // Checked after the refused cases, so the unit set by the accepted ones must have survived
    // them.
    EXPECT_EQ(RangeUnit(), 49);
    Screenshot(page, "ombekva5_sensor_auto_flap");
}

INSTANTIATE_TEST_SUITE_P(Languages, OmbekVA5SensorPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
