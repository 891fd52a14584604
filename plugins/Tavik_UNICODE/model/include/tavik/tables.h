// The capacitive transmitter's choice tables: the 185 HART units of the
// level generation, the keyed lists that take their texts from the
// dictionary at code 168 (a missing text shows its key), the two lists of
// fixed numbers, and their binding to the records. The six length-unit
// texts replace the texts of the units of their codes. The seal and
// construction lists are the shared option lists (pcore::g_RemoteSeal...,
// g_Flange..., filled at code 168 from their key families).
#pragma once

#include <array>

#include "plugincore/hart_variables.h"
#include "soreb/tables.h"
#include "tavik/device_data.h"

namespace tavik {

struct TavikLists {
    std::array<pcore::EnumEntry, soreb::kUnitTableSize> units{};
    // Also the length-unit list of the basic settings and range pages.
    std::array<pcore::EnumEntry, 6> lengthUnitOverrides{};
    std::array<pcore::EnumEntry, 2> faultCurrents{};
    std::array<pcore::EnumEntry, 4> lcdVariables{};
    std::array<pcore::EnumEntry, 2> transferFunctions{};
    std::array<pcore::EnumEntry, 5> decimals{};
    std::array<pcore::EnumEntry, 15> pointCounts{};  // 2 to 16
};

TavikLists& Lists();

// Fills every list from the current dictionary and the fixed texts.
void FillEnumTables();
// Code 168's part: the lists, the length-unit texts into the units, the
// record sizes and the tables attached to their records.
void InitialiseTables(TavikDeviceData& d);

}  // namespace tavik
