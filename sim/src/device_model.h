// The simulated field device: state and command handlers.
//
// `SimDevice` is what a line serves (HART or Modbus). `HartDevice` holds the
// identity and the pressure-transmitter state a HART field device keeps and
// answers the universal and common-practice commands; subclasses (the
// maker's transmitters, later models) add or replace handlers with `On`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "bytes.h"

namespace sim {

enum class Protocol { Hart, Modbus };

class SimDevice {
public:
    explicit SimDevice(std::string model) : model_(std::move(model)) {}
    virtual ~SimDevice() = default;
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    virtual Protocol protocol() const = 0;
    const std::string& Model() const { return model_; }
    // Moves the process values on by this many seconds of simulated time.
    virtual void Advance(double /*seconds*/) {}
    // Puts the simulated time back to its start: the moving values stand
    // at their starting phase (a pressure, a level, a flow at its set
    // value); what accumulated over time (a totaliser, a PIN's time) stays.
    virtual void RestartClock() {}

private:
    std::string model_;
};

// HART response codes the device answers with.
namespace rc {
inline constexpr uint8_t kSuccess = 0;
inline constexpr uint8_t kInvalidSelection = 2;
inline constexpr uint8_t kTooLarge = 3;
inline constexpr uint8_t kTooSmall = 4;
inline constexpr uint8_t kTooFewBytes = 5;
inline constexpr uint8_t kWriteProtected = 7;
inline constexpr uint8_t kWrongMode = 9;        // e.g. loop current not fixed for a DAC trim
inline constexpr uint8_t kLowerTooHigh = 9;     // command 35
inline constexpr uint8_t kLowerTooLow = 10;
inline constexpr uint8_t kUpperTooHigh = 11;
inline constexpr uint8_t kUpperTooLow = 12;
inline constexpr uint8_t kInvalidUnits = 12;    // commands 44, 53
inline constexpr uint8_t kSpanTooSmall = 14;
inline constexpr uint8_t kAccessRestricted = 16;
inline constexpr uint8_t kBusy = 32;
inline constexpr uint8_t kNotImplemented = 64;
}  // namespace rc

// Device status bits (second status byte).
namespace status {
inline constexpr uint8_t kMalfunction = 0x80;
inline constexpr uint8_t kConfigChanged = 0x40;
inline constexpr uint8_t kColdStart = 0x20;
inline constexpr uint8_t kMoreStatus = 0x10;
inline constexpr uint8_t kCurrentFixed = 0x08;
inline constexpr uint8_t kCurrentSaturated = 0x04;
inline constexpr uint8_t kPvOutOfLimits = 0x01;
}  // namespace status

// HART unit codes the device uses.
namespace unit {
inline constexpr uint8_t kKpa = 12;
inline constexpr uint8_t kDegC = 32;
inline constexpr uint8_t kDegF = 33;
inline constexpr uint8_t kKelvin = 35;
inline constexpr uint8_t kMillivolt = 36;
inline constexpr uint8_t kMilliamp = 39;
inline constexpr uint8_t kPercent = 57;
inline constexpr uint8_t kNone = 251;
inline constexpr uint8_t kNotUsed = 250;
}  // namespace unit

// Factor from kPa to a pressure unit (value_in_unit = kPa * factor); empty for
// a code that is not a pressure unit.
std::optional<double> PressureFactorFromKpa(uint8_t unitCode);
// Degrees Celsius to a temperature unit; empty for other codes.
std::optional<double> TemperatureFromCelsius(double celsius, uint8_t unitCode);

struct HartReply {
    uint8_t responseCode = rc::kSuccess;
    Bytes data;
    bool silent = false;  // the device does not answer (it restarts, for example)
};

struct HartIdentity {
    static HartIdentity Make(uint16_t manufacturer, uint16_t deviceType, uint8_t universalRevision,
                             uint8_t deviceRevision, uint8_t softwareRevision, uint32_t deviceId);

    uint16_t manufacturer = 0;
    uint16_t deviceType = 0;  // HART 7: the expanded device type
    uint8_t universalRevision = 7;
    uint8_t deviceRevision = 1;
    uint8_t softwareRevision = 1;
    uint8_t hardwareRevision = 1;   // 5 bits
    uint8_t physicalSignaling = 0;  // 3 bits, 0 = Bell 202 current
    uint8_t flags = 0;
    uint32_t deviceId = 0;  // 24 bits
    uint8_t requestPreambles = 5;
    uint8_t responsePreambles = 5;
    uint8_t maxDeviceVariables = 4;
    uint16_t configChangeCounter = 0;
    uint8_t extendedStatus = 0;
    uint16_t privateLabel = 0;
    uint8_t profile = 1;  // HART process automation device
};

// Everything the device keeps besides its identity. Pressures are held in
// kPa and answered in the range unit; temperatures in degrees Celsius.
struct HartDeviceState {
    uint8_t pollAddress = 0;
    uint8_t loopCurrentMode = 1;  // 1 enabled, 0 fixed at 4 mA (multidrop)
    std::string tag = "PT-101";          // 8 characters, Packed ASCII on the wire
    std::string descriptor = "PRESSURE TX";  // 16 characters
    std::string message = "FIELD SIMULATOR";  // 32 characters
    std::string longTag = "PT-101 SIMULATED";   // 32 Latin-1 bytes
    std::array<uint8_t, 3> date = {21, 12, 124};  // day, month, year - 1900
    uint32_t finalAssembly = 0x00A001;
    uint32_t sensorSerial = 0x012345;

