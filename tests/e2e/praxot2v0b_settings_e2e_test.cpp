// The PraxoT2V0B settings pages end to end through the host, the loaded
// PraxoT2V0B.so and the simulated PraxoT2V0B: the basic settings with the
// alarm and saturation currents, the additional functions with the LCD's
// custom unit, the self test and the loop-current entry.
#include <cstring>

#include "praxot2v0b_device.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

// A float as it travels: IEEE single, most significant byte first.
sim::Bytes Wire(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

sim::Bytes Join(std::initializer_list<sim::Bytes> parts) {
    sim::Bytes all;
    for (const sim::Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class PraxoT2V0BSettings : public T4FamilyPageTest {
protected:
    PraxoT2V0BSettings() : T4FamilyPageTest("PraxoT2V0B") {}
    // The groups after the inspection group move up by one outside Chinese.
    int Group(int chineseGroup) const { return GetParam() != "CN" && chineseGroup > 5 ? chineseGroup - 1 : chineseGroup; }
    template <class F>
    auto T2(F&& f) {
        return DeviceAs<sim::PraxoT2V0BDevice>(std::forward<F>(f));
    }
    sim::Bytes LastRequest(int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].command == command) return log[i].data;
        return {};
    }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
};

TEST_P(PraxoT2V0BSettings, BasicSettingsReadTheCurrentsAndWriteAllFourTogether) {
    sim.SetTimeRunning(false);
    T2([](sim::PraxoT2V0BDevice& d) {
        d.maker.alarmLowMa = 3.65f;
        d.maker.alarmHighMa = 21.5f;
        d.maker.saturationLowMa = 3.8f;
        d.maker.saturationHighMa = 20.5f;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15008) == "20.500" && Settled(); })) << Text(page, 15008);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 15, 162, 164, 184, 189, 202, 202}));
    EXPECT_EQ(Text(page, 15007), "3.650");
    EXPECT_EQ(Text(page, 19008), "21.500");
    EXPECT_EQ(Text(page, 19009), "3.800");
    EXPECT_EQ(Text(page, 17084), Dict("BASIC_DLG_STATIC_S32") + ":");
    EXPECT_EQ(Text(page, 17089), Dict("BASIC_DLG_STATIC_S35") + ":");
    EXPECT_EQ(Text(page, 18221), Dict("BASIC_DLG_STATIC_S10"));
    EXPECT_EQ(Text(page, 18259), Dict("BASIC_DLG_STATIC_S15"));
    EXPECT_EQ(Text(page, 17077), Dict("BASIC_DLG_STATIC_S3"));
    EXPECT_EQ(Text(page, 17090), Dict("state") + ":");
    Screenshot(page, "praxot2v0b_basic_settings_page");

    // Only the saturation high current: one 155 with all four, the others
    // as the device reported them.
    size_t before = sim.Requests().size();
    Type(page, 15008, "21.0");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 155) == 1 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{155}));
    EXPECT_EQ(LastRequest(155), Join({Wire(21.5f), Wire(3.65f), Wire(21.0f), Wire(3.8f)}));
    EXPECT_FLOAT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.maker.saturationHighMa; }), 21.0f);

    // The Read button reads the currents again, and they read back.
    T2([](sim::PraxoT2V0BDevice& d) {
        d.maker.alarmLowMa = 3.7f;
        return 0;
    });
    before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 189) == 1 && Settled(); }));
    plat::test::Settle();
    EXPECT_EQ(Text(page, 15008), "21.000");
    EXPECT_EQ(Text(page, 15007), "3.700");

    // An alarm low current above the saturation low one goes out as typed;
    // the device refuses it and keeps its currents.
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Type(page, 15007, "3.95");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Refused(2, "invalid_selection"));
    EXPECT_EQ(LastRequest(155), Join({Wire(21.5f), Wire(3.95f), Wire(21.0f), Wire(3.8f)}));
    EXPECT_FLOAT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.maker.alarmLowMa; }), 3.7f);

    // Entering the page again: the currents are known, no 189.
    ASSERT_TRUE(Open(3, 1));
    before = sim.Requests().size();
    const plat::HWND again = Open(3, 0);
    ASSERT_TRUE(again);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Count(CommandsSince(before), 189), 0u);
    EXPECT_EQ(Text(again, 15007), "3.700");
}

