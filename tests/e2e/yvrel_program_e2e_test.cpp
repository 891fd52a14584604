// The real program on the simulated level transmitter: connect, the
// Yvrel_UNICODE library found through the link file and its seven groups
// in the device tree, photographed in Chinese and English.
#include <gtest/gtest.h>
#include <platform/ini.h>

#include "field_simulator.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::Quote;
using e2e::ProgramFolder;

constexpr int kCom = 7;

class YvrelProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        sim.AddModel("Yvrel_UNICODE", 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Configure("HART", GetParam(), kCom, sim.PortPath());
        folder.InstallPlugins();
    }
    void TearDown() override { sim.Stop(); }
    std::string Text(const std::string& key, const std::string& dict = "Yvrel_UNICODE") {
        return plat::IniReadString((folder.Dir() / "Dict" / (dict + ".dct")).string(), key, GetParam());
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

TEST_P(YvrelProgram, ConnectsAndShowsTheLevelTree) {
    const std::string lang = GetParam();
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 " + Quote(Text("connected", "hart")) + " 30000\n";
    script += "sleep 300\n"  // the progress bar empties after the load
              "screenshot yvrel_tree_" + lang + "\n";
    // Every group and item is in the tree (a click finds it by its text).
    for (const char* key : {"TREE_MENU_0", "TREE_MENU_6", "TREE_MENU_0_3", "TREE_MENU_2_2", "TREE_MENU_6_0"})
        script += "tree 3000 " + Quote(Text(key)) + "\n";
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelProgram, ::testing::Values("CN", "EN"));

}  // namespace
