// The self-test page.
#include "plugincore/pages/self_test_dialog.h"

#include "marbolt/plugin_abi.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr uint8_t kCmdSelfTest = 48;
constexpr uint8_t kCmdKeyState = 244;

int32_t SetAttempts(int32_t attempts) { return CallHost(marbolt::HostSetAttempts, &attempts, sizeof(attempts)); }

}  // namespace

std::array<bool, 3> KeysPressed(uint8_t keyState) {
    std::array<bool, 3> pressed{};
    for (size_t k = 0; k < pressed.size(); ++k) pressed[k] = (keyState & kKeyReleasedBits[k]) == 0;
    return pressed;
}

int32_t SelfTestRead(plat::HWND owner) {
    const int32_t r = RunProgressBracket(1, [] { return RunPageStep(kCmdSelfTest); });
    if (r == 0) DictMessageBox("send_failed", "error", owner, plat::MB_OK | plat::MB_ICONERROR);
    return r;
}

int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keyState) {
    // The key test repeats at once; a lost reply is simply the next pass.
    SetAttempts(1);
    const int32_t r = RunCommandStep(kCmdKeyState, {});
    SetAttempts(3);
    if (r == 1) {
        const HartDeviceData& d = g_DeviceData;
        lock.Lock();
        keyState = {static_cast<uint8_t>(d.KeyState1.UInt()), static_cast<uint8_t>(d.KeyState2.UInt()),
                    static_cast<uint8_t>(d.KeyState3.UInt())};
        lock.Unlock();
    }
    return r;
}

void KeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keyState, const std::function<bool()>& running,
                 const std::function<void(int32_t)>& post) {
    do {
        post(KeyTestPass(lock, keyState));
    } while (running());
}

}  // namespace pcore
