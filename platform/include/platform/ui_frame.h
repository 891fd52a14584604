// The generic pieces of a main window: a frame with caption, a toolbar of
// command buttons, a status bar with panes (text and progress), a left dock
// pane and a scrolling form view that hosts child pages.
//
// The frame, the view and the pane are windows like any other: attach an
// object (derived from FrameWindow, ViewWindow or Window) to handle their
// messages. Toolbar buttons send WM_COMMAND (id, BN_CLICKED) to the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/ui_dialog.h"

namespace plat {

struct ToolbarButton {
    int commandId = 0;
    std::string tooltip;  // "连接\n连接": the part after the line break is the tooltip
    HBITMAP image = nullptr;  // 48 × 48 (or any size); null: the text is shown
    std::string text;
};

struct StatusPane {
    int id = 0;           // indicator id (0: the stretching message pane)
    int width = 0;        // pixels; ignored for the stretching pane
    std::string text;
    bool progress = false;  // the pane holds a progress bar (range 0..100, no text)
};

class FrameWindow : public Window {
public:
    // Creates the main window (top level, hidden until shown) with a caption
    // and a client size in pixels. The first frame created is the program's
    // main window: destroying it ends the message loop.
    bool CreateFrame(const std::string& caption, int width, int height);

    bool CreateToolbar(const std::vector<ToolbarButton>& buttons, int iconSize = 48);
    void EnableToolbarButton(int commandId, bool enable);
    bool IsToolbarButtonEnabled(int commandId) const;
    // The tip the toolbar button shows; empty when there is no such button.
    std::string ToolbarButtonTip(int commandId) const;
    // The frame asks this for each toolbar button when the program is idle
    // (about every 200 ms): return the enabled state. Default: enabled.
    virtual bool IsCommandEnabled(int commandId);

    bool CreateStatusBar(const std::vector<StatusPane>& panes);
    bool SetPaneText(int index, const std::string& text, bool redrawNow = true);
    std::string GetPaneText(int index) const;
    // The progress bar of a progress pane (use the Progress* functions).
    HWND GetPaneProgress(int index) const;

    // The view: a scroll area filling the client area between toolbar,
    // status bar and dock pane; view is attached to its content window,
    // whose size (pixels) is the scrollable size: at least the given size
    // and the area, and always enough for every child window shown on it.
    bool CreateView(Window& view, int contentWidth, int contentHeight, int id = 0xE900);
    bool CreateView(Window& view, const DialogTemplate& form, int id = 0xE900);
    HWND GetView() const;
    // Scrolls the view to its top left corner (WM_HSCROLL SB_LEFT and
    // WM_VSCROLL SB_TOP on the view do the same one direction each).
    void ScrollViewToTop();

    // A dock pane at the left with a caption; pane is attached to its
    // client window (children go inside it). Destroy it with DestroyWindow.
    bool CreateDockPane(Window& pane, const std::string& caption, int width, int id);
    HWND GetDockPane() const;

    void SetCaption(const std::string& caption) { SetWindowText(caption); }

    // Fits the frame so that the view content is visible without scrolling
    // where the screen allows; only ever makes it smaller (shrinkOnly). The
    // frame ends up inside the screen's available area either way.
    void FitToView(bool shrinkOnly = true);
};

// The scroll position (pixels) of a frame's view: SB_HORZ or SB_VERT; 0 for
// any other window.
int GetScrollPos(HWND view, int bar);

}  // namespace plat
