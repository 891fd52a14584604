// The ZomilV50 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated flowmeter, finds its section in the link file and loads
// ZomilV50.so with the dynamic loader; its pages are driven as an engineer
// drives them, in Chinese, English and Russian.
#include "zomil_fixture.h"

namespace pagee2e {
namespace {

class ZomilV50Pages : public FlowmeterPageTest<sim::ZomilV50Device> {
protected:
    ZomilV50Pages() : FlowmeterPageTest("ZomilV50") {}
    std::vector<int> WriteAndLog(plat::HWND page, int button = 12060) {
        const size_t before = sim.Requests().size();
        Click(page, button);
        EXPECT_TRUE(WaitFor([&] { return sim.Requests().size() > before && Settled(); }));
        return CommandsSince(before);
    }
    // A write that a check refuses: its box, answered, and nothing sent.
    void ExpectRefused(plat::HWND page, const std::string& text) {
        const size_t before = sim.Requests().size();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, text);
        EXPECT_EQ(sim.Requests().size(), before);
    }
};

// Seven groups of 2, 1, 2, 3, 1, 1, 2 items; group 3's second item is the
// alarm-output title under a key of its own, its third the information
// page under the key TREE_MENU_3_1.
TEST_P(ZomilV50Pages, TheTreeHasTheFixedAlarmOutputItem) {
    const host::HostMenuTables& m = host::Global().menu;
    EXPECT_EQ(host::Global().modelName, "ZomilV50");
    ASSERT_EQ(m.groupCount, 7);
    const int items[] = {2, 1, 2, 3, 1, 1, 2};
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(m.itemCount[g], items[g]);
        EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[g]), Dict(plat::SafeFormat("TREE_MENU_%d", g)));
    }
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[0][0]), Dict("TREE_MENU_0_0"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[2][1]), Dict("TREE_MENU_2_1"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[3][0]), Dict("TREE_MENU_3_0"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[3][1]), Dict("ALARM_OUTPUT_ITEM"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[3][2]), Dict("TREE_MENU_3_1"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[6][1]), Dict("TREE_MENU_6_1"));
}

TEST_P(ZomilV50Pages, EveryPageEntersQuietly) {
    EnterQuietly({{0, 1, "range"}, {2, 1, "current_trim"}, {3, 2, "information"}, {5, 0, "self_test"}}, "zomilv50_");
}

// The information page shows the device, its production record included,
// and writes in its order: 6, 18, 22, 19, 17, 173, 129.
TEST_P(ZomilV50Pages, InformationShowsAndWritesInItsOrder) {
    const plat::HWND page = Entered(3, 2, 15004);
    ASSERT_TRUE(page);
    // The texts as the device pads them.
    EXPECT_EQ(Text(page, 15004), "FT-501  ");
    EXPECT_EQ(Text(page, 12087), "FT-501 SIMULATED FLOWMETER      ");
    EXPECT_EQ(Text(page, 2013), "LZ-V50 DN50     ");
    EXPECT_EQ(Text(page, 2016), "ZHANG   ");
    EXPECT_EQ(Text(page, 2018), "F-1024  ");
    EXPECT_EQ(Text(page, 15007), "2024");
    EXPECT_EQ(Text(page, 2019), "03");
    EXPECT_EQ(Text(page, 15017), "07");
    EXPECT_EQ(Text(page, 15011), Dict("垂直"));
    Screenshot(page, "zomilv50_information");

    Select(page, 15010, 5);
    Type(page, 15004, "FT-502");
    Type(page, 12087, "LONG TAG");
    Type(page, 15005, "16777215");
    Type(page, 2014, "P2027");
    Type(page, 15008, "2030");
    Type(page, 2020, "12");
    Type(page, 15018, "31");
    Select(page, 19094, 2);  // 316L
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{6, 18, 22, 19, 17, 173, 129}));
    const auto log = sim.Requests();
    EXPECT_EQ(log[log.size() - 4].data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    const std::vector<uint8_t>& production = log[log.size() - 2].data;
    ASSERT_EQ(production.size(), 22u);
    EXPECT_EQ(std::vector<uint8_t>(production.begin() + 8, production.begin() + 14),
              (std::vector<uint8_t>{24, 2, 6, 30, 11, 30}));
    EXPECT_EQ(log.back().data, (std::vector<uint8_t>{1, 3, 1, 0, 2, 0, 0, 0, 0, 0, 0}));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.state.pollAddress, 5);
        EXPECT_EQ(d.state.finalAssembly, 16777215u);
        EXPECT_EQ(d.zomil.installDate, (std::array<uint8_t, 3>{30, 11, 30}));
        EXPECT_EQ(d.zomil.construction[4], 2);
        return 0;
    });
    EXPECT_EQ(Text(page, 15008), "2030");
    EXPECT_EQ(Text(page, 19094), "316L");
}

