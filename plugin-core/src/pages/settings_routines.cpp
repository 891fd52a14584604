#include "plugincore/pages/settings_routines.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/authenticity.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// An authenticity check that took longer than this moved the progress bar.
constexpr uint32_t kSlowCheckMs = 50;

}  // namespace

int32_t Stepped(int32_t result) {
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return result;
}


int32_t RunReportedRoutine(int32_t steps, plat::HWND owner, const std::function<int32_t()>& body) {
    const int32_t result = RunProgressBracket(steps, body);
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

bool DeviceRefused(const uint8_t* reply) {
    if (!reply || !IsLongFrameReply(reply)) return false;
    const uint8_t code = reply[kLongFrameResponseCode];
    return (code & 0x80) == 0 && IsHartErrorResponse(code);
}

int32_t RunVerifiedRead(plat::HWND owner, int32_t steps, int mode, const std::vector<ReadStep>& list) {
    return RunReportedRoutine(steps, owner, [&]() -> int32_t {
        uint32_t elapsed = 0;
        if (VerifyDeviceAuthenticity(&elapsed) != 1) return 0;
        if (elapsed > kSlowCheckMs) CallHost(marbolt::HostStepProgress);
        return RunReadList(mode, list);
    });
}

int32_t WritePvUnitRoutine(uint8_t unitCode, plat::HWND owner, const std::function<void()>& beforeMessage) {
    const int32_t result = RunProgressBracket(3, [&]() -> int32_t {
        if (RunPageStep(44, HartRequest().Byte(unitCode)) != 1) return 0;
        if (RunPageStep(14) != 1) return 0;
        return RunPageStep(15);
    });
    if (result == 1) return 1;
    if (beforeMessage) beforeMessage();
    ShowSendFailed(owner);
    return 0;
}

}  // namespace pcore
