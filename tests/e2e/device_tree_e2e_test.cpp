// The device tree of the real program with the PraxoP plug-in on the
// simulated transmitter: the item the tree shows selected is always the page
// the view shows, whether it was chosen by a click on its label, at the
// right end of its row or by the keyboard; a group has no page and is not
// left selected.
#include <gtest/gtest.h>
#include <platform/ini.h>
#include <platform/ui_test.h>

#include "field_simulator.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::Quote;
using e2e::ProgramFolder;

constexpr int kCom = 7;

class DeviceTree : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        sim.AddModel("PraxoP", 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Configure("HART", GetParam(), kCom, sim.PortPath());
        folder.InstallPlugins();
    }
    void TearDown() override { sim.Stop(); }

    std::string Text(const std::string& key, const std::string& dict = "PraxoP") {
        return plat::IniReadString((folder.Dir() / "Dict" / (dict + ".dct")).string(), key, GetParam());
    }
    // The tree shows item and the view its page (title control 3006).
    std::string Shows(const std::string& itemKey, const std::string& titleKey) {
        return "wait-tree 3000 " + Quote(Text(itemKey)) + "\n" +
               "wait-text 3006 " + Quote(Text(titleKey) + ":") + "\n";
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

TEST_P(DeviceTree, TheSelectedItemIsAlwaysThePageShown) {
    const std::string lang = GetParam();
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 " + Quote(Text("connected", "hart")) + " 30000\n"
                         "expect-tree 3000 \"\"\n";
    // Far right of a short label: the item is selected and its page shown.
    script += "tree 3000 " + Quote(Text("TREE_MENU_6_0")) + " row-end\n" + Shows("TREE_MENU_6_0", "SELFTST_DLG_TITLE") +
              "screenshot device_tree_row_end_" + lang + "\n";
    // A group has no page: clicking its row keeps the page and its item.
    script += "tree 3000 " + Quote(Text("TREE_MENU_7")) + " row-end\n" +
              "tree 3000 " + Quote(Text("TREE_MENU_5")) + "\n" + Shows("TREE_MENU_6_0", "SELFTST_DLG_TITLE");
    // The keyboard passes over a group title the way it moves.
    script += "key down 3000\n" + Shows("TREE_MENU_7_0", "EXFUNC_DLG_TITLE") +
              // the entry read has finished once its values show
              "wait-text 2015 \"1.000\" 20000\n"
              "key up 3000\n" + Shows("TREE_MENU_6_0", "SELFTST_DLG_TITLE");
    // Home selects the root, which brings the home page back.
    script += "key home 3000\n"
              "wait-visible 1023\n";
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceTree, ::testing::Values("EN", "RU"));

}  // namespace
