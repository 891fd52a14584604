// The calibration pages of PraxoT2V0B and of the models that carry them:
// the shared linearisation, user-trim and sensor trim pages and the collect
// popups with this model's sizes and reads. No calibration page reads a
// medium density (no 166, no 239); the linearisation's sensor value comes
// from HART 33 (device variable 4 in four slots), the user trim's pressure
// from maker 200 selector 1 and the compensation popup's pair from selector
// 4. A poll whose reply was not decoded counts as failed in every popup.
#pragma once

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/page_base.h"
#include "praxot4/sensor_trim_page.h"

namespace praxot2v0b {

// A collected RTD resistance further than this from its calibration value
// draws a warning.
inline constexpr double kLineResistanceLimit = 150.0;
// Progress steps of the linearisation and the user-trim table reads.
inline constexpr int32_t kLineTableReadSteps = 17;
inline constexpr int32_t kUserTableReadSteps = 18;

// What the calibration pages take of this model (set at initialisation).
pcore::CalibrationModel CalibrationConfig();

// The compensation page's collect popup (dialog 12105): the sensor
// temperature and the pressure of maker 200 selector 4, the pressure in the
// range unit with 4 decimals.
pcore::CollectPopupParams TempCollectParams();

// The user-trim page of this model's five points (a model that carries the
// page passes its rows) and its layout.
pcore::PointTrimParams UserTrimParams(int rows = 5);
pcore::PageBase* NewUserTrimPage(int);
plat::DialogTemplate UserTrimTemplate();

// The sensor trim page: PraxoT4's, its state labels reading "state".
class CT2SensorTrimDlg : public praxot4::SensorTrimDlg {
protected:
    const char* TrimStateKey() const override { return "state"; }
};

}  // namespace praxot2v0b
