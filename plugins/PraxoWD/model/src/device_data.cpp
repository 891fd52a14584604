/*
 * Turns HART replies into this model's device variables and supplies the choice lists and
 * temperature scaling that go with them. Replies enter through DecodeCommand, which passes the
 * shared layouts to the base class and unpacks the maker's own, while DecodeMakerReply handles the
 * replies that open with a sub-command. The device's temperatures are in degC, and the conversion
 * functions share one factor and offset per unit. InitialiseModel ties it together: it loads the
 * list texts, attaches the lists to the variables, then publishes the maker configuration before
 * calibration is initialised.
 */
#include "praxowd/device_data.h"

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/reply_data.h"
#include "platform/text.h"
#include "praxowd/sensor_types.h"
#include "praxowd/user_trim_page.h"

namespace praxowd {

using pcore::detail::ReplyData;

PraxoWDDeviceData& Data() { return pcore::DeviceDataAs<PraxoWDDeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoWDDeviceData>(); }

// Holds mV and ohm beside the temperatures, because the variables attached to it can carry either
// kind of value.
const std::array<EnumEntry, 6> kTemperatureUnits = {
    {{kUnitDegC, u"degC"}, {kUnitDegF, u"degF"}, {kUnitDegR, u"degR"}, {kUnitKelvin, u"Kelvin"},
     {kUnitMillivolt, u"mV"}, {kUnitOhm, u"ohm"}}};
// These six lists start with codes only; FillEnumTables adds the texts by position, so the order
// of the entries matters as much as their codes.
std::array<EnumEntry, 2> g_TransferFunctionList = {{{0, u""}, {1, u""}}};
std::array<EnumEntry, 2> g_WriteProtectList = {{{1, u""}, {0, u""}}};
std::array<EnumEntry, 3> g_WiringList = {{{2, u""}, {3, u""}, {4, u""}}};
std::array<EnumEntry, 3> g_ColdJunctionList = {{{0, u""}, {1, u""}, {2, u""}}};
std::array<EnumEntry, 3> g_DisplayVariableList = {{{0, u""}, {1, u""}, {2, u""}}};
std::array<EnumEntry, 2> g_FaultCurrentList = {{{0, u""}, {1, u""}}};
const std::array<EnumEntry, 5> kDecimalsList = {{{0, u"0"}, {1, u"1"}, {2, u"2"}, {3, u"3"}, {4, u"4"}}};
const std::array<EnumEntry, 4> kUserTrimCountList = {{{2, u"2"}, {3, u"3"}, {4, u"4"}, {5, u"5"}}};
const std::array<EnumEntry, 64> kPollAddressList = [] {
    // Value-initialised, so the characters behind the digits stay zero and end the text. Address 7
    // becomes '7' at index 0; address 42 becomes '4' at index 0 and '2' at index 1.
    std::array<EnumEntry, 64> list{};
    for (int i = 0; i < 64; ++i) {
        list[i].code = i;
        if (i >= 10) list[i].text[0] = static_cast<char16_t>(u'0' + i / 10);
        list[i].text[i >= 10 ? 1 : 0] = static_cast<char16_t>(u'0' + i % 10);
    }
    return list;
}();

void PraxoWDDeviceData::MarkAllStale() {
    HartVariable* const kept[] = {&DeviceVariable10Unit, &DeviceVariable10Value, &PvOffsetValue,
                                  &KeyState1,            &KeyState2,             &KeyState3};
    // A named object, so it is built before the base call marks the variables and destroyed after
    // it. An unnamed temporary would be gone before that call.
    const pcore::KeptStatus keep(kept);
    HartDeviceData::MarkAllStale();
}

void PraxoWDDeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    // The universal and common-practice layouts of the framework.
    case 0: case 1: case 2: case 6: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 22: case 34: case 35: case 44: case 49: case 132: case 155: case 162: case 163: case 164:
    case 165: case 169: case 189: case 201: case 202: case kCmdKeyState:
        HartDeviceData::DecodeCommand(command, r);
        break;
    case kCmdDeviceVariables: {
        // Pairs a device variable code with the unit and value it updates. Codes 0 and 1 have no
        // unit variable, hence the null pointers. The monitor page gets its live values through
        // this table.
        const pcore::DeviceVariableSlot slots[] = {
            {0, nullptr, &LoopCurrent},
            {1, nullptr, &PercentOfRange},
            {2, &PvUnit, &PvValue},
            {3, &DeviceVariable3Unit, &DeviceVariable3Value},
            {4, &DevVar4Unit, &DevVar4Value},
            {5, &DevVar5Unit, &DevVar5Value},
            {6, &DeviceVariable6Unit, &DeviceVariable6Value},
            {9, &DeviceVariable9Unit, &DeviceVariable9Value},
            {10, &DeviceVariable10Unit, &DeviceVariable10Value},
        };
        pcore::DecodeDeviceVariableSlots(r, slots);
        break;
    }
    // 145 echoes its request, which opens with the maker's guard.
    case kCmdReadSensor:
    case kCmdWriteSensor: {
        // Skips the two guard bytes of a write reply. Type, wiring and cold junction then lie at
        // 2, 3 and 4 and the float begins at 5; in a read reply they lie at 0, 1, 2 and 3.
        const size_t at = command == kCmdWriteSensor ? 2 : 0;
        r.Number(SensorType, at);
        r.Number(SensorWiring, at + 1);
        r.Number(ColdJunctionMode, at + 2);
        r.Float(LeadResistance, at + 3);
        break;
    }
    case kCmdReading:
        // The reading is taken only when the leading byte is 1; with another value, or an empty
        // reply, the last unit and value stay as they were.
        if (r.Has(0, 1) && r.At(0) == 1) {
            r.Number(MakerReadingUnit, 1);
            r.Float(MakerReadingValue, 2);
        }
        break;
    default: break;
    }
}

