// In English and Russian no Chinese character is on screen: on any page of
// any plug-in, its tabs, the popups and message boxes its buttons open,
// and the tree.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

// Answers every message box the way that changes least (No, Cancel, OK),
// and reads and closes every popup once it shows its first values; the
// texts of each go to the test thread.
class PopupCloser {
public:
    PopupCloser() : thread_([this] { Run(); }) {}
    // Serves the UI while the thread ends: it may be in a call the UI
    // thread carries out.
    ~PopupCloser() {
        stop_ = true;
        e2e::WaitFor([this] { return ended_.load(); }, 30000);
        thread_.join();
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> TakePopups() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(popups_, {});
    }

private:
    void Run() {
        RunUntilStopped();
        ended_ = true;
    }
    void RunUntilStopped() {
        while (!stop_) {
            if (plat::test::WaitForOpenMessageBox(20)) {
                const auto box = plat::test::WaitForOpenMessageBox(0);
                const plat::UINT buttons = box ? box->type & 0x0F : 0;
                plat::test::AnswerMessageBox(buttons == plat::MB_YESNO                ? plat::IDNO
                                             : buttons == plat::MB_ABORTRETRYIGNORE ? plat::IDABORT
                                             : buttons == plat::MB_OK              ? plat::IDOK
                                                                                   : plat::IDCANCEL);
                continue;
            }
            if (plat::HWND popup = plat::test::OpenModal()) {
                plat::test::WaitFor([] { return false; }, 400);  // its first sample
                if (plat::test::OpenModal() != popup) continue;
                {
                    std::lock_guard<std::mutex> lock(m_);
                    popups_.emplace_back(plat::GetWindowText(popup), plat::test::VisibleTexts(popup));
                }
                const plat::HWND cancel = plat::GetDlgItem(popup, plat::IDCANCEL);
                if (cancel && plat::IsWindowVisible(cancel) && plat::IsWindowEnabled(cancel))
                    plat::test::Click(cancel);
                else
                    plat::test::PressKey(popup, plat::VK_ESCAPE);
                plat::test::WaitFor([&] { return plat::test::OpenModal() != popup; }, 5000);
                if (plat::test::OpenModal() == popup) plat::EndDialog(popup, plat::IDCANCEL);
            }
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::mutex m_;
    std::vector<std::pair<std::string, std::vector<std::string>>> popups_;
    std::thread thread_;
};

class PluginScreenTexts : public PluginScreens {
protected:
    void SetUp() override {
        PluginScreens::SetUp();
        closer_.emplace();
    }
    void TearDown() override {
        AwaitSettled();
        closer_.reset();
        PluginScreens::TearDown();
    }

    // Clicks each visible, enabled push button of the window once per
    // caption (numbered ones once: "Collect 1" stands for "Collect 21") and
    // checks what it opens; false once a loop it started goes on.
    bool PressButtons(const std::string& where, plat::HWND window, std::set<std::string>& pressed) {
        for (plat::HWND b : Descendants(window)) {
            if (!IsPushButton(b) || !plat::IsWindowVisible(b) || !plat::IsWindowEnabled(b)) continue;
            const std::string caption = plat::GetWindowText(b);
            std::string kind = caption;
            std::erase_if(kind, [](char c) { return c >= '0' && c <= '9'; });
            if (!pressed.insert(kind).second) continue;
            plat::test::ClearRecords();
            plat::test::CancelFileDialog();
            plat::test::Click(b);
            const bool settled = AwaitSettled();
            const std::string what = where + " after \"" + caption + "\"";
            for (const auto& box : plat::test::MessageBoxes()) ExpectNoCjk(what + " box", {box.caption, box.text});
            for (const auto& [title, texts] : closer_->TakePopups()) {
                ExpectNoCjk(what + " popup", {title});
                ExpectNoCjk(what + " popup", texts);
            }
            ExpectNoCjk(what, plat::test::VisibleTexts(window));
            if (!settled) return false;
        }
        return true;
    }
    // The buttons, then a choice in each list nothing is chosen in yet (a
    // table's point count opens its rows and their collect popups), then
    // the buttons that opened.
    bool Exercise(const std::string& where, plat::HWND window) {
        std::set<std::string> pressed;
        if (!PressButtons(where, window, pressed)) return false;
        for (plat::HWND c : Descendants(window)) {
            if (Lower(plat::GetClassName(c)) != "combobox" || !plat::IsWindowVisible(c) || !plat::IsWindowEnabled(c))
                continue;
            if (plat::ComboGetCurSel(c) != -1 || plat::ComboGetCount(c) == 0) continue;
            plat::test::ClearRecords();
            plat::test::SelectIndex(c, plat::ComboGetCount(c) - 1);
            const bool settled = AwaitSettled();
            const std::string what = where + " after a choice in " + std::to_string(plat::GetDlgCtrlID(c));
            for (const auto& box : plat::test::MessageBoxes()) ExpectNoCjk(what + " box", {box.caption, box.text});
            if (!settled) return false;
        }
        return PressButtons(where, window, pressed);
    }

    std::optional<PopupCloser> closer_;
};

TEST_P(PluginScreenTexts, NoChineseOnAnyPageTabPopupOrBox) {
    ExpectNoCjk("tree", plat::test::VisibleTexts(Tree()));
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        const std::string shot = ShotName(item);
        Shot(frame->GetSafeHwnd(), shot);
        ExpectNoCjk(name, plat::test::VisibleTexts(page));
        const std::vector<plat::HWND> tabs = VisibleTabControls(page);
        if (!Exercise(name, page)) return;
        for (plat::HWND tab : tabs) {
            for (int i = 0; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                if (!AwaitSettled()) break;
                const std::string where = name + " tab " + std::to_string(i);
                ExpectNoCjk(where, plat::test::VisibleTexts(page));
                Shot(frame->GetSafeHwnd(), shot + "_tab" + std::to_string(i));
                if (!Exercise(where, page)) break;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginScreenTexts, ::testing::ValuesIn(Cases({"EN", "RU"})), CaseName);

}  // namespace
