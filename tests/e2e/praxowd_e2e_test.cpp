// The PraxoWD plug-in end to end: the host connects over a pseudo-terminal
// to the simulated temperature transmitter, finds its section in the link
// file and loads PraxoWD.so with the dynamic loader; its pages are driven
// as an engineer drives them, in Chinese, English and Russian.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>

#include "page_e2e_fixture.h"
#include "praxowd_device.h"

namespace pagee2e {
namespace {

class PraxoWDPages : public PluginPageTest {
protected:
    PraxoWDPages() : PluginPageTest("PraxoWD") {}
    template <class F>
    auto WD(F&& f) {
        return DeviceAs<sim::PraxoWDDevice>(std::forward<F>(f));
    }
    // Waits for the page's values and the end of its operation.
    plat::HWND Entered(int group, int item, int valueId) {
        const plat::HWND page = Open(group, item);
        if (!page || !WaitFor([&] { return !Text(page, valueId).empty() && Settled(); })) return nullptr;
        return page;
    }
    // What a click that sends something sent, in order, once its operation
    // has ended.
    std::vector<int> WriteAndLog(plat::HWND page, int button = 12060) {
        const size_t before = sim.Requests().size();
        Click(page, button);
        EXPECT_TRUE(WaitFor([&] { return sim.Requests().size() > before && Settled(); }));
        return CommandsSince(before);
    }
    void Choose(plat::HWND page, int id, const std::string& text) {
        AwaitSettled();
        ASSERT_TRUE(plat::test::SelectText(plat::GetDlgItem(page, id), text)) << text;
    }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
};

TEST_P(PraxoWDPages, TheTreeHasSevenGroups) {
    EXPECT_EQ(host::Global().modelName, "PraxoWD");
    e2e::ExpectTree(host::Global().menu, [this](const std::string& k) { return Dict(k); }, {2, 1, 2, 2, 1, 1, 1});
}

// Every page there is enters without a message and shows the device.
TEST_P(PraxoWDPages, EveryPageEntersQuietly) {
    EnterQuietly({{0, 0, "sensor"}, {0, 1, "range"}, {1, 0, "user_trim"}, {2, 0, "pv_offset"}, {2, 1, "current_trim"}, {3, 0, "basic_settings"}, {3, 1, "information"},
                  {5, 0, "self_test"}, {6, 0, "review"}},
                 "praxowd_");
}

TEST_P(PraxoWDPages, SensorPageShowsTheDeviceAndEnablesByTheSensorClass) {
    const plat::HWND page = Entered(0, 0, 15006);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), "PT100, a=385");
    EXPECT_EQ(Text(page, 15011), Dict("LIST2_1"));  // 3 wires
    EXPECT_EQ(Text(page, 15006), "-200.000");
    EXPECT_EQ(Text(page, 2013), "850.000");
    EXPECT_EQ(Text(page, 12061), "degC");
    EXPECT_TRUE(Enabled(page, 15011));
    EXPECT_FALSE(Enabled(page, 15004));  // 3 wires: no lead resistance
    EXPECT_FALSE(Enabled(page, 2017));
    Select(page, 15011, 0);  // 2 wires
    EXPECT_TRUE(Enabled(page, 15004));
    Choose(page, 15010, "T/C typ B");
    EXPECT_FALSE(Enabled(page, 15011));
    EXPECT_FALSE(Enabled(page, 15004));
    EXPECT_TRUE(Enabled(page, 2017));
    EXPECT_EQ(Text(page, 15006), "100.000");
    EXPECT_EQ(Text(page, 2013), "1820.000");
    Screenshot(page, "praxowd_sensor_thermocouple_chosen");
}

