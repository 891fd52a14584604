/*
 * Maps the replies of this device model onto its variables. The constructor fills tables of byte
 * offsets and records; DecodeCommand then picks the table for a command and stores the reply
 * through it. Trim points are the exception: their records depend on an argument in the reply, so
 * PointFields builds their table on demand. LeastReplyData uses the same point tables to set the
 * length such a reply must have, which keeps length check and decoding in step.
 */
#include "tavik/device_data.h"

#include "plugincore/reply_data.h"

namespace tavik {

using pcore::HartVariable;
using pcore::detail::ReplyData;

TavikDeviceData::TavikDeviceData() {
    answeredSlots = 4;
    // Records() receives the addresses of these members, here and for the line trim tables below,
    // so the object must stay where it was built.
    for (pcore::HartChoiceVariable& v : SealInfoByte) {
        v.kind = pcore::KindEnumerated;
        v.size = 1;
        Records()->push_back(&v);
    }
    for (auto* table : {&LineTrimValue1, &LineTrimValue2})
        for (HartVariable& v : *table) Records()->push_back(&v);
    // The user unit's text record copies six bytes.
    UserUnitText.size = 6;
    // No user-trim points (sub-command 0x05 stores nothing here).
    userTrimPoints = 0;

    const FieldTable tag = {{0, &Tag}, {6, &Descriptor}, {18, &Date}};
    const FieldTable display = {{0, &LcdVariable1}, {1, &LcdVariable2}, {2, &LcdDecimals1}, {3, &LcdDecimals2}};
    FieldTable seal;
    for (size_t i = 0; i < kSealInfoCodes; ++i) seal.push_back({i, &SealInfoByte[i]});
    // Command 128 extends a copy, so the table for 129 keeps just the construction codes. The
    // codes fill bytes 0 to 10; the appended offsets start at 11 and would collide if a code were
    // added. The upper trim value at 14 takes four bytes, which puts the lower one at 18.
    FieldTable seal128 = seal;
    seal128.insert(seal128.end(), {{11, &Cmd128Byte11},
                                   {12, &Cmd128Byte12},
                                   {13, &RangeUnit},
                                   {14, &UpperTrimValue2},
                                   {18, &LowerTrimValue2}});
    // Exactly this model's commands; 33, 144 / 145, 169, 200 and 201 / 202
    // are decoded by their codes.
    const FieldTable sensor = commandFields[14];
    const FieldTable range = commandFields[15];
    // Commands that read and write the same data share a layout, such as 13 with 18 and 164 with
    // 165. 238 and 239 do not: each field of 238 lies one byte further on, for instance
    // UserUnitValue1 at 7 instead of 6.
    commandFields = {
        {1, {{0, &PvUnit}, {1, &PvValue}}},
        {2, {{0, &LoopCurrent}, {4, &PercentOfRange}}},
        {6, {{0, &PollingAddress}}},
        {7, {{0, &PollingAddress}, {1, &LoopCurrentMode}}},
        {12, {{0, &Message}}},
        {17, {{0, &Message}}},
        {13, tag},
        {18, tag},
        {14, sensor},
        {15, range},
        {16, {{0, &FinalAssemblyNumber}}},
        {19, {{0, &FinalAssemblyNumber}}},
        {34, {{0, &Damping}}},
        {35, {{0, &RangeUnit}, {1, &UpperRangeValue}, {5, &LowerRangeValue}}},
        {44, {{0, &RangeUnit}}},
        {49, {{0, &SensorSerialNumber}}},
        {128, seal128},
        {129, seal},
        {132, {{4, &SensorLimitUnit}, {5, &UpperSensorLimit}, {9, &LowerSensorLimit}}},
        {162, {{0, &FaultCurrentSelection}}},
        {163, {{0, &FaultCurrentSelection}}},
        {164, display},
        {165, display},
        {238, {{2, &UserUnitText}, {7, &UserUnitValue1}, {11, &UserUnitByte}, {12, &UserUnitValue2}}},
        {239, {{1, &UserUnitText}, {6, &UserUnitValue1}, {10, &UserUnitByte}, {11, &UserUnitValue2}}},
        {244, {{0, &SelfTestKey1}, {1, &SelfTestKey2}, {2, &SelfTestKey3}}},
    };
    // Loop current and percent of range have no unit record, hence the null pointers.
    deviceVariables = {
        {0, {nullptr, &LoopCurrent}},
        {1, {nullptr, &PercentOfRange}},
        {2, {&PvUnit, &PvValue}},
        {kSensorVariable, {&DeviceVariable4Unit, &DeviceVariable4Value}},
        {kCapacitanceVariable, {&DevVar7Unit, &DevVar7Value}},
    };
    // Offsets from the parameter code byte.
    parameterFields = {{kCutoffParameter, {{2, &SmallSignalCutoff}}}};
    // Offsets from the first value byte (201: data byte 3, 202: data byte
    // 1): the argument at 0, the second state byte at 1, the floats at 3
    // and 8. The table points (0x04) and the capacitance points (0x10) are
    // addressed by their argument.
    using namespace makersub;
    makerFields = {
        {kTrimFlags, {{0, &TrimFlags}, {1, &FunctionFlags}}},
        {kLineTrimPointCount, {{0, &LineTrimPointCount}}},
        {kLowerTrim, {{3, &LowerTrimValue1}, {8, &LowerTrimValue2}}},
        {kUpperTrim, {{3, &UpperTrimValue1}, {8, &UpperTrimValue2}}},
        {kZeroShift, {{3, &ZeroTrimValue}}},
        {kCapTrimPointCount, {{0, &CapTrimPointCount}}},
    };
    makerWriteFields.clear();
    // Code 163 marks every record stale but the two bytes no page reads.
    staleExempt = {&Cmd128Byte11, &Cmd128Byte12};
}

// The three kinds of result matter to the callers. No value means the sub-code is not a point and
// the base class takes over; an empty table means a point whose argument is unknown, so nothing is
// stored; otherwise the two records of the point are returned.
std::optional<TavikDeviceData::FieldTable> TavikDeviceData::PointFields(uint8_t sub, uint8_t argument) const {
    // The records are only stored through by the decoder.
    auto& self = const_cast<TavikDeviceData&>(*this);
    switch (sub) {
    case makersub::kLineTrimPoint:
        // Guards the array index below, since the argument comes from the reply or the request.
        if (argument >= kLineTrimPoints) return FieldTable{};
        return FieldTable{{3, &self.LineTrimValue1[argument]}, {8, &self.LineTrimValue2[argument]}};
    case makersub::kCapTrimPoint:
        if (argument == kCapLowPoint) return FieldTable{{3, &self.CapLowCollected}, {8, &self.CapLowStandard}};
        if (argument == kCapHighPoint) return FieldTable{{3, &self.CapHighCollected}, {8, &self.CapHighStandard}};
        return FieldTable{};
    default: return std::nullopt;
    }
}

void TavikDeviceData::DecodeMaker(uint8_t command, const ReplyData& r) {
    // A 201 reply has its sub-code at byte 2 and a 202 reply at byte 0, with the argument right
    // behind. Field offsets count from the argument, so the float at offset 3 is byte 6 of a 201
    // reply and byte 4 of a 202 reply.
    const size_t sub = command == 201 ? 2 : 0;
    const std::optional<FieldTable> point = r.Holds(sub + 1, 1) ? PointFields(r.At(sub), r.At(sub + 1)) : std::nullopt;
    if (point) StoreFields(*point, r, sub + 1);
    else LevelDeviceData::DecodeCommand(command, r);
}

size_t TavikDeviceData::LeastReplyData(uint8_t command, std::span<const uint8_t> request, const ReplyData& r) const {
    if (command != 201 && command != 202) return LevelDeviceData::LeastReplyData(command, request, r);
    // Both requests hold the guard prefix before the sub-code and its
    // argument.
    const size_t sub = command == 201 ? 2 : 0;
    const std::optional<uint8_t> code = CodeAt(r, sub, request, 2), argument = CodeAt(r, sub + 1, request, 3);
    const std::optional<FieldTable> point = code && argument ? PointFields(*code, *argument) : std::nullopt;
    // For a point with four-byte floats at 3 and 8, a 201 reply needs 3 + 8 + 4 = 15 bytes and a
    // 202 reply 1 + 8 + 4 = 13. With an empty table, sub + 2 still covers the sub-code and its
    // argument.
    return point ? std::max(sub + 2, FieldsEnd(*point, sub + 1)) : LevelDeviceData::LeastReplyData(command, request, r);
}

// Must name the same sub-codes as PointFields, whose argument is this one index byte.
size_t TavikDeviceData::MakerIndexBytes(uint8_t command, uint8_t sub) const {
    if (sub == makersub::kLineTrimPoint || sub == makersub::kCapTrimPoint) return 1;
    return LevelDeviceData::MakerIndexBytes(command, sub);
}

void TavikDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case 33: DecodeFourSlots(r); return;
    case 200:
        // The first byte tells which sample the reply holds; a reply with another code, or an
        // empty one, stores nothing.
        if (r.Has(0, 1) && r.At(0) == kSampleTrim) StoreFields({{1, &Cmd200Unit}, {2, &Cmd200Value}}, r, 0);
        else if (r.Has(0, 1) && r.At(0) == kSampleMigration) StoreFields({{2, &Cmd200Sub3Value}}, r, 0);
        return;
    case 201:
    case 202: DecodeMaker(command, r); return;
    // 0 (identity), 144 / 145 (parameter 5) and 169 (service PIN by d1)
    // are the framework's.
    case 0:
    case 144:
    case 145:
    case 169: LevelDeviceData::DecodeCommand(command, r); return;
    default: break;
    }
    // A command without a table is ignored, so supporting a new one takes an entry in
    // commandFields.
    if (const auto found = commandFields.find(command); found != commandFields.end()) StoreFields(found->second, r, 0);
}

TavikDeviceData& Data() { return pcore::DeviceDataAs<TavikDeviceData>(); }

}  // namespace tavik
