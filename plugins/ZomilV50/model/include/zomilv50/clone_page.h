// The flowmeter's clone page: the shared clone page over five groups
// (float properties, range settings, flow calibration, basic settings,
// instrument information) with this model's 360-byte record. The read is
// the read of every parameter; the record is built from the device records
// at the offsets of kCloneLayout and kCloneFields and written back group by
// group (the flow table in the device's own form, unconverted). The file
// is the record and its 32-bit byte sum, 364 bytes, without a save time;
// no group choice is kept.
#pragma once

#include "plugincore/clone/clone_page.h"

namespace zomilv50 {

// The record's fields the shared layout has no name for.
struct CloneFields {
    int upperSensorLimit = 0x74, lowerSensorLimit = 0x78;  // in the base unit
    int medium = 0x7C;
    int liquidDensityUnit = 0x7D, liquidDensity = 0x80;
    int floatDensityUnit = 0x84, floatDensity = 0x88;
    int gasDensityUnit = 0x8C, gasDensity = 0x90;
    int gasPressureUnit = 0x94, gasPressure = 0x98;
    int gasTemperatureUnit = 0x9C, gasTemperature = 0xA0;
    int construction = 0xA4;  // 7 bytes
    int alarmLowerCode = 0xAB, alarmLower = 0xAC, alarmUpperCode = 0xB0, alarmUpper = 0xB4;
    int faultOutput = 0xB8;
    int display = 0xB9;  // line 1 variable, line 2 variable, line 1 decimals, line 2 decimals
    int inspector = 0xBD;
    int productionDates = 0xC5;  // factory year, month, day, installation year, month, day
    int floatNumber = 0xCB;
    int trimFlags = 0xD3, functionFlags = 0xD4, pointCount = 0xD5;
    int sensorValues = 0xD8, flowValues = 0x118;  // 16 floats each
    int cutoff = 0x158, alarmCurrentMode = 0x15C;
    int userUnitFactor = 0x160, userUnitCode = 0x164;
};

inline constexpr int kCloneGroups = 5;
enum FlowCloneGroup : int {
    kCloneFloatProperties = 0,
    kCloneRangeSettings = 1,
    kCloneFlowCalibration = 2,
    kCloneBasicSettings = 3,
    kCloneInformation = 4,
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneFields kCloneFields;
extern const pcore::CloneGroupTable kCloneGroupTable;
extern const pcore::CloneModel kCloneModel;

class CloneDlg : public pcore::CCloneDlg {
public:
    CloneDlg() : pcore::CCloneDlg(kCloneModel) {}
    static plat::DialogTemplate Template() { return pcore::CCloneDlg::Template(kCloneGroupTable, kCloneGroups); }

    pcore::OperationResult RunOperation(int32_t operation) override;
    // The page entry's read of what the write's progress needs.
    int32_t ReadSettings() override;
    int32_t ReadDevice() override;

protected:
    int32_t WriteGroup(int group) override;
    int WriteCount(int group) const override;
    void FillRecord() override;

    int32_t WriteFloatPropertiesStep();
    int32_t WriteFlowTrimStep();
    // The points of the record's table the write sends: a count outside
    // 2..the table's size stands for all of them.
    int FlowTrimWritePoints() const;
    int32_t WriteBasicStep();
    int32_t WriteInformationStep();
};

}  // namespace zomilv50
