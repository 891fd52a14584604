/*
 * Converts lengths between millimetres and a unit given by its code, calculating in double and
 * rounding to float last; an unlisted code counts as millimetres.
 */
#include "plugincore/length_units.h"

namespace pcore {

double MillimetresPerLengthUnit(uint8_t unit) {
    switch (unit) {
    case kUnitFeet: return 304.8;
    case kUnitMetre: return 1000.0;
    case kUnitInch: return 25.4;
    case kUnitCentimetre: return 10.0;
    default: return 1.0;
    }
}

float MmToLengthUnit(double mm, uint8_t unit) { return static_cast<float>(mm / MillimetresPerLengthUnit(unit)); }

float LengthUnitToMm(double value, uint8_t unit) { return static_cast<float>(value * MillimetresPerLengthUnit(unit)); }

}  // namespace pcore
