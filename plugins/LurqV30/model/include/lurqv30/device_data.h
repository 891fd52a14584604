// The LurqV30 device data: PraxoT2V0B's records and decoder for a
// transmitter whose primary value is a length. The device holds the PV, the
// sensor limits, every trim and the standard, reference and collected
// pressures of its tables in millimetres; the pages show and accept them in
// the range unit (mm, cm, m, feet, inch or the special unit) through
// ConvertToDisplayUnit / ConvertFromDisplayUnit.
//
// Beside PraxoT2V0B's decoder this model has no alarm and saturation
// currents (155, 189), no option flags (184, 185), no sensor front end
// (0x40 to 0x44), no temperature-sensor source (0x0F) and no pressure
// direction (0xC0); HART 33 fills device variables 0 to 4 only, and every
// record goes stale at once. Its tables hold 15 linearisation points, 5
// user-trim points and a 7 x 3 compensation grid.
//
// Records of the model by the names the pages know them (members of the
// shared record set unless named here):
//   sensorReading / sensorReadingUnit     DevVar4Value / DevVar4Unit (HART 33 code 4)
//   userTrimReading(Unit)                 Selector1Value / Selector1Unit (maker 200 sub-code 1)
//   sensorTrimReading                     MeasuredValue (maker 200 sub-code 3)
//   collectTemperature(Unit)              SensorTempReading / SensorTempReadingUnit (200 sub-code 4)
//   collectPressure(Unit)                 PressureReading / PressureReadingUnit (200 sub-code 4)
//   faultCurrentLevel                     FaultCurrentDirection (162, 163)
//   lcdFirst/SecondVariable, ...Decimals  LcdVariable1/2, LcdDecimals1/2 (164, 165)
//   customUnitText, customUnitFactor      LcdUnitCode, LcdUnitFactor (238, 239)
//   cmd238Byte11, cmd238Float12           LcdUnitByte, LcdUnitValue2
//   keyStateS, keyStateM, keyStateZ       KeyState1, KeyState2, KeyState3 (244)
//   trimFlags, extraFlags                 TrimFlags, TrimDirectionFlags (0x00)
//   lineTrimCollected / lineTrimStandard  LineTrimCollected / LineTrimReference (0x04)
//   userTrimCollected / userTrimReference UserTrimValueA / UserTrimValueB (0x05)
//   tempCollected / tempReference         TempCompTemperatureA / TempCompTemperatureB (0x0B)
//   pressReference, pressCollected[t][p]  TempCompPressureReference, TempCompCell(t, p) (0x0C, 0x0D)
//   zeroTrimValue                         ZeroShiftValue (0x09)
//   cutoffMode, cutoffValue               CutoffMode, CutoffValue (0x0A)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/maker_commands.h"
#include "praxot2v0b/device_data.h"

namespace lurqv30 {

inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 5;
inline constexpr int kTempPoints = 7;
inline constexpr int kPressurePoints = 3;

// HART length units of the range and their size in millimetres.
inline constexpr uint8_t kUnitFeet = 44;
inline constexpr uint8_t kUnitMetre = 45;
inline constexpr uint8_t kUnitInch = 47;
inline constexpr uint8_t kUnitCentimetre = 48;
inline constexpr uint8_t kUnitMillimetre = 49;
// The model's special unit: values in it are the device's own (mm).
inline constexpr uint8_t kUnitSpecial = 249;

// The device variables HART 33 reports.
inline constexpr uint8_t kVarLoopCurrent = 0;
inline constexpr uint8_t kVarPercent = 1;
inline constexpr uint8_t kVarPv = 2;
inline constexpr uint8_t kVarSensorTemperature = 3;
inline constexpr uint8_t kVarSensorReading = 4;

// The length of the custom LCD unit (symbols of CustomUnitCode).
inline constexpr int kCustomUnitLength = praxot2v0b::kLcdUnitLength;

class LurqV30DeviceData : public praxot2v0b::PraxoT2V0BDeviceData {
public:
    LurqV30DeviceData() : PraxoT2V0BDeviceData(false) { hasSensorFrontEnd = false; }

    // Every record stale, none kept.
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    // The length of a unit code in mm (ConversionFactor = 1 / that): the
    // model's "base unit" is the millimetre, so that the shared pages that
    // convert through the unit factor show lengths in the range unit.
    void SetUnitFactorFromKpa(uint8_t unitCode) override;
};

// The plug-in's device data (g_DeviceVariables) as this model's records.
LurqV30DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// Millimetres per unit of a HART length unit code: 304.8 (feet), 1000
// (metre), 25.4 (inch), 10 (centimetre); 1 for every other code (mm, the
// special unit, anything unknown: values stay as they are).
double MillimetresPerUnit(uint8_t unitCode);
// A length in mm into the unit, and a length in the unit into mm (double
// arithmetic, float result).
float ConvertToDisplayUnit(double millimetres, uint8_t unitCode);
float ConvertFromDisplayUnit(double value, uint8_t unitCode);

// The lists of this model. The length units (texts built in) are bound to
// the PV, range and sensor-limit units; their texts replace the HART unit
// table's for the same codes.
extern const std::array<pcore::EnumEntry, 6> kLengthUnitList;
// The transfer function: linear only (LIST2_0).
extern std::array<pcore::EnumEntry, 1> g_TransferFunctions;

// The getters of the pages: the device's mm values in the unit of
// RangeUnit (the linearisation's collected value as stored: it is the
// sensor reading the popup took, in that reading's own unit). Each returns
// 1; a row of the compensation other than 0 gives zeros.
int32_t GetLineTrimPoint(int index, float& collected, float& standard);
int32_t GetUserTrimPoint(int index, float& collected, float& reference);
int32_t GetLowerTrimValues(float& value1, float& value2);
int32_t GetUpperTrimValues(float& value1, float& value2);
int32_t GetZeroTrimValue(float& value);
int32_t GetTempTrimRowValues(int row, std::array<float, 3>& pressures);
int32_t GetTempTrimCellValues(int temperature, int row, std::array<float, 3>& pressures);

// The custom LCD unit as text: each of the 5 symbol codes of customUnitText
// as one character ("A" to "Z" 0 to 25, space 26, "/" 27, "2" 28, "4" 29,
// "3" 30, any other code + 65), all five kept (UTF-8).
std::string DecodeCustomUnitText(const LurqV30DeviceData& data = Data());

// Byte 12 of the custom-unit write (HART 238): the integer part of
// cmd238Float12 as one byte; a value that is no number or lies beyond an
// int gives 0.
uint8_t Cmd238Byte12(float value);
// The 16 data bytes of HART 238: the guard, the 5 symbol codes, the factor,
// cmd238Byte11, Cmd238Byte12 of cmd238Float12 and three zero bytes.
pcore::HartRequest CustomUnitWriteRequest(std::span<const uint8_t, kCustomUnitLength> codes, float factor,
                                          uint8_t byte11, float float12);

// The monotonic test of the table writers: +1 increasing, -1 decreasing, 0
// failed (equal neighbours, a change of direction, or no direction at all:
// a pair with a NaN sets none). One value counts as increasing.
int MonotonicDirection(std::span<const float> values);

// The maker limits: 15 linearisation and 5 user-trim points, a 7 x 3 grid.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise).
void InitialiseModel();

}  // namespace lurqv30
