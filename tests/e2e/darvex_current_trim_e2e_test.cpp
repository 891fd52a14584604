// The Darvex loop-current page against the simulated D-series device: the
// calibration procedure (4 mA, 20 mA, exit) and the loop test, with what
// goes on the line, and the release of a fixed loop when the page is left.
#include "darvex_e2e_fixture.h"

namespace {

using namespace darvexe2e;

constexpr int kEnterTrim = 12015, kTrimPoint = 12018, kMeasured = 12050, kSendTrim = 12016, kExitTrim = 12017;
constexpr int kEnterTest = 12060, kManual = 12046, kTestCurrent = 1139, kSendTest = 12058, kExitTest = 12059;
constexpr int kPoint12mA = 12042;

// Each test starts from a connected program with an empty request log and opens the page as tree
// item (1, 1). Both procedures fix the loop through register 0x6000, so while one runs the button
// that enters the other is disabled.
class DarvexCurrentTrim : public DarvexPageTest {
protected:
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    using Write = std::pair<uint16_t, Bytes>;
};

// The order of clicks matters here: the single trace compared at the end covers all steps after
// entering, and each step must add its own write or none.
TEST_P(DarvexCurrentTrim, CalibrationAtFourAndTwentyMilliampsThenExit) {
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Enabled(page, kEnterTrim));
    EXPECT_FALSE(Enabled(page, kTrimPoint));
    EXPECT_FALSE(Enabled(page, kSendTrim));
    Screenshot(page, "current_trim");

    Click(page, kEnterTrim);
    EXPECT_TRUE(Enabled(page, kTrimPoint));
    EXPECT_TRUE(Enabled(page, kExitTrim));
    EXPECT_FALSE(Enabled(page, kEnterTrim));
    EXPECT_FALSE(Enabled(page, kEnterTest));
    EXPECT_EQ(HoldingFloat(0x6000), 4.0f);  // the loop is fixed

    // No point chosen yet: nothing to send.
    sim.ClearRequests();
    // The answer is queued ahead of the click, because Click returns only once the page has
    // settled and an answer given afterwards would come too late for the box.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kSendTrim);
    EXPECT_TRUE(Writes().empty());
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S6"));

    // Choosing a point fixes the loop at its nominal current and puts that value in the field as
    // the starting text. The reading typed over it goes to 0x6002 for the first point and to
    // 0x6004 for the second.
    Select(page, kTrimPoint, 0);
    EXPECT_EQ(Text(page, kMeasured), "4.000");
    Type(page, kMeasured, "4.012");
    Click(page, kSendTrim);
    Select(page, kTrimPoint, 1);
    EXPECT_EQ(Text(page, kMeasured), "20.000");
    EXPECT_EQ(HoldingFloat(0x6000), 20.0f);
    Type(page, kMeasured, "19.98");
    Click(page, kSendTrim);
    // A reading that is no number is not sent.
    Type(page, kMeasured, "abc");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kSendTrim);
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S5"));
    Click(page, kExitTrim);
    // The 4.0 written on entering was dropped by ClearRequests, so the first entry belongs to
    // choosing the 4 mA point. Each nominal current precedes its reading, "abc" leaves no entry,
    // and the closing 0.0 releases the loop.
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6000, FloatBytes(4.0f)},
                                            {0x6002, FloatBytes(4.012f)},
                                            {0x6000, FloatBytes(20.0f)},
                                            {0x6004, FloatBytes(19.98f)},
                                            {0x6000, FloatBytes(0.0f)}}));
    EXPECT_TRUE(Enabled(page, kEnterTrim));
    EXPECT_TRUE(Enabled(page, kEnterTest));
    EXPECT_FALSE(Enabled(page, kTrimPoint));
    EXPECT_EQ(Text(page, kMeasured), "");
}

TEST_P(DarvexCurrentTrim, LoopTestSendsItsPointsAndTypedCurrentsWithinRange) {
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    Click(page, kEnterTest);
    EXPECT_TRUE(Enabled(page, kPoint12mA));
    EXPECT_TRUE(Enabled(page, kSendTest));
    EXPECT_FALSE(Enabled(page, kEnterTrim));
    sim.ClearRequests();
    // A fixed point needs no press of kSendTest: the click itself writes the current and locks the
    // field.
    Click(page, kPoint12mA);
    EXPECT_EQ(Text(page, kTestCurrent), "12.000");
    EXPECT_FALSE(Enabled(page, kTestCurrent));
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6000, FloatBytes(12.0f)}}));
    Screenshot(page, "current_loop_test");

    // The manual point sends what the field holds.
    sim.ClearRequests();
    // The field still holds 12.000 from the point before, so switching to manual writes 12.0 a
    // second time.
    Click(page, kManual);
    EXPECT_TRUE(Enabled(page, kTestCurrent));
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6000, FloatBytes(12.0f)}}));
    // 30.01 lies just above the highest current accepted below, and "nan" is text that number
    // parsers commonly take as a float. Clearing the log in each pass ties a stray write to the
    // text that caused it.
    for (const char* refused : {"30.01", "-1", "nan", "abc"}) {
        sim.ClearRequests();
        Type(page, kTestCurrent, refused);
        Click(page, kSendTest);
        EXPECT_TRUE(Writes().empty()) << refused;
    }
    // These refusals are silent, unlike those of the calibration. The records were last cleared in
    // SetUp, so this holds for the whole test so far.
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    sim.ClearRequests();
    // The upper limit itself is accepted: 30 goes out, 30.01 does not.
    Type(page, kTestCurrent, "30");
    Click(page, kSendTest);
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6000, FloatBytes(30.0f)}}));

    Click(page, kExitTest);
    EXPECT_EQ(HoldingFloat(0x6000), 0.0f);
    EXPECT_FALSE(Enabled(page, kPoint12mA));
    EXPECT_TRUE(Enabled(page, kEnterTrim));
}

TEST_P(DarvexCurrentTrim, LeavingAFixedLoopReleasesItOnce) {
    plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    Click(page, kEnterTest);
    Click(page, kPoint12mA);
    // Drops the 12.0 write, so the trace holds only what leaving the page sends.
    sim.ClearRequests();
    Open(0, 0);
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x6000, FloatBytes(0.0f)}}));
    EXPECT_EQ(HoldingFloat(0x6000), 0.0f);
    // Released: leaving again writes nothing.
    Open(1, 1);
    sim.ClearRequests();
    // The loop was not fixed during this second visit, so a write here would mean that the page
    // still remembers the earlier one.
    Open(0, 0);
    EXPECT_TRUE(Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexCurrentTrim,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("RS485", "CN")), CaseName);

}  // namespace
