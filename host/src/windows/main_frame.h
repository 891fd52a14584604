// The main window: toolbar, status bar with the port text and the progress
// bar, the device tree pane and the view. Other threads reach the status bar
// and the tree only through the frame's messages.
#pragma once

#include <platform/serial.h>
#include <platform/ui.h>

#include <functional>
#include <memory>
#include <string>

#include "windows/main_view.h"

namespace host {

// Device-change events of WM_DEVICECHANGE; lParam carries the COM number.
inline constexpr plat::WPARAM kDeviceArrival = 0x8000;
inline constexpr plat::WPARAM kDeviceRemoveComplete = 0x8004;

// The frame's window, for senders outside the UI thread.
extern plat::HWND g_MainFrameWnd;

class CMainFrame : public plat::FrameWindow {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window with toolbar, status bar and view; false when any
    // of them cannot be created.
    bool Create();
    // The view's first update: fit the frame, build the home page.
    void InitialUpdate();
    void StartPortWatcher();

    CMARBOLTView& View() { return view_; }
    void CreateDevicePane();
    void DestroyDevicePane();

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool OnClose() override;
    // Ends everything that talks to the device: the plug-in (its page loops
    // stopped and threads joined), the serial port and the port watcher.
    // Closing the window does it; so does the program's end, however the
    // message loop ended.
    void ReleaseDevice();
    bool PreTranslateMessage(plat::MSG& msg) override;
    bool IsCommandEnabled(int commandId) override;

    int ProgressTotal() const { return progressTotal_; }
    int ProgressStep() const { return progressStep_; }

    void OnProgressSetStep(int step);
    void OnProgressStep();
    void OnTreeItemChosen(int32_t itemData);
    void OnPortArrival(const std::string& name);
    void ReopenArrivedPort(const std::string& name);
    void OnPortRemoved(const std::string& name);

private:
    void ShowProgressPercent();
    void SetPortText(const std::string& text);

    CMARBOLTView view_;
    int progressTotal_ = 0;
    int progressStep_ = 0;
    bool treeChoiceBusy_ = false;
    plat::Bitmap toolbarImages_[3];
    std::unique_ptr<plat::PortWatcher> portWatcher_;
};

// What the progress bar is told, as it is told: a start with its total, a
// step, a step set outright. A watcher (a test holding each operation's
// announced total to the steps it makes) sees each on the window thread.
enum class ProgressEvent { Start, Step, SetStep };
using ProgressWatcher = std::function<void(ProgressEvent, int32_t)>;
// Replaces the watcher; an empty one ends the watching.
void WatchProgress(ProgressWatcher watcher);

// Message 1145 with a command and text to the main window.
void SendFrameRelay(int command, const std::string& text);
// Message 1138 with a command and argument to the frame's active view.
plat::LRESULT SendViewCommand(int command, plat::LPARAM arg);
CMainFrame* MainFrame();

}  // namespace host
