// The displacer transmitter's choice tables. Their texts are fixed in the
// plug-in (the Chinese texts as the device's documents name the options);
// on screen each shows the dictionary text of that literal in the chosen
// language, and a literal the dictionary lacks shows as it stands. Code
// 168 fills them and attaches them to their records.
#pragma once

#include <array>
#include <span>

#include "plugincore/hart_variables.h"
#include "tromek/device_data.h"

namespace tromek {

struct TromekLists {
    std::array<pcore::EnumEntry, 5> lengthUnits{};
    std::array<pcore::EnumEntry, 2> faultCurrents{};
    std::array<pcore::EnumEntry, 5> lcdDisplays{};
    std::array<pcore::EnumEntry, 7> installationForms{};
    std::array<pcore::EnumEntry, 22> nominalPressures{};
    std::array<pcore::EnumEntry, 6> mediumTemperatures{};
    std::array<pcore::EnumEntry, 2> connectionTypes{};
    std::array<pcore::EnumEntry, 6> tubeMaterials{};
    std::array<pcore::EnumEntry, 5> tubeTypes{};
    std::array<pcore::EnumEntry, 3> explosionProtections{};
    // The displacer page's combos.
    std::array<pcore::EnumEntry, 3> measurementTypes{};
    std::array<pcore::EnumEntry, 2> gValueModes{};
    std::array<pcore::EnumEntry, 4> torqueTubeMaterials{};
    std::array<pcore::EnumEntry, 2> tubeTemperatureModes{};
    // The basic settings page's cut-off state.
    std::array<pcore::EnumEntry, 2> cutoffStates{};
};

TromekLists& Lists();

// Fills every list in the current language.
void FillEnumTables();
// Code 168's part: the level lists, this model's lists, and the tables on
// their records (the 178 HART units on the device-variable units).
void InitialiseTables(TromekDeviceData& d);

}  // namespace tromek
