// The FluvoT3V20 DP linearisation page (dialog 12093): the framework's
// linearisation on 15 points with this model's entry read (the work-mode
// block 31 first, when stale, then 14, 15, the trim flags, the point count
// and the unit of device variable 4), the calibration values shown and
// typed in the range unit and sent in kPa through this model's conversion,
// the sensor values as the device gives them. Its collect popup (dialog
// 12115) polls HART 33 for device variable 4.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"

namespace fluvot3v20 {

pcore::PointTrimParams DpLineTrimParams();

class CDPLineTrimCollectDlg : public pcore::CLTColPresSnsrDlg {};

class CDPLineTrimDlg : public pcore::CLineTrimDlg {
public:
    CDPLineTrimDlg() : CLineTrimDlg(DpLineTrimParams()) {}
    static plat::DialogTemplate Template() { return pcore::CLineTrimDlg::Template(DpLineTrimParams()); }

protected:
    void ShowDeviceValues() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override {
        return std::make_unique<CDPLineTrimCollectDlg>();
    }
};

}  // namespace fluvot3v20
