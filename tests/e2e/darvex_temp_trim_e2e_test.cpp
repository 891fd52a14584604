// The Darvex temperature calibration page against the simulated Pt100
// meter: the groups the wiring enables and the rows the point count opens,
// a live capture of the sensor resistance, the factory points and a user
// calibration written and read back.
#include <thread>

#include "darvex_e2e_fixture.h"

namespace {

using namespace darvexe2e;

constexpr int kPointCount = 1021;
constexpr int kPt100LowCollected = 1012, kPt100Collect1 = 1141, kPt100Write = 1140;
constexpr int kUserRead = 1010, kUserWrite = 1011, kUserCollect1 = 1135;
// The popup has its own numbering: 1010 is its OK button but the user read button on the page, so
// an id means something only together with its window.
constexpr int kPopupOk = 1010, kPopupValue = 1000;

using Write = std::pair<uint16_t, Bytes>;

class DarvexTempTrim : public DarvexPageTest {
protected:
    DarvexTempTrim() : DarvexPageTest("DarvexTemp") {}
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    // Presses a capture button; another thread waits for a good sample in
    // the popup and presses OK (this thread serves the popup meanwhile).
    std::string Capture(plat::HWND page, int button, const std::string& shot) {
        // The entry read must be over before the button is pressed, so that the popup found is the
        // one this capture opens.
        AwaitSettled();
        std::string shown;
        // The helper thread starts before the click, because the click does not return while the
        // popup is open.
        std::thread t([&] {
            plat::HWND popup = nullptr;
            plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
            if (!plat::test::WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, kPopupOk)); }, 20000))
                return;
            // The value is taken before OK is pressed, since the popup closes with it.
            shown = plat::GetDlgItemText(popup, kPopupValue);
            plat::test::Settle(200);
            plat::test::SaveScreenshot(popup, plat::test::OutputDir() + "darvex_" + shot + "_" + Lang() + ".png");
            plat::test::Click(plat::GetDlgItem(popup, kPopupOk));
        });
        plat::test::Click(plat::GetDlgItem(page, button));
        // The join makes the helper's result safe to read here; shown stays empty if no good
        // sample came in time.
        t.join();
        AwaitSettled();
        return shown;
    }
    // Joins the floats in the order given, 4 bytes each: five values make 20 bytes, or 10
    // registers.
    static Bytes Floats(std::initializer_list<float> values) {
        Bytes b;
        for (float v : values) {
            const Bytes f = FloatBytes(v);
            b.insert(b.end(), f.begin(), f.end());
        }
        return b;
    }
};

// Two registers decide what can be edited. The wiring at 0x2028 opens one sensor group, and the
// point count at 0x2026 opens that many rows from control 1000 on: with 3, controls 1000 to 1002
// are open and 1003 is closed.
TEST_P(DarvexTempTrim, TheWiringChoosesTheGroupAndTheCountOpensTheRows) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) {
        d.holding[0x2028] = 19;  // Pt1000, 4 wires
        d.holding[0x2026] = 3;
        // Each collected value takes two registers from 0x2012 on, so 0x2016 is the third row
        // (control 1002) and 0x2018 the fourth (1003).
        d.SetHoldingFloat(0x2016, 80.5f);
        d.SetHoldingFloat(0x2018, 99.0f);
    });
    plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 12054), Dict("Dremol_TITLE_TEMP_TRIM"));
    EXPECT_FALSE(Enabled(page, kPt100LowCollected));
    EXPECT_TRUE(Enabled(page, 1018));
    EXPECT_EQ(ComboText(page, kPointCount), "3");
    EXPECT_TRUE(Enabled(page, 1002));
    EXPECT_FALSE(Enabled(page, 1003));
    EXPECT_EQ(Text(page, 1002), "80.500");
    EXPECT_EQ(Text(page, 1003), "99.000");  // filled, though closed
    Screenshot(page, "temp_trim");

    // No user calibration: no count, every row closed.
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) { d.holding[0x2026] = 0; });
    Click(page, kUserRead);
    // A count of 0 has no entry in the list, so the box goes blank, while the row texts are still
    // filled from the device.
    EXPECT_EQ(ComboText(page, kPointCount), "");
    EXPECT_FALSE(Enabled(page, 1000));
    EXPECT_EQ(Text(page, 1003), "99.000");
}

TEST_P(DarvexTempTrim, AFactoryCaptureShowsTheResistanceLessTheLead) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) {
        // Solves R = 100 * (1 + 0.00385 * t) for t, so that the sensor itself has 110.25 ohms, at
        // about 26.6 degC. With a lead of 0.25 the capture must show 110.250 and not 110.500.
        d.temperatureC = (110.25 / 100.0 - 1.0) / 0.00385;
        d.leadOhm = 0.25;
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Capture(page, kPt100Collect1, "sensor_capture"), "110.250");
    EXPECT_EQ(Text(page, kPt100LowCollected), "110.250");

    sim.ClearRequests();
    Type(page, 1014, "110");
    Click(page, kPt100Write);
    // One write carries all four values: the captured 110.25 comes first and the typed 110 third.
    // The two 138.5 were not touched here and go along as the page has them.
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x200A, Floats({110.25f, 138.5f, 110.0f, 138.5f})}}));
    // A value that is no number sends nothing.
    sim.ClearRequests();
    // One bad field holds back the whole block, although the other three are still valid numbers.
    Type(page, 1015, "x");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kPt100Write);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_MSG_PT100_TRIM_FAILED"));
}

TEST_P(DarvexTempTrim, AThreePointUserCalibrationIsWrittenWholeAndReadBack) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) { d.temperatureC = 42.5; });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    // List entry 1 means 3 points; the register gets the number of points and not the position in
    // the list.
    Select(page, kPointCount, 1);  // 3 points
    EXPECT_TRUE(Enabled(page, 1002));
    EXPECT_FALSE(Enabled(page, 1003));
    EXPECT_EQ(Capture(page, kUserCollect1, "user_capture"), "42.500");
    Type(page, 1001, "60");
    // An empty field is accepted and sent as 0.0, unlike a text that is no number.
    Type(page, 1002, "");
    Type(page, 1005, "42");
    Type(page, 1006, "60.5");
    Type(page, 1007, "99");
    sim.ClearRequests();
    Click(page, kUserWrite);
    // The count goes first, then the five collected values and the five reference values. Both
    // blocks are sent at full length whatever the count, so rows 4 and 5 go out as 0.0.
    EXPECT_EQ(Writes(), (std::vector<Write>{{0x2026, {0, 3}},
                                            {0x2012, Floats({42.5f, 60.0f, 0.0f, 0.0f, 0.0f})},
                                            {0x201C, Floats({42.0f, 60.5f, 99.0f, 0.0f, 0.0f})}}));
    // This entry is not written, so 60.500 after the read can only have come from the device.
    Type(page, 1006, "1");
    Click(page, kUserRead);
    EXPECT_EQ(Text(page, 1006), "60.500");
    EXPECT_EQ(ComboText(page, kPointCount), "3");
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexTempTrim,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("RS485", "CN")), CaseName);

}  // namespace
