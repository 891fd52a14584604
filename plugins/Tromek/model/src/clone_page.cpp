/*
 * Copies a transmitter's settings into a byte record and sends such a record to a device, one
 * group of settings at a time. On a read, ReadGroup sends the HART commands of a group, the
 * decoded replies are held in the object behind Data(), and FillRecord copies them to fixed
 * offsets. On a write, WriteGroup builds requests from those same offsets. Maker settings travel
 * as sub-commands, written with command 201 and read with 202. The step counts in the model have
 * to agree with the transactions the group methods send.
 */
#include "tromek/clone_page.h"

#include <algorithm>
#include <array>

#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore2/level_pages.h"
#include "tromek/device_data.h"
#include "tromek/requests.h"

namespace tromek {

using pcore::HartRequest;
using pcore::MakerRequestFrame;

namespace {

// The record keeps the selection bytes as displacer, range, calibration,
// basic, information, maintenance.
constexpr int kSelectionOrder[pcore::kCloneGroupCount] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

// Byte offsets into the record, so moving one changes the format of saved records. Neighbouring
// fields fit without gaps: tag, descriptor and message take the packed HART sizes of 6, 12 and 24
// bytes (60, 66, 78, then date at 102). Each trim table has room for eleven 4-byte floats: 200 +
// 44 = 244, and 244 + 44 = 288, where trimFlags2 stands.
const pcore::CloneRecordLayout kCloneLayout = {
    .size = 324,
    .saveTime = 0,
    .exactFileLength = true,
    .groupSelected = 7,
    .groupSelectedOrder = kSelectionOrder,
    .manufacturerId = 14,
    .deviceType = 16,
    .deviceId = 20,
    .subVersion = 24,
    .softwareRevision = 25,
    .embeddedVersion = 26,
    .sensorSerial = 56,
    .transferFunction = 36,
    .rangeUnit = 37,
    .upperRangeValue = 40,
    .lowerRangeValue = 44,
    .damping = 48,
    .finalAssemblyNumber = 52,
    .tag = 60,
    .descriptor = 66,
    .message = 78,
    .date = 102,
    .upperSensorLimit = 108,
    .lowerSensorLimit = 112,
    .faultCurrentMode = 28,
    .trimFlags = 289,
    .trimFlags2 = 288,
    .userTrimCount = 196,
    .userTrimFirst = 200,
    .userTrimSecond = 244,
    .userTrimPoints = static_cast<int>(kUserTrimPoints),
};

const CloneFields kCloneFields{};

// Each column is one group in the order of the step tables below, range first. Six columns are in
// use and the other four are filled with 0, empty text or nullptr. The first two CLONE_NOT_READ
// keys are crossed, S1 before S0, because range stands ahead of the displacer here.
const pcore::CloneGroupTable kCloneGroups = {
    {19073, 13002, 13005, 13008, 13007, 13009, 0, 0, 0, 0},
    {17080, 17081, 17084, 17085, 17086, 17087, 0, 0, 0, 0},
    {13046, 13045, 13049, 13050, 13051, 13052, 0, 0, 0, 0},
    {13054, 13053, 13057, 13058, 13059, 13060, 0, 0, 0, 0},
    {13062, 13061, 13065, 13066, 13067, 13068, 0, 0, 0, 0},
    {"RANGE", "SENSOR", "USERTRIM", "BASIC", "INFORMATION", "MAINTENCEINFO", "", "", "", ""},
    {"CLONE_NOT_READ_S1", "CLONE_NOT_READ_S0", "CLONE_NOT_READ_S2", "CLONE_NOT_READ_S3", "CLONE_NOT_READ_S4",
     "CLONE_NOT_READ_S5", "", "", "", ""},
    {"量程设置", "浮筒参数", "浮筒校准", "基本设置", "仪表信息", "维护信息", "", "", "", ""},
    {"CLONE_GROUP_S0", "CLONE_GROUP_S1", "CLONE_GROUP_S2", "CLONE_GROUP_S3", "CLONE_GROUP_S4", "CLONE_GROUP_S5",
     nullptr, nullptr, nullptr, nullptr},
    2016,
};

namespace {

// Per group: transactions of the read and of the write; the identity, the
// trim state and the maker version before the groups.
constexpr std::array<int, kCloneGroupCount> kReadSteps = {2, 10, 14, 5, 3, 2};
// These have to follow the write methods. Calibration sends 4 requests before the points, 11
// points and 4 after them, 19 in all; basic sends 4 and then 3, which makes 7.
constexpr std::array<int, kCloneGroupCount> kWriteSteps = {3, 9, 19, 7, 3, 2};
constexpr pcore::FixedCloneSteps kSteps{kReadSteps, kWriteSteps, {}};

// The model holds the addresses of kCloneLayout, kCloneGroups and kSteps rather than copies, so
// these must remain objects of static storage.
pcore::CloneModel MakeCloneModel() {
    pcore::CloneModel m{"Tromek_CONFIG", "Tromek_%d", &kCloneLayout};
    m.groupCount = kCloneGroupCount;
    m.groups = &kCloneGroups;
    m.readsDensity = false;
    m.readsTableCounts = false;
    m.rangeWritesLimits = false;
    // Equal to the range entry of kWriteSteps; change both together.
    m.rangeWriteSteps = 3;
    // HART commands 18 (tag, descriptor, date), 19 (final assembly number) and 17 (message); three
    // commands, as the information entry of kWriteSteps says.
    m.informationOrder = {18, 19, 17, 0, 0};
    m.sessionReadsMustPass = true;
    m.entryReadsIdentityOnly = true;
    m.fixedSteps = &kSteps;
    return m;
}


// The range units a record may have to pass ValidateRecord. The list is an explicit set and not a
// span of codes: 46 lies between 45 and 47 and is refused.
constexpr uint8_t kLengthUnits[] = {45, 48, 49, 44, 47};

// The unit codes that stand before the values on the wire (the record's
// own unit bytes are not sent).
constexpr uint8_t kUnitCm = 48, kUnitGPerCm3 = 91, kUnitDegC = 32, kUnitPercent = 57, kUnitKpa = 12;

constexpr uint8_t kUserTrimBit = 0x04;
// Used as an AND mask: 0xC3 is 1100 0011, so bits 0, 1, 6 and 7 stay as they are while bits 2 to
// 5, kUserTrimBit among them, become 0.
constexpr uint8_t kKeptTrimBits = 0xC3;  // the trims a user calibration clears
constexpr uint8_t kFallingBit = 0x02;    // FunctionFlags: the collected values fall
// Sent by WriteCalibration after the points and the flag bytes have gone out, and before
// kEndSequence.
constexpr uint8_t kStoreUserTrim = 0xFB;

// The argument stays 0 except for kUserPoint, where it is the index of the trim point wanted.
HartRequest MakerRead(uint8_t sub, uint8_t argument = 0) { return MakerRequestFrame::Read(sub, argument); }

// Keeps the low 8 bits of the value; anything above them is dropped.
uint8_t U8Of(const pcore::HartVariable& v) { return static_cast<uint8_t>(v.UInt()); }

// A flag byte of the target with one bit as the record has it.
uint8_t WithBitOf(uint8_t target, uint8_t record, uint8_t bit) {
    // Example with bit 0x02: target 0x05 and record 0x02 give 0x07, target 0x07 and record 0x00
    // give 0x05. The record's other bits have no effect.
    return static_cast<uint8_t>((target & ~bit) | (record & bit));
}

}  // namespace

const pcore::CloneModel kCloneModel = MakeCloneModel();

bool IsCloneRangeUnit(uint8_t unit) {
    return std::find(std::begin(kLengthUnits), std::end(kLengthUnits), unit) != std::end(kLengthUnits);
}

plat::DialogTemplate CloneDlg::Template() { return pcore::CCloneDlg::Template(kCloneGroups, kCloneGroupCount); }

// A record with a range unit outside kLengthUnits is refused: the operator gets a message with the
// unit code and the result is false. The record itself is not altered.
bool CloneDlg::ValidateRecord() {
    const uint8_t unit = record_.U8(model_.layout->rangeUnit);
    if (IsCloneRangeUnit(unit)) return true;
    plat::MessageBox(m_hWnd, plat::SafeFormat(pcore::GetDictText("CLONE_MSG_UNIT"), static_cast<int>(unit)),
                     pcore::GetDictText("error"), pcore::kErrorBox);
    return false;
}

// ---------------------------------------------------------------------------
// Read

int32_t CloneDlg::ReadGroup(int group) {
    using namespace makersub;
    // Stands for a request without data bytes. Each case below gives 1 when its whole group went
    // through and 0 for an unknown group or a failed calibration step.
    const HartRequest none;
    switch (group) {
    // HART 14 answers with the sensor limits and 15 with the range values, their unit and the
    // damping.
    case kCloneGroupRange: return SendAll({{14, none}, {15, none}});
    case kCloneGroupDisplacer:
        // Ten reads, the number kReadSteps has for this group; a read added here needs that count
        // raised too.
        return SendAll({{202, MakerRead(kLowTempCoefficient)},
                        {202, MakerRead(kHighTempCoefficient)},
                        {144, none},
                        {202, MakerRead(kCalibratedG)},
                        {202, MakerRead(kMaterial)},
                        {202, MakerRead(kWeights)},
                        {202, MakerRead(kDesignDensities)},
                        {202, MakerRead(kTubeTemperature)},
                        {202, MakerRead(kTubeTempMode)},
                        {202, MakerRead(kSub1A)}});
    case kCloneGroupCalibration:
        // Three reads and then one for each trim point: 3 + 11 = 14 in kReadSteps. The first read
        // that fails ends the group with 0, and the remaining points are not asked for.
        if (SendAll({{15, none}, {202, MakerRead(kTrimFlags)}, {202, MakerRead(kPointCount)}}) != 1) return 0;
        for (uint8_t i = 0; i < kUserTrimPoints; ++i)
            if (Send(202, MakerRead(kUserPoint, i)) != 1) return 0;
        return 1;
    case kCloneGroupBasic:
        // Command 15 is sent here as well because it brings the damping that WriteBasic sends back
        // with command 34, so the group does not rely on range having been read.
        return SendAll({{15, none}, {162, none}, {164, none}, {202, MakerRead(kTrimFlags)}, {202, MakerRead(kCutoffValue)}});
    case kCloneGroupInformation: return SendAll({{12, none}, {13, none}, {16, none}});
    case kCloneGroupMaintenance: return SendAll({{128, none}, {172, none}});
    default: return 0;
    }
}

// The base class fills its part of the record first, then the values particular to this
// transmitter are stored at the offsets in fields_. The values come from what the last reads
// decoded; nothing is sent from here.
void CloneDlg::FillRecord() {
    pcore::CCloneDlg::FillRecord();
    const TromekDeviceData& d = Data();
    const CloneFields& f = fields_;
    pcore::CloneRecord& r = record_;
    const auto u8 = [&](int at, const pcore::HartVariable& v) { r.SetU8(at, U8Of(v)); };
    const auto f32 = [&](int at, const pcore::HartVariable& v) { r.SetF32(at, v.Float()); };

    u8(f.writeProtect, d.WriteProtect);
    // A HART sensor serial number has 3 bytes while the field has 4, so the top byte is stored as
    // 0: 0x01234567 becomes 0x00234567.
    r.SetU32(f.sensorSerialFirst, d.SensorSerialNumber.UInt() & 0xFFFFFF);
    u8(f.lcdDisplayMode, d.LcdDisplayMode);
    f32(f.lowTempCoefficient, d.LowTempCoefficient);
    f32(f.highTempCoefficient, d.HighTempCoefficient);
    u8(f.heightUnit, d.DisplacerHeightUnit);
    f32(f.height, d.DisplacerHeight);
    u8(f.measurementType, d.MeasurementType);
    u8(f.lightUnit, d.LightDensityUnit);
    f32(f.workingLight, d.WorkingLightDensity);
    u8(f.heavyUnit, d.HeavyDensityUnit);
    f32(f.workingHeavy, d.WorkingHeavyDensity);
    f32(f.designLight, d.DesignLightDensity);
    f32(f.designHeavy, d.DesignHeavyDensity);
    f32(f.calibratedG, d.CalibratedGValue);
    u8(f.tubeTempMode, d.TorqueTubeTempMode);
    f32(f.zeroWeight, d.ZeroWeight);
    f32(f.fullScaleWeight, d.FullScaleWeight);
    u8(f.material, d.TorqueTubeMaterial);
    f32(f.inputG, d.InputGValue);
    f32(f.tubeTemperature, d.TorqueTubeTemperature);
    const pcore::HartVariable* construction[] = {&d.InstallationForm,      &d.NominalPressure,
                                                 &d.MediumTemperature,     &d.ConnectionType,
                                                 &d.MeasuringTubeMaterial, &d.MeasuringTubeType,
                                                 &d.ExplosionProtection};
    // Seven bytes in a row, in the order of the command 128 reply. WriteMaintenance sends them as
    // one block, so reordering the array would put values in the wrong wire positions.
    for (int i = 0; i < 7; ++i) u8(f.construction + i, *construction[i]);
    // Starts a block of 22 bytes that command 173 sends whole: 8 of the inspector's text at 0, six
    // date bytes at 8 to 13, and 8 of the displacer number at 14 to 21.
    r.SetBytes(f.maintenance, d.Inspector.TextBytes(), 8);
    const pcore::HartVariable* dates[] = {&d.FactoryDateYear, &d.FactoryDateMonth, &d.FactoryDateDay,
                                          &d.InstallDateYear, &d.InstallDateMonth, &d.InstallDateDay};
    for (int i = 0; i < 6; ++i) u8(f.maintenance + 8 + i, *dates[i]);
    r.SetBytes(f.maintenance + 14, d.DisplacerNumber.TextBytes(), 8);
    f32(f.cutoffValue, d.SmallSignalCutoff);
}

// ---------------------------------------------------------------------------
// Write

int32_t CloneDlg::WriteGroup(int group) {
    // Gives 1 for a group fully written; an unknown group gives 0, the same as a failed step.
    switch (group) {
    case kCloneGroupRange: return WriteRangeStep();
    case kCloneGroupDisplacer: return WriteDisplacer();
    case kCloneGroupCalibration: return WriteCalibration();
    case kCloneGroupBasic: return WriteBasic();
    case kCloneGroupInformation: return WriteInformationStep();
    case kCloneGroupMaintenance: return WriteMaintenance();
    default: return 0;
    }
}

int32_t CloneDlg::WriteDisplacer() {
    using namespace makersub;
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = fields_;
    // After the guard prefix come three pairs of unit byte and float and then the type, 3 * 5 + 1
    // = 16 bytes, in the order the table for command 144 describes. The units are constants, and
    // the values are sent as stored without conversion.
    const HartRequest block = pcore2::Guarded()
                                  .Byte(kUnitCm)
                                  .Float(r.F32(f.height))
                                  .Byte(kUnitGPerCm3)
                                  .Float(r.F32(f.workingLight))
                                  .Byte(kUnitGPerCm3)
                                  .Float(r.F32(f.workingHeavy))
                                  .Byte(r.U8(f.measurementType));
    // Each inner pair is a tag byte and its float, which puts the floats 5 bytes apart. That is
    // why kMaterial needs two pairs with 0.0 ahead of the input G value: it belongs in the third
    // place.
    return SendAll({
        {201, MakerFloats(kLowTempCoefficient, 0, {{{0, r.F32(f.lowTempCoefficient)}}})},
        {201, MakerFloats(kHighTempCoefficient, 0, {{{0, r.F32(f.highTempCoefficient)}}})},
        {145, block},
        {201, MakerFloats(kDesignDensities, 0,
                          {{{kUnitGPerCm3, r.F32(f.designLight)}, {kUnitGPerCm3, r.F32(f.designHeavy)}, {kUnitGPerCm3, 0.0f}}})},
        {201, MakerFloats(kWeights, 0, {{{1, r.F32(f.zeroWeight)}, {2, r.F32(f.fullScaleWeight)}}})},
        {201, MakerFloats(kMaterial, r.U8(f.material), {{{1, 0.0f}, {2, 0.0f}, {3, r.F32(f.inputG)}}})},
        {201, MakerFloats(kCalibratedG, 0, {{{0, r.F32(f.calibratedG)}}})},
        {201, MakerFloats(kTubeTempMode, r.U8(f.tubeTempMode), {})},
        {201, MakerFloats(kTubeTemperature, 0, {{{kUnitDegC, r.F32(f.tubeTemperature)}}})},
    });
}

// Clears the trims in effect, loads the point count and the points, and only then turns the user
// trim on and stores it. A step that fails ends the method with 0, and the steps already sent are
// not undone.
int32_t CloneDlg::WriteCalibration() {
    using namespace makersub;
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const TromekDeviceData& d = Data();
    // The target's flags as its read just gave them.
    const auto flags = [&](uint8_t trim, uint8_t function) { return MakerFloats(kTrimFlags, trim, {}, function); };
    if (Send(201, MakerFloats(kCalibratedG, 0, {{{0, r.F32(fields_.calibratedG)}}})) != 1) return 0;
    // The flags must come from the device being written, since the next request sends both bytes
    // whole and would otherwise overwrite bits with stale ones.
    if (Send(202, MakerRead(kTrimFlags)) != 1) return 0;
    // With trim flags of 0x47 this sends 0x47 & 0xC3 = 0x43, so the user trim is off while its
    // points are replaced. The function byte goes back as read.
    if (Send(201, flags(U8Of(d.TrimFlags) & kKeptTrimBits, U8Of(d.FunctionFlags))) != 1) return 0;
    if (Send(201, MakerFloats(kPointCount, r.U8(l.userTrimCount), {})) != 1) return 0;
    // Sends the full table whatever the point count sent above is, so the number of transactions
    // stays fixed as kWriteSteps expects.
    for (int i = 0; i < l.userTrimPoints; ++i) {
        const HartRequest point = MakerFloats(
            kUserPoint, static_cast<uint8_t>(i),
            {{{kUnitKpa, r.F32At(l.userTrimFirst, i)}, {kUnitKpa, r.F32At(l.userTrimSecond, i)}, {kUnitKpa, 0.0f}}});
        if (Send(201, point) != 1) return 0;
    }
    // A second read, so that the final flags build on the state after the clearing and not on the
    // bytes fetched before it.
    if (Send(202, MakerRead(kTrimFlags)) != 1) return 0;
    // Takes the falling bit alone from the record; the other function bits remain those of the
    // target.
    const uint8_t function = WithBitOf(U8Of(d.FunctionFlags), r.U8(l.trimFlags2), kFallingBit);
    // Sets bit 2, so 0x43 becomes 0x47. Storing must follow the flags and the points, and
    // kEndSequence closes the series.
    return SendAll({{201, flags(static_cast<uint8_t>(U8Of(d.TrimFlags) | kUserTrimBit), function)},
                    {201, MakerRequestFrame::Write(kStoreUserTrim)},
                    {201, MakerRequestFrame::Write(kEndSequence)}});
}

// Sends damping, fault current mode and display mode straight from the record, then reads the
// target's flags, because the cut-off state is one bit in a byte shared with other functions.
int32_t CloneDlg::WriteBasic() {
    using namespace makersub;
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = model_.layout[0];
    const TromekDeviceData& d = Data();
    if (SendAll({{34, HartRequest().Float(r.F32(l.damping))},
                 {163, HartRequest().Byte(r.U8(l.faultCurrentMode))},
                 {165, HartRequest().Byte(r.U8(fields_.lcdDisplayMode)).Byte(0).Byte(0).Byte(0)},
                 {202, MakerRead(kTrimFlags)}}) != 1)
        return 0;
    // Only the cut-off bit is taken from the record, so cloning this group leaves the falling bit
    // and the trim flags of the target as read.
    const uint8_t function = WithBitOf(U8Of(d.FunctionFlags), r.U8(l.trimFlags2), kCutoffStateBit);
    return SendAll({{201, MakerFloats(kTrimFlags, U8Of(d.TrimFlags), {}, function)},
                    {202, MakerRead(kEndSequence)},
                    {201, MakerFloats(kCutoffValue, 0, {{{kUnitPercent, r.F32(fields_.cutoffValue)}}})}});
}

// Sends two blocks, construction data with 129 and maintenance data with 173, each copied byte for
// byte from where FillRecord put it.
int32_t CloneDlg::WriteMaintenance() {
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = fields_;
    HartRequest construction;
    construction.Bytes(r.BytesAt(f.construction, 7));
    // The record holds 7 bytes, but the layout of command 129 has 11, so the last four go out as
    // 0xFF.
    for (int i = 0; i < 4; ++i) construction.Byte(0xFF);
    return SendAll({{129, construction}, {173, HartRequest().Bytes(r.BytesAt(f.maintenance, 22))}});
}

}  // namespace tromek
