// The pressure trim page against the simulated capacitive transmitter: the
// limit trims in the range unit with one attempt, the PV zero, the
// any-point migration from the device's present reading, the shift's read
// and the cancel of chosen trims.
#include "tavik_calibration_fixture.h"

namespace pagee2e {
namespace {

// Drives the pressure trim page by its control ids and checks three things after a step: the
// requests sent, the texts and enabled controls on the page, and the simulated device's own state.
// Tests first set up the device, then open the page, because the entry read decides what it shows.
// Later changes made directly in the device reach the page only through one of its reads, so a
// read click often stands between a device change and the next action. Request counts are taken
// just before an action, so that the lists hold that action's traffic.
constexpr int kLowerEntry = 15004, kUpperEntry = 19008, kLowerTrim = 2016, kUpperTrim = 19045;
constexpr int kLowerState = 15009, kUpperState = 19009, kLowerRaw = 2015, kLowerStandard = 2014;
constexpr int kUpperRaw = 2013, kUpperStandard = 15006, kReadData = 19046;
constexpr int kPvZero = 19044, kTrueValue = 19007, kShift = 19010, kReadShift = 3001, kWriteShift = 19048;
// The first three are check boxes that choose trims; kCancel is the button that acts on the ticked
// ones.
constexpr int kCancelLower = 19073, kCancelUpper = 13002, kCancelZero = 13003, kCancel = 19049, kReadState = 19047;
constexpr int kZeroState = 18227;

// Trims has to run before Enter, as the entry reads the flags and values that Trims puts in the
// device.
class TavikPressureTrim : public TavikCalibrationTest {
protected:
    // In flags, 0x10 is the lower trim, 0x08 the upper and 0x20 the zero. The trim values are held
    // in mm whatever the range unit is, so lower1 of 120 shows as 12 when the page works in
    // centimetres.
    void Trims(uint8_t flags, uint8_t rangeUnit) {
        Tavik([&](sim::TavikDevice& d) {
            d.maker.trimFlags = flags;
            // A value other than zero, so that a flag write can be seen to carry this byte through
            // unchanged.
            d.maker.trimDirections = 0x02;
            d.maker.lower1 = 120.0f;
            d.maker.lower2 = 100.0f;
            d.maker.upper1 = 2480.0f;
            d.maker.upper2 = 2500.0f;
            d.maker.zeroShift = 15.0f;
            d.state.rangeUnit = rangeUnit;
            // Without wobble the readings repeat, which the comparisons with tight tolerances
            // need.
            d.level.levelWobbleMm = 0.0;
            // A probe without error: the level reads as it stands.
            d.calibration.probe.gain = 1.0;
            d.calibration.probe.offsetPf = 0.0;
            return 0;
        });
    }
    plat::HWND Enter() {
        const plat::HWND page = Open(2, 1);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor(Settled));
        return page;
    }
};

TEST_P(TavikPressureTrim, EntryReadsTheHeldTrimsAndLimitTrimsGoInTheRangeUnit) {
    Trims(0x30, 48);  // lower and zero held; centimetres
    const size_t entered = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{169, 14, 15, 202, 202, 202}));
    // Sub-command 0x00 reads the flags, 0x06 the lower pair and 0x09 the shift. The upper pair,
    // 0x07, is left out because its flag is clear.
    EXPECT_EQ(Subs(entered, 202), (std::vector<int>{0x00, 0x06, 0x09}));
    EXPECT_EQ(Text(page, kLowerState), Dict("trimed"));
    EXPECT_EQ(Text(page, kUpperState), Dict("not_trimed"));
    EXPECT_EQ(Text(page, kZeroState), Dict("trimed"));
    // 120 mm, 100 mm and 15 mm in the device become 12, 10 and 1.5 cm here and in the next two
    // checks.
    EXPECT_NEAR(Number(page, kLowerRaw), 12, 1e-4);
    EXPECT_NEAR(Number(page, kLowerStandard), 10, 1e-4);
    EXPECT_NEAR(Number(page, kShift), 1.5, 1e-4);
    for (int id : {3008, 3010, 3011, 3012, 3013, 3014, 15023, 15024}) EXPECT_EQ(Text(page, id), Dict("unit_cm")) << id;
    // A cancel box can be ticked only while its trim is held, so flags 0x30 leave the upper one
    // off.
    EXPECT_TRUE(Enabled(page, kCancelLower));
    EXPECT_FALSE(Enabled(page, kCancelUpper));
    EXPECT_TRUE(Enabled(page, kCancelZero));
    Screenshot(page, "tavik_pressure_trim_page");

    // Empty: its box; No: nothing sent.
    Type(page, kLowerEntry, "");
    EXPECT_TRUE(Write(page, kLowerTrim).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 请输入下限标准值!"));
    EXPECT_EQ(LastBox().caption, Dict("错误"));
    Type(page, kLowerEntry, "12.5");
    EXPECT_TRUE(Answered(page, kLowerTrim, plat::IDNO).empty());
    EXPECT_EQ(LastBox().text, Dict("提示: 请施加下限标准值压力!"));

    size_t before = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kLowerTrim), (std::vector<int>{15, 131, 202, 202}));
    // The typed value goes out in the range unit without conversion: unit code 48, then 12.5 as a
    // big-endian float, 41 48 00 00.
    EXPECT_EQ(LastData(before, 131), (sim::Bytes{48, 0x41, 0x48, 0x00, 0x00}));
    // After the trim the flags and the lower pair are read back, which is where the 12.5 below
    // comes from.
    EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x06}));
    EXPECT_NEAR(Number(page, kLowerStandard), 12.5, 1e-4);
    // One attempt: a lost reply is not asked again.
    Type(page, kUpperEntry, "250");
    // Three replies are set to be lost, yet a single 130 may go out; a page that retried would
    // show more of them in the list.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 130));
    before = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kUpperTrim), (std::vector<int>{15, 130}));
    EXPECT_EQ(LastBox().text, Dict("send_failed"));
    // The unused faults must go, or they would swallow the next attempt too.
    sim.ClearFaults();
    EXPECT_EQ(Confirmed(page, kUpperTrim), (std::vector<int>{15, 130, 202, 202}));
    EXPECT_EQ(Text(page, kUpperState), Dict("trimed"));
    EXPECT_NEAR(Number(page, kUpperStandard), 250, 1e-4);
    EXPECT_TRUE(Enabled(page, kCancelUpper));
    // The trim data read reads all four.
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kReadData), (std::vector<int>{15, 202, 202, 202}));
    EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x06, 0x07}));
}

