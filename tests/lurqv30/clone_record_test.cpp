// The LurqV30 clone record: 544 bytes whose fields sit where this model's
// clone files keep them, its file of exactly 548 bytes, and the 238 request
// the additional group builds from the record's unit block.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "lurqv30/clone_page.h"
#include "lurqv30/device_data.h"
#include "plugincore/clone/clone_record.h"

namespace {

using lurqv30::kCloneExtraFields;
using lurqv30::kCloneLayout;
using lurqv30::kCloneUnitFields;

// Pins the layout in three steps: the offset of each field, the fields this model lacks, and then
// sizes that must fill the record without gap or overlap. A moved field would make existing clone
// files read wrongly.
TEST(LurqV30CloneRecord, FieldsSitAtTheModelsOffsets) {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    EXPECT_EQ(l.size, 544);
    // The file is the record followed by a four-byte sum.
    EXPECT_EQ(l.FileSize(), 548);
    // Each pair is a field's offset in the layout and the number it must have. Neighbours can be
    // checked by hand: the 15 floats of lineTrimSensor start at 160 and end where
    // lineTrimReference starts, at 220.
    const std::vector<std::pair<int, int>> at = {
        {l.manufacturerId, 18},  {l.deviceType, 20},        {l.deviceId, 24},        {l.subVersion, 28},
        {l.sensorSerial, 32},    {l.rangeUnit, 37},         {l.upperSensorLimit, 136}, {l.lowerSensorLimit, 140},
        {l.faultCurrentMode, 145}, {l.display, 146},        {l.cutoffValue, 152},    {l.cutoffMode, 156},
        {l.trimFlags, 157},      {l.trimFlags2, 158},       {l.lineTrimCount, 159},  {l.lineTrimSensor, 160},
        {l.lineTrimReference, 220}, {l.tempPointCount, 280}, {l.presPointCount, 281}, {l.tempCollected, 284},
        {l.tempReference, 312},  {l.presReference, 340},    {l.presCollected, 352},  {kCloneExtraFields.tempFactorA, 436},
        {kCloneExtraFields.tempFactorB, 440}, {l.userTrimCount, 444}, {l.userTrimFirst, 448},
        {l.userTrimSecond, 468}, {l.lowerTrim, 488},        {l.upperTrim, 496},      {l.zeroShift, 504},
        {kCloneUnitFields.codes, 508}, {kCloneUnitFields.factor, 516}, {kCloneUnitFields.furtherByte, 520},
        {kCloneUnitFields.sensitivity, 524}, {l.lcdTemperatureDisplay, 528}, {l.construction, 529},
        {l.constructionExtra, 540},
    };
    // The index is printed because the pair itself does not say which field is wrong.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i].first, at[i].second) << i;
    // No sensor front end, no option byte, no density, no currents.
    for (int absent : {l.sensorGain, l.sensorType, l.sensorWorkMode, l.sensorExcitation, kCloneExtraFields.optionFlags,
                       l.mediumDensity, l.currents, l.customUnitText})
        EXPECT_EQ(absent, -1);
    // Here each pair is an offset and a length in bytes. The table lengths follow from the point
    // counts: 60 is 15 floats, 28 is 7, 20 is 5, 12 is 3, and 84 is the grid of 7 x 3 floats.
    const std::vector<std::pair<int, int>> fields = {
        {l.saveTime, 7},          {l.groupSelected, 10},     {l.manufacturerId, 2},   {l.deviceType, 2},
        {l.deviceId, 4},          {l.subVersion, 1},         {l.softwareRevision, 1}, {l.embeddedVersion, 1},
        {l.sensorSerial, 4},      {l.transferFunction, 1},   {l.rangeUnit, 1},        {l.upperRangeValue, 4},
        {l.lowerRangeValue, 4},   {l.damping, 4},            {l.finalAssemblyNumber, 4}, {l.tag, 6},
        {l.descriptor, 12},       {l.message, 24},           {l.date, 3},             {l.longTag, 32},
        {l.upperSensorLimit, 4},  {l.lowerSensorLimit, 4},   {l.faultCurrentMode, 1}, {l.display, 4},
        {l.cutoffValue, 4},       {l.cutoffMode, 1},         {l.trimFlags, 1},        {l.trimFlags2, 1},
        {l.lineTrimCount, 1},     {l.lineTrimSensor, 60},    {l.lineTrimReference, 60}, {l.tempPointCount, 1},
        {l.presPointCount, 1},    {l.tempCollected, 28},     {l.tempReference, 28},   {l.presReference, 12},
        {l.presCollected, 84},    {kCloneExtraFields.tempFactorA, 4}, {kCloneExtraFields.tempFactorB, 4},
        {l.userTrimCount, 1},     {l.userTrimFirst, 20},     {l.userTrimSecond, 20},  {l.lowerTrim, 8},
        {l.upperTrim, 8},         {l.zeroShift, 4},          {kCloneUnitFields.codes, 5},
        {kCloneUnitFields.factor, 4}, {kCloneUnitFields.furtherByte, 1}, {kCloneUnitFields.sensitivity, 4},
        {l.lcdTemperatureDisplay, 1}, {l.construction, 11},  {l.constructionExtra, 2},
    };
    // Bytes that belong to no field. The unit codes, for example, take 508 to 512 and the factor
    // starts at 516, so 513 to 515 are listed here. A new field placed on such bytes must be taken
    // off this list.
    const std::set<int> reserved = {17,  22,  23,  31,  38,  39,  133, 134, 135, 144, 150, 151,
                                    282, 283, 445, 446, 447, 513, 514, 515, 521, 522, 523, 542, 543};
    pcore_test::ExpectFieldsTileTheRecord(l.size, fields, reserved);
    EXPECT_STREQ(lurqv30::kCloneModel.configSection, "LurqV30_CONFIG");
    EXPECT_EQ(lurqv30::kCloneModel.groupCount, pcore::kCloneGroupCount);
    EXPECT_STREQ(lurqv30::kCloneModel.saveNamePattern, "Transmitter_%d");
}

TEST(LurqV30CloneRecord, OnlyA548ByteFileWithItsSumOpensAndAnotherLeavesTheRecord) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(kCloneLayout);
    r.SetU16(kCloneLayout.deviceType, 0x60D9);
    // Index 20 is the last of the 21 grid values, bytes 432 to 435, so an off-by-one in the table
    // would run into tempFactorA at 436.
    r.SetF32At(kCloneLayout.presCollected, 20, 2500.0f);
    r.SetU8(kCloneUnitFields.codes + 4, 26);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 27, 9, 8, 7});
    ASSERT_EQ(image.size(), 548u);
    // The save time leads the record, with the year as two bytes, low byte first.
    EXPECT_EQ(static_cast<uint8_t>(image[0]) | static_cast<uint8_t>(image[1]) << 8, 2026);
    pcore::CloneRecord loaded(kCloneLayout);
    ASSERT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    // Whole records are compared, save time included, so r itself must hold the time that went
    // into the image.
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    // A file of another length or with a wrong sum does not open.
    std::string changed = image;
    // Byte 400 lies inside the pressure grid. Flipping its lowest bit changes the byte sum by one,
    // so the sum stored at the end no longer matches.
    changed[400] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"a record byte changed", changed},
        {"one byte short", image.substr(0, 547)},
        {"one byte more", image + '\0'},
        {"the sum alone changed", image.substr(0, 544) + std::string(4, '\x7F')},
    };
    for (const auto& c : refused) {
        pcore::CloneRecord kept(kCloneLayout);
        // A single byte is set, so the sum of the record is exactly 0xD9; if a refused file had
        // written anything else into it, the sum would very likely differ.
        kept.SetU8(20, 0xD9);
        EXPECT_NE(pcore::ParseCloneFile(c.bytes, kept), CloneFileStatus::Loaded) << c.what;
        EXPECT_EQ(kept.Sum(), 0xD9u) << c.what;
    }
}

