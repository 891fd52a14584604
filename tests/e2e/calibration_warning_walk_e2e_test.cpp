// Every HART plug-in's calibration pages: a procedure that writes (a loop
// current trim entered, sent and left; a loop test whose page is left at a
// fixed current; a PV zero; a range set to the PV; a cancel of a trim; a
// trim page's Write) whose write command the device answers with a warning
// (response code 8 or 14) is carried out as with success; so are the
// procedures of the other pages that write (a sensor's auto-configuration,
// a totaliser's reset). Each distinct
// write command of the procedure is warned once in its own run, and so is
// each write the page's leaving sends: every request of the clean run goes
// out again in its order, the same boxes show, and one more, a note that
// names the warning. What each procedure did is printed as a table.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "short_reply_walk.h"

namespace {

using namespace screens;

// A procedure: its buttons in the order pressed, each by the texts it may
// carry (lower case); the first one found on a page starts it there.
using Procedure = std::vector<std::vector<std::string>>;
// The step that leaves the page (the tree's root chosen).
const std::string kLeave = "<leave>";

const std::vector<Procedure>& Procedures() {
    static const std::vector<Procedure> procedures = {
        {{"enter trim", "start trim"}, {"send"}, {"exit trim", "exit"}},
        {{"enter test"}, {"send"}, {kLeave}},
        {{"set pv to zero", "pv zero", "zero the pv", "zero trim"}},
        {{"zero shift"}},
        {{"span shift"}},
        {{"cancel trims", "cancel trim", "cancel the user trim", "cancel zero", "cancel zero trim", "cancel offset",
          "cancel correction", "cancel calibration", "cancel shift"}},
        {{"write"}},
    };
    return procedures;
}

// The procedures of any page that write, besides its Write. (The
// simulated device restarts on a restore of its backup without an answer:
// that restore has no warning to walk.)
const std::vector<Procedure>& PageProcedures() {
    static const std::vector<Procedure> procedures = {
        {{"auto configure", "auto-configure (const. voltage)"}},
        {{"clear totaliser", "reset totaliser"}},
    };
    return procedures;
}

// The universal commands that only read, and the makers' reads (202, the
// additional read 166, the readings 200, the block read 204, the device
// variables 233, and the models' own: 128, 138, 144, 172, 184, 239): their
// warnings stay failures, so none is warned here.
bool OnlyReads(uint8_t command) {
    static const std::set<uint8_t> reads = {0,  1,  2,  3,   7,   8,   9,   11,  12,  13,  14,  15,  16,  20,  21, 33,
                                            48, 50, 54, 57,  61,  63,  70,  76,  78,  80,  110, 128, 138, 144, 166,
                                            172, 184, 200, 202, 204, 233, 239};
    return reads.count(command) != 0;
}

class CalibrationWarnings : public ShortReplyWalk {
protected:
    // Boxes are agreed to, so that each procedure runs to its end.
    void SetUp() override {
        ShortReplyWalk::SetUp();
        if (!HasFatalFailure()) AgreeToBoxes();
    }

    // What a procedure did after the page's entry: its requests and boxes,
    // how many of its buttons it found, and where in seen.requests those
    // of its last step begin.
    struct Run {
        Seen seen;
        std::set<uint8_t> entryCommands;
        size_t pressed = 0;
        size_t lastFrom = 0;
    };
    Run RunProcedure(int32_t address, const Procedure& procedure, const sim::Fault* fault) {
        Run run;
        plat::HWND page = nullptr;
        const Seen entry = Enter(address, &page);
        for (const sim::ReceivedRequest& r : entry.requests) run.entryCommands.insert(r.command);
        if (entry.polling) return run;
        if (fault) sim_.InjectFault(*fault);
        for (const auto& texts : procedure) {
            const bool leave = texts[0] == kLeave;
            const plat::HWND button = leave ? nullptr : FindButton(page, texts);
            if (!button && !leave) break;
            ++run.pressed;
            run.lastFrom = run.seen.requests.size();
            const Seen step = Do(
                [&] {
                    if (leave) plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
                    else plat::test::Click(button);
                },
                [&] { return page; });
            run.seen.requests.insert(run.seen.requests.end(), step.requests.begin(), step.requests.end());
            run.seen.boxes.insert(run.seen.boxes.end(), step.boxes.begin(), step.boxes.end());
            if (step.polling) break;
        }
        sim_.ClearFaults();
        return run;
    }

    static std::vector<uint8_t> Commands(const Seen& s) {
        std::vector<uint8_t> commands;
        for (const sim::ReceivedRequest& r : s.requests) commands.push_back(r.command);
        return commands;
    }
    static bool IsSubsequence(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole) {
        size_t at = 0;
        for (uint8_t c : whole)
            if (at < part.size() && part[at] == c) ++at;
        return at == part.size();
    }

