// The PraxoT4 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated PraxoT4, finds its section in the link file, loads
// PraxoT4.so with the dynamic loader and shows its tree and pages.
#include "page_e2e_fixture.h"
#include "praxot4_device.h"

namespace pagee2e {
namespace {

class PraxoT4Pages : public PluginPageTest {
protected:
    PraxoT4Pages() : PluginPageTest("PraxoT4") {}
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT4Pages, TheLinkFileSectionLoadsThisModelsTree) {
    EXPECT_EQ(host::Global().modelName, "PraxoT4");
    e2e::ExpectPressureTree(host::Global().menu, [this](const std::string& key) { return Dict(key); });
    EXPECT_FALSE(Dict("TREE_MENU_3_0").empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Pages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
