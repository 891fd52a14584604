// Connecting: which device answers on the line and by which protocol, its
// identity, the guarded maker query, and loading its plug-in afterwards.
#pragma once

namespace host {

// UI thread: marks busy, drops an earlier connection and starts the connect
// thread, which posts view command 1016 with its result. Returns 1.
int StartConnect(int pollAddress);
// The connect thread's body; returns the result it posts.
int RunConnectSequence();
// View command 1016 on the UI thread.
void OnConnectResult(int result);
// Waits for a running connect thread (program end, tests).
bool WaitConnectThread(unsigned ms);

inline constexpr const char* kConnectFailedText = "错误: 连接变送器失败!";

}  // namespace host
