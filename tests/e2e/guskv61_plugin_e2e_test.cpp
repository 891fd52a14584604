// The GuskV61 level plug-in end to end: the host connects over a
// pseudo-terminal to the simulated transmitter, finds its section in the
// link file by the sub-device id of the maker's version block, loads
// GuskV61.so with the dynamic loader and shows its seven groups in every
// language; the unload leaves no thread, window or module behind.
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class GuskV61Plugin : public PluginPageTest {
protected:
    GuskV61Plugin() : PluginPageTest("GuskV61") {}
};

TEST_P(GuskV61Plugin, LoadsThroughTheLinkFileWithSevenGroups) {
    EXPECT_EQ(host::Global().modelName, "GuskV61");
    e2e::ExpectTree(host::Global().menu, [this](const std::string& key) { return Dict(key); }, {3, 2, 3, 2, 1, 1, 2});
    for (int g = 0; g < 7; ++g) EXPECT_FALSE(Dict(plat::SafeFormat("TREE_MENU_%d", g)).empty()) << g;
    EXPECT_TRUE(e2e::LibraryMapped("GuskV61.so"));
    EXPECT_TRUE(e2e::ModuleRegistered("GuskV61"));
    host::UnloadDevicePlugin();
    EXPECT_FALSE(e2e::LibraryMapped("GuskV61.so"));
    EXPECT_FALSE(e2e::ModuleRegistered("GuskV61"));
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Plugin, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
