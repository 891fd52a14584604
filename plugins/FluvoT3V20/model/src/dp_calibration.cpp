/*
 * Adapts the shared calibration settings to this model, with table values shown in the range unit
 * and handed to the device side in kPa. CalibrationConfig changes a copy of the global model and
 * returns it, while ApplyDpTableForm changes the page parameters it is given.
 */
#include "fluvot3v20/dp_calibration.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/unit_conversion.h"

namespace fluvot3v20 {

namespace {

constexpr int kIdTitle = 3006;

double Shown(double kpa) { return ConvertToDisplayUnit(kpa, static_cast<uint8_t>(Data().RangeUnit.UInt())); }
float InKpa(double shown, uint8_t unit) { return ConvertFromDisplayUnit(shown, unit); }

}  // namespace

void ApplyDpTableForm(pcore::PointTrimParams& p, const char* title, int32_t entrySteps) {
    p.resourceTitle = title;
    for (pcore::DictText& t : p.texts)
        if (t.id == kIdTitle) t = {kIdTitle, title};
    p.entrySteps = entrySteps;
    p.entryVerifiesDevice = false;
    // The two conversions run in opposite directions: Shown turns kPa into the range unit held at
    // that moment, and InKpa turns an entry back using the unit passed to it.
    p.shownValue = Shown;
    p.deviceValue = InKpa;
}

pcore::CalibrationModel CalibrationConfig() {
    // PraxoT4's requests (set by its initialisation) without its density.
    pcore::CalibrationModel c = pcore::g_CalibrationModel;
    c.readsDensity = false;
    c.sensorWorkMode = false;
    c.lineTrimRows = kLinePoints;
    c.userTrimRows = kUserTrimPoints;
    c.lineCollectRequest = {kCmdDeviceVariables, {4, 4, 4, 4}};
    c.lineUnitRead = c.lineCollectRequest;
    c.userCollectRequest = {kCmdReadings, {1}};
    c.userCollectKpa = [] { return Data().Selector1Value.Float(); };
    c.userCollectRecord = [] { return &Data().Selector1Value; };
    c.lineSensorRecord = [] { return Data().VariableValue(4); };
    c.lineSensorUnitRecord = [] { return Data().VariableUnit(4); };
    c.undecodedSampleFails = true;
    return c;
}

}  // namespace fluvot3v20
