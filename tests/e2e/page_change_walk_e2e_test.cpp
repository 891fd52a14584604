// Every plug-in, its tree walked the way a quick new user goes through it:
// each page chosen while the page before is still reading (150, 300 or
// 450 ms after that page was chosen, by a click on the tree or by the Down
// key, or as soon after as the tree takes it between two requests). The
// page shown is read (every field a clean entry fills is filled)
// or shows its failed entry; and a Write pressed on it with one number
// typed and another field emptied sends nothing that the same Write after a
// clean entry, with the field intact, would not send: no value that nobody
// read or typed reaches the device. A page chosen while the page before
// still reads waits for its turn with no field or button that takes input,
// and takes input again once its turn has come; a page chosen with the
// worker free takes none either while its entry read runs, and no push
// button but a Stop takes a click while no operation can start: the page is
// judged against the worker's state read at the same instant.
#include <chrono>
#include <map>

#include "plugin_screens_fixture.h"
#include "../../plugin-core/include/plugincore/page_worker.h"
#include "platform/worker_probe.h"

namespace {

using namespace screens;

constexpr uint32_t kDelaysMs[] = {150, 300, 450};
// Within the host's shortened start wait.
constexpr int kReplyDelayMs = 120;
constexpr int kEntryFailedText = 3016;

class PageChangeWalk : public WalkedScreens {
protected:
    plat::HWND ShownPage() {
        plat::HWND page = nullptr;
        for (plat::HWND h : plat::GetChildren(view_))
            if (plat::IsWindowVisible(h)) page = h;
        return page;
    }

    // The texts of the page's visible edits by their ids.
    static std::map<int, std::string> EditTexts(plat::HWND page) {
        std::map<int, std::string> texts;
        for (plat::HWND e : Descendants(page))
            if (Lower(plat::GetClassName(e)) == "edit" && plat::IsWindowVisible(e))
                texts[plat::GetDlgCtrlID(e)] = plat::GetWindowText(e);
        return texts;
    }

    // The page's visible fields, lists and buttons that take input: the
    // control and every window up to the page are enabled.
    static std::vector<plat::HWND> InputControls(plat::HWND page) {
        std::vector<plat::HWND> controls;
        for (plat::HWND c : Descendants(page)) {
            const std::string cls = Lower(plat::GetClassName(c));
            if ((cls != "edit" && cls != "button" && cls != "combobox" && cls != "listbox") ||
                !plat::IsWindowVisible(c) || (cls == "edit" && (plat::GetWindowStyle(c) & plat::ES_READONLY)))
                continue;
            bool enabled = true;
            for (plat::HWND w = c; enabled && w; w = w == page ? nullptr : plat::GetParent(w))
                enabled = plat::IsWindowEnabled(w);
            if (enabled) controls.push_back(c);
        }
        return controls;
    }

    // What of the page takes input that the program cannot serve, judged
    // with the worker's state read at the same instant as the controls
    // (the window thread handles nothing in between): a page that waits
    // for its entry turn or reads at its entry takes none; while no
    // operation can start, no push button but a Stop takes a click. A list
    // that only shows, or a field of a page whose own loop runs, may.
    // Empty when nothing does.
    static std::string InputItCannotServe(plat::HWND page) {
        const std::optional<plat::WorkerSnapshot> worker = plat::test::WorkerNow();
        const std::vector<plat::HWND> input = InputControls(page);
        if (!worker) return "the plug-in tells no worker state";
        const auto list = [](const std::vector<plat::HWND>& controls) {
            std::string text;
            for (plat::HWND c : controls) text += " " + std::to_string(plat::GetDlgCtrlID(c));
            return text;
        };
        if (worker->awaitingEntry == page && !input.empty())
            return "controls" + list(input) + " take input while the page waits for its entry";
        if (worker->busy && worker->window == page && worker->operation == pcore::kOpEnterRead && !input.empty())
            return "controls" + list(input) + " take input while the page reads at its entry";
        if (worker->canStart) return {};
        std::vector<plat::HWND> buttons;
        for (plat::HWND c : input)
            if (IsPushButton(c) && plat::GetWindowText(c) != "Stop") buttons.push_back(c);
        if (buttons.empty()) return {};
        return "buttons" + list(buttons) + " take a click while no operation can start (the worker runs " +
               std::to_string(worker->operation) + (worker->window == page ? " for this page)" : ")");
    }

