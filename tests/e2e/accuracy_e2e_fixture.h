// The inspection page of a plug-in through the real program path: the page
// entered on the device, its tabs chosen, typed into and collected from the
// simulated transmitter's loop current.
#pragma once

#include <filesystem>
#include <string>

#include "accuracy_tabs.h"
#include "page_e2e_fixture.h"
#include "platform/ui_controls.h"

namespace inspecte2e {

// Parameter: the language; the model names the simulated device, the
// plug-in and its dictionary.
class InspectionPageTest : public pagee2e::PluginPageTest {
protected:
    explicit InspectionPageTest(std::string model) : PluginPageTest(std::move(model)) {}

    void SetUp() override {
        PluginPageTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy(std::filesystem::path(MARBOLT_APP_DIR) / "Template", folder.Dir() + "Template");
        // The tab's fixed pauses are the program's; the collects and the
        // device read are what the tests wait for.
        sim.SetTimeRunning(false);
    }

    // The page, entered, and its visible tab.
    plat::HWND OpenPage() {
        page = Open(kPage[0], kPage[1]);
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_TRUE(WaitFor(Settled));
        return VisibleTab();
    }
    plat::HWND VisibleTab() {
        for (plat::HWND h : plat::GetChildren(plat::GetDlgItem(page, kTabControl)))
            if (plat::IsWindowVisible(h)) return h;
        return nullptr;
    }
    // The tab, on the page entered once.
    plat::HWND OpenTab(const VTab& t) {
        v = &t;
        if (!page && !OpenPage()) return nullptr;
        EXPECT_TRUE(plat::test::SelectTab(plat::GetDlgItem(page, kTabControl), t.index));
        plat::test::Settle();
        return tab = VisibleTab();
    }
    plat::HWND Item(int id) { return plat::GetDlgItem(tab, id); }
    void Type(int id, const std::string& text) {
        plat::test::Settle();
        ASSERT_TRUE(plat::test::TypeText(Item(id), text)) << id;
    }
    void ChoosePoints(int n) { Select(tab, kPointCount, n - 2); }
    std::string VCell(int column, int row) { return Text(tab, v->grid[column][row]); }
    plat::HWND VItem(int column, int row) { return Item(v->grid[column][row]); }
    // Presses the collect button of a reading column and row with the
    // device's loop current at milliamps.
    void CollectV(int reading, int row, float milliamps) {
        Device([&](sim::MakerHartDevice& d) {
            d.state.fixedCurrentMa = milliamps;
            return 0;
        });
        Click(tab, v->collect[reading][row]);
    }
    // Types the open tab's fields and chooses three points: they spread
    // over the range 0 to 100, with the expected current in every column
    // that takes it, and open their rows alone.
    void TypeFieldsAndChooseThreePoints() {
        for (const TypedField& f : v->typed) Type(f.id, f.text);
        EXPECT_EQ(Text(tab, kAllowedError), Number(0.016));
        ChoosePoints(3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(VCell(0, r), plat::SafeFormat("%.03f", kPressures[r]));
            for (int c = 1; c < v->firstReading; ++c) EXPECT_EQ(VCell(c, r), Number(kOutputs[r])) << c;
            for (const auto& buttons : v->collect) EXPECT_TRUE(plat::IsWindowEnabled(Item(buttons[static_cast<size_t>(r)])));
        }
        EXPECT_FALSE(plat::IsWindowEnabled(VItem(0, 3)));
        EXPECT_FALSE(plat::IsWindowEnabled(Item(v->collect[0][3])));
    }
    // After loading a page kept with three points: the fields, the count
    // and the three rows are back, open; readings and later rows are empty.
    void ExpectThreePointsLoaded() {
        for (const TypedField& f : v->typed) EXPECT_EQ(Text(tab, f.id), f.text) << f.id;
        EXPECT_EQ(Text(tab, kAllowedError), Number(0.016));
        EXPECT_EQ(Text(tab, kPointCount), "3");
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < v->firstReading; ++c) {
                EXPECT_EQ(VCell(c, r), c == 0 ? plat::SafeFormat("%.03f", kPressures[r]) : Number(kOutputs[r])) << c << " " << r;
                EXPECT_TRUE(plat::IsWindowEnabled(VItem(c, r)));
            }
        EXPECT_TRUE(plat::IsWindowEnabled(Item(v->collect[1][2])));
        EXPECT_EQ(VCell(0, 3), "");
        EXPECT_FALSE(plat::IsWindowEnabled(VItem(0, 3)));
        EXPECT_FALSE(plat::IsWindowEnabled(Item(v->collect[0][3])));
        EXPECT_EQ(VCell(v->firstReading, 0), "");
    }
    // Collects every reading of the rows: [row][reading column].
    void CollectRows(const std::vector<std::vector<float>>& readings) {
        for (size_t r = 0; r < readings.size(); ++r)
            for (size_t k = 0; k < readings[r].size(); ++k) CollectV(static_cast<int>(k), static_cast<int>(r), readings[r][k]);
        EXPECT_EQ(VCell(v->firstReading, 1), Number(readings[1][0]));
    }
    std::string Number(double x) const { return plat::SafeFormat(v->decimals == 4 ? "%.04f" : "%.03f", x); }
    // The connected device's id as the report's default name carries it.
    std::string DeviceIdText() {
        return plat::SafeFormat("%06X", Device([](sim::MakerHartDevice& d) { return d.identity.deviceId; }));
    }

    // Three points over the range 0 to 100: pressures and expected currents.
    static constexpr double kPressures[] = {0, 50, 100};
    static constexpr double kOutputs[] = {4, 12, 20};

    plat::HWND page = nullptr;
    plat::HWND tab = nullptr;
    const VTab* v = nullptr;
};

}  // namespace inspecte2e
