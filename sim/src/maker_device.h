// The maker's HART transmitters: the maker commands 201/202 with their
// sub-commands and trim tables, the guarded version query, the device
// variables of command 233, the authenticity handshake (253) and the other
// device-specific commands the configuration pages use.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "device_model.h"
#include "marbolt/maker_values.h"

namespace sim {

struct MakerState {
    // Version query (202 sub-command 0xFF): reply data bytes 1, 2, 3 and 8.
    std::array<uint8_t, 4> versions = {3, 1, 2, 0};

    uint8_t trimFlags = 0;       // bit 0 linearisation ... bit 5 zero trim
    uint8_t trimDirections = 0;  // decreasing tables
    uint8_t tempPointCount = 11;
    uint8_t pressurePointCount = 15;
    uint8_t linePointCount = 15;
    uint8_t userPointCount = 15;
    std::array<std::pair<float, float>, 21> line{};  // collected, reference (kPa)
    std::array<std::pair<float, float>, 21> user{};  // value A, value B (kPa)
    float lower1 = 0, lower2 = 0, upper1 = 0, upper2 = 0, zeroShift = 0;
    std::array<std::pair<float, float>, 11> temperature{};  // A, B (degC)
    std::array<float, 15> pressureReference{};
    std::array<std::array<float, 15>, 11> cells{};
    unsigned storeCount = 0;  // tables stored with 0xF9/0xFA/0xFB/0xFE
    std::optional<uint8_t> lastStoreSub;

    // Sensor front end.
    uint8_t tempSensorSource = 0;
    uint8_t gainCode = 0;
    uint8_t excitationKind = 2;  // 0 constant voltage, 2 constant current
    uint8_t workMode = 0;        // 0 pressure, 1 Pt100, 2 Pt1000, 3 magnetic flap, 4 other pressure
    uint8_t excitationCode = 77;  // code / 77 = mA
    // A constant-current bridge whose impedance is too large for the
    // excitation: its signal stops growing at this level (mV; 0 = never).
    double bridgeSaturationMv = 0.0;

    std::array<uint8_t, 13> installOptions = {12, 2, 10, 0, 2, 2, 2, 2, 1, 1, 2, 0, 0};
    float alarmHighMa = 21.0f, alarmLowMa = 3.7f, saturationHighMa = 20.5f, saturationLowMa = 3.8f;
    uint8_t faultDirection = 0;
    std::array<uint8_t, 4> lcd = {2, 2, 1, 1};
    // Settings of commands 166/167 by sub-code: a byte and a float.
    std::map<uint8_t, std::pair<uint8_t, float>> settings = {
        {0, {0, 0.5f}}, {1, {91, 1.0f}}, {9, {0, 0.0f}}, {10, {0, 0.0f}}, {11, {0, 0.0f}},
        {12, {0, 0.0f}}, {13, {0, 0.0f}}, {32, {unit::kDegC, 0.0f}}, {33, {0, 0.0f}}};
    float customUnitFactor = 1.0f;
    std::array<uint8_t, 6> customUnitText = {'k', 'P', 'a', ' ', ' ', ' '};
    // Key states (command 244): a set bit is a released key (S 0x04, M 0x10, Z 0x02).
    std::array<uint8_t, 3> keys = {0x16, 0, 0};
    bool genuine = true;  // false answers the handshake with a wrong reference text
    // Drift of the sensor element with its temperature (kPa per degC away
    // from the reference temperature); what a temperature compensation corrects.
    double pressureDriftKpaPerC = 0.0;
    double driftReferenceC = 20.0;
};

// Piecewise-linear correction through a trim table's points (collected
// value to reference value), extrapolated beyond its ends; one point is an
// offset.
double ThroughTable(const std::pair<float, float>* points, size_t n, double x);

// A 202 reply of 18 bytes: sub-command, a parameter, a zero, then a
// (unit, float) slot per value.
Bytes MakerReadReply(uint8_t sub, uint8_t p1, uint8_t unit, std::initializer_list<float> values);

class MakerHartDevice : public HartDevice {
public:
    MakerHartDevice(std::string model, const HartIdentity& identity);
    MakerState maker;
    unsigned maxLinePoints = 15;  // table sizes of this model
    unsigned maxUserPoints = 15;
    unsigned maxPressurePoints = 15;  // columns of the compensation grid
    unsigned maxTempPoints = 11;      // rows of the compensation grid
    // A model's own table sizes, its tables full as the factory leaves them.
    void SetTableSizes(uint8_t line, uint8_t user, uint8_t temperatures, uint8_t pressures);
    // The guard pair that opens a sensor-limit write (132).
    std::array<uint8_t, 2> sensorLimitGuard = marbolt::maker::kGuard240;
    // The guard pair that opens a backup (240).
    std::array<uint8_t, 2> backupGuard = marbolt::maker::kGuard240;
    // How the stored shift moves the reading: +1 added (the shift is what
    // the reading lacks), -1 taken off (the shift is the reading's excess).
    int shiftSign = +1;

