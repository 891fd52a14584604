// Every plug-in, after a write the device refused, on a line gone silent:
// Read, Write, Read again on its settings page and the entry of every other
// page of its tree (and the page's retry after a failed entry) each show
// their failure once, as the communication failure and never as the refusal
// that came before. A page that sends nothing shows nothing, a failed entry
// may show its failure in the page instead of in a box, and a polling loop
// that goes on shows it by emptying its values. What each operation did is
// printed as a table, one line per plug-in, page and operation.
#include <regex>

#include "box_texts.h"
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

// The settings page of a plug-in walked from: its tree address, its Read
// and Write buttons, the edit typed into so that the Write sends, and the
// command (Modbus: function) that Write sends, which the device refuses.
struct SettingsPage {
    int group = 3, item = 0;
    int read = 12059, write = 12060;
    int edit = 15006;  // the damping
    uint8_t command = 34;
};

// The plug-ins whose settings page differs from the basic settings page at
// {3, 0} with Read 12059 and Write 12060 and its damping.
SettingsPage SettingsPageOf(const std::string& model) {
    if (model == "Normal") return {0, 1, 12059, 12060, 19010};
    if (model == "FluvoT3V20") return {5, 1};
    if (model == "Soreb_UNICODE") return {3, 0, 12069, 12068};
    if (model == "Tavik_UNICODE") return {3, 0, 12071, 12070};
    // Configuration, its damping, written with "write multiple registers".
    if (model == "Darvex") return {0, 1, 12035, 12034, 1003, 16};
    return {};
}

class RefusalWalk : public WalkedScreens {
protected:
    // What an operation did: the requests it sent, the boxes that opened,
    // the boxes asked for that never opened, whether the page shows its
    // failed entry, and whether it ended.
    struct Outcome {
        size_t sent = 0;
        std::vector<std::string> boxes;
        size_t unshown = 0;
        bool failedEntryShown = false;
        bool ended = true;
        // A polling loop goes on (a failed sample shows in the page: its
        // values are emptied), and the numbers the page still shows.
        bool polling = false;
        std::vector<std::string> numbersShown;
    };
    Outcome Do(const std::function<void()>& act, const std::function<plat::HWND()>& page) {
        AwaitSettled();
        closer_->TakeAnsweredBoxes();
        plat::test::ClearRecords();
        const size_t before = sim_.Requests().size();
        act();
        Outcome o;
        // A loop that polls back to back never pauses: it has failed sample
        // after sample on the worker, no box open.
        const auto backToBack = [&] {
            return sim_.Requests().size() - before >= 12 && e2e::ThreadsNamed("page-worker") > 0 &&
                   !plat::test::WaitForOpenMessageBox(0);
        };
        plat::PumpMessages(150);
        e2e::WaitFor([&] { return Settled() || LoopPausing() || backToBack(); }, 60000);
        plat::test::Settle();
        o.polling = !Settled() && (LoopPausing() || backToBack());
        o.ended = Settled() || o.polling;
        o.sent = sim_.Requests().size() - before;
        for (const auto& b : closer_->TakeAnsweredBoxes()) o.boxes.push_back(b.text);
        const size_t asked = plat::test::MessageBoxes().size();
        o.unshown = asked > o.boxes.size() ? asked - o.boxes.size() : 0;
        const plat::HWND p = page();
        o.failedEntryShown = p && plat::IsWindowVisible(plat::GetDlgItem(p, kEntryFailedText));
        static const std::regex number("-?[0-9]+\\.[0-9]+");
        if (p && o.polling)
            for (plat::HWND c : Descendants(p))
                if (plat::IsWindowVisible(c) && std::regex_match(plat::GetWindowText(c), number))
                    o.numbersShown.push_back(std::to_string(plat::GetDlgCtrlID(c)) + " \"" + plat::GetWindowText(c) + "\"");
        return o;
    }

    std::string FailureText() {
        if (modbus_) return "";
        return plat::IniReadString(folder.Dir() + "Dict/" + GetParam().model + ".dct", "send_failed", GetParam().language);
    }

    // Prints the line of the operation and holds it to what a failure on a
    // silent line must show: one box of the communication failure (a Modbus
    // page: one box of its own failure text), or a failed entry shown in the
    // page, or nothing at all where nothing was sent.
    void Expect(const std::string& page, const std::string& op, const Outcome& o, bool entry) {
        std::string boxes;
        for (const std::string& b : o.boxes) boxes += (boxes.empty() ? "\"" : ", \"") + b + "\"";
        std::string verdict = "ok";
        const std::string failure = FailureText();
        if (!o.ended)
            verdict = "HANGS";
        else if (o.boxes.size() > 1)
            verdict = "SHOWS " + std::to_string(o.boxes.size()) + " BOXES";
        else if (o.boxes.size() == 1 && o.boxes[0] == refusal_)
            verdict = "SHOWS THE REFUSAL";
        else if (o.boxes.size() == 1 && !modbus_ && o.boxes[0] != failure)
            verdict = "SHOWS ANOTHER TEXT";
        else if (o.boxes.empty() && o.polling && !o.numbersShown.empty())
            verdict = "KEEPS ITS VALUES (" + o.numbersShown.front() + ")";
        else if (o.boxes.empty() && o.sent > 0 && !(entry && o.failedEntryShown) && !o.polling)
            verdict = "SILENT";
        std::printf("WALK %-14s | %-40s | %-12s | sent %2zu | boxes [%s]%s%s | %s\n", GetParam().model.c_str(),
                    page.c_str(), op.c_str(), o.sent, boxes.c_str(),
                    o.unshown ? (" + " + std::to_string(o.unshown) + " never shown").c_str() : "",
                    o.failedEntryShown ? " | entry failed shown" : o.polling ? " | polls on, values emptied" : "",
                    verdict.c_str());
        std::fflush(stdout);  // whole lines among the window layer's notes
        if (verdict != "ok")
            ADD_FAILURE() << GetParam().model << " " << page << " " << op << ": " << verdict << " (sent " << o.sent
                          << ", boxes [" << boxes << "])";
    }

