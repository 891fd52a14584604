// The real program ended while something runs for a page of one model of
// each framework: a page loop, an operation, a box the worker shows, a box
// the page shows, a collect popup that polls. Ended by the end of the
// message loop (the script's end) and by the main window's close, each run
// must end cleanly and in time: no wait left to a box nobody can answer, no
// popup or page freed under the thread still running for it. A save that
// waits for a database another program holds locked is given up by the
// end: the program ends within moments, not at the end of the wait's
// minute, and leaves no row behind.
#include <gtest/gtest.h>
#include <platform/ini.h>
#include <platform/sqlite.h>

#include <optional>

#include "field_simulator.h"
#include "../e2e/program_run.h"

namespace {

using e2e::Describe;
using e2e::ProgramFolder;
using e2e::Quote;
namespace fs = std::filesystem;

constexpr int kCom = 8;
// Well past a clean end under the sanitizers; a hang is killed here.
constexpr std::chrono::seconds kEndLimit(90);
// From the script's end (or the close) to the program's end while a save
// waits for a locked database.
constexpr std::chrono::seconds kLockedDatabaseEndLimit(3);

// Where a script stops for the test: the test waits until the line has
// been quiet (the page's entry reads are over), injects the case's fault
// and lets the script go on.
constexpr const char* kSettle = "{settle}";

struct EndCase {
    const char* name;
    const char* model;
    // The steps after the connect; tree items and texts are dictionary
    // keys in <...>, kSettle marks where the test takes its turn.
    const char* steps;
    std::optional<sim::Fault> fault;
    // A command that must not reach the device (what a box left open asks
    // to be done).
    int neverSent = -1;
    // The compensation database held locked by another connection from
    // the settle on.
    bool lockedDatabase = false;
};

enum class Ending { ScriptEnd, WindowClose };

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Ending e, std::ostream* os) { *os << (e == Ending::ScriptEnd ? "script end" : "window close"); }

// Replaces each <KEY> with the quoted dictionary text.
std::string Expand(const std::string& steps, const std::function<std::string(const std::string&)>& text) {
    std::string out;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] != '<') {
            out += steps[i];
            continue;
        }
        const size_t end = steps.find('>', i);
        out += Quote(text(steps.substr(i + 1, end - i - 1)));
        i = end;
    }
    return out;
}

// The time of the script's stamp name.
std::chrono::steady_clock::time_point StampTime(const fs::path& stamps, const std::string& name) {
    std::istringstream in(e2e::ReadFile(stamps));
    std::string n;
    long long us = 0;
    while (in >> n >> us)
        if (n == name) return std::chrono::steady_clock::time_point(std::chrono::microseconds(us));
    return {};
}

bool WaitForFile(const fs::path& p, const std::string& needle, ProgramFolder& folder, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && folder.Running()) {
        if (e2e::ReadFile(p).find(needle) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Waits until no request came for quiet.
void WaitForQuietLine(const sim::FieldSimulator& sim, std::chrono::milliseconds quiet) {
    size_t seen = sim.Requests().size();
    auto since = std::chrono::steady_clock::now();
    const auto end = since + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const size_t now = sim.Requests().size();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= quiet) {
            return;
        }
    }
}

class ProgramEndDuring : public ::testing::TestWithParam<std::tuple<EndCase, Ending>> {};