// A new sensor type: 145, every trim off (201 0x00 all zero, 0xFF), the
// unit that fits (44), then the limits and range again (14, 15).
TEST_P(PraxoWDPages, ANewSensorTypeSwitchesTheTrimsOffAndSetsItsUnit) {
    WD([](sim::PraxoWDDevice& d) {
        d.maker.trimFlags = 0x24;
        return 0;
    });
    const plat::HWND page = Entered(0, 0, 15006);
    ASSERT_TRUE(page);
    struct Case {
        const char* type;
        uint8_t code, unit;
    };
    for (const Case& c : {Case{"T/C typ K", 131, 32}, Case{"ohms 9000", 5, 37}, Case{"-120 ~ 120 (mV)", 136, 36}}) {
        SCOPED_TRACE(c.type);
        // The list names the millivolt range's unit in the chosen language.
        std::string shown = c.type;
        if (const size_t mv = shown.find("(mV)"); mv != std::string::npos) shown.replace(mv, 4, "(" + Dict("mV") + ")");
        Choose(page, 15010, shown);
        const size_t before = sim.Requests().size();
        ASSERT_EQ(WriteAndLog(page), (std::vector<int>{145, 201, 201, 44, 14, 15}));
        const auto log = sim.Requests();
        EXPECT_EQ(log[before + 1].data, (std::vector<uint8_t>{0x5A, 0xC3, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(log[before + 2].data[2], 0xFF);
        EXPECT_EQ(log[before + 3].data, std::vector<uint8_t>{c.unit});
        WD([&](sim::PraxoWDDevice& d) {
            EXPECT_EQ(d.wd.sensorType, c.code);
            EXPECT_EQ(d.maker.trimFlags, 0);
            EXPECT_EQ(d.state.rangeUnit, c.unit);
            return 0;
        });
        EXPECT_EQ(Text(page, 15010), shown);
    }
    Screenshot(page, "praxowd_sensor_written");
}

// Only the cold junction changed: one 145, nothing else; Enter without a
// change does nothing.
TEST_P(PraxoWDPages, OnlyTheChangedGroupIsWritten) {
    WD([](sim::PraxoWDDevice& d) {
        d.wd.sensorType = 131;
        return 0;
    });
    const plat::HWND page = Entered(0, 0, 15006);
    ASSERT_TRUE(page);
    const size_t quiet = sim.Requests().size();
    plat::SendMessage(page, marbolt::WM_PAGE_ENTERKEY);
    AwaitSettled();
    EXPECT_EQ(sim.Requests().size(), quiet);
    Select(page, 2017, 1);  // external
    EXPECT_EQ(WriteAndLog(page), std::vector<int>{145});
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.wd.coldJunction, 1);
        return 0;
    });
}

// A write-protected device leaves only Read usable; a lost reply in the
// middle of a type change stops the sequence with "send_failed".
TEST_P(PraxoWDPages, SensorPageProtectedAndFailingHalfway) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Entered(0, 0, 15006);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Enabled(page, 12059));
    for (int id : {15010, 15011, 15004, 2017, 12060}) EXPECT_FALSE(Enabled(page, id)) << id;
    WD([](sim::PraxoWDDevice& d) {
        d.state.writeProtect = 0;
        return 0;
    });
    WriteAndLog(page, 12059);
    ASSERT_TRUE(Enabled(page, 15010));
    Choose(page, 15010, "T/C typ J");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 44));
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::vector<int> sent = WriteAndLog(page);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 14), 0);
    EXPECT_EQ(sent.front(), 145);
}

// The other-resistor radio is as wide as its text in the language; the
// resistance edit and its unit keep their distance to it.
TEST_P(PraxoWDPages, LoopCurrentRadioFitsItsText) {
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    const plat::RECT radio = plat::GetWindowRectInParent(plat::GetDlgItem(page, 25002));
    const plat::RECT edit = plat::GetWindowRectInParent(plat::GetDlgItem(page, 15004));
    const plat::RECT ohm = plat::GetWindowRectInParent(plat::GetDlgItem(page, 3012));
    const int gap = edit.left - radio.right;
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 20);  // the template's few units, whatever the text's length
    EXPECT_GT(ohm.left, edit.right);
    EXPECT_LT(ohm.left - edit.right, 20);
}

