#include "cirntv70/device_data.h"

#include "platform/text.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/reply_data.h"
#include "praxot4/device_data.h"

namespace cirntv70 {

using pcore::EnumEntry;
using pcore::detail::ReplyData;

const std::array<EnumEntry, 25> kRangeUnitList = {{
    {1, u"inH20"},   {2, u"inHg"},    {3, u"ftH20"},  {4, u"mmH20"}, {5, u"mmHg"},   {6, u"psi"},   {7, u"bar"},
    {8, u"mbar"},    {9, u"g/cm2"},   {10, u"kg/cm2"}, {11, u"Pa"},  {12, u"kPa"},   {13, u"torr"}, {14, u"atm"},
    {237, u"MPa"},   {238, u"in4H20"}, {239, u"mm4H20"}, {240, u"mH20"}, {241, u"mHg"}, {45, u"m"},  {49, u"mm"},
    {48, u"cm"},     {32, u"degC"},   {33, u"degF"},  {249, u"Special"},
}};

std::array<EnumEntry, 2> g_OutputRates = {{{kRateStandard, u"标准"}, {kRateHighSpeed, u"高速"}}};
std::array<EnumEntry, 1> g_OutputRateStandard = {{{kRateStandard, u"标准"}}};
const std::array<EnumEntry, 2> kExcitationCurrents = {{{kExcitation05mA, u"0.5 mA"}, {kExcitation1mA, u"1 mA"}}};

namespace {

constexpr EnumEntry kGains05mA[] = {{0, u"1 (±825mV)"}, {1, u"2 (±410mV)"}, {2, u"4 (±200mV)"}, {3, u"8 (±100mV)"},
                                    {4, u"16 (±50mV)"}, {5, u"32 (±25mV)"}, {6, u"64 (±12mV)"}, {7, u"128 (±6mV)"}};
constexpr EnumEntry kGains1mA[] = {{0, u"1 (±1650mV)"}, {1, u"2 (±825mV)"},  {2, u"4 (±410mV)"},
                                   {3, u"8 (±200mV)"},  {4, u"16 (±100mV)"}, {5, u"32 (±50mV)"},
                                   {6, u"64 (±25mV)"},  {7, u"128 (±12mV)"}};
constexpr EnumEntry kGainsMagnet[] = {{0, u"1 (0~10k ohm)"}, {1, u"2 (0~5k ohm)"}, {2, u"4 (0~2.5k ohm)"}};

}  // namespace

std::span<const EnumEntry> BridgeGains05mA() { return kGains05mA; }
std::span<const EnumEntry> BridgeGains1mA() { return kGains1mA; }
// The constant-voltage and ceramic lists are PraxoT2V0B's.
std::span<const EnumEntry> ConstVoltageGains() {
    return praxot2v0b::GainListFor(pcore::kWorkModePressure, pcore::kExcitationVoltage);
}
std::span<const EnumEntry> CeramicGains() { return praxot2v0b::GainListFor(pcore::kWorkModeOtherPressure, 0); }
std::span<const EnumEntry> MagnetGains() { return kGainsMagnet; }

std::span<const EnumEntry> GainListFor(uint32_t workMode, uint32_t sensorType, uint32_t excitationCode) {
    switch (workMode) {
    case pcore::kWorkModeOtherPressure: return CeramicGains();
    case pcore::kWorkModeMagnetFlap: return kGainsMagnet;
    case pcore::kWorkModePressure:
        if (sensorType == pcore::kExcitationVoltage) return ConstVoltageGains();
        if (sensorType == pcore::kExcitationCurrent && excitationCode == kExcitation1mA) return kGains1mA;
        return kGains05mA;
    default: return kGains05mA;
    }
}

std::string GetGainText(const pcore::HartDeviceData& d) {
    const int32_t gain = d.SensorGainCode.Int();
    const auto list = GainListFor(d.SensorWorkMode.UInt(), d.ExcitationKind.UInt(), d.ExcitationCurrentCode.UInt());
    for (const EnumEntry& e : list)
        if (e.code == gain) return e.Text();
    return plat::SafeFormat("Error(%d)", gain);
}

CirnTV70DeviceData& Data() { return pcore::DeviceDataAs<CirnTV70DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<CirnTV70DeviceData>(); }

// This model's device reports nothing once only: every record goes stale.
void CirnTV70DeviceData::MarkAllStale() { HartDeviceData::MarkAllStale(); }

void CirnTV70DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    // The eleven installation options, in the order 129 writes them.
    case 128: HartDeviceData::DecodeCommand(129, r); break;
    // No LCD settings and no custom unit in this model.
    case 164:
    case 165:
    case praxot2v0b::kCmdWriteLcdUnit:
    case praxot2v0b::kCmdReadLcdUnit: break;
    default: PraxoT2V0BDeviceData::DecodeCommand(command, r); break;
    }
}

