/*
 * Keeps the device's records and the lists that give them text, turns replies into record values
 * and sets up the model's configuration. InitialiseModel takes over the PraxoT4 setup, replaces
 * the parts that differ and attaches the choice lists. DecodeCommand then sorts a reply by its
 * command and hands block replies to DecodeBlock, while DecodeMakerReply sorts by maker
 * sub-command. Once WorkMode is known, BindPvUnitTables gives the PV, range and sensor-limit units
 * the list that fits it.
 */
#include "fluvot3v20/device_data.h"

#include <algorithm>

#include "fluvot3v20/dp_calibration.h"
#include "marbolt/maker_values.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore/reply_data.h"
#include "platform/text.h"

namespace fluvot3v20 {

using pcore::detail::ReplyData;

std::array<EnumEntry, 16> g_FlowUnits = {{
    {190, u"Nm3/s (20℃)"}, {189, u"Nm3/min (20℃)"}, {188, u"Nm3/h (20℃)"}, {175, u"NL/m (20℃)"},
    {28, u"m3/s"},          {131, u"m3/min"},        {19, u"m3/h"},          {24, u"l/s"},
    {17, u"l/min"},         {138, u"l/h"},           {123, u"Scf/min (20℃ SCFM)"}, {16, u"USG/min (USgal/min)"},
    {73, u"kg/s"},          {75, u"kg/h"},           {78, u"t/h"},           {82, u"lb/h"},
}};
std::array<EnumEntry, 13> g_PressureUnits = {{
    {1, u"inH20"}, {2, u"inHg"}, {3, u"ftH20"}, {4, u"mmH20"}, {5, u"mmHg"}, {6, u"psi"}, {7, u"bar"},
    {8, u"mbar"},  {9, u"g/cm2"}, {10, u"kg/cm2"}, {11, u"Pa"}, {12, u"kPa"}, {13, u"torr"},
}};
std::array<EnumEntry, 1> g_KpaUnit = {{{12, u"kPa"}}};
std::array<EnumEntry, 1> g_DegCUnit = {{{32, u"degC"}}};
// Position matters here as well as code: FillFromDictionary builds the key from the position, so
// WORKMODE_S0 gives the text of code 1 and WORKMODE_S3 that of code 0. Reordering the rows would
// move dictionary texts to other codes.
std::array<EnumEntry, 4> g_WorkModes = {{{1, u"差压"}, {2, u"压力"}, {3, u"温度"}, {0, u"流量"}}};
// Positions 3 and 4 hold codes 4 and 3, so the key MEDIUM_S3 belongs to code 4.
std::array<EnumEntry, 5> g_MediumTypes = {
    {{0, u"液体"}, {1, u"压缩气体"}, {2, u"蒸汽(P.T.)"}, {4, u"饱和蒸汽(P)"}, {3, u"饱和蒸汽(T)"}}};
std::array<EnumEntry, 3> g_DisplaySources = {{{0, u"电流值"}, {1, u"百分比"}, {2, u"主变量"}}};
std::array<EnumEntry, 4> g_DisplayTotals = {{{3, u"累积流量+"}, {5, u"累积流量-"}, {6, u"差分累积流量"}, {4, u"差压"}}};
std::array<EnumEntry, 8> g_SensorGains = {{{0, u"1 (±3300mV)"},
                                          {1, u"2 (±1650mV)"},
                                          {2, u"4 (±825mV)"},
                                          {3, u"8 (±410mV)"},
                                          {4, u"16 (±200mV)"},
                                          {5, u"32 (±100mV)"},
                                          {6, u"64 (±50mV)"},
                                          {7, u"128 (±25mV)"}}};
std::array<EnumEntry, 2> g_PointCounts = {{{0, u"0"}, {5, u"5"}}};

FluvoT3V20DeviceData& Data() { return pcore::DeviceDataAs<FluvoT3V20DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<FluvoT3V20DeviceData>(); }

namespace {

// The list receives pointers to the elements, so the array must live as long as the list and must
// not move.
template <class Array>
void Register(pcore::HartVariableList* list, Array& records) {
    for (HartVariable& v : records) list->push_back(&v);
}

// The position found here indexes both DeviceVariableUnit and DeviceVariableValue, so those arrays
// must keep the order of kDeviceVariableCodes. A code that is not in the list gives -1.
int VariableIndex(uint8_t code) {
    const auto at = std::find(kDeviceVariableCodes.begin(), kDeviceVariableCodes.end(), code);
    return at == kDeviceVariableCodes.end() ? -1 : static_cast<int>(at - kDeviceVariableCodes.begin());
}

}  // namespace

FluvoT3V20DeviceData::FluvoT3V20DeviceData() {
    // The unit records are added one by one because each also needs its kind and its one-byte size
    // before it can be decoded as a code.
    for (HartChoiceVariable& u : DeviceVariableUnit) {
        u.kind = pcore::KindEnumerated;
        u.size = 1;
        Records()->push_back(&u);
    }
    Register(Records(), DeviceVariableValue);
    Register(Records(), FlowTrimRaw);
    Register(Records(), FlowTrimCalibrated);
    Register(Records(), DensityTableTemperature);
    Register(Records(), DensityTableFactor);
    Register(Records(), DischargeTableDp);
    Register(Records(), DischargeTableCoefficient);
    Register(Records(), GpLineCollected);
    Register(Records(), GpLineCalibrated);
    Register(Records(), GpCompTemperature);
    Register(Records(), GpCompReferenceTemperature);
    Register(Records(), GpCompReference);
    Register(Records(), GpCompCell);
    Register(Records(), TempTrimCollected);
    Register(Records(), TempTrimCalibrated);
}

// Returns null for a code this model does not have, so callers must test the result before using
// it.
HartChoiceVariable* FluvoT3V20DeviceData::VariableUnit(uint8_t code) {
    const int i = VariableIndex(code);
    return i < 0 ? nullptr : &DeviceVariableUnit[i];
}
HartVariable* FluvoT3V20DeviceData::VariableValue(uint8_t code) {
    const int i = VariableIndex(code);
    return i < 0 ? nullptr : &DeviceVariableValue[i];
}
// The cast only reaches the non-const lookup, which changes nothing, and the result is const again
// for the caller.
const HartChoiceVariable* FluvoT3V20DeviceData::VariableUnit(uint8_t code) const {
    return const_cast<FluvoT3V20DeviceData*>(this)->VariableUnit(code);
}
const HartVariable* FluvoT3V20DeviceData::VariableValue(uint8_t code) const {
    return const_cast<FluvoT3V20DeviceData*>(this)->VariableValue(code);
}

// Names HartDeviceData directly, so an override in PraxoT4DeviceData would not run.
void FluvoT3V20DeviceData::MarkAllStale() { HartDeviceData::MarkAllStale(); }

void FluvoT3V20DeviceData::DecodeCommand(uint8_t command, const ReplyData& r) {
    switch (command) {
    case kCmdDeviceVariables: {
        // Codes 0, 1 and 2 lead to fixed records, the first two without a unit. The loop then
        // pairs each further code with the unit and value at the same index.
        std::vector<pcore::DeviceVariableSlot> slots = {
            {0, nullptr, &LoopCurrent}, {1, nullptr, &PercentOfRange}, {2, &PvUnit, &PvValue}};
        for (size_t i = 0; i < kDeviceVariableCodes.size(); ++i)
            slots.push_back({kDeviceVariableCodes[i], &DeviceVariableUnit[i], &DeviceVariableValue[i]});
        pcore::DecodeDeviceVariableSlots(r, slots);
        break;
    }
    // The first byte selects the reading. Selectors 5 and 6 have records of their own, with the
    // unit at byte 1 and the float from byte 2; other selectors go to the PraxoT4 decoder.
    case kCmdReadings:
        switch (r.At(0)) {
        case 5:
            r.Number(MakerReading5Unit, 1);
            r.Float(MakerReading5, 2);
            break;
        case 6:
            r.Number(MakerReading6Unit, 1);
            r.Float(MakerReading6, 2);
            break;
        default: PraxoT4DeviceData::DecodeCommand(command, r); break;
        }
        break;
    // The two display lines only.
    case 164:
    case 165:
        r.Number(LcdVariable1, 0);
        r.Number(LcdVariable2, 1);
        break;
    // In a write reply the block starts two bytes in, in a read reply at the first byte.
    // RequestCodeAt passes the same 2 and 0, so the two places must change together.
    case kCmdBlockWrite: DecodeBlock(r, 2); break;
    case kCmdBlockRead:
        // A block read answers with a whole maker frame.
        r.Has(0, pcore::kMakerReplyBytes);
        DecodeBlock(r, 0);
        break;
    // The shared layouts of the universal, common-practice and maker commands.
    case 0: case 1: case 2: case 6: case 7: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 19: case 34: case 35: case 44: case 47: case 49: case 128: case 129: case 132: case 162: case 163:
    case 169: case 201: case 202: case 244: case 253:
        // The call goes past PraxoT4DeviceData to the base class, so that class's own decoding
        // does not run for these commands.
        HartDeviceData::DecodeCommand(command, r);
        break;
    // Nothing else is stored (no long tag, 184/185, 238/239 here).
    default: break;
    }
}

// Offsets count from base, where the sub-command byte stands. With base 2 the index is byte 3 and
// the two floats start at bytes 6 and 11. A reply too short to hold the sub-command changes no
// record.
void FluvoT3V20DeviceData::DecodeMakerReply(const ReplyData& r, size_t base, bool isWrite) {
    if (!r.Has(base, 1)) return;
    const uint8_t sub = r.At(base);
    const size_t p1 = base + 1, f1 = base + 4, f2 = base + 9;
    switch (sub) {
    case kSubFlowTrimCount: r.Number(FlowTrimPointCount, p1); break;
    case kSubFlowTrimPoint:
        // The index comes from the reply, so it is checked against the table size before it picks
        // a row; a point outside the table is dropped.
        if (r.Has(p1, 1) && r.At(p1) < kFlowTrimPoints) {
            r.Float(FlowTrimRaw[r.At(p1)], f1);
            r.Float(FlowTrimCalibrated[r.At(p1)], f2);
        }
        break;
    case pcore::kSubEndSession:  // 202: the version words
        // The version words are taken from a read reply only; a write reply with this sub-command
        // leaves them as they were.
        if (!isWrite) {
            r.Number(MakerVersion1, base + 1);
            r.Number(MakerVersion3, base + 3);
        }
        break;
    // Not in this model's set.
    case pcore::kSubTempSensorSource:
    case pcore::kSubSensorWorkMode:
    case 0x43: break;
    default:
        // Sub-commands above kSubExcitationCurrent that have no case of their own store nothing.
        if (sub <= pcore::kSubExcitationCurrent) PraxoT4DeviceData::DecodeMakerReply(r, base, isWrite);
        break;
    }
}

pcore::HartDeviceData::RequestCode FluvoT3V20DeviceData::RequestCodeAt(uint8_t command) const {
    if (command == kCmdBlockWrite || command == kCmdBlockRead)
        return RequestCode::Guarded(marbolt::maker::kMakerGuard, command == kCmdBlockWrite ? 2 : 0, 2, 1, true);
    return PraxoT4DeviceData::RequestCodeAt(command);
}

// The blocks that count 1 here are those DecodeBlock stores by row, taking the row number from the
// byte after the group. A new row block therefore needs an entry here and a case there.
size_t FluvoT3V20DeviceData::MakerIndexBytes(uint8_t command, uint8_t sub) const {
    if (command == kCmdBlockWrite || command == kCmdBlockRead) {
        switch (sub) {
        case block::kDensityTable:
        case block::kDischargeTable:
        case block::kGpLinePoint:
        case block::kGpCompTemperature:
        case block::kGpCompCells:
        case block::kTempTrim: return 1;
        default: return 0;
        }
    }
    return sub == kSubFlowTrimPoint ? 1 : PraxoT4DeviceData::MakerIndexBytes(command, sub);
}

// The group byte at base chooses the records. The floats start at base + 4, base + 9 and base +
// 14, five bytes apart. The row is the byte after the group, or -1 if the reply ends before it.
void FluvoT3V20DeviceData::DecodeBlock(const ReplyData& r, size_t base) {
    if (!r.Has(base, 1)) return;
    const uint8_t group = r.At(base);
    const size_t a1 = base + 1, a2 = base + 2, packed = base + 3;
    const size_t f[3] = {base + 4, base + 9, base + 14};
    const int row = r.Has(a1, 1) ? r.At(a1) : -1;
    // Records take the float slots in the order given. There are three slots, so a call must not
    // list more than three records.
    const auto floats = [&](std::initializer_list<HartVariable*> records) {
        size_t k = 0;
        for (HartVariable* v : records) r.Float(*v, f[k++]);
    };
    // A row outside the table, -1 included, stores neither value, so a short or odd reply cannot
    // write past the arrays.
    const auto tableRow = [&](auto& first, auto& second, int rows) {
        if (row >= 0 && row < rows) floats({&first[row], &second[row]});
    };
    switch (group) {
    case block::kScale: floats({&ScaleDp, &ScaleFlow}); break;
    case block::kWorking: floats({&WorkingPressure, &WorkingTemperature}); break;
    case block::kDesign: floats({&DesignDensity, &DesignGaugePressure, &DesignTemperature}); break;
    case block::kCritical: floats({&Block3Value1, &CriticalPressure, &CriticalTemperature}); break;
    case block::kFactors: floats({&CompressibilityFactor, &ExpansionFactor, &DischargeCoefficient}); break;
    case block::kBeta: floats({&BetaRatio, &IsentropicExponent}); break;
    case block::kDensityTable: tableRow(DensityTableTemperature, DensityTableFactor, kTablePoints); break;
    case block::kDischargeTable: tableRow(DischargeTableDp, DischargeTableCoefficient, kTablePoints); break;
    case block::kWorkMode: r.Number(WorkMode, a1); break;
    case block::kDensityTableCount: r.Number(DensityTablePointCount, a1); break;
    case block::kDischargeTableCount: r.Number(DischargeTablePointCount, a1); break;
    case block::kSwitches: {
        r.Number(FlowUnit, a1);
        r.Number(MediumType, a2);
        if (r.Has(packed, 1)) {
            // One byte holds both sources, and the upper half stays in place instead of being
            // shifted down: 0x21 gives 1 for temperature and 0x20 for pressure. Code that compares
            // PressureSourceBits must use the unshifted values.
            TemperatureSourceBits.SetValue(r.At(packed) & 0x0Fu);
            PressureSourceBits.SetValue(r.At(packed) & 0xF0u);
        }
        HartChoiceVariable* const switches[] = {&DensityCompensationOn, &CompressibilityCompensationOn,
                                                &ExpansionCompensationOn, &DischargeCompensationOn,
                                                &SteamLimitOn,           &LowCutSubstitutionOn,
                                                &HighCutSubstitutionOn};
        // Each switch has a byte of its own from packed + 1 on, so the array order is the order in
        // the reply. SteamLimitOn, at index 4, is read from base + 8.
        for (size_t i = 0; i < std::size(switches); ++i) r.Number(*switches[i], packed + 1 + i);
        break;
    }
    case block::kSteamLimits: floats({&SteamPressureLowLimit, &SteamTemperatureLowLimit}); break;
    case block::kLowCut: floats({&LowCutLimit, &LowCutReplacement}); break;
    case block::kHighCut: floats({&HighCutLimit, &HighCutReplacement}); break;
    case block::kTrimState: r.Number(BlockTrimState, a1); break;
    case block::kGpLineCount: r.Number(GpLinePointCount, a1); break;
    case block::kGpCompCounts:
        r.Number(GpCompTempCount, a1);
        r.Number(GpCompPresCount, a2);
        break;
    case block::kGpZeroTrim: floats({&GpZeroTrimValue}); break;
    case block::kGpLinePoint: tableRow(GpLineCollected, GpLineCalibrated, kTablePoints); break;
    case block::kGpCompTemperature: tableRow(GpCompTemperature, GpCompReferenceTemperature, kTablePoints); break;
    case block::kGpCompReference: floats({&GpCompReference[0], &GpCompReference[1]}); break;
    case block::kGpCompCells:
        // A reply carries two neighbouring cells: row 1 fills cells 2 and 3.
        if (row >= 0 && row < kTablePoints) floats({&GpCompCell[2 * row], &GpCompCell[2 * row + 1]});
        break;
    case block::kTempTrim: tableRow(TempTrimCollected, TempTrimCalibrated, 2); break;
    case block::kTempShift: floats({&TempShiftValue}); break;
    default: break;
    }
}

// Writes into the shared table pcore::g_HartUnits, so the effect is not limited to this model's
// own lists. An entry with an empty text leaves the shared text alone, only the first row with the
// code is changed, and a code without a row is passed over.
void ApplyUnitTextOverrides(std::span<const EnumEntry> list) {
    for (const EnumEntry& entry : list) {
        if (entry.text[0] == u'\0') continue;
        for (EnumEntry& unit : pcore::g_HartUnits) {
            if (unit.code != entry.code) continue;
            std::copy(std::begin(entry.text), std::end(entry.text), std::begin(unit.text));
            break;
        }
    }
}

// A mode without a case, differential pressure among them, gets the full pressure list.
std::span<const EnumEntry> UnitListFor(uint32_t workMode) {
    switch (workMode) {
    case kModeFlow: return g_FlowUnits;
    case kModePressure: return g_KpaUnit;
    case kModeTemperature: return g_DegCUnit;
    default: return g_PressureUnits;
    }
}

// Returns 1 in every case, also when a mode above kModeTemperature leaves the lists as they were.
// FlowUnit is not rebound here, because its list does not depend on the mode.
int32_t BindPvUnitTables(FluvoT3V20DeviceData& d) {
    const uint32_t mode = d.WorkMode.UInt();
    if (mode > kModeTemperature) return 1;
    const std::span<const EnumEntry> list = UnitListFor(mode);
    d.PvUnit.Attach(list);
    d.RangeUnit.Attach(list);
    d.SensorLimitsUnit.Attach(list);
    return 1;
}

// Starts from PraxoT4's configuration, so apart from the table limits a setting that is not
// assigned here keeps the value it has there.
pcore::MakerModelConfig MakerConfig() {
    pcore::MakerModelConfig m = pcore::WithTableLimits(praxot4::MakerConfig(), kLinePoints, kUserTrimPoints,
                                                       kTempPoints, kPressurePoints);
    m.readDensity = nullptr;
    m.tempTableReadsDensity = false;
    m.tempWriteReadsFlagsFirst = true;
    m.factorTableStoreSub = pcore::kSubStoreData;
    m.factorTableStoreWaitMs = 200;
    m.tempCompStoreWaitMs = 2000;
    // No authenticity handshake on this model's pages.
    m.checksAuthenticity = false;
    return m;
}

namespace {

template <size_t N>
void FillFromDictionary(std::array<EnumEntry, N>& list, const char* keyPattern) {
    const pcore::DictLookup lookup = [](const std::string& key) { return pcore::FindDictText(key); };
    for (size_t i = 0; i < N; ++i)
        pcore::SetEnumEntry(list[i], list[i].code, plat::SafeFormat(keyPattern, static_cast<int>(i)), lookup);
}

}  // namespace

// praxot4::InitialiseModel must come first: CalibrationConfig edits a copy of the calibration
// model found in the global, and the assignments below have to be the last ones to stand.
void InitialiseModel() {
    praxot4::InitialiseModel();
    pcore::g_MakerModel = MakerConfig();
    pcore::g_CalibrationModel = CalibrationConfig();

    FillFromDictionary(g_WorkModes, "WORKMODE_S%d");
    FillFromDictionary(g_MediumTypes, "MEDIUM_S%d");
    FillFromDictionary(g_DisplaySources, "DISPLAY_SOURCE_S%d");
    FillFromDictionary(g_DisplayTotals, "DISPLAY_TOTAL_S%d");
    ApplyUnitTextOverrides(g_FlowUnits);
    ApplyUnitTextOverrides(g_DegCUnit);
    ApplyUnitTextOverrides(g_PressureUnits);
    ApplyUnitTextOverrides(g_KpaUnit);

    FluvoT3V20DeviceData& d = Data();
    // All four start with the flow list. BindPvUnitTables later changes the first three to suit
    // the work mode, while FlowUnit keeps this one.
    for (HartChoiceVariable* unit : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit, &d.FlowUnit}) unit->Attach(g_FlowUnits);
    // Variables 15 and 33 get an empty list, so no unit text is offered for them; the others get
    // the whole shared table.
    for (size_t i = 0; i < kDeviceVariableCodes.size(); ++i)
        d.DeviceVariableUnit[i].Attach(kDeviceVariableCodes[i] == 15 || kDeviceVariableCodes[i] == 33
                                           ? std::span<const EnumEntry>{}
                                           : std::span<const EnumEntry>{pcore::g_HartUnits});
    d.TransferFunction.Attach(pcore::g_List2);
    d.FaultCurrentDirection.Attach(pcore::g_List4);
    d.WorkMode.Attach(g_WorkModes);
    d.MediumType.Attach(g_MediumTypes);
    d.DensityTablePointCount.Attach(g_PointCounts);
    d.DischargeTablePointCount.Attach(g_PointCounts);
    d.LcdVariable1.Attach(g_DisplaySources);
    d.LcdVariable2.Attach(g_DisplayTotals);
}

}  // namespace fluvot3v20
