/*
 * Turns the replies of one HART flow meter model into typed records and gives those records their
 * display texts. A reply enters through DecodeCommand or DecodeMakerReply, which pick byte offsets
 * by command or subcommand and leave what they do not know to the base class or ignore it. The
 * constructor and MarkAllStale adapt the shared record list to firmware with or without the alarm
 * output. InitialiseModel has to run before texts are shown, because it translates the tables,
 * attaches them to the records and sets the maker configuration.
 */
#include "zomilv50/device_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "marbolt/maker_values.h"
#include "plugincore/page_base.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/reply_data.h"

namespace zomilv50 {

using pcore::EnumEntry;
using pcore::detail::ReplyData;

// Unit codes of the primary value, the sensor limits and the range. InitialiseModel also copies
// these texts into the general HART unit table, so a text changed here changes there too.
std::array<EnumEntry, 29> g_FlowUnits = {{
    {121, u"Nm3/h"},
    {182, u"Nm3/min"},
    {122, u"NL/h"},
    {175, u"NL/min"},
    {19, u"m3/h"},
    {131, u"m3/min"},
    {24, u"l/s"},
    {17, u"l/min"},
    {138, u"l/h"},
    {78, u"t/h"},
    {75, u"kg/h"},
    {74, u"kg/min"},
    {72, u"g/h"},
    {186, u"scf/s"},
    {123, u"scf/min (SCFM)"},
    {185, u"scf/h   (SCFH)"},
    {26, u"cf/s"},
    {15, u"cf/min"},
    {130, u"cf/h"},
    {22, u"USG/s   (USgal/s)"},
    {16, u"USG/min (USgal/min)"},
    {136, u"USG/h   (USgal/h)"},
    {137, u"UKG/s   (UKgal/s)"},
    {18, u"UKG/min (UKgal/min)"},
    {30, u"UKG/h   (UKgal/h)"},
    {80, u"lb/s"},
    {81, u"lb/min"},
    {82, u"lb/h"},
    {253, u"Special"},
}};
std::array<EnumEntry, 12> g_TotalUnits = {{{166, u"Nm3"},
                                           {167, u"NL"},
                                           {43, u"m3"},
                                           {41, u"l"},
                                           {62, u"t"},
                                           {61, u"kg"},
                                           {60, u"g"},
                                           {168, u"scf"},
                                           {112, u"cf"},
                                           {40, u"USG"},
                                           {42, u"UKG"},
                                           {63, u"lb"}}};
// Code 1 stands at position 0. InitialiseModel retexts the two entries by position and code, so a
// new order here needs the same change there.
std::array<EnumEntry, 2> g_OnOff = {{{1, u"开启"}, {0, u"关闭"}}};
std::array<EnumEntry, 2> g_TransferFunctions = {{{0, u"线性"}, {1, u"开方"}}};
std::array<EnumEntry, 2> g_FaultOutputs = {{{0, u"低报警"}, {1, u"高报警"}}};
// The Chinese texts in this and the other untranslated tables double as dictionary keys, so
// editing one also changes the key that is looked up.
std::array<EnumEntry, 2> g_Media = {{{1, u"气体"}, {0, u"液体"}}};
std::array<EnumEntry, 3> g_DisplayVariables = {{{0, u"电流值"}, {1, u"百分比"}, {2, u"主变量"}}};
std::array<EnumEntry, 5> g_DisplayDecimals = {{{0, u"0"}, {1, u"1"}, {2, u"2"}, {3, u"3"}, {4, u"4"}}};
std::array<EnumEntry, 3> g_AlarmCurrentModes = {{{0, u"标准"}, {1, u"Namur NE43"}, {2, u"自定义"}}};
std::array<EnumEntry, 3> g_AlarmModes = {{{0, u"开关量报警"}, {1, u"电流报警"}, {2, u"开关量和电流报警"}}};
std::array<EnumEntry, 7> g_Installations = {
    {{0, u"水平"}, {1, u"垂直"}, {2, u"底侧"}, {3, u"顶侧"}, {4, u"侧侧"}, {5, u"内装"}, {6, u"其他"}}};
std::array<EnumEntry, 22> g_PressureRatings = {{
    {0, u"0.25 MPa"},  {1, u"0.6 MPa"},   {2, u"1.0 MPa"},   {3, u"1.6 MPa"},   {4, u"2.0 MPa"},
    {5, u"2.5  MPa"},  {6, u"4.0  MPa"},  {7, u"5.0  MPa"},  {8, u"6.3  MPa"},  {9, u"10.0 MPa"},
    {10, u"11.0 MPa"}, {11, u"15.0 MPa"}, {12, u"16.0 MPa"}, {13, u"25.0 MPa"}, {14, u"26.0 MPa"},
    {15, u"42.0 MPa"}, {16, u"Class150"}, {17, u"Class300"}, {18, u"Class600"}, {19, u"Class900"},
    {20, u"Class1500"}, {21, u"Class2500"},
}};
std::array<EnumEntry, 5> g_MediumTemperatures = {
    {{0, u"0℃以下"}, {1, u"0～80℃"}, {2, u"80～120℃"}, {3, u"120～200℃"}, {4, u"200～400℃"}}};
std::array<EnumEntry, 2> g_ProcessConnections = {{{0, u"法兰连接"}, {1, u"螺纹连接"}}};
std::array<EnumEntry, 6> g_TubeMaterials = {
    {{0, u"304"}, {1, u"316"}, {2, u"316L"}, {3, u"PTFE"}, {4, u"HC"}, {5, u"Ti"}}};
std::array<EnumEntry, 5> g_TubeTypes = {{{0, u"标准型"}, {1, u"高压型"}, {2, u"高温型"}, {3, u"夹套型"}, {4, u"阻尼型"}}};
std::array<EnumEntry, 2> g_ExplosionProtections = {{{0, u"无要求"}, {1, u"本安ExiaIICT6"}}};
// Entry i has code i and its decimal digits as text, for example 12 gives the characters 1 and 2.
// The array starts zeroed, so the characters after the digits stay zero and end the text.
std::array<EnumEntry, 64> g_PollingAddresses = [] {
    std::array<EnumEntry, 64> a{};
    for (int i = 0; i < 64; ++i) {
        a[i].code = i;
        const std::string s = std::to_string(i);
        for (size_t k = 0; k < s.size(); ++k) a[i].text[k] = static_cast<char16_t>(s[k]);
    }
    return a;
}();

// The shared device data seen as this model's type. The decoders fill its records, and the pages
// and routines read them from here.
ZomilV50DeviceData& Data() { return pcore::DeviceDataAs<ZomilV50DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<ZomilV50DeviceData>(); }

namespace {

// The commands of the alarm output settings and of the maker's device
// variables, which the older firmware does not know.
bool IsAlarmOutputCommand(uint8_t command) {
    // Must list each command whose records the constructor removes for older firmware;
    // DecodeCommand uses it to drop such replies before they touch those records.
    return command == 155 || command == 189 || command == kCmdReadAlarmSetting || command == kCmdWriteAlarmSetting ||
           command == kCmdMakerVariables;
}

}  // namespace

// The alarm and overflow records always exist as members. Without the alarm output their nine
// pointers are taken out of the record list, so code that walks the list no longer meets them.
ZomilV50DeviceData::ZomilV50DeviceData(bool alarmOutput) : hasAlarmOutput_(alarmOutput) {
    if (alarmOutput) return;
    const HartVariable* const absent[] = {&AlarmHighCurrent,    &AlarmLowCurrent, &SaturationHighCurrent,
                                          &SaturationLowCurrent, &AlarmHysteresisCode, &AlarmHysteresis,
                                          &AlarmMode,           &OverflowCountUnit, &OverflowCount};
    // Records are matched by address, not by content, so two records with equal values cannot be
    // confused.
    std::erase_if(*Records(), [&](const HartVariable* v) { return std::ranges::find(absent, v) != std::end(absent); });
}

// Adds the elements of the two trim arrays to the record list one by one. There is no check for
// duplicates, so a second call would list them twice. The result is true in every case.
bool ZomilV50DeviceData::RegisterArrays() {
    for (HartVariable& v : FlowTrimSensorValue) Records()->push_back(&v);
    for (HartVariable& v : FlowTrimFlowValue) Records()->push_back(&v);
    return true;
}

void ZomilV50DeviceData::MarkAllStale() {
    // The order matters: without the alarm output just the first four entries, the units and
    // values of device variables 6 and 7, are passed on. A new alarm record belongs after them.
    HartVariable* const kept[] = {&DeviceVariable6Unit,   &DeviceVariable6,       &DeviceVariable7Unit,
                                  &DeviceVariable7,       &OverflowCountUnit,     &OverflowCount,
                                  &AlarmHighCurrent,      &AlarmLowCurrent,       &SaturationHighCurrent,
                                  &SaturationLowCurrent,  &AlarmHysteresisCode,   &AlarmHysteresis,
                                  &AlarmMode};
    // Without the alarm output only device variables 6 and 7 are kept.
    const pcore::KeptStatus keep{std::span<HartVariable* const>(kept).first(hasAlarmOutput_ ? std::size(kept) : 4)};
    // The keep object above is built before this call and lives until the function returns, so it
    // spans the marking. Creating it after the call would be too late to keep a status.
    HartDeviceData::MarkAllStale();
}

// Shared by both device variable commands. A slot pairs a variable code with its unit and value
// records; codes 0 and 1 have no unit record, hence the null pointers.
void ZomilV50DeviceData::DecodeDeviceVariables(const ReplyData& r, bool withOverflow) {
    const pcore::DeviceVariableSlot slots[] = {
        {0, nullptr, &LoopCurrent},
        {1, nullptr, &PercentOfRange},
        {2, &PvUnit, &PvValue},
        {4, &DevVar4Unit, &DevVar4Value},
        {5, &DevVar5Unit, &DevVar5Value},
        {6, &DeviceVariable6Unit, &DeviceVariable6},
        {7, &DeviceVariable7Unit, &DeviceVariable7},
        {8, &OverflowCountUnit, &OverflowCount},
    };
    // The overflow slot is cut off by position, 7 of 8 slots remaining without it, so it has to
    // stay last in the table.
    pcore::DecodeDeviceVariableSlots(r, std::span(slots).first(withOverflow ? std::size(slots) : std::size(slots) - 1));
}

// The two medium commands serve both gas and liquid, so a reply belongs to its request only if the
// selector agrees as well. The read has it in byte 0, the write behind the maker's guard.
pcore::HartDeviceData::RequestCode ZomilV50DeviceData::RequestCodeAt(uint8_t command) const {
    switch (command) {
    case kCmdReadMedium: return RequestCode::Echo(0);
    case kCmdWriteMedium: return RequestCode::Guarded(marbolt::maker::kMakerGuard, 2, 2);
    default: return HartDeviceData::RequestCodeAt(command);
    }
}

void ZomilV50DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    // Leaves every record as it was for commands above the model's limit, and for alarm commands
    // when the device has no alarm output.
    if (command > kLastDecodedCommand || (!hasAlarmOutput_ && IsAlarmOutputCommand(command))) return;
    switch (command) {
    case kCmdDeviceVariables: DecodeDeviceVariables(r, false); break;
    case kCmdMakerVariables: DecodeDeviceVariables(r, true); break;
    // Read and write replies share one layout: seven code bytes from byte 0. The position in the
    // array is the byte offset, so TubeMaterial, at index 4, comes from byte 4.
    case kCmdReadConstruction:
    case kCmdWriteConstruction: {
        HartVariable* const codes[] = {&InstallationType, &PressureRating, &MediumTemperatureRange,
                                       &ProcessConnection, &TubeMaterial,  &TubeType,
                                       &ExplosionProtection};
        for (size_t i = 0; i < std::size(codes); ++i) r.Number(*codes[i], i);
        break;
    }
    // 139 echoes its request, which opens with the maker's guard.
    case kCmdReadAlarmLimits:
    case kCmdWriteAlarmLimits: {
        // The guard shifts the write reply by two bytes. There the upper code is byte 2 and its
        // float bytes 3 to 6, the lower code byte 7 and its float bytes 8 to 11.
        const size_t at = command == kCmdWriteAlarmLimits ? 2 : 0;
        r.Number(AlarmUpperLimitCode, at);
        r.Float(AlarmUpperLimit, at + 1);
        r.Number(AlarmLowerLimitCode, at + 5);
        r.Float(AlarmLowerLimit, at + 6);
        break;
    }
    // 144 carries the selector in byte 0, the medium in byte 1; the reply
    // to 145 opens with the guard and the medium is its selector.
    case kCmdReadMedium:
    case kCmdWriteMedium: {
        const bool write = command == kCmdWriteMedium;
        // Offset of the first unit code. In a gas read the density is then in bytes 3 to 6, the
        // pressure in 8 to 11 and the temperature in 13 to 16; in a write reply each lies one byte
        // later.
        const size_t at = write ? 3 : 2;
        // The selector is fetched with At, so a reply too short to hold it must be dropped first.
        if (!r.Has(write ? 2 : 0, 1)) break;
        const uint8_t selector = r.At(write ? 2 : 0);
        // In a read, the selector names the block that was asked for and byte 1 the medium. Taking
        // MediumType from byte 1 lets a page read both blocks without the second read changing the
        // medium.
        r.Number(MediumType, write ? 2 : 1);
        if (selector == kMediumLiquid) {
            r.Number(LiquidDensityUnit, at);
            r.Float(LiquidDensity, at + 1);
            r.Number(FloatDensityUnit, at + 5);
            r.Float(FloatDensity, at + 6);
        } else if (selector == kMediumGas) {
            r.Number(GasDensityUnit, at);
            r.Float(GasDensity, at + 1);
            r.Number(GasPressureUnit, at + 5);
            r.Float(GasPressure, at + 6);
            r.Number(GasTemperatureUnit, at + 10);
            r.Float(GasTemperature, at + 11);
        }
        break;
    }
    // Byte 0 says which setting the reply carries: the hysteresis as a code and a float, or the
    // alarm mode as one code. Other selectors change nothing.
    case kCmdReadAlarmSetting:
    case kCmdWriteAlarmSetting:
        if (!r.Has(0, 1)) break;
        if (r.At(0) == kSelectHysteresis) {
            r.Number(AlarmHysteresisCode, 1);
            r.Float(AlarmHysteresis, 2);
        } else if (r.At(0) == kSelectAlarmMode) {
            r.Number(AlarmMode, 1);
        }
        break;
    // Read and write replies have the same layout. The inspector's text has bytes 0 to 7 before
    // the factory date, and the float number starts after the installation date at byte 14.
    case kCmdReadProduction:
    case kCmdWriteProduction:
        r.Text(Inspector, 0);
        r.Number(FactoryYear, 8);
        r.Number(FactoryMonth, 9);
        r.Number(FactoryDay, 10);
        r.Number(InstallYear, 11);
        r.Number(InstallMonth, 12);
        r.Number(InstallDay, 13);
        r.Text(FloatNumber, 14);
        break;
    // 238 echoes its guard, the factor and the code; the reply to 239
    // carries them one byte earlier, the code in byte 10 right after the
    // factor (the code is never taken from inside the factor).
    case kCmdWriteUserUnit:
    case kCmdReadUserUnit: {
        // In the write reply the factor is in bytes 7 to 10 and the code in byte 11; in the read
        // reply they are in bytes 6 to 9 and byte 10.
        const size_t at = command == kCmdWriteUserUnit ? 7 : 6;
        r.Float(UserUnitFactor, at);
        r.Number(UserUnitCode, at + 4);
        break;
    }
    case 253: break;  // no authenticity handshake in this model
    default: HartDeviceData::DecodeCommand(command, r); break;
    }
}

