// The clone records of the PraxoT4 family: in each model's record every
// field covers its bytes once, inside the record (a misplaced offset would
// silently overwrite a table), what no field covers is exactly the record's
// reserved zero bytes, and the fields the model does not have are stored
// nowhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "plugincore/clone/clone_record.h"
#include "praxos3vb0/clone_page.h"
#include "praxot2v0b/clone_page.h"
#include "praxot3/clone_page.h"
#include "praxot4/clone_page.h"

namespace {

using Fields = std::vector<std::pair<int, int>>;

// The fields every record of the family has (offset, bytes).
Fields CommonFields(const pcore::CloneRecordLayout& l, const praxot4::CloneExtraFields& x) {
    // The table lengths follow the layout's own point counts at four bytes an entry, so one list
    // serves every grid size: the 11 x 15 cells of PraxoT3 take 4 x 11 x 15 = 660 bytes. The two
    // temperature factors and the option flags come from x because their offsets are kept outside
    // the layout.
    return {
        {l.saveTime, 7}, {l.groupSelected, 10}, {l.manufacturerId, 2}, {l.deviceType, 2}, {l.deviceId, 4},
        {l.subVersion, 1}, {l.softwareRevision, 1}, {l.embeddedVersion, 1}, {l.sensorSerial, 4},
        {l.transferFunction, 1}, {l.rangeUnit, 1}, {l.upperRangeValue, 4}, {l.lowerRangeValue, 4}, {l.damping, 4},
        {l.finalAssemblyNumber, 4}, {l.tag, 6}, {l.descriptor, 12}, {l.message, 24}, {l.date, 3}, {l.longTag, 32},
        {l.upperSensorLimit, 4}, {l.lowerSensorLimit, 4}, {l.faultCurrentMode, 1}, {l.display, 4},
        {l.cutoffValue, 4}, {l.cutoffMode, 1}, {l.trimFlags, 1}, {l.trimFlags2, 1}, {l.lineTrimCount, 1},
        {l.lineTrimSensor, 4 * l.lineTrimPoints}, {l.lineTrimReference, 4 * l.lineTrimPoints},
        {l.tempPointCount, 1}, {l.presPointCount, 1}, {l.tempCollected, 4 * l.tempPoints},
        {l.tempReference, 4 * l.tempPoints}, {l.presReference, 4 * l.presPoints},
        {l.presCollected, 4 * l.tempPoints * l.presPoints}, {x.tempFactorA, 4}, {x.tempFactorB, 4},
        {l.userTrimCount, 1}, {l.userTrimFirst, 4 * l.userTrimPoints}, {l.userTrimSecond, 4 * l.userTrimPoints},
        {l.lowerTrim, 8}, {l.upperTrim, 8}, {l.zeroShift, 4}, {x.optionFlags, 1}, {l.lcdTemperatureDisplay, 1},
        {l.construction, 11}, {l.constructionExtra, 2},
    };
}

// Fields that some model lacks stand apart from the common list. A missing field has the offset
// -1, so listing it for such a model would place it before the start of the record.
Fields Density(const pcore::CloneRecordLayout& l) { return {{l.mediumDensity, 4}}; }
Fields PressureDirection(const pcore::CloneRecordLayout& l) { return {{l.pressureDirection, 1}}; }
// These four single bytes are joined for every model here but PraxoS3VB0, whose layout marks all
// four as absent.
Fields SensorFrontEnd(const pcore::CloneRecordLayout& l) {
    return {{l.sensorGain, 1}, {l.sensorType, 1}, {l.sensorWorkMode, 1}, {l.sensorExcitation, 1}};
}
Fields CustomUnit(const pcore::CloneRecordLayout& l) { return {{l.customUnitText, 6}, {l.customUnitFactor, 4}}; }
// Takes no layout because these 14 bytes are described by a structure of PraxoT2V0B's own, and
// they stand in for the custom unit that its record does not have.
Fields LcdUnit() {
    const praxot2v0b::LcdUnitFields& u = praxot2v0b::kCloneLcdUnitFields;
    return {{u.codes, 5}, {u.factor, 4}, {u.furtherByte, 1}, {u.sensitivity, 4}};
}

// Strings the lists together without sorting them or dropping repeats, so a field that is listed
// twice still reaches the tiling check as an overlap.
Fields Joined(std::initializer_list<Fields> parts) {
    Fields all;
    for (const Fields& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The reserved bytes of the family's head (bytes 0 to 151).
const std::set<int> kHeadReserved = {17, 22, 23, 31, 38, 39, 133, 134, 135, 144, 150, 151};

// Adds a model's own reserved bytes to a copy of the shared head. The twelve head bytes are the
// same in all four records, so a change to the head layout affects every model's row.
std::set<int> WithHead(std::initializer_list<int> tail) {
    std::set<int> all = kHeadReserved;
    all.insert(tail);
    return all;
}

// Every byte of a record has to be accounted for, either by one field or by the reserved list.
// Whoever gives a reserved byte a meaning must add the field and take its offset out of that list
// in the same step.
TEST(FamilyCloneRecords, FieldsTileEachRecordButItsReservedBytes) {
    using L = pcore::CloneRecordLayout;
    const pcore::CloneRecordLayout &t4 = praxot4::kCloneLayout, &s3 = praxos3vb0::kCloneLayout,
                                   &t2 = praxot2v0b::kCloneLayout, &t3 = praxot3::kCloneLayout;
    const struct {
        const char* model;
        const pcore::CloneRecordLayout& layout;
        // The file is four bytes longer than the record, for the sum at its end: 1280 + 4 = 1284
        // for PraxoT3.
        int size, fileSize;
        Fields fields;
        std::set<int> reserved;
        // Pointers to members let one loop check a different selection of fields for each model.
        std::vector<int L::*> absent;
    } records[] = {
        {"PraxoT4", t4, 1284, 1288,
         Joined({CommonFields(t4, praxot4::kCloneExtraFields), Density(t4), PressureDirection(t4), SensorFrontEnd(t4),
                 CustomUnit(t4)}),
         WithHead({165, 166, 167, 290, 291, 1109, 1110, 1111, 1262, 1263, 1283}),
         {}},
        {"PraxoS3VB0", s3, 1100, 1104,
         Joined({CommonFields(s3, praxos3vb0::kCloneExtraFields), Density(s3), CustomUnit(s3)}),
         WithHead({334, 335, 961, 962, 963, 1078, 1079, 1099}),
         {&L::pressureDirection, &L::sensorGain, &L::sensorType, &L::sensorWorkMode, &L::sensorExcitation}},
        {"PraxoT2V0B", t2, 612, 616,
         Joined({CommonFields(t2, praxot2v0b::kCloneExtraFields), SensorFrontEnd(t2), LcdUnit()}),
         WithHead({282, 283, 509, 510, 511, 581, 582, 583, 589, 590, 591, 611}),
         {&L::mediumDensity, &L::pressureDirection, &L::customUnitText, &L::customUnitFactor, &L::currents,
          &L::temperatureUnit, &L::squareRootMode}},
        {"PraxoT3", t3, 1280, 1284,
         Joined({CommonFields(t3, praxot3::kCloneExtraFields), Density(t3), SensorFrontEnd(t3), CustomUnit(t3)}),
         WithHead({286, 287, 1105, 1106, 1107, 1258, 1259, 1279}),
         {&L::pressureDirection}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.model);
        // The size is compared with a fixed number first, since the tiling below takes its upper
        // bound from the layout itself.
        EXPECT_EQ(r.layout.size, r.size);
        EXPECT_EQ(r.layout.FileSize(), r.fileSize);
        // The last byte needs cover too: in PraxoT2V0B's record of 612 bytes that is offset 611,
        // which is on its reserved list.
        pcore_test::ExpectFieldsTileTheRecord(r.layout.size, r.fields, r.reserved);
        // An offset of -1 marks a field the model does not have. Any other value here would claim
        // bytes that the tiling check knows nothing about, as absent fields are not in its list.
        for (int L::*absent : r.absent) EXPECT_EQ(r.layout.*absent, -1);
    }
}

}  // namespace
