// The displacer transmitter's maker write (201): the guard prefix, the
// sub-command, its argument, a zero, then three floats each after its tag
// byte (20 bytes; slots not given are zero).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "plugincore/host_link.h"

namespace tromek {

using TaggedFloat = std::pair<uint8_t, float>;

pcore::HartRequest MakerFloats(uint8_t sub, uint8_t argument, const std::array<TaggedFloat, 3>& slots,
                               uint8_t secondByte = 0);

}  // namespace tromek