    // In the temperature work modes (Pt100, Pt1000) the primary variable is
    // the measured temperature in degrees Celsius.
    bool MeasuresTemperature() const { return maker.workMode == 1 || maker.workMode == 2; }
    double PvBase() const override { return MeasuresTemperature() ? TemperatureC() : PvKpa(); }
    bool AcceptsPvUnit(uint8_t unitCode) const override;
    // The trim chain from the sensor signal to the primary variable. Each
    // stage takes the output of the one before it, and each trim is
    // collected at its own stage's input, so a trim written from collected
    // points makes the PV read the references at those points.
    enum class TrimStage {
        Linearised,     // linearisation: sensor signal (device variable 4, mV) to kPa
        Compensated,    // temperature compensation
        UserTrimmed,    // user trim (its input is device variable 0x81)
        SensorTrimmed,  // lower and upper trim (two points, or an offset when only one is active)
        Pv,             // zero trim and point shift
    };
    double StageKpa(TrimStage stage) const;
    // A value through the lower (0x10) and upper (0x08) trims of the flags.
    double ThroughLimitTrims(double v) const;
    double PvKpa() const override { return StageKpa(TrimStage::Pv); }

    // The pressure the sensor element reports: the applied pressure moved
    // by the temperature drift.
    double SensorKpa() const;
    // The chamber the transmitter sits in: its sensor temperature, held still.
    void SetChamberTemperature(double celsius) {
        state.temperatureC = celsius;
        state.temperatureWobbleC = 0.0;
    }

    // The standard value of a lower or upper trim (130/131) in the device's
    // base unit; none for a unit the trims refuse (the family: pressure
    // units, into kPa).
    virtual std::optional<double> TrimStandardInBase(float value, uint8_t unitCode) const;
    // The bridge excitation current of the excitation code, in mA.
    virtual double ExcitationMa() const { return maker.excitationCode / 77.0; }
    // Device variables of command 233.
    virtual float SensorSignalMv() const;
    // What the linearisation table maps to kPa: the sensor signal (mV).
    virtual double LinearisationInput() const { return SensorSignalMv(); }
    float ConverterCode() const;
    // The configuration a backup (240) saved, restored by damping 3917.
    bool HasBackup() const { return backup_.has_value(); }

protected:
    // The temperature-compensation stage: with the compensation applied,
    // each row of the table maps its collected pressures to the reference
    // pressures, and the rows are interpolated over their collected sensor
    // temperatures at the present sensor temperature.
    virtual double CompensateKpa(double linearisedKpa) const;
    // The temperature the compensation's rows are collected and looked up
    // at: the sensor temperature in degrees Celsius, or a model's raw
    // temperature signal.
    virtual double CompensationTemperature() const { return TemperatureC(); }
    virtual HartReply MakerWrite(const Bytes& request);
    virtual HartReply MakerRead(const Bytes& request);
    virtual std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const;
    // The reply data of 238 and 239: the guard pair, the factor, the text.
    Bytes CustomUnitBlock() const;
    // The reply of a device-variable read: {code, unit, float} per code
    // asked for, at most maxBytes of them.
    HartReply DeviceVariableSlots(const Bytes& codes, size_t maxBytes) const;
    // Commands 189 (read) and 155 (write) of the alarm and saturation currents.
    void RegisterAlarmCurrents();
    // The compensation transfers' groups of three columns.
    unsigned LastPressureGroup() const;
    void StoreGroup(const std::array<float, 3>& values, float* row, unsigned group) const;

private:
    void RegisterMaker();
    struct Backup {
        HartDeviceState state;
        MakerState maker;
    };
    std::optional<Backup> backup_;
};

}  // namespace sim
