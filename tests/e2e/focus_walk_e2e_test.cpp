// Every control that Tab reaches on every page of every plug-in shows that
// it holds the focus: the keyboard moves the focus there and the control
// looks other than it did without it, in sight. A closed combo box reached
// with Tab and showing nothing would take Down unseen. Tab goes from the
// tree through the page's controls and back to the tree with no stop that
// shows nothing (the view around the page would take the arrow keys and
// scroll unseen), and Shift+Tab goes the same way back.
#include <algorithm>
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

    // Every stop of Tab (Shift+Tab backwards) from the tree round to the
    // tree again: each one a tab stop of the page (or a part of one, a
    // combo box's edit) that looks other than it did without the focus and
    // lies in sight. Returns the page's stops in the order reached; a stop
    // of something else (the view around the page), a stop that shows
    // nothing and a round that never comes back to the tree fail.
    std::vector<plat::HWND> Round(const std::string& where, plat::HWND page,
                                  const std::map<plat::HWND, plat::Bitmap>& unfocused, bool backwards) {
        const std::string key = GetParam().model + " " + where + (backwards ? ": Shift+Tab" : ": Tab");
        plat::SetFocus(Tree());
        plat::test::Settle(20);
        std::vector<plat::HWND> order;
        std::set<plat::HWND> reached;
        for (int i = 0; i < 400; ++i) {
            const plat::HWND from = plat::GetFocus();
            if (!from || !plat::test::PressKey(from, plat::VK_TAB, backwards)) {
                ADD_FAILURE() << key << " from " << (from ? Describe(from) : "nothing") << " could not be pressed";
                return order;
            }
            plat::test::Settle(5);
            const plat::HWND now = plat::GetFocus();
            if (now == Tree()) return order;
            if (!now || !Within(page, now)) {
                ADD_FAILURE() << key << " after " << order.size() << " stops goes to "
                              << (now ? Describe(now) : "nothing") << ", which is neither the page nor the tree";
                return order;
            }
            if (!reached.insert(now).second) {
                ADD_FAILURE() << key << " goes round the page without coming back to the tree";
                return order;
            }
            const auto look = unfocused.find(now);
            if (look == unfocused.end()) {
                if (!unfocused.count(plat::GetParent(now)))
                    ADD_FAILURE() << key << " stops on " << Describe(now) << ", which is no tab stop of the page";
                continue;  // a part of a control (a combo box's edit)
            }
            order.push_back(now);
            plat::Bitmap focused;
            if (!plat::GrabWindow(now, focused)) {
                ADD_FAILURE() << key << " " << Describe(now) << " could not be grabbed";
                return order;
            }
            EXPECT_TRUE(Differs(look->second, focused)) << key << ": " << Describe(now) << " shows no sign of the focus";
            // In sight: wholly when it fits the view, else in part.
            const plat::RECT whole = plat::GetClientRect(now), seen = plat::test::VisiblePart(now);
            const bool fits = whole.Width() <= kViewWidth && whole.Height() <= kViewHeight;
            EXPECT_TRUE(fits ? seen.Width() == whole.Width() && seen.Height() == whole.Height()
                             : seen.Width() > 0 && seen.Height() > 0)
                << key << ": " << Describe(now) << " has the focus out of sight (" << seen.Width() << "x"
                << seen.Height() << " of " << whole.Width() << "x" << whole.Height() << " shown)";
        }
        ADD_FAILURE() << key << " does not come back to the tree";
        return order;
    }

    // Tab from the tree round to the tree, then Shift+Tab the same way
    // back. Returns how many controls of the page the focus reached.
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
        const std::vector<plat::HWND> forward = Round(where, page, unfocused, false);
        if (forward.empty()) ADD_FAILURE() << GetParam().model << " " << where << ": Tab does not reach the page";
        std::vector<plat::HWND> backward = Round(where, page, unfocused, true);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward) << GetParam().model << " " << where
                                     << ": Shift+Tab does not go through the stops of Tab backwards";
        return static_cast<int>(forward.size());
    }

    static constexpr int kViewWidth = 1024, kViewHeight = 700;  // the fixture's viewport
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