// base: the sub-command's position (2 in a 201 reply after the guard, 0 in
// a 202 reply).
void PraxoWDDeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    // Offsets relative to the sub-command: p1 and p2 are single bytes, f1 and f2 start four-byte
    // floats with one byte between them. Base 2 gives 3, 4, 6 and 11; base 0 gives 1, 2, 4 and 9.
    const size_t p1 = base + 1, p2 = base + 2, f1 = base + 4, f2 = base + 9;
    switch (r.At(base)) {
    case pcore::kSubTrimState:
        r.Number(TrimFlags, p1);
        r.Number(TrimDirectionFlags, p2);
        break;
    case pcore::kSubUserTrimCount: r.Number(UserTrimPointCount, p1); break;
    case pcore::kSubUserTrimPoint: {
        // The index comes from the device, so it is checked against the array size before it
        // selects an element.
        if (!r.Has(p1, 1) || r.At(p1) >= kUserTrimPoints) break;
        const int i = r.At(p1);
        r.Float(UserTrimValueA[i], f1);
        r.Float(UserTrimValueB[i], f2);
        break;
    }
    case kSubPvOffset: r.Float(PvOffsetValue, f1); break;
    case pcore::kSubEndSession:
        // The version read of 202; the end of a 201 sequence stores nothing.
        if (isWrite) break;
        r.Number(MakerVersion1, base + 1);
        r.Number(MakerVersion3, base + 3);
        break;
    default: break;
    }
}

namespace {

// A temperature unit from degC: value = celsius * factor + offset.
struct TemperatureScale {
    double factor, offset;
};
TemperatureScale ScaleOf(uint32_t unitCode) {
    switch (unitCode) {
    case kUnitDegF: return {1.8, 32.0};
    case kUnitDegR: return {1.8, 491.67};  // 0 degC is 491.67 degR
    case kUnitKelvin: return {1.0, 273.15};
    // Covers degC and also the units that are no temperature: millivolt and ohm values pass
    // through unchanged.
    default: return {1.0, 0.0};
    }
}

}  // namespace

