// The Tavik_UNICODE service PIN page against the simulated capacitive
// transmitter: its read (169; 15 too while the protection is stale), the
// bytes of the PIN write and the checks made before anything is sent, the
// new service PIN behind the password of config.ini (an edited setting
// taking effect at once), and the device refusing it without a valid PIN or
// while write-protected.
#include <fstream>

#include "tavik_fixture.h"

namespace pagee2e {
namespace {

using Bytes = sim::Bytes;
constexpr int kValidity = 15004, kPin = 15005, kNewPin = 15006, kState = 3017, kWritePin = 3004, kSetPin = 3009;

class TavikServicePin : public TavikPageTest {
protected:
    explicit TavikServicePin(std::string device = "") : TavikPageTest(std::move(device)) {}
    void SetUp() override {
        TavikPageTest::SetUp();
        SetPassword("KAPTIV");
    }
    // The service password setting of the program folder.
    void SetPassword(const std::string& password) {
        const std::string path = folder.Dir() + "config.ini";
        std::string ini = ReadBytes(path);
        if (const size_t at = ini.find("[Tavik_UNICODE_CONFIG]"); at != std::string::npos) ini.resize(at);
        ini += "\n[Tavik_UNICODE_CONFIG]\nSERVICE_PASSWORD=" + password + "\n";
        std::ofstream(path, std::ios::binary) << ini;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
    // The set-PIN button with the password attempts typed one after the
    // other; no attempts cancels the prompt. Returns the commands sent.
    std::vector<int> SetServicePin(plat::HWND page, std::vector<std::string> attempts, const std::string& shot = "") {
        plat::test::HandleNextModal([attempts, shot](plat::HWND prompt) {
            if (!shot.empty()) {
                plat::test::TypeText(plat::GetDlgItem(prompt, 15004), "KAPTIV");
                plat::test::Settle(200);
                plat::test::SaveScreenshot(prompt, plat::test::OutputDir() + shot);
            }
            for (const std::string& a : attempts) {
                plat::test::TypeText(plat::GetDlgItem(prompt, 15004), a);
                plat::test::AnswerMessageBox(plat::IDOK);  // for a refusal
                const size_t boxes = plat::test::MessageBoxes().size();
                plat::test::Click(plat::GetDlgItem(prompt, 3001));
                if (plat::test::MessageBoxes().size() == boxes) return;
            }
            plat::test::Click(plat::GetDlgItem(prompt, 19044));
        });
        const size_t before = sim.Requests().size();
        const size_t prompts = plat::test::ModalDialogs().size();
        Click(page, kSetPin);
        EXPECT_TRUE(WaitFor([&] { return plat::test::ModalDialogs().size() > prompts; }));
        EXPECT_TRUE(WaitFor(Settled));
        plat::test::Settle();
        return CommandsSince(before);
    }
    static Bytes NewPinRequest(uint16_t pin) {
        Bytes b = Guarded({0x5A, 0x01, uint8_t(pin >> 8), uint8_t(pin), uint8_t(pin >> 8), uint8_t(pin)});
        b.resize(20, 0);
        return b;
    }
};

TEST_P(TavikServicePin, ReadWritePinAndNewServicePin) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    // The connection read the protection already.
    EXPECT_EQ(CommandsSince(from), std::vector<int>{169});
    EXPECT_EQ(LastData(from, 169), (Bytes{0, 0}));
    EXPECT_EQ(Text(page, kState), Dict("DIALOG0_S7"));
    EXPECT_EQ(Text(page, kValidity), "3600");
    EXPECT_EQ(Text(page, 3011), Dict("DIALOG0_S1") + ":");
    Screenshot(page, "tavik_service_pin_page");
    // Entering again reads the PIN state again.
    ASSERT_TRUE(Open(2, 2));
    from = sim.Requests().size();
    ASSERT_EQ(Open(0, 0), page);
    EXPECT_EQ(CommandsSince(from), std::vector<int>{169});

