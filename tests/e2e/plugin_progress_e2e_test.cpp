// Every operation of every plug-in's pages moves the host's progress bar by
// no more steps than it announced: the page's entry read, each of its push
// buttons (with the values the page shows and the answers that change
// least), on every tab. A page entered with every record of the device
// still unread, as right after connecting, is held to the same. Every clone
// page's reads and writes, each group alone and all of them, make exactly
// the steps they announced, a step for each request of each group as the
// page's group bars show it, also when the device's tables changed since
// the page last read them, and on the model's device with every trim
// applied.
#include <cstdlib>
#include <functional>
#include <mutex>

#include "maker_device.h"
#include "models.h"
#include "plugin_screens_fixture.h"
#include "windows/main_frame.h"

namespace {

using namespace screens;

// The progress runs the frame is told of, each with the total announced at
// its start and the most steps it had made.
class ProgressRuns {
public:
    // An event of a run: a step made or the bar set outright, the part of
    // the operation it came in (see PartOf) and the requests the device
    // had had by then.
    struct Mark {
        bool step = false;
        int part = 0;
        size_t requests = 0;
    };
    struct Run {
        int32_t total = 0;
        int32_t step = 0;  // where the bar is
        int32_t most = 0;  // the most steps made
        size_t requestsBefore = 0;  // the requests the device had had at its start
        size_t requestsAtLast = 0;  // and at the run's last event (what the page sends after it is not the run's)
        std::vector<Mark> marks;
    };

    // requests: how many requests the device has had so far.
    explicit ProgressRuns(std::function<size_t()> requests) : requests_(std::move(requests)) {
        host::WatchProgress([this](host::ProgressEvent e, int32_t value) { Tell(e, value); });
    }
    ~ProgressRuns() { host::WatchProgress({}); }

    // What tells the part of the operation an event comes in (the frame is
    // told on the UI thread, while the operation waits); none: part 0.
    void PartOf(std::function<int()> part) {
        std::lock_guard<std::mutex> lock(m_);
        part_ = std::move(part);
    }

    // The runs that started or moved since the last call.
    std::vector<Run> Take() {
        std::lock_guard<std::mutex> lock(m_);
        seen_ = false;
        return std::exchange(runs_, {});
    }

private:
    void Tell(host::ProgressEvent e, int32_t value) {
        std::lock_guard<std::mutex> lock(m_);
        switch (e) {
        case host::ProgressEvent::Start:
            current_ = {value, 0, 0, requests_(), requests_(), {}};
            runs_.push_back(current_);
            seen_ = true;
            return;
        case host::ProgressEvent::SetStep:
            // A step set outright (the bar filled at the end, emptied) is
            // no step made; the bar holds it within the total.
            current_.step = std::clamp(value, 0, std::max(current_.total, 0));
            break;
        case host::ProgressEvent::Step:
            current_.most = std::max(current_.most, ++current_.step);
            break;
        }
        current_.requestsAtLast = requests_();
        current_.marks.push_back({e == host::ProgressEvent::Step, part_ ? part_() : 0, current_.requestsAtLast});
        // Steps after the last call of a run that started before it.
        if (!seen_) runs_.push_back(current_);
        seen_ = true;
        runs_.back() = current_;
    }

    std::function<size_t()> requests_;
    std::function<int()> part_;
    std::mutex m_;
    Run current_;
    bool seen_ = false;  // runs_ holds the current run
    std::vector<Run> runs_;
};

class PluginProgress : public PluginScreens {
protected:
    void SetUp() override {
        PluginScreens::SetUp();
        closer_.emplace();
        runs_.emplace([this] { return sim_.Requests().size(); });
    }
    void TearDown() override {
        AwaitSettled();
        runs_.reset();
        closer_.reset();
        PluginScreens::TearDown();
    }