    static constexpr int kEntryFailedText = 3016, kReenter = 3015;
    std::string refusal_;
};

TEST_P(RefusalWalk, EveryFailureAfterARefusalShowsItsOwnBox) {
    const SettingsPage s = SettingsPageOf(GetParam().model);
    plat::HTREEITEM settingsItem = nullptr;
    for (plat::HTREEITEM i : PageItems())
        if (plat::TreeGetItemData(Tree(), i) == s.group * 65536 + s.item) settingsItem = i;
    ASSERT_TRUE(settingsItem);
    const std::string settingsName = PageName(settingsItem);
    plat::HWND page = OpenPage(settingsItem);
    ASSERT_TRUE(page && plat::GetDlgItem(page, s.write) && plat::GetDlgItem(page, s.edit)) << settingsName;
    auto settings = [&] { return page; };
    auto click = [&](int id) {
        return [this, &page, id] {
            const plat::HWND b = plat::GetDlgItem(page, id);
            if (plat::IsWindowEnabled(b)) plat::test::Click(b);
        };
    };

    // The device refuses the Write's command once: one box names the refusal.
    refusal_ = modbus_ ? ""
                       : e2e::RefusedText(std::string(MARBOLT_APP_DIR) + "/", GetParam().language, 3,
                                          "passed_parameter_too_large");
    sim_.InjectFault(sim::Fault(modbus_ ? sim::FaultKind::Exception : sim::FaultKind::Refuse, 1, s.command, 3));
    plat::test::TypeText(plat::GetDlgItem(page, s.edit), "2");
    const Outcome refused = Do(click(s.write), settings);
    ASSERT_GT(refused.sent, 0u) << settingsName << ": the Write sent nothing";
    ASSERT_EQ(refused.boxes.size(), 1u) << settingsName;
    // A Modbus page has one text for either failure.
    if (!modbus_) {
        ASSERT_EQ(refused.boxes[0], refusal_) << settingsName;
    }
    const Outcome read = Do(click(s.read), settings);
    ASSERT_GT(read.sent, 0u) << settingsName;
    ASSERT_TRUE(read.boxes.empty()) << settingsName << ": " << read.boxes[0];

    // A line that puts each request back (a modem or adapter with local
    // echo) and brings no reply: the echo answers nothing, so a Write of
    // zeros and a Read fail like on a silent line.
    if (!modbus_) {
        sim_.InjectFault(sim::Fault(sim::FaultKind::EchoOnly, 1 << 30));
        plat::test::TypeText(plat::GetDlgItem(page, s.edit), "0");
        Expect(settingsName, "Write, echo", Do(click(s.write), settings), false);
        Expect(settingsName, "Read, echo", Do(click(s.read), settings), false);
        sim_.ClearFaults();
    }

    // From here on the line is silent.
    sim_.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1 << 30));
    Expect(settingsName, "Read", Do(click(s.read), settings), false);
    plat::test::TypeText(plat::GetDlgItem(page, s.edit), "3");
    if (plat::IsWindowEnabled(plat::GetDlgItem(page, s.write)))
        Expect(settingsName, "Write", Do(click(s.write), settings), false);
    else
        std::printf("WALK %-14s | %-40s | %-12s | disabled after the failed Read\n", GetParam().model.c_str(),
                    settingsName.c_str(), "Write");
    Expect(settingsName, "Read again", Do(click(s.read), settings), false);

    for (plat::HTREEITEM item : PageItems()) {
        if (item == settingsItem) continue;
        const std::string name = PageName(item);
        plat::HWND other = nullptr;
        const Outcome entry = Do([&] { other = OpenPage(item); }, [&] { return other; });
        Expect(name, "entry", entry, true);
        // A loop that polls on is left for the home page: its last request
        // ends there and is not taken for the next page's.
        if (entry.polling) {
            plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()));
            AwaitSettled();
        }
        const plat::HWND reenter = other ? plat::GetDlgItem(other, kReenter) : nullptr;
        if (reenter && plat::IsWindowVisible(reenter) && plat::IsWindowEnabled(reenter))
            Expect(name, "entry again", Do([&] { plat::test::Click(reenter); }, [&] { return other; }), true);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, RefusalWalk, ::testing::ValuesIn(Cases({"EN"})), CaseName);

}  // namespace