    // One procedure on one page: the clean run, then a run for each
    // distinct write command it sent, that command's first request warned.
    // Returns the number of warned runs.
    int WalkProcedure(int32_t address, const std::string& name, const Procedure& procedure) {
        const Run clean = RunProcedure(address, procedure, nullptr);
        // Each write as its command and the number of requests of that
        // command before it (which pass untouched).
        std::vector<std::pair<uint8_t, int>> writes;
        const bool leaves = procedure.back()[0] == kLeave && clean.pressed == procedure.size();
        std::map<uint8_t, int> before;
        for (size_t i = 0; i < clean.seen.requests.size(); ++i) {
            const uint8_t c = clean.seen.requests[i].command;
            const int skip = before[c]++;
            if (OnlyReads(c) || clean.entryCommands.count(c)) continue;
            if (skip == 0 || (leaves && i >= clean.lastFrom)) writes.emplace_back(c, skip);
        }
        const std::string what = procedure[0][0];
        // A procedure the simulated device refuses or warns of itself (a
        // range it cannot take at the pressure applied) has no success to
        // compare with.
        const bool refused = std::any_of(clean.seen.boxes.begin(), clean.seen.boxes.end(), [](const std::string& b) {
            return b.find("The device refused the request.") != std::string::npos ||
                   b.find("The device carried out the request with a warning") != std::string::npos;
        });
        if (writes.empty() || clean.seen.polling || refused) {
            std::printf("CALWARN %-14s | %-40s | %-16s | %s\n", GetParam().model.c_str(), name.c_str(), what.c_str(),
                        clean.seen.polling ? "polls, not walked"
                        : refused          ? "refused or warned clean, not walked"
                                           : "writes nothing");
            return 0;
        }
        int walked = 0;
        for (size_t i = 0; i < writes.size(); ++i) {
            const uint8_t command = writes[i].first, code = i % 2 == 0 ? 8 : 14;
            SCOPED_TRACE(GetParam().model + " " + name + " " + what + ": " + std::to_string(command) + " #" +
                         std::to_string(writes[i].second + 1) + " answered with " + std::to_string(code));
            sim::Fault fault(sim::FaultKind::Warn, 1, command, code);
            fault.skip = writes[i].second;
            const Run warned = RunProcedure(address, procedure, &fault);
            EXPECT_EQ(warned.pressed, clean.pressed);
            // Every request of the clean run goes out in its order; the
            // read-back after the warned operation may add requests.
            EXPECT_TRUE(IsSubsequence(Commands(clean.seen), Commands(warned.seen)));
            const std::string line = plat::SafeFormat("Command %u, response code %u: ", command, code);
            std::vector<std::string> others;
            int notes = 0;
            for (const std::string& box : warned.seen.boxes)
                if (box.find(line) != std::string::npos) ++notes;
                else others.push_back(box);
            EXPECT_EQ(notes, 1);
            EXPECT_EQ(others, clean.seen.boxes);
            std::printf("CALWARN %-14s | %-40s | %-16s | %3u #%d answered with %2u | %zu requests, %zu clean | %d note\n",
                        GetParam().model.c_str(), name.c_str(), what.c_str(), command, writes[i].second + 1, code,
                        warned.seen.requests.size(), clean.seen.requests.size(), notes);
            std::fflush(stdout);
            ++walked;
        }
        return walked;
    }

    // The procedures of the list found on the pages chosen (the calibration
    // pages, or all); returns the number of warned runs.
    int WalkPages(const std::vector<Procedure>& procedures, bool calibrationPages) {
        int walked = 0;
        for (const int32_t address : PageAddresses()) {
            const std::string name = PageName(ItemAt(address));
            if (calibrationPages && !IsCalibrationPage(name)) continue;
            plat::HWND page = nullptr;
            const Seen entry = Enter(address, &page);
            std::vector<const Procedure*> found;
            if (!entry.polling)
                for (const Procedure& p : procedures)
                    if (FindButton(page, p[0])) found.push_back(&p);
            for (const Procedure* p : found) walked += WalkProcedure(address, name, *p);
        }
        std::printf("CALWARN %-14s | %d warned runs\n", GetParam().model.c_str(), walked);
        return walked;
    }
};

TEST_P(CalibrationWarnings, AreStepsDoneNamedInOneNoteAndTheProcedureGoesOn) {
    EXPECT_GT(WalkPages(Procedures(), true), 0) << GetParam().model << ": no calibration procedure walked";
}

// A model without such a procedure walks none.
TEST_P(CalibrationWarnings, OfOtherPagesAreStepsDoneNamedInOneNote) { WalkPages(PageProcedures(), false); }

INSTANTIATE_TEST_SUITE_P(EveryPlugin, CalibrationWarnings, ::testing::ValuesIn(HartPluginCases()), CaseName);

}  // namespace
