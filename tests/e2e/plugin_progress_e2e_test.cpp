// Every operation of every plug-in's pages moves the host's progress bar by
// no more steps than it announced: the page's entry read, each of its push
// buttons (with the values the page shows and the answers that change
// least), on every tab. A page entered with every record of the device
// still unread, as right after connecting, is held to the same.
#include <mutex>

#include "plugin_screens_fixture.h"
#include "windows/main_frame.h"

namespace {

using namespace screens;

// The progress runs the frame is told of, each with the total announced at
// its start and the most steps it had made.
class ProgressRuns {
public:
    struct Run {
        int32_t total = 0;
        int32_t step = 0;  // where the bar is
        int32_t most = 0;  // the most steps made
    };

    ProgressRuns() {
        host::WatchProgress([this](host::ProgressEvent e, int32_t value) { Tell(e, value); });
    }
    ~ProgressRuns() { host::WatchProgress({}); }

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
            current_ = {value, 0, 0};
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
        // Steps after the last call of a run that started before it.
        if (!seen_) runs_.push_back(current_);
        seen_ = true;
        runs_.back() = current_;
    }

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
        runs_.emplace();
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
        if (i > 0) ASSERT_TRUE(Connect()) << GetParam().model;
        runs_->Take();  // the connection's
        const plat::HTREEITEM item = PageItems().at(i);
        const std::string name = PageName(item);
        if (OpenPage(item)) ExpectStepsWithinTotals(name + " entry, nothing read yet");
    }
    EXPECT_GT(runsSeen_, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginProgress, ::testing::ValuesIn(Cases({"EN"})), CaseName);

}  // namespace
