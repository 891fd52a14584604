// What the configuration pages' device routines share: how a page hands the
// operator's edits to its write routine, the verified read, the unit change
// and the failure message.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui_types.h"
#include "plugincore/page_reads.h"

namespace pcore {

// A combo box of a settings page: whether the operator chose another entry
// than the device's, and the code of the chosen entry (0 when none).
struct ChoiceField {
    bool changed = false;
    int32_t code = 0;
};

// An edit of a settings page: whether the operator changed its text, and
// its value: the typed number when changed, the device's exact value when
// not. Kept in double so that a conversion before the request rounds to
// float only once.
struct ValueField {
    bool changed = false;
    double value = 0.0;
};

// A page's device routine in its progress bracket (host busy, steps, end of
// progress, host idle); a result other than 1 tells the operator
// "send_failed". Returns 1 or 0.
int32_t RunReportedRoutine(int32_t steps, plat::HWND owner, const std::function<int32_t()>& body);

// True when the device answered and refused the request (a command error
// in the reply), as opposed to not answering at all.
bool DeviceRefused(const uint8_t* reply);

// The read of a page that first makes sure it talks to a genuine device:
// host busy and a progress run of steps, the authenticity check (one step
// when it took long), the read list, end of progress and host idle; the
// failure message on 0. Returns 1 or 0.
int32_t RunVerifiedRead(plat::HWND owner, int32_t steps, int mode, const std::vector<ReadStep>& list);

// A new range unit: command 44 with the unit, then 14 and 15 so the sensor
// limits and range values come back in it. On failure beforeMessage runs
// (the page clears its unit choice) and the failure message follows.
int32_t WritePvUnitRoutine(uint8_t unitCode, plat::HWND owner, const std::function<void()>& beforeMessage = {});

// A device step that does not move the progress itself (the maker
// writes): moves it on success. Returns result.
int32_t Stepped(int32_t result);

// The message boxes the routines ask questions and give notes with.
inline constexpr plat::UINT kErrorBox = plat::MB_OK | plat::MB_ICONERROR;
inline constexpr plat::UINT kNoteBox = plat::MB_OK | plat::MB_ICONWARNING;
inline constexpr plat::UINT kQuestionBox = plat::MB_YESNO | plat::MB_ICONWARNING;

}  // namespace pcore
