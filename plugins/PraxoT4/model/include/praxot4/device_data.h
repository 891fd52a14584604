// The PraxoT4 device data: the framework's record set plus this model's own
// records (the maker 200 readings, the temperature factors, the option
// flags of 184/185), and its decoder: HART 33 device variables, 128 over 14
// bytes, 184/185, 200 by selector, 238 in two layouts and 239, and the
// maker sub-commands up to 0xC0 (0x08, 0x0A, 0xC0 added, no 0x0F).
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/hart_variables.h"
#include "plugincore/maker_commands.h"

namespace praxot4 {

using pcore::HartChoiceVariable;
using pcore::HartVariable;

// Maker sub-commands of this model beyond the framework's.
inline constexpr uint8_t kSubTempFactors = 0x08;
inline constexpr uint8_t kSubCutoff = 0x0A;
inline constexpr uint8_t kSubPressureDirection = 0xC0;
inline constexpr uint8_t kSubStoreData = pcore::kSubStoreData;

// Selectors of maker command 200.
inline constexpr uint8_t kSelectorPressure = 1;
inline constexpr uint8_t kSelectorMeasured = 3;
inline constexpr uint8_t kSelectorSensor = 4;

inline constexpr uint8_t kCmdDeviceVariables = 33;
inline constexpr uint8_t kCmdReadings = 200;
inline constexpr uint8_t kCmdReadOptions = 184;
inline constexpr uint8_t kCmdWriteOptions = 185;
inline constexpr uint8_t kCmdWriteCustomUnit = 238;
inline constexpr uint8_t kCmdReadCustomUnit = 239;

// Bit of the 184/185 option flags: square-root mode.
inline constexpr uint8_t kOptionSqrtMode = 0x10;
// Bits of the second maker flag byte.
inline constexpr uint8_t kSecondFlagCutoffOn = 0x10;
inline constexpr uint8_t kSecondFlagLcdTemperature = 0x80;
// Bit of the trim flags: the device holds its own temperature factor A.
inline constexpr uint8_t kTrimFlagOwnFactorA = 0x40;

class PraxoT4DeviceData : public pcore::HartDeviceData {
public:
    PraxoT4DeviceData() = default;

    // Maker 200, selector 4: the sensor temperature and the pressure.
    HartChoiceVariable SensorTempReadingUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable SensorTempReading{Records(), pcore::KindFloat, 4};
    HartChoiceVariable PressureReadingUnit{Records(), pcore::KindEnumerated, 1};
    HartVariable PressureReading{Records(), pcore::KindFloat, 4};  // kPa
    // Selector 1: the pressure reading of the user-trim popup.
    HartChoiceVariable Selector1Unit{Records(), pcore::KindEnumerated, 1};
    HartVariable Selector1Value{Records(), pcore::KindFloat, 4};
    // Selector 3: the present measured value.
    HartVariable MeasuredValue{Records(), pcore::KindFloat, 4};

    // Temperature factors A and B (sub-command 0x08).
    HartVariable TempFactorA{Records(), pcore::KindFloat, 4};
    HartVariable TempFactorB{Records(), pcore::KindFloat, 4};
    // Option flags of commands 184 and 185 (bit 4: square-root mode).
    HartVariable OptionFlags{Records(), pcore::KindBitEnumerated, 1};

    // False in a model of this family without a sensor front end: its
    // decoder covers the sub-commands up to 0x0D and the version bytes
    // only, so the replies of 0x40 to 0x44 and 0xC0 store nothing.
    bool hasSensorFrontEnd = true;
    // False in a model without the pressure direction: replies of
    // sub-command 0xC0 store nothing.
    bool hasPressureDirection = true;

    // Every record stale but the second version byte, the loop current mode
    // and the shift value, which the device only reports once.
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void DecodeMakerReply(const pcore::detail::ReplyData& r, size_t base, bool isWrite) override;
    // The readings (200) repeat their selector; the custom unit's write
    // (238) its pattern byte and layout marker, its read (239) neither.
    RequestCode RequestCodeAt(uint8_t command) const override;
    // The maker's readings (200), options and custom unit reads besides the
    // shared reads.
    bool OnlyReads(uint8_t command) const override {
        return command == kCmdReadings || command == kCmdReadOptions || command == kCmdReadCustomUnit ||
               pcore::HartDeviceData::OnlyReads(command);
    }
};

// The plug-in's device data (g_DeviceData) as this model's records: the
// object of a plug-in whose model names PraxoT4DeviceData or a record set
// derived from it.
PraxoT4DeviceData& Data();

// The model's device data object, for PluginModel::deviceData.
pcore::HartDeviceData& ModelDeviceData();

// Choice lists of this model: the cut-off mode without "off" (codes 1, 6,
// 7, keys LIST5_0 to LIST5_2) and the pressure direction with its built-in
// texts in every language.
extern std::array<pcore::EnumEntry, 3> g_CutoffModes;
extern std::array<pcore::EnumEntry, 2> g_PressureDirections;
// The module isolating diaphragm materials of this family: codes 2, 3, 4
// (keys IsolatedMaterial_S0 to _S2), fewer than the framework's list.
extern std::array<pcore::EnumEntry, 3> g_IsolatorMaterials;

// The model's part of code 168: its choice lists, the choice tables of its
// records and the maker limits (PluginModel::initialise).
void InitialiseModel();

// The maker limits of PraxoT4 (15 points, 11 x 15 grid, store 0xFE).
pcore::MakerModelConfig MakerConfig();

}  // namespace praxot4
