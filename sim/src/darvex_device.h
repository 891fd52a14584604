// The D-series Modbus device: a magnetic-flap level gauge (meter type 0)
// or a Pt100 temperature meter (1) on holding registers 0x2003 to 0x2057
// (settings), 0x4000 to 0x4019 (measured values, refreshed before every
// read from the level or temperature a test sets) and 0x6000 to 0x600D
// (commands: a non-zero 0x6000 fixes the loop current 0x4000; 0x6008 to
// 0x600C calibrate the level). The first registers of the older map (holding 0 to 15, input
// 0 to 3, one coil and one discrete input) stay as they were.
#pragma once

#include <cstdint>
#include <memory>

#include "modbus_device.h"

namespace sim {

class DarvexDevice : public ModbusDevice {
public:
    enum class Meter { Level, Temperature };
    explicit DarvexDevice(Meter meter, const std::string& model = "Darvex");

    // The level the flap shows (mm) and the sensor's temperature (degC).
    double levelMm = 350.0;
    double temperatureC = 25.0;
    // The lead resistance the capture subtracts (0x4018); 0x4016 is the
    // sensor's resistance with it.
    double leadOhm = 0.0;

    float HoldingFloat(uint16_t reg) const;
    void Advance(double seconds) override { time_ += seconds; }
    void RestartClock() override { time_ = 0; }

protected:
    void Refresh() override;
    // 0x6008 / 0x600A: the present sensor value becomes the lower / upper
    // calibration point with the written level (mm), its state bit set;
    // 0x600C: the shift is the written level less the measured one.
    void OnWrite(uint16_t start, uint16_t count) override;

private:
    double time_ = 0;
};

std::unique_ptr<DarvexDevice> NewDarvex();
std::unique_ptr<DarvexDevice> NewDarvexTemp();

}  // namespace sim
