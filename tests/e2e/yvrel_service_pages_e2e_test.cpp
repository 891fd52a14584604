// The Yvrel_UNICODE CH2 and service PIN pages end to end, the service
// password prompt with the setting of the program folder's config.ini.
#include <fstream>

#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

class YvrelServicePages : public YvrelPageTest {
protected:
    // The service password setting of the program folder (none: removed).
    void SetPassword(const std::string* password) {
        const std::string path = folder.Dir() + "config.ini";
        std::string ini = ReadBytes(path);
        if (const size_t at = ini.find("[Yvrel_UNICODE_CONFIG]"); at != std::string::npos) ini.resize(at);
        if (password) ini += "\n[Yvrel_UNICODE_CONFIG]\nSERVICE_PASSWORD=" + *password + "\n";
        std::ofstream(path, std::ios::binary) << ini;
    }
    // Runs the password prompt of the set-PIN button with the attempts
    // typed one after the other; an empty attempt list cancels. Returns the
    // commands the operation sent.
    std::vector<int> SetServicePin(plat::HWND page, const std::string& pin, std::vector<std::string> attempts) {
        Type(page, 15006, pin);
        plat::test::HandleNextModal([attempts](plat::HWND prompt) {
            for (const std::string& a : attempts) {
                plat::test::TypeText(plat::GetDlgItem(prompt, 15004), a);
                plat::test::AnswerMessageBox(plat::IDOK);  // for a refusal
                const size_t boxes = plat::test::MessageBoxes().size();
                plat::test::Click(plat::GetDlgItem(prompt, 3001));
                // No refusal: the prompt has ended (the unused answer is
                // the operation's next box's).
                if (plat::test::MessageBoxes().size() == boxes) return;
            }
            plat::test::Click(plat::GetDlgItem(prompt, 19044));
        });
        const size_t before = sim.Requests().size();
        const size_t prompts = plat::test::ModalDialogs().size();
        Click(page, 19101);
        // The operation has begun once its prompt was there.
        EXPECT_TRUE(WaitFor([&] { return plat::test::ModalDialogs().size() > prompts; }));
        EXPECT_TRUE(WaitFor(Settled));
        plat::test::Settle();
        return CommandsSince(before);
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
};

TEST_P(YvrelServicePages, Ch2PageWritesOneParameterAtATime) {
    size_t before = sim.Requests().size();
    plat::HWND page = Open(0, 3);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19008).empty() && Settled(); }));
    std::vector<int> entry = {169, 15};
    entry.insert(entry.end(), 11, 144);
    EXPECT_EQ(CommandsSince(before), entry);
    EXPECT_EQ(Text(page, 15005), "2000.000");
    EXPECT_EQ(Text(page, 30026), "85.00");
    EXPECT_EQ(Text(page, 17080), Dict("unit_mm"));
    EXPECT_EQ(Text(page, 15010), Dict("DIALOG3_COMBO1_S0"));
    // CH2 on float 2: its fields are open, the temperature's locked.
    EXPECT_TRUE(Enabled(page, 15005));
    EXPECT_FALSE(Enabled(page, 30026));
    Screenshot(page, "yvrel_ch2_page");

    // A second entry sends 169 alone; Read the eleven parameters, no 15.
    ASSERT_TRUE(Open(0, 2));
    before = sim.Requests().size();
    page = Open(0, 3);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));
    std::vector<int> read = {169};
    read.insert(read.end(), 11, 144);
    EXPECT_EQ(ClickAndSettle(page, 12059), read);

    // Only the float 2 URV: one 145 with code 8 and the range unit.
    Type(page, 15005, "1800");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145}));
    EXPECT_EQ(LastData(before, 145), Cat(sim::Bytes{0x5A, 0xC3, 8, 49}, FloatBytes(1800.0f)));
    // An emptied float 2 field: nothing at all.
    Type(page, 15004, "");
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    ClickAndSettle(page, 12059);

    // The temperature: the float 2 fields lock at once; Write sends 36 = 1
    // and the temperature value with its own unit.
    Select(page, 15010, 1);
    EXPECT_FALSE(Enabled(page, 15005));
    EXPECT_TRUE(Enabled(page, 30026));
    Type(page, 30026, "90");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145, 145}));
    const std::vector<sim::Bytes> writes = AllData(before, 145);
    EXPECT_EQ(writes[0], (sim::Bytes{0x5A, 0xC3, 36, 1}));
    EXPECT_EQ(writes[1], Cat(sim::Bytes{0x5A, 0xC3, 13, 32}, FloatBytes(90.0f)));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.Setting(36), 1);
        EXPECT_FLOAT_EQ(d.Parameter(13), 90.0f);
        EXPECT_FLOAT_EQ(d.Parameter(8), 1800.0f);
        return 0;
    });

    // A failure on the second of three changes: the first is written, the
    // third not sent.
    plat::test::ClearRecords();
    Select(page, 15010, 0);
    Type(page, 15006, "60");
    Type(page, 2013, "1900");
    sim::Fault lost(sim::FaultKind::NoReply, 3, 145);
    lost.dataPrefix = {0x5A, 0xC3, 9};
    sim.InjectFault(lost);
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145, 145, 145, 145}));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    Level([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.Setting(36), 0);
        EXPECT_FLOAT_EQ(d.Parameter(10), 1950.0f);
        return 0;
    });
}

