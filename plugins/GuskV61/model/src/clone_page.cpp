/*
 * Copies a device's configuration into a fixed 428-byte record and writes such a record back to a
 * device, one group at a time. When reading, ReadSettings and ReadGroup send requests whose
 * replies land in the shared device data, and FillRecord packs that data into record_. When
 * writing, ValidateRecord screens the record and WriteGroup sends requests built from it. The
 * tables at the top hold byte offsets, control ids, texts and request counts, and the counts have
 * to agree with what the read and write methods send. The trim writes also re-read the device's
 * flags, so they use the device data as well as the record.
 */
#include "guskv61/clone_page.h"

#include "guskv61/device_data.h"
#include "marbolt/maker_values.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/temp_trim_page.h"

namespace guskv61 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;

// The wait after the user calibration's store before the session ends.
uint32_t g_CloneUserTrimStoreWaitMs = 3000;

// Byte offsets into the record; moving one makes files saved with the old offsets read wrongly.
// The arrays sit back to back: eleven floats from 300 end at 344, where the second eleven start,
// and those end at 388. The lower trim's two floats then run to 396 and the upper trim's to 404.
// Offsets that only this model uses are kept in CloneFields.
const pcore::CloneRecordLayout kCloneLayout = {
    .size = 428,
    .saveTime = 0,
    .exactFileLength = true,
    .groupSelected = 7,
    .manufacturerId = 16,
    .deviceType = 18,
    .deviceId = 20,
    .subVersion = 24,
    .softwareRevision = 25,
    .embeddedVersion = 26,
    .sensorSerial = 28,
    .rangeUnit = 33,
    .upperRangeValue = 36,
    .lowerRangeValue = 40,
    .damping = 44,
    .finalAssemblyNumber = 48,
    .tag = 52,
    .descriptor = 58,
    .message = 70,
    .date = 94,
    .upperSensorLimit = 100,
    .lowerSensorLimit = 104,
    .currents = 252,
    .faultCurrentMode = 268,
    .display = 269,
    .trimFlags = 295,
    .trimFlags2 = 296,
    .userTrimCount = 297,
    .userTrimFirst = 300,
    .userTrimSecond = 344,
    .userTrimPoints = 11,
    .lowerTrim = 388,
    .upperTrim = 396,
    .zeroShift = 404,
    .customUnitText = 412,
    .customUnitFactor = 420,
};

const CloneFields kCloneFields{};

// Each row holds one property for all groups, so the same column in every row describes one group.
// Nine columns are filled and the tenth is an empty slot. The order is the same as in the step
// tables and the group cases below, so a group can only be moved in all of them together.
const pcore::CloneGroupTable kCloneGroups = {
    {13002, 19073, 19074, 13005, 13010, 13006, 13009, 13008, 13007, 0},
    {17081, 17080, 17082, 17084, 17089, 17087, 17088, 17085, 17086, 0},
    {13045, 13046, 13047, 13049, 13070, 13052, 13056, 13050, 13051, 0},
    {13053, 13054, 13055, 13057, 13071, 13060, 13064, 13058, 13059, 0},
    {13061, 13062, 13063, 13065, 13072, 13068, 13069, 13066, 13067, 0},
    {"SENSOR", "RANGE", "FLOAT2", "USERTRIM", "TEMPERATURE", "HIGHLOWTRIM", "ZEROTRIM", "BASIC", "INFORMATION",
     ""},
    {"CLONE_NOT_READ_S0", "CLONE_NOT_READ_S1", "CLONE_NOT_READ_S2", "CLONE_NOT_READ_S3", "CLONE_NOT_READ_S4",
     "CLONE_NOT_READ_S5", "CLONE_NOT_READ_S6", "CLONE_NOT_READ_S7", "CLONE_NOT_READ_S8", ""},
    {"磁致特性", "量程设置", "第2浮子", "用户校准", "温度校准", "上下限校准/任意点迁移", "零点校准", "基本设置",
     "仪表信息", ""},
    {"CLONE_GROUP_S0", "CLONE_GROUP_S1", "CLONE_GROUP_S2", "CLONE_GROUP_S3", "CLONE_GROUP_S4", "CLONE_GROUP_S5",
     "CLONE_GROUP_S6", "CLONE_GROUP_S7", "CLONE_GROUP_S8", nullptr},
};

