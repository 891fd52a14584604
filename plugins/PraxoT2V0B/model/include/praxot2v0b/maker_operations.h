// The PraxoT2V0B maker sequences: the framework's compensation table
// transfers with this model's limits (MakerConfig), its own table form of 7
// temperature by 5 pressure points as the clone record holds it, and
// PraxoT4's sensor temperature correction.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "plugincore/maker_commands.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot2v0b {

using praxot4::CorrectSensorTemperature;
using praxot4::WriteLcdTempDisplay;

// A compensation table in the order of the clone records of this line:
// counts, collected and reference temperatures, reference pressures (kPa),
// the collected pressures per temperature point (kPa), factors A and B.
// Temperatures x Pressures is the model's grid.
template <int Temperatures, int Pressures>
struct TempCompGrid {
    static constexpr int kTemperatures = Temperatures;
    static constexpr int kPressures = Pressures;
    int32_t temperatureCount = 0;
    int32_t pressureCount = 0;
    std::array<float, Temperatures> collectedTemperature{};
    std::array<float, Temperatures> referenceTemperature{};
    std::array<float, Pressures> referencePressure{};
    std::array<std::array<float, Pressures>, Temperatures> cells{};
    float factorA = 0.0f;
    float factorB = 0.0f;
};

// This model's table of 7 temperature by 5 pressure points.
using TempCompTable = TempCompGrid<kTempPoints, kPressurePoints>;

// The device's table as the records hold it after ReadTempTrimTables, its
// counts limited to the grid.
template <int T, int P>
TempCompGrid<T, P> GridFromDevice(const PraxoT2V0BDeviceData& d) {
    TempCompGrid<T, P> t;
    int32_t temps = 0, pressures = 0;
    pcore::GetTempCompPointCounts(temps, pressures);
    t.temperatureCount = std::clamp(temps, 0, T);
    t.pressureCount = std::clamp(pressures, 0, P);
    for (int i = 0; i < T; ++i) {
        t.collectedTemperature[i] = d.TempCompTemperatureA[i].Float();
        t.referenceTemperature[i] = d.TempCompTemperatureB[i].Float();
        for (int p = 0; p < P; ++p) t.cells[i][p] = d.TempCompCells[i * pcore::kMaxTempCompPressures + p].Float();
    }
    for (int p = 0; p < P; ++p) t.referencePressure[p] = d.TempCompPressureReference[p].Float();
    t.factorA = d.TempFactorA.Float();
    t.factorB = d.TempFactorB.Float();
    return t;
}
inline TempCompTable TableFromDevice(const PraxoT2V0BDeviceData& data = Data()) {
    return GridFromDevice<kTempPoints, kPressurePoints>(data);
}

// Writes a table with the framework's sequence and the model's options
// (g_MakerModel): counts outside the model's ranges are set to its largest
// and refuse the table before anything is sent; the factors A and B
// written are stored into it. When the pressure count is not a multiple
// of three, the last group of three columns reaches past a row; it carries
// the values that follow in the table, as the devices have always been
// sent (they ignore them). Returns 1 or the failing step's result.
template <int T, int P>
int32_t WriteTempTrimTables(TempCompGrid<T, P>& table, const pcore::StepCallback& step = {}) {
    static_assert(T <= pcore::kMaxTempCompTemperatures && P <= pcore::kMaxTempCompPressures);
    // The table's floats in their order, for the values past a row.
    std::vector<float> flat;
    flat.insert(flat.end(), table.collectedTemperature.begin(), table.collectedTemperature.end());
    flat.insert(flat.end(), table.referenceTemperature.begin(), table.referenceTemperature.end());
    const size_t pressureStart = flat.size();
    flat.insert(flat.end(), table.referencePressure.begin(), table.referencePressure.end());
    const size_t cellStart = flat.size();
    for (const auto& row : table.cells) flat.insert(flat.end(), row.begin(), row.end());
    flat.push_back(table.factorA);
    flat.push_back(table.factorB);
    const auto at = [&flat](size_t i) { return i < flat.size() ? flat[i] : 0.0f; };

    pcore::TempTrimTable t;
    t.temperatureCount = table.temperatureCount;
    t.pressureCount = table.pressureCount;
    constexpr int kReach = (P + 2) / 3 * 3;
    std::copy(table.collectedTemperature.begin(), table.collectedTemperature.end(), t.temperatureA.begin());
    std::copy(table.referenceTemperature.begin(), table.referenceTemperature.end(), t.temperatureB.begin());
    for (int c = 0; c < kReach && c < pcore::kMaxTempCompPressures; ++c)
        t.pressureReference[c] = at(pressureStart + static_cast<size_t>(c));
    for (int i = 0; i < T; ++i)
        for (int c = 0; c < kReach && c < pcore::kMaxTempCompPressures; ++c)
            t.cells[i][c] = at(cellStart + static_cast<size_t>(i * P + c));
    const int32_t r = pcore::WriteTempTrimTables(t, step);
    table.temperatureCount = t.temperatureCount;
    table.pressureCount = t.pressureCount;
    if (r == 1) {
        table.factorA = t.factorA;
        table.factorB = t.factorB;
    }
    return r;
}

}  // namespace praxot2v0b
