// The PraxoT3 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated PraxoT3, finds its section in the link file, loads
// PraxoT3.so with the dynamic loader and shows eight groups in every
// language, the inspection page in group 5 among them; every page enters
// and reads the device.
#include <set>

#include "platform/ini.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

class PraxoT3Pages : public T4FamilyPageTest {
protected:
    PraxoT3Pages() : T4FamilyPageTest("PraxoT3") {}
};

TEST_P(PraxoT3Pages, TheTreeHasEightGroupsInEveryLanguage) {
    EXPECT_EQ(host::Global().modelName, "PraxoT3");
    e2e::ExpectPressureTree(host::Global().menu, [this](const std::string& key) { return Dict(key); });
    for (const std::string key : {"TREE_MENU_5_0", "TREE_MENU_7_2", "AUTOCONFIG_DLG_STATIC_S22"})
        EXPECT_FALSE(Dict(key).empty()) << key;
}

// Every page enters quietly on the simulated device and shows its values.
TEST_P(PraxoT3Pages, EveryPageEntersAndShowsTheDevice) {
    EnterQuietly({{0, 0, "range"},
                  {0, 1, "sensor_auto"},
                  {0, 2, "sensor_manual"},
                  {1, 0, "line_trim"},
                  {1, 1, "temp_trim"},
                  {1, 2, "user_trim"},
                  {2, 0, "sensor_trim"},
                  {2, 1, "current_trim"},
                  {3, 0, "basic_settings"},
                  {3, 1, "information"},
                  {5, 0, "inspection"},
                  {6, 0, "self_test"},
                  {7, 0, "additional_functions"},
                  {7, 1, "review"},
                  {7, 2, "clone"}},
                 std::string("praxot3_") + GetParam() + "_");
    // The monitor polls until another page is chosen.
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty() && !Text(monitor, 12070).empty(); }));
    Screenshot(monitor, std::string("praxot3_") + GetParam() + "_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    // The basic settings' cut-off state label and the information page's
    // long-tag label take PraxoT4's texts.
    EXPECT_EQ(Text(Open(3, 0), 17090), Dict("state") + ":");
    const plat::HWND infor = Open(3, 1);
    ASSERT_TRUE(infor);
    EXPECT_FALSE(Text(infor, 3017).empty());
    // No page asks for the pressure direction.
    for (const auto& r : sim.Requests())
        if (r.command == 202 || r.command == 201) { EXPECT_NE(r.data.size() > 2 ? r.data[2] : 0, 0xC0); }
}

// Both sensor pages offer the six sensor types with PraxoT2V0B's texts: the
// ceramic capacitor and the Pt1000 radios with their own keys.
TEST_P(PraxoT3Pages, SensorPagesOfferSixTypesWithTheirTexts) {
    for (int item : {1, 2}) {
        SCOPED_TRACE(item);
        const plat::HWND page = Open(0, item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor(Settled));
        EXPECT_EQ(Text(page, 25011), Dict("AUTOCONFIG_DLG_STATIC_S21"));
        EXPECT_EQ(Text(page, 25013), Dict("AUTOCONFIG_DLG_STATIC_S22"));
        EXPECT_EQ(Text(page, 25012), Dict("AUTOCONFIG_DLG_STATIC_S7"));
    }
    // On the automatic page the temperature mode opens the Pt100 sensor,
    // and the Pt1000 radio checks the Pt1000.
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    Click(page, 25001);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 25001), plat::BST_CHECKED);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 25012), plat::BST_CHECKED);
    Click(page, 25013);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 25013), plat::BST_CHECKED);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 25012), plat::BST_UNCHECKED);
}

