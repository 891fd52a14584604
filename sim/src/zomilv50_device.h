// The ZomilV50 metal-tube variable-area flowmeter: a maker device whose
// primary variable is the flow, computed from the float position (device
// variable 4, in percent of the tube's travel) through the flow
// calibration table (maker sub-commands 0x03 and 0x05, applied with trim
// flag bit 2; its flows are the base unit times the density factor K of
// the medium, which the device computes from its 144 values) or, without
// one, linearly up to the upper sensor limit; it is held in m3/h and
// answered in the range unit (the 29 flow units). A totaliser (device variable 5)
// integrates it and counts its overflows (device variable 8, in 233 only).
// Beside the universal commands it answers the command set of its plug-in
// (33, 34 with the service codes, 35, 40, 43 to 49, 128/129, 138/139, 143,
// 144/145, 155/189, 162 to 167, 169, 172/173, 201/202, 233, 238 to 240,
// 244) and refuses every other command; 139, 143, 145, 201, 202, 238 and
// 240 want the maker's guard.
#pragma once

#include <array>
#include <string>

#include "maker_device.h"

namespace sim {

struct ZomilV50State {
    double floatPercent = 45.0;        // device variable 4 (unit 57)
    double floatWobblePercent = 0.3;   // amplitude of its slow movement; 0 holds it still
    uint8_t medium = 0;                // 0 liquid, 1 gas
    uint8_t liquidDensityUnit = 91, floatDensityUnit = 91;  // g/cm3
    float liquidDensity = 1.0f, floatDensity = 7.9f;
    uint8_t gasDensityUnit = 92, gasPressureUnit = 237, gasTemperatureUnit = 35;  // kg/m3, MPa, K
    float gasDensity = 1.205f, gasPressure = 0.101f, gasTemperature = 293.15f;
    std::array<uint8_t, 7> construction = {1, 3, 1, 0, 1, 0, 0};
    uint8_t upperLimitCode = 1, lowerLimitCode = 1;
    float upperLimitPercent = 90.0f, lowerLimitPercent = 10.0f;
    uint8_t hysteresisCode = 0x57;
    float hysteresisPercent = 1.0f;
    uint8_t alarmMode = 1;
    uint8_t alarmCurrentMode = 0;
    float cutoffPercent = 3.0f;
    float userUnitFactor = 1.0f;
    uint8_t userUnitCode = 253;
    std::string inspector = "ZHANG";
    std::string floatNumber = "F-1024";
    std::array<uint8_t, 3> factoryDate = {24, 2, 6};  // year - 2000, month - 1, day - 1
    std::array<uint8_t, 3> installDate = {25, 0, 14};
    uint8_t totalUnit = 43;        // m3
    double totalM3 = 1234.5;       // the totaliser in m3
    double overflowCount = 0.0;
    double totalWrap = 1.0e7;      // in the totaliser unit: the count goes up, the total starts again
    double mediumTemperatureC = 21.0;  // device variable 7
};

class ZomilV50Device : public MakerHartDevice {
public:
    explicit ZomilV50Device(const HartIdentity& identity, const char* name = "ZomilV50");
    ZomilV50State zomil;

    // The flow before the zero trim, in m3/h, and after it.
    double RawFlowM3h() const;
    double PvBase() const override;
    // K of the chosen medium from its 144 values (1 when they give none):
    // the flow table holds each flow in the base unit times K.
    double DensityFactor() const;
    bool AcceptsPvUnit(uint8_t unitCode) const override;
    double UnitFromBase(double base, uint8_t unitCode) const override;
    double BaseFromUnit(double value, uint8_t unitCode) const override;
    // The totaliser in its unit.
    double TotalInUnit() const;
    void Advance(double seconds) override;
    HartReply Handle(uint8_t command, const Bytes& request) override;

protected:
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterZomil();
    double FloatPercent() const;
};

// The ZomilV30: the flowmeter of the older firmware (its own software
// revision) without the alarm output settings: it refuses 155, 166, 167,
// 189 and 233, and knows the alarm current modes 0 and 1 only.
class ZomilV30Device : public ZomilV50Device {
public:
    explicit ZomilV30Device(const HartIdentity& identity);

protected:
    HartReply MakerWrite(const Bytes& request) override;
};

}  // namespace sim
