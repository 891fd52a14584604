// The Yvrel_UNICODE temperature page end to end: the external temperature
// state gating the page, both trim points collected through the popup and
// written as 13-byte parameter requests with the device's unit bytes, the
// offset and the sound-velocity trim read back, on the simulated level
// transmitter over a pseudo-terminal.
#include <chrono>
#include <thread>

#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// Drives the temperature page through its controls and checks each step on two sides, the requests
// the simulator logged and what the page then shows. The device's state is set before Enter, since
// opening the page is what reads it. A request count taken before an action marks where its
// traffic starts, and CommandsSince, LastData and AllData look from that mark on. Answers for
// message boxes are queued before the click that raises them. Device changes made through Level
// bypass the protocol, so the page learns of them at its next exchange.
constexpr int kLowSensor = 15007, kLowCalibrated = 19009, kHighSensor = 19008, kHighCalibrated = 15008;
constexpr int kSoundState = 15010, kCoefficient = 19011, kOffsetTrim = 19010, kOffsetValue = 15009;
constexpr int kExternalState = 15011, kReadExternal = 12145, kWriteExternal = 12143;
constexpr int kCollectLow = 30022, kCollectHigh = 30023, kRead = 12059, kWrite = 12060;
constexpr int kReadOffset = 12150, kWriteOffset = 12148, kReadSound = 12149, kWriteSound = 12147;
constexpr int kPopupOk = 2016, kPopupCancel = 3001, kPopupValue = 19090;
// As a unit byte 37 stands right before a float. The same number is also the parameter code of the
// external state, as in Guarded({37, 1}), so its position in the data tells which one is meant.
constexpr uint8_t kOhm = 37;

// What an external temperature state of 0 disables.
const std::vector<int> kGated = {kSoundState,   kCoefficient, kReadSound,  kWriteSound,  kLowSensor,
                                 kLowCalibrated, kCollectLow, kHighSensor, kHighCalibrated, kCollectHigh,
                                 kRead,          kWrite,      kOffsetTrim, kReadOffset, kWriteOffset};

class YvrelTempTrim : public YvrelPageTest {
protected:
    // Waits for text in a field as well as for Settled, because Settled alone could hold before
    // the entry's reads have begun. The checks here do not stop the test, so callers assert the
    // returned handle themselves.
    plat::HWND Enter() {
        const plat::HWND page = Open(1, 1);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return !Text(page, kLowSensor).empty() && Settled(); }));
        return page;
    }
    // Sets the state inside the simulated device without any request, so the log stays clear of
    // it. The `first` half of a parameter holds the byte sent ahead of the value: a unit or, as
    // here, a state.
    void SetExternal(uint8_t state) {
        Level([state](sim::LevelHartDevice& d) {
            d.level.parameters[sim::levelcode::kExternalTemperatureState].first = state;
            return 0;
        });
    }
    static sim::Bytes Guarded(sim::Bytes tail) {
        sim::Bytes b(marbolt::maker::kMakerGuard.begin(), marbolt::maker::kMakerGuard.end());
        return Cat(b, tail);
    }
    // Lays out a whole trim point: guard, parameter code, unit and sensor float, unit and
    // calibrated float. Both values of a point travel in one request.
    static sim::Bytes PointWrite(uint8_t code, float sensor, float calibrated) {
        return Guarded(Cat(Cat(sim::Bytes{code, kOhm}, FloatBytes(sensor)), Cat(sim::Bytes{kOhm}, FloatBytes(calibrated))));
    }
};

TEST_P(YvrelTempTrim, ExternalStateGatesTheTrimGroupsAndWriteProtectionLeavesTheReads) {
    SetExternal(0);
    // Taken before Enter so that the entry's own reads are counted.
    const size_t before = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 144, 144, 144, 144, 144, 144}));
    // The order is part of the check: low point, high point, sound state, coefficient, offset, and
    // last the external state that decides the gating.
    EXPECT_EQ(AllData(before, 144),
              (std::vector<sim::Bytes>{{65}, {66}, {35}, {16}, {31}, {37}}));
    // A gated page is still filled; the state of 0 locks the fields but does not blank them.
    EXPECT_EQ(Text(page, kLowSensor), "100.000");
    EXPECT_EQ(Text(page, kHighCalibrated), "138.500");
    for (int id : kGated) EXPECT_FALSE(Enabled(page, id)) << id;
    for (int id : {kExternalState, kReadExternal, kWriteExternal}) EXPECT_TRUE(Enabled(page, id)) << id;
    Screenshot(page, "yvrel_temp_trim_page_disabled");

    // Enabling the external temperature refreshes the page from the echo.
    Select(page, kExternalState, 1);
    size_t from = sim.Requests().size();
    // The list holds the 145 alone, so a page that sent a 144 to refresh itself would fail here.
    EXPECT_EQ(ClickAndSettle(page, kWriteExternal), (std::vector<int>{145}));
    EXPECT_EQ(LastData(from, 145), Guarded({37, 1}));
    for (int id : kGated) EXPECT_TRUE(Enabled(page, id)) << id;
    Screenshot(page, "yvrel_temp_trim_page");

    // Write-protected: only the three reads of the trim groups stay.
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    // The protection was switched on inside the device, and this Read is what brings it to the
    // page.
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 144, 144, 144, 144, 144, 144}));
    for (int id : kGated)
        EXPECT_EQ(Enabled(page, id), id == kRead || id == kReadOffset || id == kReadSound) << id;
    // The external state's own read is locked too, unlike the reads of the trim groups.
    for (int id : {kExternalState, kReadExternal, kWriteExternal}) EXPECT_FALSE(Enabled(page, id)) << id;
}

