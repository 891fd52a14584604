// The Tromek displacer plug-in end to end: the host connects over a
// pseudo-terminal to the simulated displacer transmitter, finds its section
// in the link file by the sub-device number of the maker's version block,
// loads Tromek.so with the dynamic loader and shows its eight groups in
// every language; the unload leaves no thread, window or module behind.
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class TromekPlugin : public PluginPageTest {
protected:
    TromekPlugin() : PluginPageTest("Tromek") {}
};

TEST_P(TromekPlugin, LoadsThroughTheLinkFileWithEightGroups) {
    EXPECT_EQ(host::Global().modelName, "Tromek");
    e2e::ExpectTree(host::Global().menu, [this](const std::string& key) { return Dict(key); },
                    {2, 1, 2, 3, 1, 1, 1, 2});
    for (int g = 0; g < 8; ++g) EXPECT_FALSE(Dict(plat::SafeFormat("TREE_MENU_%d", g)).empty()) << g;
    EXPECT_TRUE(e2e::LibraryMapped("Tromek.so"));
    EXPECT_TRUE(e2e::ModuleRegistered("Tromek"));
    for (plat::HWND h : plat::GetChildren(ui.view)) EXPECT_FALSE(plat::IsWindowVisible(h));

    host::UnloadDevicePlugin();
    EXPECT_FALSE(e2e::LibraryMapped("Tromek.so"));
    EXPECT_FALSE(e2e::ModuleRegistered("Tromek"));
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekPlugin, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
