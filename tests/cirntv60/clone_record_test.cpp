// The CirnTV60 clone record: CirnTV70's offset table with the four currents
// left out (544 bytes, every field after the fault current 16 bytes lower),
// its file of exactly 548 bytes, and a CirnTV70 file refused.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "../plugincore/clone_layout_check.h"
#include "cirntv60/clone_page.h"
#include "cirntv70/clone_page.h"
#include "plugincore/clone/clone_record.h"

namespace {

using cirntv60::kCloneFields;
using cirntv60::kCloneLayout;

// Each field goes to the tiling check as an offset with its width, and the bytes without a field
// are listed apart. The widths add up to 524 and the reserved bytes number 20, which makes the 544
// of the record, so a field that moves or changes width has to be changed here too.
TEST(CirnTV60CloneRecord, FieldsTileTheRecordButItsReservedBytes) {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    EXPECT_EQ(l.size, 544);
    // The file is the record with a four-byte sum behind it: 544 + 4 = 548.
    EXPECT_EQ(l.FileSize(), 548);
    // An offset of -1 marks a block this layout does not have. It must not be used as a position,
    // so the currents are also absent from the field list below.
    EXPECT_EQ(l.currents, -1);
    // The head as CirnTV70's; the fields the table names at their offsets.
    EXPECT_EQ(l.faultCurrentMode, 141);
    // The fault current mode at 141 and the reserved bytes 142 and 143 end just before 144.
    // CirnTV70 has its 16 bytes of currents there, while here the cut-off value follows at once.
    EXPECT_EQ(l.cutoffValue, 144);
    EXPECT_EQ(l.presCollected, 352);
    EXPECT_EQ(l.sensorGain, 500);
    EXPECT_EQ(kCloneFields.outputRate, 503);
    EXPECT_EQ(l.construction, 528);
    const std::vector<std::pair<int, int>> fields = {
        {l.saveTime, 7},         {l.groupSelected, 9},      {l.manufacturerId, 2},   {l.deviceType, 2},
        {l.deviceId, 4},         {l.subVersion, 1},         {l.softwareRevision, 1}, {l.embeddedVersion, 1},
        {l.sensorSerial, 4},     {l.transferFunction, 1},   {l.rangeUnit, 1},        {l.upperRangeValue, 4},
        {l.lowerRangeValue, 4},  {l.damping, 4},            {l.finalAssemblyNumber, 4}, {l.tag, 6},
        {l.descriptor, 12},      {l.message, 24},           {l.date, 3},             {l.longTag, 32},
        {l.upperSensorLimit, 4}, {l.lowerSensorLimit, 4},   {l.faultCurrentMode, 1}, {l.cutoffValue, 4},
        {l.cutoffMode, 1},       {l.trimFlags, 1},          {l.trimFlags2, 1},       {l.lineTrimCount, 1},
        {l.lineTrimSensor, 60},  {l.lineTrimReference, 60}, {l.tempPointCount, 1},  {l.presPointCount, 1},
        {l.tempCollected, 32},   {l.tempReference, 32},     {l.presReference, 12},   {l.presCollected, 96},
        {kCloneFields.family.tempFactorA, 4}, {kCloneFields.family.tempFactorB, 4}, {l.userTrimCount, 1},
        {l.userTrimFirst, 20},   {l.userTrimSecond, 20},    {l.sensorGain, 1},       {l.sensorType, 1},
        {l.sensorWorkMode, 1},   {kCloneFields.outputRate, 1}, {l.sensorExcitation, 1}, {l.lowerTrim, 8},
        {l.upperTrim, 8},        {l.zeroShift, 4},          {l.construction, 11},    {l.constructionExtra, 2},
    };
    // The gaps up to 143 lie before the place of the currents and match CirnTV70's. Those from 274
    // on are its gaps less 16, such as 290 to 274 and 557 to 541.
    const std::set<int> reserved = {27, 34, 35, 129, 130, 131, 140, 142, 143, 274, 275,
                                    457, 458, 459, 505, 506, 507, 541, 542, 543};
    pcore_test::ExpectFieldsTileTheRecord(l.size, fields, reserved);
    EXPECT_STREQ(cirntv60::kCloneModel.configSection, "CirnTV60_CONFIG");
    // Nine groups match the nine bytes given to groupSelected in the field list.
    EXPECT_EQ(cirntv60::kCloneModel.groupCount, 9);
}

TEST(CirnTV60CloneRecord, OnlyA548ByteFileWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(kCloneLayout);
    r.SetU16(kCloneLayout.deviceType, 0x60D7);
    // Index 23 is the last of the 24 four-byte values in the 96 bytes from 352, so it fills bytes
    // 444 to 447.
    r.SetF32At(kCloneLayout.presCollected, 23, 102.5f);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 27, 9, 8, 7});
    ASSERT_EQ(image.size(), 548u);
    EXPECT_EQ(image.substr(544), pcore_test::RecordSumBytes(image, 544));
    pcore::CloneRecord loaded(kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    // A CirnTV70 file: its bytes 544 to 547 are installation options, not
    // a sum of the first 544, and its length is not this model's.
    pcore::CloneRecord tv70(cirntv70::kCloneLayout);
    // The device type is the same 0x60D7 as in the good file, so the refusal cannot come from a
    // differing type.
    tv70.SetU16(cirntv70::kCloneLayout.deviceType, 0x60D7);
    const std::string tv70File = pcore::CloneFileImage(tv70, {2026, 12, 27, 9, 8, 7});
    std::string changed = image;
    // One bit flips inside the 544 summed bytes while the stored sum stays as it was.
    changed[300] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"a record byte changed", changed},
        {"one byte short", image.substr(0, 547)},
        {"one byte more", image + '\0'},
        {"a CirnTV70 file", tv70File},
        {"a CirnTV70 file cut to 548 bytes", tv70File.substr(0, 548)},
    };
    // Any status but Loaded will do here; the CirnTV70 test pins the exact status for each kind of
    // damage.
    for (const auto& c : refused)
        EXPECT_NE(pcore_test::OpenIntoMarkedRecord(kCloneLayout, c.bytes, c.what), CloneFileStatus::Loaded) << c.what;
}

}  // namespace
