// The collect popup of the temperature-compensation page: the sensor
// temperature and the pressure at the compensation's input, polled together,
// the pressure in the range unit.
#pragma once

#include <utility>

#include "plugincore/calibration/collect_popup.h"

namespace pcore {

inline constexpr int kIdTempCollectTemperature = 15004;
inline constexpr int kIdTempCollectPressure = 15005;
inline constexpr int kIdTempCollectUnit = 3013;
inline constexpr int kIdTempCollectTemperatureUnit = 3014;

CollectPopupParams TempCollectParams();

class CTempCollectDlg : public CCollectPopup {
public:
    static constexpr int kDialogId = 12105;
    CTempCollectDlg() : CCollectPopup(TempCollectParams()) {}
    // A model's own poll and values in the same dialog.
    explicit CTempCollectDlg(CollectPopupParams params) : CCollectPopup(std::move(params)) {}
    static plat::DialogTemplate Template();

    // The last good sample (valid after IDOK).
    float SampleTemperature() const { return Value(0); }
    float SamplePressure() const { return Value(1); }
};

}  // namespace pcore