TEST_P(YvrelTempTrim, BothPointsCollectedAndWrittenWithTheDeviceUnits) {
    SetExternal(1);
    // Without wobble the resistance stays constant, so the value computed below can be compared
    // with the one sampled later in the popup.
    Level([](sim::LevelHartDevice& d) { d.state.temperatureC = 25.0; d.state.temperatureWobbleC = 0.0; return 0; });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    const double ohm = Level([](sim::LevelHartDevice& d) { return d.SensorOhm(); });

    // A point without its calibration value opens no popup.
    Type(page, kLowCalibrated, "");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollectLow);
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    EXPECT_EQ(LastBoxText(), Dict("err_input_data"));

    Type(page, kLowCalibrated, "109.5");
    size_t from = sim.Requests().size();
    // The callback checks the sampled value while the popup is still open; OK then carries it into
    // the sensor field.
    Collect(page, kCollectLow, "yvrel_temp_collect_popup", {},
            [&](plat::HWND popup) { EXPECT_EQ(Text(popup, kPopupValue), plat::SafeFormat("%.3f", ohm)); }, kPopupOk);
    EXPECT_EQ(LastData(from, 33), (sim::Bytes{19, 19, 19, 19}));
    EXPECT_EQ(Text(page, kLowSensor), plat::SafeFormat("%.3f", ohm));
    Type(page, kHighCalibrated, "140");
    // Exercises the second collect button; the collected value is typed over before the write.
    Collect(page, kCollectHigh, "", {}, {}, kPopupOk);

    // A typed text that is no number sends nothing.
    Type(page, kHighSensor, "12a");
    plat::test::AnswerMessageBox(plat::IDOK);
    // The low point is valid here, yet it is not sent either: both points are checked before the
    // first request goes out.
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    EXPECT_EQ(LastBoxText(), Dict("err_input_data"));

    Type(page, kHighSensor, "112.25");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 145}));
    const auto writes = AllData(from, 145);
    ASSERT_EQ(writes.size(), 2u);
    // The page keeps the sample as text with three decimals, so the expected float takes the same
    // way: 100.12345 would be sent as 100.123. Comparing with the unrounded value would fail in
    // the last bits.
    EXPECT_EQ(writes[0], PointWrite(65, static_cast<float>(std::stod(plat::SafeFormat("%.3f", ohm))), 109.5f));
    EXPECT_EQ(writes[1], PointWrite(66, 112.25f, 140.0f));
    // Two guard bytes, one code byte and twice a unit byte with a four-byte float: 2 + 1 + 2 * 5 =
    // 13.
    EXPECT_EQ(writes[0].size(), 13u);
    // The typed 112.25 comes back with three decimals, so the field was rewritten after the write.
    EXPECT_EQ(Text(page, kHighSensor), "112.250");
    Level([](sim::LevelHartDevice& d) {
        EXPECT_FLOAT_EQ(d.level.pointParameters.at(66)[0].second, 112.25f);
        EXPECT_FLOAT_EQ(d.level.pointParameters.at(66)[1].second, 140.0f);
        return 0;
    });

    // Enter writes only after a trim edit was changed.
    const size_t quiet = sim.Requests().size();
    plat::SendMessage(page, marbolt::WM_PAGE_ENTERKEY);
    // Gives a wrongly started write time to appear; checking Settled at once could pass before it
    // began.
    plat::test::Settle(200);
    EXPECT_TRUE(WaitFor(Settled));
    EXPECT_EQ(CommandsSince(quiet), std::vector<int>{});
    Type(page, kLowSensor, "101");
    // One changed edit is enough to send both points, not just the changed one.
    EXPECT_EQ(ActAndSettle(page, [&] { plat::SendMessage(page, marbolt::WM_PAGE_ENTERKEY); }),
              (std::vector<int>{145, 145}));

    // A refused low point leaves the high point unsent.
    Level([](sim::LevelHartDevice& d) { d.level.pinState = sim::kPinInvalid; return 0; });
    Type(page, kLowSensor, "102");
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    // The invalid PIN state makes the device refuse the low point's 145, and the list ends there.
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145}));
    EXPECT_EQ(LastBoxText(), Refused(16, "command_disabled"));
}

