// Pressures between kPa (what the maker requests carry) and the unit the
// operator reads them in, by HART unit code. Each direction has its own
// factor table; a code outside it (kPa included) leaves the value as it is.
#pragma once

#include <cstdint>

namespace fluvot3v20 {

float ConvertToDisplayUnit(double kpa, uint8_t unitCode);
float ConvertFromDisplayUnit(double value, uint8_t unitCode);
// ConvertFromDisplayUnit before its rounding to float, for a computation
// that goes on with the value.
double DisplayUnitToKpa(double value, uint8_t unitCode);

}  // namespace fluvot3v20
