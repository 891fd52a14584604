// The QuiloPVA5 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated QuiloPVA5, finds its section in the link
// file, loads QuiloPVA5.so with the dynamic loader and shows PraxoT2PVA5's
// tree of fifteen pages in every language; the basic settings page carries
// the polynomial transfer function and its four coefficients.
#include <algorithm>
#include <map>

#include "basic_page_labels.h"
#include "page_e2e_fixture.h"
#include "pva5_tree_pages.h"
#include "quilopva5_device.h"

namespace pagee2e {
namespace {

constexpr int kTransfer = 15011, kRead = 12059, kWrite = 12060, kGroup = 3021;
constexpr int kA[] = {15015, 15016, 15017, 15018};

class QuiloPVA5Pages : public Pva5TreePagesTest {
protected:
    explicit QuiloPVA5Pages(const std::string& device = "QuiloPVA5") : Pva5TreePagesTest("QuiloPVA5", device) {}
    template <class F>
    auto Quilo(F&& f) {
        return DeviceAs<sim::QuiloPVA5Device>(std::forward<F>(f));
    }
    static bool Shown(plat::HWND page, int id) {
        return (plat::GetWindowStyle(plat::GetDlgItem(page, id)) & plat::WS_VISIBLE) != 0;
    }
    // Whether the ten polynomial controls all show (1), all hide (0), or differ (-1).
    static int Polynomial(plat::HWND page) {
        const int ids[] = {kGroup, 12084, 12085, 12086, 12087, 12088, 15015, 15016, 15017, 15018};
        int shown = 0;
        for (int id : ids) shown += Shown(page, id);
        return shown == 10 ? 1 : shown == 0 ? 0 : -1;
    }
    static sim::Bytes Block(std::initializer_list<float> a) {
        sim::Bytes b{0x7E, 0x5C};
        for (float v : a) sim::PutFloat(b, v);
        return b;
    }
    int SelectCode(plat::HWND page, int code) {
        const plat::HWND combo = plat::GetDlgItem(page, kTransfer);
        for (int i = 0; i < plat::ComboGetCount(combo); ++i)
            if (static_cast<int>(plat::ComboGetItemData(combo, i)) == code) {
                Select(page, kTransfer, i);
                return i;
            }
        ADD_FAILURE() << "no entry with code " << code;
        return -1;
    }
};

class QuiloPVA5Polynomial : public QuiloPVA5Pages {
protected:
    QuiloPVA5Polynomial() : QuiloPVA5Pages("QuiloPVA5Trimmed") {}
};

TEST_P(QuiloPVA5Pages, TheTreeIsPraxoT2PVA5s) {
    EXPECT_EQ(host::Global().modelName, "QuiloPVA5");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
    EXPECT_EQ(ChooseInTree(7, 0), nullptr);
}

TEST_P(QuiloPVA5Pages, EveryPageEntersQuietly) {
    EnterQuietly(TreePages(), "quilopva5_");
    // The information page has no long tag, and the long tag is never asked for.
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(plat::GetDlgItem(info, 15007), nullptr);
    for (int c : CommandsSince(0)) EXPECT_NE(c, 20);
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));
    Screenshot(monitor, "quilopva5_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

// A linear device: four transfer functions, the group hidden until the
// polynomial is chosen, and the coefficients written only when one changed.
TEST_P(QuiloPVA5Pages, ChoosingThePolynomialShowsTheGroupAndOneChangedCoefficientWritesAllFour) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15005).empty() && Settled(); }));
    const plat::HWND combo = plat::GetDlgItem(page, kTransfer);
    ASSERT_EQ(plat::ComboGetCount(combo), 4);
    const char* keys[] = {"LIST2_0", "LIST2_1", "LIST2_2", "LIST2_3"};
    const int codes[] = {0, 1, 2, 210};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plat::ComboGetItemData(combo, i), static_cast<intptr_t>(codes[i])) << i;
        EXPECT_EQ(plat::ComboGetLBText(combo, i), Dict(keys[i])) << i;
    }
    EXPECT_EQ(Polynomial(page), 0);
    // The coefficient read ends the page's read.
    const auto reads = DataSince(0, 239);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], (sim::Bytes{0x7E, 0x5C}));
    EXPECT_EQ(Text(page, kA[1]), "1.00000");

    // The choice shows and hides the group at once, and the square-root
    // mode follows: off for linear only.
    SelectCode(page, 210);
    EXPECT_EQ(Polynomial(page), 1);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));
    SelectCode(page, 0);
    EXPECT_EQ(Polynomial(page), 0);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));
    SelectCode(page, 2);
    EXPECT_EQ(Polynomial(page), 0);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));
    // Written without a coefficient touched: no 238.
    size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{47}));
    EXPECT_EQ(Quilo([](sim::QuiloPVA5Device& d) { return d.state.transferFunction; }), 2);

    SelectCode(page, 210);
    Screenshot(page, "quilopva5_basic_polynomial_chosen");
    Type(page, kA[2], "0.5");
    before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{47, 238}));
    EXPECT_EQ(DataSince(before, 238), (std::vector<sim::Bytes>{Block({0.0f, 1.0f, 0.5f, 0.0f})}));
    const auto a = Quilo([](sim::QuiloPVA5Device& d) { return d.coefficients; });
    EXPECT_FLOAT_EQ(a[2], 0.5f);
    EXPECT_FLOAT_EQ(a[1], 1.0f);
    EXPECT_EQ(Polynomial(page), 1);
    EXPECT_EQ(Text(page, kA[2]), "0.500000");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The coefficients go between the square-root mode and the fault current;
