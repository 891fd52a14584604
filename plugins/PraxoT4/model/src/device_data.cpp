#include "praxot4/device_data.h"

#include "marbolt/maker_values.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/reply_data.h"
#include "plugincore/report/template_tab.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

using pcore::detail::ReplyData;
namespace mk = marbolt::maker;

std::array<pcore::EnumEntry, 3> g_CutoffModes = {{{1, u"零压力切除"}, {6, u"4mA和20mA切除"}, {7, u"零压力&4mA&20mA切除"}}};
std::array<pcore::EnumEntry, 2> g_PressureDirections = {{{0, u"正向"}, {1, u"反向"}}};
std::array<pcore::EnumEntry, 3> g_IsolatorMaterials = {{{2, u"316 Stainless Steel"}, {3, u"Hastelloy C"}, {4, u"Monel"}}};

pcore::HartDeviceData::RequestCode PraxoT4DeviceData::RequestCodeAt(uint8_t command) const {
    switch (command) {
    case kCmdReadings: return RequestCode::Echo(0);
    case kCmdWriteCustomUnit: return RequestCode::Echo(0, 0, 2);
    case kCmdReadCustomUnit: return {};
    default: return HartDeviceData::RequestCodeAt(command);
    }
}

PraxoT4DeviceData& Data() { return pcore::DeviceDataAs<PraxoT4DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoT4DeviceData>(); }

void PraxoT4DeviceData::MarkAllStale() {
    const uint8_t version2 = MakerVersion2.status, loopMode = LoopCurrentMode.status, shift = ZeroShiftValue.status;
    HartDeviceData::MarkAllStale();
    MakerVersion2.status = version2;
    LoopCurrentMode.status = loopMode;
    ZeroShiftValue.status = shift;
}

namespace {

// HART 33: the loop current, percent of range (units ignored), the
// primary variable and device variables 3 to 5; codes above 5 are skipped.
void DecodeDeviceVariables(const ReplyData& r, PraxoT4DeviceData& d) {
    const pcore::DeviceVariableSlot slots[] = {
        {0, nullptr, &d.LoopCurrent},
        {1, nullptr, &d.PercentOfRange},
        {2, &d.PvUnit, &d.PvValue},
        {3, &d.SensorTemperatureUnit, &d.SensorTemperature},
        {4, &d.DevVar4Unit, &d.DevVar4Value},
        {5, &d.DevVar5Unit, &d.DevVar5Value},
    };
    pcore::DecodeDeviceVariableSlots(r, slots);
}

void DecodeReadings(const ReplyData& r, PraxoT4DeviceData& d) {
    if (!r.Has(0, 1)) return;
    switch (r.At(0)) {
    case kSelectorPressure:
        r.Number(d.Selector1Unit, 1);
        r.Float(d.Selector1Value, 2);
        break;
    case kSelectorMeasured: r.Float(d.MeasuredValue, 2); break;
    case kSelectorSensor:
        r.Number(d.SensorTempReadingUnit, 1);
        r.Float(d.SensorTempReading, 2);
        r.Number(d.PressureReadingUnit, 6);
        r.Float(d.PressureReading, 7);
        break;
    default: break;
    }
}

void DecodeCustomUnit238(const ReplyData& r, PraxoT4DeviceData& d) {
    if (!r.Has(0, 2) || r.At(0) != mk::kPattern238) return;
    switch (r.At(1)) {
    case mk::kLayoutCustomUnit:
        r.Text(d.CustomUnitText, 2);
        r.Float(d.CustomUnitFactor, 8);
        break;
    case mk::kLayoutDensity: r.Float(d.MediumDensity, 2); break;
    default: break;
    }
}

}  // namespace

void PraxoT4DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case kCmdDeviceVariables: DecodeDeviceVariables(r, *this); break;
    case 128:
        HartDeviceData::DecodeCommand(command, r);
        r.Number(RangeUnit, 13);
        break;
    case kCmdReadOptions: r.Number(OptionFlags, 0); break;
    case kCmdWriteOptions: r.Number(OptionFlags, 2); break;
    case kCmdReadings: DecodeReadings(r, *this); break;
    case kCmdWriteCustomUnit: DecodeCustomUnit238(r, *this); break;
    case kCmdReadCustomUnit:
        r.Text(CustomUnitText, 1);
        r.Float(CustomUnitFactor, 7);
        r.Float(MediumDensity, 11);
        break;
    // Commands of the shared set that this model does not have.
    case 53:
    case 54:
    case 155:
    case 166:
    case 167:
    case 189:
    case 233: break;
    default: HartDeviceData::DecodeCommand(command, r); break;
    }
}

