// Shared page routines.
#include "plugincore/page_routines.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "marbolt/hart_errors.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/hart_variables.h"
#include "plugincore/authenticity.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_reads.h"
#include "plugincore/plugin_interface.h"

namespace pcore {

namespace {

bool IsClassOf(plat::HWND child, std::initializer_list<const char*> classes) {
    const std::string name = plat::GetClassName(child).substr(0, 127);
    for (const char* c : classes)
        if (plat::EqualsNoCase(name, c)) return true;
    return false;
}

constexpr auto kFontClasses = {"Button", "Edit", "ComboBox", "Static"};

}  // namespace

std::string FormatFloatAuto(double x) {
    const char* format;
    if (std::fabs(x) < DBL_EPSILON) format = "%.03f";
    else if (x > -1 && x < 1) format = "%f";
    else if (x >= 1) {
        if (x < 100) format = "%.05f";
        else if (x < 1000) format = "%.04f";
        else if (x < 10000) format = "%.03f";
        else if (x < 100000) format = "%.02f";
        else format = "%.01f";
    } else if (x > -100) format = "%.05f";
    else if (x > -1000) format = "%.04f";
    else if (x > -10000) format = "%.03f";
    else if (x > -100000) format = "%.02f";
    else if (x <= -100000) format = "%.01f";
    else format = "%f";  // not a number
    return plat::FormatDouble(format, x);
}

std::string FormatFloat(double x, int32_t decimals) {
    if (std::isnan(x)) return "NaN";
    if (decimals == -1) return FormatFloatAuto(x);
    // A count outside what a number text can carry is held to the nearest
    // sensible one rather than building a broken format.
    if (decimals < 0) decimals = 0;
    if (decimals > 20) decimals = 20;
    return plat::FormatDouble(plat::SafeFormat("%%.0%df", decimals).c_str(), x);
}

std::string FormatFloatAuto6(double x) {
    const double y = x + 0.00000005;
    const double a = std::fabs(y);
    const char* format;
    // Not a number reads as the pages show it.
    if (std::isnan(y)) return "NaN";
    else if (a < 1) format = "%f";
    else if (a < 10) format = "%.06f";
    else if (a < 100) format = "%.05f";
    else if (a < 1000) format = "%.04f";
    else if (a < 10000) format = "%.03f";
    else if (a < 100000) format = "%.02f";
    else format = "%.01f";
    return plat::FormatDouble(format, y);
}

void SetDlgItemTextIfChanged(const std::string& text, plat::HWND parent, int id) {
    std::string shown = text;
    if (shown == "-0.000" || shown == "-0.0000" || shown == "-0.00000" || shown == "-0.000000") shown.erase(0, 1);
    plat::HWND control = plat::GetDlgItem(parent, id);
    if (!control) return;
    std::string current = plat::GetWindowText(control);
    if (current.size() > 255) current.resize(255);
    if (current != shown) plat::SetWindowText(control, shown);
}

std::string AnsiToCString(const char* text) {
    if (!text) return {};
    return plat::LegacyToUtf8(std::string_view(text, strnlen(text, 32)));
}

bool ReadStaleWriteProtect(const HartVariable& writeProtect) {
    if (!writeProtect.IsStale() || RunCommandStep(15, HartRequest{}) == 1) return true;
    // The caller takes the device as protected; the engineer learns why.
    ShowSendFailed(nullptr);
    return false;
}

int32_t IsWriteProtected() {
    const HartVariable& wp = g_DeviceData.WriteProtect;
    return ReadStaleWriteProtect(wp) ? wp.Int() : 1;
}

int DictMessageBox(const std::string& textKey, const std::string& captionKey, plat::HWND owner, plat::UINT style) {
    return plat::MessageBox(owner, GetDictText(textKey), GetDictText(captionKey), style);
}

int DictFailureBox(const std::string& textKey, const std::string& captionKey, plat::HWND owner, plat::UINT style) {
    std::string text = GetDictText(textKey);
    if (marbolt::hart::IsDeviceRefusal(LastReply().errorCode)) text += "\n" + SendFailedText();
    return plat::MessageBox(owner, text, GetDictText(captionKey), style);
}

marbolt::LastReplyInfo LastReply() {
    marbolt::LastReplyInfo info{};
    if (HeldStepFailure(info)) return info;
    int32_t len = 0;
    if (CallHost(marbolt::HostGetLastReply, nullptr, 0, &info, sizeof(info), &len) != 1) info = {};
    return info;
}

std::string HartErrorText(uint8_t errorCode) {
    return GetDictFileText(marbolt::hart::HartErrorKey(errorCode), marbolt::hart::kErrorDictionary);
}

std::string SendFailedText() {
    const marbolt::LastReplyInfo last = LastReply();
    if (marbolt::hart::IsDeviceRefusal(last.errorCode)) {
        const std::string format = GetDictFileText("device_refused_request", marbolt::hart::kErrorDictionary);
        // A warning a read met is named as such, not by the error code's text.
        constexpr size_t kCommandAt = 6;  // of a long frame, from its delimiter
        const bool longFrame = last.replyLength > kCommandAt && (last.frame[0] & 0x80) != 0;
        std::string meaning = longFrame ? HartWarningText(last.frame[kCommandAt], last.responseCode) : std::string{};
        if (meaning.empty()) meaning = HartErrorText(last.errorCode);
        if (meaning.empty()) meaning = marbolt::hart::HartErrorKey(last.errorCode);
        if (!format.empty()) return plat::SafeFormat(format, last.responseCode, meaning);
    }
    return GetDictText("send_failed");
}

void ShowSendFailed(plat::HWND owner) {
    plat::MessageBox(owner, SendFailedText(), GetDictText("error"), plat::MB_OK | plat::MB_ICONERROR);
}

void ShowOperationError(plat::HWND owner, const std::string& cause) {
    static const std::string kKey = "operation_ended_by_error", kBare = kKey + "\n%s";
    std::string format = GetDictFileText(kKey, marbolt::hart::kErrorDictionary);
    if (format.empty()) format = kBare;
    plat::MessageBox(owner, plat::SafeFormat(format, cause), GetDictText("error"), plat::MB_OK | plat::MB_ICONERROR);
}

namespace {

// Command 37 sets the lower range value and keeps the span: its 14 tells of
// the upper one. The maker's own commands (128 on) report a value they
// could not store with 8.
const char* WarningKey(uint8_t command, uint8_t responseCode) {
    constexpr uint8_t kSetLowerRange = 37, kFirstMakerCommand = 128;
    switch (responseCode) {
    case 8: return command >= kFirstMakerCommand ? "warning_update_failure" : "warning_nearest_value";
    case 14: return command == kSetLowerRange ? "warning_upper_range_pushed" : "span_too_small";
    default: return nullptr;
    }
}

}  // namespace

std::string HartWarningText(uint8_t command, uint8_t responseCode) {
    const char* key = WarningKey(command, responseCode);
    if (!key) return {};
    const std::string text = GetDictFileText(key, marbolt::hart::kErrorDictionary);
    return text.empty() ? key : text;
}

void ShowWriteWarnings(plat::HWND owner, std::span<const StepWarning> warnings) {
    if (warnings.empty()) return;
    std::string text = GetDictFileText("device_warned_request", marbolt::hart::kErrorDictionary);
    const std::string line = GetDictFileText("device_warning_line", marbolt::hart::kErrorDictionary);
    for (const StepWarning& w : warnings) {
        text += "\n";
        text += plat::SafeFormat(line.empty() ? "%d, %d: %s" : line, w.command, w.responseCode,
                                 HartWarningText(w.command, w.responseCode));
    }
    plat::MessageBox(owner, text, GetDictText("note"), plat::MB_OK | plat::MB_ICONWARNING);
}

int DialogFontPoints() {
    const std::array<int, 3>& points = ThisPluginModel().dialogFontPoints;
    const int32_t language = g_LanguageDictionary.languageIndex;
    return points[language >= 0 && language < 3 ? static_cast<size_t>(language) : static_cast<size_t>(kLanguageOther)];
}

const plat::Font& DialogFont() { return GetLanguageFont(DialogFontPoints()); }

void SetDialogFont(plat::HWND dialog) { SetDialogFont(dialog, DialogFont()); }

void SetDialogFont(plat::HWND dialog, const plat::Font& font) {
    for (plat::HWND child : plat::GetChildren(dialog))
        if (IsClassOf(child, kFontClasses)) plat::SetWindowFont(child, font, true);
}

void RedrawDialogControls(plat::HWND window) {
    for (plat::HWND child : plat::GetChildren(window))
        if (IsClassOf(child, kFontClasses))
            plat::RedrawWindow(child, plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_UPDATENOW);
}

void ShowOperationOutcome(plat::HWND page, bool shown, bool failedEntry, const std::function<void()>& fill) {
    if (shown) {
        ShowPageContent(page, 1);
        fill();
        RedrawDialogControls(page);
    } else if (failedEntry) {
        ShowPageContent(page, 0);
    }
}

void EnableControlsByWriteProtect(plat::HWND page) { EnableControlsByWriteProtect(page, IsWriteProtected()); }

void EnableControlsByWriteProtect(plat::HWND page, int32_t protection) {
    const bool enable = protection == 0;
    for (plat::HWND child : plat::GetChildren(page)) {
        if (plat::GetDlgCtrlID(child) == kIdReadButton) continue;
        if (IsClassOf(child, {"Button", "Edit", "ComboBox"})) plat::EnableWindow(child, enable);
    }
}

void RestartProgress(int32_t total) {
    int32_t step = 0, len = 0;
    CallHost(marbolt::HostGetProgressStep, nullptr, 0, &step, sizeof(step), &len);
    CallHost(marbolt::HostStartProgress, &total, sizeof(total));
    CallHost(marbolt::HostSetProgressStep, &step, sizeof(step));
}

void FinishProgressBar() {
    int32_t step = 0;
    int32_t len = 0;
    CallHost(marbolt::HostGetProgressStep, nullptr, 0, &step, sizeof(step), &len);
    if (step == 0) return;
    plat::Pause(100);
    int32_t total = 0;
    CallHost(marbolt::HostGetProgressTotal, nullptr, 0, &total, sizeof(total), &len);
    CallHost(marbolt::HostSetProgressStep, &total, sizeof(total));
    plat::Pause(100);
    EmptyProgressBar();
}

void EmptyProgressBar() {
    int32_t zero = 0;
    CallHost(marbolt::HostSetProgressStep, &zero, sizeof(zero));
}

int32_t RunDeviceRoutine(plat::HWND owner, int32_t steps, bool verify, const std::function<bool()>& commands) {
    // A device check that took longer than this moved the progress bar.
    constexpr uint32_t kCheckStepMs = 50;
    const int32_t ok = RunProgressBracket(steps, [&]() -> int32_t {
        if (verify) {
            uint32_t elapsed = 0;
            if (VerifyDeviceAuthenticity(&elapsed) != 1) return 0;
            if (elapsed > kCheckStepMs) CallHost(marbolt::HostStepProgress);
        }
        return !commands || commands() ? 1 : 0;
    });
    if (ok != 1) ShowSendFailed(owner);
    return ok == 1 ? 1 : 0;
}

}  // namespace pcore
