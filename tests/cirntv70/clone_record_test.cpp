// The CirnTV70 clone record: its 560 bytes tiled by the fields of its one
// offset table but the reserved bytes, and the file of exactly 564 bytes
// (the record with its save time, then the sum).
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "cirntv70/clone_page.h"
#include "plugincore/clone/clone_record.h"

namespace {

using cirntv70::kCloneFields;
using cirntv70::kCloneLayout;

// The widths add up to 540 and the reserved bytes number 20, together the 560 of the record. A new
// field must take its bytes out of the reserved set, or the tiling no longer comes out even.
TEST(CirnCloneRecord, FieldsTileTheRecordButItsReservedBytes) {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    EXPECT_EQ(l.size, 560);
    // Four bytes of sum follow the record: 560 + 4 = 564.
    EXPECT_EQ(l.FileSize(), 564);
    const std::vector<std::pair<int, int>> fields = {
        {l.saveTime, 7},         {l.groupSelected, 9},      {l.manufacturerId, 2},   {l.deviceType, 2},
        {l.deviceId, 4},         {l.subVersion, 1},         {l.softwareRevision, 1}, {l.embeddedVersion, 1},
        {l.sensorSerial, 4},     {l.transferFunction, 1},   {l.rangeUnit, 1},        {l.upperRangeValue, 4},
        {l.lowerRangeValue, 4},  {l.damping, 4},            {l.finalAssemblyNumber, 4}, {l.tag, 6},
        {l.descriptor, 12},      {l.message, 24},           {l.date, 3},             {l.longTag, 32},
        {l.upperSensorLimit, 4}, {l.lowerSensorLimit, 4},   {l.faultCurrentMode, 1}, {l.currents, 16},
        {l.cutoffValue, 4},      {l.cutoffMode, 1},         {l.trimFlags, 1},        {l.trimFlags2, 1},
        {l.lineTrimCount, 1},    {l.lineTrimSensor, 60},    {l.lineTrimReference, 60}, {l.tempPointCount, 1},
        {l.presPointCount, 1},   {l.tempCollected, 32},     {l.tempReference, 32},   {l.presReference, 12},
        {l.presCollected, 96},   {kCloneFields.family.tempFactorA, 4}, {kCloneFields.family.tempFactorB, 4},
        {l.userTrimCount, 1},    {l.userTrimFirst, 20},     {l.userTrimSecond, 20},  {l.sensorGain, 1},
        {l.sensorType, 1},       {l.sensorWorkMode, 1},     {kCloneFields.outputRate, 1}, {l.sensorExcitation, 1},
        {l.lowerTrim, 8},        {l.upperTrim, 8},          {l.zeroShift, 4},        {l.construction, 11},
        {l.constructionExtra, 2},
    };
    // Bytes 142 and 143 fill the space between the one-byte fault current mode and the currents,
    // which start at 144.
    const std::set<int> reserved = {27, 34, 35, 129, 130, 131, 140, 142, 143, 290, 291,
                                    473, 474, 475, 521, 522, 523, 557, 558, 559};
    pcore_test::ExpectFieldsTileTheRecord(l.size, fields, reserved);
    // Nine selection bytes: the tenth would be the manufacturer id.
    EXPECT_EQ(cirntv70::kCloneModel.groupCount, 9);
    // The selection bytes must end exactly where the manufacturer id begins, so raising groupCount
    // alone would make the last selection overwrite the id.
    EXPECT_EQ(l.groupSelected + cirntv70::kCloneModel.groupCount, l.manufacturerId);
}

TEST(CirnCloneRecord, OnlyTheModelsLengthWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(kCloneLayout);
    r.SetU16(kCloneLayout.deviceType, 0x60D7);
    r.SetF32At(kCloneLayout.presCollected, 23, 102.5f);
    // The year 2026 is 0x07EA, so the file starts with EA 07, followed by month, day, hour, minute
    // and second in one byte each.
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 27, 9, 8, 7});
    ASSERT_EQ(image.size(), 564u);
    // The save time inside the record, the year low byte first.
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 7),
              (std::vector<uint8_t>{0xEA, 0x07, 12, 27, 9, 8, 7}));
    // The sum covers the first 560 bytes, the save time among them, and is stored from byte 560 to
    // the end.
    EXPECT_EQ(image.substr(560), pcore_test::RecordSumBytes(image, 560));
    pcore::CloneRecord loaded(kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    // The comparison takes in the whole record, not just the two values set above, so a byte lost
    // on the way through the file shows up.
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    std::string changed = image;
    // Byte 459 lies in the collected pressures, which run from 368 to 463, so the length stays
    // right and only the sum can tell.
    changed[459] ^= 0x01;
    // A file below 564 bytes is TooShort and one above it is WrongLength. The file with one byte
    // more still has a correct sum at 560, so only the length check refuses it. The last row has
    // 564 + 52 = 616 bytes.
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } refused[] = {
        {"a record byte changed", changed, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 563), CloneFileStatus::TooShort},
        {"one byte more", image + '\0', CloneFileStatus::WrongLength},
        {"another model's length", image + std::string(52, '\0'), CloneFileStatus::WrongLength},
    };
    for (const auto& c : refused)
        EXPECT_EQ(pcore_test::OpenIntoMarkedRecord(kCloneLayout, c.bytes, c.what), c.status) << c.what;
}

}  // namespace