// The range page is the shared one on the temperature units: a degF
// device shows its values as reported.
TEST_P(PraxoWDPages, RangePageShowsTheTemperatureUnits) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.rangeUnit = 33;
        return 0;
    });
    const plat::HWND page = Entered(0, 1, 15015);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), "degF");
    EXPECT_EQ(Text(page, 15015), "212.0000");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 6);
    // The limits belong to the sensor type: shown, not typed.
    for (int id : {15006, 2013}) EXPECT_TRUE(plat::EditIsReadOnly(plat::GetDlgItem(page, id))) << id;
    Screenshot(page, "praxowd_range_degf");
}

TEST_P(PraxoWDPages, BasicSettingsShowTheDeviceAndTheLinearOutput) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.transferFunction = 1;
        return 0;
    });
    const plat::HWND page = Entered(3, 0, 15006);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 15010), "degC");
    EXPECT_EQ(Text(page, 15005), "100.000");
    EXPECT_EQ(Text(page, 15006), "0.500");
    EXPECT_EQ(Text(page, 2014), Dict("LIST0_0"));  // linear, whatever the device says
    EXPECT_EQ(Text(page, 2013), "3.700");
    EXPECT_EQ(Text(page, 2018), "21.000");
    EXPECT_EQ(Text(page, 19092), Dict("LIST4_2"));
    EXPECT_EQ(Text(page, 2017), Dict("LIST1_1"));
    EXPECT_EQ(Text(page, 18226), "=  4 " + Dict("mA"));
    EXPECT_EQ(CommandsSince(0).back(), 189);
    Screenshot(page, "praxowd_basic_settings");
}

// Protection off goes first, on last; only the second line's decimals
// changed still sends all four LCD bytes.
TEST_P(PraxoWDPages, BasicSettingsWriteInTheDevicesOrder) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Entered(3, 0, 15006);
    ASSERT_TRUE(page);
    for (int id : {2017, 12059, 12060}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {15010, 15004, 15006, 19100, 2013, 19092, 19095, 19045}) EXPECT_FALSE(Enabled(page, id)) << id;
    Choose(page, 2017, Dict("LIST1_1"));
    // Changing only the protection and pressing Enter writes nothing.
    const size_t quiet = sim.Requests().size();
    plat::SendMessage(page, marbolt::WM_PAGE_ENTERKEY);
    AwaitSettled();
    EXPECT_EQ(sim.Requests().size(), quiet);
    EXPECT_EQ(WriteAndLog(page), std::vector<int>{169});
    ASSERT_TRUE(Enabled(page, 15006));
    Type(page, 15006, "1.5");
    Choose(page, 19095, "4");
    Choose(page, 2017, Dict("LIST1_0"));
    const size_t before = sim.Requests().size();
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{34, 165, 169}));
    const auto log = sim.Requests();
    EXPECT_EQ(log[before + 1].data, (std::vector<uint8_t>{2, 2, 1, 4}));
    EXPECT_EQ(log[before + 2].data, std::vector<uint8_t>{1});
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_NEAR(d.state.dampingSeconds, 1.5, 1e-6);
        EXPECT_EQ(d.maker.lcd[3], 4);
        EXPECT_EQ(d.state.writeProtect, 1);
        return 0;
    });
}

// The restore code in the damping (a fraction behind it) makes the device
// restart in silence: its note, and the write goes on with the rest.
TEST_P(PraxoWDPages, DampingServiceCodeIsNotedAndTheWriteGoesOn) {
    const plat::HWND page = Entered(3, 0, 15006);
    ASSERT_TRUE(page);
    Type(page, 15006, "3917.5");
    Choose(page, 19100, Dict("LIST5_1"));
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::vector<int> sent = WriteAndLog(page);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("BASIC_DLG_MSG_S3"));
    EXPECT_EQ(sent, (std::vector<int>{34, 163}));
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.maker.faultDirection, 1);
        return 0;
    });
}

