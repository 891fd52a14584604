// The Darvex level calibration page against the simulated level gauge:
// the two calibration points and the shift in the range unit, their
// cancels, the confirmations and the inputs it refuses.
#include "darvex_e2e_fixture.h"

namespace {

using namespace darvexe2e;

constexpr int kLowerValue = 1006, kLowerTrim = 12021, kUpperValue = 1007, kUpperTrim = 12022;
constexpr int kShiftValue = 1000, kWriteShift = 12023, kCancelUpper = 1142, kCancelShift = 1143;
// Control ids count only within their own page: 12050 is the upper standard here but the measured
// current on the loop-current page.
constexpr int kLowerState = 12026, kUpperState = 12025, kLowerStandard = 12061, kUpperStandard = 12050;
constexpr int kShiftShown = 12051;

using Write = std::pair<uint16_t, Bytes>;

class DarvexLevelTrim : public DarvexPageTest {};

TEST_P(DarvexLevelTrim, PointsAreTypedInTheRangeUnitAndSentInMillimetres) {
    // Set before the page opens, so that its entry read finds feet as the unit and 1000 mm as the
    // upper standard.
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) {
        d.holding[0x2003] = 44;  // feet
        d.SetHoldingFloat(0x204A, 1000.0f);
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 12039), "feet");
    EXPECT_EQ(Text(page, kUpperState), Dict("Dremol_STATE_NOT_CALIBRATED"));
    EXPECT_EQ(Text(page, kUpperStandard), "3.281");  // 1000 mm in feet

    sim.ClearRequests();
    Type(page, kLowerValue, "1");
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kLowerTrim);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_MSG_CONFIRM_LOWER"));
    // 1 foot is sent as 304.8 mm; the page shows it again as 1.000 below.
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6008, FloatBytes(304.8f)}}));
    // The whole read traffic of one trim, in order. The last block spans 0x2048 to 0x2051 and so
    // includes the upper standard at 0x204A.
    EXPECT_EQ(Reads(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x2003, 7}, {0x2055, 1}, {0x2048, 10}}));
    EXPECT_EQ(Text(page, kLowerState), Dict("Dremol_STATE_CALIBRATED"));
    EXPECT_EQ(Text(page, kLowerStandard), "1.000");
    EXPECT_EQ(Text(page, 12033), "55.000");  // the sensor's ohms at the float's level
    Screenshot(page, "level_trim");

    // No to the question, an empty or unreadable level: nothing is sent.
    sim.ClearRequests();
    Type(page, kUpperValue, "2");
    plat::test::AnswerMessageBox(plat::IDNO);
    Click(page, kUpperTrim);
    for (const char* refused : {"", "abc"}) {
        Type(page, kUpperValue, refused);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, kUpperTrim);
        EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_MSG_NO_UPPER_VALUE")) << refused;
    }
    // Checks all requests, not just writes: none of the three attempts may cause even a read.
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_P(DarvexLevelTrim, TheShiftAndTheCancels) {
    // Value 3 marks both points as calibrated. Cancelling the upper one below leaves 2, so bit 0
    // stands for the upper point and bit 1 for the lower.
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) {
        d.holding[0x2055] = 3;
        d.levelMm = 350.0;
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    // The typed value is the level the gauge should show, not the offset: 400 against an actual
    // 350 gives a shift of 50.
    Type(page, kShiftValue, "400");
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kWriteShift);
    EXPECT_EQ(HoldingFloat(0x600C), 400.0f);
    EXPECT_EQ(Text(page, kShiftShown), "50.000");

    sim.ClearRequests();
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kCancelUpper);
    // Cancelling the upper point also resets the shift, in a second write after the flags.
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x2055, {0, 2}}, {0x2050, FloatBytes(0.0f)}}));
    EXPECT_EQ(Text(page, kUpperState), Dict("Dremol_STATE_NOT_CALIBRATED"));
    EXPECT_EQ(Text(page, kLowerState), Dict("Dremol_STATE_CALIBRATED"));
    EXPECT_EQ(Text(page, kShiftShown), "0.000");

    // The shift's cancel, refused by the device.
    sim.InjectFault(sim::Fault(sim::FaultKind::Exception, 1, 16));
    // Two answers for two boxes, in the order they appear: Yes to the question, then OK to the
    // failure message.
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCancelShift);
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_MSG_CANCEL_SHIFT_FAILED"));
}

// This suite also covers ZELT mode, paired with the Chinese dictionary.
INSTANTIATE_TEST_SUITE_P(Modes, DarvexLevelTrim,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("ZELT", "CN")), CaseName);

}  // namespace
