#include "plugincore2/level_worker.h"

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_model.h"

namespace pcore2 {

namespace {

constexpr uint8_t kCmdKeyState = 244;

std::array<uint8_t, 3> LevelKeyBytes() {
    const LevelDeviceData& d = LevelData();
    return {static_cast<uint8_t>(d.SelfTestStatus0.UInt()), static_cast<uint8_t>(d.SelfTestStatus1.UInt()),
            static_cast<uint8_t>(d.SelfTestStatus2.UInt())};
}

}  // namespace

void StopWorkerOperation(bool pause) {
    pcore::CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
    pcore::RequestWorkerStop();
    pcore::WaitForWorkerIdle();
    if (pause && Form().stopPauseMs) plat::Pause(Form().stopPauseMs);
    pcore::CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
}

int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keys) {
    const KeyTestForm& form = Form().keyTest;
    if (form.singleAttempt) pcore::SetHostAttempts(1);
    const int32_t r = pcore::RunCommandStep(kCmdKeyState, {});
    if (form.singleAttempt) pcore::SetHostAttempts(3);
    if (r == 1) {
        const std::array<uint8_t, 3> bytes = form.keyBytes ? form.keyBytes() : LevelKeyBytes();
        lock.Lock();
        keys = bytes;
        lock.Unlock();
    }
    return r;
}

void RunKeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keys, const std::function<void(int32_t)>& post) {
    const uint32_t waitMs = Form().keyTest.failedPassWaitMs;
    for (;;) {
        const int32_t r = KeyTestPass(lock, keys);
        post(r);
        if (!pcore::IsWorkerBusy()) return;
        // The stop's clearing of busy wakes this wait.
        if (r != 1 && waitMs && plat::WaitNotified([] { return !pcore::IsWorkerBusy(); }, waitMs)) return;
    }
}

}  // namespace pcore2
