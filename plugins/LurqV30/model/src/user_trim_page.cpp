/*
 * Adapts PraxoT2V0B's user trim parameters to this model and builds both the dialog and its
 * template from them, so that their rows agree.
 */
#include "lurqv30/user_trim_page.h"

#include <vector>

#include "lurqv30/device_data.h"
#include "praxot2v0b/calibration_pages.h"

namespace lurqv30 {

pcore::PointTrimParams UserTrimParams() {
    pcore::PointTrimParams p = praxot2v0b::UserTrimParams(kUserTrimPoints);
    p.entrySteps = kUserEntrySteps;
    p.questionIcon = plat::MB_ICONEXCLAMATION;
    p.showEchoedPoints = true;
    p.modelSpecialUnit = kUnitSpecial;
    // Each collect button its own key ("USERTRIM_DLG_BTN_S4" is the cancel
    // button's).
    static const std::vector<const char*> keys = {"USERTRIM_DLG_BTN_S3", "USERTRIM_DLG_BTN_S5", "USERTRIM_DLG_BTN_S6",
                                                  "USERTRIM_DLG_BTN_S7", "USERTRIM_DLG_BTN_S8"};
    pcore::SetCollectButtonKeys(p, keys);
    return p;
}

pcore::PageBase* NewUserTrimPage(int) { return new pcore::CUserTrimDlg(UserTrimParams()); }

plat::DialogTemplate UserTrimTemplate() { return pcore::CUserTrimDlg::Template(UserTrimParams()); }

}  // namespace lurqv30