namespace {

// Per group: transactions of the read and of the write (the trims' writes
// as the record's flags and counts make them, see WriteCount); the
// identity, the trim state and the version block before the groups.
constexpr std::array<int, kGroupCount> kReadSteps = {6, 2, 11, 13, 6, 3, 2, 7, 6};
// Each number is the count of Send calls in the matching write method. For the second float it is
// 10: the source setting, four values in the range unit, one value with unit 0 and four values
// with units of their own. The zeros stand at the three trims, whose count depends on the record
// and comes from WriteCount.
constexpr std::array<int, kGroupCount> kWriteSteps = {4, 3, 10, 0, 5, 0, 0, 9, 5};
constexpr pcore::FixedCloneSteps kSteps{kReadSteps, kWriteSteps, {}};

// The layout, group table and step table are passed by address, so they have to be objects that
// live as long as the model does.
pcore::CloneModel MakeCloneModel() {
    pcore::CloneModel m{"GuskV60_CONFIG", "GuskV60_%d", &kCloneLayout};
    m.groupCount = kGroupCount;
    m.groups = &kCloneGroups;
    m.readsDensity = false;
    m.readsTableCounts = false;
    m.staleAfterWrite = true;
    m.fixedSteps = &kSteps;
    return m;
}

// Bits of the first trim flag byte, in the record and in the device alike. They combine freely:
// 0x1C means that the user, upper and lower trims are all switched on.
constexpr uint8_t kUserTrimBit = 0x04, kUpperBit = 0x08, kLowerBit = 0x10, kZeroBit = 0x20;
// This bit belongs to the second flag byte, TrimFlags2, and not to the byte of the four bits
// above.
constexpr uint8_t kFallingBit = 0x02;
constexpr uint8_t kMillimetre = 49;
constexpr uint8_t kTrimUnit = 12;
// Sub-commands of 201 that act without carrying data: three store a trim, and kEnd is the last
// request of each trim write.
constexpr uint8_t kStoreUserTrim = 0xFB, kStoreLowerTrim = 0xFC, kStoreUpperTrim = 0xFD, kEnd = 0xFF;
// The range units a record may carry; CheckCloneRecord turns down any other code.
constexpr uint8_t kLengthUnits[] = {49, 48, 45, 47, 44, 249};

HartRequest Sub(uint8_t code) { return HartRequest().Byte(code); }

// Keeps the low eight bits and does not clamp, so 300 would become 44.
uint8_t U8Of(const pcore::HartVariable& v) { return static_cast<uint8_t>(v.UInt()); }

// A 16-bit field of the record, high byte first on the wire.
HartRequest& Word(HartRequest& q, uint16_t v) { return q.Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v)); }

}  // namespace

const pcore::CloneModel kCloneModel = MakeCloneModel();

// Returns the message key and offending value of the first rule that fails; a result with a null
// key means the record passed. The point count is judged only when the user trim bit is set, so a
// record with that bit clear passes with a count of 0, while with the bit set 1 and 12 fail and 2
// to 11 pass.
CloneCheck CheckCloneRecord(const pcore::CloneRecord& r, const pcore::CloneRecordLayout& l) {
    const uint8_t unit = r.U8(l.rangeUnit);
    if (std::find(std::begin(kLengthUnits), std::end(kLengthUnits), unit) == std::end(kLengthUnits))
        return {"CLONE_MSG_UNIT", unit};
    // Maker and type are compared with this model's constants, not with what the connected device
    // reported.
    if (r.U16(l.manufacturerId) != marbolt::maker::kOwnManufacturer) return {"CLONE_MSG_MAKER", r.U16(l.manufacturerId)};
    if (r.U16(l.deviceType) != kDeviceType) return {"CLONE_MSG_TYPE", r.U16(l.deviceType)};
    // A table claimed to be held must be one the device can hold: a count
    // outside 2 to 11 would switch on points that were never collected.
    const uint8_t count = r.U8(l.userTrimCount);
    if ((r.U8(l.trimFlags) & kUserTrimBit) && (count < 2 || count > l.userTrimPoints))
        return {"CLONE_MSG_USER_COUNT", count};
    return {};
}

plat::DialogTemplate CloneDlg::Template() { return pcore::CCloneDlg::Template(kCloneGroups, kGroupCount); }

// Clearing countWarned_ here lets WriteUserTrim show its point count message once for every record
// that is validated, rather than once for the life of the dialog.
bool CloneDlg::ValidateRecord() {
    countWarned_ = false;
    const CloneCheck c = CheckCloneRecord(record_, model_.layout[0]);
    if (!c.key) return true;
    plat::MessageBox(m_hWnd, plat::SafeFormat(pcore::GetDictText(c.key), static_cast<int>(c.value)),
                     pcore::GetDictText("error"), pcore::kErrorBox);
    return false;
}

