// The CirnTV70 device data: PraxoT2V0B's records and decoder (PraxoT4's
// HART 33 and 200, the alarm and saturation currents of 155/189) with this
// model's differences: no LCD (164, 165), no custom unit or sensitivity
// (238, 239), command 128 with the eleven installation options only, the
// output rate of sub-command 0x43 beside the other sensor front-end
// sub-commands, and every record going stale at once. Its tables hold 15
// linearisation points, 5 user-trim points and an 8 x 3 compensation grid;
// its 25 range units, unit factors and gain texts are its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "plugincore/maker_commands.h"
#include "praxot2v0b/device_data.h"

namespace cirntv70 {

inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 5;
inline constexpr int kTempPoints = 8;
inline constexpr int kPressurePoints = 3;

// The output rate (maker sub-command 0x43): standard and high speed.
inline constexpr uint8_t kSubOutputRate = 0x43;
inline constexpr uint8_t kRateStandard = 85;
inline constexpr uint8_t kRateHighSpeed = 90;
// The two excitation codes of the constant-current bridge.
inline constexpr uint8_t kExcitation05mA = 18;
inline constexpr uint8_t kExcitation1mA = 36;

class CirnTV70DeviceData : public praxot2v0b::PraxoT2V0BDeviceData {
public:
    // alarmCurrents false: the older firmware without the alarm and
    // saturation currents (155 and 189 store nothing).
    explicit CirnTV70DeviceData(bool alarmCurrents = true) : PraxoT2V0BDeviceData(alarmCurrents) {}

    // Sub-command 0x43: the converter's output rate (85 standard, 90 high).
    pcore::HartChoiceVariable SensorOption{Records(), pcore::KindEnumerated, 1};

    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    void SetUnitFactorFromKpa(uint8_t unitCode) override;
    std::string GainText() const override;
};

// The plug-in's device data (g_DeviceData) as this model's records.
CirnTV70DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The 25 range units of this model; their texts replace those of the HART
// unit table for the same codes.
extern const std::array<pcore::EnumEntry, 25> kRangeUnitList;
// The output rates (LIST6: 85, 90) and the standard rate alone; their texts
// come from the dictionary at initialisation.
extern std::array<pcore::EnumEntry, 2> g_OutputRates;
extern std::array<pcore::EnumEntry, 1> g_OutputRateStandard;
extern const std::array<pcore::EnumEntry, 2> kExcitationCurrents;

// The amplifier gain lists by front end (code: gain step, text: the gain
// and the input range it covers).
std::span<const pcore::EnumEntry> BridgeGains05mA();
std::span<const pcore::EnumEntry> BridgeGains1mA();
std::span<const pcore::EnumEntry> ConstVoltageGains();
std::span<const pcore::EnumEntry> CeramicGains();
std::span<const pcore::EnumEntry> MagnetGains();
// The list the gain of a work mode, excitation kind and excitation code is
// read in.
std::span<const pcore::EnumEntry> GainListFor(uint32_t workMode, uint32_t sensorType, uint32_t excitationCode);
// The gain text of the records: the entry of the gain step in its list, or
// "Error(<step>)" for a step the list does not have.
std::string GetGainText(const pcore::HartDeviceData& data);

// The maker limits: 15 linearisation and 5 user-trim points, an 8 x 3 grid.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise).
void InitialiseModel();

}  // namespace cirntv70
