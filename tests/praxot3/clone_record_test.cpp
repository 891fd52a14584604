// The PraxoT3 clone record: its 1280 bytes, the file of exactly 1284 with
// the save time inside the record, and the files it refuses.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "plugincore/clone/clone_record.h"
#include "praxot3/clone_page.h"

namespace {

const pcore::CloneRecordLayout& L() { return praxot3::kCloneLayout; }

// Every field covers its bytes once, inside the record; what no field
// covers is the record's reserved zero bytes.
TEST(PraxoT3CloneRecord, FieldsTileTheRecordButItsReservedBytes) {
    const pcore::CloneRecordLayout& l = L();
    const praxot4::CloneExtraFields& x = praxot3::kCloneExtraFields;
    const std::pair<int, int> fields[] = {
        {l.saveTime, 7}, {l.groupSelected, 10}, {l.manufacturerId, 2}, {l.deviceType, 2}, {l.deviceId, 4},
        {l.subVersion, 1}, {l.softwareRevision, 1}, {l.embeddedVersion, 1}, {l.sensorSerial, 4},
        {l.transferFunction, 1}, {l.rangeUnit, 1}, {l.upperRangeValue, 4}, {l.lowerRangeValue, 4}, {l.damping, 4},
        {l.finalAssemblyNumber, 4}, {l.tag, 6}, {l.descriptor, 12}, {l.message, 24}, {l.date, 3}, {l.longTag, 32},
        {l.upperSensorLimit, 4}, {l.lowerSensorLimit, 4}, {l.faultCurrentMode, 1}, {l.display, 4},
        {l.mediumDensity, 4}, {l.cutoffValue, 4}, {l.cutoffMode, 1}, {l.trimFlags, 1}, {l.trimFlags2, 1},
        {l.lineTrimCount, 1}, {l.lineTrimSensor, 4 * l.lineTrimPoints}, {l.lineTrimReference, 4 * l.lineTrimPoints},
        {l.tempPointCount, 1}, {l.presPointCount, 1}, {l.tempCollected, 4 * l.tempPoints},
        {l.tempReference, 4 * l.tempPoints}, {l.presReference, 4 * l.presPoints},
        {l.presCollected, 4 * l.tempPoints * l.presPoints}, {x.tempFactorA, 4}, {x.tempFactorB, 4},
        {l.userTrimCount, 1}, {l.userTrimFirst, 4 * l.userTrimPoints}, {l.userTrimSecond, 4 * l.userTrimPoints},
        {l.sensorGain, 1}, {l.sensorType, 1}, {l.sensorWorkMode, 1}, {l.sensorExcitation, 1}, {l.lowerTrim, 8},
        {l.upperTrim, 8}, {l.zeroShift, 4}, {l.customUnitText, 6}, {l.customUnitFactor, 4}, {x.optionFlags, 1},
        {l.lcdTemperatureDisplay, 1}, {l.construction, 11}, {l.constructionExtra, 2},
    };
    ASSERT_EQ(l.size, 1280);
    ASSERT_EQ(l.FileSize(), 1284);
    const std::set<int> reserved = {17,  22,  23,  31,  38,  39,  133,  134,  135,  144,  150,  151,  286,
                                    287, 1105, 1106, 1107, 1258, 1259, 1279};
    pcore_test::ExpectFieldsTileTheRecord(l.size, fields, reserved);
    // No pressure direction in this model.
    EXPECT_EQ(l.pressureDirection, -1);
}

TEST(PraxoT3CloneRecord, TheSaveTimeStandsLittleEndianInTheRecord) {
    pcore::CloneRecord r(L());
    const std::string image = pcore::CloneFileImage(r, {2024, 3, 5, 14, 7, 9});
    ASSERT_EQ(image.size(), 1284u);
    EXPECT_EQ(image.substr(0, 7), std::string("\xE8\x07\x03\x05\x0E\x07\x09", 7));
    const uint32_t sum = 0xE8 + 0x07 + 0x03 + 0x05 + 0x0E + 0x07 + 0x09;
    ASSERT_EQ(sum, 0x115u);
    EXPECT_EQ(image.substr(1280), std::string("\x15\x01\x00\x00", 4));
}

TEST(PraxoT3CloneRecord, ARecordOfAllOnesSumsTo326400) {
    pcore::CloneRecord r(L());
    const std::vector<uint8_t> ones(1280, 0xFF);
    r.SetBytes(0, ones.data(), ones.size());
    EXPECT_EQ(r.Sum(), 326400u);
}

// Only a file of this model's length with its sum opens; every other file
// leaves the record in memory as it was.
TEST(PraxoT3CloneRecord, OnlyTheModelsLengthWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(L());
    r.SetU16(L().deviceType, 0x60B3);
    r.SetU8(L().groupSelected, 1);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 27, 6, 5, 4});
    pcore::CloneRecord loaded(L());
    ASSERT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    std::string lastFour = image;
    lastFour[1283] ^= 0x01;
    std::string recordByte = image;
    recordByte[40] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } refused[] = {
        {"the sum changed", lastFour, CloneFileStatus::BadSum},
        {"a record byte changed", recordByte, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 1283), CloneFileStatus::TooShort},
        {"empty", std::string(), CloneFileStatus::TooShort},
        {"PraxoT4's length", image + std::string(4, '\0'), CloneFileStatus::WrongLength},
    };
    for (const auto& c : refused) {
        pcore::CloneRecord kept(L());
        kept.SetU8(20, 0xA6);
        EXPECT_EQ(pcore::ParseCloneFile(c.bytes, kept), c.status) << c.what;
        EXPECT_EQ(kept.Sum(), 0xA6u) << c.what;
    }
}

}  // namespace