// Values the bytes cannot carry are refused before anything is sent: a
// final assembly number above 16777215, a HART year past 2155, a factory
// year before 2000, a month or day of 0; the shared date check's literal
// messages stay.
TEST_P(ZomilV50Pages, InformationRefusesValuesThatWouldWrap) {
    const plat::HWND page = Entered(3, 2, 15004);
    ASSERT_TRUE(page);
    struct Case {
        int id;
        const char* text;
        std::string box;
    };
    const Case cases[] = {
        {15005, "16777216", Dict("INFOR_DLG_MSG_S3")}, {15006, "2156", Dict("INFOR_DLG_MSG_S4")},
        {15007, "1999", Dict("INFOR_DLG_MSG_S5")},     {2019, "0", Dict("INFOR_DLG_MSG_S5")},
        {15018, "00", Dict("INFOR_DLG_MSG_S5")},       {2015, "13", Dict("错误: 月份数据输入不合理!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string before = Text(page, c.id);
        Type(page, c.id, c.text);
        ExpectRefused(page, c.box);
        EXPECT_EQ(Text(page, c.id), c.text);
        Type(page, c.id, before);
    }
}

// Protected: the address combo and both buttons stay usable, every other
// control is not.
TEST_P(ZomilV50Pages, InformationProtected) {
    Zomil([](sim::ZomilV50Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Entered(3, 2, 15004);
    ASSERT_TRUE(page);
    for (int id : {15010, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {15004, 12087, 2016, 15007, 19096}) EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "zomilv50_information_protected");
}

// A write whose 18 is lost shows "send_failed", sends nothing after it and
// shows the device's tag again.
TEST_P(ZomilV50Pages, InformationFailingHalfway) {
    const plat::HWND page = Entered(3, 2, 15004);
    ASSERT_TRUE(page);
    Type(page, 15004, "OTHER");
    Type(page, 2014, "P1");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 18));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{18, 18, 18}));
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Text(page, 15004), "FT-501  ");
}

// The range page on the flow units: its write sends 49, then 35 and 15,
// never 132 or 14; a serial number above 16777215 is refused.
TEST_P(ZomilV50Pages, RangeWritesSerialThenRange) {
    const plat::HWND page = Entered(0, 1, 15004);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), "m3/h");
    EXPECT_EQ(Text(page, 15005), "m3/h");
    Screenshot(page, "zomilv50_range");
    Type(page, 15004, "16777216");
    ExpectRefused(page, Dict("RANGE_DLG_MSG_S0"));
    Type(page, 15004, "16777215");
    Type(page, 15015, "80");
    Type(page, 2013, "90");  // the sensor limits are not written here
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{49, 35, 15}));
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.state.sensorSerial, 16777215u);
        EXPECT_DOUBLE_EQ(d.state.upperRange, 80.0);
        EXPECT_DOUBLE_EQ(d.state.upperSensorLimitKpa, 100.0);
        return 0;
    });
    EXPECT_EQ(Text(page, 15015), "80.00000");
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
