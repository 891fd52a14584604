#include "windows/poll_dialog.h"

namespace host {

void RunPollDialog(plat::HWND) {}

}  // namespace host