// A write whose second request loses its answer stops there with
// "send_failed": the range reached the device, the currents did not.
TEST_P(PraxoWDPages, BasicSettingsWriteFailingHalfway) {
    const plat::HWND page = Entered(3, 0, 15006);
    ASSERT_TRUE(page);
    Type(page, 15005, "150");
    Type(page, 2013, "3.6");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 155));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{35, 155, 155, 155}));
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_DOUBLE_EQ(d.state.upperRange, 150.0);
        return 0;
    });
    Screenshot(page, "praxowd_basic_settings_send_failed");
}

// An unset date (day and month 0xFF) is replaced with today's on entry,
// tag and descriptor written back as they are; not while protected.
TEST_P(PraxoWDPages, InformationRepairsAnImpossibleDate) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.date = {0xFF, 0xFF, 124};
        return 0;
    });
    const plat::HWND page = Entered(3, 1, 15006);
    ASSERT_TRUE(page);
    const std::vector<int> sent = CommandsSince(0);
    ASSERT_EQ(std::count(sent.begin(), sent.end(), 18), 1);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    WD([&](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.state.date[0], tm.tm_mday);
        EXPECT_EQ(d.state.date[1], tm.tm_mon + 1);
        EXPECT_EQ(d.state.date[2], tm.tm_year);
        EXPECT_EQ(d.state.tag, "TT-101");
        EXPECT_EQ(d.state.descriptor, "TEMPERATURE");
        return 0;
    });
    EXPECT_EQ(Text(page, 15006), plat::SafeFormat("%04d", tm.tm_year + 1900));
    EXPECT_EQ(Text(page, 15004), "TT-101  ");  // 8 characters of Packed ASCII
    Screenshot(page, "praxowd_information");
}

TEST_P(PraxoWDPages, InformationLeavesTheDateOfAProtectedDevice) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.date = {0xFF, 0xFF, 124};
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Entered(3, 1, 15006);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 0u);
    const std::vector<int> sent = CommandsSince(0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 18), 0);
    // The long tag stays writable; everything else waits for the protection.
    EXPECT_TRUE(Enabled(page, 15007));
    for (int id : {15010, 15004, 15005, 2013, 15006, 2015, 15009, 2014, 12060}) EXPECT_FALSE(Enabled(page, id)) << id;
}

// Only the long tag: only 22, blank-padded to 32 bytes; Enter alone does
// not write it. Only the day: 18 with the tag and descriptor of the edits.
TEST_P(PraxoWDPages, InformationWritesOnlyWhatChanged) {
    const plat::HWND page = Entered(3, 1, 15006);
    ASSERT_TRUE(page);
    Type(page, 15007, "TT-101 NORTH");
    const size_t quiet = sim.Requests().size();
    plat::SendMessage(page, marbolt::WM_PAGE_ENTERKEY);
    AwaitSettled();
    EXPECT_EQ(sim.Requests().size(), quiet);
    EXPECT_EQ(WriteAndLog(page), std::vector<int>{22});
    const std::string padded = "TT-101 NORTH" + std::string(20, ' ');
    EXPECT_EQ(sim.Requests().back().data, std::vector<uint8_t>(padded.begin(), padded.end()));
    Type(page, 15004, "TT-9");
    Type(page, 15009, "07");
    EXPECT_EQ(WriteAndLog(page), std::vector<int>{18});
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.state.tag, "TT-9");
        EXPECT_EQ(d.state.date[0], 7);
        EXPECT_EQ(d.state.longTag.substr(0, 12), "TT-101 NORTH");
        return 0;
    });
}

// A two-digit year, a year past 2155 and an assembly number beyond 24 bits
// are refused with their message before anything is sent.
TEST_P(PraxoWDPages, InformationRefusesWhatTheDeviceCannotHold) {
    const plat::HWND page = Entered(3, 1, 15006);
    ASSERT_TRUE(page);
    struct Case {
        int id;
        const char* text;
        const char* key;
    };
    for (const Case& c : {Case{15006, "24", "INFOR_DLG_MSG_S0"}, Case{15006, "2156", "INFOR_DLG_MSG_S0"},
                          Case{15005, "16777216", "INFOR_DLG_MSG_S3"}}) {
        SCOPED_TRACE(c.text);
        WriteAndLog(page, 12059);  // the device's values back in the edits
        Type(page, c.id, c.text);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 5000))
            << Text(page, c.id) << " " << CommandsSince(before).size();
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(c.key));
        EXPECT_EQ(sim.Requests().size(), before);
    }
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.state.finalAssembly, 0x00A001u);
        return 0;
    });
}

