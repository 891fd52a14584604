// The PraxoT2V0B clone record: its 612 bytes and the file of 616.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "plugincore/clone/clone_record.h"
#include "praxot2v0b/clone_page.h"

namespace {

// Every field of the record covers its bytes once, inside the record, and
// what no field covers is the record's reserved zero bytes.
TEST(PraxoT2V0BCloneRecord, FieldsTileTheRecordButItsReservedBytes) {
    const pcore::CloneRecordLayout& l = praxot2v0b::kCloneLayout;
    const praxot4::CloneExtraFields& x = praxot2v0b::kCloneExtraFields;
    const praxot2v0b::LcdUnitFields& u = praxot2v0b::kCloneLcdUnitFields;
    const std::pair<int, int> fields[] = {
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
        {l.sensorGain, 1}, {l.sensorType, 1}, {l.sensorWorkMode, 1}, {l.sensorExcitation, 1}, {l.lowerTrim, 8},
        {l.upperTrim, 8}, {l.zeroShift, 4}, {u.codes, 5}, {u.factor, 4}, {u.furtherByte, 1}, {u.sensitivity, 4},
        {x.optionFlags, 1}, {l.lcdTemperatureDisplay, 1}, {l.construction, 11}, {l.constructionExtra, 2},
    };
    const std::set<int> reserved = {17,  22,  23,  31,  38,  39,  133, 134, 135, 144, 150, 151, 282,
                                    283, 509, 510, 511, 581, 582, 583, 589, 590, 591, 611};
    pcore_test::ExpectFieldsTileTheRecord(l.size, fields, reserved);
    // Fields the model does not have are not stored anywhere.
    for (int absent : {l.mediumDensity, l.pressureDirection, l.customUnitText, l.customUnitFactor, l.currents,
                       l.temperatureUnit, l.squareRootMode})
        EXPECT_EQ(absent, -1);
}

TEST(PraxoT2V0BCloneRecord, OnlyTheModelsLengthWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(praxot2v0b::kCloneLayout);
    r.SetU16(praxot2v0b::kCloneLayout.deviceType, 0x60A6);
    r.SetU8(praxot2v0b::kCloneLcdUnitFields.codes, 12);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 26, 9, 8, 7});
    ASSERT_EQ(image.size(), 616u);
    EXPECT_EQ(static_cast<uint8_t>(image[0]) | static_cast<uint8_t>(image[1]) << 8, 2026);
    pcore::CloneRecord loaded(praxot2v0b::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    std::string changed = image;
    changed[600] = 1;
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } refused[] = {
        {"a record byte changed", changed, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 615), CloneFileStatus::TooShort},
        {"PraxoT4's length", image + std::string(1288 - 616, '\0'), CloneFileStatus::WrongLength},
    };
    for (const auto& c : refused) {
        pcore::CloneRecord kept(praxot2v0b::kCloneLayout);
        kept.SetU8(20, 0xA6);
        EXPECT_EQ(pcore::ParseCloneFile(c.bytes, kept), c.status) << c.what;
        EXPECT_EQ(kept.U8(20), 0xA6) << c.what;
        EXPECT_EQ(kept.Sum(), 0xA6u) << c.what;
    }
}

}  // namespace