    // The page's Write button when it can be pressed.
    static plat::HWND WriteButton(plat::HWND page) {
        if (!page) return nullptr;
        for (plat::HWND b : Descendants(page))
            if (IsPushButton(b) && plat::IsWindowVisible(b) && plat::IsWindowEnabled(b) &&
                plat::GetWindowText(b) == "Write")
                return b;
        return nullptr;
    }

    // The edits the engineer can type a number into that show one, in
    // the page's order.
    static std::vector<int> NumberEdits(plat::HWND page) {
        std::vector<int> ids;
        for (plat::HWND e : Descendants(page)) {
            if (Lower(plat::GetClassName(e)) != "edit" || !plat::IsWindowVisible(e) || !plat::IsWindowEnabled(e) ||
                (plat::GetWindowStyle(e) & plat::ES_READONLY))
                continue;
            const std::string text = plat::GetWindowText(e);
            char* end = nullptr;
            std::strtod(text.c_str(), &end);
            if (!text.empty() && end && *end == 0) ids.push_back(plat::GetDlgCtrlID(e));
        }
        return ids;
    }

    // Types into the edits (id, text) the page shows and presses Write:
    // the requests it sent, as command and data.
    std::set<std::pair<uint8_t, sim::Bytes>> Write(plat::HWND page, plat::HWND write,
                                                   const std::vector<std::pair<int, std::string>>& typed) {
        for (const auto& [id, text] : typed)
            if (const plat::HWND e = plat::GetDlgItem(page, id); e && plat::IsWindowVisible(e))
                plat::test::TypeText(e, text);
        AwaitSettled();
        const size_t before = sim_.Requests().size();
        plat::test::Click(write);
        AwaitSettled();
        std::set<std::pair<uint8_t, sim::Bytes>> sent;
        const std::vector<sim::ReceivedRequest> all = sim_.Requests();
        for (size_t i = before; i < all.size(); ++i) sent.insert({all[i].command, all[i].data});
        return sent;
    }

    // Chooses the item the way given: by the Down key from the item
    // selected when it lies just below it, else by a click. Returns
    // whether a key chose it.
    bool ChooseOnce(plat::HTREEITEM item, bool byKey) {
        if (byKey && plat::TreeGetSelectedItem(Tree()) != item) {
            plat::SetFocus(Tree());
            plat::test::PressKey(Tree(), plat::VK_DOWN);
            if (plat::TreeGetSelectedItem(Tree()) == item) return true;
        }
        if (plat::TreeGetSelectedItem(Tree()) != item) plat::TreeClickItem(Tree(), item);
        return false;
    }

    // The tree swallows clicks and keys while a request is on the line, and
    // the page before stays shown: the user tries again, as the walk does,
    // every few milliseconds until the tree takes the choice (between two
    // requests of the page before, which still reads). Returns whether a
    // key chose it; the item is selected unless the tree never took it.
    bool Choose(plat::HTREEITEM item, bool byKey) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool key = ChooseOnce(item, byKey);
        while (plat::TreeGetSelectedItem(Tree()) != item && std::chrono::steady_clock::now() < until) {
            plat::PumpMessages(5);
            key = ChooseOnce(item, byKey);
        }
        return key;
    }
};

