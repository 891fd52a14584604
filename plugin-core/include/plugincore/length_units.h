// The HART length units of transmitters whose primary value is a length:
// the device keeps lengths in millimetres; the pages show and take them in
// the range's length unit.
#pragma once

#include <cstdint>

namespace pcore {

enum LengthUnit : uint8_t {
    kUnitFeet = 44,
    kUnitMetre = 45,
    kUnitInch = 47,
    kUnitCentimetre = 48,
    kUnitMillimetre = 49,
};

// Millimetres per unit: 304.8 (feet), 1000 (metre), 25.4 (inch), 10
// (centimetre); 1 for mm and every other code (the special unit, anything
// unknown: values stay as they are).
double MillimetresPerLengthUnit(uint8_t unit);
// A length in mm in the unit, and a length in the unit in mm (double
// arithmetic, float result).
float MmToLengthUnit(double mm, uint8_t unit);
float LengthUnitToMm(double value, uint8_t unit);

}  // namespace pcore
