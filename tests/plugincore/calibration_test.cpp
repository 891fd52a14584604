// The calibration pages' parts: the collect popups against the simulated
// transmitter (the live value, the samples that fail, the worker they hold,
// the values they hand back), the cancel masks of the sensor trims and the
// trim point files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "collect_popup_fixture.h"
#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/sensor_trim_page.h"
#include "plugincore/calibration/trim_point_file.h"
#include "../platform/temp_dir.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "test_pages.h"

using namespace pcore;

namespace {

class CollectPopup : public pagetest::CollectPopupTest {
protected:
    CollectPopup() : CollectPopupTest("PraxoP", {CLTColPresSnsrDlg::Template(), CUTColPresSnsrDlg::Template()}) {}
};

TEST_F(CollectPopup, LinearisationPopupShowsTheSensorSignalAndHandsBackWhatWasTyped) {
    const float mv = Device([](sim::MakerHartDevice& d) { return d.SensorSignalMv(); });
    CLTColPresSnsrDlg popup;
    std::string shown, unit, title;
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        ASSERT_TRUE(plat::test::WaitFor([&] { return OkEnabled(dialog); }, 10000));
        plat::test::WaitFor([&] {
            shown = Value(dialog);
            unit = plat::GetDlgItemText(dialog, kIdCollectUnit);
            title = plat::GetWindowText(dialog);
            return true;
        }, 1000);
        // While the popup is open the worker is its own.
        EXPECT_TRUE(IsWorkerBusy());
        EXPECT_TRUE(plat::test::TypeText(plat::GetDlgItem(dialog, kIdCollectValue), "321.5"));
        plat::test::Settle(300);  // further samples leave the typed value alone
        plat::test::Click(plat::GetDlgItem(dialog, kIdCollectOk));
    });
    EXPECT_EQ(r, plat::IDOK);
    EXPECT_EQ(shown, FormatFloat(mv, 3));
    EXPECT_EQ(unit, "mV");
    EXPECT_EQ(title, GetDictText("LINECOL_DLG_TITLE"));
    EXPECT_FLOAT_EQ(popup.Value(), 321.5f);
    EXPECT_FALSE(IsWorkerBusy());
    EXPECT_TRUE(IsWorkerIdle());
    for (const auto& req : sim.Requests()) {
        EXPECT_EQ(req.command, 233);
        EXPECT_EQ(req.data, (sim::Bytes{0x04}));
    }
}

TEST_F(CollectPopup, UserTrimPopupConvertsToTheRangeUnit) {
    Device([](sim::MakerHartDevice& d) {
        d.state.pressureKpa = 100.0;
        d.state.rangeUnit = 6;  // psi
        return 0;
    });
    ASSERT_EQ(RunCommandStep(15, HartRequest{}), 1);
    CUTColPresSnsrDlg popup;
    std::string shown, unit, title;
    bool readOnly = false;
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        ASSERT_TRUE(plat::test::WaitFor([&] {
            shown = Value(dialog);
            unit = plat::GetDlgItemText(dialog, kIdCollectUnit);
            title = plat::GetWindowText(dialog);
            readOnly = plat::EditIsReadOnly(plat::GetDlgItem(dialog, kIdCollectValue));
            return OkEnabled(dialog);
        }, 10000));
        plat::test::Click(plat::GetDlgItem(dialog, kIdCollectOk));
    });
    EXPECT_EQ(r, plat::IDOK);
    EXPECT_EQ(shown, "14.504");
    EXPECT_NEAR(popup.Value(), 14.503774f, 1e-5);
    EXPECT_EQ(unit, "psi");
    EXPECT_TRUE(readOnly);
    // The title's key is the built-in caption; the dictionary translates it.
    EXPECT_EQ(title, GetDictText("用户校准---采集"));
    EXPECT_NE(title, "用户校准---采集");
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{0x81}));
}

