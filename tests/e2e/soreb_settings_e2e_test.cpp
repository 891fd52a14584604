// The Soreb_UNICODE work mode and PIN page, range page and basic settings
// page against the simulated float transmitter: their reads, the bytes of
// every write, the checks made before anything is sent, the password
// prompt of a new service PIN, the mode change with the tree following it,
// and the damping service codes that the device does not answer.
#include <fstream>
#include <thread>

#include "platform/ui_controls.h"
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12069, kWrite = 12068;
using Bytes = sim::Bytes;

class SorebSettings : public SorebPageTest {
protected:
    void SetUp() override {
        SorebPageTest::SetUp();
        std::ofstream(folder.Dir() + "config.ini", std::ios::app) << "\n[Soreb_UNICODE_CONFIG]\nSERVICE_PASSWORD=VELKAN\n";
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
    // The set-PIN button with the password attempts typed one after the
    // other; no attempts cancels the prompt.
    std::vector<int> SetServicePin(plat::HWND page, std::vector<std::string> attempts) {
        plat::test::HandleNextModal([attempts](plat::HWND prompt) {
            for (const std::string& a : attempts) {
                plat::test::TypeText(plat::GetDlgItem(prompt, 15004), a);
                plat::test::AnswerMessageBox(plat::IDOK);
                const size_t boxes = plat::test::MessageBoxes().size();
                plat::test::Click(plat::GetDlgItem(prompt, 3001));
                if (plat::test::MessageBoxes().size() == boxes) return;
            }
            plat::test::Click(plat::GetDlgItem(prompt, 19044));
        });
        const size_t before = sim.Requests().size();
        const size_t prompts = plat::test::ModalDialogs().size();
        Click(page, 3002);
        EXPECT_TRUE(WaitFor([&] { return plat::test::ModalDialogs().size() > prompts; }));
        EXPECT_TRUE(WaitFor(Settled));
        plat::test::Settle();
        return CommandsSince(before);
    }
};

TEST_P(SorebSettings, WorkModeAndPin) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 144}));
    EXPECT_EQ(Text(page, 3017), Dict("DIALOG0_S7"));
    EXPECT_EQ(Text(page, 15010), Dict("list_workmode_0"));
    Screenshot(page, "soreb_work_mode_page");

    // The validity time: 0 and 3601 refused before anything is sent.
    for (const char* refused : {"0", "3601"}) {
        Type(page, 15004, refused);
        Type(page, 15005, "1234");
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, 3003).empty()) << refused;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S9")});
    }
    // 3600 and the PIN travel high byte first; the valid state's note.
    Type(page, 15004, "3600");
    Type(page, 15005, "1234");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 3003), (std::vector<int>{169, 15}));
    EXPECT_EQ(LastData(from, 169), (Bytes{0x00, 0x01, 0xFE, 0x00, 0x04, 0xD2, 0x0E, 0x10}));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("DIALOG0_S7"));
    EXPECT_EQ(plat::test::MessageBoxes()[0].iconId, 12059);

    // A new PIN: empty is refused before the prompt; then the right
    // password after a wrong-case one; then a cancelled prompt.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, 3002).empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S11")});
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    Type(page, 15006, "4321");
    plat::test::ClearRecords();
    from = sim.Requests().size();
    EXPECT_EQ(SetServicePin(page, {"velkan", "VELKAN "," VELKAN", "VELKAN"}), std::vector<int>{201});
    Bytes pin = Guarded({0x5A, 0x01, 0x10, 0xE1, 0x10, 0xE1});
    pin.resize(20, 0);
    EXPECT_EQ(LastData(from, 201), pin);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("PASSWORDDLG_S3"),
                                                    Dict("PASSWORDDLG_S3"), Dict("DIALOG0_S12")}));
    EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.level.pin; }), 4321);
    EXPECT_TRUE(Text(page, 15006).empty());
    Type(page, 15006, "1111");
    EXPECT_TRUE(SetServicePin(page, {}).empty());

    // The same mode again: nothing sent. Level: 145 {guard, 3, 1}, then
    // 1, 14, 15 and the mode; the tree's {0, 1} is now the level page.
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    Select(page, 15010, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 1, 14, 15, 144}));
    EXPECT_EQ(LastData(from, 145), Guarded({3, 1}));
    EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.soreb.workMode; }), 1);
    const plat::HWND characteristics = Open(0, 1);
    ASSERT_TRUE(characteristics);
    EXPECT_TRUE(plat::GetDlgItem(characteristics, 2017)) << "the level page after the mode write";

    // Without the PIN the mode is locked.
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinInvalid; });
    ASSERT_EQ(Open(0, 0), page);
    ClickAndSettle(page, kRead);
    EXPECT_EQ(Text(page, 3017), Dict("DIALOG0_S6"));
    EXPECT_FALSE(Enabled(page, 15010));
    EXPECT_FALSE(Enabled(page, kWrite));
}