    // What was done since the last check made no more steps than it
    // announced.
    void ExpectStepsWithinTotals(const std::string& what) {
        for (const ProgressRuns::Run& run : runs_->Take()) {
            ++runsSeen_;
            if (run.most > run.total)
                ADD_FAILURE() << GetParam().model << " " << what << ": " << run.most << " progress steps made of "
                              << run.total << " announced";
        }
        closer_->TakePopups();
    }

    // Clicks each visible, enabled push button of the window once per
    // caption (numbered ones once) and holds its steps to its total; false
    // once a loop it started goes on.
    bool PressButtons(const std::string& where, plat::HWND window) {
        std::set<std::string> pressed;
        return ForEachButtonKind(window, pressed, [&](plat::HWND b, const std::string& caption) {
            plat::test::AnswerFileDialog("");
            plat::test::Click(b);
            const bool settled = AwaitSettled();
            ExpectStepsWithinTotals(where + " button " + std::to_string(plat::GetDlgCtrlID(b)) + " \"" + caption +
                                    "\"");
            return settled;
        });
    }

    std::optional<PopupCloser> closer_;
    std::optional<ProgressRuns> runs_;
    int runsSeen_ = 0;  // a walk that saw no progress at all held nothing
};

TEST_P(PluginProgress, NoPageOperationMakesMoreStepsThanItAnnounced) {
    ForEachPage([&](plat::HTREEITEM, const std::string& name, plat::HWND page) {
        ExpectStepsWithinTotals(name + " entry");
        const std::vector<plat::HWND> tabs = VisibleTabControls(page);
        if (!PressButtons(name, page)) return;
        for (plat::HWND tab : tabs) {
            for (int i = 0; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                const bool settled = AwaitSettled();
                const std::string where = name + " tab " + std::to_string(i);
                ExpectStepsWithinTotals(where);
                if (!settled || !PressButtons(where, page)) break;
            }
        }
    });
    EXPECT_GT(runsSeen_, 0);
}

// Each page entered first after connecting, when nothing of the device has
// been read yet: its entry read sends every request it has.
TEST_P(PluginProgress, NoPageEntryMakesMoreStepsThanItAnnouncedWithNothingReadYet) {
    const size_t count = PageItems().size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) { ASSERT_TRUE(Connect()) << GetParam().model; }
        runs_->Take();  // the connection's
        const plat::HTREEITEM item = PageItems().at(i);
        const std::string name = PageName(item);
        if (OpenPage(item)) ExpectStepsWithinTotals(name + " entry, nothing read yet");
    }
    EXPECT_GT(runsSeen_, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginProgress, ::testing::ValuesIn(Cases({"EN"})), CaseName);

// The clone pages of a plug-in: read the transmitter, then write the record
// back with each group alone and with all of them, first with the device's
// linearisation and user tables empty, then with 10 points in each, put
// there after the page's last read.
class CloneProgress : public PluginProgress {
protected:
    static constexpr int kIdWrite = 3001, kIdReadAndSave = 19046, kIdOpenFile = 19047, kIdWriteHeading = 17079,
                         kIdGroupBar = 13061;  // a bar every clone page has

    static bool IsClonePage(plat::HWND page) {
        for (int id : {kIdWrite, kIdReadAndSave, kIdOpenFile, kIdWriteHeading, kIdGroupBar})
            if (!plat::GetDlgItem(page, id)) return false;
        return true;
    }
    // The read-the-transmitter button: the family's, or a model's own.
    static int ReadButton(plat::HWND page) { return plat::GetDlgItem(page, 3030) ? 3030 : 2016; }
    static std::vector<plat::HWND> GroupBoxes(plat::HWND page) {
        std::vector<plat::HWND> boxes;
        for (plat::HWND c : Descendants(page)) {
            const uint32_t kind = plat::GetWindowStyle(c) & 0x0F;
            if (Lower(plat::GetClassName(c)) == "button" && plat::IsWindowVisible(c) &&
                (kind == plat::BS_CHECKBOX || kind == plat::BS_AUTOCHECKBOX))
                boxes.push_back(c);
        }
        return boxes;
    }

