/*
 * Carries the temperature compensation table between the device data, this model's compact table
 * and the wider table of the shared write. TableFromDevice builds the compact form, and
 * WriteTempTrimTables widens it, sends it and hands the resulting counts and factors back to the
 * caller.
 */
#include "praxot2v0b/maker_operations.h"

#include <algorithm>

namespace praxot2v0b {

TempCompTable TableFromDevice(const PraxoT2V0BDeviceData& d) {
    TempCompTable t;
    int32_t temps = 0, pressures = 0;
    pcore::GetTempCompPointCounts(temps, pressures);
    // Counts outside the grid are cut to it, so a reported 9 pressures becomes 5 and a negative
    // count 0.
    t.temperatureCount = std::clamp(temps, 0, kTempPoints);
    t.pressureCount = std::clamp(pressures, 0, kPressurePoints);
    for (int i = 0; i < kTempPoints; ++i) {
        t.collectedTemperature[i] = d.TempCompTemperatureA[i].Float();
        t.referenceTemperature[i] = d.TempCompTemperatureB[i].Float();
        // The device data steps by the shared maximum per row, not by this model's row length;
        // using kPressurePoints as the step would mix up the rows.
        for (int p = 0; p < kPressurePoints; ++p)
            t.cells[i][p] = d.TempCompCells[i * pcore::kMaxTempCompPressures + p].Float();
    }
    for (int p = 0; p < kPressurePoints; ++p) t.referencePressure[p] = d.TempCompPressureReference[p].Float();
    t.factorA = d.TempFactorA.Float();
    t.factorB = d.TempFactorB.Float();
    return t;
}

int32_t WriteTempTrimTables(TempCompTable& table, const pcore::StepCallback& step) {
    pcore::TempTrimTable t;
    t.temperatureCount = table.temperatureCount;
    t.pressureCount = table.pressureCount;
    std::copy(table.collectedTemperature.begin(), table.collectedTemperature.end(), t.temperatureA.begin());
    std::copy(table.referenceTemperature.begin(), table.referenceTemperature.end(), t.temperatureB.begin());
    std::copy(table.referencePressure.begin(), table.referencePressure.end(), t.pressureReference.begin());
    for (int i = 0; i < kTempPoints; ++i) std::copy(table.cells[i].begin(), table.cells[i].end(), t.cells[i].begin());
    // The last group of three columns reaches one value past a row of
    // five; it carries what follows in this model's table, as the device
    // has always been sent (it ignores the value).
    t.pressureReference[kPressurePoints] = table.cells[0][0];
    for (int i = 0; i < kTempPoints; ++i)
        t.cells[i][kPressurePoints] = i + 1 < kTempPoints ? table.cells[i + 1][0] : table.factorA;
    const int32_t r = pcore::WriteTempTrimTables(t, step);
    // The counts come back whatever the result, the factors only after success, so a failed write
    // leaves the caller's factors as they were.
    table.temperatureCount = t.temperatureCount;
    table.pressureCount = t.pressureCount;
    if (r == 1) {
        table.factorA = t.factorA;
        table.factorB = t.factorB;
    }
    return r;
}

}  // namespace praxot2v0b