// Decodes a maker reply whose subcommand stands at base, with the other offsets counted from
// there. Unknown subcommands and replies without a subcommand byte change nothing.
void ZomilV50DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    // The first float fills base + 4 to base + 7 and the second starts at base + 9, so the byte
    // between them is skipped.
    const size_t p1 = base + 1, f1 = base + 4, f2 = base + 9;
    switch (r.At(base)) {
    case pcore::kSubTrimState:
        r.Number(TrimFlags, p1);
        r.Number(TrimDirectionFlags, base + 2);
        break;
    case kSubFlowTrimCount: r.Number(FlowTrimPointCount, p1); break;
    case kSubFlowTrimPoint:
        // The index comes from the reply itself, so it is checked against the array size before it
        // is used as a subscript.
        if (r.Has(p1, 1) && r.At(p1) < kFlowTrimPoints) {
            r.Float(FlowTrimSensorValue[r.At(p1)], f1);
            r.Float(FlowTrimFlowValue[r.At(p1)], f2);
        }
        break;
    case kSubCutoff: r.Float(CutoffValue, f1); break;
    case kSubAlarmCurrentMode: r.Number(AlarmCurrentMode, p1); break;
    // A read of this subcommand brings three version bytes, while a write ends the session, so a
    // write reply must not overwrite the versions.
    case pcore::kSubEndSession:
        if (isWrite) break;
        r.Number(MakerVersion1, p1);
        r.Number(MakerVersion2, base + 2);
        r.Number(MakerVersion3, base + 3);
        break;
    default: break;
    }
}

