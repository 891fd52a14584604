// The host module's resources: its dialog templates, in one table.
#pragma once

#include <platform/ui_dialog.h>

namespace host {

inline constexpr int kPollDialogId = 316;

plat::ModuleResources HostResources();
// Registers the host module (once, before the first host dialog).
void RegisterHostResources();

}  // namespace host
