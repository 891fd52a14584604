// The choice tables of the pages (codes, names and order as the device
// knows them) and the conversion of lengths between a length unit and
// millimetres.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "plugincore/hart_variables.h"  // EnumEntry

namespace darvex {

using pcore::EnumEntry;

extern const std::array<EnumEntry, 2> MeterTypeList;
extern const std::array<EnumEntry, 2> FlapWiringList;
extern const std::array<EnumEntry, 4> RtdWiringList;
extern const std::array<EnumEntry, 5> LengthUnitList;
extern const std::array<EnumEntry, 3> TempUnitList;
extern const std::array<EnumEntry, 3> DisplayModeList;
extern const std::array<EnumEntry, 4> CutOffModeList;
extern const std::array<EnumEntry, 4> AlarmCurrentList;

// Unit codes.
inline constexpr int32_t kUnitFeet = 44;
inline constexpr int32_t kUnitMetre = 45;
inline constexpr int32_t kUnitInch = 47;
inline constexpr int32_t kUnitCentimetre = 48;
inline constexpr int32_t kUnitMillimetre = 49;
inline constexpr int32_t kUnitCelsius = 32;

// The name of the entry with the code as the screen shows it (the fixed
// Chinese names through the dictionary); empty when none has it.
std::string GetEnumText(std::span<const EnumEntry> table, int32_t count, int32_t code);

// Only the low 16 bits of the unit code count; feet, m, inch and cm are
// converted (in double), any other code leaves the value as it is.
float LengthToMillimetres(int32_t unit, float value);
float MillimetresToLength(int32_t unit, float millimetres);

}  // namespace darvex
