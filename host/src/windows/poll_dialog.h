// The address search dialog of the HART home page.
#pragma once

#include <platform/ui_types.h>

namespace host {

// Runs the poll dialog modally; the page takes no action on its result.
void RunPollDialog(plat::HWND owner);

}  // namespace host
