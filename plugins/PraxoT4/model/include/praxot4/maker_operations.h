// The PraxoT4 operations on the maker commands 200, 201, 202 and 239 that
// its pages, the clone page and the review report call. Each runs on the
// page worker, reports its steps through the callback and returns the host
// result of its last transaction (1 success); the first failed step ends it.
// The compensation table transfers are the framework's with this model's
// limits (ReadTempTrimTables / WriteTempTrimTables with MakerConfig()).
#pragma once

#include <cstdint>

#include "plugincore/maker_commands.h"

namespace praxot4 {

// Step code of the maker command 200 selector-4 read.
inline constexpr uint32_t kStepSensorReading = 8004;
// Bit 6 set in the trim flags (the device's own factor A).
inline constexpr uint32_t kStepOwnFactorWrite = 2022;

// Factor A of a device that does not hold its own.
inline constexpr float kDefaultTempFactorA = -0.024208656f;

// A page's step callback: one progress step for every step that succeeded.
uint32_t StepProgress(uint32_t step, int32_t result, uint32_t index, intptr_t extra);

// The cut-off mode and value (202 sub-command 0x0A), after the flag bytes.
int32_t ReadMakerSub0A();
// The custom display unit, its factor and the medium density (239).
int32_t ReadMakerCmd239();
// Maker 200 with a selector.
int32_t ReadMakerReading(uint8_t selector);
// The pressure direction (sub-command 0xC0).
int32_t ReadPressureDirection();
int32_t WritePressureDirection(uint8_t code);

// Makes the device show trueTemperature at its present sensor temperature:
// factor B from the selector-4 reading and factor A (the device's, else the
// default); steps 8001, 2018, 8004, 2019, 2022, 2020, 8003.
int32_t CorrectSensorTemperature(float trueTemperature, const pcore::StepCallback& step = {});
// The LCD shows the sensor temperature (on 1) or not: bit 7 of the second
// flag byte; steps 8001, 8002, 8003, a request each.
constexpr int kLcdTempDisplayRequests = 3;
int32_t WriteLcdTempDisplay(int32_t on, const pcore::StepCallback& step = {});

}  // namespace praxot4
