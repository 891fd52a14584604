// The level plug-ins and the Modbus level transmitter, on a device that
// answers without the data of a command: every page whose entry reads the
// device, with each request of that entry read in turn answered with
// response code 0 and no data (and, once per page, one data byte short;
// Modbus: a read reply two bytes short of the registers asked), shows its
// failed entry or a box, and a Write pressed after it sends nothing. The
// device's records are marked stale before each entry, as a new connection
// leaves them, so that the entry reads the whole list. What each entry did
// is printed as a table, one line per plug-in, page and fault.
#include <array>
#include <chrono>
#include <regex>

#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

// The plug-ins of the second framework and the Modbus level transmitter.
std::vector<ScreenCase> LevelCases() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : Cases({"EN"}))
        for (const char* m : {"Yvrel_UNICODE", "GuskV61", "Soreb_UNICODE", "Tromek", "Tavik_UNICODE", "Darvex"})
            if (c.model == m) cases.push_back(c);
    return cases;
}

// One request of an entry read: the command (Modbus: the function) and its
// data, and how many requests alike came before it in the read.
struct EntryRequest {
    uint8_t command;
    sim::Bytes data;
    int before;
};

class ShortReplyWalk : public WalkedScreens {
protected:
    // The records stale, as a new connection leaves them (the plug-in's
    // code 163 under the plug-in lock, as the host calls it).
    void MarkStale() {
        host::Global().pluginLock.Lock();
        if (const marbolt::PluginEntry e = host::Global().entry.load())
            e(0, marbolt::PluginMarkStale, nullptr, 0, nullptr, 0, nullptr);
        host::Global().pluginLock.Unlock();
    }
    void GoHome() {
        plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
        AwaitSettled();
    }

    // Enters the page from the home page with stale records; the requests
    // the entry sent.
    std::vector<sim::ReceivedRequest> Enter(int32_t item, plat::HWND* page, bool markStale = true) {
        GoHome();
        if (markStale) MarkStale();
        closer_->TakeAnsweredBoxes();
        plat::test::ClearRecords();
        sim_.ClearRequests();
        EXPECT_TRUE(plat::TreeClickItem(Tree(), ItemAt(item)));
        // The entry ends, or a loop that polls has shown its first passes
        // (one that polls back to back never pauses).
        plat::PumpMessages(150);
        e2e::WaitFor([&] { return Settled() || LoopPausing() || Polling(); }, 20000);
        if (!Settled()) plat::PumpMessages(300);
        plat::test::Settle();
        *page = nullptr;
        for (plat::HWND h : plat::GetChildren(view_))
            if (plat::IsWindowVisible(h)) *page = h;
        return sim_.Requests();
    }
    bool Polling() {
        return sim_.Requests().size() >= 12 && e2e::ThreadsNamed("page-worker") > 0 &&
               !plat::test::WaitForOpenMessageBox(0);
    }

    static std::vector<EntryRequest> Numbered(const std::vector<sim::ReceivedRequest>& sent) {
        std::vector<EntryRequest> list;
        for (size_t i = 0; i < sent.size(); ++i) {
            int before = 0;
            for (size_t j = 0; j < i; ++j) before += sent[j].command == sent[i].command && sent[j].data == sent[i].data;
            list.push_back({sent[i].command, sent[i].data, before});
        }
        return list;
    }

    // The page's visible, enabled Write buttons (the dictionary's "write").
    std::vector<plat::HWND> WriteButtons(plat::HWND page) {
        const std::string write =
            plat::IniReadString(folder.Dir() + "Dict/" + DictName(), "write", GetParam().language);
        std::vector<plat::HWND> found;
        if (!page || write.empty()) return found;
        for (plat::HWND b : Descendants(page))
            if (IsPushButton(b) && plat::IsWindowVisible(b) && plat::IsWindowEnabled(b) && plat::GetWindowText(b) == write)
                found.push_back(b);
        return found;
    }
    std::string DictName() {
        if (!modbus_) return GetParam().model + ".dct";
        const std::string link = folder.Dir() + "Driver/00000002/device.link";
        return plat::IniReadString(link, ModbusSection(GetParam().model), GetParam().language + "-DICT");
    }

    // The numbers the page shows (a polling page empties its values after
    // a failed cycle).
    static std::vector<std::string> NumbersShown(plat::HWND page) {
        static const std::regex number("-?[0-9]+\\.[0-9]+");
        std::vector<std::string> shown;
        if (page)
            for (plat::HWND c : Descendants(page))
                if (plat::IsWindowVisible(c) && std::regex_match(plat::GetWindowText(c), number))
                    shown.push_back(std::to_string(plat::GetDlgCtrlID(c)) + " \"" + plat::GetWindowText(c) + "\"");
        return shown;
    }