TEST_P(YvrelServicePages, ServicePinEntryValidityLimitsAndTheDevicesAnswer) {
    Level([](sim::LevelHartDevice& d) { d.level.pinState = sim::kPinInvalid; return 0; });
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3009) == Dict("DIALOG0_S6") && Settled(); })) << Text(page, 3009);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 14, 15}));
    EXPECT_EQ(Text(page, 15004), "3600");

    // The validity: 1 to 43200 s; the PIN: 0 to 9999, empty is 0.
    for (const char* validity : {"43201", "0"}) {
        plat::test::ClearRecords();
        Type(page, 15004, validity);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, 19103).empty()) << validity;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S9")}) << validity;
    }
    // A wrong code: the device says not valid.
    plat::test::ClearRecords();
    Type(page, 15004, "43200");
    Type(page, 15005, "");
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19103), (std::vector<int>{169, 15}));
    EXPECT_EQ(LastData(before, 169), (sim::Bytes{0, 1, 0xFE, 0, 0, 0, 0xA8, 0xC0}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S6")});
    EXPECT_EQ(Text(page, 3009), Dict("DIALOG0_S6"));
    // The device's code: valid, and the validity it reports.
    plat::test::ClearRecords();
    Type(page, 15004, "1800");
    Type(page, 15005, "1234");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 19103), (std::vector<int>{169, 15}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S7")});
    EXPECT_EQ(Text(page, 3009), Dict("DIALOG0_S7"));
    EXPECT_EQ(Text(page, 15004), "1800");
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.pinState; }), sim::kPinValid);
    Screenshot(page, "yvrel_service_pin_page");
}

TEST_P(YvrelServicePages, ANewServicePinNeedsTheExactServicePassword) {
    const std::string shipped = "VELKAN";
    SetPassword(&shipped);
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 3009).empty() && Settled(); }));

    // Cancel: nothing sent, nothing shown.
    plat::test::ClearRecords();
    EXPECT_TRUE(SetServicePin(page, "4321", {}).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    // Another case and a trailing space are refused; the prompt stays open
    // until the exact text, then 201 with the PIN and its complement.
    plat::test::ClearRecords();
    size_t before = sim.Requests().size();
    EXPECT_EQ(SetServicePin(page, "4321", {"velkan", "VELKAN ", "VELKAN"}), (std::vector<int>{201}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("PASSWORDDLG_S3"), Dict("DIALOG0_S12")}));
    sim::Bytes request = {0x5A, 0xC3, 0x5A, 1, 0x10, 0xE1, 0xEF, 0x1E};
    request.resize(20, 0);
    EXPECT_EQ(LastData(before, 201), request);
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.pin; }), 4321);
    EXPECT_TRUE(Text(page, 15006).empty());
    // The device takes the new PIN.
    plat::test::ClearRecords();
    Type(page, 15005, "4321");
    plat::test::AnswerMessageBox(plat::IDOK);
    ClickAndSettle(page, 19103);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S7")});

    // An empty new PIN after the password: its message, nothing sent.
    plat::test::ClearRecords();
    EXPECT_TRUE(SetServicePin(page, "", {"VELKAN"}).empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("DIALOG0_S11")});

    // An edited setting takes effect at once; without one nothing is right.
    const std::string edited = "ORBANE";
    SetPassword(&edited);
    plat::test::ClearRecords();
    EXPECT_EQ(SetServicePin(page, "1111", {"VELKAN", "ORBANE"}), (std::vector<int>{201}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("DIALOG0_S12")}));
    SetPassword(nullptr);
    plat::test::ClearRecords();
    EXPECT_TRUE(SetServicePin(page, "2222", {"", "ORBANE"}).empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("PASSWORDDLG_S3"), Dict("PASSWORDDLG_S3")}));
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.pin; }), 1111);
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelServicePages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
