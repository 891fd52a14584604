// What the level plug-ins' collect popups share: their sampling period and
// their template (a group box with the value's label, the value, its unit,
// OK disabled until the first good sample, and Cancel).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui_dialog.h"

namespace pcore2 {

// The waits of the level collect popups that sample on the page worker
// (tests shorten them).
struct LevelCollectTiming {
    // From the start of one sample, a failed one too, to the next.
    uint32_t samplePeriodMs = 1500;
};
extern LevelCollectTiming g_LevelCollectTiming;

// The popups' OK button.
inline constexpr int kIdLevelCollectOk = 2016;

struct LevelCollectLayout {
    int dialogId;
    const char* caption;  // the template's window title
    int groupId, labelId, valueId;
    bool editable;
};
plat::DialogTemplate LevelCollectTemplate(const LevelCollectLayout& layout);

// A dialog template put into a module's list in place of any of the same
// number (a framework popup that this plug-in's own replaces).
void PutTemplate(plat::ModuleResources& resources, plat::DialogTemplate t);

}  // namespace pcore2
