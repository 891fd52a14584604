#include "praxot2v0b/calibration_pages.h"

#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/enum_tables.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/device_data.h"

namespace praxot2v0b {

namespace {

float SensorTemperature() { return praxot4::Data().SensorTempReading.Float(); }

float PressureInRangeUnit() {
    const praxot4::PraxoT4DeviceData& d = praxot4::Data();
    pcore::GetUnitFactorFromKpa(static_cast<uint8_t>(d.RangeUnit.UInt()));
    return static_cast<float>(pcore::ConvertFromBase(d.PressureReading.Float()));
}

}  // namespace

pcore::CalibrationModel CalibrationConfig() {
    // PraxoT4's requests (33 for the sensor value, 200 selector 1 for the
    // user trim's pressure) without its density read.
    pcore::CalibrationModel c = pcore::g_CalibrationModel;
    c.readsDensity = false;
    c.lineResistanceLimit = kLineResistanceLimit;
    c.lineTableReadSteps = kLineTableReadSteps;
    c.userTrimRows = kUserTrimPoints;
    c.userCollectRecord = [] { return &praxot4::Data().Selector1Value; };
    c.undecodedSampleFails = true;
    return c;
}

pcore::CollectPopupParams TempCollectParams() {
    pcore::CollectPopupParams p = pcore::TempCollectParams();
    p.request = {praxot4::kCmdReadings, {praxot4::kSelectorSensor}};
    p.fields[0].read = SensorTemperature;
    p.fields[1].read = PressureInRangeUnit;
    praxot4::PraxoT4DeviceData& d = praxot4::Data();
    p.sampleRecords = {&d.SensorTempReading, &d.PressureReading};
    return p;
}

pcore::PageBase* NewUserTrimPage(int) { return new pcore::CUserTrimDlg(pcore::UserTrimParams(kUserTrimPoints)); }

plat::DialogTemplate UserTrimTemplate() { return pcore::CUserTrimDlg::Template(pcore::UserTrimParams(kUserTrimPoints)); }

}  // namespace praxot2v0b