// an unanswered 238 stops the write there with send_failed: what follows
// is never sent.
TEST_P(QuiloPVA5Pages, TheCoefficientsGoAfterTheSquareRootModeAndAFailedSendStopsThere) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15005).empty() && Settled(); }));
    SelectCode(page, 210);
    Select(page, 19099, 1);
    Select(page, 19100, 1);
    Type(page, kA[0], "150");
    size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{47, 167, 238, 163}));
    EXPECT_EQ(Text(page, kA[0]), "150.0000");

    Type(page, kA[3], "-1");
    Select(page, 19100, 0);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 238));
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{238, 238, 238}));  // 163 never sent
    EXPECT_EQ(Quilo([](sim::QuiloPVA5Device& d) { return d.maker.faultDirection; }), 1);
    // What was typed stays for the next try.
    EXPECT_EQ(Text(page, kA[3]), "-1");
}

// A device on the polynomial opens the page with the group and its values.
TEST_P(QuiloPVA5Polynomial, ADeviceOnThePolynomialOpensWithTheGroupFilled) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kA[0]).empty() && Settled(); }));
    EXPECT_EQ(Polynomial(page), 1);
    EXPECT_EQ(Text(page, kTransfer), Dict("LIST2_3"));
    EXPECT_EQ(Text(page, kA[0]), "1.00000");
    EXPECT_EQ(Text(page, kA[1]), "0.200000");
    EXPECT_EQ(Text(page, kA[2]), "-2.00000");
    EXPECT_EQ(Text(page, kA[3]), "0.000");
    Screenshot(page, "quilopva5_basic_polynomial");
    // Read reads the coefficients again.
    const size_t before = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(DataSince(before, 239).size(), 1u);
    // Another transfer function hides the group; a failed read keeps it as it was.
    SelectCode(page, 1);
    EXPECT_EQ(Polynomial(page), 0);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The sensor pages keep this model's narrower fields (89 dialog units)
// and their temperature-sensor label; the additional functions name the
// sensor temperature unit's row.
TEST_P(QuiloPVA5Pages, TheSensorPagesHaveTheirOwnWidthsAndLabels) {
    const std::map<std::string, std::pair<std::string, std::string>> texts = {
        {"CN", {"温度传感器:", "传感器温度单位:"}},
        {"EN", {"Temperature sensor:", "Temperature unit:"}},
        {"RU", {"Датчик температуры:", "Единица температуры:"}}};
    const auto& [sensorLabel, unitLabel] = texts.at(GetParam());
    struct Page {
        int item;
        std::vector<int> fields;
        int label;
    };
    for (const Page& p : {Page{1, {2013, 2014, 2015, 12087}, 3017}, Page{2, {15011, 2013, 2017, 12087}, 3014}}) {
        SCOPED_TRACE(p.item);
        const plat::HWND page = Open(0, p.item);
        ASSERT_TRUE(page);
        for (int id : p.fields) {
            const plat::RECT r = plat::Window::GetWindowRect(plat::GetDlgItem(page, id));
            EXPECT_EQ(r.right - r.left, plat::DuToPixelsX(89)) << id;
        }
        EXPECT_EQ(Text(page, p.label), sensorLabel);
        EXPECT_EQ(plat::test::CutTexts(page), std::vector<std::string>{});
    }
    const plat::HWND functions = Open(6, 0);
    ASSERT_TRUE(functions);
    EXPECT_EQ(LabelBeside(functions, 12058), unitLabel);
}

TEST_P(QuiloPVA5Pages, TheBasicSettingsLabelsNameTheirRows) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ExpectBasicPageLabels(page, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, QuiloPVA5Pages, ::testing::Values("CN", "EN", "RU"));
INSTANTIATE_TEST_SUITE_P(Languages, QuiloPVA5Polynomial, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
