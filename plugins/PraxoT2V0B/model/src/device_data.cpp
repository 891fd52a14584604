/*
 * Decodes this model's replies and converts its codes for display and writing. DecodeCommand
 * handles the LCD unit and the alarm and saturation currents itself and leaves other commands to
 * PraxoT4; the pages then read the variables through Data(). The free functions translate gain
 * codes, excitation codes, LCD characters and the custom unit factor. InitialiseModel installs the
 * model's configuration in the shared globals and has to run before shared code relies on them.
 */
#include "praxot2v0b/device_data.h"

#include <cctype>
#include <cmath>
#include <span>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/host_link.h"
#include "plugincore/lcd_unit_code.h"
#include "plugincore/page_routines.h"
#include "plugincore/reply_data.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot4/maker_operations.h"

namespace praxot2v0b {

using pcore::EnumEntry;
using pcore::detail::ReplyData;

PraxoT2V0BDeviceData& Data() { return pcore::DeviceDataAs<PraxoT2V0BDeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoT2V0BDeviceData>(); }

// Marks everything stale but keeps the status of the four currents. The keeper has to be a named
// local, because it must live until PraxoT4's marking has returned; a temporary would be gone
// before it.
void PraxoT2V0BDeviceData::MarkAllStale() {
    if (!hasAlarmCurrents_) return PraxoT4DeviceData::MarkAllStale();
    HartVariable* const kept[] = {&AlarmHighCurrent, &AlarmLowCurrent, &SaturationHighCurrent, &SaturationLowCurrent};
    const pcore::KeptStatus keep(kept);
    PraxoT4DeviceData::MarkAllStale();
}

void PraxoT2V0BDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    // The alarm and saturation currents, as the shared set decodes them.
    case 155:
    // Both commands go straight to the shared decoder, past PraxoT4's. For a device without these
    // currents the reply is dropped, so the variables stay untouched.
    case 189:
        if (hasAlarmCurrents_) HartDeviceData::DecodeCommand(command, r);
        break;
    // 238 echoes its request, which opens with the maker's guard; the
    // reply of 239 has one leading byte.
    case kCmdWriteLcdUnit:
    case kCmdReadLcdUnit: {
        // In a read reply the codes start at 1, the factor at 6, the single byte at 10 and the
        // second float at 11. In a write reply each of them lies one byte later.
        const size_t at = command == kCmdWriteLcdUnit ? 2 : 1;
        r.Text(LcdUnitCode, at);
        r.Float(LcdUnitFactor, at + 5);
        r.Number(LcdUnitByte, at + 9);
        r.Float(LcdUnitValue2, at + 10);
        break;
    }
    default: PraxoT4DeviceData::DecodeCommand(command, r); break;
    }
}

void PraxoT2V0BDeviceData::SetUnitFactorFromKpa(uint8_t unitCode) {
    // Starting from 1 and 0 means that an unlisted code converts nothing, and that the offset of
    // an earlier unit 33 is cleared when another unit is chosen.
    double factor = 1.0;
    double offset = 0.0;
    switch (unitCode) {
    case 1: factor = 4.0218467; break;
    case 2: factor = 0.29530007; break;
    case 3: factor = 0.33515255; break;
    case 4:
    case 49: factor = 102.15490627; break;
    case 5:
    case 13: factor = 7.50062345; break;
    case 6: factor = 0.14503785; break;
    case 7: factor = 0.01; break;
    case 8:
    case 200: factor = 10; break;
    case 9: factor = 10.19719122; break;
    case 10: factor = 0.01019719; break;
    case 11: factor = 1000; break;
    case 14: factor = 0.00986925; break;
    // The only case with an offset: 1.8 and 32 turn Celsius into Fahrenheit, so 100 becomes 212.
    case 33:
        factor = 1.8;
        offset = 32;
        break;
    case 45:
    case 201:
    case 240: factor = 0.10215490627; break;
    case 48: factor = 10.215490627; break;
    case 202: factor = 0.0101971436; break;
    case 203: factor = 20.885625; break;
    case 237: factor = 0.001; break;
    case 238: factor = 4.01462749; break;
    case 239: factor = 101.97191224; break;
    case 241: factor = 0.00750062345; break;
    // The custom unit is defined against the inch of water, so the device's factor is multiplied
    // by the inches of water in one kPa: a factor of 0.5 gives about 2.011. LcdUnitFactor has to
    // be decoded before this is called, or the result rests on an old value.
    case 253: factor = static_cast<double>(LcdUnitFactor.Float()) * 4.02184667111751; break;
    default: break;
    }
    ConversionOffset = offset;
    ConversionFactor = factor;
}

