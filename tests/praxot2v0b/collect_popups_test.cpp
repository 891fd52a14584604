// The PraxoT2V0B collect popups against the simulated PraxoT2V0B: the
// compensation popup's temperature and pressure of maker 200 selector 4, the
// user-trim popup's pressure of selector 1, and samples that fail or come
// back without data (no reading offered then).
#include <gtest/gtest.h>

#include <thread>

#include "../plugincore/collect_popup_fixture.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot2v0b/device_data.h"
#include "praxot4_device.h"

namespace {

using namespace pcore;

// The popups get their pressure unit from data read earlier, not from their own polls. SetUp
// therefore prepares the model, the device and one read of command 15, in that order, before a
// test opens a popup.
class T2CollectPopup : public pagetest::CollectPopupTest {
protected:
    T2CollectPopup() : CollectPopupTest("PraxoT2V0B", {CTempCollectDlg::Template(), CUTColPresSnsrDlg::Template()}) {}
    void SetUp() override {
        praxot2v0b::InitialiseModel();
        CollectPopupTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone; without this
        // check the steps below would run without a working simulator.
        if (HasFatalFailure()) return;
        Device([](sim::MakerHartDevice& d) {
            // The device measures 100 kPa while its range unit is psi, so a popup that skipped the
            // conversion would show 100 and be noticed.
            d.state.pressureKpa = 100.0;
            d.state.rangeUnit = 6;  // psi
            d.SetChamberTemperature(25.0);
            return 0;
        });
        // Command 15 brings the range unit to the host side; the simulated device's state alone
        // does not tell the popup about psi.
        ASSERT_EQ(RunCommandStep(15, HartRequest{}), 1);
        // Forgets the setup's own traffic, so that every request checked after a popup was sent by
        // it.
        sim.ClearRequests();
    }
    static std::string Text(plat::HWND dialog, int id) { return plat::GetDlgItemText(dialog, id); }
};

TEST_F(T2CollectPopup, TemperaturePopupShowsSelector4InTheRangeUnitAndDropsUndecodedSamples) {
    // The expected temperature is asked from the simulated device itself, which saves the test
    // from repeating how it follows from the chamber's 25 degrees.
    const float raw = sim.With<sim::PraxoT4Device>(0, [](sim::PraxoT4Device& d) { return d.RawTemperature(); });
    CTempCollectDlg popup(praxot2v0b::TempCollectParams());
    std::string temperature, pressure, title, label;
    bool cleared = false, refilled = false;
    // The function drives the open dialog, and RunWith returns the code it closed with. Texts are
    // copied into variables here because the controls are gone once the popup has closed.
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        ASSERT_TRUE(plat::test::WaitFor([&] { return OkEnabled(dialog); }, 10000));
        // The condition is true at once, so this takes a single reading of the four texts.
        plat::test::WaitFor([&] {
            temperature = Text(dialog, kIdTempCollectTemperature);
            pressure = Text(dialog, kIdTempCollectPressure);
            title = plat::GetWindowText(dialog);
            label = Text(dialog, 3011);
            return true;
        }, 1000);
        // Replies without data: both edits empty, OK disabled; then good
        // replies fill them again.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 1000, 200));
        // All three conditions are tested in one pass: a popup that emptied the edits but left OK
        // enabled would not count as cleared.
        cleared = plat::test::WaitFor([&] {
            return !OkEnabled(dialog) && Text(dialog, kIdTempCollectTemperature).empty() &&
                   Text(dialog, kIdTempCollectPressure).empty();
        }, 10000);
        sim.ClearFaults();
        // Waiting for the same pressure text, and not just for OK, makes sure that a good sample
        // is back before OK takes it over.
        refilled = plat::test::WaitFor([&] { return OkEnabled(dialog) && Text(dialog, kIdTempCollectPressure) == pressure; },
                                       10000);
        plat::test::Click(plat::GetDlgItem(dialog, kIdCollectOk));
    });
    EXPECT_EQ(r, plat::IDOK);
    EXPECT_EQ(pressure, "14.5038");  // 100 kPa in psi, 4 decimals
    EXPECT_EQ(temperature, FormatFloat(raw, 3));
    EXPECT_EQ(title, GetDictText("TEMPCOL_DLG_TITLE"));
    EXPECT_EQ(label, GetDictText("TEMPCOL_DLG_STATIC_S1") + ":");
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(refilled);
    // The popup hands over the pressure in the unit shown, psi, not in kPa.
    EXPECT_NEAR(popup.SamplePressure(), 14.5038f, 1e-4);
    EXPECT_NEAR(popup.SampleTemperature(), raw, 1e-2);
    for (const auto& q : sim.Requests()) {
        EXPECT_EQ(q.command, 200);
        EXPECT_EQ(q.data, (sim::Bytes{4}));
    }
    // No sampling job may be left behind when the popup has closed.
    EXPECT_TRUE(IsWorkerIdle());
}

