#include "fluvot3v20/dp_calibration.h"

#include "fluvot3v20/device_data.h"

namespace fluvot3v20 {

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
    c.undecodedSampleFails = true;
    return c;
}

}  // namespace fluvot3v20
