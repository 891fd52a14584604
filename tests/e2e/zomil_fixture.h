// The flowmeter plug-ins' page tests: a page entered once its value shows,
// what a click sent, the box a click shows, and the request bytes the
// checks compare against.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "page_e2e_fixture.h"
#include "zomilv50_device.h"

namespace pagee2e {

template <class FlowDevice>
class FlowmeterPageTest : public PluginPageTest {
protected:
    explicit FlowmeterPageTest(const char* model) : PluginPageTest(model) {}
    template <class F>
    auto Zomil(F&& f) {
        return DeviceAs<FlowDevice>(std::forward<F>(f));
    }
    void Protect(bool on) {
        Zomil([on](FlowDevice& d) {
            d.state.writeProtect = on ? 1 : 0;
            return 0;
        });
    }
    plat::HWND Entered(int group, int item, int valueId) {
        const plat::HWND page = Open(group, item);
        if (!page || !WaitFor([&] { return !Text(page, valueId).empty() && Settled(); })) return nullptr;
        return page;
    }
    // What a click sent once its operation has ended: at least expected
    // requests (a click that sends nothing gets its time to send first).
    std::vector<int> ClickAndLog(plat::HWND page, int button = 12060, size_t expected = 1) {
        const size_t before = sim.Requests().size();
        Click(page, button);
        if (expected == 0) plat::PumpMessages(300);
        EXPECT_TRUE(WaitFor([&] { return sim.Requests().size() >= before + expected && Settled(); }));
        return CommandsSince(before);
    }
    // The box a click shows, answered with answer; what it sent.
    std::vector<int> ClickThroughBox(plat::HWND page, int button, const std::string& text, int answer = plat::IDOK) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        const size_t before = sim.Requests().size();
        ClickAndLog(page, button, 0);
        EXPECT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        if (!plat::test::MessageBoxes().empty()) { EXPECT_EQ(plat::test::MessageBoxes()[0].text, text); }
        return CommandsSince(before);
    }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    std::vector<uint8_t> LastData(int command) {
        const auto log = sim.Requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->command == command) return it->data;
        return {};
    }
    // The requests since from, each as its command and data.
    std::vector<std::pair<int, std::vector<uint8_t>>> RequestsSince(size_t from) {
        std::vector<std::pair<int, std::vector<uint8_t>>> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i) r.push_back({log[i].command, log[i].data});
        return r;
    }
    static std::vector<uint8_t> Float(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    }
    // A guarded request: the maker's guard, then tail, zero-filled to size.
    static std::vector<uint8_t> Maker(std::vector<uint8_t> tail, size_t size) {
        std::vector<uint8_t> d = Guarded(tail);
        d.resize(size, 0);
        return d;
    }
};

}  // namespace pagee2e
