// Every control that Tab reaches on every page of every plug-in shows that
// it holds the focus: the keyboard moves the focus there and the control
// looks other than it did without it. A closed combo box reached with Tab
// and showing nothing would take Down unseen.
#include <map>
#include <set>
#include <vector>

#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

class FocusWalk : public PluginScreens {
protected:
    static bool Within(plat::HWND page, plat::HWND c) {
        for (plat::HWND h = c; h; h = plat::GetParent(h))
            if (h == page) return true;
        return false;
    }
    static bool Differs(const plat::Bitmap& a, const plat::Bitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return true;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return true;
        return false;
    }
    std::string Describe(plat::HWND c) {
        return plat::GetClassName(c) + " " + std::to_string(plat::GetDlgCtrlID(c)) + " \"" + plat::GetWindowText(c) +
               "\"";
    }

    // Tabs from the tree into the page and through it until the focus
    // comes back to a control it has reached or leaves the page. Returns
    // how many controls it reached.
    int ExpectFocusSigns(const std::string& where, plat::HWND page) {
        std::vector<plat::HWND> stops;
        for (plat::HWND c : Descendants(page))
            if (plat::IsWindowVisible(c) && plat::IsWindowEnabled(c) && (plat::GetWindowStyle(c) & plat::WS_TABSTOP))
                stops.push_back(c);
        if (stops.empty()) return 0;
        // Their looks while the tree holds the focus.
        plat::SetFocus(Tree());
        plat::test::Settle(20);
        std::map<plat::HWND, plat::Bitmap> unfocused;
        for (plat::HWND c : stops) EXPECT_TRUE(plat::GrabWindow(c, unfocused[c])) << where << " " << Describe(c);
        // Tab from the tree goes on to the page's first stop.
        std::set<plat::HWND> reached;
        int count = 0;
        bool entered = false;
        for (int i = 0; i < 400; ++i) {
            const plat::HWND from = plat::GetFocus();
            if (!from || !plat::test::PressKey(from, plat::VK_TAB)) break;
            plat::test::Settle(5);
            const plat::HWND now = plat::GetFocus();
            if (!entered && Within(page, now)) entered = true;
            if (!entered) {
                if (i < 10) continue;
                ADD_FAILURE() << GetParam().model << " " << where << ": Tab does not reach the page";
                break;
            }
            if (!now || !Within(page, now) || !reached.insert(now).second) break;
            const auto look = unfocused.find(now);
            if (look == unfocused.end()) continue;  // a part of a control (a combo box's edit)
            ++count;
            plat::Bitmap focused;
            if (!plat::GrabWindow(now, focused)) {
                ADD_FAILURE() << where << " " << Describe(now) << " could not be grabbed";
                break;
            }
            EXPECT_TRUE(Differs(look->second, focused))
                << GetParam().model << " " << where << ": " << Describe(now) << " shows no sign of the focus";
        }
        return count;
    }
};

TEST_P(FocusWalk, EveryControlTabReachesShowsThatItHasTheFocus) {
    PopupCloser closer;
    int reached = 0;
    ForEachPage([&](plat::HTREEITEM, const std::string& name, plat::HWND page) {
        reached += ExpectFocusSigns(name, page);
        for (plat::HWND tab : VisibleTabControls(page)) {
            for (int i = 1; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                AwaitSettled();
                reached += ExpectFocusSigns(name + " tab " + std::to_string(i), page);
            }
        }
        plat::SetFocus(Tree());
    });
    EXPECT_GT(reached, 0);
    closer.TakePopups();
}

// The sign does not depend on the language: one walk per plug-in.
INSTANTIATE_TEST_SUITE_P(EveryPlugin, FocusWalk, ::testing::ValuesIn(Cases({"EN"})), CaseName);

}  // namespace
