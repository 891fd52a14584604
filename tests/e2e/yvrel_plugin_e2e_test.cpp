// The Yvrel_UNICODE level plug-in end to end: the host connects over a
// pseudo-terminal to the simulated level transmitter, finds its section in
// the link file by the sub-device id of the maker's version block, loads
// Yvrel_UNICODE.so with the dynamic loader and shows its seven groups in
// every language; the unload leaves no thread, window or module behind.
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

class YvrelPlugin : public PluginPageTest {
protected:
    YvrelPlugin() : PluginPageTest("Yvrel_UNICODE") {}
};

TEST_P(YvrelPlugin, LoadsThroughTheLinkFileWithSevenGroups) {
    EXPECT_EQ(host::Global().modelName, "Yvrel_UNICODE");
    e2e::ExpectTree(host::Global().menu, [this](const std::string& key) { return Dict(key); }, {4, 2, 3, 2, 1, 1, 1});
    for (int g = 0; g < 7; ++g) EXPECT_FALSE(Dict(plat::SafeFormat("TREE_MENU_%d", g)).empty()) << g;
    EXPECT_TRUE(e2e::LibraryMapped("Yvrel_UNICODE.so"));
    EXPECT_TRUE(e2e::ModuleRegistered("Yvrel_UNICODE"));
    // The sensor set-up page is not there yet: choosing it shows nothing
    // and asks the device nothing.
    const size_t requests = sim.Requests().size();
    const marbolt::PluginEntry entry = host::Global().entry.load();
    ASSERT_TRUE(entry);
    for (auto [g, i] : {std::pair{0, 1}}) {
        marbolt::PageAddress a{g, i};
        EXPECT_EQ(entry(0, marbolt::PluginEnterPage, &a, 2, nullptr, 0, nullptr), 1);
        EXPECT_EQ(entry(0, marbolt::PluginIsPageVisible, &a, 2, nullptr, 0, nullptr), 0);
    }
    EXPECT_EQ(sim.Requests().size(), requests);
    for (plat::HWND h : plat::GetChildren(ui.view)) EXPECT_FALSE(plat::IsWindowVisible(h));

    host::UnloadDevicePlugin();
    EXPECT_FALSE(e2e::LibraryMapped("Yvrel_UNICODE.so"));
    EXPECT_FALSE(e2e::ModuleRegistered("Yvrel_UNICODE"));
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelPlugin, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
