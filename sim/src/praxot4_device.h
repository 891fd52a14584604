// The PraxoT4 transmitter: the maker's device of the second family. Beside
// the maker commands it answers HART 33 (device variables 0 to 5), 184/185
// (option flags), 200 (readings by selector 1, 3, 4), the maker
// sub-commands 0x08 (temperature factors), 0x0A (small-signal cut-off) and
// 0xC0 (pressure direction), 238/239 in this family's layouts and 132 with
// the maker guard; HART 14 reports the sensor limits in the range unit. It
// does not have 53, 54, 155, 166, 167, 189, 233 or sub-command 0x0F.
#pragma once

#include "maker_device.h"

namespace sim {

struct PraxoT4State {
    // Temperature factors: the device shows A * raw + B, raw being the
    // sensor's temperature signal that selector 4 reports.
    float factorA = -0.024208656f;
    float factorB = 600.0f;
    uint8_t optionFlags = 0x00;  // bit 4: square-root mode
    uint8_t cutoffMode = 1;
    float cutoffPercent = 0.5f;
    uint8_t pressureDirection = 0;  // 1 reverses the pressure
    float mediumDensity = 1.0f;
};

class PraxoT4Device : public MakerHartDevice {
public:
    PraxoT4Device(std::string model, const HartIdentity& identity);
    PraxoT4State t4;

    // The raw temperature signal of the sensor and the temperature the
    // device reports from it through the factors.
    float RawTemperature() const;
    float ReportedTemperatureC() const;
    double PvKpa() const override;
    // HART 14 reports the sensor limits in the range unit.
    uint8_t SensorLimitsReportUnit() const override;
    // The pressure of maker 200 selector 1 (kPa): the primary variable.
    virtual double Selector1Kpa() const { return PvKpa(); }

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;
    // The compensation's rows hold the raw signal selector 4 reports.
    double CompensationTemperature() const override { return RawTemperature(); }

private:
    void RegisterPraxoT4();
};

}  // namespace sim
