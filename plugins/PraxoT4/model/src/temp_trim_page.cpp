#include "praxot4/temp_trim_page.h"

#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot4/device_data.h"

namespace praxot4 {

namespace {

// Eight steps of the entry read: the device check and the seven reads.
constexpr int32_t kEntrySteps = 8;

float SensorTemperature() { return Data().SensorTempReading.Float(); }

// The unit the device gives its temperature reading in; a raw signal (the
// codes from 250 on: not used, none, unknown, special) shows none.
std::string SensorTemperatureUnit() {
    const pcore::HartChoiceVariable& unit = Data().SensorTempReadingUnit;
    return unit.IsValid() && unit.UInt() < 250 ? unit.FormatText() : std::string();
}

float PressureInRangeUnit() {
    return static_cast<float>(pcore::DeviceToRangeUnit(Data().PressureReading.Float()));
}

}  // namespace

pcore::CollectPopupParams TempCollectParams() {
    pcore::CollectPopupParams p = pcore::TempCollectParams();
    p.request = {kCmdReadings, {kSelectorSensor}};
    p.fields[0].read = SensorTemperature;
    p.fields[0].unitId = pcore::kIdTempCollectTemperatureUnit;
    p.fields[0].unitText = SensorTemperatureUnit;
    p.fields[1].read = PressureInRangeUnit;
    return p;
}

pcore::TempTrimForm TempTrimForm(const pcore::TempTrimLayout& layout) {
    pcore::TempTrimForm f;
    f.layout = layout;
    f.entrySteps = kEntrySteps;
    f.readsDensity = true;
    f.factorWrite = MakerConfig().tempFactors;
    f.collect = TempCollectParams;
    return f;
}

pcore::PageBase* NewTempTrimPage(const pcore::TempTrimLayout& layout) {
    return new pcore::CTempTrimDlg(TempTrimForm(layout));
}

}  // namespace praxot4
