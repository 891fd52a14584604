// The entry view of this model's pages: after an operation the body shows
// (the title with it) or, after a failed entry, only the failure text and
// the re-enter button; the group frame 3002 and the separator stay.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui_types.h"

namespace praxowd {

void TogglePageContent(plat::HWND page, bool shown);
// shown: the body, fill() and a redraw; else failedEntry: the error view.
void ShowEntryOutcome(plat::HWND page, bool shown, bool failedEntry, const std::function<void()>& fill);
// Enables the page's buttons, edits and combo boxes but Read when the
// device is not write-protected; returns whether it is not.
bool EnableByWriteProtect(plat::HWND page);

}  // namespace praxowd