// The sensor trim shows each trim by its flag: lower trim absent, upper and
// zero trim present; the additional functions show the LCD temperature
// display by bit 7 of the second flag byte and the custom unit of 239.
TEST_P(PraxoT3Pages, SensorTrimAndAdditionalFunctionsShowTheDevicesState) {
    T4([](sim::PraxoT4Device& d) {
        d.maker.trimFlags = 0x28;  // upper and zero trim
        d.maker.upper1 = 249.5f;
        d.maker.upper2 = 250.0f;
        d.maker.zeroShift = 0.25f;
        d.maker.trimDirections = 0x80;
        d.maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
        d.maker.customUnitFactor = 10.0f;
        d.t4.mediumDensity = 0.998f;
        return 0;
    });
    const plat::HWND trim = Open(2, 0);
    ASSERT_TRUE(trim);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(trim, 15015), Dict("not_trimed"));
    EXPECT_EQ(Text(trim, 19009), Dict("trimed"));
    EXPECT_EQ(Text(trim, 15009), Dict("trimed"));
    for (int id : {2015, 2014}) EXPECT_EQ(Text(trim, id), "") << id;
    const std::set<std::string> upper = {Text(trim, 2013), Text(trim, 15006)};
    EXPECT_EQ(upper, (std::set<std::string>{"249.500", "250.000"}));
    Screenshot(trim, std::string("praxot3_") + GetParam() + "_sensor_trim_values");

    const plat::HWND extra = Open(7, 0);
    ASSERT_TRUE(extra);
    ASSERT_TRUE(WaitFor([&] { return !Text(extra, 15006).empty() && Settled(); }));
    const plat::HWND combo = plat::GetDlgItem(extra, 2017);
    EXPECT_EQ(static_cast<int>(plat::ComboGetItemData(combo, plat::ComboGetCurSel(combo))), 1);
    EXPECT_EQ(plat::Trim(Text(extra, 15006)), "mbar");
    EXPECT_EQ(Text(extra, 2015), "0.998");
    EXPECT_EQ(Text(extra, 2014), "");
    Screenshot(extra, std::string("praxot3_") + GetParam() + "_additional_functions_values");
}

// The inspection page exists in every language; the tab chosen is kept
// under [TAB_PAGE] VALUE.
TEST_P(PraxoT3Pages, InspectionPageKeepsTheChosenTab) {
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const plat::HWND tabs = plat::GetDlgItem(page, 30087);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(plat::GetChildren(tabs).size(), 4u);
    ASSERT_TRUE(plat::test::SelectTab(tabs, 2));
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "TAB_PAGE", "VALUE"), "2");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Whether a UTF-8 text holds a Han character or CJK punctuation.
bool HasCjk(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (n == 3 && i + 2 < s.size()) {
            const unsigned cp = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                                (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
        }
        i += n;
    }
    return false;
}

// Every text shown by a window and its children.
void CollectShownTexts(plat::HWND w, std::vector<std::string>& out) {
    if (!plat::IsWindowVisible(w)) return;
    out.push_back(plat::Window::GetWindowText(w));
    for (plat::HWND c : plat::GetChildren(w)) CollectShownTexts(c, out);
}

// The inspection page's own Chinese texts show in the chosen language on
// screen: the title, the tab names and every tab's captions.
TEST_P(PraxoT3Pages, InspectionPageShowsTheChosenLanguage) {
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const plat::HWND tabs = plat::GetDlgItem(page, 30087);
    if (GetParam() == "CN") {
        EXPECT_EQ(Text(page, 3006), "精度测试");
        EXPECT_EQ(plat::TabGetItemText(tabs, 3), "模板3");
        return;
    }
    EXPECT_EQ(Text(page, 3006), Dict("精度测试"));
    EXPECT_EQ(plat::TabGetItemText(tabs, 3), Dict("模板3"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(plat::test::SelectTab(tabs, i));
        std::vector<std::string> texts = {plat::TabGetItemText(tabs, i)};
        CollectShownTexts(page, texts);
        for (const std::string& t : texts) EXPECT_FALSE(HasCjk(t)) << t;
    }
    Screenshot(page, std::string("praxot3_") + GetParam() + "_inspection_language");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT3Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
