// The float transmitter's choice tables: the 185 HART units with their
// fixed texts, the keyed lists that take their texts from the dictionary at
// code 168 (a missing text shows its key), and their binding to the
// records. The unit lists' texts replace the fixed texts of their codes in
// the unit table, list by list.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "plugincore/hart_variables.h"
#include "soreb/device_data.h"

namespace soreb {

inline constexpr size_t kUnitTableSize = 185;

struct SorebLists {
    std::array<pcore::EnumEntry, kUnitTableSize> units{};
    std::array<pcore::EnumEntry, 2> workModes{};
    std::array<pcore::EnumEntry, 2> mediumTypes{};
    std::array<pcore::EnumEntry, 2> faultCurrents{};
    std::array<pcore::EnumEntry, 4> secondDisplay{};
    std::array<pcore::EnumEntry, 3> secondDisplayLevel{};
    std::array<pcore::EnumEntry, 2> displayLanguages{};
    std::array<pcore::EnumEntry, 2> transferFunctions{};
    std::array<pcore::EnumEntry, 2> alarmOutputs{};
    std::array<pcore::EnumEntry, 2> floatMounts{};
    std::array<pcore::EnumEntry, 2> floatVolumeUnits{};
    std::array<pcore::EnumEntry, 2> floatWeightUnits{};
    std::array<pcore::EnumEntry, 13> volumeUnits{};
    std::array<pcore::EnumEntry, 5> lengthUnits{};
    std::array<pcore::EnumEntry, 43> flowUnits{};
    std::array<pcore::EnumEntry, 7> installationForms{};
    std::array<pcore::EnumEntry, 3> exTypes{};
    std::array<pcore::EnumEntry, 5> mediumTemperatures{};
    std::array<pcore::EnumEntry, 2> interfaceForms{};
    std::array<pcore::EnumEntry, 6> pipeMaterials{};
    std::array<pcore::EnumEntry, 5> tubeTypes{};
    std::array<pcore::EnumEntry, 22> processPressures{};
    std::array<pcore::EnumEntry, 4> decimalPlaces{};
    std::array<pcore::EnumEntry, 15> pointCounts{};
    std::array<pcore::EnumEntry, 64> pollingAddresses{};
};

SorebLists& Lists();

// Fills every list from the current dictionary and the fixed texts.
void FillEnumTables();
// Code 168's part: the lists, the unit-text overrides (volume, float
// weight, float volume, flow, length units, in this order), the record
// sizes and the tables attached to their records.
void InitialiseTables(SorebDeviceData& d);

// What the later level models' tables are made of: the 185 units
// with their fixed texts (in combo order); code and dictionary text of each
// listed entry (a missing text shows its key); codes first, first + 1, ...
// with their numbers as texts; the units of the same codes as a list's
// entries given the list's texts (empty texts change nothing).
void FillUnitTable(std::span<pcore::EnumEntry, kUnitTableSize> units);
void FillKeyedList(std::span<pcore::EnumEntry> list, std::initializer_list<std::pair<int32_t, const char*>> entries);
void FillNumberList(std::span<pcore::EnumEntry> list, int32_t first);
void OverrideUnitTexts(std::span<pcore::EnumEntry> units, std::span<const pcore::EnumEntry> list);

// The entry of a code in a list; null when the list has none.
const pcore::EnumEntry* FindEntry(std::span<const pcore::EnumEntry> list, int32_t code);

}  // namespace soreb
