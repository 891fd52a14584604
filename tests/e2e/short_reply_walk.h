// A walk over a plug-in's pages against a device that answers a request of
// a page's entry read with success but without the data its command holds
// (or one data byte short): each such entry shows its failure, in the page
// or in a box, and a Write pressed after it sends nothing that a Write after
// a clean entry would not have sent, so no value the reply lacked reaches
// the device. A Write whose reply comes without its data shows its failure. The requests of each page's clean entry are recorded first;
// then every one of them in turn gets the short reply, on a fresh
// connection, so that the entry reads everything again.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "plugin_screens_fixture.h"

namespace screens {

// The HART plug-ins of both frameworks and the general one, in English.
inline std::vector<ScreenCase> HartPluginCases() {
    static const std::set<std::string> models = {
        "PraxoP",      "PraxoT4",   "PraxoS3VB0",    "PraxoT2V0B", "PraxoT3",       "PraxoT2VA5",
        "PraxoT2PVA5", "OmbekVA5",  "QuiloPVA5",     "BexlonTPVA5", "CirnTV70",     "CirnTV60",
        "FluvoT3V20",  "ZomilV50",  "ZomilV30",      "LurqV30",    "PraxoWD",       "Normal",
        "Yvrel_UNICODE", "GuskV61", "Soreb_UNICODE", "Tromek",     "Tavik_UNICODE"};
    std::vector<ScreenCase> cases;
    for (const ScreenCase& c : Cases({"EN"}))
        if (models.count(c.model)) cases.push_back(c);
    return cases;
}

// The calibration pages by their names: their Write is a trim's, which the
// settings pages' walks do not press.
inline bool IsCalibrationPage(const std::string& name) {
    const std::string lower = Lower(name);
    for (const char* word : {"trim", "calibration", "temperature", "offset", "linearisation", "correction",
                             "compensation", "static pressure"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// The page's first visible, enabled push button whose text (lower case) is
// one of texts.
inline plat::HWND FindButton(plat::HWND page, const std::vector<std::string>& texts) {
    if (!page || !plat::IsWindowVisible(page)) return nullptr;
    for (plat::HWND b : Descendants(page)) {
        if (!IsPushButton(b) || !plat::IsWindowVisible(b) || !plat::IsWindowEnabled(b)) continue;
        if (std::find(texts.begin(), texts.end(), Lower(plat::GetWindowText(b))) != texts.end()) return b;
    }
    return nullptr;
}

class ShortReplyWalk : public PluginScreens {
protected:
    // A data-less reply comes at once; only a silent line waits out the
    // start wait, and the pause after each transaction is kept short.
    void SetUp() override {
        PluginScreens::SetUp();
        if (!HasFatalFailure()) {
            host::Global().hart.startWaitMs = marbolt_test::kQuickStartWaitMs;
            host::Global().hart.pause = 10;
            closer_.emplace();
        }
    }
    void TearDown() override {
        AwaitSettled();
        closer_.reset();
        PluginScreens::TearDown();
    }
    // From here on every box is agreed to, so that each procedure runs to
    // its end.
    void AgreeToBoxes() {
        closer_.reset();
        closer_.emplace("", true);
    }
    // The home page: a loop that polls on ends there.
    void LeaveForHome() {
        plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
        AwaitSettled();
    }

    // What an operation sent and showed.
    struct Seen {
        std::vector<sim::ReceivedRequest> requests;
        std::vector<std::string> boxes;
        bool entryFailedShown = false;
        bool polling = false;
    };
    Seen Do(const std::function<void()>& act, const std::function<plat::HWND()>& page) {
        AwaitSettled();
        closer_->TakeAnsweredBoxes();
        const size_t before = sim_.Requests().size();
        act();
        plat::PumpMessages(150);
        e2e::WaitFor([] { return Settled() || LoopPausing(); }, 60000);
        plat::test::Settle();
        Seen s;
        s.polling = !Settled();
        const std::vector<sim::ReceivedRequest> all = sim_.Requests();
        s.requests.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
        for (const auto& b : closer_->TakeAnsweredBoxes()) s.boxes.push_back(b.text);
        const plat::HWND p = page();
        s.entryFailedShown = p && plat::IsWindowVisible(plat::GetDlgItem(p, kEntryFailedText));
        return s;
    }

    // The tree's pages by their addresses (group * 65536 + item): a new
    // connection builds the tree anew.
    std::vector<int32_t> PageAddresses() {
        std::vector<int32_t> addresses;
        for (plat::HTREEITEM i : PageItems()) addresses.push_back(plat::TreeGetItemData(Tree(), i));
        return addresses;
    }
    // A fresh connection (the plug-in loaded afresh, nothing read yet),
    // then the page's entry, the fault if any on from there.
    Seen Enter(int32_t address, plat::HWND* page, const sim::Fault* fault = nullptr) {
        EXPECT_TRUE(Connect()) << GetParam().model;
        if (fault) sim_.InjectFault(*fault);
        const plat::HTREEITEM item = ItemAt(address);
        EXPECT_TRUE(item) << GetParam().model << " page " << address;
        return Do([&] { *page = item ? OpenPage(item) : nullptr; }, [&] { return *page; });
    }

    // The page's Write button when it can be pressed.
    static plat::HWND WriteButton(plat::HWND page) {
        if (!page || !plat::IsWindowVisible(page)) return nullptr;
        for (plat::HWND b : Descendants(page))
            if (IsPushButton(b) && plat::IsWindowVisible(b) && plat::IsWindowEnabled(b) &&
                plat::GetWindowText(b) == "Write")
                return b;
        return nullptr;
    }

    // The first number the page lets the engineer change: the Write
    // after a clean entry and the one after a short reply both carry it.
    static int FirstNumberEdit(plat::HWND page) {
        for (plat::HWND e : Descendants(page)) {
            if (Lower(plat::GetClassName(e)) != "edit" || !plat::IsWindowVisible(e) || !plat::IsWindowEnabled(e)) continue;
            const std::string text = plat::GetWindowText(e);
            char* end = nullptr;
            std::strtod(text.c_str(), &end);
            if (!text.empty() && end && *end == 0) return plat::GetDlgCtrlID(e);
        }
        return 0;
    }
    // Types text into the edit (if the page shows it) and presses Write.
    Seen TypeAndWrite(plat::HWND page, int edit, plat::HWND write, const std::string& text = "1") {
        if (const plat::HWND e = edit ? plat::GetDlgItem(page, edit) : nullptr; e && plat::IsWindowVisible(e))
            plat::test::TypeText(e, text);
        return Do([&] { plat::test::Click(write); }, [&] { return page; });
    }

    // The requests a Write sent that are no reads of the entry: what it
    // wrote, as command and data.
    static std::vector<std::pair<uint8_t, sim::Bytes>> Writes(const Seen& write, const std::set<uint8_t>& reads) {
        std::vector<std::pair<uint8_t, sim::Bytes>> w;
        for (const sim::ReceivedRequest& r : write.requests)
            if (!reads.count(r.command)) w.emplace_back(r.command, r.data);
        return w;
    }

    // The page's address by its name ("group / item"), 0 if none.
    int32_t AddressOf(const std::string& name) {
        for (plat::HTREEITEM i : PageItems())
            if (PageName(i) == name) return plat::TreeGetItemData(Tree(), i);
        return 0;
    }

    // The writes a Write sends after the page's entry met the fault that a
    // Write after a clean entry, with the same text typed, does not send.
    // failureShown: whether that entry showed its failure.
    std::vector<std::pair<uint8_t, sim::Bytes>> WritesAfterFault(int32_t address, const sim::Fault& fault, int edit,
                                                                 const std::string& text, bool* failureShown) {
        plat::HWND page = nullptr;
        const Seen clean = Enter(address, &page);
        std::set<uint8_t> reads;
        for (const sim::ReceivedRequest& r : clean.requests) reads.insert(r.command);
        std::set<std::pair<uint8_t, sim::Bytes>> cleanWrites;
        const plat::HWND write = WriteButton(page);
        EXPECT_TRUE(write) << GetParam().model << " page " << address << ": no Write after a clean entry";
        if (write)
            for (const auto& w : Writes(TypeAndWrite(page, edit, write, text), reads)) cleanWrites.insert(w);
        EXPECT_FALSE(cleanWrites.empty()) << GetParam().model << " page " << address << ": the clean Write sent nothing";
        const Seen entry = Enter(address, &page, &fault);
        *failureShown = entry.entryFailedShown || !entry.boxes.empty();
        std::vector<std::pair<uint8_t, sim::Bytes>> unread;
        if (const plat::HWND after = WriteButton(page))
            for (const auto& w : Writes(TypeAndWrite(page, edit, after, text), reads))
                if (!cleanWrites.count(w)) unread.push_back(w);
        sim_.ClearFaults();
        return unread;
    }

    // Walks one page: its clean entry and Write, then each request of the
    // entry answered without data and the first one also one byte short.
    // Returns the number of short replies tried (0: the page reads nothing
    // on entry or polls).
    int WalkPage(int32_t address) {
        const std::string name = PageName(ItemAt(address));
        plat::HWND page = nullptr;
        const Seen clean = Enter(address, &page);
        if (clean.polling || clean.requests.empty() || clean.entryFailedShown || !clean.boxes.empty()) {
            std::printf("SHORT %-14s | %-40s | %s\n", GetParam().model.c_str(), name.c_str(),
                        clean.polling ? "polls, not walked" : clean.requests.empty() ? "reads nothing" : "entry fails clean");
            if (clean.polling) {
                plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
                AwaitSettled();
            }
            if (!clean.polling && !clean.requests.empty())
                ADD_FAILURE() << GetParam().model << " " << name << ": the entry fails on a whole reply";
            return 0;
        }
        std::set<uint8_t> reads;
        for (const sim::ReceivedRequest& r : clean.requests) reads.insert(r.command);
        std::set<std::pair<uint8_t, sim::Bytes>> cleanWrites;
        const int edit = FirstNumberEdit(page);
        std::vector<std::pair<uint8_t, sim::Bytes>> firstWrites;
        if (const plat::HWND write = WriteButton(page)) {
            firstWrites = Writes(TypeAndWrite(page, edit, write), reads);
            cleanWrites.insert(firstWrites.begin(), firstWrites.end());
        }
        // A write the device answers without its data failed.
        if (const plat::HWND write = WriteButton(page); write && !firstWrites.empty()) {
            const uint8_t command = firstWrites[0].first;
            sim_.InjectFault(sim::Fault(sim::FaultKind::NoData, 1, command));
            const Seen w = TypeAndWrite(page, edit, write, "2");
            sim_.ClearFaults();
            const bool shown = !w.boxes.empty();
            if (!shown) ADD_FAILURE() << GetParam().model << " " << name << ": Write, nodata " << int(command) << ": no failure shown";
            std::printf("SHORT %-14s | %-40s | Write, nodata %-18u | %s\n", GetParam().model.c_str(), name.c_str(),
                        command, shown ? "failure shown" : "SHOWN AS WRITTEN");
        }

        // The n-th request of each command, each distinct request once.
        std::set<std::pair<uint8_t, sim::Bytes>> tried;
        std::map<uint8_t, int> occurrence;
        struct Trial {
            sim::FaultKind kind;
            uint8_t command;
            int skip;
            sim::Bytes data;
        };
        std::vector<Trial> trials;
        for (const sim::ReceivedRequest& r : clean.requests) {
            const int skip = occurrence[r.command]++;
            if (tried.insert({r.command, r.data}).second)
                trials.push_back({sim::FaultKind::NoData, r.command, skip, r.data});
        }
        trials.push_back({sim::FaultKind::ShortByOne, clean.requests[0].command, 0, clean.requests[0].data});

        for (const Trial& t : trials) {
            sim::Fault f(t.kind, 1, t.command);
            f.skip = t.skip;
            sim_.ClearFaults();
            const std::string what = plat::SafeFormat("%s %u #%d [%s]", t.kind == sim::FaultKind::NoData ? "nodata" : "short1",
                                                      t.command, t.skip + 1, Hex(t.data).c_str());
            const Seen entry = Enter(address, &page, &f);
            const bool shown = entry.entryFailedShown || !entry.boxes.empty();
            std::string verdict = shown ? "failure shown" : "SHOWN AS READ";
            if (!shown) ADD_FAILURE() << GetParam().model << " " << name << " " << what << ": the entry shows no failure";
            if (const plat::HWND write = WriteButton(page)) {
                for (const auto& [command, data] : Writes(TypeAndWrite(page, edit, write), reads)) {
                    if (cleanWrites.count({command, data})) continue;
                    verdict += plat::SafeFormat(", WRITE SENT %u [%s]", command, Hex(data).c_str());
                    ADD_FAILURE() << GetParam().model << " " << name << " " << what << ": Write sent " << int(command)
                                  << " [" << Hex(data) << "], which a Write after a clean entry does not";
                }
            }
            std::printf("SHORT %-14s | %-40s | %-32s | %s\n", GetParam().model.c_str(), name.c_str(), what.c_str(),
                        verdict.c_str());
            std::fflush(stdout);
            sim_.ClearFaults();
            if (entry.polling) {
                plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
                AwaitSettled();
            }
        }
        return static_cast<int>(trials.size());
    }

    static constexpr int kEntryFailedText = 3016;
    std::optional<PopupCloser> closer_;
};

}  // namespace screens
