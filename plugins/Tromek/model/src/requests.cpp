#include "tromek/requests.h"

#include "plugincore2/level_pages.h"

namespace tromek {

pcore::HartRequest MakerFloats(uint8_t sub, uint8_t argument, const std::array<TaggedFloat, 3>& slots,
                               uint8_t secondByte) {
    pcore::HartRequest r = pcore2::Guarded().Byte(sub).Byte(argument).Byte(secondByte);
    for (const auto& [tag, value] : slots) r.Byte(tag).Float(value);
    return r;
}

}  // namespace tromek