// ---------------------------------------------------------------------------
// Entry and read

int32_t CloneDlg::ReadSettings() {
    GuskDeviceData& d = Data();
    // The identity too while its device id is unknown: a saved file is
    // named after it.
    const std::vector<pcore::ReadStep> list = {{15, {}, {&d.WriteProtect}}, {0, {}, {&d.DeviceId}}};
    // Each step names the variable its reply fills, which is how the stale mode can tell whether
    // the request is still needed.
    return pcore::RunReportedRoutine(2, m_hWnd, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
}

// Returns 1 when the whole group was read and 0 otherwise, also for an unknown group. The number
// of requests in each case has to equal the group's entry in kReadSteps, so a request added here
// needs the count raised there.
int32_t CloneDlg::ReadGroup(int group) {
    const auto parameters = [this](std::initializer_list<uint8_t> codes) -> int32_t {
        for (uint8_t code : codes)
            if (Send(144, Sub(code)) != 1) return 0;
        return 1;
    };
    const HartRequest none;
    switch (group) {
    case kGroupSensor: return SendAll({{15, none}, {144, Sub(1)}, {144, Sub(2)}, {144, Sub(2)}, {146, none}, {144, Sub(32)}});
    case kGroupRange: return SendAll({{14, none}, {15, none}});
    // Ten of these eleven parameters are the ones WriteFloat2 sends back; 32 is written by
    // WriteSensor instead.
    case kGroupFloat2: return parameters({36, 32, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    case kGroupUserTrim: {
        // Sub-command 0x00 brings the trim flags and 0x03 the point count. All eleven points
        // follow whatever that count is, because FillRecord stores all of them, which makes 13
        // requests.
        if (SendAll({{202, MakerRequestFrame::Read(0x00)}, {202, MakerRequestFrame::Read(0x03)}}) != 1) return 0;
        for (uint8_t i = 0; i < kCloneLayout.userTrimPoints; ++i)
            if (Send(202, MakerRequestFrame::Read(0x05, i)) != 1) return 0;
        return 1;
    }
    // Parameter 31 is read and kept in the record, but WriteTemperature does not send it back.
    case kGroupTemperature: return parameters({65, 66, 35, 16, 31, 37});
    case kGroupHighLowTrim:
        return SendAll({{202, MakerRequestFrame::Read(0x00)}, {202, MakerRequestFrame::Read(0x06)},
                    {202, MakerRequestFrame::Read(0x07)}});
    case kGroupZeroTrim: return SendAll({{202, MakerRequestFrame::Read(0x00)}, {202, MakerRequestFrame::Read(0x09)}});
    case kGroupBasic:
        return SendAll({{162, none}, {164, none}, {144, Sub(5)}, {144, Sub(6)}, {144, Sub(33)}, {239, none}, {189, none}});
    case kGroupInformation: return SendAll({{12, none}, {13, none}, {15, none}, {16, none}, {128, none}, {172, none}});
    default: return 0;
    }
}

// Sends nothing and checks nothing: it copies the device data as it stands, so a group's requests
// have to be answered before its part of the record means anything. The order in the pointer
// arrays below is the order of the bytes in the record, and the write methods rely on it.
void CloneDlg::FillRecord() {
    const GuskDeviceData& d = Data();
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const CloneFields& f = fields_;
    pcore::CloneRecord& r = record_;
    const auto u8 = [&](int at, const pcore::HartVariable& v) { r.SetU8(at, U8Of(v)); };
    const auto u16 = [&](int at, const pcore::HartVariable& v) { r.SetU16(at, static_cast<uint16_t>(v.UInt())); };
    const auto f32 = [&](int at, const pcore::HartVariable& v) { r.SetF32(at, v.Float()); };
    const auto text = [&](int at, const pcore::HartTextVariable& v, size_t n) { r.SetBytes(at, v.TextBytes(), n); };

    u16(l.manufacturerId, d.ManufacturerId);
    u16(l.deviceType, d.DeviceType);
    // The id is a 24-bit number in a four-byte slot; the mask keeps the top byte zero. The sensor
    // serial and final assembly numbers are treated the same way.
    r.SetU32(l.deviceId, d.DeviceId.UInt() & 0xFFFFFF);
    u8(l.subVersion, d.MakerInfo2);
    u8(l.softwareRevision, d.SoftwareRevision);
    u8(l.embeddedVersion, d.MakerInfo0);
    r.SetU32(l.sensorSerial, d.SensorSerialNumber.UInt() & 0xFFFFFF);
    u8(l.rangeUnit, d.RangeUnit);
    f32(l.upperRangeValue, d.UpperRangeValue);
    f32(l.lowerRangeValue, d.LowerRangeValue);
    f32(l.damping, d.Damping);
    r.SetU32(l.finalAssemblyNumber, d.FinalAssemblyNumber.UInt() & 0xFFFFFF);
    text(l.tag, d.Tag, 6);
    text(l.descriptor, d.Descriptor, 12);
    text(l.message, d.Message, 24);
    const pcore::HartDate date = d.Date.Date();
    r.SetU8(l.date, date.day);
    r.SetU8(l.date + 1, date.month);
    // The year is kept as one byte counted from 1900, the form the date has in command 18, so 2024
    // is stored as 124 and WriteInformation can send the three date bytes unchanged.
    r.SetU8(l.date + 2, static_cast<uint8_t>((date.year - 1900) & 0xFF));
    f32(l.upperSensorLimit, d.UpperSensorLimit);
    f32(l.lowerSensorLimit, d.LowerSensorLimit);

    f32(f.bottomOffset, d.MakerParam1);
    f32(f.minimumLevel, d.MakerParam2);
    f32(f.float1AlarmLow, d.Float1AlarmLow);
    f32(f.float1AlarmHigh, d.Float1AlarmHigh);
    const pcore::HartVariable* float2[] = {&d.MakerParam7, &d.MakerParam8, &d.MakerParam9, &d.MakerParam10,
                                           &d.MakerParam11};
    // Element i belongs to parameter 7 + i; WriteFloat2 works out the parameter number from the
    // index in the same way.
    for (int i = 0; i < 5; ++i) r.SetF32At(f.float2Values, i, float2[i]->Float());
    u8(f.pvOutputMode, d.PvOutputMode);
    const pcore::HartVariable* rangeUnits[] = {&d.MakerParam12Unit, &d.MakerParam13Unit, &d.MakerParam14Unit,
                                               &d.MakerParam15Unit};
    const pcore::HartVariable* rangeValues[] = {&d.MakerParam12, &d.MakerParam13, &d.MakerParam14, &d.MakerParam15};
    for (size_t i = 0; i < 4; ++i) {
        u8(f.tempRangeUnits[i], *rangeUnits[i]);
        f32(f.tempRangeValues[i], *rangeValues[i]);
    }
    u8(f.soundVelocityUnit, d.MakerParam16Unit);
    f32(f.soundVelocityCoeff, d.MakerParam16);
    u8(f.tempOffsetUnit, d.MakerParam31Unit);
    f32(f.tempOffset, d.MakerParam31);
    u8(f.soundVelocityState, d.MakerParam35);
    u8(f.ch2Source, d.Channel2Source);
    u8(f.externalState, d.MakerParam37);
    const pcore::HartVariable* pointUnits[] = {&d.MakerParam65AUnit, &d.MakerParam65BUnit, &d.MakerParam66AUnit,
                                               &d.MakerParam66BUnit};
    const pcore::HartVariable* pointValues[] = {&d.MakerParam65A, &d.MakerParam65B, &d.MakerParam66A,
                                                &d.MakerParam66B};
    for (size_t i = 0; i < 4; ++i) {
        u8(f.tempPointUnits[i], *pointUnits[i]);
        f32(f.tempPointValues[i], *pointValues[i]);
    }
    const pcore::HartVariable* installation[] = {&d.InstallationType,         &d.PressureRating,
                                                 &d.ExplosionProtection,      &d.ProcessTemperatureRange,
                                                 &d.ProcessConnection,        &d.WettedMaterial,
                                                 &d.ConstructionType};
    for (int i = 0; i < 7; ++i) u8(f.installation + i, *installation[i]);
    // FloatCount has to stay at index 2, because WriteSensor takes parameter 32 from that byte.
    const pcore::HartVariable* magnet[] = {&d.SensorSetup2, &d.SensorSetup3, &d.FloatCount, &d.MagnetPolarity};
    for (int i = 0; i < 4; ++i) u8(f.magnetBytes + i, *magnet[i]);
    const pcore::HartVariable* words[] = {&d.SignalThreshold, &d.DeadZone, &d.FloatInterval};
    for (size_t i = 0; i < 3; ++i) u16(f.magnetWords[i], *words[i]);
    u8(f.magnetBytes2, d.SensorSetup12);
    u8(f.magnetBytes2 + 1, d.ResponseSpeed);
    // Only the low three bits are kept, so 0x0D is stored as 5 and the sensor write sends the
    // upper bits as zero.
    r.SetU8(f.magnetBytes2 + 2, static_cast<uint8_t>(d.SignalMode.UInt() & 0x07));
    u8(f.magnetBytes2 + 3, d.SensorSetup15);
    const pcore::HartVariable* words2[] = {&d.SensorSetup16, &d.RodLength, &d.SensorSetup20};
    for (size_t i = 0; i < 3; ++i) u16(f.magnetWords2[i], *words2[i]);
    const pcore::HartVariable* currents[] = {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent,
                                             &d.SaturationLowCurrent};
    for (int i = 0; i < 4; ++i) r.SetF32At(l.currents, i, currents[i]->Float());
    u8(l.faultCurrentMode, d.CurrentAlarmMode);
    // Variable and decimals alternate here, while the write in WriteBasic puts both variables
    // first.
    const pcore::HartVariable* display[] = {&d.Display1Variable, &d.Display1Decimals, &d.Display2Variable,
                                            &d.Display2Decimals};
    for (int i = 0; i < 4; ++i) u8(l.display + i, *display[i]);
    text(f.factory, d.InspectorName, 8);
    const pcore::HartVariable* dates[] = {&d.FactoryYear, &d.FactoryMonth, &d.FactoryDay,
                                          &d.InstallYear, &d.InstallMonth, &d.InstallDay};
    // Six date bytes follow the eight bytes of the name, and the float number starts at 14.
    // Together they form the 22 bytes that WriteInformation sends in one request.
    for (int i = 0; i < 6; ++i) u8(f.factory + 8 + i, *dates[i]);
    text(f.factory + 14, d.FloatNumber, 8);
    u8(l.trimFlags, d.TrimFlags);
    u8(l.trimFlags2, d.TrimFlags2);
    u8(l.userTrimCount, d.UserTrimPointCount);
    // Every point, whatever the count.
    for (int i = 0; i < l.userTrimPoints; ++i) {
        r.SetF32At(l.userTrimFirst, i, d.UserTrimFirst[static_cast<size_t>(i)].Float());
        r.SetF32At(l.userTrimSecond, i, d.UserTrimSecond[static_cast<size_t>(i)].Float());
    }
    // Pair A is the lower trim and pair B the upper one, matching sub-commands 0x06 and 0x07 in
    // WriteHighLowTrim.
    r.SetF32At(l.lowerTrim, 0, d.MakerPairA0.Float());
    r.SetF32At(l.lowerTrim, 1, d.MakerPairA1.Float());
    r.SetF32At(l.upperTrim, 0, d.MakerPairB0.Float());
    r.SetF32At(l.upperTrim, 1, d.MakerPairB1.Float());
    f32(l.zeroShift, d.MakerPairC0);
    f32(f.zeroShift2, d.MakerPairC1);
    text(l.customUnitText, d.CustomUnitText, 5);
    f32(l.customUnitFactor, d.CustomUnitFactor);
    u8(f.customUnitFlag, d.CustomUnitFlag);
}

// ---------------------------------------------------------------------------
// Write

int32_t CloneDlg::WriteGroup(int group) {
    // Each writer stops at its first request that Send does not answer with 1. Nothing is rolled
    // back, so after a failure the device keeps whatever the earlier requests of the group have
    // changed.
    switch (group) {
    case kGroupSensor: return WriteSensor();
    case kGroupRange: return WriteRange();
    case kGroupFloat2: return WriteFloat2();
    case kGroupUserTrim: return WriteUserTrim();
    case kGroupTemperature: return WriteTemperature();
    case kGroupHighLowTrim: return WriteHighLowTrim();
    case kGroupZeroTrim: return WriteZeroTrim();
    case kGroupBasic: return WriteBasic();
    case kGroupInformation: return WriteInformation();
    default: return 0;
    }
}

int32_t CloneDlg::WriteSensor() {
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = fields_;
    // The body follows the order in which FillRecord laid the fields down: four bytes, words, four
    // bytes, words. Word puts the high byte first, so the record's own byte order does not matter
    // here.
    HartRequest block = pcore2::Guarded();
    for (int i = 0; i < 4; ++i) block.Byte(r.U8(f.magnetBytes + i));
    for (int at : f.magnetWords) Word(block, r.U16(at));
    for (int i = 0; i < 4; ++i) block.Byte(r.U8(f.magnetBytes2 + i));
    for (int at : f.magnetWords2) Word(block, r.U16(at));
    if (Send(147, block) != 1) return 0;
    // The record has no unit for these two lengths, so both go out as millimetres whatever the
    // range unit is.
    if (Send(145, pcore2::ParameterWrite(1, kMillimetre, r.F32(f.bottomOffset))) != 1) return 0;
    if (Send(145, pcore2::ParameterWrite(2, kMillimetre, r.F32(f.minimumLevel))) != 1) return 0;
    // The float count goes out twice, once inside the block of 147 and once here as parameter 32.
    return Send(145, pcore2::SettingWrite(32, r.U8(f.magnetBytes + 2)));
}

int32_t CloneDlg::WriteRange() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const uint8_t unit = r.U8(l.rangeUnit);
    // The unit is set first and the range values follow in that same unit.
    if (Send(44, HartRequest().Byte(unit)) != 1) return 0;
    if (Send(35, HartRequest().Byte(unit).Float(r.F32(l.upperRangeValue)).Float(r.F32(l.lowerRangeValue))) != 1)
        return 0;
    // The record holds the number low byte first and the command wants the high byte first, so
    // 0x123456, stored as 56 34 12 00, is sent as 12 34 56.
    return Send(49, HartRequest().Byte(r.U8(l.sensorSerial + 2)).Byte(r.U8(l.sensorSerial + 1)).Byte(r.U8(l.sensorSerial)));
}

int32_t CloneDlg::WriteFloat2() {
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = fields_;
    const uint8_t unit = r.U8(model_.layout[0].rangeUnit);
    if (Send(145, pcore2::SettingWrite(36, r.U8(f.ch2Source))) != 1) return 0;
    // Parameters 7 to 10 have no unit of their own in the record and are sent in its range unit.
    for (uint8_t i = 0; i < 4; ++i)
        if (Send(145, pcore2::ParameterWrite(static_cast<uint8_t>(7 + i), unit, r.F32At(f.float2Values, i))) != 1)
            return 0;
    // Parameter 11 goes out with unit 0, since it is not tied to the range unit as the four before
    // it are.
    if (Send(145, pcore2::ParameterWrite(11, 0, r.F32At(f.float2Values, 4))) != 1) return 0;
    for (size_t i = 0; i < 4; ++i)
        if (Send(145, pcore2::ParameterWrite(static_cast<uint8_t>(12 + i), r.U8(f.tempRangeUnits[i]),
                                             r.F32(f.tempRangeValues[i]))) != 1)
            return 0;
    return 1;
}

// The trims' writes: the user trim's count, points, flags' read and write,
// store and end; each high/low trim set its value and store, and the zero
// trim set its value, before the flags' read and write and the end.
int CloneDlg::WriteCount(int group) const {
    const uint8_t flags = record_.U8(model_.layout->trimFlags);
    switch (group) {
    // The five are the count, the flags' read, the flags' write, the store and the end, so eleven
    // points make 16 requests.
    case kGroupUserTrim: return UserTrimWritePoints() + 5;
    // With both bits set there are seven requests. With neither set three remain, and these still
    // matter: they switch both trims off in the device.
    case kGroupHighLowTrim: return 3 + (flags & kLowerBit ? 2 : 0) + (flags & kUpperBit ? 2 : 0);
    case kGroupZeroTrim: return 3 + (flags & kZeroBit ? 1 : 0);
    default: return pcore::CCloneDlg::WriteCount(group);
    }
}

int32_t CloneDlg::WriteUserTrim() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    GuskDeviceData& d = Data();
    const int n = UserTrimWritePoints();
    // The message does not stop the write, which goes on with n points. countWarned_ keeps a
    // repeated write of the same record from showing it again.
    if (n != r.U8(l.userTrimCount)) {
        if (!countWarned_) {
            countWarned_ = true;
            pcore::DictMessageBox("CLONE_MSG_COUNT_WARNING", "error", m_hWnd, pcore::kErrorBox);
        }
    }
    if (Send(201, MakerRequestFrame::Write(0x03, static_cast<uint8_t>(n))) != 1) return 0;
    for (int i = 0; i < n; ++i) {
        const HartRequest point = MakerRequestFrame::WriteFloats(
            0x05, static_cast<uint8_t>(i), 0, 0, {r.F32At(l.userTrimFirst, i), r.F32At(l.userTrimSecond, i), 0.0f});
        if (Send(201, point) != 1) return 0;
    }
    // The flag bytes also hold the bits of other trims, so they are read afresh and only this
    // trim's bits are replaced. Without this read an old copy in the device data could undo a
    // change made since.
    if (Send(202, MakerRequestFrame::Read(0x00)) != 1) return 0;
    const uint8_t recordFlags = r.U8(l.trimFlags), recordFlags2 = r.U8(l.trimFlags2);
    // With 0x18 in the device and the user trim bit set in the record the result is 0x1C; with
    // 0x1C in the device and the bit clear in the record it is 0x18.
    const uint8_t a = static_cast<uint8_t>((U8Of(d.TrimFlags) & ~kUserTrimBit) | (recordFlags & kUserTrimBit));
    const uint8_t b = static_cast<uint8_t>((U8Of(d.TrimFlags2) & ~kFallingBit) | (recordFlags2 & kFallingBit));
    if (Send(201, MakerRequestFrame::Write(0x00, a, b)) != 1) return 0;
    if (Send(201, MakerRequestFrame::Write(kStoreUserTrim)) != 1) return 0;
    plat::Pause(g_CloneUserTrimStoreWaitMs);
    return Send(201, MakerRequestFrame::Write(kEnd));
}

int32_t CloneDlg::WriteTemperature() {
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = fields_;
    if (Send(145, pcore2::SettingWrite(37, r.U8(f.externalState))) != 1) return 0;
    for (size_t point = 0; point < 2; ++point) {
        // Each request carries two unit and value pairs: parameter 65 takes elements 0 and 1,
        // parameter 66 elements 2 and 3.
        const size_t a = 2 * point, b = a + 1;
        const HartRequest q = pcore2::PointParameterWrite(
            static_cast<uint8_t>(65 + point), r.U8(f.tempPointUnits[a]), r.F32(f.tempPointValues[a]),
            r.U8(f.tempPointUnits[b]), r.F32(f.tempPointValues[b]));
        if (Send(145, q) != 1) return 0;
    }
    if (Send(145, pcore2::SettingWrite(35, r.U8(f.soundVelocityState))) != 1) return 0;
    return Send(145, pcore2::ParameterWrite(16, r.U8(f.soundVelocityUnit), r.F32(f.soundVelocityCoeff)));
}

int32_t CloneDlg::WriteHighLowTrim() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const uint8_t flags = r.U8(l.trimFlags);
    // The lower trim goes first, and each trim is stored right after its values. A trim whose bit
    // is clear in the record sends neither request.
    const std::pair<uint8_t, int> trims[] = {{kLowerBit, l.lowerTrim}, {kUpperBit, l.upperTrim}};
    for (auto [bit, at] : trims) {
        if (!(flags & bit)) continue;
        const uint8_t sub = bit == kLowerBit ? 0x06 : 0x07;
        if (Send(201, MakerRequestFrame::WriteFloats(sub, 0, 0, kTrimUnit, {r.F32At(at, 0), r.F32At(at, 1), 0.0f})) != 1)
            return 0;
        if (Send(201, MakerRequestFrame::Write(bit == kLowerBit ? kStoreLowerTrim : kStoreUpperTrim)) != 1) return 0;
    }
    if (Send(202, MakerRequestFrame::Read(0x00)) != 1) return 0;
    const GuskDeviceData& d = Data();
    // The upper and lower bits come from the record, the zero bit is always cleared and the other
    // bits stay as the device has them. With 0x24 in the device and 0x18 in the record the result
    // is 0x1C. Writing the zero trim group afterwards sets the zero bit again if the record has
    // it.
    const uint8_t a =
        static_cast<uint8_t>((U8Of(d.TrimFlags) & ~(kZeroBit | kUpperBit | kLowerBit)) | (flags & (kUpperBit | kLowerBit)));
    // One frame writes both flag bytes, so the second is sent back as it was just read.
    if (Send(201, MakerRequestFrame::Write(0x00, a, U8Of(d.TrimFlags2))) != 1) return 0;
    return Send(201, MakerRequestFrame::Write(kEnd));
}

