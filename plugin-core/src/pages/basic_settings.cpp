#include "plugincore/pages/basic_settings.h"

#include <cmath>
#include <string>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "plugincore/page_routines.h"

namespace pcore {

uint32_t g_RestorePauseMs = 300;

namespace {

constexpr int32_t kReadSteps = 8;
constexpr int32_t kWriteSteps = 11;

constexpr uint8_t kSubCutoffValue = 0;
constexpr uint8_t kSubCutoffMode = 10;
constexpr uint8_t kSubSqrtMode = 12;

uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }

void SetAttempts(uint8_t n) { CallHost(marbolt::HostSetAttempts, &n, 1); }

// The note key of a damping service code, or null for an ordinary damping.
const char* ServiceNoteKey(float damping) {
    if (!std::isfinite(damping) || std::fabs(damping) > 1e9f) return nullptr;
    switch (static_cast<long>(std::trunc(damping))) {
    case kDampingRestoreBackup: return "BASIC_DLG_MSG_S3";
    case kDampingHart7: return "BASIC_DLG_MSG_S4";
    case kDampingHart5: return "BASIC_DLG_MSG_S5";
    default: return nullptr;
    }
}

// The damping write. A service code makes the device restart without an
// answer: one attempt only, and the silence is expected (a note instead of
// the failure). A device that answers with a refusal has not done it.
int32_t WriteDamping(float damping, plat::HWND owner) {
    const char* note = ServiceNoteKey(damping);
    if (!note) return RunPageStep(34, HartRequest().Float(damping));
    SetAttempts(1);
    HartReplyBuffer reply{};
    const int32_t r = RunCommandStep(34, HartRequest().Float(damping), reply);
    SetAttempts(3);
    if (r == 1) {
        CallHost(marbolt::HostStepProgress);
        return 1;
    }
    if (DeviceRefused(reply)) return 0;
    DictMessageBox(note, "note", owner, kNoteBox);
    return 1;
}

int32_t WriteSequence(const BasicSettingsForm& f, plat::HWND owner) {
    if (f.writeProtect.changed && f.writeProtect.code == 0 && RunPageStep(169, HartRequest().Byte(0)) != 1) return 0;
    if (f.lowerRange.changed || f.upperRange.changed) {
        HartRequest q;
        q.Byte(Code(f.rangeUnit)).Float(f.upperRange.value).Float(f.lowerRange.value);
        if (RunPageStep(35, q) != 1) return 0;
    }
    if (f.damping.changed && WriteDamping(f.damping.value, owner) != 1) return 0;
    if (f.transferFunction.changed && RunPageStep(47, HartRequest().Byte(Code(f.transferFunction))) != 1) return 0;
    if (f.sqrtMode.changed && RunPageStep(167, HartRequest().Byte(kSubSqrtMode).Byte(Code(f.sqrtMode))) != 1)
        return 0;
    if (f.faultDirection.changed && RunPageStep(163, HartRequest().Byte(Code(f.faultDirection))) != 1) return 0;
    if (f.alarmHigh.changed || f.alarmLow.changed || f.saturationHigh.changed || f.saturationLow.changed) {
        HartRequest q;
        q.Float(f.alarmHigh.value).Float(f.alarmLow.value).Float(f.saturationHigh.value).Float(f.saturationLow.value);
        if (RunPageStep(155, q) != 1) return 0;
    }
    bool lcdChanged = false;
    for (const ChoiceField& c : f.lcd) lcdChanged |= c.changed;
    if (lcdChanged) {
        HartRequest q;
        for (const ChoiceField& c : f.lcd) q.Byte(Code(c));
        if (RunPageStep(165, q) != 1) return 0;
    }
    if (f.cutoffMode.changed && RunPageStep(167, HartRequest().Byte(kSubCutoffMode).Byte(Code(f.cutoffMode))) != 1)
        return 0;
    if (f.cutoffValue.changed) {
        // The byte ahead of the value goes back as the device reported it.
        HartRequest q;
        q.Byte(kSubCutoffValue).Byte(static_cast<uint8_t>(g_DeviceData.CutoffByte.UInt())).Float(f.cutoffValue.value);
        if (RunPageStep(167, q) != 1) return 0;
    }
    if (f.writeProtect.changed && f.writeProtect.code == 1 && RunPageStep(169, HartRequest().Byte(1)) != 1) return 0;
    return 1;
}

}  // namespace

int32_t ReadBasicSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}},
        {162, {}, {&d.FaultCurrentDirection}},
        {164, {}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}},
        {166, HartRequest().Byte(kSubSqrtMode), {&d.SqrtMode}},
        {166, HartRequest().Byte(kSubCutoffValue), {&d.CutoffValue}},
        {166, HartRequest().Byte(kSubCutoffMode), {&d.CutoffMode}},
        {189, {}, {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent}},
    };
    return RunVerifiedRead(owner, kReadSteps, mode, list);
}

int32_t CheckCutoffValue(const BasicSettingsForm& form, plat::HWND owner) {
    if (!form.cutoffMode.changed && !form.cutoffValue.changed) return 1;
    const float v = form.cutoffValue.value;
    if (v >= kCutoffMin && v <= kCutoffMax) return 1;
    DictMessageBox("BASIC_DLG_MSG_S2", "error", owner, kErrorBox);
    return 0;
}

int32_t WriteBasicSettings(const BasicSettingsForm& form, plat::HWND owner) {
    if (CheckCutoffValue(form, owner) != 1) return 0;
    const int32_t result = RunProgressBracket(kWriteSteps, [&] { return WriteSequence(form, owner); });
    if (result != 1) ShowSendFailed(owner);
    return result == 1 ? 1 : 0;
}

int32_t RunDataBackup(plat::HWND owner) {
    if (DictMessageBox("BASIC_DLG_MSG_S8", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    const int32_t result = RunProgressBracket(1, [] {
        return RunPageStep(240, HartRequest().Bytes(marbolt::maker::kGuard240)) == 0 ? 0 : 1;
    });
    if (result != 1) ShowSendFailed(owner);
    return result;
}

int32_t RunDataRestore(plat::HWND owner) {
    if (DictMessageBox("BASIC_DLG_MSG_S6", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    HartReplyBuffer reply{};
    RunProgressBracket(1, [&] {
        SetAttempts(1);
        // The device restarts with its backup and does not answer.
        RunCommandStep(34, HartRequest().Float(static_cast<float>(kDampingRestoreBackup)), reply);
        CallHost(marbolt::HostStepProgress);
        plat::Sleep(g_RestorePauseMs);
        return 1;
    });
    SetAttempts(3);
    // Silence is the device restarting; a refusal (write protection, for
    // one) means nothing was restored.
    if (DeviceRefused(reply)) {
        ShowSendFailed(owner);
        return 0;
    }
    DictMessageBox("BASIC_DLG_MSG_S7", "note", owner, kNoteBox);
    return 1;
}

}  // namespace pcore
