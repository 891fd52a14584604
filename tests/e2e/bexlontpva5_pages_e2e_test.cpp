// The BexlonTPVA5 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated BexlonTPVA5, finds its section in the
// link file by the version byte 8, loads BexlonTPVA5.so with the dynamic
// loader and shows OmbekVA5's pages without the wireless module in
// PraxoT2PVA5's tree in every language; its acquisition interval is one byte.
#include <algorithm>

#include "ombekva5_device.h"
#include "basic_page_labels.h"
#include "page_e2e_fixture.h"
#include "pva5_tree_pages.h"

namespace pagee2e {
namespace {

constexpr int kInterval = 2016, kLcdTemperature = 2017, kWrite = 12060;

class BexlonTPVA5Pages : public Pva5TreePagesTest {
protected:
    BexlonTPVA5Pages() : Pva5TreePagesTest("BexlonTPVA5") {}
    template <class F>
    auto Bexlon(F&& f) {
        return DeviceAs<sim::OmbekVA5Device>(std::forward<F>(f));
    }
};

TEST_P(BexlonTPVA5Pages, TheTreeIsPraxoT2PVA5sWithoutTheWirelessPage) {
    EXPECT_EQ(host::Global().modelName, "BexlonTPVA5");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
    // The clone page is at {6, 2}; OmbekVA5's {6, 3} has no page.
    EXPECT_EQ(ChooseInTree(6, 3), nullptr);
    const plat::HWND clone = Open(6, 2);
    ASSERT_TRUE(clone);
    EXPECT_TRUE(plat::GetDlgItem(clone, 19046));
}

TEST_P(BexlonTPVA5Pages, EveryPageEntersQuietly) {
    EnterQuietly(TreePages(), "bexlontpva5_");
    // No wireless request and no long tag ever went out.
    for (const auto& r : sim.Requests()) {
        EXPECT_NE(r.command, 20);
        if ((r.command == 166 || r.command == 202) && !r.data.empty()) {
            EXPECT_FALSE(r.data[r.command == 202 ? 2 : 0] >= 0x33 && r.data[r.command == 202 ? 2 : 0] <= 0x3B);
        }
    }
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));
    Screenshot(monitor, "bexlontpva5_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

// The interval travels as one byte; one that does not fit is refused before
// anything is sent; the LCD temperature display is on or off.
TEST_P(BexlonTPVA5Pages, TheIntervalIsOneByteAndOneThatDoesNotFitIsRefused) {
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kInterval).empty() && Settled(); }));
    EXPECT_EQ(Text(page, kInterval), "60");
    // The seconds of the interval: "S" as the device's documents write it.
    EXPECT_EQ(Text(page, 15027), std::string(GetParam()) == "RU" ? "с" : "S");
    const plat::HWND lcd = plat::GetDlgItem(page, kLcdTemperature);
    ASSERT_EQ(plat::ComboGetCount(lcd), 2);
    EXPECT_EQ(plat::ComboGetItemData(lcd, 0), 1);
    EXPECT_EQ(plat::ComboGetItemData(lcd, 1), 0);

    Type(page, kInterval, "200");
    size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    sim::Bytes expected(20, 0);
    expected[0] = 0x5A;
    expected[1] = 0xC3;
    expected[2] = 0x32;
    expected[3] = 200;
    EXPECT_EQ(DataSince(before, 201), (std::vector<sim::Bytes>{expected}));
    EXPECT_EQ(Bexlon([](sim::OmbekVA5Device& d) { return d.acquisitionIntervalS; }), 200);
    EXPECT_EQ(Text(page, kInterval), "200");

    // 300 s would be cut to 44 s by a one-byte field: refused instead.
    for (const char* typed : {"300", "1"}) {
        SCOPED_TRACE(typed);
        Type(page, kInterval, typed);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        before = sim.Requests().size();
        Click(page, kWrite);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("EXFUNC_DLG_MSG_INTERVAL"));
        EXPECT_TRUE(CommandsSince(before).empty());
    }
    EXPECT_EQ(Bexlon([](sim::OmbekVA5Device& d) { return d.acquisitionIntervalS; }), 200);

    // The LCD display on, and an unanswered write keeps what was typed.
    Type(page, kInterval, "200");
    Select(page, kLcdTemperature, 0);  // on
    before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{167}));
    Type(page, kInterval, "90");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 201));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Text(page, kInterval), "90");
    Screenshot(page, "bexlontpva5_additional_functions_values");
}

// Code 210 is no transfer function of this model: the list shows nothing.
TEST_P(BexlonTPVA5Pages, APolynomialCodeReadsAsAnEmptyTransferFunction) {
    Bexlon([](sim::OmbekVA5Device& d) {
        d.state.transferFunction = 210;
        return 0;
    });
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15005).empty() && Settled(); }));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15011)), 2);
    EXPECT_EQ(Text(page, 15011), "");
    EXPECT_EQ(plat::GetDlgItem(page, 3021), nullptr);
}

TEST_P(BexlonTPVA5Pages, TheBasicSettingsLabelsNameTheirRows) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ExpectBasicPageLabels(page, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, BexlonTPVA5Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
