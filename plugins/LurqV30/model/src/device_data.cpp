/*
 * Keeps the LurqV30's device values, decodes its replies and converts its lengths. Lengths are
 * held in millimetres and stay so; the getters convert a copy into the current range unit each
 * time they are called. DecodeCommand handles the few commands that differ here and leaves the
 * others to PraxoT2V0B's decoder. InitialiseModel must run before the pages rely on the model's
 * limits, unit texts and enum lists, since it sets the shared globals and attaches the lists to
 * the variables.
 */
#include "lurqv30/device_data.h"

#include <cmath>
#include <limits>

#include "marbolt/maker_values.h"
#include "cirntv70/device_data.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/reply_data.h"
#include "praxot4/device_data.h"

namespace lurqv30 {

using pcore::EnumEntry;
using pcore::detail::ReplyData;

const std::array<EnumEntry, 6> kLengthUnitList = {{
    {kUnitMillimetre, u"mm"},
    {kUnitCentimetre, u"cm"},
    {kUnitMetre, u"m"},
    {kUnitFeet, u"feet"},
    {kUnitInch, u"inch"},
    {kUnitSpecial, u"Special"},
}};

std::array<EnumEntry, 1> g_TransferFunctions = {{{0, u"线性"}}};

LurqV30DeviceData& Data() { return pcore::DeviceDataAs<LurqV30DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<LurqV30DeviceData>(); }

void LurqV30DeviceData::MarkAllStale() { HartDeviceData::MarkAllStale(); }

void LurqV30DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    // Device variables 0 to 4; every entry lies whole inside the data.
    case praxot4::kCmdDeviceVariables: {
        // Loop current and percent pass no unit variable; the other three store unit and value
        // together.
        const pcore::DeviceVariableSlot slots[] = {
            {kVarLoopCurrent, nullptr, &LoopCurrent},
            {kVarPercent, nullptr, &PercentOfRange},
            {kVarPv, &PvUnit, &PvValue},
            {kVarSensorTemperature, &SensorTemperatureUnit, &SensorTemperature},
            {kVarSensorReading, &DevVar4Unit, &DevVar4Value},
        };
        pcore::DecodeDeviceVariableSlots(r, slots);
        break;
    }
    // Sent by the clone and the review report; nothing in them is kept.
    case praxot4::kCmdReadOptions:
    // Ends here instead of reaching the base decoder, so a reply to either command changes no
    // variable.
    case praxot4::kCmdWriteOptions: break;
    default: PraxoT2V0BDeviceData::DecodeCommand(command, r); break;
    }
}

void LurqV30DeviceData::SetUnitFactorFromKpa(uint8_t unitCode) {
    ConversionOffset = 0.0;
    // The same ratio as in ConvertToDisplayUnit: metres give 1.0 / 1000.0 = 0.001, which turns
    // 2500 mm into 2.5.
    ConversionFactor = 1.0 / MillimetresPerUnit(unitCode);
}

double MillimetresPerUnit(uint8_t unitCode) {
    switch (unitCode) {
    case kUnitFeet: return 304.8;
    case kUnitMetre: return 1000.0;
    case kUnitInch: return 25.4;
    case kUnitCentimetre: return 10.0;
    // Millimetres, the special unit and any unknown code leave the value as it is, and the divisor
    // is never zero.
    default: return 1.0;
    }
}

float ConvertToDisplayUnit(double millimetres, uint8_t unitCode) {
    return static_cast<float>(millimetres / MillimetresPerUnit(unitCode));
}

// The inverse of ConvertToDisplayUnit: 2 inches become 2 * 25.4 = 50.8 mm. Both calls need the
// same unit code for a value to come back unchanged, apart from float rounding.
float ConvertFromDisplayUnit(double value, uint8_t unitCode) {
    return static_cast<float>(value * MillimetresPerUnit(unitCode));
}

namespace {

uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt()); }
// Takes the range unit at the moment of the call, so after a change of unit the same stored value
// is shown differently without being read again.
float Shown(const pcore::HartVariable& v) { return ConvertToDisplayUnit(v.Float(), RangeUnitCode()); }
bool InTable(int index, int size) { return index >= 0 && index < size; }

}  // namespace

// Returns 1 even for an index outside the table, with both values 0, so the result does not tell a
// caller that the point is missing.
int32_t GetLineTrimPoint(int index, float& collected, float& standard) {
    collected = standard = 0.0f;
    if (!InTable(index, kLinePoints)) return 1;
    const LurqV30DeviceData& d = Data();
    // The collected value is passed on unconverted; only the standard value is a length in the
    // range unit. In GetUserTrimPoint both are converted.
    collected = d.LineTrimCollected[index].Float();
    standard = Shown(d.LineTrimReference[index]);
    return 1;
}

int32_t GetUserTrimPoint(int index, float& collected, float& reference) {
    collected = reference = 0.0f;
    if (!InTable(index, kUserTrimPoints)) return 1;
    const LurqV30DeviceData& d = Data();
    collected = Shown(d.UserTrimValueA[index]);
    reference = Shown(d.UserTrimValueB[index]);
    return 1;
}