TEST_P(TavikPressureTrim, PvZeroAndTheMigrationFromThePresentReading) {
    Trims(0x00, 45);  // metres
    Tavik([](sim::TavikDevice& d) {
        d.level.float1Mm = 1000.0;
        return 0;
    });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // The migration: 1000 mm read, 0.95 m true: a shift of 50 mm.
    Type(page, kTrueValue, "");
    EXPECT_TRUE(Write(page, kWriteShift).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 请输入'校准值'!"));
    Type(page, kTrueValue, "0.95");
    size_t before = sim.Requests().size();
    // In order: range unit, present reading, shift write, flag read, flag write and the two store
    // commands. The flags are read before they are written so that the other bits survive.
    EXPECT_EQ(Confirmed(page, kWriteShift), (std::vector<int>{15, 200, 201, 202, 201, 201, 201}));
    EXPECT_EQ(LastBox().text, Dict("提示: 确定要进行任意点迁移吗?"));
    EXPECT_EQ(LastData(before, 200), (sim::Bytes{3}));
    const std::vector<sim::Bytes> writes = MakerData(before, 201);
    ASSERT_EQ(writes.size(), 4u);
    // The shift block is the sub-command, three zero bytes and the float at offset 4, filled with
    // zeros to 18 bytes. The shift is in mm: 1000 read less 950 true gives 50, shown later as 0.05
    // m.
    sim::Bytes shift{0x09, 0, 0, 0};
    sim::PutFloat(shift, 50.0f);
    shift.resize(18, 0);
    EXPECT_EQ(writes[0], shift);
    EXPECT_EQ(writes[1][0], 0x00);
    // Only the zero bit is set, since the device started with no trims; the next byte is the
    // directions value as read.
    EXPECT_EQ(writes[1][1], 0x20);
    EXPECT_EQ(writes[1][2], 0x02);
    EXPECT_EQ(writes[2][0], 0xFE);
    EXPECT_EQ(writes[3][0], 0xFF);
    EXPECT_NEAR(Number(page, kShift), 0.05, 1e-4);
    EXPECT_EQ(Text(page, kZeroState), Dict("trimed"));
    Tavik([](sim::TavikDevice& d) {
        // The device applies the shift itself: 1000 - 50 = 950 mm.
        EXPECT_NEAR(d.Float1Mm(), 950.0, 0.01);
        return 0;
    });
    // A reading that is not the migration's is no reading: nothing written.
    Tavik([](sim::TavikDevice& d) {
        // The page asks for selector 3, so an answer under another selector must end the operation
        // before the first write.
        d.calibration.probe.migrationSelector = 1;
        return 0;
    });
    before = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kWriteShift), (std::vector<int>{15, 200}));
    EXPECT_EQ(LastBox().text, Dict("send_failed"));
    Tavik([](sim::TavikDevice& d) {
        d.calibration.probe.migrationSelector = 3;
        return 0;
    });

    // PV zero: refused in "Special", asked, then 43 and the flags.
    Tavik([](sim::TavikDevice& d) {
        d.state.rangeUnit = 253;
        return 0;
    });
    // PV zero sends no 15 of its own and judges the unit the page already holds, so this read has
    // to bring in the new unit first. The same goes for the change back to 49.
    ClickAndSettle(page, kReadData);
    EXPECT_TRUE(Write(page, kPvZero).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 校准时量程单位不能是Special, 建议将量程单位更改为mm!"));
    Tavik([](sim::TavikDevice& d) {
        d.state.rangeUnit = 49;
        return 0;
    });
    ClickAndSettle(page, kReadData);
    EXPECT_TRUE(Answered(page, kPvZero, plat::IDNO).empty());
    EXPECT_EQ(LastBox().caption, Dict("警告"));
    EXPECT_EQ(Confirmed(page, kPvZero), (std::vector<int>{43, 202}));
    Tavik([](sim::TavikDevice& d) {
        EXPECT_NEAR(d.Float1Mm(), 0.0, 0.01);
        return 0;
    });
    // Never beside a running operation.
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 202, 0, 1500));
    // The late reply keeps the state read open for 1500 ms. Waiting until its request has gone out
    // makes sure the PV zero click falls inside that time.
    before = sim.Requests().size();
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    ClickWhileRunning(page, kReadState);
    ASSERT_TRUE(WaitFor([&] { return sim.Requests().size() > before; }));
    ClickWhileRunning(page, kPvZero);
    // The click is dropped before the question is even asked, not merely after the answer.
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Count(CommandsSince(before), 43), 0u);
}

