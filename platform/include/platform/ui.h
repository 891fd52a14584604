// The window layer: everything a page, a dialog or the host's frame needs.
// See platform/README.md for a guide.
#pragma once

#include "platform/ui_common_dialogs.h"
#include "platform/ui_controls.h"
#include "platform/ui_dialog.h"
#include "platform/ui_frame.h"
#include "platform/ui_gdi.h"
#include "platform/ui_types.h"
#include "platform/ui_window.h"
