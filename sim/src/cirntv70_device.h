// The CirnTV70 multi-sensor transmitter: the PraxoT2V0B device with 15
// linearisation points, 5 user-trim points and an 8 x 3 compensation grid,
// its sensor front end with the output rate (sub-command 0x43: 85 standard,
// 90 high speed), the work mode 5 of the constant-current measurement and
// two excitation codes of its own (18 = 0.5 mA, 36 = 1 mA; others code x
// 3300 / 119850 mA). It has no LCD (164, 165), no option flags (184, 185),
// no custom unit (238, 239), no temperature-sensor source (0x0F) and no
// pressure direction (0xC0). Device variable 4 is the bridge signal and 5
// the converter's raw code; tests may set the next values they report.
#pragma once

#include <deque>

#include "praxot2v0b_device.h"

namespace sim {

class CirnTV70Device : public PraxoT2V0BDevice {
public:
    explicit CirnTV70Device(const HartIdentity& identity, std::string model = "CirnTV70");

    uint8_t outputRate = 85;
    // Values the next HART 33 requests report for device variables 4 and
    // 5, one per request, before the device's own again.
    std::deque<float> nextBridgeSignals, nextRawCodes;

    double ExcitationMa() const override;
    // Set: HART 14 reports the sensor limits in this unit, whatever the
    // range unit (else in the range unit, as the family does).
    std::optional<uint8_t> limitsReportUnit;
    uint8_t SensorLimitsReportUnit() const override {
        return limitsReportUnit ? *limitsReportUnit : PraxoT2V0BDevice::SensorLimitsReportUnit();
    }

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterCirnTV70();
    std::optional<float> bridgeSignal_, rawCode_;  // of the request being answered
};

}  // namespace sim
