// The loop-current page.
#include "plugincore/pages/current_trim_dialog.h"

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr const char* kServiceCodeDefault = "0.9071";
constexpr uint8_t kCmdTrimZero = 45;
constexpr uint8_t kCmdTrimGain = 46;
constexpr uint32_t kTrimSettleMs = 1000;

void Error(const std::string& key, plat::HWND owner) {
    DictMessageBox(key, "error", owner, plat::MB_OK | plat::MB_ICONERROR);
}

int32_t SetAttempts(int32_t attempts) { return CallHost(marbolt::HostSetAttempts, &attempts, sizeof(attempts)); }

// Command 40 as one progress step.
int32_t FixCurrentStep(float milliamps) {
    const int32_t r = SetFixedCurrent(milliamps);
    if (r == 1) CallHost(marbolt::HostStepProgress);
    return r;
}

int32_t FixCurrent(float milliamps) {
    return RunProgressBracket(1, [&] { return FixCurrentStep(milliamps); });
}

float ParseFloat(const std::string& text) { return static_cast<float>(plat::ParseDouble(text)); }

}  // namespace

std::string LoopTestServiceCode() {
    const std::string code = ReadIniString("CURRENT_TRIM", "SERVICE_CODE", GetAppDirectory() + "config.ini");
    return code.empty() ? kServiceCodeDefault : code;
}

bool CheckLoopAddress(plat::HWND owner) {
    if (g_DeviceData.PollingAddress.UInt() == 0) return true;
    Error("DATRIM_DLG_MSG_S0", owner);
    return false;
}

int32_t TrimReadSettings(plat::HWND owner) {
    if (!g_DeviceData.WriteProtect.IsStale()) return 1;
    const int32_t r = RunProgressBracket(1, [] { return RunPageStep(15); });
    if (r != 1) Error("send_failed", owner);
    return r == 1 ? 1 : 0;
}

int32_t TrimEnterCalibration(plat::HWND owner) {
    if (!CheckLoopAddress(owner)) return 0;
    if (FixCurrent(4.0f) == 1) return 1;
    Error("进入\"回路电流校准\"命令发送失败!", owner);
    return 0;
}

int32_t TrimSetPoint(int point, plat::HWND owner) {
    if (point != 4 && point != 20) return 0;
    if (FixCurrent(static_cast<float>(point)) == 1) return 1;
    Error(point == 4 ? "DATRIM_DLG_MSG_S2" : "DATRIM_DLG_MSG_S3", owner);
    return 0;
}

std::optional<double> TrimExpectedReading(int point, TrimReference reference, const std::string& resistorText) {
    switch (reference) {
    case TrimReference::Ammeter: return point;
    case TrimReference::Resistor250: return point * 0.25;
    case TrimReference::OtherResistor: return ParseFloat(resistorText) * point / 1000.0;
    case TrimReference::None: break;
    }
    return std::nullopt;
}

float TrimMeasuredCurrent(TrimReference reference, const std::string& readingText, const std::string& resistorText) {
    const double reading = ParseFloat(readingText);
    switch (reference) {
    case TrimReference::Ammeter: return static_cast<float>(reading);
    case TrimReference::Resistor250: return static_cast<float>(reading / 250.0 * 1000.0);
    case TrimReference::OtherResistor: return static_cast<float>(reading / ParseFloat(resistorText) * 1000.0);
    case TrimReference::None: break;
    }
    return 0.0f;
}

int32_t TrimSendValue(int point, TrimReference reference, const std::string& readingText,
                      const std::string& resistorText, plat::HWND owner) {
    if (reference == TrimReference::OtherResistor && plat::Trim(resistorText).empty()) {
        Error("DATRIM_DLG_MSG_S4", owner);
        return 0;
    }
    const float measured = TrimMeasuredCurrent(reference, readingText, resistorText);
    if (point != 4 && point != 20) return 0;
    const int32_t r = RunProgressBracket(2, [&] {
        if (SetFixedCurrent(static_cast<float>(point)) != 1) return int32_t{0};
        CallHost(marbolt::HostStepProgress);
        plat::Sleep(kTrimSettleMs);
        // The trim is not repeated: a second attempt would trim twice.
        SetAttempts(1);
        const int32_t sent = RunCommandStep(point == 4 ? kCmdTrimZero : kCmdTrimGain, HartRequest().Float(measured));
        SetAttempts(3);
        if (sent == 1) CallHost(marbolt::HostStepProgress);
        return sent;
    });
    if (r != 1) Error(point == 4 ? "DATRIM_DLG_MSG_S5" : "DATRIM_DLG_MSG_S6", owner);
    return r == 1 ? 1 : 0;
}

int32_t TrimExitCalibration(plat::HWND owner) {
    if (FixCurrent(0.0f) == 1) return 1;
    Error("DATRIM_DLG_MSG_S1", owner);
    return 0;
}

int32_t LoopTestSend(std::optional<int> choice, const std::string& manualText, plat::HWND owner) {
    if (!choice || *choice < 0 || *choice > kLoopTestManual) {
        Error("DATRIM_DLG_MSG_S8", owner);
        return 0;
    }
    const std::string serviceCode = LoopTestServiceCode();
    const bool isServiceCode = manualText == serviceCode;
    const float v = *choice == kLoopTestManual ? ParseFloat(manualText) : kLoopTestCurrents[static_cast<size_t>(*choice)];
    if (*choice == kLoopTestManual && !isServiceCode) {
        const double value = v;
        if (!(value >= kLoopTestMin && value <= kLoopTestMax)) {
            Error("DATRIM_DLG_MSG_S7", owner);
            return 0;
        }
    }
    const bool serviceValue = plat::SafeFormat("%f", v) == plat::SafeFormat("%f", ParseFloat(serviceCode));
    if (serviceValue) SetAttempts(1);
    const int32_t r = FixCurrent(v);
    if (serviceValue) SetAttempts(3);
    if (isServiceCode)
        DictMessageBox("DATRIM_DLG_MSG_S9", "note", owner, plat::MB_OK | plat::MB_ICONWARNING);
    else if (r != 1)
        Error("send_failed", owner);
    return r == 1 ? 1 : 0;
}

int32_t LoopTestExit() { return FixCurrent(0.0f) == 1 ? 1 : 0; }

int32_t TrimLeavePage() {
    if (!g_DeviceData.FixedCurrentActive) return 1;
    return FixCurrent(0.0f);
}

}  // namespace pcore