TEST_P(PageChangeWalk, APageChosenWhileThePageBeforeReadsIsReadBeforeItWrites) {
    // A connection builds the tree anew: the pages by their addresses.
    std::vector<int32_t> addresses;
    for (plat::HTREEITEM item : PageItems()) addresses.push_back(plat::TreeGetItemData(Tree(), item));
    ASSERT_GE(addresses.size(), 2u);
    int pairs = 0, keys = 0, waits = 0;
    for (size_t i = 0; i + 1 < addresses.size(); ++i) {
        const std::string name = PageName(ItemAt(addresses[i + 1]));
        const uint32_t delay = kDelaysMs[i % 3];
        const bool byKey = i % 2 == 1;

        // The page as a clean entry shows it, and what its Write sends with
        // a number typed.
        plat::HWND page = OpenPage(ItemAt(addresses[i + 1]));
        if (!page) continue;
        if (plat::IsWindowVisible(plat::GetDlgItem(page, kEntryFailedText))) {
            std::printf("CHANGE %-14s | %-40s | entry fails clean, not walked\n", GetParam().model.c_str(),
                        name.c_str());
            continue;
        }
        const std::map<int, std::string> clean = EditTexts(page);
        const std::vector<int> numbers = NumberEdits(page);
        std::set<std::pair<uint8_t, sim::Bytes>> cleanWrites;
        const plat::HWND cleanWrite = numbers.empty() ? nullptr : WriteButton(page);
        if (cleanWrite) cleanWrites = Write(page, cleanWrite, {{numbers[0], "1"}});

        // On a fresh connection (nothing read yet) the page before chosen,
        // and this one while it reads.
        AwaitSettled();
        // Each reply takes the time of a slow line, so that the page before
        // still reads when this one is chosen.
        ASSERT_TRUE(Connect()) << GetParam().model;
        sim_.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1 << 30, std::nullopt, 0, kReplyDelayMs));
        plat::TreeClickItem(Tree(), ItemAt(addresses[i]));
        plat::PumpMessages(delay);
        // The pages told their entry turn has come: they had to wait.
        std::set<plat::HWND> turns;
        plat::test::ObservePostedMessages([&turns](plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
            if (msg == pcore::WM_PAGE_ENTRYTURN) turns.insert(h);
        });
        if (Choose(ItemAt(addresses[i + 1]), byKey)) ++keys;
        const bool taken = plat::TreeGetSelectedItem(Tree()) == ItemAt(addresses[i + 1]);
        // The page as shown when chosen and the worker at the same instant,
        // before anything posted is handled.
        page = ShownPage();
        const std::string refused = page ? InputItCannotServe(page) : std::string();
        AwaitSettled();
        plat::test::ObservePostedMessages({});
        sim_.ClearFaults();
        ASSERT_TRUE(taken) << name << ": the tree never took it";
        ASSERT_TRUE(page) << name;
        ++pairs;
        const bool waited = turns.count(page) > 0;
        waits += waited ? 1 : 0;
        if (!refused.empty())
            ADD_FAILURE() << GetParam().model << " " << name << " after " << delay << " ms"
                          << (byKey ? " (key)" : " (click)") << ": " << refused;
        EXPECT_TRUE(plat::IsWindowEnabled(page)) << GetParam().model << " " << name << ": disabled after its entry";
        const bool failed = plat::IsWindowVisible(plat::GetDlgItem(page, kEntryFailedText));
        std::string verdict = std::string(waited ? "waited, " : "") + (failed ? "entry failed shown" : "read");
        if (!failed) {
            const std::map<int, std::string> shown = EditTexts(page);
            for (const auto& [id, text] : clean) {
                if (text.empty() || !shown.count(id) || !shown.at(id).empty()) continue;
                verdict = "FIELD " + std::to_string(id) + " EMPTY";
                ADD_FAILURE() << GetParam().model << " " << name << " after " << delay << " ms"
                              << (byKey ? " (key)" : " (click)") << ": field " << id
                              << " is empty, a clean entry shows \"" << text << "\"";
            }
        }
        // Once the entry has ended, Write takes a click again.
        if (cleanWrite && !failed && !WriteButton(page)) {
            verdict += ", WRITE DISABLED";
            ADD_FAILURE() << GetParam().model << " " << name << " after " << delay << " ms"
                          << (byKey ? " (key)" : " (click)") << ": Write cannot be pressed after the entry";
        }
        // The same number typed, another field emptied: nothing goes out
        // that the clean Write did not send.
        if (const plat::HWND write = cleanWrite ? WriteButton(page) : nullptr) {
            std::vector<std::pair<int, std::string>> typed = {{numbers[0], "1"}};
            if (numbers.size() > 1) typed.push_back({numbers[1], ""});
            for (const auto& [command, data] : Write(page, write, typed)) {
                if (cleanWrites.count({command, data})) continue;
                verdict += plat::SafeFormat(", WRITE SENT %u [%s]", command, Hex(data).c_str());
                ADD_FAILURE() << GetParam().model << " " << name << " after " << delay << " ms"
                              << (byKey ? " (key)" : " (click)") << ": Write sent " << int(command) << " ["
                              << Hex(data) << "], which a Write after a clean entry does not";
            }
        }
        std::printf("CHANGE %-14s | %-40s | %3u ms %-5s | %s\n", GetParam().model.c_str(), name.c_str(), delay,
                    byKey ? "key" : "click", verdict.c_str());
        std::fflush(stdout);
    }
    std::printf("%d page changes, %d by key, %d waited for their entry\n", pairs, keys, waits);
    EXPECT_GT(pairs, 0);
    // Whether a chosen page comes while the page before still reads depends
    // on the line's timing (the tree takes a choice only between two
    // requests), so the walk counts the waits without asking for one; the
    // FluvoT3V20 pages test makes a page wait for certain.
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PageChangeWalk, ::testing::ValuesIn(Cases({"EN"})), CaseName);

}  // namespace
