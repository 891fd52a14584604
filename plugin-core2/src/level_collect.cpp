// The level collect popups' template and timing.
#include "plugincore2/level_collect.h"

#include <algorithm>

#include "plugincore/calibration/collect_popup.h"

namespace pcore2 {

LevelCollectTiming g_LevelCollectTiming;

// The layout decides whether the value can be typed in: unless l.editable is set the field is
// read-only. OK starts disabled, so it has to be enabled while the popup runs.
plat::DialogTemplate LevelCollectTemplate(const LevelCollectLayout& l) {
    plat::DialogTemplate t = pcore::CollectPopupFrame(l.dialogId, 210, 84, l.caption);
    t.controls = {
        plat::GroupBox("", l.groupId, 7, 5, 196, 46),
        plat::RText("", l.labelId, 12, 25, 62, 10),
        plat::EditText(l.valueId, 78, 23, 80, 13, plat::ES_AUTOHSCROLL | (l.editable ? 0u : plat::ES_READONLY)),
        plat::LText("", pcore::kIdCollectUnit, 162, 25, 38, 10),
        plat::DefPushButton("OK", kIdLevelCollectOk, 52, 60, 50, 16, plat::WS_DISABLED),
        plat::PushButton("Cancel", pcore::kIdCollectCancel, 108, 60, 50, 16),
    };
    return t;
}

void PutTemplate(plat::ModuleResources& resources, plat::DialogTemplate t) {
    // Drops each template with the same id first, so adding a template twice replaces it. t may be
    // moved from only after this, since the lambda reads t.id.
    std::erase_if(resources.dialogs, [&t](const plat::DialogTemplate& d) { return d.id == t.id; });
    resources.dialogs.push_back(std::move(t));
}

}  // namespace pcore2
