/*
 * Simulates a Modbus level gauge or temperature meter with two register maps side by side. The
 * constructor creates the holding registers, fills in the settings and calls Refresh to derive the
 * measured values. Refresh takes unit, range, meter type and fixed current from the registers
 * themselves, so a changed setting shows at the next refresh. OnWrite turns written command
 * registers into stored calibration points. A float takes two registers, high word first.
 */
#include "darvex_device.h"

#include <cmath>
#include <cstring>

#include "models.h"

namespace sim {

namespace {

constexpr std::array<uint16_t, 4> kIdentity = {0x4458, 0x0001, 0x0102, 0x0000};

// Millimetres per unit of the length unit codes (0: not a length unit).
double MillimetresPer(uint16_t unit) {
    switch (unit) {
    case 44: return 304.8;
    case 45: return 1000.0;
    case 47: return 25.4;
    case 48: return 10.0;
    case 49: return 1.0;
    default: return 0.0;
    }
}

double CelsiusIn(uint16_t unit, double c) {
    switch (unit) {
    case 33: return c * 9.0 / 5.0 + 32.0;
    case 35: return c + 273.15;
    // An unlisted code leaves the value in Celsius; 25 degC becomes 77 with code 33.
    default: return c;
    }
}

}  // namespace

DarvexDevice::DarvexDevice(Meter meter, const std::string& model)
    : ModbusDevice(model, models::kModbusSlave, kIdentity) {
    // The older map.
    for (uint16_t r = 0; r < 16; ++r) holding[r] = 0;
    holding[0] = models::kModbusSlave;  // slave address
    holding[1] = 3;                     // baud code: 9600
    SetHoldingFloat(2, 0.0f);
    SetHoldingFloat(4, 2000.0f);
    coils[0] = false;
    discreteInputs[0] = false;
    // The D-series map.
    for (uint16_t r = 0x2003; r <= 0x2057; ++r) holding[r] = 0;
    for (uint16_t r = 0x4000; r <= 0x4019; ++r) holding[r] = 0;
    for (uint16_t r = 0x6000; r <= 0x600D; ++r) holding[r] = 0;
    const bool level = meter == Meter::Level;
    holding[0x2003] = level ? 49 : 32;
    SetHoldingFloat(0x2004, level ? 0.0f : -50.0f);
    SetHoldingFloat(0x2006, level ? 1000.0f : 150.0f);
    SetHoldingFloat(0x2008, 1.0f);
    SetHoldingFloat(0x200A, 100.0f);
    SetHoldingFloat(0x200C, 138.5f);
    SetHoldingFloat(0x200E, 100.0f);
    SetHoldingFloat(0x2010, 138.5f);
    holding[0x2028] = 1;  // Pt100, 3 wires
    holding[0x202C] = 0;
    // Refresh picks level or temperature from this register, not from the constructor's argument.
    holding[0x202D] = level ? 0 : 1;
    SetHoldingFloat(0x202E, 50.0f);
    SetHoldingFloat(0x2030, 1000.0f);
    SetHoldingFloat(0x2032, 1385.0f);
    SetHoldingFloat(0x2034, 1000.0f);
    SetHoldingFloat(0x2036, 1385.0f);
    SetHoldingFloat(0x2052, 1.5f);
    holding[0x2054] = 0;
    holding[0x2056] = 2;
    holding[0x2057] = 3;
    Refresh();
}

float DarvexDevice::HoldingFloat(uint16_t reg) const {
    const uint32_t u = static_cast<uint32_t>(holding.at(reg)) << 16 | holding.at(static_cast<uint16_t>(reg + 1));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

void DarvexDevice::Refresh() {
    // The older map's level and temperature.
    SetInputFloat(0, static_cast<float>(850.0 + 5.0 * std::sin(time_ / 10.0)));
    SetInputFloat(2, 21.5f);
    const uint16_t unit = holding.at(0x2003);
    // At 25 degC this is 100 x 1.09625 = 109.625 ohm.
    const double ohm = 100.0 * (1.0 + 0.00385 * temperatureC);
    double pv;
    if (holding.at(0x202D) == 0) {
        const double per = MillimetresPer(unit);
        // 350 mm in unit 48 reads 35. A code that is no length unit leaves the value in
        // millimetres.
        pv = per > 0 ? levelMm / per : levelMm;
        SetHoldingFloat(0x4006, static_cast<float>(20.0 + 0.1 * levelMm));
    } else {
        pv = CelsiusIn(unit, temperatureC);
        SetHoldingFloat(0x4006, static_cast<float>(ohm));
    }
    const double lo = HoldingFloat(0x2004), hi = HoldingFloat(0x2006);
    // The range is in the same unit as pv. A level of 350 in 0 to 1000 gives 35 %, hence 4 + 16 x
    // 0.35 = 9.6 mA; an empty range gives 0 % instead of a division by zero.
    const double percent = hi != lo ? (pv - lo) / (hi - lo) * 100.0 : 0.0;
    // A non-zero fixed current (0x6000) drives the loop in place of the
    // measured value.
    const float fixed = HoldingFloat(0x6000);
    SetHoldingFloat(0x4000, fixed != 0.0f ? fixed : static_cast<float>(4.0 + 16.0 * percent / 100.0));
    SetHoldingFloat(0x4002, static_cast<float>(percent));
    SetHoldingFloat(0x4004, static_cast<float>(pv));
    SetHoldingFloat(0x400E, static_cast<float>(temperatureC));
    SetHoldingFloat(0x4016, static_cast<float>(ohm));
    SetHoldingFloat(0x4018, 0.0f);
}

void DarvexDevice::OnWrite(uint16_t start, uint16_t count) {
    // A command counts as written when its first register lies in the block. The sum is an int, so
    // a block at the top of the address space does not wrap.
    const auto wrote = [&](uint16_t reg) { return reg >= start && reg < start + count; };
    const float sensorOhm = static_cast<float>(20.0 + 0.1 * levelMm);
    if (wrote(0x6008)) {
        SetHoldingFloat(0x204C, sensorOhm);
        SetHoldingFloat(0x204E, HoldingFloat(0x6008));
        // Setting the bit with OR keeps the other point's bit; once both points are taken, the two
        // low bits are set.
        holding[0x2055] = static_cast<uint16_t>(holding[0x2055] | 0x0002);
    }
    if (wrote(0x600A)) {
        SetHoldingFloat(0x2048, sensorOhm);
        SetHoldingFloat(0x204A, HoldingFloat(0x600A));
        holding[0x2055] = static_cast<uint16_t>(holding[0x2055] | 0x0001);
    }
    // Writing 400 at a measured 350 mm stores a shift of 50.
    if (wrote(0x600C)) SetHoldingFloat(0x2050, static_cast<float>(HoldingFloat(0x600C) - levelMm));
}

std::unique_ptr<DarvexDevice> NewDarvex() { return std::make_unique<DarvexDevice>(DarvexDevice::Meter::Level); }
std::unique_ptr<DarvexDevice> NewDarvexTemp() {
    return std::make_unique<DarvexDevice>(DarvexDevice::Meter::Temperature, "DarvexTemp");
}

}  // namespace sim
