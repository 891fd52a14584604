// The real program, headless, with the installed link file and plug-ins, on
// HART devices of other manufacturers: each gets the Normal plug-in (by its
// own section, or an unlisted identity by the link file's default), its
// tree in the chosen language and its basic settings page; nothing of the
// maker's is ever asked.
#include <gtest/gtest.h>
#include <platform/ini.h>

#include "field_simulator.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::ProgramFolder;
using e2e::Quote;

constexpr int kCom = 9;

struct GenericCase {
    const char* model;
    const char* lang;
    const char* root;  // the tree root after the mode's text
    const char* tag;       // as the basic settings page shows it
    const char* identity;  // as the review page shows it
};

void PrintTo(const GenericCase& c, std::ostream* os) { *os << c.model << " " << c.lang; }

class NormalPlugin : public ::testing::TestWithParam<GenericCase> {
protected:
    void TearDown() override { sim.Stop(); }
    std::string Text(const std::string& key, const std::string& dict = "Normal") {
        return plat::IniReadString((folder.Dir() / "Dict" / (dict + ".dct")).string(), key, GetParam().lang);
    }
    sim::FieldSimulator sim;
    ProgramFolder folder;
};

TEST_P(NormalPlugin, TheDeviceGetsTheNormalTreeAndItsPages) {
    const GenericCase& c = GetParam();
    sim.AddModel(c.model, 0);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    folder.Configure("HART", c.lang, kCom, sim.PortPath());
    folder.InstallPlugins();
    const std::string shot = std::string(c.model) + "_" + c.lang;
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 " + Quote(Text("connected", "hart")) + " 30000\n"
                         "sleep 300\n"
                         "screenshot normal_home_" + shot + "\n";
    // The group titles (no page behind them), then the review page and the
    // basic settings page, each once its entry read has shown the device.
    for (const char* key : {"TREE_MENU_0", "TREE_MENU_1", "TREE_MENU_2"}) script += "tree 3000 " + Quote(Text(key)) + "\n";
    script += "tree 3000 " + Quote(Text("TREE_MENU_0_0")) + "\n"
              "wait-text 3008 " + Quote(c.identity) + " 30000\n"
              "sleep 300\n"
              "screenshot normal_review_" + shot + "\n"
              "tree 3000 " + Quote(Text("TREE_MENU_0_1")) + "\n"
              "wait-text 2014 " + Quote(c.tag) + " 30000\n"
              "expect-text 3006 " + Quote(Text("BASIC_DLG_TITLE") + ":") + "\n"
              "screenshot normal_basic_" + shot + "\n"
              "tree 3000 " + Quote(" " + Text("hart_dev", "hart") + c.root) + "\n"
              "wait-visible 1023 10000\n";
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    for (const auto& request : sim.Requests()) EXPECT_LT(request.command, 128) << "a maker command was sent";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, NormalPlugin,
    ::testing::Values(GenericCase{"Hart5Generic", "CN", "(0026-0003-000200)", "PT-205  ", "0026-0003-02-001234"},
                      GenericCase{"Hart5Generic", "EN", "(0026-0003-000200)", "PT-205  ", "0026-0003-02-001234"},
                      GenericCase{"Hart5Generic", "RU", "(0026-0003-000200)", "PT-205  ", "0026-0003-02-001234"},
                      GenericCase{"Hart6Generic", "EN", "(0037-000B-001300)", "PT-606  ", "0037-000B-13-00A616"},
                      GenericCase{"Hart7Generic", "EN", "(0048-E2B7-002100)", "FT-707  ", "0048-E2B7-21-07B707"},
                      // No section names it: the link file's default serves it.
                      GenericCase{"HartUnlisted", "EN", "(0051-E101-002100)", "FT-707  ", "0051-E101-21-051E01"}),
    [](const auto& info) { return std::string(info.param.model) + "_" + info.param.lang; });

}  // namespace