// degF: 212 typed, variable 10 at 99.5 degC: the offset written is 0.5
// degC; the status follows the flags read again, and Cancel clears bit 5.
TEST_P(PraxoWDPages, PvOffsetIsWrittenInCelsiusAndCancelled) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.rangeUnit = 33;
        d.SetSensorTemperature(99.5);
        return 0;
    });
    const plat::HWND page = Entered(2, 0, 19011);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 19011), Dict("not_trimed"));
    EXPECT_EQ(Text(page, 19010), "");
    EXPECT_EQ(Text(page, 3008), "degF");
    Type(page, 19007, "212");
    plat::test::AnswerMessageBox(plat::IDYES);
    const size_t before = sim.Requests().size();
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{15, 33, 201, 202, 202}));
    const auto log = sim.Requests();
    EXPECT_EQ(log[before + 1].data, (std::vector<uint8_t>{10, 10, 10, 10}));
    EXPECT_EQ(std::vector<uint8_t>(log[before + 2].data.begin(), log[before + 2].data.begin() + 10),
              (std::vector<uint8_t>{0x5A, 0xC3, 0x20, 0, 0, 0, 0x3F, 0, 0, 0}));
    EXPECT_EQ(log[before + 4].data[2], 0x09);
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_FLOAT_EQ(d.wd.pvOffsetC, 0.5f);
        EXPECT_EQ(d.maker.trimFlags & 0x20, 0x20);
        return 0;
    });
    EXPECT_EQ(Text(page, 19011), Dict("trimed"));
    // The offset in degF is a difference: 0.9, not 32.9.
    EXPECT_EQ(WriteAndLog(page, 12059), (std::vector<int>{15, 202, 202}));
    EXPECT_EQ(Text(page, 19010), "0.900000");
    Screenshot(page, "praxowd_pv_offset");

    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(WriteAndLog(page, 2016), (std::vector<int>{201, 202, 201, 201, 202}));
    const auto cancel = sim.Requests();
    const auto& flags = cancel[cancel.size() - 3].data;
    EXPECT_EQ(flags[2], 0x00);
    EXPECT_EQ(flags[3], 0x00);  // 0x20 AND 0xDF
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x20, 0);
        return 0;
    });
    EXPECT_EQ(Text(page, 19011), Dict("not_trimed"));
}

// A typed text that is no number, or a declined question, sends nothing.
TEST_P(PraxoWDPages, PvOffsetRefusesWhatIsNoTemperature) {
    const plat::HWND page = Entered(2, 0, 19011);
    ASSERT_TRUE(page);
    for (const char* typed : {"", "12abc", "nan", "1e999"}) {
        SCOPED_TRACE(typed);
        plat::test::ClearRecords();
        Type(page, 19007, typed);
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("PVOFFSET_DLG_MSG_S1"));
        EXPECT_EQ(sim.Requests().size(), before);
    }
    plat::test::ClearRecords();
    Type(page, 19007, "25");
    plat::test::AnswerMessageBox(plat::IDNO);
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(sim.Requests().size(), before);
}

// Rows of the user trim: collected edit, standard edit.
constexpr int kCollected[] = {15004, 15005, 15006, 2013, 2014};
constexpr int kStandard[] = {19083, 17017, 17018, 17019, 17020};

