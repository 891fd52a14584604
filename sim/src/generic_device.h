// A HART field device of another manufacturer: the universal and
// common-practice commands of its universal revision and nothing of the
// maker's (every command from 128 up is refused as not implemented).
#pragma once

#include "device_model.h"

namespace sim {

class GenericHartDevice : public HartDevice {
public:
    // A revision-5 device refuses the commands revision 6 added (7, and 20
    // to 22 of the long tag).
    GenericHartDevice(std::string model, const HartIdentity& identity);
};

}  // namespace sim
