// The PraxoT2V0B maker sequences: the framework's compensation table
// transfers with this model's limits (MakerConfig), its own table form of 7
// temperature by 5 pressure points as the clone record holds it, and
// PraxoT4's sensor temperature correction.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/maker_commands.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot2v0b {

using praxot4::CorrectSensorTemperature;
using praxot4::WriteLcdTempDisplay;

// The compensation table of this model in the order of its clone record:
// counts, collected and reference temperatures, reference pressures (kPa),
// the collected pressures per temperature point (kPa), factors A and B.
struct TempCompTable {
    int32_t temperatureCount = 0;
    int32_t pressureCount = 0;
    std::array<float, kTempPoints> collectedTemperature{};
    std::array<float, kTempPoints> referenceTemperature{};
    std::array<float, kPressurePoints> referencePressure{};
    std::array<std::array<float, kPressurePoints>, kTempPoints> cells{};
    float factorA = 0.0f;
    float factorB = 0.0f;
};

// The device's table as the records hold it after ReadTempTrimTables, its
// counts limited to 7 x 5.
TempCompTable TableFromDevice(const PraxoT2V0BDeviceData& data = Data());

// Writes the table with the framework's sequence: counts outside 2..7 /
// 1..5 are set to 7 / 5 and refuse the table before anything is sent; the
// factors A and B written are stored into it. Returns 1 or the failing
// step's result.
int32_t WriteTempTrimTables(TempCompTable& table, const pcore::StepCallback& step = {});

}  // namespace praxot2v0b