TEST_F(T2CollectPopup, UserTrimPopupPollsSelector1AndALostReplyGreysOk) {
    RecordingPopup popup;
    std::string value, unit;
    // -1 means not found yet, so the two assertions below tell a missing sample from one at index
    // 0.
    int failed = -1, goodAfter = -1;
    const int r = RunWith(popup, [&](plat::HWND dialog) {
        // Value and unit are read anew on each pass, so they end up as they were when OK became
        // enabled.
        ASSERT_TRUE(plat::test::WaitFor([&] {
            value = Value(dialog);
            unit = Text(dialog, kIdCollectUnit);
            return OkEnabled(dialog);
        }, 10000));
        // Samples taken before the fault are skipped by starting the search here.
        const size_t before = popup.Samples().size();
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 200));
        // The greyed state lasts one cycle: the popup's own record of it is read.
        EXPECT_TRUE(plat::test::WaitFor([&] {
            const auto samples = popup.Samples();
            failed = FindSample(samples, false, before);
            // The good sample is searched only once a failed one is known, and from the place
            // after it, so an earlier good sample cannot pass for the recovery.
            return failed >= 0 && (goodAfter = FindSample(samples, true, static_cast<size_t>(failed) + 1)) >= 0;
        }, 20000));
        // A recorded good sample does not yet mean that the button has been enabled, and a click
        // on a disabled OK would not close the popup.
        EXPECT_TRUE(plat::test::WaitFor([&] { return OkEnabled(dialog); }, 10000));
        plat::test::Click(plat::GetDlgItem(dialog, kIdCollectOk));
    });
    EXPECT_EQ(r, plat::IDOK);
    // This popup shows three decimals, so 14.5038 becomes 14.504 where the temperature popup keeps
    // four.
    EXPECT_EQ(value, "14.504");
    EXPECT_EQ(unit, "psi");
    const auto samples = popup.Samples();
    // Both indices are asserted before they are used on the list.
    ASSERT_GE(failed, 0);
    ASSERT_GT(goodAfter, failed);
    EXPECT_FALSE(samples[failed].ok);
    EXPECT_TRUE(samples[goodAfter].ok);
    EXPECT_NEAR(popup.Value(), 14.504f, 1e-3);
    EXPECT_EQ(sim.Requests().back().command, 200);
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{1}));
}

TEST_F(T2CollectPopup, TemperaturePopupInChineseAndEnglish) {
    for (const char* language : {"CN", "EN"}) {
        // The language is set before the popup is made, so that its texts come from the right
        // dictionary.
        UseDictionary(language, DictionaryFile());
        CTempCollectDlg popup(praxot2v0b::TempCollectParams());
        std::string label;
        RunWith(popup, [&](plat::HWND dialog) {
            EXPECT_TRUE(plat::test::WaitFor([&] { return OkEnabled(dialog); }, 10000));
            // Gives the window time to finish drawing before the picture is taken.
            plat::test::Settle(300);
            label = Text(dialog, 3012);
            EXPECT_TRUE(plat::test::SaveScreenshot(
                dialog, plat::test::OutputDir() + "praxot2v0b_temp_collect_popup_" + language + ".png"));
            plat::test::Click(plat::GetDlgItem(dialog, kIdCollectCancel));
        });
        EXPECT_EQ(label, GetDictText("TEMPCOL_DLG_STATIC_S2") + ":") << language;
    }
}

}  // namespace