// A degF user trim goes out in degC (each point with the unit byte 12),
// is switched on with its direction, stored (0xFB) and shows the echoed
// points in degF again; Read brings the table back.
TEST_P(PraxoWDPages, UserTrimInDegFGoesOutInCelsiusAndReadsBack) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.rangeUnit = 33;
        return 0;
    });
    const plat::HWND page = Entered(1, 0, 19034);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 19034), "degF");
    EXPECT_EQ(Text(page, 19032), Dict("not_calibrated"));
    Choose(page, 15010, "2");
    const char* collected[] = {"32.36", "211.64"};
    const char* standard[] = {"32", "212"};
    for (int i = 0; i < 2; ++i) {
        Type(page, kCollected[i], collected[i]);
        Type(page, kStandard[i], standard[i]);
    }
    plat::test::AnswerMessageBox(plat::IDYES);
    const size_t before = sim.Requests().size();
    EXPECT_EQ(WriteAndLog(page), (std::vector<int>{15, 202, 201, 201, 201, 201, 202, 201, 201, 201}));
    const auto log = sim.Requests();
    const auto& point = log[before + 5].data;
    ASSERT_EQ(point.size(), 20u);
    EXPECT_EQ((std::vector<uint8_t>{point[2], point[3], point[4], point[5], point[10], point[15]}),
              (std::vector<uint8_t>{0x05, 1, 0, 12, 12, 12}));
    EXPECT_EQ(log[before + 8].data[2], 0xFB);
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_NEAR(d.maker.user[0].first, 0.2f, 1e-4);
        EXPECT_NEAR(d.maker.user[1].first, 99.8f, 1e-4);
        EXPECT_NEAR(d.maker.user[1].second, 100.0f, 1e-4);
        EXPECT_EQ(d.maker.userPointCount, 2);
        EXPECT_EQ(d.maker.trimFlags & 0x04, 0x04);
        EXPECT_EQ(d.maker.trimDirections & 0x02, 0);
        return 0;
    });
    EXPECT_EQ(Text(page, kStandard[1]), "212.0000");
    EXPECT_EQ(Text(page, kCollected[1]), "211.6400");
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    EXPECT_EQ(Text(page, 19033), "2");
    EXPECT_EQ(WriteAndLog(page, 12059), (std::vector<int>{202, 202, 15, 202, 202}));
    EXPECT_EQ(Text(page, kCollected[0]), "32.36000");
    EXPECT_EQ(Text(page, 15010), "2");
    Screenshot(page, "praxowd_user_trim_degf");
}

// The popup polls variable 9 and shows it in the range unit: 25 degC in
// degF is 77.000; OK hands it to the row.
TEST_P(PraxoWDPages, UserTrimCollectsVariable9InTheRangeUnit) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.rangeUnit = 33;
        d.SetSensorTemperature(25.0);
        return 0;
    });
    const plat::HWND page = Entered(1, 0, 19034);
    ASSERT_TRUE(page);
    Choose(page, 15010, "3");
    Type(page, kStandard[0], "77");
    const size_t before = sim.Requests().size();
    std::string shown;
    // The first row's collect button and the popup's OK are both 2016.
    Collect(page, 2016, "praxowd_user_trim_popup", {},
            [&](plat::HWND popup) { shown = plat::GetDlgItemText(popup, 19090); }, 2016);
    EXPECT_EQ(shown, "77.000");
    EXPECT_EQ(Text(page, kCollected[0]), "77.00000");
    const auto log = sim.Requests();
    ASSERT_GT(log.size(), before);
    EXPECT_EQ(log[before].command, 33);
    EXPECT_EQ(log[before].data, (std::vector<uint8_t>{9, 9, 9, 9}));
}

