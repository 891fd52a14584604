// The PraxoWD device data: the framework's records with this model's own
// (device variables 3 to 10 of HART 33, the sensor configuration of
// 144/145, the reading of maker 200 selector 1 and the PV offset of maker
// sub-command 0x20), its choice lists, its decoder and the temperature
// conversions of its pages. The device keeps every temperature in degrees
// Celsius; the pages show them in the range unit.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plugincore/hart_variables.h"

namespace praxowd {

using pcore::EnumEntry;
using pcore::HartChoiceVariable;
using pcore::HartVariable;

inline constexpr uint8_t kCmdDeviceVariables = 33;
inline constexpr uint8_t kCmdReadSensor = 144;
inline constexpr uint8_t kCmdWriteSensor = 145;
inline constexpr uint8_t kCmdReading = 200;
inline constexpr uint8_t kCmdKeyState = 244;

// Maker sub-commands of this model beyond the framework's.
inline constexpr uint8_t kSubPvOffset = 0x20;
// Bits of the trim flags: the user trim and the PV offset are applied.
inline constexpr uint8_t kTrimFlagUserTrim = 0x04;
inline constexpr uint8_t kTrimFlagPvOffset = 0x20;
// What a user trim's write and cancel keep of the trim flags.
inline constexpr uint8_t kUserTrimKeepMask = 0xC3;
// What the PV offset's cancel keeps.
inline constexpr uint8_t kPvOffsetKeepMask = 0xDF;
// Bit of the second flag byte: the user trim's collected values fall.
inline constexpr uint8_t kSecondFlagUserTrimFalling = 0x02;

inline constexpr int kUserTrimPoints = 5;

// Temperature unit codes of the range unit list.
inline constexpr uint8_t kUnitDegC = 32;
inline constexpr uint8_t kUnitDegF = 33;
inline constexpr uint8_t kUnitDegR = 34;
inline constexpr uint8_t kUnitKelvin = 35;
inline constexpr uint8_t kUnitMillivolt = 36;
inline constexpr uint8_t kUnitOhm = 37;

// Sensor type codes from this one on are thermocouples and millivolt
// inputs; below it resistance thermometers and resistance inputs.
inline constexpr uint8_t kFirstThermocouple = 128;
inline constexpr bool IsThermocoupleOrMillivolt(uint32_t sensorType) { return sensorType >= kFirstThermocouple; }

class PraxoWDDeviceData : public pcore::HartDeviceData {
public:
    PraxoWDDeviceData() = default;
    // The maker's sensor read (144) besides the shared reads.
    bool OnlyReads(uint8_t command) const override {
        return command == kCmdReadSensor || pcore::HartDeviceData::OnlyReads(command);
    }

    // HART 33 device variables beyond the framework's 4 and 5.
    HartChoiceVariable DeviceVariable3Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable3Value{Records(), pcore::KindFloat, 4};
    HartChoiceVariable DeviceVariable6Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable6Value{Records(), pcore::KindFloat, 4};
    // The sensor value of the user-trim collection (degC).
    HartChoiceVariable DeviceVariable9Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable9Value{Records(), pcore::KindFloat, 4};
    // The reading the PV offset corrects (degC).
    HartChoiceVariable DeviceVariable10Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable DeviceVariable10Value{Records(), pcore::KindFloat, 4};

    // Sensor configuration (144, 145).
    HartChoiceVariable SensorType{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable SensorWiring{Records(), pcore::KindEnumerated, 1};
    HartChoiceVariable ColdJunctionMode{Records(), pcore::KindEnumerated, 1};
    HartVariable LeadResistance{Records(), pcore::KindFloat, 4};

    // Maker 200 selector 1.
    HartChoiceVariable MakerReadingUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable MakerReadingValue{Records(), pcore::KindFloat, 4};

    // Maker sub-command 0x20 (degC).
    HartVariable PvOffsetValue{Records(), pcore::KindFloat, 4};

    // Every record stale but device variable 10, the PV offset and the key
    // states, which the device reports only on request.
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    // From degC into a temperature unit (ConvertFromCelsius).
    void SetUnitFactorFromKpa(uint8_t unitCode) override;
};

// The plug-in's device data (g_DeviceData) as this model's records.
PraxoWDDeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// Choice lists. The codes are fixed; the LIST texts come from the
// dictionary at code 168.
extern const std::array<EnumEntry, 6> kTemperatureUnits;
extern std::array<EnumEntry, 2> g_TransferFunctionList;  // LIST0_0, LIST0_1
extern std::array<EnumEntry, 2> g_WriteProtectList;      // 1 LIST1_0 (on), 0 LIST1_1 (off)
extern std::array<EnumEntry, 3> g_WiringList;            // 2, 3, 4 wires
extern std::array<EnumEntry, 3> g_ColdJunctionList;      // none, external, internal
extern std::array<EnumEntry, 3> g_DisplayVariableList;   // current, percent, PV
extern std::array<EnumEntry, 2> g_FaultCurrentList;      // alarm low, alarm high
extern const std::array<EnumEntry, 5> kDecimalsList;
extern const std::array<EnumEntry, 4> kUserTrimCountList;
extern const std::array<EnumEntry, 64> kPollAddressList;

// The dictionary texts of the LIST entries.
void FillEnumTables();
// The model's part of code 168: list texts, choice tables, maker limits.
void InitialiseModel();

// A degC value in the unit of code (degF, degR, Kelvin; any other code
// unchanged), in double precision, as float.
float ConvertFromCelsius(double celsius, uint32_t unitCode);
// A temperature difference (an offset) in degC in the unit of code: scaled,
// never shifted.
float CelsiusDifferenceIn(double difference, uint32_t unitCode);
// The inverse: a value in the unit of code in degC.
double ConvertToCelsius(double value, uint32_t unitCode);

}  // namespace praxowd