void CirnTV70DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (r.Has(base, 1) && r.At(base) == kSubOutputRate) {
        r.Number(SensorOption, base + 1);
        return;
    }
    PraxoT2V0BDeviceData::DecodeMakerReply(r, base, isWrite);
}

void CirnTV70DeviceData::SetUnitFactorFromKpa(uint8_t unitCode) {
    switch (unitCode) {
    case 202:
        ConversionOffset = 0;
        ConversionFactor = 0.01001971436;
        return;
    case 253:  // no custom unit here
        ConversionOffset = 0;
        ConversionFactor = 1.0;
        return;
    default: PraxoT2V0BDeviceData::SetUnitFactorFromKpa(unitCode); return;
    }
}

std::string CirnTV70DeviceData::GainText() const { return cirntv70::GetGainText(*this); }

pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m = pcore::WithTableLimits(praxot2v0b::MakerConfig(), kLinePoints, kUserTrimPoints,
                                                       kTempPoints, kPressurePoints);
    // No medium density and no custom unit to read.
    m.readDensity = nullptr;
    m.tempTableReadsDensity = false;
    // The compensation write reads the flags before each session write and
    // stores with 0xFE (200 ms), then 0xF9 (2000 ms).
    m.tempWriteReadsFlagsFirst = true;
    m.factorTableStoreSub = pcore::kSubStoreData;
    m.factorTableStoreWaitMs = 200;
    m.tempCompStoreWaitMs = 2000;
    return m;
}

void InitialiseModel() {
    praxot2v0b::InitialiseModel();
    pcore::g_MakerModel = MakerConfig();
    pcore::g_CalibrationModel.userTrimRows = kUserTrimPoints;
    pcore::g_CalibrationModel.lineTableReadSteps = 18;

    // The range units' texts over the HART unit table (codes 238 and 239
    // lose their reference temperature); a code the table lacks changes
    // nothing.
    for (const EnumEntry& range : kRangeUnitList) {
        if (range.text[0] == u'\0') continue;
        for (EnumEntry& unit : pcore::g_HartUnits) {
            if (unit.code != range.code) continue;
            std::copy(std::begin(range.text), std::end(range.text), std::begin(unit.text));
            break;
        }
    }
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    for (size_t i = 0; i < g_OutputRates.size(); ++i)
        pcore::SetEnumEntry(g_OutputRates[i], g_OutputRates[i].code, "LIST6_" + std::to_string(i), lookup);
    g_OutputRateStandard[0] = g_OutputRates[0];

    CirnTV70DeviceData& d = Data();
    d.PvUnit.Attach(kRangeUnitList);
    d.RangeUnit.Attach(kRangeUnitList);
    d.SensorLimitsUnit.Attach(kRangeUnitList);
    d.SensorTemperatureUnit.Attach(pcore::g_HartUnits);
    d.DevVar4Unit.Attach(pcore::g_HartUnits);
    d.TransferFunction.Attach(pcore::g_List2);
    d.SensorOption.Attach(g_OutputRates);
}

}  // namespace cirntv70