TEST_P(TavikPressureTrim, ShiftReadClearsAStrayShiftAndCancelsClearTheirBits) {
    Trims(0x18, 49);  // lower and upper held, zero off
    Tavik([](sim::TavikDevice& d) {
        // A shift without its zero flag is a stray one: reading it makes the page write zero
        // (0x09) and store it (0xFE).
        d.maker.zeroShift = 0.5f;
        return 0;
    });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    size_t before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kReadShift), (std::vector<int>{15, 202, 202, 201, 201}));
    EXPECT_EQ(Subs(before, 201), (std::vector<int>{0x09, 0xFE}));
    EXPECT_NEAR(Number(page, kShift), 0, 1e-4);
    EXPECT_EQ(Text(page, kZeroState), Dict("not_trimed"));
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.maker.zeroShift, 0.0f);
        // Close enough to zero to count as none, so the second read sends no 201.
        d.maker.zeroShift = 1e-8f;
        return 0;
    });
    EXPECT_EQ(ClickAndSettle(page, kReadShift), (std::vector<int>{15, 202, 202}));

    // Nothing ticked: its box.
    EXPECT_TRUE(Write(page, kCancel).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 请选择要取消的校准."));
    // The lower trim with a zero trim held: bits 4 and 5 go, the shift stays.
    Tavik([](sim::TavikDevice& d) {
        d.maker.trimFlags = 0x38;
        d.maker.zeroShift = 7.0f;
        return 0;
    });
    // The flags were changed behind the page's back; this read enables the boxes ticked next.
    ClickAndSettle(page, kReadState);
    plat::CheckDlgButton(page, kCancelLower, 1);
    before = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kCancel), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(LastBox().text, Dict("note_2pts_cancel") + "\"" + Dict("lower_trim") + "\", Continue?");
    EXPECT_EQ(LastBox().caption, Dict("error"));
    std::vector<sim::Bytes> writes = MakerData(before, 201);
    // 0x38 without 0x30 leaves 0x08, so the upper trim stays held. 0xFF then stores the flags, and
    // no 0x09 goes out because the zero box is not ticked.
    EXPECT_EQ(writes[0][1], 0x08);
    EXPECT_EQ(writes[1][0], 0xFF);
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.maker.zeroShift, 7.0f);
        // Puts the three flags back for the second cancel, this time with the shift of 7 still in
        // place to be cleared.
        d.maker.trimFlags = 0x38;
        return 0;
    });
    // Lower and zero ticked: the shift cleared and stored first.
    ClickAndSettle(page, kReadState);
    plat::CheckDlgButton(page, kCancelLower, 1);
    plat::CheckDlgButton(page, kCancelZero, 1);
    before = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kCancel), (std::vector<int>{202, 201, 201, 201, 201}));
    EXPECT_EQ(LastBox().text,
              Dict("note_2pts_cancel") + "\"" + Dict("lower_trim") + "\", \"" + Dict("zero_trim") + "\", Continue?");
    writes = MakerData(before, 201);
    // The shift is zeroed and stored before the flag write, which again leaves 0x08.
    EXPECT_EQ(writes[0][0], 0x09);
    EXPECT_EQ(writes[1][0], 0xFE);
    EXPECT_EQ(writes[2][1], 0x08);
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.maker.zeroShift, 0.0f);
        return 0;
    });
    EXPECT_FALSE(Enabled(page, kCancelLower));
}

// Write protection is set before the page opens, so the entry already finds it; the entry fields
// and the trim, shift and cancel buttons go off.
TEST_P(TavikPressureTrim, AProtectedDeviceLeavesTheReadButtonsOn) {
    Trims(0x10, 49);
    Tavik([](sim::TavikDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (int id : {kLowerEntry, kLowerTrim, kUpperEntry, kUpperTrim, kPvZero, kTrueValue, kWriteShift, kCancel})
        EXPECT_FALSE(Enabled(page, id)) << id;
    for (int id : {kReadData, kReadShift, kReadState}) EXPECT_TRUE(Enabled(page, id)) << id;
}

// Each test runs once per language; expected texts come from Dict, so they follow the language in
// use.
INSTANTIATE_TEST_SUITE_P(Languages, TavikPressureTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
