// The device tree pane: root (connection kind and device), the plug-in's
// page groups and their pages. Selecting an item sends its item data to the
// frame, which has the page shown.
#pragma once

#include <platform/ui.h>

#include <string>

namespace host {

inline constexpr plat::COLORREF kTreeBackground = 0xC0C0C0;
inline constexpr int32_t kItemRoot = -1;
inline constexpr int32_t kItemGroup = -2;

// Pane commands (message 1137).
inline constexpr int kPaneSelectFirstPage = 1000;
inline constexpr int kPaneUpdateCursor = 1003;
inline constexpr int kPaneResetTree = 1004;
inline constexpr int kPaneRefreshRoot = 1009;
inline constexpr plat::UINT kMsgRebuildTree = 0x0400 + 110;  // 1134

// The selected item is the page shown: whatever the user selects (a click
// anywhere on an item's row, the keyboard) sends its item data to the pane,
// which has its page shown. A group has no page and is not left selected.
class CMyTreeCtrl : public plat::TreeCtrl {
public:
    bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;

private:
    void OnUserSelection(plat::HTREEITEM before, plat::HTREEITEM now, bool byKeyboard);
};

class CMyDockablePane : public plat::Window {
public:
    // Builds the tree inside the pane's client window (after the frame
    // created the pane).
    bool Init();
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    void OnSize(plat::UINT type, int cx, int cy) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    void PostNcDestroy() override;

    void ResetTree();
    void FillTree(const std::string& rootText);
    void RefreshRootText();
    CMyTreeCtrl& Tree() { return tree_; }

    // The mode's root text and the root label with the HART identity.
    static std::string ModeRootText();
    static std::string IdentifiedRootLabel();

private:
    void SelectFirstPage();
    CMyTreeCtrl tree_;
    plat::Brush background_{kTreeBackground};
};

// The one device-tree pane, null while none exists.
extern CMyDockablePane* g_DevicePane;

// Shows the wait cursor while the device is busy, the arrow otherwise.
void UpdateBusyCursor();

}  // namespace host