int32_t GetLowerTrimValues(float& value1, float& value2) {
    value1 = Shown(Data().LowerTrimValue1);
    value2 = Shown(Data().LowerTrimValue2);
    return 1;
}

int32_t GetUpperTrimValues(float& value1, float& value2) {
    value1 = Shown(Data().UpperTrimValue1);
    value2 = Shown(Data().UpperTrimValue2);
    return 1;
}

int32_t GetZeroTrimValue(float& value) {
    value = Shown(Data().ZeroShiftValue);
    return 1;
}

int32_t GetTempTrimRowValues(int row, std::array<float, 3>& pressures) {
    pressures = {};
    // The pressure references form a single row; any other row gets zeros and still returns 1.
    if (row != 0) return 1;
    for (int p = 0; p < kPressurePoints; ++p) pressures[p] = Shown(Data().TempCompPressureReference[p]);
    return 1;
}

int32_t GetTempTrimCellValues(int temperature, int row, std::array<float, 3>& pressures) {
    pressures = {};
    // The temperature picks the table row here, and row has to be 0 as in GetTempTrimRowValues.
    if (row != 0 || !InTable(temperature, kTempPoints)) return 1;
    for (int p = 0; p < kPressurePoints; ++p) pressures[p] = Shown(Data().TempCompCell(temperature, p));
    return 1;
}

std::string DecodeCustomUnitText(const LurqV30DeviceData& d) {
    // The extra zeroed element ends the string after the last symbol.
    char text[kCustomUnitLength + 1] = {};
    for (int i = 0; i < kCustomUnitLength; ++i) text[i] = praxot2v0b::LcdCodeChar(d.LcdUnitCode.TextBytes()[i]);
    return pcore::AnsiToCString(text);
}

// Drops the fraction and keeps the low eight bits of the whole number: 300.7 becomes 300 and then
// 44, and -1.5 becomes -1 and then 255.
uint8_t Cmd238Byte12(float value) {
    const double whole = std::trunc(static_cast<double>(value));
    // Converting NaN, an infinity or a number beyond int32_t to an integer is undefined in C++, so
    // these give 0.
    if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(whole)));
}

// Lays out the block in the order the device takes it: guard, symbol codes, factor, byte11, one
// byte made from float12, then three zero bytes. The last value is therefore reduced to a byte and
// not sent as a float.
pcore::HartRequest CustomUnitWriteRequest(std::span<const uint8_t, kCustomUnitLength> codes, float factor,
                                          uint8_t byte11, float float12) {
    pcore::HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard);
    q.Bytes(codes);
    q.Float(factor).Byte(byte11).Byte(Cmd238Byte12(float12));
    for (int i = 0; i < 3; ++i) q.Byte(0);
    return q;
}

int MonotonicDirection(std::span<const float> values) {
    return pcore::TableOrder(values.data(), static_cast<int>(values.size()));
}

pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m = cirntv70::MakerConfig();
    // The compensation write clears the flags it holds (read afresh only
    // when it never read them).
    m.tempWriteReadsFlagsFirst = false;
    // A point the device does not take ends a point table's write there.
    m.pointWriteStopsAtFailure = true;
    return pcore::WithTableLimits(m, kLinePoints, kUserTrimPoints, kTempPoints, kPressurePoints);
}

void InitialiseModel() {
    // The family's set-up comes first so that the assignments below have the last word.
    praxot2v0b::InitialiseModel();
    pcore::g_MakerModel = MakerConfig();
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.userTrimRows = kUserTrimPoints;

    // The length units' texts over the HART unit table.
    pcore::CopyUnitTexts(kLengthUnitList);
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    // Replaces the built-in text of the only transfer function with the dictionary entry under
    // LIST2_0.
    pcore::SetEnumEntry(g_TransferFunctions[0], 0, "LIST2_0", lookup);

    LurqV30DeviceData& d = Data();
    // The measured value, the range and the sensor limits choose among the length units, while the
    // temperatures and the other readings use the general HART unit table.
    d.PvUnit.Attach(kLengthUnitList);
    d.RangeUnit.Attach(kLengthUnitList);
    d.SensorLimitsUnit.Attach(kLengthUnitList);
    d.TransferFunction.Attach(g_TransferFunctions);
    d.SensorTemperatureUnit.Attach(pcore::g_HartUnits);
    d.DevVar4Unit.Attach(pcore::g_HartUnits);
    d.Selector1Unit.Attach(pcore::g_HartUnits);
    d.SensorTempReadingUnit.Attach(pcore::g_HartUnits);
    d.PressureReadingUnit.Attach(pcore::g_HartUnits);
    d.FaultCurrentDirection.Attach(pcore::g_List4);
    d.CutoffMode.Attach(praxot4::g_CutoffModes);
    d.LcdDecimals1.Attach(pcore::g_Decimals);
}

}  // namespace lurqv30
