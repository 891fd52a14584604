#include "praxot2v0b/calibration_pages.h"

#include "praxot2v0b/device_data.h"
#include "praxot4/device_data.h"
#include "praxot4/temp_trim_page.h"

namespace praxot2v0b {

pcore::CalibrationModel CalibrationConfig() {
    // PraxoT4's requests (33 for the sensor value, 200 selector 1 for the
    // user trim's pressure) without its density read.
    pcore::CalibrationModel c = pcore::g_CalibrationModel;
    c.readsDensity = false;
    c.lineResistanceLimit = kLineResistanceLimit;
    c.lineTableReadSteps = kLineTableReadSteps;
    c.userTableReadSteps = kUserTableReadSteps;
    c.userTrimRows = kUserTrimPoints;
    c.userCollectRecord = [] { return &praxot4::Data().Selector1Value; };
    c.undecodedSampleFails = true;
    return c;
}

pcore::CollectPopupParams TempCollectParams() {
    // PraxoT4's poll and values; a sample counts only once both are decoded.
    pcore::CollectPopupParams p = praxot4::TempCollectParams();
    praxot4::PraxoT4DeviceData& d = praxot4::Data();
    p.sampleRecords = {&d.SensorTempReading, &d.PressureReading};
    return p;
}

pcore::PointTrimParams UserTrimParams(int rows) {
    pcore::PointTrimParams p = pcore::UserTrimParams(rows);
    // This page asks its overwrite and cancel questions with the question icon.
    p.questionIcon = plat::MB_ICONQUESTION;
    return p;
}

pcore::PageBase* NewUserTrimPage(int) { return new pcore::CUserTrimDlg(UserTrimParams()); }

plat::DialogTemplate UserTrimTemplate() { return pcore::CUserTrimDlg::Template(UserTrimParams()); }

}  // namespace praxot2v0b
