// The QuiloPVA5 transmitter: PraxoT2PVA5's device with four transfer
// functions (HART 15 and 47: 0 linear, 1 square root, 2 cube root, 210 the
// polynomial) and the polynomial's coefficients a0 to a3, which HART 239
// reports and 238 stores in a block that opens with the coefficient
// pattern (the guard byte of the custom-unit block and the coefficient
// selector); the custom-unit block stays as PraxoT2PVA5 has it.
#pragma once

#include <array>

#include "praxot2pva5_device.h"

namespace sim {

class QuiloPVA5Device : public PraxoT2PVA5Device {
public:
    explicit QuiloPVA5Device(const HartIdentity& identity, std::string model = "QuiloPVA5");
    std::array<float, 4> coefficients = {0.0f, 1.0f, 0.0f, 0.0f};
    // False: an older firmware that answers the coefficient selector with
    // its custom-unit block, as PraxoT2PVA5 does.
    bool coefficientBlock = true;

private:
    Bytes CoefficientData() const;
    void RegisterQuiloPVA5();
};

}  // namespace sim