    // One entry with the fault on request r of the page's entry read (on
    // every request alike of a polling loop: poll): it must reach the
    // request and show its failure, and a Write after it must send
    // nothing. A request the stale marking does not bring back (a record
    // kept over it) is reached from a new connection.
    void Walk(int32_t item, const std::string& name, const EntryRequest& r, sim::FaultKind kind,
              bool poll = false) {
        const sim::Fault fault = sim::Fault::OnData(kind, poll ? 1 << 30 : 1, r.command, r.data, poll ? 0 : r.before);
        sim_.InjectFault(fault);
        plat::HWND page = nullptr;
        auto sent = Enter(item, &page);
        if (sim_.PendingFaults() && !poll) {
            sim_.ClearFaults();
            ASSERT_TRUE(Connect());
            sim_.InjectFault(fault);
            sent = Enter(item, &page, false);
        }
        const auto received = sim_.Requests();
        const bool reached = poll ? std::any_of(received.begin(), received.end(), [](const auto& q) { return q.fault.has_value(); })
                                  : sim_.PendingFaults() == 0;
        if (poll) plat::PumpMessages(500);  // a few failed cycles
        const std::vector<std::string> numbers = NumbersShown(page);
        sim_.ClearFaults();
        const auto boxes = closer_->TakeAnsweredBoxes();
        const bool failedShown = page && plat::IsWindowVisible(plat::GetDlgItem(page, kEntryFailedText));
        // A page still at work polls on once its loop shows it: between two
        // passes, or after a dozen requests (a failing pass takes its
        // attempts' time-outs).
        const bool polling = e2e::WaitFor([&] { return Settled() || LoopPausing() || Polling(); }, 20000) && !Settled();
        // A Write pressed now sends nothing: the page holds no value that
        // the device did not send.
        size_t written = 0;
        if (reached && !polling) {
            sim_.ClearRequests();
            for (plat::HWND b : WriteButtons(page)) {
                plat::test::Click(b);
                AwaitSettled();
            }
            written = sim_.Requests().size();
            closer_->TakeAnsweredBoxes();
        }
        // A polling page repeats a poll that failed on a short reply at
        // once: the values it shows then are the good repeat's.
        bool repeatedAtOnce = false;
        for (size_t i = 0; i < received.size() && !repeatedAtOnce; ++i)
            for (size_t k = i + 1; received[i].fault && k < received.size() && !repeatedAtOnce; ++k)
                repeatedAtOnce = !received[k].fault && received[k].command == received[i].command &&
                                 received[k].data == received[i].data &&
                                 received[k].at - received[i].at < std::chrono::milliseconds(1000);
        std::string verdict = "ok";
        if (!reached) verdict = "NOT REACHED";
        else if (polling && boxes.empty() && !numbers.empty() && !repeatedAtOnce)
            verdict = "KEEPS ITS VALUES (" + numbers.front() + ")";
        else if (!polling && boxes.empty() && !failedShown) verdict = "SHOWN AS READ";
        else if (written) verdict = "WRITE SENT " + std::to_string(written);
        std::printf("WALK %-14s | %-40s | %-10s %3u %-24s | sent %2zu | boxes %zu%s | %s\n", GetParam().model.c_str(),
                    name.c_str(), (std::string(sim::FaultKindName(kind)) + (poll ? "*" : "")).c_str(), r.command,
                    Hex(r.data).c_str(), sent.size(), boxes.size(),
                    failedShown ? " | entry failed shown" : polling ? " | polls on" : "", verdict.c_str());
        std::fflush(stdout);
        if (verdict != "ok")
            ADD_FAILURE() << GetParam().model << " " << name << ": " << sim::FaultKindName(kind) << " on "
                          << int(r.command) << " " << Hex(r.data) << ": " << verdict;
        if (polling) GoHome();
    }

    static constexpr int kEntryFailedText = 3016;
};