namespace {

// The tables whose texts the model gives in Chinese only: each text is the
// dictionary key of its translation (kept from the tables as built, so a
// second initialisation looks the same keys up).
void TranslateChineseTables(const pcore::DictLookup& lookup) {
    // The span points at the live table, while the keys are copies that survive the rewriting of
    // its texts.
    struct Keyed {
        std::span<EnumEntry> table;
        std::vector<std::string> keys;
    };
    // Built once, on the first call. The tables must still hold their Chinese texts at that
    // moment, since these are what is stored as keys.
    static const std::vector<Keyed> tables = [] {
        std::vector<Keyed> t;
        for (std::span<EnumEntry> table :
             {std::span<EnumEntry>(g_FaultOutputs), std::span<EnumEntry>(g_Media),
              std::span<EnumEntry>(g_DisplayVariables), std::span<EnumEntry>(g_AlarmCurrentModes),
              std::span<EnumEntry>(g_AlarmModes),
              std::span<EnumEntry>(g_Installations), std::span<EnumEntry>(g_MediumTemperatures),
              std::span<EnumEntry>(g_ProcessConnections), std::span<EnumEntry>(g_TubeTypes),
              std::span<EnumEntry>(g_ExplosionProtections)}) {
            Keyed k{table, {}};
            for (const EnumEntry& e : table) k.keys.push_back(e.Text());
            t.push_back(std::move(k));
        }
        return t;
    }();
    // Codes are passed back unchanged, so just the texts are replaced.
    for (const Keyed& k : tables)
        for (size_t i = 0; i < k.table.size(); ++i) pcore::SetEnumEntry(k.table[i], k.table[i].code, k.keys[i], lookup);
}

}  // namespace

