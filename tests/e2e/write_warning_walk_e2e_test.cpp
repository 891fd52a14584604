// Every HART plug-in's pages with a Write: the first command of a Write
// answered with a warning (response code 8, then 14) is a step done. Every
// step a Write without the warning sends goes out, one note names the
// warning, and the page reads the device again after it, so that it shows
// what the device holds. What each page did is printed as a table.
#include <algorithm>
#include <cstdio>

#include "short_reply_walk.h"

namespace {

using namespace screens;

class WriteWarnings : public ShortReplyWalk {
protected:
    static std::vector<uint8_t> Commands(const std::vector<std::pair<uint8_t, sim::Bytes>>& writes) {
        std::vector<uint8_t> commands;
        for (const auto& w : writes) commands.push_back(w.first);
        return commands;
    }

    // One page: a clean Write, then the same Write with its first command
    // answered with each warning. Returns whether the page was walked.
    bool WalkPage(int32_t address) {
        const std::string name = PageName(ItemAt(address));
        plat::HWND page = nullptr;
        const Seen entry = Enter(address, &page);
        const plat::HWND write = WriteButton(page);
        if (entry.polling || entry.entryFailedShown || !entry.boxes.empty() || !write) {
            if (entry.polling) {
                plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
                AwaitSettled();
            }
            return false;
        }
        std::set<uint8_t> reads;
        for (const sim::ReceivedRequest& r : entry.requests) reads.insert(r.command);
        const int edit = FirstNumberEdit(page);
        const Seen clean = TypeAndWrite(page, edit, write, "1");
        const auto cleanWrites = Writes(clean, reads);
        if (cleanWrites.empty() || !clean.boxes.empty()) {
            std::printf("WARN %-14s | %-40s | %s\n", GetParam().model.c_str(), name.c_str(),
                        cleanWrites.empty() ? "the Write sends nothing" : "the clean Write shows a box");
            return false;
        }
        // The level temperature trim's and limit trim's Write buttons run
        // operations of the page's own (sound velocity, offset, external
        // temperature, trim points), which are no page Write.
        if (name == "User calibration / Temperature trim" || name == "Trim / Limit trim / point trim") {
            std::printf("WARN %-14s | %-40s | its own operations, not walked\n", GetParam().model.c_str(), name.c_str());
            return false;
        }
        const uint8_t first = cleanWrites[0].first;
        const struct {
            uint8_t code;
            const char* text;
        } warnings[] = {{8, "2"}, {14, "3"}};
        for (const auto& w : warnings) {
            SCOPED_TRACE(GetParam().model + " " + name + " " + std::to_string(first) + " answered with " +
                         std::to_string(w.code));
            sim_.InjectFault(sim::Fault(sim::FaultKind::Warn, 1, first, w.code));
            const Seen warned = TypeAndWrite(page, edit, write, w.text);
            sim_.ClearFaults();
            // Every step of the clean Write goes out, in its order; the read
            // back may send requests the entry did not.
            const std::vector<uint8_t> sent = Commands(Writes(warned, reads)), expected = Commands(cleanWrites);
            EXPECT_TRUE(sent.size() >= expected.size() && std::equal(expected.begin(), expected.end(), sent.begin()));
            const std::string line = plat::SafeFormat("Command %u, response code %u: ", first, w.code);
            EXPECT_EQ(warned.boxes.size(), 1u);
            for (const std::string& box : warned.boxes) EXPECT_NE(box.find(line), std::string::npos) << box;
            EXPECT_GT(warned.requests.size(), clean.requests.size());  // the read back
            std::printf("WARN %-14s | %-40s | %3u answered with %2u | %zu requests, %zu after a clean Write\n",
                        GetParam().model.c_str(), name.c_str(), first, w.code, warned.requests.size(),
                        clean.requests.size());
            std::fflush(stdout);
        }
        return true;
    }
};

TEST_P(WriteWarnings, AreStepsDoneNamedInOneNoteAndReadBack) {
    int walked = 0;
    for (const int32_t address : PageAddresses()) walked += WalkPage(address);
    // A model whose pages all refuse the walk's typed number is not walked.
    std::printf("WARN %-14s | %d pages with a Write walked\n", GetParam().model.c_str(), walked);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, WriteWarnings, ::testing::ValuesIn(HartPluginCases()), CaseName);

}  // namespace