TEST_P(PraxoT2V0BSettings, AdditionalFunctionsSendTheLcdCodesTheScaledFactorAndSensitivityInOneCommand) {
    sim.SetTimeRunning(false);
    T2([](sim::PraxoT2V0BDevice& d) {
        d.t2.lcdUnitCodes = {12, 30, 27, 7, 26};  // "M3/H "
        d.t2.lcdUnitFactor = 0.5f;
        d.t2.lcdUnitByte = 7;
        d.t2.sensitivity = 0.02f;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(Group(7), 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "M3/H" && Settled(); })) << Text(page, 15006);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 15, 202, 239}));
    EXPECT_TRUE(LastRequest(239).empty());
    EXPECT_EQ(Text(page, 2013), "0.497");  // 0.248642 / 0.5
    EXPECT_EQ(Text(page, 2015), "20.000");
    EXPECT_EQ(Text(page, 18230), "uA");
    EXPECT_EQ(Text(page, 17080), Dict("EXFUNC_DLG_STATIC_S7") + ":");
    for (int absent : {12058, 15010}) EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    Screenshot(page, "praxot2v0b_additional_functions_page");

    // "KPA", factor 1 and 12.5 uA: the codes 10, 15, 0, 26, 26, the factor
    // 0.248642, the further byte as read and 0.0125.
    size_t before = sim.Requests().size();
    Type(page, 15006, "KPA");
    Type(page, 2013, "1");
    Type(page, 2015, "12.5");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 238) == 1 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{238}));
    EXPECT_EQ(LastRequest(238), Join({{0x5A, 0xC3, 10, 15, 0, 26, 26}, Wire(0.248642f), {7}, Wire(0.0125f)}));
    plat::test::Settle();
    EXPECT_EQ(Text(page, 15006), "KPA");
    EXPECT_EQ(Text(page, 2013), "1.000");
    EXPECT_EQ(Text(page, 2015), "12.500");

    // The sensitivity alone still carries the unit and the factor as read.
    Type(page, 2015, "15");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 238) == 2 && Settled(); }));
    EXPECT_EQ(LastRequest(238), Join({{0x5A, 0xC3, 10, 15, 0, 26, 26}, Wire(0.248642f), {7}, Wire(0.015f)}));

    // The characters the LCD lacks take the codes of space, "/", "2", "4"
    // and "3", and read back as those.
    Type(page, 15006, "M[\\]^");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 238) == 3 && Settled(); }));
    EXPECT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.t2.lcdUnitCodes; }), (std::array<uint8_t, 5>{12, 26, 27, 28, 29}));
    plat::test::Settle();
    EXPECT_EQ(Text(page, 15006), "M /24");

    // A factor of 0 has no device factor: refused, nothing sent.
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t refused = sim.Requests().size();
    Type(page, 2013, "0");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("EXFUNC_DLG_MSG_FACTOR"));
    EXPECT_TRUE(CommandsSince(refused).empty());

    // A device factor of 0 shows no number, and a write of something else
    // gives the device its factor back unchanged.
    T2([](sim::PraxoT2V0BDevice& d) {
        d.t2.lcdUnitFactor = 0.0f;
        return 0;
    });
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "NaN" && Settled(); })) << Text(page, 2013);
    Type(page, 2015, "10");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(refused), 238) == 1 && Settled(); }));
    EXPECT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.t2.lcdUnitFactor; }), 0.0f);
    EXPECT_FLOAT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.t2.sensitivity; }), 0.01f);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
}

TEST_P(PraxoT2V0BSettings, SelfTestReadShowsNormalOrUnknownWithOneMessage) {
    const plat::HWND page = Open(Group(6), 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3030)) && Settled(); }));
    EXPECT_EQ(Text(page, 3012), Dict("SELFTST_DLG_STATIC_S3") + ":");
    EXPECT_EQ(Text(page, 3016), Dict("enter_failed"));
    EXPECT_EQ(Text(page, 3015), Dict("resend"));
    T2([](sim::PraxoT2V0BDevice& d) {
        d.maker.keys = {0x12, 0, 0};  // S held down
        return 0;
    });
    size_t before = sim.Requests().size();
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2014) == Dict("normal") && Settled(); }));
    for (int id : {15004, 15005, 15006, 2013}) EXPECT_EQ(Text(page, id), Dict("normal")) << id;
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{48}));
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 30011) == Dict("SELFTST_DLG_STATIC_S0"); }));
    EXPECT_EQ(Text(page, 30012), Dict("SELFTST_DLG_STATIC_S1"));
    Screenshot(page, "praxot2v0b_self_test_keys");
    ClickWhileRunning(page, 19044);
    ASSERT_TRUE(WaitFor([&] { return Enabled(page, 3030) && Settled(); }));

    // No answer: "unknown" five times and one message.
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 48));
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15004) == Dict("unknown") && Settled(); }));
    for (int id : {15005, 15006, 2013, 2014}) EXPECT_EQ(Text(page, id), Dict("unknown")) << id;
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
}

