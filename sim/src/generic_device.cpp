#include "generic_device.h"

namespace sim {

GenericHartDevice::GenericHartDevice(std::string model, const HartIdentity& identity)
    : HartDevice(std::move(model), identity) {
    if (identity.universalRevision < 6)
        for (uint8_t command : {7, 20, 21, 22}) Off(command);
}

}  // namespace sim
