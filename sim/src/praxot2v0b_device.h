// The PraxoT2V0B transmitter: PraxoT4's device with 15 linearisation points,
// 5 user-trim points and a 7 x 5 compensation grid, the alarm and
// saturation currents of 155/189, its own 238/239 layout (the LCD's custom
// unit in its 5-byte character code, the unit factor, a further byte and
// the sensitivity coefficient) and a bridge excitation of code x 3300 /
// 119850 mA. Device variable 5, the converter code, follows the gain and
// the excitation.
#pragma once

#include "praxot4_device.h"

namespace sim {

struct PraxoT2V0BState {
    std::array<uint8_t, 5> lcdUnitCodes = {10, 15, 0, 26, 26};  // "KPA  "
    float lcdUnitFactor = 0.248642f;                            // shown as 1.000
    uint8_t lcdUnitByte = 0;
    float sensitivity = 0.0125f;  // shown as 12.500 uA
};

class PraxoT2V0BDevice : public PraxoT4Device {
public:
    explicit PraxoT2V0BDevice(const HartIdentity& identity, std::string model = "PraxoT2V0B");
    PraxoT2V0BState t2;

    double ExcitationMa() const override { return maker.excitationCode * 3300.0 / 119850.0; }
    // Selector 1 reports the user trim's input, so that a user trim
    // collected there makes the PV read its references.
    double Selector1Kpa() const override { return StageKpa(TrimStage::Compensated); }
    // The resistance of the Pt100 or Pt1000 element at the sensor
    // temperature (ohm).
    double RtdOhm() const;

protected:
    // In the RTD work modes device variable 4 is the element's resistance.
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterPraxoT2V0B();
};

// The PraxoT2VA5 transmitter: the PraxoT2V0B device without the alarm and
// saturation currents; it answers 155 and 189 as not implemented.
class PraxoT2VA5Device : public PraxoT2V0BDevice {
public:
    explicit PraxoT2VA5Device(const HartIdentity& identity);
};

}  // namespace sim