TEST_P(ProgramEndDuring, EndsCleanlyAndInTime) {
    const auto& [c, ending] = GetParam();
    sim::FieldSimulator sim;
    sim.AddModel(c.model, 0);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    ProgramFolder folder;
    plat::SqliteDb holder;
    folder.Configure("HART", "EN", kCom, sim.PortPath());
    folder.InstallPlugins();
    const fs::path out = folder.Dir() / "out";
    folder.SetScriptOutput(out);
    const std::string dict = (folder.Dir() / "Dict" / (std::string(c.model) + ".dct")).string();
    const std::string go = (folder.Dir() / "go").string();
    std::string steps = Expand(c.steps, [&](const std::string& key) { return plat::IniReadString(dict, key, "EN"); });
    const size_t settle = steps.find(kSettle);
    if (settle != std::string::npos)
        steps.replace(settle, std::string(kSettle).size(), "stamp settle\nwait-file " + Quote(go) + " 60000");
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 \"Connected\" 30000\n" +
                         steps + "\nstamp end\n";
    // A close the program takes: the script stays a while so that the
    // close, not the script's end, ends the program (a while inside the
    // bound of a locked database's case, so that the bound is the close's).
    if (ending == Ending::WindowClose) script += c.lockedDatabase ? "close\nsleep 1000\n" : "close\nsleep 3000\n";
    folder.Start(script);
    if (settle != std::string::npos) {
        ASSERT_TRUE(WaitForFile(out / "stamps.txt", "settle", folder, std::chrono::seconds(60)))
            << Describe(folder.Wait(std::chrono::seconds(1)));
        WaitForQuietLine(sim, std::chrono::milliseconds(700));
        if (c.fault) sim.InjectFault(*c.fault);
        if (c.lockedDatabase) {
            holder.Open((folder.Dir() / "DataBase/TempTrimV1.db").string());
            holder.Exec("BEGIN EXCLUSIVE");
        }
        e2e::WriteFile(go, "");
    }
    const auto r = folder.Wait(kEndLimit);
    const auto ended = std::chrono::steady_clock::now();
    sim.Stop();
    if (c.lockedDatabase) {
        EXPECT_LT(ended - StampTime(out / "stamps.txt", "end"), kLockedDatabaseEndLimit);
        EXPECT_EQ(std::get<int64_t>(*holder.Scalar("select count(*) from TempTrim001")), 0);
    }
    ASSERT_EQ(r.exitCode, 0) << (r.exitCode == -1 ? "still running after the limit; " : "") << Describe(r);
    EXPECT_NE(r.log.find("script passed"), std::string::npos) << Describe(r);
    EXPECT_EQ(r.stderrText.find("detached"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("closed unanswered"), std::string::npos) << r.stderrText;
    for (const auto& req : sim.Requests()) EXPECT_NE(int(req.command), c.neverSent);
}

// Every request goes unanswered from the fault on.
const sim::Fault kSilent(sim::FaultKind::NoReply, 1000);

const EndCase kCases[] = {
    // The first framework.
    {"PraxoPMonitorLoop", "PraxoP", "tree 3000 <TREE_MENU_4_0>\nwait-text 12072 \"0.500\" 20000", std::nullopt},
    {"PraxoPReadRunning", "PraxoP", "tree 3000 <TREE_MENU_3_0>\n{settle}\nclick 12059\nsleep 300", kSilent},
    {"PraxoPReadFailedBox", "PraxoP", "tree 3000 <TREE_MENU_3_0>\n{settle}\nclick 12059\nwait-box 30000", kSilent},
    {"PraxoPCollectPopup", "PraxoP",
     "tree 3000 <TREE_MENU_1_0>\n{settle}\nselect 15010 1\nclick 17096\nclick 3030\nwait-modal 20000\nsleep 800", std::nullopt},
    // A compensation grid of two temperatures by two pressures written
    // (Yes to the question): its save waits for the database, the table
    // never reaches the device.
    {"PraxoPSaveWaitsForALockedDatabase", "PraxoP",
     "tree 3000 <TREE_MENU_1_1>\n{settle}\nselect 15012 0\nselect 18026 1\ntype 19012 \"-20\"\ntype 19013 \"60\"\n"
     "type 15004 \"0\"\ntype 15005 \"50\"\ntype 19023 \"-19.5\"\ntype 19024 \"60.5\"\ntype 2019 \"0.1\"\n"
     "type 2020 \"50.1\"\ntype 18392 \"4.1\"\ntype 18393 \"54.1\"\nanswer-box 6\nclick 12060\nsleep 500",
     std::nullopt, 201, true},
    // The level framework.
    {"YvrelMonitorLoop", "Yvrel_UNICODE", "tree 3000 <TREE_MENU_4_0>\nsleep 1500", std::nullopt},
    {"YvrelReadRunning", "Yvrel_UNICODE", "tree 3000 <TREE_MENU_3_0>\n{settle}\nclick 12059\nsleep 300",
     sim::Fault(sim::FaultKind::NoReply, 1000, 15)},
    {"YvrelReadFailedBox", "Yvrel_UNICODE", "tree 3000 <TREE_MENU_3_0>\n{settle}\nclick 12059\nwait-box 30000",
     sim::Fault(sim::FaultKind::NoReply, 1000, 15)},
    {"YvrelPageBox", "Yvrel_UNICODE",
     "tree 3000 <TREE_MENU_0_2>\n{settle}\ntype 15004 \"16777216\"\nclick 12060\nwait-box 10000", std::nullopt},
    // Backup after Yes: ended with the question open, nothing is backed up.
    {"YvrelBackupQuestion", "Yvrel_UNICODE", "tree 3000 <TREE_MENU_3_0>\n{settle}\nclick 19045\nwait-box 10000",
     std::nullopt, 240},
    {"YvrelCollectPopup", "Yvrel_UNICODE", "tree 3000 <TREE_MENU_2_0>\n{settle}\nclick 30022\nwait-modal 20000\nsleep 800",
     std::nullopt},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<EndCase, Ending>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Ending::ScriptEnd ? "_ScriptEnd" : "_WindowClose");
}

INSTANTIATE_TEST_SUITE_P(States, ProgramEndDuring,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Ending::ScriptEnd, Ending::WindowClose)),
                         CaseName);

}  // namespace