TEST_P(ShortReplyWalk, EveryEntryReadFailsOnAReplyShortOfItsData) {
    const auto start = std::chrono::steady_clock::now();
    size_t walked = 0;
    std::vector<int32_t> items;
    for (plat::HTREEITEM i : PageItems()) items.push_back(plat::TreeGetItemData(Tree(), i));
    for (const int32_t item : items) {
        const std::string name = PageName(ItemAt(item));
        plat::HWND page = nullptr;
        std::vector<EntryRequest> entry = Numbered(Enter(item, &page));
        // A polling loop's requests: those it sent again; the entry read is
        // what went before the first of them.
        std::vector<EntryRequest> polls;
        if (!Settled()) {
            for (const EntryRequest& r : entry)
                if (r.before == 1) polls.push_back({r.command, r.data, 0});
            const auto first = std::find_if(entry.begin(), entry.end(), [&](const EntryRequest& r) {
                return std::any_of(polls.begin(), polls.end(),
                                   [&](const EntryRequest& p) { return p.command == r.command && p.data == r.data; });
            });
            entry.erase(first, entry.end());
            GoHome();
        }
        if (entry.empty() && polls.empty()) continue;  // an entry that reads nothing
        ++walked;
        // Modbus: the register reads; HART: every request, and once one
        // byte short the first whose reply the device sends as its layout
        // stands (7 and 15 of a later universal revision than the plug-in
        // knows, the installation data's, the service PIN's and the maker
        // commands' are longer).
        const sim::FaultKind kind = modbus_ ? sim::FaultKind::ShortData : sim::FaultKind::NoData;
        for (const EntryRequest& r : entry)
            if (!modbus_ || r.command == 3) Walk(item, name, r, kind);
        for (const EntryRequest& p : polls) Walk(item, name, p, kind, true);
        const auto exact = std::find_if(entry.begin(), entry.end(), [](const EntryRequest& r) {
            return r.command != 7 && r.command != 15 && r.command != 128 && r.command != 169 && r.command != 201 &&
                   r.command != 202;
        });
        if (!modbus_ && exact != entry.end()) Walk(item, name, *exact, sim::FaultKind::ShortByOne);
    }
    EXPECT_GT(walked, 0u);
    std::printf("WALK %-14s | %zu pages walked in %.1f s\n", GetParam().model.c_str(), walked,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

INSTANTIATE_TEST_SUITE_P(LevelPlugins, ShortReplyWalk, ::testing::ValuesIn(LevelCases()), CaseName);

// A read of the entry answered without its data, then one field changed
// and Write pressed, as the engineer would: the write the field belongs to
// never goes out, built on values the device did not send.
struct WriteAfterCase {
    const char* model;
    int group, item;  // the page
    uint8_t command;  // answered without data
    std::array<std::pair<int, const char*>, 3> typed;  // edits changed (0: none)
    uint8_t write;    // the command the change would send
};
// The date (year, month, day) with tag and descriptor never read; the URV
// with unit and LRV never read.
constexpr WriteAfterCase kWriteAfter[] = {
    {"GuskV61", 3, 1, 13, {{{15006, "2026"}, {2015, "05"}, {30026, "05"}}}, 18},        // Information
    {"GuskV61", 3, 0, 15, {{{15005, "1500"}, {0, ""}, {0, ""}}}, 35},                  // basic settings
    {"Tavik_UNICODE", 3, 1, 13, {{{15006, "2026"}, {2015, "05"}, {15009, "05"}}}, 18},  // device and seal information
};

using WriteAfterDataLessRead = ShortReplyWalk;

TEST_P(WriteAfterDataLessRead, SendsNothingThatWasNotRead) {
    for (const WriteAfterCase& c : kWriteAfter) {
        if (GetParam().model != c.model) continue;
        const int32_t item = c.group * 65536 + c.item;
        ASSERT_TRUE(ItemAt(item)) << c.model << " " << c.group << "/" << c.item;
        sim_.InjectFault(sim::Fault(sim::FaultKind::NoData, 1, c.command));
        plat::HWND page = nullptr;
        Enter(item, &page);
        ASSERT_TRUE(page);
        EXPECT_EQ(sim_.PendingFaults(), 0u) << c.model << ": " << int(c.command) << " never sent";
        const auto boxes = closer_->TakeAnsweredBoxes();
        EXPECT_TRUE(!boxes.empty() || plat::IsWindowVisible(plat::GetDlgItem(page, kEntryFailedText)))
            << c.model << " " << c.group << "/" << c.item << ": " << int(c.command) << " without data shown as read";
        sim_.ClearRequests();
        for (const auto& [id, text] : c.typed) {
            const plat::HWND edit = id ? plat::GetDlgItem(page, id) : nullptr;
            if (edit && plat::IsWindowVisible(edit) && plat::IsWindowEnabled(edit)) plat::test::TypeText(edit, text);
        }
        for (plat::HWND b : WriteButtons(page)) {
            plat::test::Click(b);
            AwaitSettled();
        }
        for (const sim::ReceivedRequest& r : sim_.Requests())
            EXPECT_NE(r.command, c.write) << c.model << " " << c.group << "/" << c.item << " sent " << int(r.command) << " "
                                          << Hex(r.data);
        closer_->TakeAnsweredBoxes();
    }
}

std::vector<ScreenCase> WriteAfterCases() {
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : LevelCases())
        if (std::any_of(std::begin(kWriteAfter), std::end(kWriteAfter), [&](const auto& w) { return c.model == w.model; }))
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LevelPlugins, WriteAfterDataLessRead, ::testing::ValuesIn(WriteAfterCases()), CaseName);

}  // namespace