TEST_P(YvrelTempTrim, OffsetAndSoundVelocityAreWrittenAndReadBack) {
    SetExternal(1);
    // Seeds the unit byte 139, which the sound-velocity write below has to return unchanged.
    Level([](sim::LevelHartDevice& d) { d.level.parameters[16] = {139, 5.0f}; return 0; });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kCoefficient), "5");

    // An empty or unparsable offset is refused, nothing sent.
    for (const char* bad : {"", "x1"}) {
        Type(page, kOffsetTrim, bad);
        plat::test::AnswerMessageBox(plat::IDOK);
        // The empty text and the one starting with a letter are both stopped before any request.
        EXPECT_TRUE(ClickAndSettle(page, kWriteOffset).empty()) << bad;
        EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
    }
    Type(page, kOffsetTrim, "1.25");
    size_t from = sim.Requests().size();
    // The 144 after the write reads the offset back, and that is what fills the value field.
    EXPECT_EQ(ClickAndSettle(page, kWriteOffset), (std::vector<int>{145, 144}));
    EXPECT_EQ(LastData(from, 145), Guarded(Cat({31, 32}, FloatBytes(1.25f))));
    EXPECT_EQ(Text(page, kOffsetValue), "1.250");
    // Changed behind the page, so a Read that showed the remembered 1.25 would fail; the negative
    // value also checks the sign.
    Level([](sim::LevelHartDevice& d) { d.level.parameters[31].second = -0.5f; return 0; });
    EXPECT_EQ(ClickAndSettle(page, kReadOffset), (std::vector<int>{144}));
    EXPECT_EQ(Text(page, kOffsetValue), "-0.500");

    // Sound velocity: the chosen state, then the coefficient with the unit
    // byte as read.
    Select(page, kSoundState, 1);
    Type(page, kCoefficient, "12");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWriteSound), (std::vector<int>{145, 145}));
    const auto writes = AllData(from, 145);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], Guarded({35, 1}));
    // The 139 is the byte seeded in the device, so a fixed unit in the page would not pass unless
    // it happened to match.
    EXPECT_EQ(writes[1], Guarded(Cat({16, 139}, FloatBytes(12.0f))));
    Level([](sim::LevelHartDevice& d) {
        d.level.parameters[sim::levelcode::kSoundVelocityTrimState].first = 0;
        d.level.parameters[16].second = 7.0f;
        return 0;
    });
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kReadSound), (std::vector<int>{144, 144}));
    EXPECT_EQ(AllData(from, 144), (std::vector<sim::Bytes>{{35}, {16}}));
    EXPECT_EQ(Text(page, kCoefficient), "7");
    // List index and state byte agree: index 1 was sent as 1 above, and the 0 read now selects
    // index 0.
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kSoundState)), 0);
}

TEST_P(YvrelTempTrim, AFailedSampleDisablesOkAndWaitsOutThePeriod) {
    SetExternal(1);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Type(page, kLowCalibrated, "100");
    const std::string before = Text(page, kLowSensor);
    // A count of 1000 outlasts the popup, so no sample succeeds while it is open.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1000, 33, 2));
    const size_t from = sim.Requests().size();
    bool okDisabled = false;
    // The modal popup holds the Click below until it closes, so a second thread has to watch it
    // and press Cancel.
    std::thread t([&] {
        plat::HWND popup = nullptr;
        plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
        // Two refused samples: the second waits out the period of the first.
        plat::test::WaitFor([&] { return Count(CommandsSince(from), 33) >= 2; }, 20000);
        // Only recorded here; the check follows after join, when the thread can no longer write
        // the flag.
        okDisabled = !plat::IsWindowEnabled(plat::GetDlgItem(popup, kPopupOk)) && Text(popup, kPopupValue).empty();
        plat::test::Click(plat::GetDlgItem(popup, kPopupCancel));
    });
    Click(page, kCollectLow);
    t.join();
    sim.ClearFaults();
    EXPECT_TRUE(okDisabled);
    const auto log = sim.Requests();
    std::vector<std::chrono::steady_clock::time_point> samples;
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].command == 33) samples.push_back(log[i].at);
    // Protects the access to samples[1] below.
    ASSERT_GE(samples.size(), 2u);
    // Measured between arrivals at the device: requests 1500 ms apart pass, while a retry 300 ms
    // after a refusal fails.
    EXPECT_GE(samples[1] - samples[0], std::chrono::milliseconds(1400));
    EXPECT_EQ(Text(page, kLowSensor), before);
}

TEST_P(YvrelTempTrim, CollectBesideARunningOperationOpensNoPopup) {
    SetExternal(1);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // The popup's OK and Cancel would end the page's operation instead of
    // its own sampling, and both would stage requests at once.
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 144, 0, 1500));
    const size_t from = sim.Requests().size();
    Click(page, kReadOffset);
    // The late reply keeps the offset read open. Waiting for its request and for an unsettled page
    // makes sure the next click falls inside the running operation.
    ASSERT_TRUE(WaitFor([&] { return sim.Requests().size() > from && !Settled(); }));
    ClickWhileRunning(page, kCollectLow);
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    // The read must finish before the count, so that a sample request held back behind it would be
    // seen as well.
    EXPECT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Count(CommandsSince(from), 33), 0u);
}

// Expected messages come from Dict, so one set of checks serves both languages.
INSTANTIATE_TEST_SUITE_P(Languages, YvrelTempTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
