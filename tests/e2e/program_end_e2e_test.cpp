// The real program ends while the monitor page polls the simulated PraxoP:
// the end of the message loop (here the script driver's) stops the page
// loops and joins their threads before anything they use is freed.
#include <gtest/gtest.h>
#include <platform/ini.h>
#include <platform/text.h>
#include <platform/ui_test.h>

#include "field_simulator.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::Quote;
using e2e::ProgramFolder;

constexpr int kCom = 6;
constexpr uint8_t kMonitorPoll = 233;  // the PraxoP monitor's poll

// The monotonic time of a stamp the script wrote.
std::chrono::steady_clock::time_point StampTime(const std::string& stamps, const std::string& name) {
    std::istringstream in(stamps);
    std::string n;
    long long us = 0;
    while (in >> n >> us)
        if (n == name) return std::chrono::steady_clock::time_point(std::chrono::microseconds(us));
    return {};
}

TEST(ProgramEnd, EndingTheMessageLoopStopsTheMonitorBeforeItsPageGoes) {
    sim::FieldSimulator sim;
    sim.AddModel("PraxoP", 0);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    ProgramFolder folder;
    folder.Configure("HART", "EN", kCom, sim.PortPath());
    folder.InstallPlugins();
    folder.SetScriptOutput(folder.Dir() / "out");
    const std::string dict = (folder.Dir() / "Dict" / "PraxoP.dct").string();
    const auto text = [&](const std::string& key) { return plat::IniReadString(dict, key, "EN"); };
    // The damping field fills with the first sample of the poll loop; the
    // script ends right after it, so the loop is between two polls.
    const auto r = folder.Run("scope main\n"
                              "wait-visible 1023\n"
                              "click 1023\n"
                              "wait-text 1015 \"Connected\" 30000\n"
                              "tree 3000 " + Quote(text("TREE_MENU_4_0")) + "\n"
                              "wait-text 3006 " + Quote(text("MONITOR_DLG_TITLE") + ":") + "\n"
                              "wait-text 12072 \"0.500\" 20000\n"
                              "stamp loop-ends\n");
    sim.Stop();
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(r.stderrText.find("detached"), std::string::npos) << r.stderrText;
    const auto end = StampTime(e2e::ReadFile(folder.Dir() / "out" / "stamps.txt"), "loop-ends");
    ASSERT_NE(end.time_since_epoch().count(), 0);
    size_t polls = 0;
    for (const auto& req : sim.Requests()) {
        if (req.command == kMonitorPoll) ++polls;
        EXPECT_LT(req.at, end) << "HART " << int(req.command) << " reached the device "
                               << std::chrono::duration_cast<std::chrono::milliseconds>(req.at - end).count()
                               << " ms after the loop ended";
    }
    EXPECT_GE(polls, 1u);
}

}  // namespace
