// Code-to-text lists of the pages (units, modes, installation options), the
// conversion of device values from their base unit into a display unit, and
// the texts of the sensor amplifier gains.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "plugincore/hart_variables.h"

namespace pcore {

// Dictionary look-up: the text of a key in the current language, or empty
// when the dictionary has none (the plug-in's GetDictText).
using DictLookup = std::function<std::string(const std::string& key)>;

// Dictionary lists (texts from the keys "LISTn_i").
extern std::array<EnumEntry, 3> g_List0;  // LCD variables
extern std::array<EnumEntry, 2> g_List1;  // on / off
extern std::array<EnumEntry, 2> g_List2;  // transfer function
extern std::array<EnumEntry, 2> g_List3;  // square-root mode
extern std::array<EnumEntry, 2> g_List4;  // fault current direction
extern std::array<EnumEntry, 4> g_List5;  // cut-off mode
extern std::array<EnumEntry, 3> g_List6;  // temperature sensor source
extern std::array<EnumEntry, 2> g_List7;  // pressure direction

// Installation-option lists (texts from "<pattern><row>").
extern std::array<EnumEntry, 13> g_FlangeTypeOptions;
extern std::array<EnumEntry, 7> g_FlangeMaterialOptions;
extern std::array<EnumEntry, 7> g_ORingMaterialOptions;
extern std::array<EnumEntry, 4> g_MeterOptions;
extern std::array<EnumEntry, 6> g_DrainVentMaterialOptions;
extern std::array<EnumEntry, 10> g_RemoteSealTypeOptions;
extern std::array<EnumEntry, 10> g_RemoteSealFillOptions;
extern std::array<EnumEntry, 6> g_RemoteSealIsolatorOptions;
extern std::array<EnumEntry, 5> g_RemoteSealCountOptions;
extern std::array<EnumEntry, 3> g_FillFluidOptions;
extern std::array<EnumEntry, 8> g_IsolatorMaterialOptions;

// Lists with built-in texts only.
extern std::array<EnumEntry, 28> g_RangeUnits;
extern std::array<EnumEntry, 5> g_Decimals;
extern std::array<EnumEntry, 2> g_TemperatureUnits;
extern std::array<EnumEntry, 178> g_HartUnits;

// A list whose texts come from the dictionary: the key of row i is the
// pattern with i in place of %d.
struct DictEnumList {
    const char* keyPattern;
    std::span<EnumEntry> entries;
};
std::span<const DictEnumList> DictionaryLists();

// code and text of one entry; the text is the dictionary's, or the key when
// the dictionary has none, cut to 127 characters.
void SetEnumEntry(EnumEntry& entry, int32_t code, const std::string& key, const DictLookup& lookup);
// Fills every dictionary list (run once the dictionary is loaded).
void FillEnumTables(const DictLookup& lookup);
// Gives the HART-unit entries the range-unit texts of the same code.
void CopyRangeUnitTexts();
// The same with a model's own unit list (entries without a text skipped).
void CopyUnitTexts(std::span<const EnumEntry> list);
// The table set-up of the initialisation: FillEnumTables, CopyRangeUnitTexts
// and AttachChoiceTables of g_DeviceData.
void InitDeviceTables(const DictLookup& lookup);

// Sets ConversionOffset and ConversionFactor of data for a unit code by the
// model's table (HartDeviceData::SetUnitFactorFromKpa). The shared table:
// pressures from kPa, temperatures from degC, flows from per-hour rates,
// levels from kPa through the medium density. A factor that would divide by
// a zero or unusable density or custom factor is NaN, never infinite.
void GetUnitFactorFromKpa(uint8_t unitCode, HartDeviceData& data = g_DeviceData);
// Converts a base value into the unit last set, and back; a factor of 0
// converts back to NaN, never to an infinite value.
double ConvertFromBase(double base, const HartDeviceData& data = g_DeviceData);
double ConvertToBase(double value, const HartDeviceData& data = g_DeviceData);

// Excitation current of a sensor front-end code, in mA, by the model's
// table (HartDeviceData::ExcitationMilliamps of data).
float ExcitationCodeToMilliamps(uint8_t code, const HartDeviceData& data = g_DeviceData);
// The gain text of the records by the model's form (HartDeviceData::GainText;
// the shared form reads SensorWorkMode, ExcitationKind, SensorGainCode and
// ExcitationCurrentCode), UTF-8.
std::string GetGainText(const HartDeviceData& data = g_DeviceData);

}  // namespace pcore