// Falling collected values set the second flag's bit 1; unordered values
// and a value that is no number are refused before anything is sent.
TEST_P(PraxoWDPages, UserTrimChecksItsTable) {
    const plat::HWND page = Entered(1, 0, 19034);
    ASSERT_TRUE(page);
    Choose(page, 15010, "3");
    struct Case {
        const char *c0, *c1, *c2, *s0, *s1, *s2, *key;
        std::vector<int> sent = {15};  // only the unit read
    };
    const Case refused[] = {{"0.2", "50.1", "99.8", "0", "50", "50", "err_trim_value_sort"},
                            {"0.2", "50.1", "99.8", "0", "100", "50", "err_trim_value_sort"},
                            {"0.2", "nan", "99.8", "0", "50", "100", "err_col_value_sort", {}}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key);
        const char* texts[] = {c.c0, c.c1, c.c2, c.s0, c.s1, c.s2};
        for (int i = 0; i < 3; ++i) {
            Type(page, kCollected[i], texts[i]);
            Type(page, kStandard[i], texts[3 + i]);
        }
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(c.key));
        EXPECT_EQ(CommandsSince(before), c.sent);
    }
    const char* falling[] = {"99.8", "50.1", "0.2", "0", "50", "100"};
    for (int i = 0; i < 3; ++i) {
        Type(page, kCollected[i], falling[i]);
        Type(page, kStandard[i], falling[3 + i]);
    }
    plat::test::AnswerMessageBox(plat::IDYES);
    WriteAndLog(page);
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x02, 0x02);
        EXPECT_EQ(d.maker.userPointCount, 3);
        return 0;
    });
    // Cancel: the flags with bits 2 to 5 cleared, then the end of the sequence.
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(WriteAndLog(page, 12061), (std::vector<int>{202, 201, 201}));
    WD([](sim::PraxoWDDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3C, 0);
        return 0;
    });
}

// The monitor: codes 0, 1, 2, 4 then 3, 5, 6, 6 per cycle; the
// temperature row's label by the sensor class; a lost first request sends
// no second one and empties the values.
TEST_P(PraxoWDPages, MonitorPollsTwiceAPassAndLabelsByTheSensor) {
    WD([](sim::PraxoWDDevice& d) {
        d.wd.sensorType = 131;
        return 0;
    });
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 3018).empty(); }));
    EXPECT_EQ(Text(page, 24019), Dict("MONITOR_DLG_STATIC_S10"));
    EXPECT_EQ(Text(page, 12066), Dict("mA"));
    EXPECT_EQ(Text(page, 12063), "23.500");
    const auto log = sim.Requests();
    std::vector<std::vector<uint8_t>> polls;
    for (const auto& r : log)
        if (r.command == 33) polls.push_back(r.data);
    ASSERT_GE(polls.size(), 2u);
    EXPECT_EQ(polls[0], (std::vector<uint8_t>{0, 1, 2, 4}));
    EXPECT_EQ(polls[1], (std::vector<uint8_t>{3, 5, 6, 6}));
    Screenshot(page, "praxowd_monitor");
    MonitorSamples samples(page, {12063, 12065, 3018});
    const size_t before = sim.Requests().size();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 33));
    ASSERT_TRUE(WaitFor([&] { return samples.FirstFailed() != nullptr; }, 20000));
    for (const auto& [id, text] : samples.FirstFailed()->texts) EXPECT_EQ(text, "") << id;
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    const std::vector<int> sent = CommandsSince(before);
    // The lost request's three attempts, none of the second request.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ((std::vector<int>(sent.begin(), sent.begin() + 3)), (std::vector<int>{33, 33, 33}));
    const auto after = sim.Requests();
    if (after.size() > before + 3) { EXPECT_NE(after[before + 3].data, (std::vector<uint8_t>{3, 5, 6, 6})); }
}

// The review page shows the identity and settings; its entry reads 12
// steps' worth.
TEST_P(PraxoWDPages, ReviewShowsTheIdentityAndTheUserTrim) {
    WD([](sim::PraxoWDDevice& d) {
        d.maker.trimFlags = 0x04;
        d.maker.userPointCount = 3;
        return 0;
    });
    const plat::HWND page = Entered(6, 0, 17083);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3008), "60A7-60E7-0B0504-0E7D01");
    EXPECT_EQ(Text(page, 3010), "PraxoWD");
    EXPECT_EQ(Text(page, 3017), "0.4");
    EXPECT_EQ(Text(page, 15023), "TT-101  ");
    EXPECT_EQ(Text(page, 17078), "0.000 ~ 100.000 degC");
    EXPECT_EQ(Text(page, 17080), Dict("LIST1_1"));
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("REVIEW_DLG_MSG_S58") + ".\n", 3));
    Screenshot(page, "praxowd_review");
}

