// The FluvoT3V20 DP user-trim page (dialog 12032): the framework's user
// trim on five points, its values shown and typed in the range unit and
// sent in kPa through this model's conversion, five entry steps and 18 for
// the table read; its collect popup (dialog 12038) polls maker 200
// selector 1 and shows that kPa reading in the range unit.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"

namespace fluvot3v20 {

pcore::PointTrimParams DpUserTrimParams();
pcore::CollectPopupParams DpUserCollectParams();

class CDPUTColPresSnsrDlg : public pcore::CCollectPopup {
public:
    CDPUTColPresSnsrDlg() : CCollectPopup(DpUserCollectParams()) {}
};

class CDPUserTrimDlg : public pcore::CUserTrimDlg {
public:
    CDPUserTrimDlg() : CUserTrimDlg(DpUserTrimParams()) {}
    static plat::DialogTemplate Template() { return pcore::CUserTrimDlg::Template(DpUserTrimParams()); }

protected:
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override {
        return std::make_unique<CDPUTColPresSnsrDlg>();
    }
};

}  // namespace fluvot3v20
