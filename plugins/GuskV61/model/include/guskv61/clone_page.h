// The GuskV61 clone page: the family's page over this model's nine groups
// (magnetic characteristic, range, second float, user calibration,
// temperature, limit trims, zero shift, basic settings, information) with
// its 428-byte record, the save time inside it, and its file of exactly 432
// bytes (the record and its little-endian sum). Every step takes its
// offsets from the record layout and the fields below, so a model that
// carries some of these groups in its own record reuses the steps.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/clone/clone_page.h"

namespace guskv61 {

// This model's device type (HART 0), the one its clone files must carry.
inline constexpr uint16_t kDeviceType = 0x60C6;

// The group order of this model's page and record.
enum CloneGroup : int {
    kGroupSensor = 0,
    kGroupRange,
    kGroupFloat2,
    kGroupUserTrim,
    kGroupTemperature,
    kGroupHighLowTrim,
    kGroupZeroTrim,
    kGroupBasic,
    kGroupInformation,
    kGroupCount
};

// Fields of the record that the framework's layout has no name for.
struct CloneFields {
    int bottomOffset = 108, minimumLevel = 112;                 // float, mm (sub-codes 1, 2)
    int float1AlarmLow = 116, float1AlarmHigh = 120;            // float (5, 6)
    int float2Values = 124;                                     // float[5] (7 to 11)
    int pvOutputMode = 144;                                     // uint8 (33)
    std::array<int, 4> tempRangeUnits = {145, 152, 160, 168};   // uint8 (12 to 15)
    std::array<int, 4> tempRangeValues = {148, 156, 164, 172};  // float
    int soundVelocityUnit = 176, soundVelocityCoeff = 180;      // (16)
    int tempOffsetUnit = 184, tempOffset = 188;                 // (31), kept, not written
    int soundVelocityState = 192, ch2Source = 193, externalState = 194;  // (35, 36, 37)
    // Low point (65) and high point (66): sensor unit and value, calibrated
    // unit and value.
    std::array<int, 4> tempPointUnits = {195, 200, 208, 216};
    std::array<int, 4> tempPointValues = {196, 204, 212, 220};
    // 128's bytes: type, pressure, explosion protection, temperature,
    // connection, material, construction.
    int installation = 224;
    // The magnet block of 146: bytes 2 to 5, the three words at 6 to 11,
    // bytes 12 to 15 and the words at 16 to 21 (low byte first here).
    int magnetBytes = 231;
    std::array<int, 3> magnetWords = {236, 238, 240};
    int magnetBytes2 = 242;
    std::array<int, 3> magnetWords2 = {246, 248, 250};
    int factory = 273;  // 172's 22 bytes
    int zeroShift2 = 408;
    int customUnitFlag = 424;
};

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneFields kCloneFields;
extern const pcore::CloneGroupTable kCloneGroups;
extern const pcore::CloneModel kCloneModel;

// The record's checks before a write: a range unit of the length list, the
// maker's manufacturer code, this model's device type, and a user
// calibration that claims to be held with 2 to 11 points. 0 (the box
// shown) or the key of its message and the value it shows.
struct CloneCheck {
    const char* key = nullptr;
    uint32_t value = 0;
};
CloneCheck CheckCloneRecord(const pcore::CloneRecord& record, const pcore::CloneRecordLayout& layout = kCloneLayout);

class CloneDlg : public pcore::CCloneDlg {
public:
    CloneDlg() : CCloneDlg(kCloneModel) {}
    static plat::DialogTemplate Template();

    int32_t ReadSettings() override;

protected:
    int32_t ReadGroup(int group) override;
    int32_t WriteGroup(int group) override;
    void FillRecord() override;
    bool ValidateRecord() override;

    int32_t WriteSensor();
    int32_t WriteRange();
    int32_t WriteFloat2();
    int WriteCount(int group) const override;
    int32_t WriteUserTrim();
    int32_t WriteTemperature();
    int32_t WriteHighLowTrim();
    int32_t WriteZeroTrim();
    int32_t WriteBasic();
    int32_t WriteInformation();

    const CloneFields& fields_ = kCloneFields;
    // The point-count warning of one write was shown.
    bool countWarned_ = false;
};

}  // namespace guskv61
