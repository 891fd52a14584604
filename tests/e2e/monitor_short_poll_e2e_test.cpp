// Every HART plug-in's monitor: a poll the device answers with success but
// without its data, or one byte short, failed as an unanswered one does,
// and it is repeated at once instead of after the poll period, as the
// attempts at a silent device follow one another at once.
#include <algorithm>
#include <chrono>
#include <optional>

#include "plugin_screens_fixture.h"

namespace {

using namespace screens;
using Clock = std::chrono::steady_clock;

std::vector<ScreenCase> HartCases() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : Cases({"EN"}))
        if (ModbusSection(c.model).empty()) cases.push_back(c);
    return cases;
}

class MonitorShortPoll : public PluginScreens {
protected:
    // The first page whose entry goes on polling (with a pause between
    // cycles, or back to back): the monitor ("Monitor" items first, so that
    // the walk seldom enters the others).
    plat::HWND OpenPollingPage(std::string* name) {
        std::vector<plat::HTREEITEM> items = PageItems();
        std::stable_partition(items.begin(), items.end(),
                              [&](plat::HTREEITEM i) { return PageName(i).find("onitor") != std::string::npos; });
        for (plat::HTREEITEM item : items) {
            const plat::HWND page = OpenPage(item);
            if (!Settled()) {
                *name = PageName(item);
                return page;
            }
        }
        return nullptr;
    }
    // The requests from `from` on.
    std::vector<sim::ReceivedRequest> Since(size_t from) {
        const std::vector<sim::ReceivedRequest> all = sim_.Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
};

TEST_P(MonitorShortPoll, IsRepeatedAtOnce) {
    std::string name;
    const plat::HWND page = OpenPollingPage(&name);
    ASSERT_TRUE(page) << GetParam().model << ": no page polls";
    // The last request of a cycle decides whether the next one waits.
    e2e::WaitFor(LoopPausing, 5000);
    const sim::ReceivedRequest last = sim_.Requests().back();
    for (sim::FaultKind kind : {sim::FaultKind::NoData, sim::FaultKind::ShortByOne}) {
        SCOPED_TRACE(std::string(sim::FaultKindName(kind)) + " on " + std::to_string(last.command) + " [" +
                     Hex(last.data) + "], " + name);
        const size_t from = sim_.Requests().size();
        sim_.InjectFault(sim::Fault::OnData(kind, 1, last.command, last.data));
        // The faulted poll, then the same poll again: the time between.
        std::optional<Clock::duration> gap;
        const auto repeated = [&] {
            const std::vector<sim::ReceivedRequest> seen = Since(from);
            for (size_t i = 0; i < seen.size() && !gap; ++i)
                for (size_t k = i + 1; seen[i].fault && k < seen.size() && !gap; ++k)
                    if (seen[k].command == last.command && seen[k].data == last.data) gap = seen[k].at - seen[i].at;
            return gap.has_value();
        };
        ASSERT_TRUE(e2e::WaitFor(repeated, 20000));
        // Every monitor's period is 2 s or longer; a transaction takes a
        // fraction of a second on the simulated line.
        EXPECT_LT(*gap, std::chrono::milliseconds(1000));
        e2e::WaitFor(LoopPausing, 5000);
    }
    // Leaving the page stops the loop.
    plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
    AwaitSettled();
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, MonitorShortPoll, ::testing::ValuesIn(HartCases()), CaseName);

}  // namespace