// Prepares the tables first and attaches them to the records afterwards, then replaces the maker
// configuration.
void InitialiseModel() {
    // Every page's entry-failure view takes the texts of this dictionary.
    pcore::SetEntryViewKeys("enter_failed", "resend");
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    pcore::SetEnumEntry(g_OnOff[0], 1, "LIST1_0", lookup);
    pcore::SetEnumEntry(g_OnOff[1], 0, "LIST1_1", lookup);
    pcore::SetEnumEntry(g_TransferFunctions[0], 0, "LIST2_0", lookup);
    pcore::SetEnumEntry(g_TransferFunctions[1], 1, "LIST2_1", lookup);
    TranslateChineseTables(lookup);

    // The flow units' texts over the HART unit table, wherever the table
    // has the code.
    for (const EnumEntry& flow : g_FlowUnits) {
        // An entry without text would blank the HART table's own text, so it is skipped.
        if (flow.text[0] == 0) continue;
        for (EnumEntry& unit : pcore::g_HartUnits) {
            if (unit.code != flow.code) continue;
            // Copies the whole fixed-size text, including its end, so nothing of a longer old text
            // remains. Code 19, for example, reads m3/h afterwards.
            std::memcpy(unit.text, flow.text, sizeof unit.text);
            break;
        }
    }

    // The primary value, the sensor limits and the range share one table, so a flow code reads
    // alike in all three. Device variable 4 uses the HART table just changed above, and variable 5
    // the totaliser units.
    ZomilV50DeviceData& d = Data();
    d.PvUnit.Attach(g_FlowUnits);
    d.SensorLimitsUnit.Attach(g_FlowUnits);
    d.RangeUnit.Attach(g_FlowUnits);
    d.TransferFunction.Attach(g_TransferFunctions);
    d.DevVar4Unit.Attach(pcore::g_HartUnits);
    d.DevVar5Unit.Attach(g_TotalUnits);
    d.FaultCurrentDirection.Attach(g_FaultOutputs);
    d.MediumType.Attach(g_Media);
    d.LcdVariable1.Attach(g_DisplayVariables);
    d.LcdVariable2.Attach(g_DisplayVariables);
    d.LcdDecimals1.Attach(g_DisplayDecimals);
    d.LcdDecimals2.Attach(g_DisplayDecimals);
    d.AlarmCurrentMode.Attach(g_AlarmCurrentModes);
    d.AlarmMode.Attach(g_AlarmModes);
    d.InstallationType.Attach(g_Installations);
    d.PressureRating.Attach(g_PressureRatings);
    d.MediumTemperatureRange.Attach(g_MediumTemperatures);
    d.ProcessConnection.Attach(g_ProcessConnections);
    d.TubeMaterial.Attach(g_TubeMaterials);
    d.TubeType.Attach(g_TubeTypes);
    d.ExplosionProtection.Attach(g_ExplosionProtections);
    d.PollingAddress.Attach(g_PollingAddresses);

    // Starts from the defaults and is assigned as a whole, so settings made earlier in the global
    // configuration do not linger.
    pcore::MakerModelConfig m;
    m.checksAuthenticity = false;
    // A cancelled flow calibration clears every trim bit but the device's two.
    m.cancelUserTrimKeepMask = 0xC0;
    pcore::g_MakerModel = m;
}

}  // namespace zomilv50
