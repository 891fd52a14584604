// The FluvoT3V20 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated FluvoT3V20, the link file maps it to
// FluvoT3V20.so, loaded with the dynamic loader. The probe reads the
// work-mode block (204, group 31) before the tree is fetched; a device
// that does not answer it gets no pages. Its pages are driven as an
// engineer drives them.
#include <algorithm>
#include <functional>

#include "field_simulator.h"
#include "fluvot3v20_device.h"
#include "page_e2e_fixture.h"

namespace pagee2e {
namespace {

const std::vector<int> kItems = {1, 5, 2, 1, 1, 3, 1, 2};

class FluvoPages : public PluginPageTest {
protected:
    FluvoPages() : PluginPageTest("FluvoT3V20") {}
    template <class F>
    auto Fluvo(F&& f) {
        return DeviceAs<sim::FluvoT3V20Device>(std::forward<F>(f));
    }
    static size_t Count(const std::vector<int>& commands, int command) {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
};

TEST_P(FluvoPages, TheProbeReadsTheWorkModeBeforeTheTree) {
    EXPECT_EQ(host::Global().modelName, "FluvoT3V20");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, kItems);
    const auto log = sim.Requests();
    const auto probe = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == 204; });
    ASSERT_NE(probe, log.end());
    EXPECT_EQ(probe->data, (sim::Bytes{0x5A, 0xC3, 31, 0, 0}));
}

// The pages of this part enter without a message.
TEST_P(FluvoPages, EveryPageEntersQuietly) {
    EnterQuietly({{4, 0, "current_trim"}, {5, 2, "information"}}, "fluvot3v20_");
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoPages, ::testing::Values("CN", "EN"));

// A device that does not answer the probe is not taken over: no tree, no
// page, and the program stays unconnected.
class FluvoSilent : public PluginPageTest {
protected:
    FluvoSilent() : PluginPageTest("FluvoT3V20") { expectConnected_ = false; }
    void BeforeConnect() override {
        // What an earlier connection of this process left.
        host::Global().connected = 0;
        host::Global().menu = {};
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 204));
    }
};

TEST_P(FluvoSilent, GetsNoPages) {
    EXPECT_NE(host::Global().connected, 1);
    EXPECT_EQ(host::Global().menu.groupCount, 0);
    for (plat::HWND h : plat::GetChildren(ui.view)) EXPECT_FALSE(plat::IsWindowVisible(h));
    const auto log = sim.Requests();
    // After the probe nothing but its repeats.
    const auto probe = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.command == 204; });
    ASSERT_NE(probe, log.end());
    EXPECT_TRUE(std::all_of(probe, log.end(), [](const auto& r) { return r.command == 204; }));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoSilent, ::testing::Values("EN"));

}  // namespace
}  // namespace pagee2e
