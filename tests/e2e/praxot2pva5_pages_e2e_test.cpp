// The PraxoT2PVA5 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated PraxoT2PVA5, finds its section in the
// link file by the version byte 8 (SOFTVERSION=NEW), loads
// PraxoT2PVA5.so with the dynamic loader and shows its tree of fifteen
// pages in seven groups in every language; each page enters, reads the
// device and shows its values.
#include <algorithm>

#include "basic_page_labels.h"
#include "page_e2e_fixture.h"
#include "pva5_tree_pages.h"
#include "praxot2pva5_device.h"

namespace pagee2e {
namespace {

class PraxoT2PVA5Pages : public Pva5TreePagesTest {
protected:
    PraxoT2PVA5Pages() : Pva5TreePagesTest("PraxoT2PVA5") {}
    template <class F>
    auto PVA5(F&& f) {
        return DeviceAs<sim::PraxoT2PVA5Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT2PVA5Pages, TheTreeHasSevenGroupsWithoutTheInspectionPage) {
    EXPECT_EQ(host::Global().modelName, "PraxoT2PVA5");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
    for (const std::string key : {"TREE_MENU_6_0", "TREE_MENU_7_2"}) EXPECT_FALSE(Dict(key).empty()) << key;
    // {7, 0} has no page: choosing it shows none.
    EXPECT_EQ(ChooseInTree(7, 0), nullptr);
}

TEST_P(PraxoT2PVA5Pages, EveryPageEntersQuietlyAndShowsTheDevicesValues) {
    EnterQuietly(TreePages(), "praxot2pva5_");
    const plat::HWND basic = Open(3, 0);
    ASSERT_TRUE(basic);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(basic, 15005), "100.000");
    EXPECT_EQ(Text(basic, 15010), "kPa");
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(plat::Trim(Text(info, 15007)), "PT-2P5 SIMULATED T2PVA5");
    EXPECT_EQ(plat::GetDlgItem(info, 12087), nullptr);
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));
    Screenshot(monitor, "praxot2pva5_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

// The saturation-high current is edit 2018 on this model's page; typed
// there it goes out with the other three currents in one 155.
TEST_P(PraxoT2PVA5Pages, TheSaturationHighCurrentIsWrittenFromEdit2018) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2018).empty() && Settled(); }));
    EXPECT_EQ(plat::GetDlgItem(page, 2022), nullptr);
    EXPECT_EQ(Text(page, 2018), "20.500");
    Type(page, 2018, "20.8");
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 155), 1);
    PVA5([](sim::PraxoT2PVA5Device& d) {
        EXPECT_FLOAT_EQ(d.maker.saturationHighMa, 20.8f);
        EXPECT_FLOAT_EQ(d.maker.alarmHighMa, 21.0f);
        return 0;
    });
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The temperature correction goes out in the device's sensor temperature
// unit, and the label beside it names that unit, not a fixed degC.
TEST_P(PraxoT2PVA5Pages, TheTemperatureCorrectionShowsTheUnitItIsWrittenIn) {
    sim.SetTimeRunning(false);
    PVA5([](sim::PraxoT2PVA5Device& d) { return d.state.temperatureUnit = sim::unit::kDegF; });
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15026).empty() && Settled(); }));
    EXPECT_NE(Text(page, 15026), "degC");
    EXPECT_NE(Text(page, 15026).find('F'), std::string::npos) << Text(page, 15026);
    Type(page, 2014, "1.5");
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    const auto log = sim.Requests();
    const auto correction = std::find_if(log.begin() + static_cast<long>(before), log.end(), [](const auto& r) {
        return r.command == 167 && r.data.size() >= 6 && r.data[0] == 0x20;  // the correction
    });
    ASSERT_NE(correction, log.end());
    EXPECT_EQ(correction->data[1], sim::unit::kDegF);
    Screenshot(page, "praxot2pva5_additional_functions_degf");
}

TEST_P(PraxoT2PVA5Pages, TheBasicSettingsLabelsNameTheirRows) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ExpectBasicPageLabels(page, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2PVA5Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