// Byte 12 of the 238 request is the integer part of the record's float:
// never an undefined conversion for a value no byte holds.
TEST(LurqV30CloneRecord, CustomUnitRequestCarriesTheFloatsIntegerPartInOneByte) {
    const std::array<uint8_t, 5> codes = {12, 28, 27, 7, 26};
    const pcore::HartRequest q = lurqv30::CustomUnitWriteRequest(codes, 1.5f, 0x21, 3.9f);
    // Two lead bytes, five codes, 1.5 as the big-endian float 3F C0 00 00, then 0x21 at index 11
    // and the 3 from 3.9 at index 12; three zero bytes fill it up to 16.
    EXPECT_EQ(q.WireBytes(), (std::vector<uint8_t>{0x5A, 0xC3, 12, 28, 27, 7, 26, 0x3F, 0xC0, 0x00, 0x00, 0x21, 3, 0, 0, 0}));
    const struct {
        float value;
        // The fraction is dropped and the low byte kept: -1.5 becomes -1, which is FF, and 300 is
        // 0x12C, which leaves 0x2C = 44. NaN, infinity and 3.0e9, which is beyond a 32-bit int,
        // give 0.
        uint8_t byte;
    } cases[] = {{3.9f, 3},
                 {-1.5f, 0xFF},
                 {300.0f, 44},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0},
                 {3.0e9f, 0},
                 {-3.0e9f, 0}};
    for (const auto& c : cases) EXPECT_EQ(lurqv30::Cmd238Byte12(c.value), c.byte) << c.value;
}

}  // namespace
