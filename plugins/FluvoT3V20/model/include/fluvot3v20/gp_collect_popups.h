// The collect popups of the static-pressure page, built on the shared
// collect popup: the linearisation popup shows the static-pressure sensor
// signal (HART 33, device variable 32 in all four slots) and hands back
// what its value edit holds (the DP linearisation popup is the same popup
// with its own dialog and caption); the compensation popup shows the
// sensor temperature and the static pressure.
#pragma once

#include <string>

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/temp_collect_popup.h"

namespace fluvot3v20 {

// Device variable of the static-pressure sensor signal.
inline constexpr uint8_t kGpSensorVariable = 32;
// Worker operations of the popups' polls.
inline constexpr int32_t kOpLineCollectPoll = 8;
inline constexpr int32_t kOpGpTempCollectPoll = 41;

// The linearisation popup of dialog dialogId: device variable 32 polled
// every 800 ms, shown with 3 decimals in edit 19090 with its unit.
pcore::CollectPopupParams GpLineCollectParams(int dialogId = 12146);

class CGPLineTrimCollectDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12146;
    CGPLineTrimCollectDlg() : CCollectPopup(GpLineCollectParams(kDialogId)) {}
    explicit CGPLineTrimCollectDlg(pcore::CollectPopupParams params) : CCollectPopup(std::move(params)) {}
    // The popup's layout under a caption (the unit label starts as "mV").
    static plat::DialogTemplate TemplateOf(int dialogId, const std::string& caption);
    static plat::DialogTemplate Template();
};

// The compensation popup: maker 200 readings 4 (sensor temperature, shown
// with 3 decimals) and, after it, 5 (pressure, 4 decimals) every 300 ms.
pcore::CollectPopupParams GpTempCollectParams();

class CGPTempCollectDlg : public pcore::CTempCollectDlg {
public:
    static constexpr int kDialogId = 12148;
    CGPTempCollectDlg() : CTempCollectDlg(GpTempCollectParams()) {}
    static plat::DialogTemplate Template();
};

// The static-pressure popups' layouts.
void AddStaticPressurePopups(plat::ModuleResources& r);

}  // namespace fluvot3v20
