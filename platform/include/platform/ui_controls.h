// Operations of the control kinds, by handle. Each is safe from any thread
// (carried out on the UI thread) and fails harmlessly (returning -1, 0,
// false or an empty value) on a handle that is not a control of that kind.
//
// The thin wrapper classes at the end (Button, Edit, ComboBoxCtrl, ...)
// carry the same operations for page code that subclasses its controls:
//   class CDDLEdit : public plat::Edit { ... };
//   m_edit.SubclassDlgItem(15004, m_hWnd);
#pragma once

#include <string>
#include <vector>

#include "platform/ui_window.h"

namespace plat {

inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// ---------------------------------------------------------------------------
// Buttons: push buttons, check boxes, radio buttons, group boxes
// ---------------------------------------------------------------------------

UINT ButtonGetCheck(HWND button);                // BST_*
bool ButtonSetCheck(HWND button, UINT state);    // no notification
// The pushed look, set and released by code (BM_SETSTATE).
bool ButtonSetState(HWND button, bool pushed);
bool ButtonGetState(HWND button);
// A picture on a push button (BS_BITMAP); pixels of the transparent colour
// show the button face. nullptr removes it.
bool ButtonSetBitmap(HWND button, HBITMAP bmp, COLORREF transparent = CLR_INVALID);
// Simulates the user's click: BN_CLICKED to the parent (an automatic check
// box or radio button toggles first). Used by tests and the script driver.
bool ButtonClick(HWND button);

// ---------------------------------------------------------------------------
// Statics: text, picture, etched lines
// ---------------------------------------------------------------------------

// Sets the picture of an SS_BITMAP static (the static copies the pixels and
// remembers the handle); returns the previous handle.
HBITMAP StaticSetBitmap(HWND stat, HBITMAP bmp);
HBITMAP StaticGetBitmap(HWND stat);  // which bitmap it shows (nullptr: none)
HBITMAP StaticSetIcon(HWND stat, HBITMAP icon);

// ---------------------------------------------------------------------------
// Edits
// ---------------------------------------------------------------------------

bool EditSetSel(HWND edit, int start, int end);  // end -1: to the end
void EditGetSel(HWND edit, int* start, int* end);
bool EditReplaceSel(HWND edit, const std::string& text);
bool EditSetReadOnly(HWND edit, bool readOnly);
bool EditIsReadOnly(HWND edit);
bool EditLimitText(HWND edit, int maxChars);     // 0: no limit
int EditGetLimitText(HWND edit);
int EditGetLineCount(HWND edit);
// The user's typing (tests): replaces the text as a user would, sending
// EN_CHANGE once; digits-only and length limits apply.
bool EditTypeText(HWND edit, const std::string& text);

// ---------------------------------------------------------------------------
// Combo boxes (drop-down lists) and list boxes
// ---------------------------------------------------------------------------

int ComboAddString(HWND combo, const std::string& text);           // index, CB_ERR on failure
int ComboInsertString(HWND combo, int index, const std::string& text);  // -1: at the end
int ComboDeleteString(HWND combo, int index);                      // remaining count
void ComboResetContent(HWND combo);
int ComboGetCount(HWND combo);
int ComboGetCurSel(HWND combo);                                    // -1: none selected
int ComboSetCurSel(HWND combo, int index);                         // -1 clears; no notification
bool ComboSetItemData(HWND combo, int index, intptr_t data);
intptr_t ComboGetItemData(HWND combo, int index);                  // CB_ERR for a bad index
std::string ComboGetLBText(HWND combo, int index);
int ComboFindStringExact(HWND combo, const std::string& text, int startAfter = -1);
bool ComboShowDropDown(HWND combo, bool show);
bool ComboGetDroppedState(HWND combo);
// Item height in pixels (owner-drawn lists).
bool ComboSetItemHeight(HWND combo, int height);
// The user's choice (tests): selects and sends CBN_SELCHANGE.
bool ComboSelectByUser(HWND combo, int index);

int ListAddString(HWND list, const std::string& text);
int ListInsertString(HWND list, int index, const std::string& text);
int ListDeleteString(HWND list, int index);
void ListResetContent(HWND list);
int ListGetCount(HWND list);
int ListGetCurSel(HWND list);
int ListSetCurSel(HWND list, int index);
bool ListSetItemData(HWND list, int index, intptr_t data);
intptr_t ListGetItemData(HWND list, int index);
std::string ListGetText(HWND list, int index);
bool ListSelectByUser(HWND list, int index);

// ---------------------------------------------------------------------------
// Progress bars
// ---------------------------------------------------------------------------

bool ProgressSetRange(HWND bar, int lower, int upper);
int ProgressSetPos(HWND bar, int pos);   // previous position; clamped to the range
int ProgressGetPos(HWND bar);
int ProgressSetStep(HWND bar, int step); // previous step (default 10)
int ProgressStepIt(HWND bar);            // previous position; wraps to the lower end past the upper
void ProgressGetRange(HWND bar, int* lower, int* upper);

// ---------------------------------------------------------------------------
// Tab controls
// ---------------------------------------------------------------------------

int TabInsertItem(HWND tab, int index, const std::string& text);
bool TabDeleteAllItems(HWND tab);
int TabGetItemCount(HWND tab);
int TabGetCurSel(HWND tab);
int TabSetCurSel(HWND tab, int index);  // previous; no notification
std::string TabGetItemText(HWND tab, int index);
// The display area below the tabs, in the tab control's client coordinates.
RECT TabGetDisplayRect(HWND tab);
bool TabSelectByUser(HWND tab, int index);  // sends TCN_SELCHANGING / TCN_SELCHANGE

// ---------------------------------------------------------------------------
// Tree controls
// ---------------------------------------------------------------------------

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

// Hit-test results (TreeHitTest flags).
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// Expand actions.
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

// A tree has at most one selected item. The user selects one by a left
// click anywhere on its row (press and release on that row; the expand
// button only expands or collapses) or by the keyboard; a right click or a
// drag selects nothing.
// Notifications to the parent (WM_NOTIFY): NM_CLICK after every left click
// that reached the tree (then hit-test GetMessagePos() to find the item),
// NM_RCLICK, NM_DBLCLK, and TVN_SELCHANGED (an NMTREEVIEW) for every change
// of the selection: action TVC_BYMOUSE or TVC_BYKEYBOARD for the user's,
// sent once the click or key has been handled (before NM_CLICK), TVC_UNKNOWN
// for the program's own.
HTREEITEM TreeInsertItem(HWND tree, const std::string& text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
bool TreeDeleteItem(HWND tree, HTREEITEM item);
bool TreeDeleteAllItems(HWND tree);
int TreeGetCount(HWND tree);
bool TreeSetItemData(HWND tree, HTREEITEM item, int32_t data);
int32_t TreeGetItemData(HWND tree, HTREEITEM item);
bool TreeSetItemText(HWND tree, HTREEITEM item, const std::string& text);
std::string TreeGetItemText(HWND tree, HTREEITEM item);
bool TreeSetItemBold(HWND tree, HTREEITEM item, bool bold);
bool TreeGetItemBold(HWND tree, HTREEITEM item);
bool TreeExpand(HWND tree, HTREEITEM item, UINT action = TVE_EXPAND);
bool TreeIsExpanded(HWND tree, HTREEITEM item);
HTREEITEM TreeGetRootItem(HWND tree);
HTREEITEM TreeGetChildItem(HWND tree, HTREEITEM item);
HTREEITEM TreeGetNextSiblingItem(HWND tree, HTREEITEM item);
HTREEITEM TreeGetParentItem(HWND tree, HTREEITEM item);
// The item shown just below / above item (children of collapsed items are
// not shown); null at the end.
HTREEITEM TreeGetNextVisibleItem(HWND tree, HTREEITEM item);
HTREEITEM TreeGetPrevVisibleItem(HWND tree, HTREEITEM item);
bool TreeSelectItem(HWND tree, HTREEITEM item);
HTREEITEM TreeGetSelectedItem(HWND tree);
bool TreeSetItemHeight(HWND tree, int height);  // pixels
int TreeGetItemHeight(HWND tree);
bool TreeSetBkColor(HWND tree, COLORREF c);
COLORREF TreeGetBkColor(HWND tree);
// The item's rectangle in client coordinates (textOnly: the label only).
bool TreeGetItemRect(HWND tree, HTREEITEM item, RECT* rc, bool textOnly);
// The item at a client point and where on it (TVHT_*).
HTREEITEM TreeHitTest(HWND tree, POINT clientPt, UINT* flags = nullptr);
// A user's left click at a client point (tests): NM_CLICK with the
// message position set to that point.
bool TreeClickAt(HWND tree, POINT clientPt);
// Clicks the middle of the item's label.
bool TreeClickItem(HWND tree, HTREEITEM item);

// ---------------------------------------------------------------------------
// Wrapper classes for subclassing
// ---------------------------------------------------------------------------

class Button : public Window {
public:
    UINT GetCheck() const { return ButtonGetCheck(m_hWnd); }
    void SetCheck(UINT s) const { ButtonSetCheck(m_hWnd, s); }
    void SetState(bool pushed) const { ButtonSetState(m_hWnd, pushed); }
    bool GetState() const { return ButtonGetState(m_hWnd); }
    void SetBitmap(HBITMAP b, COLORREF transparent = CLR_INVALID) const { ButtonSetBitmap(m_hWnd, b, transparent); }
};

class Static : public Window {
public:
    HBITMAP SetBitmap(HBITMAP b) const { return StaticSetBitmap(m_hWnd, b); }
    HBITMAP GetBitmap() const { return StaticGetBitmap(m_hWnd); }
};

class Edit : public Window {
public:
    void SetSel(int start, int end) const { EditSetSel(m_hWnd, start, end); }
    void ReplaceSel(const std::string& t) const { EditReplaceSel(m_hWnd, t); }
    void SetReadOnly(bool ro) const { EditSetReadOnly(m_hWnd, ro); }
    bool IsReadOnly() const { return EditIsReadOnly(m_hWnd); }
    void LimitText(int n) const { EditLimitText(m_hWnd, n); }
};

class ComboBoxCtrl : public Window {
public:
    int AddString(const std::string& t) const { return ComboAddString(m_hWnd, t); }
    int InsertString(int i, const std::string& t) const { return ComboInsertString(m_hWnd, i, t); }
    int DeleteString(int i) const { return ComboDeleteString(m_hWnd, i); }
    void ResetContent() const { ComboResetContent(m_hWnd); }
    int GetCount() const { return ComboGetCount(m_hWnd); }
    int GetCurSel() const { return ComboGetCurSel(m_hWnd); }
    int SetCurSel(int i) const { return ComboSetCurSel(m_hWnd, i); }
    bool SetItemData(int i, intptr_t d) const { return ComboSetItemData(m_hWnd, i, d); }
    intptr_t GetItemData(int i) const { return ComboGetItemData(m_hWnd, i); }
    std::string GetLBText(int i) const { return ComboGetLBText(m_hWnd, i); }
    bool GetDroppedState() const { return ComboGetDroppedState(m_hWnd); }
};

class ListBoxCtrl : public Window {
public:
    int AddString(const std::string& t) const { return ListAddString(m_hWnd, t); }
    void ResetContent() const { ListResetContent(m_hWnd); }
    int GetCount() const { return ListGetCount(m_hWnd); }
    int GetCurSel() const { return ListGetCurSel(m_hWnd); }
    int SetCurSel(int i) const { return ListSetCurSel(m_hWnd, i); }
    bool SetItemData(int i, intptr_t d) const { return ListSetItemData(m_hWnd, i, d); }
    intptr_t GetItemData(int i) const { return ListGetItemData(m_hWnd, i); }
    std::string GetText(int i) const { return ListGetText(m_hWnd, i); }
};

class ProgressCtrl : public Window {
public:
    void SetRange(int lo, int hi) const { ProgressSetRange(m_hWnd, lo, hi); }
    int SetPos(int p) const { return ProgressSetPos(m_hWnd, p); }
    int GetPos() const { return ProgressGetPos(m_hWnd); }
    int SetStep(int s) const { return ProgressSetStep(m_hWnd, s); }
    int StepIt() const { return ProgressStepIt(m_hWnd); }
};

class TabCtrl : public Window {
public:
    int InsertItem(int i, const std::string& t) const { return TabInsertItem(m_hWnd, i, t); }
    int GetCurSel() const { return TabGetCurSel(m_hWnd); }
    int SetCurSel(int i) const { return TabSetCurSel(m_hWnd, i); }
    int GetItemCount() const { return TabGetItemCount(m_hWnd); }
};

class TreeCtrl : public Window {
public:
    HTREEITEM InsertItem(const std::string& t, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) const {
        return TreeInsertItem(m_hWnd, t, parent, after);
    }
    bool DeleteAllItems() const { return TreeDeleteAllItems(m_hWnd); }
    bool SetItemData(HTREEITEM i, int32_t d) const { return TreeSetItemData(m_hWnd, i, d); }
    int32_t GetItemData(HTREEITEM i) const { return TreeGetItemData(m_hWnd, i); }
    bool SetItemText(HTREEITEM i, const std::string& t) const { return TreeSetItemText(m_hWnd, i, t); }
    std::string GetItemText(HTREEITEM i) const { return TreeGetItemText(m_hWnd, i); }
    bool SetItemBold(HTREEITEM i, bool b) const { return TreeSetItemBold(m_hWnd, i, b); }
    bool Expand(HTREEITEM i, UINT a = TVE_EXPAND) const { return TreeExpand(m_hWnd, i, a); }
    HTREEITEM GetRootItem() const { return TreeGetRootItem(m_hWnd); }
    HTREEITEM GetChildItem(HTREEITEM i) const { return TreeGetChildItem(m_hWnd, i); }
    HTREEITEM GetNextSiblingItem(HTREEITEM i) const { return TreeGetNextSiblingItem(m_hWnd, i); }
    HTREEITEM GetNextVisibleItem(HTREEITEM i) const { return TreeGetNextVisibleItem(m_hWnd, i); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM i) const { return TreeGetPrevVisibleItem(m_hWnd, i); }
    bool SelectItem(HTREEITEM i) const { return TreeSelectItem(m_hWnd, i); }
    HTREEITEM GetSelectedItem() const { return TreeGetSelectedItem(m_hWnd); }
    bool SetItemHeight(int h) const { return TreeSetItemHeight(m_hWnd, h); }
    bool SetBkColor(COLORREF c) const { return TreeSetBkColor(m_hWnd, c); }
    HTREEITEM HitTest(POINT p, UINT* flags = nullptr) const { return TreeHitTest(m_hWnd, p, flags); }
};

}  // namespace plat
