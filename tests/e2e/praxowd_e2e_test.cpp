// The PraxoWD plug-in end to end: the host connects over a pseudo-terminal
// to the simulated temperature transmitter, finds its section in the link
// file and loads PraxoWD.so with the dynamic loader; its pages are driven
// as an engineer drives them, in Chinese, English and Russian.
#include <algorithm>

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
    EnterQuietly({{0, 0, "sensor"}, {0, 1, "range"}, {2, 1, "current_trim"}, {5, 0, "self_test"}}, "praxowd_");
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
        Choose(page, 15010, c.type);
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
        EXPECT_EQ(Text(page, 15010), c.type);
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
    Screenshot(page, "praxowd_range_degf");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoWDPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
