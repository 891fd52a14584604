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
    int optionFlags = 1268;   // the 184/185 byte (-1: none, no 185 written)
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

// The point counts of a family record's tables.
struct FamilyCloneTables {
    int linePoints = 15;
    int tempPoints = 11;
    int presPoints = 15;
    int userTrimPoints = 15;
};

// The family's record from the trim flags on. Its fields follow one another
// in one order, each table as long as the model's point counts: the trim
// flags, the linearisation (count, sensor and reference tables), the
// compensation (two counts, two spare bytes, the collected and reference
// temperatures, the reference pressures, the collected grid), the two
// temperature factors, the user trim (count, three spare bytes, two
// tables), the sensor front end, the lower and upper trims, the zero shift,
// the unit block, the 184/185 byte, the LCD temperature display, the
// construction (11 and 2 bytes) and one spare byte at the end.
struct FamilyCloneTail {
    int trimFlags = 0;
    int lineTrimGap = 1;  // from the linearisation count to its first table
    FamilyCloneTables tables;
    bool sensorFrontEnd = true;  // gain, type, work mode and excitation
    // After the zero shift: the custom unit (its 6-byte text, two spare
    // bytes, its factor) or, without it, a model's own block of this size.
    bool customUnit = true;
    int unitBytes = 12;
};

// The family's record: its head (FamilyCloneLayoutHead, as the model has
// it) with the tail laid out after it.
constexpr pcore::CloneRecordLayout FamilyCloneLayout(pcore::CloneRecordLayout l, const FamilyCloneTail& t) {
    int at = t.trimFlags;
    const auto take = [&at](int bytes) {
        const int field = at;
        at += bytes;
        return field;
    };
    l.trimFlags = take(1);
    l.trimFlags2 = take(1);
    l.lineTrimCount = take(t.lineTrimGap);
    const FamilyCloneTables& n = t.tables;
    l.lineTrimPoints = n.linePoints;
    l.lineTrimSensor = take(4 * n.linePoints);
    l.lineTrimReference = take(4 * n.linePoints);
    l.tempPointCount = take(1);
    l.presPointCount = take(3);
    l.tempPoints = n.tempPoints;
    l.presPoints = n.presPoints;
    l.tempCollected = take(4 * n.tempPoints);
    l.tempReference = take(4 * n.tempPoints);
    l.presReference = take(4 * n.presPoints);
    l.presCollected = take(4 * n.tempPoints * n.presPoints);
    take(8);  // the temperature factors (CloneExtraFields)
    l.userTrimCount = take(4);
    l.userTrimPoints = n.userTrimPoints;
    l.userTrimFirst = take(4 * n.userTrimPoints);
    l.userTrimSecond = take(4 * n.userTrimPoints);
    if (t.sensorFrontEnd) {
        l.sensorGain = take(1);
        l.sensorType = take(1);
        l.sensorWorkMode = take(1);
        l.sensorExcitation = take(1);
    }
    l.lowerTrim = take(8);
    l.upperTrim = take(8);
    l.zeroShift = take(4);
    const int unit = take(t.unitBytes);
    if (t.customUnit) {
        l.customUnitText = unit;
        l.customUnitFactor = unit + 8;
    }
    take(1);  // the 184/185 byte (CloneExtraFields)
    l.lcdTemperatureDisplay = take(1);
    l.construction = take(11);
    l.constructionExtra = take(2);
    l.size = at + 1;
    return l;
}

// The fields of such a record that the framework's layout has no name for.
constexpr CloneExtraFields FamilyCloneExtraFields(const pcore::CloneRecordLayout& l) {
    return {.tempFactorA = l.userTrimCount - 8, .tempFactorB = l.userTrimCount - 4,
            .optionFlags = l.lcdTemperatureDisplay - 1};
}

// Both, as constants a model publishes as its kCloneLayout and
// kCloneExtraFields.
struct FamilyCloneRecord {
    constexpr FamilyCloneRecord(const pcore::CloneRecordLayout& head, const FamilyCloneTail& tail)
        : layout(FamilyCloneLayout(head, tail)), extra(FamilyCloneExtraFields(layout)) {}
    pcore::CloneRecordLayout layout;
    CloneExtraFields extra;
};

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
    void FillRecord() override;

    int32_t ReadBasicSettings();
    // The cut-off mode and value after the flag bytes, a request each.
    static constexpr int kCutoffReadRequests = 2;
    int32_t ReadCutoffStep();
    int32_t ReadAdditionalSettings();
    int32_t WriteBasicStep();
    int32_t WriteAdditionalStep();

    const CloneExtraFields& extra_;
};

}  // namespace praxot4