TEST_P(PraxoT2V0BSettings, LoopCurrentEntryFixesFourMilliampsAndIsRefusedInMultidrop) {
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Enabled(page, 12062) && Settled(); }));
    EXPECT_EQ(Text(page, 3006), Dict("DATRIM_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 3010), Dict("DATRIM_DLG_STATIC_S0") + ":");
    EXPECT_EQ(Text(page, 25000), Dict("DATRIM_DLG_STATIC_S1"));
    EXPECT_EQ(Text(page, 3016), Dict("enter_failed"));
    auto fixed = [&] { return T2([](sim::PraxoT2V0BDevice& d) { return d.state.fixedCurrentMa; }); };

    // A failed command 40 says so and changes nothing.
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 40));
    Click(page, 12062);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("进入\"回路电流校准\"命令发送失败!"));
    EXPECT_TRUE(Enabled(page, 12062));
    EXPECT_FALSE(Enabled(page, 12064));
    plat::test::ClearRecords();

    Click(page, 12062);
    ASSERT_TRUE(WaitFor([&] { return fixed() == 4.0f && Enabled(page, 12064) && Settled(); }));
    EXPECT_EQ(Text(page, 12080), "4.000");
    EXPECT_TRUE(plat::IsDlgButtonChecked(page, 25000));
    EXPECT_FALSE(Enabled(page, 12067));
    EXPECT_FALSE(Enabled(page, 12062));
    Screenshot(page, "praxot2v0b_loop_current_page");
    Click(page, 12065);
    ASSERT_TRUE(WaitFor([&] { return !fixed().has_value() && Enabled(page, 12062) && Settled(); }));

    // The device at polling address 5 (its loop current is fixed): nothing
    // is sent, the message tells why.
    T2([](sim::PraxoT2V0BDevice& d) {
        d.state.pollAddress = 5;
        return 0;
    });
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor([&] { return Text(info, 15010) == "5" && Settled(); })) << Text(info, 15010);
    const plat::HWND trim = Open(2, 1);
    ASSERT_TRUE(trim);
    ASSERT_TRUE(WaitFor(Settled));
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    Click(trim, 12062);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("DATRIM_DLG_MSG_S0"));
    EXPECT_EQ(Count(CommandsSince(before), 40), 0u);
    EXPECT_FALSE(fixed().has_value());
}

TEST_P(PraxoT2V0BSettings, InformationAndRangeTextsTakeThisModelsColons) {
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(info, 3017), Dict("INFOR_DLG_STATIC_S11") + ":");
    EXPECT_EQ(Text(info, 3010), Dict("INFOR_DLG_STATIC_S1") + ":");
    EXPECT_EQ(Text(info, 3016), Dict("enter_failed"));
    EXPECT_EQ(Text(info, 3015), Dict("resend"));
    // PraxoT4's page: the long tag is 12087, before the buttons.
    ExpectLongTagBeforeTheButtons(info);
    const plat::HWND range = Open(0, 0);
    ASSERT_TRUE(range);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(range, 3016), Dict("enter_failed") + ":");
    EXPECT_EQ(Text(range, 3015), Dict("resend") + ":");
    EXPECT_EQ(Text(range, 3006), Dict("RANGE_DLG_TITLE") + ":");
    EXPECT_EQ(Text(range, 15026), Dict("RANGE_DLG_STATIC_S9"));
}

// PraxoT4's range and information pages (7 read and 5 write steps), written
// and read back.
TEST_P(PraxoT2V0BSettings, RangePageWritesTheSensorLimitsInKpaWithTheMakerGuard) { CheckRangeWrite("praxot2v0b_written"); }

TEST_P(PraxoT2V0BSettings, InformationPageWritesAndReadsBackThroughThisModelsDecoder) {
    CheckInformationPage("praxot2v0b_written", "PT-201");
}

// A write the device answers with a response code names the code and its
// meaning; a line that stays silent, or a device that reports the request
// garbled on every attempt, is a failed transfer as before.
using PraxoT2V0BRefusal = PraxoT2V0BSettings;

TEST_P(PraxoT2V0BRefusal, ARefusedWriteNamesTheResponseCodeAndAFailedLineTheTransfer) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15007).empty() && Settled(); }));
    const float alarmLow = T2([](sim::PraxoT2V0BDevice& d) { return d.maker.alarmLowMa; });

    plat::test::ClearRecords();
    std::thread shot = PhotographNextBox("praxot2v0b_write_refused_box");
    Type(page, 15007, "5.000");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    shot.join();
    EXPECT_TRUE(boxShot);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    const plat::test::ShownMessageBox box = plat::test::MessageBoxes()[0];
    EXPECT_EQ(box.text, Refused(2, "invalid_selection"));
    EXPECT_EQ(box.caption, Dict("error"));
    EXPECT_EQ(box.type, plat::MB_OK | plat::MB_ICONERROR);
    if (GetParam() == "EN") { EXPECT_EQ(box.text, "The device refused the request.\nResponse code 2: Invalid selection"); }
    EXPECT_EQ(LastRequest(155).size(), 16u);
    EXPECT_FLOAT_EQ(T2([](sim::PraxoT2V0BDevice& d) { return d.maker.alarmLowMa; }), alarmLow);

    const std::pair<const char*, sim::Fault> lineFaults[] = {
        {"silent", sim::Fault(sim::FaultKind::NoReply, 3, 155)},
        {"garbled", sim::Fault(sim::FaultKind::CommError, 3, 155)},
    };
    for (const auto& [what, fault] : lineFaults) {
        SCOPED_TRACE(what);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        sim.InjectFault(fault);
        Type(page, 15007, "3.650");
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
        EXPECT_EQ(sim.PendingFaults(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BSettings, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BRefusal, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
