// The LurqV30 transmitter: the PraxoT2V0B device whose primary value is a
// length. It keeps the PV, the range, the sensor limits, every trim and its
// tables in millimetres (the family's "kPa" quantities are millimetres
// here) and reports HART 1, 14, 15 and 35 in the range unit, one of the
// length units mm (49), cm (48), m (45), feet (44), inch (47) or the special
// unit 249 (values as kept). Its tables hold 15 linearisation points, 5
// user-trim points and a 7 x 3 compensation grid. It has no alarm and
// saturation currents (155, 189) and no option write (185); HART 33
// reports device variables 0 to 4, device variable 4 being the sensor
// signal the length on the sensor drives.
#pragma once

#include "praxot2v0b_device.h"

namespace sim {

class LurqV30Device : public PraxoT2V0BDevice {
public:
    explicit LurqV30Device(const HartIdentity& identity);

    // The length on the sensor (mm), held still.
    void SetLengthMm(double mm) {
        state.pressureKpa = mm;
        state.pressureWobbleKpa = 0.0;
    }

    // Millimetres per unit of a length unit code; nothing for a code that
    // is not one of this device's units.
    static std::optional<double> MillimetresPerUnit(uint8_t unitCode);

    bool AcceptsPvUnit(uint8_t unitCode) const override { return MillimetresPerUnit(unitCode).has_value(); }
    double UnitFromBase(double mm, uint8_t unitCode) const override;
    double BaseFromUnit(double value, uint8_t unitCode) const override;
    double SensorLimitInUnit(double mm, uint8_t unitCode) const override { return UnitFromBase(mm, unitCode); }

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterLurqV30();
    // HART 238 in this model's form (lurqv30_clone.cpp).
    void RegisterCustomUnitWrite();
};

// The LurqV30 as the bench has it: range 0 to 5000 mm, sensor limits 0 to
// 10000 mm, 2500 mm on the sensor.
std::unique_ptr<LurqV30Device> NewLurqV30(uint32_t deviceId);
// The clone source of the bench (lurqv30_clone.cpp): every trim applied, its
// tables inside 15 / 5 / 7 x 3 (mm), the range 0 to 500 cm, the custom LCD
// unit "M2/H " with a factor, a further byte and the float 7; and a second
// LurqV30 with another device id and settings, in metres.
std::unique_ptr<LurqV30Device> NewTrimmedLurqV30();
std::unique_ptr<LurqV30Device> NewSpareLurqV30();

}  // namespace sim
