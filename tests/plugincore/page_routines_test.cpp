// Number texts, the write-protect query and the end of a progress run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_routines.h"
#include "sim_host.h"

using namespace pcore;

namespace {

// Checks page helpers by their visible results: number texts as exact strings, the edit control by
// the text read back, and the device queries by the commands and host calls that SimHost records.
// The formatting tests need no host. The write-protect test works on the global g_DeviceData, so
// it marks the data stale to force a real read.
TEST(FormatFloat, DecimalsFollowTheMagnitude) {
    struct Case {
        double x;
        const char* text;
    };
    // The count of decimals shrinks as the magnitude grows: 0.5 gets six, 1.0 five, 100.0 four,
    // 100000.0 one. It is chosen before rounding, so 99.999999 keeps five and rounds up to
    // 100.00000. Values next to zero get three, and -1e-20 keeps its sign.
    const Case cases[] = {
        {0.0, "0.000"},         {1e-20, "0.000"},       {-1e-20, "-0.000"},     {0.5, "0.500000"},
        {-0.25, "-0.250000"},   {1.0, "1.00000"},       {99.999999, "100.00000"}, {100.0, "100.0000"},
        {1000.0, "1000.000"},   {10000.0, "10000.00"},  {100000.0, "100000.0"}, {-1.0, "-1.00000"},
        {-100.0, "-100.0000"},  {-1000.0, "-1000.000"}, {-10000.0, "-10000.00"}, {-100000.0, "-100000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloatAuto(c.x), c.text) << c.x;

    EXPECT_EQ(FormatFloat(3.14159, 2), "3.14");
    EXPECT_EQ(FormatFloat(3.14159, 0), "3");
    EXPECT_EQ(FormatFloat(3.14159, -1), "3.14159");
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::quiet_NaN(), 3), "NaN");
    // 2.5 lies exactly between 2 and 3, and the tie goes to the even digit.
    EXPECT_EQ(FormatFloat(2.5, -7), "2");  // a nonsense count is held at 0, never a broken format

    // Unlike FormatFloatAuto, this one gives six decimals to 0.0 and 5.0 as well; -12.5 drops to
    // five and 250000.0 to one.
    EXPECT_EQ(FormatFloatAuto6(0.0), "0.000000");
    EXPECT_EQ(FormatFloatAuto6(5.0), "5.000000");
    EXPECT_EQ(FormatFloatAuto6(-12.5), "-12.50000");
    EXPECT_EQ(FormatFloatAuto6(250000.0), "250000.0");
}

TEST(FormatFloat, MinusZeroOfThreeToSixDecimalsLosesItsSignOnAControl) {
    plat::EnsureUiApp();
    plat::HWND dialog = plat::CreateWindowEx(0, "", "dialog", 0, 0, 0, 200, 100, nullptr, 0);
    plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD, 0, 0, 80, 20, dialog, 100);
    struct Case {
        const char* text;
        const char* shown;
    };
    // The cases share control 100, so each text replaces the one before.
    for (const Case c : {Case{"-0.000", "0.000"}, Case{"-0.000000", "0.000000"}, Case{"-0.00", "-0.00"},
                         Case{"-0.0000001", "-0.0000001"}, Case{"12.5", "12.5"}}) {
        SetDlgItemTextIfChanged(c.text, dialog, 100);
        EXPECT_EQ(plat::GetDlgItemText(dialog, 100), c.shown);
    }
    SetDlgItemTextIfChanged("1", dialog, 999);  // no such control: nothing happens
    plat::DestroyWindow(dialog);
}

TEST(DeviceQueries, WriteProtectIsReadOnceAndAFailedReadCountsAsProtected) {
    pcore_test::SimHost host;
    g_DeviceData.MarkAllStale();
    host.Device().state.writeProtect = 0;
    EXPECT_EQ(IsWriteProtected(), 0);
    EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{15}));
    // With the record emptied, an empty command list shows that the second answer came from the
    // stored value.
    host.Clear();
    EXPECT_EQ(IsWriteProtected(), 0);
    EXPECT_TRUE(host.Commands().empty());

    // A failed read counts as protected and is told, every time: never a
    // request that fails without its box.
    plat::EnsureUiApp();
    host.silentCommand = 15;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        g_DeviceData.MarkAllStale();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_EQ(IsWriteProtected(), 1);
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SendFailedText());
    }
    // g_DeviceData outlives this test, so what the failed read left must not pass as current in a
    // later one.
    g_DeviceData.MarkAllStale();
}

TEST(DeviceQueries, FinishProgressBarFillsThenEmptiesARunningBar) {
    pcore_test::SimHost host;
    FinishProgressBar();
    EXPECT_EQ(host.Codes(), (std::vector<int32_t>{marbolt::HostGetProgressStep}));

    host.Clear();
    host.progressStep = 3;
    host.progressTotal = 7;
    // Step 3 of 7 counts as running: the step is set to the total 7, then to 0.
    FinishProgressBar();
    EXPECT_EQ(host.Codes(), (std::vector<int32_t>{marbolt::HostGetProgressStep, marbolt::HostGetProgressTotal,
                                                  marbolt::HostSetProgressStep, marbolt::HostSetProgressStep}));
    EXPECT_EQ(host.ProgressSet(), (std::vector<int32_t>{7, 0}));
}

}  // namespace
