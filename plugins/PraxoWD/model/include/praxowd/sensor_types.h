// The sensor types of the temperature transmitter, twice: the sensor
// page's table (name, measuring limits and unit, in the page's list order)
// and the names the other pages and the review report give a device's
// code (SensorTypeNames, attached to the sensor type record). The two
// differ in one text: code 0 has two blanks after the comma in the page's
// list and one in the names.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plugincore/hart_variables.h"

namespace praxowd {

struct SensorTypeInfo {
    uint8_t code;
    const char* name;
    const char* upperLimit;
    const char* lowerLimit;
    const char* unit;
};

inline constexpr int kSensorTypeCount = 30;

// The sensor page's list, in its order.
std::span<const SensorTypeInfo> SensorTypeTable();
// The entry of a code, null for a code the table lacks.
const SensorTypeInfo* FindSensorType(uint32_t code);

// Fixed texts, not from the dictionary.
extern const std::array<pcore::EnumEntry, kSensorTypeCount> kSensorTypeNames;

// The range unit that fits a sensor type: ohm for the resistance inputs 4
// and 5, mV for the millivolt inputs 136 and 137, degC for every other code.
uint8_t PvUnitForSensorType(uint32_t code);

}  // namespace praxowd
