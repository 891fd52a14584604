#include "praxowd/page_outcome.h"

#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"

namespace praxowd {

void TogglePageContent(plat::HWND page, bool shown) {
    // The pages' frame goes with their content: the failure view stands
    // where the frame's fields were.
    constexpr int kUntouched[] = {pcore::kIdSeparator};
    pcore::TogglePageContent(page, shown, kUntouched);
}

void ShowEntryOutcome(plat::HWND page, bool shown, bool failedEntry, const std::function<void()>& fill) {
    if (shown) {
        TogglePageContent(page, true);
        if (fill) fill();
        pcore::RedrawDialogControls(page);
    } else if (failedEntry) {
        TogglePageContent(page, false);
    }
}

bool EnableByWriteProtect(plat::HWND page) {
    pcore::EnableControlsByWriteProtect(page);
    return pcore::IsWriteProtected() == 0;
}

}  // namespace praxowd