int32_t CloneDlg::WriteZeroTrim() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const uint8_t flags = r.U8(l.trimFlags);
    // The shift is sent only when the record has the zero trim on, but the flags are written
    // either way, so a record without it switches the trim off in the device. Unlike the other
    // trims, this one has no store request.
    if (flags & kZeroBit) {
        const HartRequest q =
            MakerRequestFrame::WriteFloats(0x09, 0, 0, 0, {r.F32(l.zeroShift), r.F32(fields_.zeroShift2), 0.0f});
        if (Send(201, q) != 1) return 0;
    }
    if (Send(202, MakerRequestFrame::Read(0x00)) != 1) return 0;
    const GuskDeviceData& d = Data();
    const uint8_t a = static_cast<uint8_t>((U8Of(d.TrimFlags) & ~kZeroBit) | (flags & kZeroBit));
    if (Send(201, MakerRequestFrame::Write(0x00, a, U8Of(d.TrimFlags2))) != 1) return 0;
    return Send(201, MakerRequestFrame::Write(kEnd));
}

int32_t CloneDlg::WriteBasic() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const CloneFields& f = fields_;
    const uint8_t unit = r.U8(l.rangeUnit);
    // This command carries the unit along with the values, so unlike WriteRange no separate unit
    // request comes first.
    if (Send(35, HartRequest().Byte(unit).Float(r.F32(l.upperRangeValue)).Float(r.F32(l.lowerRangeValue))) != 1)
        return 0;
    if (Send(34, HartRequest().Float(r.F32(l.damping))) != 1) return 0;
    if (Send(163, HartRequest().Byte(r.U8(l.faultCurrentMode))) != 1) return 0;
    if (Send(145, pcore2::ParameterWrite(5, unit, r.F32(f.float1AlarmLow))) != 1) return 0;
    if (Send(145, pcore2::ParameterWrite(6, unit, r.F32(f.float1AlarmHigh))) != 1) return 0;
    // The request wants both variables before both decimals: stored bytes 1, 2, 3, 0 go out as 1,
    // 3, 2, 0.
    const HartRequest display =
        HartRequest().Byte(r.U8(l.display)).Byte(r.U8(l.display + 2)).Byte(r.U8(l.display + 1)).Byte(r.U8(l.display + 3));
    if (Send(165, display) != 1) return 0;
    HartRequest unitBlock = pcore2::Guarded();
    for (int i = 0; i < 5; ++i) unitBlock.Byte(r.U8(l.customUnitText + i));
    unitBlock.Float(r.F32(l.customUnitFactor)).Byte(r.U8(f.customUnitFlag));
    if (Send(238, unitBlock) != 1) return 0;
    if (Send(145, pcore2::SettingWrite(33, r.U8(f.pvOutputMode))) != 1) return 0;
    HartRequest currents;
    // Same order as in FillRecord: alarm high, alarm low, saturation high, saturation low.
    for (int i = 0; i < 4; ++i) currents.Float(r.F32At(l.currents, i));
    return Send(155, currents);
}

