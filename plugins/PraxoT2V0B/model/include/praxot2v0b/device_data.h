// The PraxoT2V0B device data: PraxoT4's record set and decoder with this
// model's differences. Commands 238 and 239 carry the LCD's custom unit in
// the LCD character code with its factor, a further byte and the sensor's
// sensitivity coefficient; 155/189 carry the alarm and saturation currents
// (a later model of this line has none); there is no pressure direction
// (sub-command 0xC0). Its tables hold 15
// linearisation points, 5 user-trim points and a 7 x 5 compensation grid;
// its unit factors, gain texts and excitation currents are its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "plugincore/lcd_unit_code.h"
#include "plugincore/maker_commands.h"
#include "praxot4/device_data.h"

namespace praxot2v0b {

using pcore::HartChoiceVariable;
using pcore::HartTextVariable;
using pcore::HartVariable;

inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 5;
inline constexpr int kTempPoints = 7;
inline constexpr int kPressurePoints = 5;

inline constexpr uint8_t kCmdWriteLcdUnit = 238;
inline constexpr uint8_t kCmdReadLcdUnit = 239;
inline constexpr int kLcdUnitLength = static_cast<int>(pcore::kLcdUnitChars);

class PraxoT2V0BDeviceData : public praxot4::PraxoT4DeviceData {
public:
    // No pressure direction in this model.
    PraxoT2V0BDeviceData() : PraxoT2V0BDeviceData(true) {}
    // alarmCurrents false: a model whose device has no alarm and saturation
    // currents; its replies to 155 and 189 change no record.
    explicit PraxoT2V0BDeviceData(bool alarmCurrents) : hasAlarmCurrents_(alarmCurrents) {
        hasPressureDirection = false;
    }
    bool HasAlarmCurrents() const { return hasAlarmCurrents_; }

    // Commands 238/239: the custom unit as 5 LCD character codes, its
    // factor, a further byte the pages keep as read, and the sensitivity.
    HartTextVariable LcdUnitCode{Records(), pcore::KindAscii, kLcdUnitLength};
    HartVariable LcdUnitFactor{Records(), pcore::KindFloat, 4};
    HartChoiceVariable LcdUnitByte{Records(), pcore::KindEnumerated, 1};
    HartVariable LcdUnitValue2{Records(), pcore::KindFloat, 4};

    // PraxoT4's exceptions and the four currents of 155/189, which the
    // device reports once.
    void MarkAllStale() override;
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
    void SetUnitFactorFromKpa(uint8_t unitCode) override;
    std::string GainText() const override;
    float ExcitationMilliamps(uint8_t code) const override;

private:
    const bool hasAlarmCurrents_ = true;
};

// The plug-in's device data (g_DeviceData) as this model's records: the
// object of a plug-in whose model names PraxoT2V0BDeviceData or a record
// set derived from it.
PraxoT2V0BDeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The maker limits: 15 linearisation and 5 user-trim points, a 7 x 5 grid,
// the tables stored with 0xF9 (2000 ms), no density read before a table
// read, temperature factors A and B.
pcore::MakerModelConfig MakerConfig();

// The model's part of code 168 (PluginModel::initialise).
void InitialiseModel();

// Command 239 (no request data): custom unit, factor, sensitivity.
int32_t ReadLcdUnit();

// The 16 request bytes of command 238: the maker guard, the five unit
// codes, the factor, the further byte and the sensitivity, as the device
// holds them (no scaling).
pcore::HartRequest LcdUnitWriteRequest(std::span<const uint8_t, kLcdUnitLength> codes, float factor,
                                       uint8_t furtherByte, float sensitivity);

// The LCD character code: "A" to "Z" are 0 to 25, space 26, "/" 27, "2"
// 28, "4" 29, "3" 30; any other character c is c - 65 (modulo 256).
uint8_t LcdCharCode(char c);
char LcdCodeChar(uint8_t code);
// A unit text (legacy code page bytes) padded with spaces to 5 characters
// (longer texts cut) in LCD character codes.
std::array<uint8_t, kLcdUnitLength> EncodeLcdUnit(const std::string& ansiText);
// The stored LcdUnitCode as text, trailing white space removed (UTF-8).
std::string FormatLcdUnitCode(const PraxoT2V0BDeviceData& data = Data());

// The device's custom unit factor as the pages show it (kPa per inch of
// water over the factor) and back; both ways a factor of 0 gives NaN,
// never an infinite value.
inline constexpr double kKpaPerInchOfWater = 0.248642;
double CustomFactorShown(float deviceFactor);
float CustomFactorToDevice(double shownFactor);

// The excitation current of a code, in mA: 11 fixed codes, every other
// code * 3300 / 119850. A model that carries this front end answers its
// ExcitationMilliamps with it.
float ExcitationCodeToMilliamps(uint8_t code);
// The gain list of a work mode and sensor type: constant voltage (mode 0,
// type 0), constant current and the temperature sensors, the ceramic
// capacitive sensor (4) and the magnetic flap (3).
std::span<const pcore::EnumEntry> GainListFor(uint32_t workMode, uint32_t sensorType);
// The gain text of GainCode in the gain list of the work mode and sensor
// type; empty when the code is not in it. GainTextOf is this front end's
// answer to HartDeviceData::GainText for a model that carries it.
std::string GetGainText(const pcore::HartDeviceData& data = Data());
std::string GainTextOf(const pcore::HartDeviceData& data);

}  // namespace praxot2v0b
