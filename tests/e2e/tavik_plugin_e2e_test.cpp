// The Tavik_UNICODE capacitive plug-in end to end: the host connects over
// a pseudo-terminal to the simulated capacitive transmitter, finds its
// section in the link file, loads Tavik_UNICODE.so with the dynamic loader
// and shows its seven groups in every language; the unload leaves no
// thread, window or module behind.
#include "tavik_fixture.h"

namespace pagee2e {
namespace {

class TavikPlugin : public TavikPageTest {};

TEST_P(TavikPlugin, LoadsThroughTheLinkFileWithSevenGroups) {
    EXPECT_EQ(host::Global().modelName, "Tavik_UNICODE");
    e2e::ExpectTree(host::Global().menu, [this](const std::string& key) { return Dict(key); }, {2, 1, 3, 2, 1, 1, 1});
    for (int g = 0; g < 7; ++g) EXPECT_FALSE(Dict(plat::SafeFormat("TREE_MENU_%d", g)).empty()) << g;
    EXPECT_TRUE(e2e::LibraryMapped("Tavik_UNICODE.so"));
    EXPECT_TRUE(e2e::ModuleRegistered("Tavik_UNICODE"));
    for (plat::HWND h : plat::GetChildren(ui.view)) EXPECT_FALSE(plat::IsWindowVisible(h));

    host::UnloadDevicePlugin();
    EXPECT_FALSE(e2e::LibraryMapped("Tavik_UNICODE.so"));
    EXPECT_FALSE(e2e::ModuleRegistered("Tavik_UNICODE"));
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikPlugin, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
