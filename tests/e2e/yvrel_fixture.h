// The Yvrel_UNICODE pages end to end: the program connected over a
// pseudo-terminal to the simulated level transmitter, the plug-in loaded by
// the dynamic loader, the simulator's time held still.
#pragma once

#include <cmath>

#include "level_device.h"
#include "page_e2e_fixture.h"

namespace pagee2e {

class YvrelPageTest : public PluginPageTest {
protected:
    YvrelPageTest() : PluginPageTest("Yvrel_UNICODE") {}
    // A later level model: its plug-in and the simulated device it serves.
    YvrelPageTest(std::string model, std::string device) : PluginPageTest(std::move(model), std::move(device)) {}
    void SetUp() override {
        PluginPageTest::SetUp();
        sim.SetTimeRunning(false);
    }
    template <class F>
    auto Level(F&& f) {
        return DeviceAs<sim::LevelHartDevice>(f);
    }
    static size_t Count(const std::vector<int>& commands, int command) {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
    // The data of the last request of a command since from.
    sim::Bytes LastData(size_t from, int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > from;)
            if (log[i].command == command) return log[i].data;
        return {};
    }
    std::vector<sim::Bytes> AllData(size_t from, int command) {
        std::vector<sim::Bytes> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command) r.push_back(log[i].data);
        return r;
    }
    // Clicks and waits for the operation to end, its boxes answered: the
    // operation has begun once the page took in its end, or it has sent a
    // request or shown a box (the buttons that work on the UI thread).
    std::vector<int> ClickAndSettle(plat::HWND page, int id) {
        return ActAndSettle(page, [&] { Click(page, id); });
    }
    std::vector<int> ActAndSettle(plat::HWND page, const std::function<void()>& act) {
        const size_t before = sim.Requests().size();
        const size_t boxes = plat::test::MessageBoxes().size();
        bool done = false;
        plat::test::ObservePostedMessages([&done, page](plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
            if (h == page && msg == marbolt::WM_PAGE_OPDONE) done = true;
        });
        act();
        EXPECT_TRUE(WaitFor([&] {
            return done || sim.Requests().size() > before || plat::test::MessageBoxes().size() > boxes;
        }));
        EXPECT_TRUE(WaitFor(Settled));
        plat::test::ObservePostedMessages({});
        plat::test::Settle();
        return CommandsSince(before);
    }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    static sim::Bytes Cat(sim::Bytes a, const sim::Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static sim::Bytes FloatBytes(float f) {
        sim::Bytes b;
        sim::PutFloat(b, f);
        return b;
    }
};

}  // namespace pagee2e
