// The HART unit codes with the fixed texts the unit lists show: the runs
// of them that the level framework's list and the float models' list hold
// alike, and the join of runs and a list's own entries into one list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pcore2 {

struct FixedEntry {
    int32_t code = 0;
    const char16_t* text = nullptr;
};

template <size_t... N>
constexpr std::array<FixedEntry, (N + ...)> JoinUnits(const std::array<FixedEntry, N>&... runs) {
    std::array<FixedEntry, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(runs.begin(), runs.end(), at)), ...);
    return all;
}

namespace unitruns {

// Temperatures and pressures.
inline constexpr std::array<FixedEntry, 22> kTemperaturesAndPressures = {{
    {32, u"degC"},
    {33, u"degF"},
    {34, u"degR"},
    {35, u"Kelvin"},
    {1, u"inH20"},
    {2, u"inHg"},
    {3, u"ftH20"},
    {4, u"mmH20"},
    {5, u"mmHg"},
    {6, u"psi"},
    {7, u"bar"},
    {8, u"mbar"},
    {9, u"g/cm2"},
    {10, u"kg/cm2"},
    {11, u"Pa"},
    {12, u"kPa"},
    {13, u"torr"},
    {14, u"atm"},
    {145, u"inH2O @60DegF"},
    {237, u"MPa"},
    {238, u"inH2O @4DegC"},
    {239, u"mmH2O @4DegC"},
}};
// Velocities.
inline constexpr std::array<FixedEntry, 6> kVelocities = {{
    {20, u"ft/s"},
    {21, u"m/s"},
    {114, u"in/s"},
    {115, u"in/min"},
    {116, u"ft/min"},
    {120, u"m/h"},
}};
// Lengths, times, masses and the mass flows up to kg/d.
inline constexpr std::array<FixedEntry, 22> kLengthsToMassFlows = {{
    {45, u"m"},
    {47, u"inch"},
    {48, u"cm"},
    {49, u"mm"},
    {50, u"min"},
    {51, u"s"},
    {52, u"h"},
    {53, u"d"},
    {60, u"g"},
    {61, u"kg"},
    {62, u"ton"},
    {63, u"lb"},
    {64, u"STon"},
    {65, u"LTon"},
    {125, u"ounce"},
    {70, u"g/s"},
    {71, u"g/min"},
    {72, u"g/h"},
    {73, u"kg/s"},
    {74, u"kg/min"},
    {75, u"kg/h"},
    {76, u"kg/d"},
}};
// The mass flows from STon/h, densities, viscosities, electrical units,
// energies, powers, rotation, analytical units and the special lengths
// and times.
inline constexpr std::array<FixedEntry, 73> kMassFlowsToTimes = {{
    {85, u"STon/h"},
    {86, u"STon/d"},
    {87, u"LTon/h"},
    {88, u"LTon/d"},
    {90, u"SGU"},
    {91, u"g/cm3"},
    {92, u"kg/m3"},
    {93, u"lb/gal"},
    {94, u"lb/Cuft"},
    {95, u"g/mL"},
    {96, u"kg/L"},
    {97, u"g/L"},
    {98, u"lb/Cuin"},
    {99, u"STon/Cuyd"},
    {100, u"degTwad"},
    {102, u"degBaum hv"},
    {103, u"degBaum lt"},
    {104, u"degAPI"},
    {146, u"ug/L"},
    {147, u"ug/Cum"},
    {54, u"cSt"},
    {55, u"cP"},
    {36, u"mV"},
    {58, u"V"},
    {39, u"mA"},
    {37, u"ohm"},
    {163, u"kO"},
    {69, u"Nm"},
    {89, u"datherm"},
    {126, u"ft lbf"},
    {128, u"kWh"},
    {162, u"Mcal"},
    {164, u"MJ"},
    {165, u"Btu"},
    {127, u"kW"},
    {129, u"hp"},
    {140, u"Mcal/h"},
    {141, u"MJ/h"},
    {142, u"Btu/h"},
    {117, u"deg/s"},
    {118, u"rev/s"},
    {119, u"rpm"},
    {38, u"Hz"},
    {56, u"uMho"},
    {57, u"%"},
    {59, u"pH"},
    {66, u"mS/cm"},
    {67, u"uS/cm"},
    {68, u"N"},
    {101, u"degBrix"},
    {105, u"% sol-wt"},
    {106, u"% sol-vol"},
    {107, u"degBall"},
    {108, u"proof/vol"},
    {109, u"proof/mass"},
    {139, u"ppm"},
    {143, u"deg"},
    {144, u"rad"},
    {148, u"%Cs"},
    {149, u"Vol%"},
    {150, u"% Stm Qual"},
    {151, u"ft.in16"},
    {152, u"Cuft/lb"},
    {153, u"pF"},
    {154, u"mL/L"},
    {155, u"uL/L"},
    {160, u"% plato"},
    {161, u"%LEL"},
    {169, u"ppb"},
    {240, u"mH20"},
    {241, u"mHg"},
    {242, u"ft4H20"},
    {243, u"us"},
}};

}  // namespace unitruns

}  // namespace pcore2