    // Range values are held in the primary variable's base unit: kPa, or
    // degrees Celsius while the device measures a temperature.
    uint8_t rangeUnit = unit::kKpa;
    double upperRange = 100.0;
    double lowerRange = 0.0;
    double dampingSeconds = 0.5;
    uint8_t transferFunction = 0;  // 0 linear, 1 square root
    uint8_t alarmSelection = 0;    // 0 high, 1 low
    uint8_t writeProtect = 0;      // 0 off, 1 on
    uint8_t privateLabelCode = 250;

    uint8_t sensorLimitsUnit = unit::kKpa;
    double upperSensorLimitKpa = 250.0;
    double lowerSensorLimitKpa = -100.0;
    double minimumSpanKpa = 2.5;

    // Process: the applied pressure moves around its set value.
    double pressureKpa = 40.0;
    double pressureWobbleKpa = 0.2;  // amplitude of the slow movement; 0 holds it still
    double temperatureC = 23.5;
    double temperatureWobbleC = 0.1;
    uint8_t temperatureUnit = unit::kDegC;
    double zeroOffsetKpa = 0.0;  // set by command 43 (PV zero)

    std::optional<float> fixedCurrentMa;  // command 40
    float dacZeroTrimMa = 0.0f;           // commands 45, 46
    float dacGainTrim = 1.0f;
    bool configChanged = false;
    bool coldStart = false;
    uint8_t selfTestStatus = 0;  // first byte of command 48
};

class HartDevice : public SimDevice {
public:
    using Handler = std::function<HartReply(const Bytes& request)>;

    HartDevice(std::string model, const HartIdentity& identity);
    Protocol protocol() const override { return Protocol::Hart; }
    void Advance(double seconds) override;
    void RestartClock() override { time_ = 0.0; }

    HartIdentity identity;
    HartDeviceState state;

    // Runs the handler of the command; unknown commands answer 64 and
    // writes to a write-protected device answer 7.
    virtual HartReply Handle(uint8_t command, const Bytes& request);
    uint8_t DeviceStatus() const;
    bool Implements(uint8_t command) const { return handlers_.count(command) != 0; }
    bool IsWriteCommand(uint8_t command) const { return writeCommands_.count(command) != 0; }

    // Addressing: poll address in a short frame, unique ID in a long one.
    bool MatchesShortAddress(uint8_t addressByte) const;
    bool MatchesLongAddress(const std::array<uint8_t, 5>& address) const;
    std::array<uint8_t, 5> UniqueId() const;

    // Process values as the device reports them.
    double AppliedKpa() const;  // the pressure on the sensor
    // The measured pressure after the device's corrections.
    virtual double PvKpa() const { return AppliedKpa() - state.zeroOffsetKpa; }
    double TemperatureC() const;
    // The primary variable in its base unit (kPa unless a model measures otherwise).
    virtual double PvBase() const { return PvKpa(); }
    // Whether the primary variable can be shown in this unit.
    virtual bool AcceptsPvUnit(uint8_t unitCode) const { return PressureFactorFromKpa(unitCode).has_value(); }
    // The unit in which HART 14 reports the sensor limits.
    virtual uint8_t SensorLimitsReportUnit() const { return state.sensorLimitsUnit; }
    double PvInRangeUnit() const;
    double PercentOfRange() const;
    float LoopCurrentMa() const;
    // Base unit (kPa or degC) to and from a unit code.
    static double ToUnit(double base, uint8_t unitCode);
    static double FromUnit(double value, uint8_t unitCode);
    // The same for the range values of this device (a model whose primary
    // variable is no pressure or temperature converts its own units).
    virtual double UnitFromBase(double base, uint8_t unitCode) const { return ToUnit(base, unitCode); }
    virtual double BaseFromUnit(double value, uint8_t unitCode) const { return FromUnit(value, unitCode); }
    float RangeToUnit(double base) const { return static_cast<float>(UnitFromBase(base, state.rangeUnit)); }
    // A sensor limit (base unit) in the unit HART 14 reports it in: the
    // pressure units' factor, any other unit as kept.
    virtual double SensorLimitInUnit(double base, uint8_t unitCode) const {
        return base * PressureFactorFromKpa(unitCode).value_or(1.0);
    }

    Bytes Command0Data() const;

protected:
    // Registers (or replaces) a handler; writeCommand marks commands that a
    // write-protected device refuses.
    void On(uint8_t command, Handler handler, bool writeCommand = false);
    // Removes a command: the device answers it as not implemented.
    void Off(uint8_t command);
    // The handler a command has now (empty when none), for a model that
    // answers part of a command itself and hands the rest on.
    Handler HandlerOf(uint8_t command) const;
    void MarkChanged();
    // Handler of a one-byte setting with codes 0 to maxCode: stores, echoes.
    Handler ByteSetting(uint8_t& field, uint8_t maxCode);
    HartReply WriteDamping(const Bytes& request);
    // The simulated time since the start (or since the clock was put back),
    // in seconds: the phase of the moving values.
    double SimulatedSeconds() const { return time_; }

private:
    void RegisterUniversal();
    HartReply Identify(const Bytes& request);
    HartReply WriteRange(uint8_t unitCode, double upper, double lower);

    std::map<uint8_t, Handler> handlers_;
    std::set<uint8_t> writeCommands_;
    double time_ = 0.0;
};

}  // namespace sim