TEST_P(SorebSettings, RangePage) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 14, 15}));
    // The flow units, the range unit chosen.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 43);
    EXPECT_EQ(Text(page, 15010), Dict("unit_m3_h"));
    Screenshot(page, "soreb_range_page");
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(0, 2); }), std::vector<int>{169});
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 14, 15, 144}));

    // 16777216 refused before anything is sent; 16777215 is FF FF FF.
    Type(page, 15004, "16777216");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG2_MSG_S0")});
    Type(page, 15004, "16777215");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{49});
    EXPECT_EQ(LastData(from, 49), (Bytes{0xFF, 0xFF, 0xFF}));
    // Enter in the lower range value writes 35 with the unit as chosen.
    Type(page, 2015, "10");
    from = sim.Requests().size();
    EXPECT_EQ(ActAndSettle(page, [&] { PressEnter(page, 2015); }), (std::vector<int>{35, 15}));
    EXPECT_EQ(LastData(from, 35), Cat(Cat(Bytes{19}, FloatBytes(100.0f)), FloatBytes(10.0f)));
    // A unit chosen is written at once: 44, 14, 15.
    from = sim.Requests().size();
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, 15010, 0); }), (std::vector<int>{44, 14, 15}));  // Nm3/d
    EXPECT_EQ(LastData(from, 44), Bytes{181});
    EXPECT_EQ(Soreb([](sim::SorebDevice& d) { return d.state.rangeUnit; }), 181);

    // Protected: the serial number locks, the range stays open.
    Soreb([](sim::SorebDevice& d) { d.state.writeProtect = 1; });
    ClickAndSettle(page, kRead);
    EXPECT_FALSE(Enabled(page, 15004));
    EXPECT_TRUE(Enabled(page, 2015));
    EXPECT_TRUE(Enabled(page, kWrite));
}

class SorebLevelSettings : public SorebLevelPageTest {};

TEST_P(SorebLevelSettings, RangeAndBasicSettingsListsFollowTheMode) {
    plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 5);
    EXPECT_EQ(Text(page, 15010), Dict("unit_mm"));
    Screenshot(page, "soreb_range_page_level");
    page = Open(3, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 5);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19094)), 3);
    Screenshot(page, "soreb_basic_settings_page_level");
    page = Open(0, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), Dict("list_workmode_1"));
    Screenshot(page, "soreb_work_mode_page_level");
}

