// The capacitive level transmitter's records: the level records of the
// framework under this model's names, and the records only this
// transmitter has (the measured capacitance of device variable 7, the seal
// and construction codes of 128 / 129, the user unit of 238 / 239, the
// samples of 200, the linearisation table and the capacitance points of
// the maker sub-commands 0x02, 0x04, 0x0F and 0x10). The decoder stores
// exactly this model's command layouts: a command, sub-command, argument
// or slot code it does not list stores nothing. Replies reach it only when
// the host accepted them and their response code is not an error, and only
// the fields that lie within the reply's byte count are stored (a short
// 128 reply leaves the range unit and the trim values alone).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "plugincore2/level_model.h"

namespace tavik {

// Maker sub-commands of 201 / 202.
namespace makersub {
inline constexpr uint8_t kTrimFlags = 0x00;
inline constexpr uint8_t kLineTrimPointCount = 0x02;
inline constexpr uint8_t kLineTrimPoint = 0x04;
inline constexpr uint8_t kLowerTrim = 0x06;
inline constexpr uint8_t kUpperTrim = 0x07;
inline constexpr uint8_t kZeroShift = 0x09;
inline constexpr uint8_t kCapTrimPointCount = 0x0F;
inline constexpr uint8_t kCapTrimPoint = 0x10;
inline constexpr uint8_t kServicePin = 0x5A;
inline constexpr uint8_t kStore = 0xFE;
inline constexpr uint8_t kEndSequence = 0xFF;
}  // namespace makersub

// The points of the linearisation table (sub-command 0x04, argument 0 to
// 14) and the capacitance points (sub-command 0x10, argument 0 low, 1 high).
inline constexpr size_t kLineTrimPoints = 15;
inline constexpr uint8_t kCapLowPoint = 0;
inline constexpr uint8_t kCapHighPoint = 1;
// The seal and construction codes of 128 / 129.
inline constexpr size_t kSealInfoCodes = 11;
// The parameter code of the small-signal cut-off (144 / 145).
inline constexpr uint8_t kCutoffParameter = 5;
// The selectors of 200: the trim sample (1) and the migration's reading (3).
inline constexpr uint8_t kSampleTrim = 1;
inline constexpr uint8_t kSampleMigration = 3;
// Device variable codes of 33: the sensor value and the capacitance (pF).
inline constexpr uint8_t kSensorVariable = 4;
inline constexpr uint8_t kCapacitanceVariable = 7;

class TavikDeviceData : public pcore2::LevelDeviceData {
public:
    TavikDeviceData();

    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    // The table and capacitance points of 201 / 202 by their argument; the
    // rest as the framework's.
    size_t LeastReplyData(uint8_t command, std::span<const uint8_t> request,
                          const pcore::detail::ReplyData& r) const override;
    // A table or capacitance point names its argument.
    size_t MakerIndexBytes(uint8_t command, uint8_t sub) const override;

    // The framework's records fill the identity (202 sub-command 0xFF d1
    // and d3; code 145 words 7 and 8), the device variables 4 and 7 of 33,
    // the small-signal cut-off in % (144 / 145 parameter 5) and the
    // self-test keys (244 d0 to d2).

    // Seal and construction codes (128 / 129 d0 to d10), and the further
    // bytes of a 128 reply no page shows.
    std::array<pcore::HartChoiceVariable, kSealInfoCodes> SealInfoByte;
    pcore::HartChoiceVariable Cmd128Byte11{Records(), pcore::KindEnumerated, 1};
    pcore::HartChoiceVariable Cmd128Byte12{Records(), pcore::KindEnumerated, 1};

    // User unit (238 / 239): five coded characters (six bytes copied), the
    // factor, the byte sent back as read, the second value.
    pcore::HartTextVariable& UserUnitText = CustomUnitText;
    pcore::HartVariable& UserUnitValue1 = CustomUnitFactor;
    pcore::HartChoiceVariable& UserUnitByte = CustomUnitBase;
    pcore::HartVariable UserUnitValue2{Records(), pcore::KindFloat, 4};

    // Samples of 200 (selector 1: unit and value; selector 3: value).
    pcore::HartChoiceVariable Cmd200Unit{Records(), pcore::KindEnumerated, 1};
    pcore::HartVariable Cmd200Value{Records(), pcore::KindFloat, 4};
    pcore::HartVariable Cmd200Sub3Value{Records(), pcore::KindFloat, 4};

    // Maker sub-commands: the trim state, the linearisation table, the
    // trims, the zero shift and the capacitance points.
    pcore::HartChoiceVariable LineTrimPointCount{Records(), pcore::KindEnumerated, 1};
    pcore::HartFloatArray<kLineTrimPoints> LineTrimValue1;
    pcore::HartFloatArray<kLineTrimPoints> LineTrimValue2;
    pcore::HartVariable& ZeroTrimValue = ZeroTrimValue1;
    pcore::HartVariable CapTrimPointCount{Records(), pcore::KindUnsigned, 1};
    pcore::HartVariable CapLowCollected{Records(), pcore::KindFloat, 4};
    pcore::HartVariable CapLowStandard{Records(), pcore::KindFloat, 4};
    pcore::HartVariable CapHighCollected{Records(), pcore::KindFloat, 4};
    pcore::HartVariable CapHighStandard{Records(), pcore::KindFloat, 4};

private:
    void DecodeMaker(uint8_t command, const pcore::detail::ReplyData& r);
    // The records of a 201 / 202 point sub-code's argument (from the first
    // value byte); none for another sub-code, empty for an argument out of
    // range.
    std::optional<FieldTable> PointFields(uint8_t sub, uint8_t argument) const;
};

// The plug-in's records (g_DeviceData).
TavikDeviceData& Data();

}  // namespace tavik
