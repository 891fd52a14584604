// Choice tables and length units.
#include "darvex/tables.h"

#include <algorithm>

#include "darvex/dictionary.h"

namespace darvex {

// In all these tables the order is that of the entries, and the code is what the device stores.
// The two need not agree: in CutOffModeList code 0 stands last, so look up by code and not by
// position.
const std::array<EnumEntry, 2> MeterTypeList = {{{0, u"液位计"}, {1, u"温度"}}};
const std::array<EnumEntry, 2> FlapWiringList = {{{2, u"磁翻板(2线制)"}, {3, u"磁翻板(3线制)"}}};
const std::array<EnumEntry, 4> RtdWiringList = {
    {{1, u"Pt100(3线制)"}, {17, u"Pt100(4线制)"}, {3, u"Pt1000(3线制)"}, {19, u"Pt1000(4线制)"}}};
const std::array<EnumEntry, 5> LengthUnitList = {
    {{49, u"mm"}, {48, u"cm"}, {45, u"m"}, {44, u"feet"}, {47, u"inch"}}};
const std::array<EnumEntry, 3> TempUnitList = {{{32, u"degC"}, {33, u"degF"}, {35, u"degK"}}};
const std::array<EnumEntry, 3> DisplayModeList = {{{0, u"电流值"}, {1, u"百分比"}, {2, u"主变量"}}};
const std::array<EnumEntry, 4> CutOffModeList = {
    {{1, u"0液位点切除"}, {2, u"0%液位点切除"}, {4, u"100%液位点切除"}, {0, u"取消切除"}}};
const std::array<EnumEntry, 4> AlarmCurrentList = {
    {{0, u"下限报警(3.8mA)"}, {1, u"上限报警(22mA)"}, {2, u"下限报警(3.6mA)"}, {3, u"上限报警(22.5mA)"}}};

// Searches at most count entries. A negative count is taken as 0 and one larger than the table as
// its size. A code that is not found gives an empty string.
std::string GetEnumText(std::span<const EnumEntry> table, int32_t count, int32_t code) {
    const size_t n = std::min(table.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        if (table[i].code == code) return FixedText(table[i].Text());
    return {};
}

namespace {

// Millimetres per unit; 0 for a code that is not converted.
double MillimetresPer(int32_t unit) {
    // Only the low 16 bits of the unit decide.
    switch (unit & 0xFFFF) {
    case kUnitFeet: return 304.8;
    case kUnitMetre: return 1000.0;
    case kUnitInch: return 25.4;
    case kUnitCentimetre: return 10.0;
    default: return 0.0;
    }
}

}  // namespace

// Works in double and rounds once at the end: 2 inches give 50.8. Millimetres and unknown units
// come back unchanged.
float LengthToMillimetres(int32_t unit, float value) {
    const double f = MillimetresPer(unit);
    return f == 0.0 ? value : static_cast<float>(static_cast<double>(value) * f);
}

float MillimetresToLength(int32_t unit, float millimetres) {
    // The factor 0 must be caught before the division; the value is then returned as it is, as in
    // LengthToMillimetres.
    const double f = MillimetresPer(unit);
    return f == 0.0 ? millimetres : static_cast<float>(static_cast<double>(millimetres) / f);
}

}  // namespace darvex
