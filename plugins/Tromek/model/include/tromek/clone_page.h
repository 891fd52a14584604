// The Tromek clone page: the family's page over this model's six groups
// (range, displacer parameters, displacer calibration, basic settings,
// instrument information, maintenance information) with its 324-byte
// record, the save time inside it, and its file of exactly 328 bytes (the
// record and its little-endian byte sum). A file is checked whole before it
// replaces the page's record.
#pragma once

#include <cstdint>

#include "plugincore/clone/clone_page.h"

namespace tromek {

// The group order of the page (its rows top to bottom and the write order).
enum CloneGroup : int {
    kCloneGroupRange = 0,
    kCloneGroupDisplacer,
    kCloneGroupCalibration,
    kCloneGroupBasic,
    kCloneGroupInformation,
    kCloneGroupMaintenance,
    kCloneGroupCount
};

// Fields of the record that the framework's layout has no name for.
struct CloneFields {
    int writeProtect = 29;
    int sensorSerialFirst = 32;  // the copy not written back
    int lcdDisplayMode = 116;
    int lowTempCoefficient = 120, highTempCoefficient = 124;
    int heightUnit = 128, height = 132;
    int measurementType = 136;
    int lightUnit = 137, workingLight = 140;
    int heavyUnit = 144, workingHeavy = 148;
    int designLight = 156, designHeavy = 164;
    int calibratedG = 168;
    int tubeTempMode = 172;
    int zeroWeight = 176, fullScaleWeight = 180;
    int material = 184, inputG = 188;
    int tubeTemperature = 192;
    int construction = 290;  // 128's seven bytes
    int maintenance = 297;   // 172's 22 bytes: inspector, two dates, displacer number
    int cutoffValue = 320;
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneFields kCloneFields;
extern const pcore::CloneGroupTable kCloneGroups;
extern const pcore::CloneModel kCloneModel;

// The range units a record may carry into a transmitter: the length units
// of the range page.
bool IsCloneRangeUnit(uint8_t unit);

class CloneDlg : public pcore::CCloneDlg {
public:
    CloneDlg() : CCloneDlg(kCloneModel) {}
    static plat::DialogTemplate Template();

protected:
    int32_t ReadGroup(int group) override;
    int32_t WriteGroup(int group) override;
    void FillRecord() override;
    bool ValidateRecord() override;

    int32_t WriteDisplacer();
    int32_t WriteCalibration();
    int32_t WriteBasic();
    int32_t WriteMaintenance();

    const CloneFields& fields_ = kCloneFields;
};

}  // namespace tromek