// A report's bytes with the moment it was saved masked.
std::string MaskedTime(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"), "YYYY-MM-DD hh:mm",
                              std::regex_constants::format_first_only);
}

class PraxoWDReport : public PraxoWDPages {
protected:
    // Saves the report as path from the review page; the message boxes
    // answered with OK.
    void Save(const std::string& path) {
        const plat::HWND page = Entered(6, 0, 17083);
        ASSERT_TRUE(page);
        plat::test::ClearRecords();
        if (path.empty()) plat::test::CancelFileDialog();
        else plat::test::AnswerFileDialog(path);
        // The question whether to replace a file, then a failure's message.
        if (fs::exists(path)) plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, 3001);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::FileDialogs().empty() && Settled(); }));
        plat::PumpMessages(100);
    }
    // The report against tests/data/praxowd_<name>_<language>.inf (time
    // masked; MARBOLT_UPDATE_GOLDEN rewrites it).
    void ExpectGolden(const std::string& path, const std::string& name) {
        const std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(bytes.find('\n') == std::string::npos || bytes[bytes.find('\n') - 1] == '\r', true);
        if (GetParam() == "RU") return;
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/praxowd_" + name + "_" + GetParam() + ".inf";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << MaskedTime(bytes);
        EXPECT_EQ(MaskedTime(bytes), ReadBytes(golden)) << golden;
    }
};

TEST_P(PraxoWDReport, TwoWireRtd) {
    WD([](sim::PraxoWDDevice& d) {
        d.wd.wiring = 2;
        d.wd.leadOhm = 1.5f;
        return 0;
    });
    const std::string path = folder.Dir() + "rtd.inf";
    Save(path);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "60A760E70B0E7D01");
    EXPECT_EQ(plat::test::MessageBoxes().size(), 0u);
    ExpectGolden(path, "rtd");
}

TEST_P(PraxoWDReport, Thermocouple) {
    WD([](sim::PraxoWDDevice& d) {
        d.wd.sensorType = 131;
        return 0;
    });
    const std::string path = folder.Dir() + "tc.inf";
    Save(path);
    ExpectGolden(path, "thermocouple");
}

// Two points of 0 and 100 degC in a degF device: 32.00000 and 212.0000.
TEST_P(PraxoWDReport, ActiveUserTrimInDegF) {
    WD([](sim::PraxoWDDevice& d) {
        d.state.rangeUnit = 33;
        d.maker.trimFlags = 0x24;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {0.0f, 0.0f};
        d.maker.user[1] = {100.0f, 100.0f};
        d.wd.pvOffsetC = 0.5f;
        return 0;
    });
    const std::string path = folder.Dir() + "trim.inf";
    Save(path);
    // 14 steps, one per point, one for the offset.
    const auto starts = ui.Of(host::kMsgProgressStart);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back().wParam, 17u);
    ExpectGolden(path, "user_trim_degf");
    EXPECT_NE(ReadBytes(path).find("32.00000   |   32.00000"), std::string::npos);
    EXPECT_NE(ReadBytes(path).find("212.0000   |   212.0000"), std::string::npos);
}

// Cancel creates nothing; a request that fails halfway says so and leaves
// the old file as it was.
TEST_P(PraxoWDReport, CancelOrAFailedRequestWritesNothing) {
    const std::string path = folder.Dir() + "old.inf";
    Save("");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(CommandsSince(0).back(), 202);  // the page's entry read, nothing after
    std::ofstream(path, std::ios::binary) << "old report";
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 162));
    Save(path);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() == 2 && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, Dict("send_failed"));
    EXPECT_EQ(ReadBytes(path), "old report");
    for (const auto& e : fs::directory_iterator(folder.Dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoWDReport, ::testing::Values("CN", "EN", "RU"));

INSTANTIATE_TEST_SUITE_P(Languages, PraxoWDPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