    // The device's linearisation and user (flow) tables: count rising
    // points each, applied; none at 0.
    void SetDeviceTables(int count) {
        sim_.With(0, [&](sim::SimDevice& d) {
            auto* m = dynamic_cast<sim::MakerHartDevice*>(&d);
            if (!m) return 0;
            m->maker.linePointCount = m->maker.userPointCount = static_cast<uint8_t>(count);
            for (int i = 0; i < count; ++i) {
                const float v = 10.0f * static_cast<float>(i);
                m->maker.line[static_cast<size_t>(i)] = {v, v};
                m->maker.user[static_cast<size_t>(i)] = {v, v};
            }
            constexpr uint8_t kTables = 0x01 | 0x04;
            m->maker.trimFlags = static_cast<uint8_t>(count ? m->maker.trimFlags | kTables : m->maker.trimFlags & ~kTables);
            return 0;
        });
    }

    // The group bar the page shows (0: none), by which a user sees the
    // group the operation is at.
    static plat::HWND ShownGroupBar(plat::HWND page) {
        for (plat::HWND c : Descendants(page))
            if (Lower(plat::GetClassName(c)) == "msctls_progress32" && plat::IsWindowVisible(c)) return c;
        return nullptr;
    }
    // The caption of the group of the bar: the text on its row (a group
    // box's, or the label beside a box without one).
    static std::string GroupOfBar(plat::HWND page, int bar) {
        const plat::HWND b = bar ? plat::GetDlgItem(page, bar) : nullptr;
        if (!b) return "before the first group";
        const plat::RECT at = plat::GetWindowRect(b);
        std::string caption;
        int nearest = 1 << 30;
        for (plat::HWND c : Descendants(page)) {
            const std::string cls = Lower(plat::GetClassName(c)), text = plat::GetWindowText(c);
            if ((cls != "button" && cls != "static") || text.empty() || !plat::IsWindowVisible(c)) continue;
            const plat::RECT r = plat::GetWindowRect(c);
            const int distance = std::abs((r.top + r.bottom) - (at.top + at.bottom));
            if (distance < nearest) {
                nearest = distance;
                caption = text;
            }
        }
        return "group \"" + caption + "\" (bar " + std::to_string(bar) + ")";
    }

    // Each part of the operation, as the user's bar shows it (the steps
    // before the first group bar shows, then each group while its bar
    // shows), moved the host's bar by a step for each request it sent: a
    // share short of its requests holds the bar while the line still
    // works, one beyond them jumps it at the group's end. A step follows
    // the answer of its request, so a part's requests run up to the one
    // before the next part's first step.
    void ExpectAStepPerRequestOfEachGroup(plat::HWND page, const std::vector<ProgressRuns::Run>& runs,
                                          const std::string& where) {
        struct Part {
            int bar = 0;
            int steps = 0;
            size_t requestsAtFirstStep = 0, requestsAtEnd = 0;
        };
        std::vector<Part> parts;
        for (const ProgressRuns::Run& run : runs)
            for (const ProgressRuns::Mark& m : run.marks) {
                // A bar set outright belongs to the part before it.
                if (parts.empty() || (m.step && m.part != parts.back().bar)) parts.push_back({m.part, 0, m.requests, 0});
                parts.back().steps += m.step ? 1 : 0;
                parts.back().requestsAtEnd = m.requests;
            }
        size_t from = runs.front().requestsBefore;
        for (size_t i = 0; i < parts.size(); ++i) {
            const size_t end = i + 1 < parts.size() ? parts[i + 1].requestsAtFirstStep - 1 : parts[i].requestsAtEnd;
            EXPECT_EQ(parts[i].steps, static_cast<int>(end - from))
                << where << ", " << GroupOfBar(page, parts[i].bar) << ": steps made of the requests sent";
            from = end;
        }
    }

