// The PraxoWD temperature transmitter: a maker device whose primary
// variable is the temperature of its sensor (a resistance thermometer, a
// thermocouple, a resistance or a millivolt input chosen by a sensor type
// code). It keeps every temperature in degrees Celsius and answers the
// primary variable in the range unit (32 to 37). Beside the universal
// commands it answers 144/145 (sensor configuration), 33 with device
// variables 0 to 6, 9 and 10, 155/189, 162 to 165, 169, 240, 244, the
// damping's service codes and the maker sub-commands 0x00, 0x03, 0x05,
// 0x09, 0x20, 0xFB and 0xFF; everything else of the maker family is
// refused (0x09 is kept as written and read back). The user trim acts on the sensor temperature (device variable
// 9 is its input, 10 its output) and the PV offset is added after it.
#pragma once

#include "maker_device.h"

namespace sim {

struct PraxoWDState {
    uint8_t sensorType = 1;  // PT100, a=385
    uint8_t wiring = 3;      // 2, 3 or 4 wires
    uint8_t coldJunction = 2;  // 0 none, 1 external, 2 internal
    float leadOhm = 0.0f;
    float pvOffsetC = 0.0f;    // maker sub-command 0x20, applied with trim flag bit 5
    double terminalC = 25.0;   // device variable 3: the terminals' temperature
};

class PraxoWDDevice : public MakerHartDevice {
public:
    explicit PraxoWDDevice(const HartIdentity& identity);
    PraxoWDState wd;

    // Sets the sensor's temperature and holds it still.
    void SetSensorTemperature(double celsius) { SetChamberTemperature(celsius); }
    // The user trim's input (device variable 9) and output (10), and the
    // primary variable in degrees Celsius.
    double SensorC() const { return TemperatureC(); }
    double UserTrimmedC() const;
    double PvBase() const override;
    bool AcceptsPvUnit(uint8_t unitCode) const override { return unitCode >= 32 && unitCode <= 37; }
    // Whether a code is one of the sensor types the device knows.
    static bool KnownSensorType(uint8_t code);

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterPraxoWD();
    // The limits of the sensor type in degrees Celsius (ohm, mV).
    void ApplySensorLimits();
};

}  // namespace sim
