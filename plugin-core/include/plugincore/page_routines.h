// Small routines every page shares: number texts, Packed ASCII decoding,
// device texts, the write-protect query, dictionary message boxes, font and
// redraw passes over a dialog's controls and the end of a progress run.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "marbolt/plugin_abi.h"
#include "platform/ui_gdi.h"
#include "platform/ui_types.h"
#include "plugincore/hart_variables.h"  // EnumEntry
#include "plugincore/host_link.h"       // StepWarning
#include "plugincore/packed_ascii.h"   // UnpackPackedAscii

namespace pcore {

// Number texts (C locale, UTF-8).
std::string FormatFloatAuto(double x);
// decimals -1: FormatFloatAuto; NaN: "NaN".
std::string FormatFloat(double x, int32_t decimals);
// The review report's variant (prints x + 0.00000005; NaN: "NaN").
std::string FormatFloatAuto6(double x);
// Sets the control's text unless it already shows it; the four minus-zero
// texts of three to six decimals lose their sign.
void SetDlgItemTextIfChanged(const std::string& text, plat::HWND parent, int id);

// The first 32 bytes (at most, up to a zero) of a device text in the legacy
// code page, as UTF-8.
std::string AnsiToCString(const char* text);

// The text of the first entry of a choice table with this code; empty when
// none has it (or the table is empty).
std::string GetEnumText(int32_t code, const EnumEntry* table, int32_t count);
inline std::string GetEnumText(int32_t code, std::span<const EnumEntry> table) {
    return GetEnumText(code, table.data(), static_cast<int32_t>(table.size()));
}

// Reads command 15 when the write-protect record is stale. A read that
// fails shows its communication box (the refusal's text when the device
// refused it) and gives false: the caller takes the device as protected,
// but the failure is never silent. Worker or UI thread.
bool ReadStaleWriteProtect(const HartVariable& writeProtect);

// The write-protect state (0 not protected); reads command 15 when the
// variable is stale (ReadStaleWriteProtect). A failed read counts as
// protected (1) and shows its box. Worker or UI thread.
int32_t IsWriteProtected();

// Message box with dictionary texts.
int DictMessageBox(const std::string& textKey, const std::string& captionKey, plat::HWND owner, plat::UINT style);
// A page's own text of a failed procedure; where the device refused the
// step that ended it, the refusal with its response code and meaning
// (SendFailedText) follows on a line of its own.
int DictFailureBox(const std::string& textKey, const std::string& captionKey, plat::HWND owner, plat::UINT style);

// What the host kept of the request whose failure decides the operation
// running now (HeldStepFailure), else of the last request (code 164); all
// zero without a host.
marbolt::LastReplyInfo LastReply();
// The "hart.dct" text of an error code of the host's HART master; empty
// when the dictionary has none.
std::string HartErrorText(uint8_t errorCode);
// What a failed device request tells the user: when the device answered
// and refused the request, that it did, with its response code and the
// code's meaning ("device_refused_request" of "hart.dct"); otherwise (no
// answer, a garbled one, a check of the plug-in's own) "send_failed".
std::string SendFailedText();
// That text in an error box owned by owner (caption "error").
void ShowSendFailed(plat::HWND owner);
// An error box owned by owner (caption "error") telling that an operation
// was stopped by an error of the program ("operation_ended_by_error" of
// "hart.dct"), with its cause.
void ShowOperationError(plat::HWND owner, const std::string& cause);
// The "hart.dct" name of a warning response code (8, 14) for the command
// it answered; empty for any other code.
std::string HartWarningText(uint8_t command, uint8_t responseCode);
// One note (caption "note", warning icon) owned by owner that names each
// warning a write met, in the order they came.
void ShowWriteWarnings(plat::HWND owner, std::span<const StepWarning> warnings);

// The pages' font: the language font of the model's points for the
// language (11 points, Russian 10, unless the model says otherwise).
int DialogFontPoints();
const plat::Font& DialogFont();
// That font on every button, edit, combo box and static of the dialog.
void SetDialogFont(plat::HWND dialog);
// The same with a font of the plug-in's own.
void SetDialogFont(plat::HWND dialog, const plat::Font& font);
// Redraws every button, edit, combo box and static of the window at once.
void RedrawDialogControls(plat::HWND window);
// The end of a page's operation: shown, the page body shows, fill() puts
// the device's values in and every control redraws; otherwise, when
// failedEntry, the error view shows in place of the body.
void ShowOperationOutcome(plat::HWND page, bool shown, bool failedEntry, const std::function<void()>& fill);
// Enables buttons, edits and combo boxes (except the Read button) when the
// device is not write-protected, disables them otherwise.
void EnableControlsByWriteProtect(plat::HWND page);
// The same by a protection state the caller has (0 not protected), as a
// model with its own write-protect query has it.
void EnableControlsByWriteProtect(plat::HWND page, int32_t protection);

// Ends a progress run on the host's bar: full, then empty. Worker thread.
void FinishProgressBar();
// Sets the host's bar back to no step.
void EmptyProgressBar();
// Announces a new total for the running progress, the steps made so far
// kept: an operation that learns what it will send only after its first
// steps.
void RestartProgress(int32_t total);

// The frame of a page's device routine on the worker: host busy, progress
// of steps (the device check's step included), the device
// check, the routine's commands, the end of the progress and host idle; on
// failure ShowSendFailed owned by the page. Returns 1 or 0.
int32_t RunDeviceRoutine(plat::HWND owner, int32_t steps, bool verify, const std::function<bool()>& commands);

// Control numbers every page shares.
inline constexpr int kIdReadButton = 12059;
inline constexpr int kIdWriteButton = 12060;

}  // namespace pcore