TEST_P(SorebSettings, BasicSettings) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 15, 162, 164, 144, 144, 138, 202}));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19094)), 4);
    EXPECT_EQ(Text(page, 2013), "1.000");
    Screenshot(page, "soreb_basic_settings_page");
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(3, 0); }), std::vector<int>{169});
    // Nothing changed: nothing sent, no box.
    plat::test::ClearRecords();
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // The cut-off: 20.01 and -0.01 refuse the whole write with nothing
    // sent, not even the other changes; 20 is written.
    Type(page, 15009, "90");
    for (const char* refused : {"20.01", "-0.01"}) {
        Type(page, 2013, refused);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWrite).empty()) << refused;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG9_MSG_S7")});
    }
    Type(page, 2013, "20");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{145, 139}));
    const std::vector<Bytes> writes = AllData(from, 145);
    EXPECT_EQ(writes[0], Cat(Guarded({5, 57}), FloatBytes(20.0f)));
    // Both alarm limits go, the units as read.
    EXPECT_EQ(LastData(from, 139), Cat(Cat(Guarded({57}), FloatBytes(90.0f)), Cat({57}, FloatBytes(5.0f))));

    // The decimals alone: 165 with bytes 0 and 3 as read.
    const auto lcd = Soreb([](sim::SorebDevice& d) { return d.maker.lcd; });
    Select(page, 19093, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{165});
    EXPECT_EQ(LastData(from, 165), (Bytes{lcd[0], lcd[1], 1, lcd[3]}));
    // Fault current, alarm output and the display language, in that order.
    Select(page, 19100, 1);
    Select(page, 19101, 1);
    Select(page, 19095, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{163, 145, 201}));
    EXPECT_EQ(LastData(from, 163), Bytes{1});
    EXPECT_EQ(LastData(from, 145), Guarded({6, 1}));
    Bytes language = Guarded({200, 1});
    language.resize(20, 0);
    EXPECT_EQ(LastData(from, 201), language);
    // A refusal half-way: the fault current is refused, the alarm output
    // after it is not sent.
    Select(page, 19100, 0);
    Select(page, 19101, 0);
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinInvalid; });
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{163});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Refused(16, "command_disabled")});
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinValid; });
    ClickAndSettle(page, kRead);
    // Range and damping: 35 with the unit as read, then 34.
    Type(page, 15005, "120");
    Type(page, 15006, "2.5");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{35, 34}));
    EXPECT_EQ(LastData(from, 35), Cat(Cat(Bytes{19}, FloatBytes(120.0f)), FloatBytes(0.0f)));
    EXPECT_EQ(LastData(from, 34), FloatBytes(2.5f));
}

// The damping service codes: the device restarts without an answer and
// the page notes it; 3917.9 is the restore code. 3918 is an ordinary
// damping the device refuses; 1e30 is no damping at all and never sent.
TEST_P(SorebSettings, DampingServiceCodes) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    struct Case {
        const char* typed;
        const char* note;
        std::vector<int> sent = {34};
    };
    for (const Case& c : {Case{"3917.9", "DIALOG9_MSG_S0"}, Case{"3918", nullptr}, Case{"1e30", "err_input_number", {}},
                          Case{"2863", "DIALOG9_MSG_S1"}, Case{"8141", "DIALOG9_MSG_S2"}}) {
        SCOPED_TRACE(c.typed);
        ClickAndSettle(page, kRead);
        Type(page, 15006, c.typed);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_EQ(ClickAndSettle(page, kWrite), c.sent);
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        if (c.note)
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(c.note));
        else
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, Refused(3, "passed_parameter_too_large"));
    }
}

TEST_P(SorebSettings, BackupAndRestore) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    // While an operation runs (the restore's question is open on the
    // worker) the backup waits and a click is refused: no question, nothing
    // sent.
    plat::test::ClearRecords();
    size_t before = sim.Requests().size();
    EXPECT_TRUE(BackupWaitsDuringRestoreQuestion(page));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG9_MSG_S5")});
    EXPECT_TRUE(CommandsSince(before).empty());
    // No: nothing sent.
    plat::test::AnswerMessageBox(plat::IDNO);
    EXPECT_TRUE(ClickAndSettle(page, 19045).empty());
    plat::test::AnswerMessageBox(plat::IDYES);
    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19045), std::vector<int>{240});
    EXPECT_EQ(LastData(from, 240), Guarded({}));
    EXPECT_TRUE(Soreb([](sim::SorebDevice& d) { return d.HasLevelBackup(); }));
    // Restore: 3917 without an answer, then everything read again.
    Soreb([](sim::SorebDevice& d) { d.state.dampingSeconds = 7.0; });
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19044), (std::vector<int>{34, 169, 15, 162, 164, 144, 144, 138, 202}));
    EXPECT_EQ(LastData(from, 34), FloatBytes(3917.0f));
    EXPECT_EQ(BoxTexts().back(), Dict("DIALOG9_MSG_S4"));
    EXPECT_EQ(Text(page, 15006), "1.000");
    // Without the PIN the backup is locked.
    Soreb([](sim::SorebDevice& d) { d.level.pinState = sim::kPinInvalid; });
    ClickAndSettle(page, kRead);
    EXPECT_FALSE(Enabled(page, 19045));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebSettings, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, SorebLevelSettings, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