TEST_F(CollectPopup, FailedSampleEmptiesTheValueAndDisablesOk) {
    // The host tries three times: three lost replies are one failed cycle.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 233));
    RecordingPopup popup;
    int firstGood = -1, failedAgain = -1;
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        // The first cycle fails; a good one follows. (The popup is closed
        // whatever happened, so that a failure does not leave it open.)
        EXPECT_TRUE(plat::test::WaitFor([&] { return (firstGood = FindSample(popup.Samples(), true)) >= 0; }, 20000));
        // A lost one again.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 233));
        EXPECT_TRUE(plat::test::WaitFor(
            [&] { return (failedAgain = FindSample(popup.Samples(), false, firstGood + 1)) >= 0; }, 20000));
        plat::test::PressKey(dialog, plat::VK_ESCAPE);
    });
    EXPECT_EQ(r, plat::IDCANCEL);
    const auto samples = popup.Samples();
    ASSERT_GE(firstGood, 1);
    ASSERT_GT(failedAgain, firstGood);
    // Up to the second failure: a failed sample leaves nothing shown and OK
    // disabled, a good one shows its value and enables OK.
    for (int i = 0; i <= failedAgain; ++i) {
        const bool good = samples[i].result == 1;
        EXPECT_EQ(samples[i].ok, good) << i;
        EXPECT_EQ(samples[i].value.empty(), !good) << i << " " << samples[i].value;
    }
    EXPECT_NE(samples[0].result, 1);
    EXPECT_FALSE(IsWorkerBusy());
    EXPECT_TRUE(IsWorkerIdle());
}

// The adapter pulled and the port gone while the popup samples: each cycle
// now fails at once, and the cycles still keep the sampling period.
TEST_F(CollectPopup, PortGoneUnderAnOpenPopupKeepsTheSamplingPeriod) {
    RecordingPopup popup;
    const auto failedCount = [&] {
        size_t n = 0;
        for (const auto& s : popup.Samples()) n += s.result != 1;
        return n;
    };
    RunWith(popup, [&](plat::HWND dialog) {
        ASSERT_TRUE(plat::test::WaitFor([&] { return OkEnabled(dialog); }, 10000));
        host::Global().serialPort.Close();
        EXPECT_TRUE(plat::test::WaitFor([&] { return failedCount() >= 8; }, 10000));
        plat::test::PressKey(dialog, plat::VK_ESCAPE);
    });
    std::vector<std::chrono::steady_clock::time_point> failed;
    for (const auto& s : popup.Samples())
        if (s.result != 1) failed.push_back(s.at);
    ASSERT_GE(failed.size(), 8u);
    // Taken on the UI thread, single samples may bunch; their mean spacing
    // (after the cycle the port went in) is the period.
    const auto spacing = (failed.back() - failed[1]) / static_cast<int>(failed.size() - 2);
    EXPECT_GE(spacing, std::chrono::milliseconds(g_CollectTiming.pollPeriodMs - 5));
}

TEST_F(CollectPopup, OpenedWhileAnOperationRunsPollsNothingAndCancelWaitsForIt) {
    pcore_test::TestPage page(pcore_test::kTestPageDialog);
    ASSERT_TRUE(StartWorkerOperation(&page, pcore_test::kOpHeld));
    CLTColPresSnsrDlg popup;
    bool okEnabled = true;
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        plat::test::Settle(400);
        plat::test::WaitFor([&] {
            okEnabled = OkEnabled(dialog);
            return true;
        }, 1000);
        plat::test::Click(plat::GetDlgItem(dialog, kIdCollectCancel));
        plat::Sleep(200);
        page.Release();
    });
    EXPECT_EQ(r, plat::IDCANCEL);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_EQ(page.Ran(), std::vector<int32_t>{pcore_test::kOpHeld});
    EXPECT_TRUE(IsWorkerIdle());
}

}  // namespace

