// The FluvoT3V20 clone page: the shared clone page with sixteen groups in
// one status column (range, DP sensor, the five DP calibrations, the four
// static-pressure and temperature-sensor trims and the temperature shift,
// the flow correction, the flow computer, basic settings, information),
// the group choice in config.ini section "PraxoT3_CONFIG", the read of
// every device value and this model's 976-byte record. The clone file is
// the record and the 32-bit sum of its bytes, 980 bytes, without a save
// time. A record goes only into a transmitter of the same manufacturer,
// device type and embedded software version.
#pragma once

#include <cstdint>

#include "plugincore/clone/clone_page.h"

namespace fluvot3v20 {

inline constexpr int kCloneGroupCount = 16;

enum FluvoCloneGroup : int {
    kCloneRange = 0,
    kCloneDpSensor = 1,
    kCloneDpLineTrim = 2,
    kCloneDpTempTrim = 3,
    kCloneDpUserTrim = 4,
    kCloneDpHighLowTrim = 5,
    kCloneDpZeroTrim = 6,
    kCloneGpLineTrim = 7,
    kCloneGpTempTrim = 8,
    kCloneGpZeroTrim = 9,
    kCloneTempSensorTrim = 10,
    kCloneTempShift = 11,
    kCloneFlowTrim = 12,
    kCloneFlowComputer = 13,
    kCloneBasic = 14,
    kCloneInformation = 15,
};

// The record's fields the shared layout has no name for (byte offsets).
struct CloneFields {
    int tempFactorA = 444, tempFactorB = 448;  // float
    int workMode = 498;
    int display1 = 94, display2 = 95;  // the two bytes of 164
    int cutoffFlag = 520;              // bit 7 of the second flag byte, 0 or 1
    int reserved = 536;                // float, always 0
    int flowTrimCount = 540;
    int flowTrimRaw = 544, flowTrimCalibrated = 588;  // float[11]
    int densityCount = 632, dischargeCount = 633;
    // Block 34: flow unit, medium, temperature and pressure acquisition,
    // then the switches density, compressibility, discharge coefficient,
    // expansion (in this order in the record), steam limits, lower and
    // upper substitution.
    int flowUnit = 634, medium = 635, temperatureSource = 636, pressureSource = 637;
    int densityOn = 638, compressibilityOn = 639, dischargeOn = 640, expansionOn = 641;
    int steamLimitOn = 642, lowCutOn = 643, highCutOn = 644;
    int scale = 648, working = 656;                    // 2 floats each
    int design = 664, critical = 676, factors = 688;   // 3 floats each
    int beta = 700;                                    // 2 floats
    int densityTemperature = 708, densityFactor = 728;  // float[5]
    int dischargeDp = 748, dischargeCoefficient = 768;  // float[5]
    int steamLimits = 788, lowCut = 796, highCut = 804;  // 2 floats each
    int blockTrimFlags = 812;
    int gpZero = 816;
    int gpLineCount = 820, gpLineCollected = 824, gpLineCalibrated = 844;  // float[5]
    int gpCompTemperatures = 864, gpCompPressures = 865;
    int gpCompReference = 868;                           // float[2]
    int gpCompSensorTemperature = 876, gpCompReferenceTemperature = 896;  // float[5]
    int gpCompCells = 916;                               // float[5][2]
    int tempTrimLowCalibrated = 956, tempTrimHighCalibrated = 960;
    int tempTrimLowCollected = 964, tempTrimHighCollected = 968;
    int tempShift = 972;
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneFields kCloneFields;
extern const pcore::CloneGroupTable kCloneGroups;
extern const pcore::CloneModel kCloneModel;

// The pauses inside the write steps (ms); tests shorten them.
struct CloneWaits {
    uint32_t afterSensorMs = 200;  // sensor, temperature-sensor trim and shift steps
    uint32_t afterTableMs = 500;   // after the density and discharge table counts
};
extern CloneWaits g_CloneWaits;

class CloneDlg : public pcore::CCloneDlg {
public:
    CloneDlg() : pcore::CCloneDlg(kCloneModel) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    int32_t ReadDevice() override;

protected:
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
    void FillRecord() override;

    int32_t WriteFluvoRangeStep();
    int32_t WriteFluvoSensorStep();
    int32_t WriteFluvoTempCompensationStep();
    int32_t WritePressureLineTrimStep();
    int32_t WritePressureTempCompStep();
    int32_t WritePressureZeroTrimStep();
    int32_t WriteTempSensorTrimStep();
    int32_t WriteTempShiftStep();
    int32_t WriteFlowTrimStep();
    int32_t WriteMultiParamStep();
    int32_t WriteFluvoBasicStep();

private:
    uint8_t BlockFlags() const { return record_.U8(kCloneFields.blockTrimFlags); }
};

}  // namespace fluvot3v20
