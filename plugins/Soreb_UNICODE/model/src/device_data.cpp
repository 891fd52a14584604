/*
 * Holds the tables that tie reply bytes of this transmitter to data records, and decodes the
 * commands whose layout differs from the shared level model. The constructor adjusts the inherited
 * tables. DecodeCommand then picks a decoder by command number, and the group commands 144 and 145
 * look up their fields by a code byte inside the reply. LeastReplyData uses the same group tables,
 * so the length check and the decoding stay in step when a table changes.
 */
#include "soreb/device_data.h"

#include <algorithm>
#include <vector>

#include "plugincore/hart_decoder.h"
#include "plugincore/reply_data.h"

namespace soreb {

using pcore::HartVariable;
using pcore::detail::ReplyData;

SorebDeviceData::SorebDeviceData() {
    answeredSlots = 4;
    userTrimPoints = kUserTrimPoints;
    // What this transmitter has not: the magnet block, the alarm currents,
    // the custom unit.
    for (uint8_t c : {146, 147, 155, 189, 238, 239}) commandFields.erase(c);
    commandFields[7] = {{0, &PollingAddress}, {1, &LoopCurrentMode}};
    // A unit byte is followed by a four-byte float, so the second pair starts at 5. The 139 table
    // is this one moved by two: 0, 1, 5, 6 become 2, 3, 7, 8.
    commandFields[138] = {{0, &AlarmUpperLimitUnit}, {1, &AlarmUpperLimit}, {5, &AlarmLowerLimitUnit},
                          {6, &AlarmLowerLimit}};
    // A 139 reply repeats the request's two guard bytes first.
    commandFields[139] = {{2, &AlarmUpperLimitUnit}, {3, &AlarmUpperLimit}, {7, &AlarmLowerLimitUnit},
                          {8, &AlarmLowerLimit}};
    // Variable code to its unit and value records. Codes 0 and 1 have no unit record, and code 3
    // has no entry.
    deviceVariables = {
        {0, {nullptr, &LoopCurrent}},       {1, {nullptr, &PercentOfRange}},    {2, {&PrimaryValueUnit, &PrimaryValue}},
        {4, {&DevVar4Unit, &DevVar4Value}}, {5, {&DevVar5Unit, &DevVar5Value}}, {6, {&DevVar6Unit, &DevVar6Value}},
        {7, {&DevVar7Unit, &DevVar7Value}},
    };
    // Offsets from the sub-code byte of a 144 reply.
    groupReadFields = {
        {group::kLiquid,
         {{1, &MediumType}, {2, &LiquidDensityUnit}, {3, &LiquidDensity}, {7, &FloatDensityUnit}, {8, &FloatDensity}}},
        {group::kGas,
         {{1, &MediumType}, {2, &GasDensityUnit}, {3, &GasDensity}, {7, &GasPressureUnit}, {8, &GasPressure},
          {12, &GasTemperatureUnit}, {13, &GasTemperature}}},
        {group::kLevelDensity, {{1, &LevelDensityUnit}, {2, &LevelLiquidDensity}}},
        {group::kWorkMode, {{1, &WorkMode}}},
        {group::kCalibration, {{1, &CalibrationUnit}, {2, &CalibrationLowerLimit}}},
        {group::kCutoff, {{2, &SmallSignalCutoff}}},
        {group::kAlarmOutput, {{1, &AlarmOutput}}},
        {group::kShift, {{1, &ShiftUnit}, {2, &ShiftValue}}},
        {group::kMedium, {{1, &MediumType}}},
    };
    // A 145 reply echoes the write: the medium groups carry no medium byte,
    // so their values sit one byte earlier.
    groupWriteFields = groupReadFields;
    for (uint8_t medium : {group::kLiquid, group::kGas}) {
        FieldTable fields;
        // The medium record is recognised by its address and dropped, and the rest move down by
        // one. For gas, the density unit goes from 2 to 1 and the temperature from 13 to 12.
        for (const Field& f : groupReadFields[medium])
            if (f.record != &MediumType) fields.push_back({f.offset - 1, f.record});
        groupWriteFields[medium] = fields;
    }
    // Offsets from the first value byte (201: data byte 3, 202: data byte 1).
    makerFields = {
        {makersub::kTrimFlags, {{0, &TrimFlags}, {1, &TrimFlags2}}},
        {makersub::kPointCount, {{0, &UserTrimPointCount}}},
        {makersub::kZeroShift, {{3, &ZeroShift}}},
        {makersub::kFloatMount, {{0, &FloatInstallationForm}}},
        {makersub::kFloatVolume, {{2, &FloatVolumeUnit}, {3, &FloatVolume}}},
        {makersub::kFloatWeight, {{2, &FloatWeightUnit}, {3, &FloatWeight}}},
        {makersub::kDisplayLanguage, {{0, &DisplayLanguage}}},
    };
    staleExempt = {&KeyStates, &KeyTestByte1, &KeyTestByte2, &DisplayLanguage};
    // Identity, PIN and key records do not depend on the work mode, so MarkStaleAfterModeChange
    // leaves their status alone.
    modeChangeExempt = {&ManufacturerId,   &DeviceType,          &RequestPreambles,   &UniversalRevision,
                        &DeviceRevision,   &SoftwareRevision,    &HardwareRevision,   &DeviceFlags,
                        &DeviceId,         &ResponsePreambles,   &MaxDeviceVariables, &ConfigChangeCounter,
                        &ExtendedDeviceStatus, &PrivateLabelDistributor, &DeviceProfile, &MakerInfo0,
                        &MakerInfo2,       &SensorVersion,       &PinState,           &PinCode,
                        &PinValidityTime,  &KeyStates,           &KeyTestByte1,       &KeyTestByte2};
}

// The kept object is not used by name; it works through its lifetime, so it must be made before
// the marking and stay in scope until after it.
void SorebDeviceData::MarkStaleAfterModeChange() {
    const pcore::KeptStatus kept(modeChangeExempt);
    HartDeviceData::MarkAllStale();
}

// The field offsets count from the code byte at codeAt, not from the start of the reply. A reply
// too short to hold the code, or a code without a table entry, stores nothing.
void SorebDeviceData::DecodeGroup(const ReplyData& r, size_t codeAt, bool isWrite) {
    if (!r.Has(codeAt, 1)) return;
    const auto& groups = isWrite ? groupWriteFields : groupReadFields;
    const auto found = groups.find(r.At(codeAt));
    if (found != groups.end()) StoreFields(found->second, r, codeAt);
}

// The length needed depends on the group code, which sits at byte 0 for 144 and at byte 2 for 145,
// after the two leading bytes. Other commands use the inherited rule.
size_t SorebDeviceData::LeastReplyData(uint8_t command, std::span<const uint8_t> request, const ReplyData& r) const {
    if (command != 144 && command != 145) return LevelDeviceData::LeastReplyData(command, request, r);
    const size_t codeAt = command == 145 ? 2 : 0;
    return CodeFieldsEnd(command == 145 ? groupWriteFields : groupReadFields, CodeAt(r, codeAt, request, codeAt),
                         codeAt, codeAt);
}

void SorebDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    if (command > 244) return;
    switch (command) {
    case 33: DecodeFourSlots(r); return;
    case 144: DecodeGroup(r, 0, false); return;
    case 145: DecodeGroup(r, 2, true); return;
    // The first byte selects the layout: 1 brings a unit at byte 1 and a value at byte 2, while 3
    // brings a value at byte 2 and no unit. Other codes store nothing.
    case 200:
        if (r.At(0) == 1 && r.Has(0, 1)) StoreFields({{1, &Cmd200Unit}, {2, &Cmd200Value}}, r, 0);
        else if (r.At(0) == 3 && r.Has(0, 1)) StoreFields({{2, &Cmd200Value3}}, r, 0);
        return;
    default: LevelDeviceData::DecodeCommand(command, r); return;
    }
}

SorebDeviceData& Data() { return pcore::DeviceDataAs<SorebDeviceData>(); }

}  // namespace soreb