namespace {

// What a cancel of the sensor trim page writes back: the lower and the
// upper trim take the zero trim and shift with them.
TEST(SensorTrimCancel, FlagsWrittenByTheChosenCancels) {
    struct Case {
        uint8_t flags;
        bool lower, upper, shift;
        uint8_t written;
    };
    const Case cases[] = {{0x38, false, true, false, 0x10}, {0x38, true, false, false, 0x08},
                          {0x38, false, false, true, 0x18}, {0xFF, true, true, true, 0xC7},
                          {0x07, true, false, false, 0x07}};
    for (const Case& c : cases)
        EXPECT_EQ(CancelledTrimFlags(c.flags, c.lower, c.upper, c.shift), c.written) << int(c.flags);
}

}  // namespace

namespace {

std::vector<std::string> Numbers(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(std::to_string(10 * i));
    return v;
}

TEST(TrimPointFile, FewerPointsKeepTheHigherKeysAndReadTheirOwnCount) {
    TempDir dir;
    const std::string path = dir.Path("p.utf");
    const TrimPointFileFormat f = UserTrimFile(15);
    ASSERT_TRUE(WriteTrimPointFile(path, f, 10, Numbers(10)));
    std::vector<std::string> four = Numbers(4);
    four[2] = "";  // an empty row is written as an empty value
    ASSERT_TRUE(WriteTrimPointFile(path, f, 4, four));
    const std::string bytes = dir.Read("p.utf");
    EXPECT_EQ(bytes.substr(0, 49), "[UTRIM_DATA]\r\nPOINTS=4\r\nPRESVAL0=0\r\nPRESVAL1=10\r\n");
    EXPECT_NE(bytes.find("PRESVAL2=\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("PRESVAL9=90\r\n"), std::string::npos);
    const TrimPointFileData d = ReadTrimPointFile(path, f, 15);
    EXPECT_EQ(d.count, 4);
    EXPECT_EQ(d.values, (std::vector<std::string>{"0", "10", "", "30"}));
}

TEST(TrimPointFile, AWholeFileSaveKeepsNothingEarlierAndAFailedOneLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Path("p.utf");
    TrimPointFileFormat f = UserTrimFile(11);
    f.wholeFile = true;
    dir.Write("p.utf", "; notes\r\n[UTRIM_DATA]\r\nPOINTS=7\r\nPRESVAL6=60\r\n[OTHER]\r\nA=1\r\n");
    ASSERT_TRUE(WriteTrimPointFile(path, f, 2, Numbers(2)));
    EXPECT_EQ(dir.Read("p.utf"), "[UTRIM_DATA]\r\nPOINTS=2\r\nPRESVAL0=0\r\nPRESVAL1=10\r\n");
    // A value that would break its line is refused; nothing is left behind.
    EXPECT_FALSE(WriteTrimPointFile(path, f, 2, {"1", "2\r\nPRESVAL9=9"}));
    EXPECT_EQ(dir.Read("p.utf"), "[UTRIM_DATA]\r\nPOINTS=2\r\nPRESVAL0=0\r\nPRESVAL1=10\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(TrimPointFile, ALinearisationFileOfMorePointsThanRowsFillsTheRows) {
    TempDir dir;
    dir.Write("p.ltf", "[LTRIM_DATA]\nPOINTS=20\nPRESVAL0=1\nPRESVAL14=15\nPRESVAL15=16\n");
    const TrimPointFileData d = ReadTrimPointFile(dir.Path("p.ltf"), LineTrimFile(), 15);
    EXPECT_EQ(d.count, 20);
    ASSERT_EQ(d.values.size(), 15u);
    EXPECT_EQ(d.values.front(), "1");
    EXPECT_EQ(d.values[1], "");
    EXPECT_EQ(d.values.back(), "15");
    EXPECT_EQ(LineTrimFile().Filter(), "*.ltf|*.ltf|*.ltf|*.ltf||");
    // A missing file has no count.
    EXPECT_EQ(ReadTrimPointFile(dir.Path("none.ltf"), LineTrimFile(), 15).count, 0);
}

}  // namespace
