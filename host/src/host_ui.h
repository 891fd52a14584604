// What the host core needs from the host's windows: numbered messages to the
// main frame and the active view (sent synchronously or posted), message
// boxes and the main window's caption. The window layer binds this to the
// real frame and view; without windows the defaults do nothing, and tests
// install a recording implementation.
#pragma once

#include <platform/ui_types.h>

#include <cstdint>
#include <string>

namespace host {

inline constexpr uint32_t kWmUser = 0x0400;

// Messages handled by the main frame.
inline constexpr uint32_t kMsgProgressStart = kWmUser + 105;     // 1129, wParam = steps
inline constexpr uint32_t kMsgProgressGetTotal = kWmUser + 106;  // 1130, lParam = int32*
inline constexpr uint32_t kMsgProgressGetStep = kWmUser + 107;   // 1131, lParam = int32*
inline constexpr uint32_t kMsgProgressSetStep = kWmUser + 108;   // 1132, wParam = step
inline constexpr uint32_t kMsgProgressStep = kWmUser + 109;      // 1133
inline constexpr uint32_t kMsgCommStateChanged = kWmUser + 111;  // 1135, to view and frame
inline constexpr uint32_t kMsgTreeItemChosen = kWmUser + 112;    // 1136, wParam = item data
inline constexpr uint32_t kMsgPaneCommand = kWmUser + 113;       // 1137
inline constexpr uint32_t kMsgViewCommand = kWmUser + 114;       // 1138, wParam = command
inline constexpr uint32_t kMsgProgressSetTotal = kWmUser + 116;  // 1140
inline constexpr uint32_t kMsgSetPortText = kWmUser + 117;       // 1141, wParam = const char* (UTF-8)
inline constexpr uint32_t kMsgRefreshTreeRoot = kWmUser + 118;   // 1142
inline constexpr uint32_t kMsgRebuildHomePage = kWmUser + 119;   // 1143
inline constexpr uint32_t kMsgCentreStartPage = kWmUser + 120;   // 1144
inline constexpr uint32_t kMsgPaneRelay = kWmUser + 121;         // 1145, wParam = 1004 or 1014

// View commands (wParam of kMsgViewCommand).
inline constexpr int kViewShowHome = 1001;
inline constexpr int kViewHideHome = 1002;
inline constexpr int kViewSetHomeText = 1005;
inline constexpr int kViewShowConnected = 1007;
inline constexpr int kViewShowNotConnected = 1008;
inline constexpr int kViewTreeSelection = 1011;
inline constexpr int kViewDisconnect = 1012;
inline constexpr int kViewPluginMessage = 1013;
inline constexpr int kViewIgnored1015 = 1015;
inline constexpr int kViewConnectResult = 1016;

// Pane relay commands (wParam of kMsgPaneRelay).
inline constexpr int kPaneReset = 1004;
inline constexpr int kPaneFillTree = 1014;  // lParam = const char* root text (UTF-8)

enum class UiTarget { Frame, View };

class HostUi {
public:
    virtual ~HostUi() = default;
    // Runs the handler and returns its result; from any thread.
    virtual intptr_t Send(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // Queues the message; false when the target does not exist.
    virtual bool Post(UiTarget target, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // style: plat::MB_* buttons and icon; returns plat::IDOK and so on.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style);
    virtual std::string MainWindowText();
    virtual void SetMainWindowText(const std::string& text);
    // Platform handle of the view that becomes the plug-in pages' parent.
    virtual void* ViewWindowHandle() { return nullptr; }
    virtual void ScrollViewToTop() {}

private:
    std::string caption_;
};

// The installed implementation (never null: a window-less default until
// the windows or a test install their own). Not owned.
HostUi& Ui();
void SetUi(HostUi* ui);

}  // namespace host
