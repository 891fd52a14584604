// The PraxoT4 clone page: the framework's page with this model's 1284-byte
// record (the save time inside it, the sensor limits in kPa), its file of
// exactly 1288 bytes, and its own sensor, basic-settings and
// additional-function steps (184/185, the cut-off of sub-command 0x0A, the
// custom unit and density of 238/239, the pressure direction 0xC0).
#pragma once

#include "plugincore/clone/clone_page.h"

namespace praxot4 {

// Fields of this model's record that the framework's layout has no name for.
struct CloneExtraFields {
    int tempFactorA = 1100;   // float, carried but not written back
    int tempFactorB = 1104;   // float
    int optionFlags = 1268;   // the 184/185 byte
};

// Bytes 0 to 160 of the family's records: identity, range, information,
// sensor limits in kPa, fault current, display, density and the cut-off.
constexpr pcore::CloneRecordLayout FamilyCloneLayoutHead() {
    return {
        .saveTime = 0,
        .exactFileLength = true,
        .groupSelected = 7,
        .manufacturerId = 18,
        .deviceType = 20,
        .deviceId = 24,
        .subVersion = 28,
        .softwareRevision = 29,
        .embeddedVersion = 30,
        .sensorSerial = 32,
        .transferFunction = 36,
        .rangeUnit = 37,
        .upperRangeValue = 40,
        .lowerRangeValue = 44,
        .damping = 48,
        .finalAssemblyNumber = 52,
        .longTag = 101,
        .tag = 56,
        .descriptor = 62,
        .message = 74,
        .date = 98,
        .upperSensorLimit = 136,
        .lowerSensorLimit = 140,
        .faultCurrentMode = 145,
        .display = 146,
        .mediumDensity = 152,
        .cutoffValue = 156,
        .cutoffMode = 160,
    };
}

extern const pcore::CloneRecordLayout kCloneLayout;
extern const CloneExtraFields kCloneExtraFields;
extern const pcore::CloneModel kCloneModel;

// The family's page values (steps, orders, guard, kPa limits, point limits
// of the record's table sizes) for a model's record and config.ini section.
pcore::CloneModel FamilyCloneModel(const char* configSection, const pcore::CloneRecordLayout& layout);

class CloneDlg : public pcore::CCloneDlg {
public:
    explicit CloneDlg(const pcore::CloneModel& model = kCloneModel, const CloneExtraFields& extra = kCloneExtraFields)
        : CCloneDlg(model), extra_(extra) {}

protected:
    int32_t ReadGroup(int group) override;
    int32_t WriteGroup(int group) override;
    int ReadCount(int group) const override;
    int WriteCount(int group) const override;
    int WriteBarRange(int group) const override;
    void FillRecord() override;

    int32_t ReadBasicSettings();
    int32_t ReadAdditionalSettings();
    int32_t WriteBasicStep();
    int32_t WriteAdditionalStep();

    const CloneExtraFields& extra_;
};

}  // namespace praxot4