    // The operation the click started made no more steps than it
    // announced, and one that went through as many as it announced last,
    // a step for each request of each group.
    void Operate(plat::HWND page, int id, const std::string& what) {
        runs_->Take();
        closer_->TakePopups();
        plat::test::ClearRecords();
        if (id == kIdWrite) plat::test::AnswerMessageBox(plat::IDYES);  // the write's question
        ASSERT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << GetParam().model << " " << what;
        runs_->PartOf([page] {
            const plat::HWND bar = ShownGroupBar(page);
            return bar ? plat::GetDlgCtrlID(bar) : 0;
        });
        plat::test::Click(plat::GetDlgItem(page, id));
        AwaitSettled();
        runs_->PartOf({});
        const std::vector<ProgressRuns::Run> runs = runs_->Take();
        runsSeen_ += static_cast<int>(runs.size());
        const std::string where = GetParam().model + " " + what;
        ASSERT_FALSE(runs.empty()) << where << ": no progress";
        for (const ProgressRuns::Run& run : runs)
            EXPECT_LE(run.most, run.total) << where << ": steps made of those announced";
        // One that failed (its error box said so) stopped short of its total.
        for (const auto& box : plat::test::MessageBoxes())
            if ((box.type & 0xF0) == plat::MB_ICONERROR) return;
        EXPECT_EQ(runs.back().most, runs.back().total) << where << ": steps made of those announced last";
        EXPECT_EQ(runs.back().total, static_cast<int32_t>(runs.back().requestsAtLast - runs.front().requestsBefore))
            << where << ": total announced last of the requests sent from the first start to the last step";
        ExpectAStepPerRequestOfEachGroup(page, runs, where);
    }

    void WalkClonePage(const std::string& name, plat::HWND page) {
        const std::vector<plat::HWND> groups = GroupBoxes(page);
        ASSERT_FALSE(groups.empty()) << GetParam().model << " " << name;
        for (int points : {0, 10}) {
            SetDeviceTables(points);
            const std::string tables = name + ", tables of " + std::to_string(points) + " points: ";
            Operate(page, ReadButton(page), tables + "read");
            // -1: every group.
            for (int alone = -1; alone < static_cast<int>(groups.size()); ++alone) {
                for (size_t g = 0; g < groups.size(); ++g)
                    plat::ButtonSetCheck(groups[g], alone < 0 || static_cast<int>(g) == alone ? plat::BST_CHECKED
                                                                                            : plat::BST_UNCHECKED);
                Operate(page, kIdWrite, tables + "write " + (alone < 0 ? "all groups" : "group " + std::to_string(alone)));
                if (HasFatalFailure()) return;
            }
        }
        // The model's device with every trim applied and its tables
        // filled, where the simulator has one: read, and written back whole
        // twice (the second write after what the first left unread).
        if (auto trimmed = sim::ModelRegistry::Instance().Create(GetParam().model + "Trimmed")) {
            sim_.ReplaceDevice(0, std::move(trimmed));
            Operate(page, ReadButton(page), name + ", every trim applied: read");
            if (HasFatalFailure()) return;
            for (plat::HWND g : groups) plat::ButtonSetCheck(g, plat::BST_CHECKED);
            for (const char* time : {"first", "second"}) {
                Operate(page, kIdWrite, name + ", every trim applied: write all groups, " + time);
                if (HasFatalFailure()) return;
            }
        }
    }
};

TEST_P(CloneProgress, EveryCloneOperationMakesTheStepsItAnnounced) {
    int pages = 0;
    ForEachPage([&](plat::HTREEITEM, const std::string& name, plat::HWND page) {
        if (!IsClonePage(page) || HasFatalFailure()) return;
        ++pages;
        WalkClonePage(name, page);
    });
    if (pages == 0) GTEST_SKIP() << GetParam().model << " has no clone page";
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, CloneProgress, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

}  // namespace
