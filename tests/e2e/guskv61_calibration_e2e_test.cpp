// The GuskV61 temperature page and user calibration end to end, in this
// model's form: no access-state read, the units of the device in the
// headers and the popup, this model's messages; on the simulated
// transmitter over a pseudo-terminal with the plug-in loaded by the
// dynamic loader.
#include <fstream>

#include "calibration_e2e_fixture.h"
#include "guskv61_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// Control ids hold only within one page: 15007, 19009 and 30022 appear again in the arrays below
// for other controls on the user calibration page.
constexpr int kLowSensor = 15007, kLowCalibrated = 19009, kCollectLow = 30022;
constexpr int kOffsetTrim = 19010, kWriteOffset = 12148;

constexpr int kCombo = 15010, kWrite = 12060, kLoad = 17053, kSave = 17054, kState = 19032, kHeld = 19033;
// Three parallel arrays, one index per calibration point. The ids are not consecutive, so a row's
// controls must be looked up here and cannot be computed from the first one.
constexpr int kCollected[11] = {15004, 15005, 15006, 2013, 2014, 2015, 30026, 15007, 19008, 19009, 15008};
constexpr int kReference[11] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
constexpr int kCollect[11] = {2016, 3001, 19044, 19045, 19046, 19047, 30020, 30021, 30022, 30023, 30024};

class GuskV61Calibration : public LevelPageTest {
protected:
    GuskV61Calibration() : LevelPageTest("GuskV61") {}
    // Opens the user calibration page and waits until its state text is filled and the traffic has
    // settled, so that a later request count does not catch the page's own reads. The checks here
    // do not stop the test, so callers assert the returned handle.
    plat::HWND EnterUserTrim() {
        const plat::HWND page = Open(1, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
        return page;
    }
    // Sets the point count, then types one row per point. The combo box starts at two points, so
    // the index is the count less 2: three points select index 1. Both lists need the same length,
    // from 2 to 11; rows beyond the count are left as they were.
    void Fill(plat::HWND page, const std::vector<std::string>& collected, const std::vector<std::string>& reference) {
        Select(page, kCombo, static_cast<int>(collected.size()) - 2);
        for (size_t i = 0; i < collected.size(); ++i) {
            Type(page, kCollected[i], collected[i]);
            Type(page, kReference[i], reference[i]);
        }
    }
};

TEST_P(GuskV61Calibration, TemperaturePageShowsTheDeviceUnitsAndRefusesWhatIsNoNumber) {
    Level([](sim::LevelHartDevice& d) {
        d.level.parameters[sim::levelcode::kExternalTemperatureState].first = 1;
        return 0;
    });
    // Counted before the page opens, so that the lists below hold exactly what opening it sends.
    const size_t before = sim.Requests().size();
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kLowSensor).empty() && Settled(); }));
    // (15: the write protection that enables the groups.)
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{144, 144, 144, 144, 144, 144, 15}));
    EXPECT_EQ(AllData(before, 144), (std::vector<sim::Bytes>{{0x41}, {0x42}, {0x23}, {0x10}, {0x1F}, {0x25}}));
    // The headers name the units the device gave.
    const std::string header = Text(page, 15023);
    const std::string prefix = Dict("DIALOG5_STATIC_S5") + "(";
    ASSERT_EQ(header.rfind(prefix, 0), 0u) << header;
    // Cuts the unit out from between the prefix and the closing bracket: "X(Ohm)" with the prefix
    // "X(" gives 6 - 2 - 1 = 3 characters, "Ohm". The assertion before it keeps the unsigned
    // subtraction from wrapping on a header of another form.
    const std::string unit = header.substr(prefix.size(), header.size() - prefix.size() - 1);
    EXPECT_FALSE(unit.empty());
    EXPECT_EQ(Text(page, 15024), Dict("DIALOG5_STATIC_S6") + "(" + unit + ")");
    Screenshot(page, "guskv61_temp_trim_page");

    // A collect before the point's calibration value: this model's box.
    Type(page, kLowCalibrated, "");
    // The answer is set up before the click, because a modal box would otherwise hold up the
    // click.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollectLow);
    EXPECT_EQ(LastBoxText(), Dict("DIALOG5_MSG_S0"));
    EXPECT_TRUE(plat::test::ModalDialogs().empty());

    // The popup shows the device's unit of the resistance.
    Type(page, kLowCalibrated, "100.5");
    // Filled by the callback while the popup is open and compared after it has closed.
    std::string popupUnit, title;
    Collect(page, kCollectLow, "guskv61_temp_collect_popup", {}, [&](plat::HWND popup) {
        popupUnit = plat::GetDlgItemText(popup, 18253);
        title = plat::GetWindowText(popup);
    }, 2016);
    EXPECT_EQ(popupUnit, unit);
    EXPECT_EQ(title, Dict("TTC_TITLE"));
    EXPECT_FALSE(Text(page, kLowSensor).empty());

    // An offset that is no number is refused, not sent as 0.
    Type(page, kOffsetTrim, "abc");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kWriteOffset).empty());
    EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
}