    // Validity 0 and 3601 are refused before anything is sent.
    for (const char* refused : {"0", "3601"}) {
        Type(page, kValidity, refused);
        Type(page, kPin, "1234");
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWritePin).empty()) << refused;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S9")});
    }
    // A wrong PIN: the device says not valid, and so does the page.
    Type(page, kValidity, "120");
    Type(page, kPin, "1111");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWritePin), (std::vector<int>{169, 15}));
    EXPECT_EQ(LastData(from, 169), (Bytes{0x00, 0x01, 0xFE, 0x00, 0x04, 0x57, 0x00, 0x78}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S6")});
    EXPECT_EQ(Text(page, kState), Dict("DIALOG0_S6"));
    // Both buttons stay usable.
    EXPECT_TRUE(Enabled(page, kWritePin));
    EXPECT_TRUE(Enabled(page, kSetPin));
    Screenshot(page, "tavik_service_pin_page_not_valid");

    // Without a valid PIN the device refuses a new service PIN.
    Type(page, kNewPin, "4321");
    plat::test::ClearRecords();
    EXPECT_EQ(SetServicePin(page, {"KAPTIV"}), std::vector<int>{201});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S13")});
    EXPECT_EQ(Tavik([](sim::TavikDevice& d) { return d.level.pin; }), 1234);

    // The right PIN: valid for 3600 s, high bytes first.
    Type(page, kValidity, "3600");
    Type(page, kPin, "1234");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWritePin), (std::vector<int>{169, 15}));
    EXPECT_EQ(LastData(from, 169), (Bytes{0x00, 0x01, 0xFE, 0x00, 0x04, 0xD2, 0x0E, 0x10}));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("DIALOG0_S7"));
    EXPECT_EQ(plat::test::MessageBoxes()[0].iconId, 12059);
    EXPECT_EQ(Text(page, kState), Dict("DIALOG0_S7"));

    // A new PIN: empty is refused before the prompt; wrong passwords are
    // refused in the prompt; the PIN goes twice.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kSetPin).empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S11")});
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    Type(page, kNewPin, "4321");
    plat::test::ClearRecords();
    from = sim.Requests().size();
    EXPECT_EQ(SetServicePin(page, {"kaptiv", "KAPTIV ", "KAPTIV"}, "tavik_password_dialog_" + GetParam() + ".png"),
              std::vector<int>{201});
    EXPECT_EQ(plat::test::ModalDialogs().back().templateId, 12060);
    EXPECT_EQ(LastData(from, 201), NewPinRequest(4321));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("PASSWORDDLG_S3"), Dict("DIALOG0_S12")}));
    EXPECT_EQ(Tavik([](sim::TavikDevice& d) { return d.level.pin; }), 4321);
    EXPECT_TRUE(Text(page, kNewPin).empty());

    // An edited setting takes effect at the next prompt: the old password
    // is refused, the new one opens it; a cancelled prompt sends nothing.
    SetPassword("NEUKAP");
    Type(page, kNewPin, "0042");
    plat::test::ClearRecords();
    from = sim.Requests().size();
    EXPECT_EQ(SetServicePin(page, {"KAPTIV", "NEUKAP"}), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), NewPinRequest(42));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("DIALOG0_S12")}));
    Type(page, kNewPin, "1111");
    EXPECT_TRUE(SetServicePin(page, {}).empty());
    EXPECT_EQ(Tavik([](sim::TavikDevice& d) { return d.level.pin; }), 42);
}

// A read that fails shows the entry-failed view; re-enter reads again.
TEST_P(TavikServicePin, AFailedEntryOffersToReadAgain) {
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 169));
    plat::test::AnswerMessageBox(plat::IDOK);
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(LastBoxText(), Dict("send_failed"));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3015)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, kValidity)));
    EXPECT_EQ(ClickAndSettle(page, 3015), std::vector<int>{169});
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kValidity)));
    EXPECT_EQ(Text(page, kState), Dict("DIALOG0_S7"));
}

class TavikProtectedPin : public TavikServicePin {
protected:
    TavikProtectedPin() : TavikServicePin("TavikProtected") {}
};

// A write-protected device refuses a new service PIN even with a valid PIN.
TEST_P(TavikProtectedPin, RefusesANewServicePin) {
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kState), Dict("DIALOG0_S7"));
    Type(page, kNewPin, "4321");
    plat::test::ClearRecords();
    EXPECT_EQ(SetServicePin(page, {"KAPTIV"}), std::vector<int>{201});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S13")});
    EXPECT_EQ(Tavik([](sim::TavikDevice& d) { return d.level.pin; }), 1234);
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikServicePin, ::testing::Values("CN", "EN", "RU"));
INSTANTIATE_TEST_SUITE_P(Languages, TavikProtectedPin, ::testing::Values("EN"));

}  // namespace
}  // namespace pagee2e
