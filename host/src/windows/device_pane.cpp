#include "windows/device_pane.h"

#include <marbolt/plugin_abi.h>
#include <platform/text.h>

#include <algorithm>

#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"
#include "host_fonts.h"
#include "windows/window_resources.h"

namespace host {

using namespace plat;

CMyDockablePane* g_DevicePane = nullptr;

void UpdateBusyCursor() { SetCursor(LoadSystemCursor(GetCommState() == kCommBusy ? IDC_WAIT : IDC_ARROW)); }

bool CMyTreeCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if ((msg != WM_NOTIFY && msg != OCM_NOTIFY) || !lParam) return TreeCtrl::OnChildNotify(msg, wParam, lParam, result);
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
    // The pane's own selections (a new tree, the first page) choose nothing.
    if (nm->hdr.code != TVN_SELCHANGED || nm->action == TVC_UNKNOWN)
        return TreeCtrl::OnChildNotify(msg, wParam, lParam, result);
    if (result) *result = 0;
    OnUserSelection(nm->itemOld, nm->itemNew, nm->action == TVC_BYKEYBOARD);
    return true;
}

void CMyTreeCtrl::OnUserSelection(HTREEITEM before, HTREEITEM now, bool byKeyboard) {
    HTREEITEM chosen = now;
    if (chosen && GetItemData(chosen) == kItemGroup) {
        // A group has no page, so it never stays selected beside another
        // item's page: the keyboard passes over it the way it moved; a click
        // on it keeps the item that was selected.
        chosen = nullptr;
        if (byKeyboard && before) {
            bool down = false;
            for (HTREEITEM i = GetNextVisibleItem(before); i && !down; i = GetNextVisibleItem(i)) down = i == now;
            for (HTREEITEM i = now; i && !chosen; i = down ? GetNextVisibleItem(i) : GetPrevVisibleItem(i))
                if (GetItemData(i) != kItemGroup) chosen = i;
        }
        if (!chosen) chosen = before;
        SelectItem(chosen);
    }
    if (chosen) plat::SendMessage(GetParent(), kMsgTreeItemChosen, static_cast<WPARAM>(GetItemData(chosen)), 0);
}

bool CMyDockablePane::Init() {
    const RECT rc = GetClientRect();
    if (!tree_.Create("SysTreeView32", "",
                      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                          TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS,
                      rc, m_hWnd, res::kIdcTree))
        return false;
    // The font goes on before the first items so that they take it too.
    const std::string& lang = Dictionary().LanguageCode();
    if (lang != "RU") tree_.SetFont(GetLanguageFont(12), true);
    ResetTree();
    // Chinese items are taller until the next reset.
    tree_.SetItemHeight(lang == "CN" ? 26 : 24);
    return true;
}

std::string CMyDockablePane::ModeRootText() {
    const std::string& mode = Global().mode;
    const char* key = mode == "HART" ? "hart_dev" : mode == "ZELT" ? "zelt_dev" : mode == "RS485" ? "rs485_dev" : nullptr;
    return key ? GetDictText(key) : std::string();
}

std::string CMyDockablePane::IdentifiedRootLabel() {
    const CMyHartComm& h = Global().hart;
    return SafeFormat(" %s(%04X-%04X-%02X%02X%02X)", ModeRootText(), h.manufacturer, h.deviceType,
                      h.guardedRevision[2], h.SoftwareRevision(), h.guardedRevision[0]);
}

void CMyDockablePane::ResetTree() {
    tree_.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    tree_.DeleteAllItems();
    tree_.SetItemHeight(24);
    tree_.SetBkColor(kTreeBackground);
    HTREEITEM root = tree_.InsertItem(ModeRootText());
    tree_.SetItemData(root, kItemRoot);
    tree_.SetItemBold(root, true);
}

void CMyDockablePane::FillTree(const std::string& rootText) {
    const HostMenuTables& m = Global().menu;
    tree_.DeleteAllItems();
    HTREEITEM root = tree_.InsertItem(rootText);
    tree_.SetItemData(root, kItemRoot);
    tree_.SetItemBold(root, true);
    const int groups = std::clamp<int>(m.groupCount, 0, marbolt::kMaxTreeGroups);
    for (int g = 0; g < groups; ++g) {
        HTREEITEM group = tree_.InsertItem(Utf16ToUtf8(m.groupTitle[g]), root);
        tree_.SetItemData(group, kItemGroup);
        const int items = std::clamp<int>(m.itemCount[g], 0, marbolt::kMaxTreeItems);
        for (int i = 0; i < items; ++i) {
            HTREEITEM item = tree_.InsertItem(Utf16ToUtf8(m.itemTitle[g][i]), group);
            tree_.SetItemData(item, g * 65536 + i);
        }
        tree_.Expand(group);
        tree_.SetItemBold(group, true);
    }
    tree_.Expand(root);
}

void CMyDockablePane::RefreshRootText() {
    if (HTREEITEM root = tree_.GetRootItem()) tree_.SetItemText(root, IdentifiedRootLabel());
}

void CMyDockablePane::SelectFirstPage() {
    HTREEITEM root = tree_.GetRootItem();
    HTREEITEM group = root ? tree_.GetChildItem(root) : nullptr;
    HTREEITEM page = group ? tree_.GetChildItem(group) : nullptr;
    if (!page) return;
    tree_.SelectItem(page);
    plat::SendMessage(GetParent(), kMsgTreeItemChosen, static_cast<WPARAM>(tree_.GetItemData(page)), 0);
}

LRESULT CMyDockablePane::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETCURSOR:
        UpdateBusyCursor();
        return TRUE;
    case WM_CONTEXTMENU:
        return 0;
    case kMsgRebuildTree:
        FillTree(IdentifiedRootLabel());
        return 0;
    case kMsgCommStateChanged:
        plat::SendMessage(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return 0;
    case kMsgTreeItemChosen:
        plat::SendMessage(GetParent(), kMsgTreeItemChosen, wParam, lParam);
        return 0;
    case kMsgPaneCommand:
        switch (static_cast<int>(wParam)) {
        case kPaneSelectFirstPage: SelectFirstPage(); break;
        case kPaneUpdateCursor: plat::SendMessage(m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0); break;
        case kPaneResetTree: ResetTree(); break;
        case kPaneRefreshRoot: RefreshRootText(); break;
        default: break;
        }
        return 0;
    default:
        return Window::WindowProc(msg, wParam, lParam);
    }
}

bool CMyDockablePane::PreTranslateMessage(MSG& msg) {
    // No page may be chosen while the device is being talked to: neither by
    // a click nor by a key that moves the tree's selection.
    if (GetCommState() == kCommBusy) {
        if (msg.message == WM_LBUTTONDOWN) return true;
        if (msg.message == WM_KEYDOWN && msg.hwnd == tree_.GetSafeHwnd() && msg.wParam != VK_TAB) return true;
    }
    return Window::PreTranslateMessage(msg);
}

void CMyDockablePane::OnSize(UINT type, int cx, int cy) {
    Window::OnSize(type, cx, cy);
    if (tree_.GetSafeHwnd()) {
        tree_.MoveWindow(0, 0, cx, cy, true);
        tree_.Invalidate();
    }
}

HBRUSH CMyDockablePane::OnCtlColor(DC& dc, HWND ctl, UINT ctlType) {
    Window::OnCtlColor(dc, ctl, ctlType);
    return &background_;
}

void CMyDockablePane::PostNcDestroy() {
    if (g_DevicePane == this) g_DevicePane = nullptr;
    delete this;
}

}  // namespace host
