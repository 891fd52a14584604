// The level device records and their reply decoder: one table of
// {data offset, record} per command, per device-variable code of command
// 33, per parameter code of 144 / 145 and per maker sub-code of 201 / 202.
#include "plugincore2/level_model.h"

#include <algorithm>
#include <optional>

#include "marbolt/maker_values.h"
#include "plugincore/hart_decoder.h"

namespace pcore2 {

using pcore::HartVariable;
using pcore::detail::ReplyData;

LevelDeviceData::LevelDeviceData() {
    CustomUnitText.size = 5;
    // The service PIN is open until the device says otherwise.
    ServicePinState.SetValue(0);
    ServicePinCode.SetValue(0);
    ServicePinValidity.SetValue(3600);

    const FieldTable magnetBlock = {{2, &MagnetBlockByte2},   {3, &MagnetBlockByte3},   {4, &MagnetNumber},
                                    {5, &NsPolarity},         {6, &SignalThreshold},    {8, &DeadZone},
                                    {10, &FloatInterval},     {12, &MagnetBlockByte12}, {13, &WorkMode},
                                    {15, &MagnetBlockByte15}, {16, &MagnetBlockWord16}, {18, &MagnetBlockWord18},
                                    {20, &MagnetBlockWord20}};
    FieldTable magnetBlockWithHead = {{0, &MagnetBlockByte0}, {1, &MagnetBlockByte1}};
    magnetBlockWithHead.insert(magnetBlockWithHead.end(), magnetBlock.begin(), magnetBlock.end());
    const FieldTable information = {{0, &InstallationMode}, {1, &EngineeringPressure}, {2, &MediumTemperature},
                                    {3, &InterfaceType},    {4, &TubeMaterial},        {5, &TubeType},
                                    {6, &ExplosionProofType}};
    const FieldTable currents = {{0, &HighAlarmCurrent}, {4, &LowAlarmCurrent}, {8, &HighSaturationCurrent},
                                 {12, &LowSaturationCurrent}};
    const FieldTable display = {{0, &Display1Content}, {1, &Display2Content}, {2, &Display1Decimals},
                                {3, &Display2Decimals}};
    const FieldTable factory = {{0, &QcInspector}, {8, &FactoryYear},   {9, &FactoryMonth}, {10, &FactoryDay},
                                {11, &InstallYear}, {12, &InstallMonth}, {13, &InstallDay},  {14, &FloatModel}};
    const FieldTable tag = {{0, &Tag}, {6, &Descriptor}, {18, &Date}};
    commandFields = {
        {1, {{0, &PvUnit}, {1, &PrimaryVariable}}},
        {2, {{0, &LoopCurrent}, {4, &PercentOfRange}}},
        {6, {{0, &PollingAddress}}},
        {7, {{0, &PollingAddress}}},
        {11, {{0, &Tag}}},
        {12, {{0, &Message}}},
        {17, {{0, &Message}}},
        {13, tag},
        {18, tag},
        {14, {{0, &SensorSerialNumber}, {3, &SensorLimitsUnit}, {4, &SensorUpperLimit}, {8, &SensorLowerLimit},
              {12, &SensorMinimumSpan}}},
        {15, {{0, &AlarmSelection}, {1, &TransferFunction}, {2, &PvRangeUnit}, {3, &PvUpperRangeValue},
              {7, &PvLowerRangeValue}, {11, &PvDamping}, {15, &WriteProtect}, {16, &PrivateLabelDistributorCode}}},
        {16, {{0, &FinalAssemblyNumber}}},
        {19, {{0, &FinalAssemblyNumber}}},
        {34, {{0, &PvDamping}}},
        {35, {{0, &PvRangeUnit}, {1, &PvUpperRangeValue}, {5, &PvLowerRangeValue}}},
        {44, {{0, &PvRangeUnit}}},
        {49, {{0, &SensorSerialNumber}}},
        {128, information},
        {129, information},
        {132, {{4, &SensorLimitsUnit}, {5, &SensorUpperLimit}, {9, &SensorLowerLimit}}},
        {146, magnetBlockWithHead},
        {147, magnetBlock},
        {155, currents},
        {189, currents},
        {162, {{0, &AoAlarmDirection}}},
        {163, {{0, &AoAlarmDirection}}},
        {164, display},
        {165, display},
        {172, factory},
        {173, factory},
        {238, {{2, &CustomUnitText}, {7, &CustomUnitFactor}, {11, &CustomUnitBase}}},
        {239, {{1, &CustomUnitText}, {6, &CustomUnitFactor}, {10, &CustomUnitBase}}},
        {244, {{0, &SelfTestStatus0}, {1, &SelfTestStatus1}, {2, &SelfTestStatus2}}},
    };
    deviceVariables = {
        {0, {nullptr, &LoopCurrent}},
        {1, {nullptr, &PercentOfRange}},
        {2, {&PvUnit, &PrimaryVariable}},
        {3, {&TemperatureUnit, &Temperature}},
        {4, {&Float1SensorUnit, &Float1Sensor}},
        {5, {&DeviceVariable5Unit, &DeviceVariable5}},
        {7, {nullptr, &Ch2Current}},
        {8, {nullptr, &Ch2Percent}},
        {9, {&Float2LevelUnit, &Float2Level}},
        {11, {&Float2SensorUnit, &Float2Sensor}},
        {19, {&DeviceVariable19Unit, &DeviceVariable19}},
        {63, {&Float2SignalStrengthUnit, &Float2SignalStrength}},
        {64, {&Float1SignalStrengthUnit, &Float1SignalStrength}},
        {74, {nullptr, &DeviceVariable74}},
    };
    // Offset 1 is the unit byte, 2 the value; the codes that hold a setting
    // in the unit byte store it as the record's value.
    const auto value = [](HartVariable* v) { return FieldTable{{2, v}}; };
    const auto unitAndValue = [](HartVariable* u, HartVariable* v) { return FieldTable{{1, u}, {2, v}}; };
    const auto setting = [](HartVariable* v) { return FieldTable{{1, v}}; };
    parameterFields = {
        {1, value(&BottomOffset)},
        {2, value(&MinimumLevel)},
        {5, value(&Float1LowAlarmLimit)},
        {6, value(&Float1HighAlarmLimit)},
        {7, value(&Float2LowerRangeValue)},
        {8, value(&Float2UpperRangeValue)},
        {9, value(&Float2LowAlarmLimit)},
        {10, value(&Float2HighAlarmLimit)},
        {11, value(&AdditionalOffset)},
        {12, unitAndValue(&TempRangeLowerUnit, &TempRangeLower)},
        {13, unitAndValue(&TempRangeUpperUnit, &TempRangeUpper)},
        {14, unitAndValue(&TempLowAlarmUnit, &TempLowAlarm)},
        {15, unitAndValue(&TempHighAlarmUnit, &TempHighAlarm)},
        {16, unitAndValue(&SoundVelocityTrimUnit, &SoundVelocityTrimCoeff)},
        {31, unitAndValue(&TempOffsetUnit, &TempOffset)},
        {32, setting(&MagnetNumber)},
        {33, setting(&PvOutputMode)},
        {35, setting(&SoundVelocityTrimState)},
        {36, setting(&Ch2OutputSource)},
        {37, setting(&ExternalTemperatureState)},
        {65, {{1, &TempTrimLowSensorUnit}, {2, &TempTrimLowSensor}, {6, &TempTrimLowCalibratedUnit},
              {7, &TempTrimLowCalibrated}}},
        {66, {{1, &TempTrimHighSensorUnit}, {2, &TempTrimHighSensor}, {6, &TempTrimHighCalibratedUnit},
              {7, &TempTrimHighCalibrated}}},
    };
    // Offsets from the first value byte; the user-trim points (0x05) are
    // addressed by their number.
    makerFields = {
        {0x00, {{0, &TrimFlags}, {1, &TrimFlags2}}},
        {0x03, {{0, &UserTrimPointCount}}},
        {0x06, {{3, &LowerTrimValue1}, {8, &LowerTrimValue2}}},
        {0x07, {{3, &UpperTrimValue1}, {8, &UpperTrimValue2}}},
        {0x09, {{3, &ZeroTrimValue1}, {8, &ZeroTrimValue2}}},
    };
    staleExempt = {&TemperatureUnit,       &Temperature,          &DeviceVariable74,
                   &AdditionalOffset,      &TempRangeLowerUnit,   &TempRangeLower,
                   &TempRangeUpperUnit,    &TempRangeUpper,       &TempLowAlarmUnit,
                   &TempLowAlarm,          &TempHighAlarmUnit,    &TempHighAlarm,
                   &SoundVelocityTrimUnit, &SoundVelocityTrimCoeff, &Ch2OutputSource,
                   &ExternalTemperatureState, &MagnetBlockWord16, &MagnetBlockWord18,
                   &MagnetBlockWord20,     &HighAlarmCurrent,     &LowAlarmCurrent,
                   &HighSaturationCurrent, &LowSaturationCurrent, &TrimCollectValue};
}

void LevelDeviceData::MarkAllStale() {
    std::vector<uint8_t> kept;
    kept.reserve(staleExempt.size());
    for (const HartVariable* v : staleExempt) kept.push_back(v->status);
    HartDeviceData::MarkAllStale();
    for (size_t i = 0; i < staleExempt.size(); ++i) staleExempt[i]->status = kept[i];
}

void LevelDeviceData::StoreFields(const FieldTable& fields, const ReplyData& r, size_t base) const {
    for (const Field& f : fields) {
        HartVariable& v = *f.record;
        const size_t at = base + f.offset;
        switch (v.kind) {
        case pcore::KindFloat: r.Float(v, at); break;
        case pcore::KindDate: r.Date(v, at); break;
        case pcore::KindAscii:
        case pcore::KindPackedAscii:
            if (auto* text = dynamic_cast<pcore::HartTextVariable*>(&v)) r.Text(*text, at);
            break;
        default: r.Number(v, at); break;
        }
    }
}

size_t LevelDeviceData::FieldsEnd(const FieldTable& fields, size_t base) {
    size_t end = base;
    for (const Field& f : fields) {
        const HartVariable& v = *f.record;
        const bool text = v.kind == pcore::KindAscii || v.kind == pcore::KindPackedAscii;
        const size_t size = v.kind == pcore::KindFloat  ? 4
                            : v.kind == pcore::KindDate ? 3
                                                        : static_cast<size_t>(std::clamp<int32_t>(
                                                              v.size, 1, text ? pcore::kVariableTextSize : 4));
        end = std::max(end, base + f.offset + size);
    }
    return end;
}

std::optional<uint8_t> LevelDeviceData::CodeAt(const ReplyData& r, size_t at, std::span<const uint8_t> request,
                                               size_t requestAt) {
    if (r.Has(at, 1)) return r.At(at);
    if (requestAt < request.size()) return request[requestAt];
    return std::nullopt;
}

size_t LevelDeviceData::CodeFieldsEnd(const std::map<uint8_t, FieldTable>& tables, std::optional<uint8_t> code,
                                      size_t codeAt, size_t base) {
    const auto found = code ? tables.find(*code) : tables.end();
    return std::max(codeAt + 1, found == tables.end() ? 0 : FieldsEnd(found->second, base));
}

size_t LevelDeviceData::LeastReplyData(uint8_t command, std::span<const uint8_t> request, const ReplyData& r) const {
    // Universal revision 6 on added the analog channel flags to 15.
    constexpr size_t kRevision6Command15 = 18;
    // The revision the host stored at the connect (a record marked stale
    // since keeps it).
    const bool revision6 = UniversalRevision.UInt() >= 6;
    // A model that decodes a command by a table of its own has it checked
    // by that table.
    if (const auto found = commandFields.find(command); found != commandFields.end())
        return std::max(command == 15 && revision6 ? kRevision6Command15 : 0, FieldsEnd(found->second, 0));
    switch (command) {
    case 0: {
        // The identity as its universal revision lays it out (5: 12 bytes,
        // 7: 22); the revision byte at least.
        constexpr size_t kRevisionAt = 4, kRevision5 = 12, kRevision7 = 22;
        const std::optional<uint8_t> revision = CodeAt(r, kRevisionAt, {}, 0);
        return !revision ? kRevisionAt + 1 : *revision == 5 ? kRevision5 : *revision == 7 ? kRevision7 : kRevisionAt + 1;
    }
    case 33: {
        const size_t asked = std::max<size_t>(request.size(), 1);
        return 6 * (answeredSlots ? std::min(asked, answeredSlots) : asked);
    }
    // A read is answered with code, unit and value at least, whatever of
    // them the code's table stores; a write repeats what was written.
    case 144: return std::max<size_t>(6, CodeFieldsEnd(parameterFields, CodeAt(r, 0, request, 0), 0, 0));
    case 145: return CodeFieldsEnd(parameterFields, CodeAt(r, 2, request, 2), 2, 2);
    case 169: {
        // The service PIN's fields follow the form asked for; a one-byte
        // write of the protection is answered with it alone.
        const std::optional<uint8_t> form = CodeAt(r, 1, request, 1);
        if (!form) return 1;
        return *form == 0 ? 4 : *form == 1 ? 8 : 2;
    }
    // The selector, the unit and the value, whichever the selector.
    case 200: return 6;
    case 201:
    case 202: {
        // Both requests hold the guard prefix before the sub-code.
        const size_t sub = command == 201 ? 2 : 0;
        const std::optional<uint8_t> code = CodeAt(r, sub, request, 2);
        if (code == 0x05) return sub + 4 + 5 + 4;
        if (command == 202 && code == marbolt::maker::kVersionQuerySub) return 4;
        const auto& table = command == 201 && !makerWriteFields.empty() ? makerWriteFields : makerFields;
        return CodeFieldsEnd(table, code, sub, sub + 1);
    }
    default: return 0;
    }
}

size_t LevelDeviceData::MakerIndexBytes(uint8_t, uint8_t sub) const { return sub == 0x05 ? 1 : 0; }

pcore::HartDeviceData::RequestCode LevelDeviceData::RequestCodeAt(uint8_t command) const {
    switch (command) {
    case 144:
    case 200: return RequestCode::Echo(0);
    case 145: return RequestCode::Guarded(marbolt::maker::kMakerGuard, 2, 2);
    default: return HartDeviceData::RequestCodeAt(command);
    }
}

void LevelDeviceData::DecodeFourSlots(const ReplyData& r) const {
    std::vector<pcore::DeviceVariableSlot> slots;
    for (const auto& [code, records] : deviceVariables) slots.push_back({code, records.first, records.second});
    pcore::DecodeDeviceVariableSlots(r, slots, answeredSlots ? answeredSlots : SIZE_MAX);
}

void LevelDeviceData::DecodeDeviceVariables(const ReplyData& r) {
    // The slots asked for, each whole; what follows them is ignored.
    constexpr size_t kSlot = 6;
    const size_t count = r.SlotsAsked(kSlot);
    for (size_t at = 0; at < count * kSlot && r.Has(at, kSlot); at += kSlot) {
        const uint8_t code = r.At(at);
        if (code == 65) {
            // The unit byte is the signal status; the four value bytes are
            // single bytes of their own.
            StoreFields({{1, &MagnetBlockByte0}, {2, &DeviceVariable65Byte0}, {3, &DeviceVariable65Byte1},
                         {4, &DeviceVariable65Byte2}, {5, &DeviceVariable65Byte3}},
                        r, at);
            continue;
        }
        const auto found = deviceVariables.find(code);
        if (found == deviceVariables.end()) continue;
        if (found->second.first) StoreFields({{1, found->second.first}}, r, at);
        StoreFields({{2, found->second.second}}, r, at);
    }
}

void LevelDeviceData::DecodeParameter(const ReplyData& r, size_t base, bool isWrite) {
    const auto found = parameterFields.find(r.At(base));
    if (!r.Has(base, 1) || found == parameterFields.end()) return;
    for (const Field& f : found->second) {
        // A write of the sound-velocity coefficient keeps the unit byte.
        if (isWrite && f.record == &SoundVelocityTrimUnit) continue;
        StoreFields({f}, r, base);
    }
}

void LevelDeviceData::DecodeUserTrimPoint(const ReplyData& r, size_t numberAt, size_t valuesAt) {
    if (!r.Has(numberAt, 1)) return;
    const size_t point = r.At(numberAt);
    if (point >= std::min(userTrimPoints, UserTrimValue1.size())) return;
    StoreFields({{valuesAt, &UserTrimValue1[point]}, {valuesAt + 5, &UserTrimValue2[point]}}, r, 0);
}

void LevelDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case 0: HartDeviceData::DecodeCommand(command, r); return;
    case 33: DecodeDeviceVariables(r); return;
    case 144: DecodeParameter(r, 0, false); return;
    case 145: DecodeParameter(r, 2, true); return;
    case 169:
        StoreFields({{0, &WriteProtect}}, r, 0);
        // The service pin's bytes follow only where the device has one.
        if (!r.Holds(1, 1)) return;
        if (r.At(1) == 0) StoreFields({{3, &ServicePinState}}, r, 0);
        else if (r.At(1) == 1) StoreFields({{3, &ServicePinState}, {4, &ServicePinCode}, {6, &ServicePinValidity}}, r, 0);
        return;
    case 200:
        if (r.Has(0, 1) && r.At(0) == 3) StoreFields({{2, &TrimCollectValue}}, r, 0);
        return;
    case 201:
    case 202: {
        // 201 repeats the request (guard prefix, sub-code, values); 202
        // answers with the sub-code and the values.
        const size_t sub = command == 201 ? 2 : 0;
        if (!r.Has(sub, 1)) return;
        const uint8_t code = r.At(sub);
        if (code == 0x05) {
            DecodeUserTrimPoint(r, sub + 1, sub + 4);
            return;
        }
        if (command == 202 && code == marbolt::maker::kVersionQuerySub) {
            StoreFields({{1, &EmbeddedSoftwareVersion}, {2, &SensorVersion}, {3, &SubDeviceId}}, r, 0);
            return;
        }
        const auto& table = command == 201 && !makerWriteFields.empty() ? makerWriteFields : makerFields;
        if (const auto found = table.find(code); found != table.end()) StoreFields(found->second, r, sub + 1);
        return;
    }
    default: break;
    }
    const auto found = commandFields.find(command);
    if (found == commandFields.end()) return;
    StoreFields(found->second, r, 0);
    // The gain mode is the low three bits of its byte.
    if ((command == 146 || command == 147) && r.Holds(14, 1)) Magnification.SetValue(r.At(14) & 7);
}

}  // namespace pcore2