// Works in double and narrows only at the end: 100 degC to degF is 100 * 1.8 + 32 = 212.
float ConvertFromCelsius(double c, uint32_t unitCode) {
    const TemperatureScale s = ScaleOf(unitCode);
    return static_cast<float>(c * s.factor + s.offset);
}

float CelsiusDifferenceIn(double difference, uint32_t unitCode) {
    // A difference takes the factor but not the offset: 10 degC of span is 18 degF, whereas the
    // reading 10 degC is 50 degF.
    return static_cast<float>(difference * ScaleOf(unitCode).factor);
}

double ConvertToCelsius(double x, uint32_t unitCode) {
    const TemperatureScale s = ScaleOf(unitCode);
    // Inverse of ConvertFromCelsius, so the offset comes off before the division: (212 - 32) / 1.8
    // = 100.
    return (x - s.offset) / s.factor;
}

// The shared pages' unit conversion (the user trim's tables) is the
// temperature scale: the device keeps degC.
void PraxoWDDeviceData::SetUnitFactorFromKpa(uint8_t unitCode) {
    const TemperatureScale s = ScaleOf(unitCode);
    ConversionFactor = s.factor;
    ConversionOffset = s.offset;
}

void FillEnumTables() {
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    const auto fill = [&](std::span<EnumEntry> list, const char* pattern) {
        // The key is numbered by position, not by code, and the code is handed back unchanged. In
        // the write protect list LIST1_0 therefore names code 1, and in the wiring list LIST2_0
        // names code 2.
        for (size_t i = 0; i < list.size(); ++i)
            pcore::SetEnumEntry(list[i], list[i].code, plat::SafeFormat(pattern, static_cast<int>(i)), lookup);
    };
    fill(g_TransferFunctionList, "LIST0_%d");
    fill(g_WriteProtectList, "LIST1_%d");
    fill(g_WiringList, "LIST2_%d");
    fill(g_ColdJunctionList, "LIST3_%d");
    fill(g_DisplayVariableList, "LIST4_%d");
    fill(g_FaultCurrentList, "LIST5_%d");
}

pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m = pcore::WithTableLimits({}, 2, kUserTrimPoints, 2, 1);
    // A user trim's write and cancel clear the user trim and every trim
    // after it (bits 2 to 5).
    m.cancelUserTrimKeepMask = kUserTrimKeepMask;
    // No authenticity handshake: the device answers no 253.
    m.checksAuthenticity = false;
    return m;
}

void InitialiseModel() {
    // Runs first, so the lists already have their texts when variables are attached to them.
    FillEnumTables();
    PraxoWDDeviceData& d = Data();
    for (HartChoiceVariable* unit : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit, &d.MakerReadingUnit})
        unit->Attach(kTemperatureUnits);
    for (HartChoiceVariable* unit : {&d.DeviceVariable3Unit, &d.DevVar4Unit, &d.DevVar5Unit, &d.DeviceVariable6Unit,
                                     &d.DeviceVariable9Unit})
        unit->Attach(pcore::g_HartUnits);
    d.SensorType.Attach(kSensorTypeNames);
    d.SensorWiring.Attach(g_WiringList);
    d.ColdJunctionMode.Attach(g_ColdJunctionList);
    d.LcdVariable1.Attach(g_DisplayVariableList);
    d.LcdVariable2.Attach(g_DisplayVariableList);
    d.LcdDecimals1.Attach(kDecimalsList);
    d.LcdDecimals2.Attach(kDecimalsList);
    d.FaultCurrentDirection.Attach(g_FaultCurrentList);
    // Set before InitialiseCalibration is called; keep this order, so that the calibration setup
    // finds this model's limits in place.
    pcore::g_MakerModel = MakerConfig();
    InitialiseCalibration();
}

}  // namespace praxowd