int32_t CloneDlg::WriteInformation() {
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const CloneFields& f = fields_;
    // Appends to q itself and also returns a copy of it, which is why the calls for the tag can
    // ignore the result.
    const auto bytes = [&](HartRequest& q, int at, int n) {
        for (int i = 0; i < n; ++i) q.Byte(r.U8(at + i));
        return q;
    };
    HartRequest tag;
    // Tag, descriptor and date share one request of 6 + 12 + 3 = 21 bytes. The texts stay in
    // HART's packed form, in which six bytes hold eight characters.
    bytes(tag, l.tag, 6);
    bytes(tag, l.descriptor, 12);
    bytes(tag, l.date, 3);
    if (Send(18, tag) != 1) return 0;
    const int fan = l.finalAssemblyNumber;
    if (Send(19, HartRequest().Byte(r.U8(fan + 2)).Byte(r.U8(fan + 1)).Byte(r.U8(fan))) != 1) return 0;
    HartRequest message;
    if (Send(17, bytes(message, l.message, 24)) != 1) return 0;
    HartRequest installation;
    // ExplosionProtection, stored at index 2, goes last on the wire. Four zero bytes after it
    // bring the body to eleven.
    for (int i : {0, 1, 3, 4, 5, 6, 2}) installation.Byte(r.U8(f.installation + i));
    for (int i = 0; i < 4; ++i) installation.Byte(0);
    if (Send(129, installation) != 1) return 0;
    HartRequest factory;
    return Send(173, bytes(factory, f.factory, 22));
}

}  // namespace guskv61