TEST_P(GuskV61Calibration, UserCalibrationRefusesWithThisModelsMessages) {
    const size_t entered = sim.Requests().size();
    const plat::HWND page = EnterUserTrim();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{14, 15, 202, 202}));
    struct Case {
        const char* name;
        std::vector<std::string> collected, reference;
        uint8_t unit;
        std::vector<int> commands;
        const char* box;
    };
    // The first case has to stay first: it skips Fill to leave the combo box without a selection,
    // and every later case makes one. It is refused before anything is sent, while the others read
    // the unit with command 15 and are then refused. Each row breaks one rule only; the special
    // unit, for example, comes with two good points.
    const Case cases[] = {
        {"no count", {}, {}, 49, {}, "MSG_S17"},
        {"special unit", {"1", "2"}, {"1", "2"}, 249, {15}, "MSG_S18"},
        {"empty collected", {"", "2"}, {"1", "2"}, 49, {15}, "MSG_S27"},
        {"empty calibration", {"1", "2"}, {"1", ""}, 49, {15}, "MSG_S28"},
        {"equal calibration", {"1", "2", "3"}, {"100", "200", "200"}, 49, {15}, "MSG_S29"},
        {"unordered collected", {"1", "3", "2"}, {"300", "200", "100"}, 49, {15}, "MSG_S30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed in the device behind the open page, so the page can learn of it only through the
        // command 15 that Write sends.
        Level([&](sim::LevelHartDevice& d) { d.state.rangeUnit = c.unit; return 0; });
        if (!c.collected.empty()) Fill(page, c.collected, c.reference);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_EQ(ClickAndSettle(page, kWrite), c.commands);
        EXPECT_EQ(LastBoxText(), BoxText(c.box));
    }
    // The unit read failing has its own box.
    Fill(page, {"1", "2"}, {"1", "2"});
    // The points are good and the unit is still 49 from the last case, so only the refused command
    // 15 can stop the write.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 15, 6));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{15}));
    EXPECT_EQ(LastBoxText(), Dict("MSG_S26"));
    // After all the refusals the device must have stored nothing.
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.storeCount, 0u); return 0; });
}

TEST_P(GuskV61Calibration, FallingPointsInMetresAndAFileOfFewerPoints) {
    Level([](sim::LevelHartDevice& d) {
        d.state.rangeUnit = 45;
        d.maker.trimFlags = 0x38;
        d.maker.trimDirections = 0x00;
        return 0;
    });
    const plat::HWND page = EnterUserTrim();
    ASSERT_TRUE(page);
    // The popup's caption is the same in every language.
    Select(page, kCombo, 1);
    Type(page, kReference[0], "0.1");
    std::string title;
    Collect(page, kCollect[0], "guskv61_user_collect_popup", {}, [&](plat::HWND popup) {
        title = plat::GetWindowText(popup);
    }, 2016);
    EXPECT_EQ(title, "User Calibration --- Collection");

    Fill(page, {"0.9", "0.5", "0.1"}, {"0.1", "0.5", "0.9"});
    // Taken after Fill, so that only the requests of the Write click are looked at.
    const size_t from = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 202, 201, 201, 201}));
    EXPECT_EQ(LastBoxText(), BoxText("MSG_S21"));
    const auto writes = MakerData(from, 201);
    // Five writes come before the second command 202 and three after it, so writes[5] is the first
    // of the later group.
    ASSERT_EQ(writes.size(), 8u);
    // The mask clears bits 2 to 5 and keeps the rest: 0x38 & 0xC3 is 0x00.
    EXPECT_EQ(writes[0][1], 0x38 & 0xC3);
    // Values typed in metres go out a thousandfold: 0.9 becomes 900. writes[2] carries the first
    // point and writes[4] the third, whose collected 0.1 and calibration 0.9 give 100 and 900.
    EXPECT_FLOAT_EQ(FloatAt(writes[2], 4), 900.0f);
    EXPECT_FLOAT_EQ(FloatAt(writes[4], 4), 100.0f);
    EXPECT_FLOAT_EQ(FloatAt(writes[4], 9), 900.0f);
    EXPECT_EQ(writes[5][1], 0x04);
    EXPECT_EQ(writes[5][2], 0x02);
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kHeld), "3");
    Screenshot(page, "guskv61_user_trim_page");

    // Four points saved, loaded into a page set to six.
    Fill(page, {"0.1", "0.2", "0.3", "0.4"}, {"1", "2", "3", "4"});
    const std::string path = folder.Dir() + "four.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, kSave);
    EXPECT_EQ(plat::IniReadString(path, "UTRIM_DATA", "POINTS"), "4");
    // The keys count from 0, so PRESVAL3 is the fourth point's calibration value.
    EXPECT_EQ(plat::IniReadString(path, "UTRIM_DATA", "PRESVAL3"), "4");
    // Six filled rows make the load shrink the page: it must go back to index 2, which is four
    // points, and empty and disable rows 4 and 5 instead of keeping their old values.
    Fill(page, {"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5", "6"});
    plat::test::AnswerFileDialog(path);
    Click(page, kLoad);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 2);
    for (int i : {4, 5}) {
        EXPECT_EQ(Text(page, kReference[i]), "") << i;
        EXPECT_FALSE(Enabled(page, kReference[i])) << i;
        EXPECT_FALSE(Enabled(page, kCollect[i])) << i;
    }
    EXPECT_EQ(Text(page, kReference[3]), "4");
}

// Each test runs once per language, which is why expected texts are looked up with Dict or
// BoxText; only the user calibration popup's caption is compared with a fixed string.
INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Calibration, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
