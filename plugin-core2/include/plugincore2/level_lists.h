// The choice lists of the level plug-ins: the dictionary lists get the texts
// of the current language at code 168, the others keep fixed texts; the
// binding attaches them to the level records.
#pragma once

#include <array>
#include <string>

#include "plugincore/hart_variables.h"
#include "plugincore2/level_model.h"

namespace pcore2 {

inline constexpr size_t kHartUnitCount = 179;
// The temperature records see the list up to 251 "None".
inline constexpr size_t kHartUnitShortCount = 177;

// Sets an entry to code and a fixed text, cut to what the entry holds.
void SetFixedText(pcore::EnumEntry& e, int32_t code, const std::u16string& text);

struct LevelLists {
    std::array<pcore::EnumEntry, 6> lengthUnits{};
    std::array<pcore::EnumEntry, 2> enable{};
    std::array<pcore::EnumEntry, 2> onOff{};
    std::array<pcore::EnumEntry, 2> onFirst{};  // on (1), then off (0)
    std::array<pcore::EnumEntry, 2> faultOutputs{};
    std::array<pcore::EnumEntry, 2> workModes{};
    std::array<pcore::EnumEntry, 3> gainsL8{};
    std::array<pcore::EnumEntry, 2> gainsL20{};
    std::array<pcore::EnumEntry, 2> ch2Outputs{};
    std::array<pcore::EnumEntry, 2> aoAlarms{};
    std::array<pcore::EnumEntry, 2> pvOutputModes{};
    std::array<pcore::EnumEntry, 7> installationModes{};
    std::array<pcore::EnumEntry, 3> explosionProof{};
    std::array<pcore::EnumEntry, 5> mediumTemperatures{};
    std::array<pcore::EnumEntry, 2> interfaceTypes{};
    std::array<pcore::EnumEntry, 6> tubeMaterials{};
    std::array<pcore::EnumEntry, 5> tubeTypes{};
    std::array<pcore::EnumEntry, 21> pressureRatings{};
    std::array<pcore::EnumEntry, 5> decimals{};
    std::array<pcore::EnumEntry, 3> displayContents{};
    std::array<pcore::EnumEntry, 2> polarities{};
    std::array<pcore::EnumEntry, 2> floatCounts{};
    std::array<pcore::EnumEntry, 64> pollingAddresses{};
    std::array<pcore::EnumEntry, kHartUnitCount> hartUnits{};
};

LevelLists& Lists();

// Fills every list: dictionary texts (empty for a missing key) and fixed ones.
void FillEnumTables();
// FillEnumTables, the length-unit texts into the HART units, then every
// list onto its records.
void BindEnumTables(LevelDeviceData& d);

}  // namespace pcore2
