// The PraxoS3VB0 clone record: every field inside the 1100 bytes and none
// over another (a misplaced offset would silently overwrite a table), and
// its file form of exactly 1104 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugincore/clone/clone_record.h"
#include "praxos3vb0/clone_page.h"
#include "praxot4/clone_page.h"

namespace {

using pcore::CloneFileStatus;

TEST(S3CloneRecord, EveryFieldFitsTheRecordAndNoneOverlaps) {
    const pcore::CloneRecordLayout& l = praxos3vb0::kCloneLayout;
    const praxot4::CloneExtraFields& x = praxos3vb0::kCloneExtraFields;
    struct Field {
        const char* name;
        int offset, bytes;
    };
    const std::vector<Field> fields = {
        {"save time", l.saveTime, 7},
        {"group flags", l.groupSelected, 10},
        {"manufacturer", l.manufacturerId, 2},
        {"device type", l.deviceType, 2},
        {"device id", l.deviceId, 4},
        {"version 3", l.subVersion, 1},
        {"software revision", l.softwareRevision, 1},
        {"version 1", l.embeddedVersion, 1},
        {"sensor serial", l.sensorSerial, 4},
        {"transfer function", l.transferFunction, 1},
        {"range unit", l.rangeUnit, 1},
        {"upper range", l.upperRangeValue, 4},
        {"lower range", l.lowerRangeValue, 4},
        {"damping", l.damping, 4},
        {"final assembly", l.finalAssemblyNumber, 4},
        {"tag", l.tag, 6},
        {"descriptor", l.descriptor, 12},
        {"message", l.message, 24},
        {"date", l.date, 3},
        {"long tag", l.longTag, 32},
        {"upper sensor limit", l.upperSensorLimit, 4},
        {"lower sensor limit", l.lowerSensorLimit, 4},
        {"fault current", l.faultCurrentMode, 1},
        {"display", l.display, 4},
        {"density", l.mediumDensity, 4},
        {"cut-off value", l.cutoffValue, 4},
        {"cut-off mode", l.cutoffMode, 1},
        {"trim flags", l.trimFlags, 1},
        {"second flags", l.trimFlags2, 1},
        {"line count", l.lineTrimCount, 1},
        {"line sensor", l.lineTrimSensor, 4 * l.lineTrimPoints},
        {"line reference", l.lineTrimReference, 4 * l.lineTrimPoints},
        {"temperature count", l.tempPointCount, 1},
        {"pressure count", l.presPointCount, 1},
        {"collected temperatures", l.tempCollected, 4 * l.tempPoints},
        {"reference temperatures", l.tempReference, 4 * l.tempPoints},
        {"pressure references", l.presReference, 4 * l.presPoints},
        {"collected pressures", l.presCollected, 4 * l.tempPoints * l.presPoints},
        {"factor A", x.tempFactorA, 4},
        {"factor B", x.tempFactorB, 4},
        {"user count", l.userTrimCount, 1},
        {"user first", l.userTrimFirst, 4 * l.userTrimPoints},
        {"user second", l.userTrimSecond, 4 * l.userTrimPoints},
        {"lower trim", l.lowerTrim, 8},
        {"upper trim", l.upperTrim, 8},
        {"shift", l.zeroShift, 4},
        {"custom unit", l.customUnitText, 6},
        {"custom factor", l.customUnitFactor, 4},
        {"option flags", x.optionFlags, 1},
        {"LCD temperature", l.lcdTemperatureDisplay, 1},
        {"construction", l.construction, 11},
        {"construction 11, 12", l.constructionExtra, 2},
    };
    std::vector<int> owner(static_cast<size_t>(l.size), -1);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        ASSERT_GE(f.offset, 0) << f.name;
        ASSERT_LE(f.offset + f.bytes, l.size) << f.name;
        for (int b = f.offset; b < f.offset + f.bytes; ++b) {
            EXPECT_EQ(owner[static_cast<size_t>(b)], -1)
                << f.name << " overlaps " << fields[static_cast<size_t>(owner[static_cast<size_t>(b)])].name;
            owner[static_cast<size_t>(b)] = static_cast<int>(i);
        }
    }
    // The tables end where the next field starts.
    EXPECT_EQ(l.lineTrimReference + 4 * 21, 332);
    EXPECT_EQ(l.presCollected + 4 * 121, 952);
    EXPECT_EQ(l.userTrimSecond + 4 * 11, 1052);
    // No sensor front end, no pressure direction.
    for (int absent : {l.sensorGain, l.sensorType, l.sensorWorkMode, l.sensorExcitation, l.pressureDirection})
        EXPECT_EQ(absent, -1);
}

TEST(S3CloneRecord, TheFileIsTheRecordAndItsSumAndNothingElseOpens) {
    pcore::CloneRecord r(praxos3vb0::kCloneLayout);
    for (int i = 0; i < 1100; i += 7) r.SetU8(i, static_cast<uint8_t>(0x80 + i % 97));
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 26, 9, 8, 7});
    ASSERT_EQ(image.size(), 1104u);
    uint32_t sum = 0;
    for (size_t i = 0; i < 1100; ++i) sum += static_cast<uint8_t>(image[i]);
    EXPECT_EQ(static_cast<uint8_t>(image[1100]) | static_cast<uint8_t>(image[1101]) << 8 |
                  static_cast<uint8_t>(image[1102]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(image[1103])) << 24,
              sum);
    pcore::CloneRecord loaded(praxos3vb0::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), std::vector<uint8_t>(image.begin(), image.begin() + 1100));

    // A PraxoT4 file, whatever its sum, is another model's.
    pcore::CloneRecord t4(praxot4::kCloneLayout);
    const std::string t4Image = pcore::CloneFileImage(t4, {2026, 12, 26, 9, 8, 7});
    pcore::CloneRecord kept(praxos3vb0::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(t4Image, kept), CloneFileStatus::WrongLength);
    std::string changed = image;
    changed[500] ^= 0x10;
    EXPECT_EQ(pcore::ParseCloneFile(changed, kept), CloneFileStatus::BadSum);
    EXPECT_EQ(kept.Bytes(), std::vector<uint8_t>(1100, 0));
}

}  // namespace