namespace {

// The input ranges of the amplifier gain steps by front end.
constexpr EnumEntry kGainsBridgeVoltage[] = {{0, u"1 (±5000mV)"}, {1, u"2 (±2500mV)"}, {2, u"4 (±1250mV)"},
                                             {3, u"8 (±625mV)"},  {4, u"16 (±310mV)"}, {5, u"32 (±150mV)"},
                                             {6, u"64 (±75mV)"},  {7, u"128 (±35mV)"}};
constexpr EnumEntry kGainsBridgeCurrent[] = {{0, u"1 (±3300mV)"}, {1, u"2 (±825mV)"},  {2, u"4 (±410mV)"},
                                             {3, u"8 (±200mV)"},  {4, u"16 (±100mV)"}, {5, u"32 (±50mV)"},
                                             {6, u"64 (±25mV)"},  {7, u"128 (±12mV)"}};
constexpr EnumEntry kGainsCapacitive[] = {{0, u"1 (±5000mV)"}, {1, u"2 (±2500mV)"}, {2, u"4 (±1250mV)"}};
constexpr EnumEntry kGainsMagnetFlap[] = {{0, u"1 (±3300mV)"}, {1, u"2 (±825mV)"}, {2, u"4 (±410mV)"}};

// Excitation codes with a current of their own.
struct ExcitationStep {
    uint8_t code;
    float milliamps;
};
// These codes report their nominal current, which the general formula misses through rounding:
// code 3 would come out as 0.083 mA and not as 0.1. The codes are the same as in the excitation
// list of the sensor pages, and the two have to be changed together.
constexpr ExcitationStep kExcitationSteps[] = {{3, 0.1f},  {7, 0.2f},  {14, 0.4f}, {21, 0.6f}, {29, 0.8f}, {36, 1.0f},
                                               {43, 1.2f}, {50, 1.4f}, {58, 1.6f}, {65, 1.8f}, {72, 2.0f}};

}  // namespace

// The sensor type matters in work mode 0 alone, where 0 selects the voltage ranges and any other
// value the current ranges. The spans refer to constant tables, so callers may keep them.
std::span<const EnumEntry> GainListFor(uint32_t workMode, uint32_t sensorType) {
    switch (workMode) {
    case 0: return sensorType == 0 ? std::span<const EnumEntry>(kGainsBridgeVoltage) : kGainsBridgeCurrent;
    case 3: return kGainsMagnetFlap;
    case 4: return kGainsCapacitive;
    default: return kGainsBridgeCurrent;  // the temperature modes and unknown modes
    }
}

std::string GainTextOf(const pcore::HartDeviceData& d) {
    return pcore::GetEnumText(d.SensorGainCode.Int(), GainListFor(d.SensorWorkMode.UInt(), d.ExcitationKind.UInt()));
}

std::string PraxoT2V0BDeviceData::GainText() const { return GainTextOf(*this); }

float ExcitationCodeToMilliamps(uint8_t code) {
    for (const ExcitationStep& s : kExcitationSteps)
        if (s.code == code) return s.milliamps;
    // The divisor is 470 times 255. Code 30, which has no entry of its own, gives 30 * 3300 /
    // 119850 = 0.826 mA.
    return static_cast<float>(code * 3300.0 / 119850.0);
}

float PraxoT2V0BDeviceData::ExcitationMilliamps(uint8_t code) const { return ExcitationCodeToMilliamps(code); }

std::string GetGainText(const pcore::HartDeviceData& data) { return pcore::GetGainText(data); }

uint8_t LcdCharCode(char c) { return pcore::LcdCharCode(pcore::PressureLcdCharset(), c); }

char LcdCodeChar(uint8_t code) { return pcore::LcdCodeChar(pcore::PressureLcdCharset(), code); }

std::array<uint8_t, kLcdUnitLength> EncodeLcdUnit(const std::string& ansiText) {
    return pcore::EncodeLcdUnit(pcore::PressureLcdCharset(), ansiText);
}

// Turns the codes into characters one by one; the extra zero byte ends the text. Trailing blanks
// are cut and inner ones kept, so a unit of blanks alone gives an empty string.
std::string FormatLcdUnitCode(const PraxoT2V0BDeviceData& d) {
    char text[kLcdUnitLength + 1] = {};
    for (int i = 0; i < kLcdUnitLength; ++i) text[i] = LcdCodeChar(d.LcdUnitCode.TextBytes()[i]);
    std::string s = pcore::AnsiToCString(text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Shown factor and device factor are reciprocal, scaled by the kPa in an inch of water: a device
// factor of 0.5 is shown as twice that constant. Zero gives NaN in place of a division, which
// callers must test with isnan because NaN equals nothing.
double CustomFactorShown(float deviceFactor) {
    if (deviceFactor == 0.0f) return std::nan("");
    return kKpaPerInchOfWater / deviceFactor;
}

// Inverse of CustomFactorShown, with the same NaN for zero.
float CustomFactorToDevice(double shownFactor) {
    if (shownFactor == 0.0) return std::nanf("");
    return static_cast<float>(kKpaPerInchOfWater / shownFactor);
}

int32_t ReadLcdUnit() { return pcore::RunCommandStep(kCmdReadLcdUnit, pcore::HartRequest()); }

pcore::HartRequest LcdUnitWriteRequest(std::span<const uint8_t, kLcdUnitLength> codes, float factor,
                                       uint8_t furtherByte, float sensitivity) {
    return pcore::LcdUnitWriteRequest(codes, factor, furtherByte, sensitivity);
}

pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m =
        pcore::WithTableLimits(praxot4::MakerConfig(), kLinePoints, kUserTrimPoints, kTempPoints, kPressurePoints);
    // The row readers take any pressure point as their first.
    m.tempRowReaderMaxStart = kPressurePoints - 1;
    m.storeTableSub = pcore::kSubStoreTempComp;
    m.storeTableWaitMs = 2000;
    // The LCD unit read takes the place of the density read, so wherever the shared code calls
    // this hook it sends the LCD unit command.
    m.readDensity = ReadLcdUnit;
    m.tempTableReadsDensity = false;
    m.tempFactors = true;
    return m;
}

// The order matters: CalibrationConfig() starts from the g_CalibrationModel that is in place, so
// PraxoT4's set-up has to come first.
void InitialiseModel() {
    praxot4::InitialiseModel();
    pcore::g_MakerModel = MakerConfig();
    pcore::g_CalibrationModel = CalibrationConfig();
}

}  // namespace praxot2v0b
