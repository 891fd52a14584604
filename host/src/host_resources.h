// The host module's resources: its dialog templates, in one table.
#pragma once

#include <platform/ui_dialog.h>

#include <string>

namespace host {

inline constexpr int kPollDialogId = 316;

plat::ModuleResources HostResources();
// Registers the host module (once, before the first host window); its
// pictures are in resourceDir, by default the program folder's "Res/".
void RegisterHostResources(const std::string& resourceDir = "");

}  // namespace host