void PraxoT4DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    const uint8_t sub = r.At(base);
    if (!hasSensorFrontEnd && sub > pcore::kSubTempCompCells && !(!isWrite && sub == pcore::kSubEndSession)) return;
    // 201 replies above 0xC0 (the ends of write sequences) carry nothing.
    if (isWrite && sub > kSubPressureDirection) return;
    const size_t p1 = base + 1, f1 = base + 4, f2 = base + 9;
    switch (sub) {
    case kSubTempFactors:
        r.Float(TempFactorA, f1);
        r.Float(TempFactorB, f2);
        break;
    case kSubCutoff:
        r.Number(CutoffMode, p1);
        r.Float(CutoffValue, f1);
        break;
    case kSubPressureDirection:
        if (hasPressureDirection) r.Number(PressureDirection, p1);
        break;
    case pcore::kSubTempSensorSource: break;  // not in this model
    default:
        // The shared sub-commands; the shared decoder stops at 0x44.
        if (sub <= pcore::kSubExcitationCurrent || (!isWrite && sub == pcore::kSubEndSession))
            HartDeviceData::DecodeMakerReply(r, base, isWrite);
        break;
    }
}

pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m;
    m.lineTrimMaxPoints = 15;
    m.userTrimWriteMaxPoints = 15;
    m.userTrimReadMaxPoints = 15;
    m.tempCompMaxTemperatures = 11;
    m.tempCompMaxPressures = 15;
    m.storeTableSub = kSubStoreData;
    m.storeTableWaitMs = 200;
    m.readDensity = ReadMakerCmd239;
    m.tempFactors = true;
    return m;
}

void InitialiseModel() {
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    for (size_t i = 0; i < g_CutoffModes.size(); ++i)
        pcore::SetEnumEntry(g_CutoffModes[i], g_CutoffModes[i].code, "LIST5_" + std::to_string(i), lookup);
    for (size_t i = 0; i < g_PressureDirections.size(); ++i)
        pcore::SetEnumEntry(g_PressureDirections[i], g_PressureDirections[i].code, "LIST7_" + std::to_string(i),
                            lookup);
    for (size_t i = 0; i < g_IsolatorMaterials.size(); ++i)
        pcore::SetEnumEntry(g_IsolatorMaterials[i], g_IsolatorMaterials[i].code,
                            "IsolatedMaterial_S" + std::to_string(i), lookup);

    PraxoT4DeviceData& d = Data();
    d.SensorTemperatureUnit.Attach(pcore::g_HartUnits);
    d.SensorTempReadingUnit.Attach(pcore::g_HartUnits);
    d.PressureReadingUnit.Attach(pcore::g_HartUnits);
    d.Selector1Unit.Attach(pcore::g_HartUnits);
    d.FaultCurrentDirection.Attach(pcore::g_List4);
    d.CutoffMode.Attach(g_CutoffModes);
    // No temperature-source choice and no shared square-root list here.
    d.TempSensorSource.Attach({});
    d.SqrtMode.Attach({});
    pcore::g_MakerModel = MakerConfig();
    // The calibration pages read the density and the custom unit factor
    // with 239, the linearisation's sensor value with 33 and the user
    // trim's pressure with 200 selector 1.
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.densityRead = {kCmdReadCustomUnit, {mk::kMakerGuard.begin(), mk::kMakerGuard.end()}};
    c.lineCollectRequest = {kCmdDeviceVariables, {4, 4, 4, 4}};
    c.lineUnitRead = c.lineCollectRequest;
    c.userCollectRequest = {kCmdReadings, {kSelectorPressure}};
    c.userCollectKpa = [] { return Data().Selector1Value.Float(); };
    // The error curve's titles come from the dictionary, in a Latin face.
    pcore::g_ErrorCurveTitles = {{"INSPECTION_MSG_S2", "INSPECTION_MSG_S3", "INSPECTION_MSG_S4", "INSPECTION_MSG_S5",
                                  "INSPECTION_MSG_S6"},
                                 "INSPECTION_MSG_S7",
                                 "Times New Roman"};
}

}  // namespace praxot4
