#include "praxot4/clone_page.h"

#include "marbolt/maker_values.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

namespace mk = marbolt::maker;
using pcore::HartRequest;
using pcore::MakerRequestFrame;

// The pressure direction before the trim flags, and three spare bytes
// before the linearisation tables.
constexpr pcore::CloneRecordLayout kHead = [] {
    pcore::CloneRecordLayout head = FamilyCloneLayoutHead();
    head.pressureDirection = 161;
    return head;
}();
constexpr FamilyCloneRecord kRecord{kHead, {.trimFlags = 162, .lineTrimGap = 4, .tables = {}}};
constinit const pcore::CloneRecordLayout kCloneLayout = kRecord.layout;
constinit const CloneExtraFields kCloneExtraFields = kRecord.extra;

pcore::CloneModel FamilyCloneModel(const char* configSection, const pcore::CloneRecordLayout& layout) {
    pcore::CloneModel m{configSection, "Transmitter_%d", &layout};
    // The point tables are read and written up to the record's sizes.
    m.lineTrimReadMaxPoints = layout.lineTrimPoints;
    m.lineTrimWriteMaxPoints = layout.lineTrimPoints;
    m.userTrimMaxPoints = layout.userTrimPoints;
    m.rangeWriteSteps = 3;
    m.sensorTempSource = false;
    m.sensorLimitsInKpa = true;
    m.serialBeforeLimits = true;
    m.sensorLimitGuard = mk::kMakerGuard;
    m.informationOrder = {18, 22, 19, 17, 129};
    m.entryReadsVersion = false;
    return m;
}

const pcore::CloneModel kCloneModel = FamilyCloneModel("PraxoT4_CONFIG", kCloneLayout);

namespace {

constexpr uint8_t kUnitPercent = 57;

// The basic step: its first commands (185 only where the record has the
// option byte), then the session read, its flag write and end, the cut-off
// and the display (165).
constexpr int kBasicWriteFirst = 5;
constexpr int kBasicWriteAfterSession = 5;

// A sensor limit as the record keeps it: in kPa, from the unit the device
// reported it in.
float LimitInKpa(const pcore::HartVariable& limit, uint8_t unit) {
    pcore::GetUnitFactorFromKpa(unit);
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    return static_cast<float>((limit.Float() - d.ConversionOffset) / d.ConversionFactor);
}

}  // namespace

int CloneDlg::ReadCount(int group) const {
    switch (group) {
    case pcore::kCloneBasic: return 3 + kCutoffReadRequests;
    case pcore::kCloneAdditional: return 3;
    default: return CCloneDlg::ReadCount(group);
    }
}

// Each group's share is the requests its step sends, counted beside the
// step's own lists.
int CloneDlg::WriteCount(int group) const {
    const pcore::CloneRecordLayout& l = *model_.layout;
    switch (group) {
    case pcore::kCloneRange: return 4;
    case pcore::kCloneBasic:
        return kBasicWriteFirst - (extra_.optionFlags < 0 ? 1 : 0) + kBasicWriteAfterSession;
    case pcore::kCloneAdditional: return 2 + kLcdTempDisplayRequests + (l.pressureDirection < 0 ? 0 : 1);
    default: return CCloneDlg::WriteCount(group);
    }
}

int32_t CloneDlg::ReadGroup(int group) {
    switch (group) {
    case pcore::kCloneBasic: return ReadBasicSettings();
    case pcore::kCloneAdditional: return ReadAdditionalSettings();
    default: return CCloneDlg::ReadGroup(group);
    }
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    case pcore::kCloneBasic: return WriteBasicStep();
    case pcore::kCloneAdditional: return WriteAdditionalStep();
    default: return CCloneDlg::WriteGroup(group);
    }
}

int32_t CloneDlg::ReadBasicSettings() {
    for (uint8_t command : {uint8_t{162}, uint8_t{164}, kCmdReadOptions})
        if (Send(command) != 1) return 0;
    return ReadCutoffStep();
}

int32_t CloneDlg::ReadCutoffStep() {
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    return Send(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubCutoff));
}

int32_t CloneDlg::ReadAdditionalSettings() {
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    if (Maker(ReadMakerCmd239()) != 1) return 0;
    return Maker(ReadPressureDirection());
}

void CloneDlg::FillRecord() {
    CCloneDlg::FillRecord();
    const PraxoT4DeviceData& d = Data();
    const pcore::CloneRecordLayout& l = *model_.layout;
    pcore::CloneRecord& r = record_;
    // The limits go into the record in kPa. HART 14 names the unit it
    // reports them in; where a device reports none, they are taken to be in
    // the range unit.
    const uint8_t limitsUnit = static_cast<uint8_t>(d.SensorLimitsUnit.IsValid() && d.SensorLimitsUnit.UInt() != 0
                                                        ? d.SensorLimitsUnit.UInt()
                                                        : d.RangeUnit.UInt());
    r.SetF32(l.upperSensorLimit, LimitInKpa(d.UpperSensorLimit, limitsUnit));
    r.SetF32(l.lowerSensorLimit, LimitInKpa(d.LowerSensorLimit, limitsUnit));
    r.SetF32(extra_.tempFactorA, d.TempFactorA.Float());
    r.SetF32(extra_.tempFactorB, d.TempFactorB.Float());
    r.SetU8(extra_.optionFlags, static_cast<uint8_t>(d.OptionFlags.UInt()));
    r.SetU8(l.lcdTemperatureDisplay, (d.TrimDirectionFlags.UInt() & kSecondFlagLcdTemperature) ? 1 : 0);
}

int32_t CloneDlg::WriteBasicStep() {
    const pcore::CloneRecordLayout& l = *model_.layout;
    const pcore::CloneRecord& r = record_;
    const uint8_t options = r.U8(extra_.optionFlags);
    const std::pair<uint8_t, HartRequest> first[kBasicWriteFirst] = {
        {35, RangeValuesRequest()},
        {34, HartRequest().Float(r.F32(l.damping))},
        {47, HartRequest().Byte(r.U8(l.transferFunction))},
        {kCmdWriteOptions, HartRequest().Bytes(mk::kMakerGuard).Byte(options).Byte(static_cast<uint8_t>(~options))},
        {163, HartRequest().Byte(r.U8(l.faultCurrentMode))},
    };
    for (const auto& [command, request] : first) {
        // A record without the option byte has no 185 to send.
        if (command == kCmdWriteOptions && extra_.optionFlags < 0) continue;
        if (Send(command, request) != 1) return 0;
    }
    // Of the second flag byte only the cut-off switch goes back; the other
    // bits stay as the target has them.
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    const PraxoT4DeviceData& d = Data();
    const uint8_t second = static_cast<uint8_t>((d.TrimDirectionFlags.UInt() & ~kSecondFlagCutoffOn) |
                                                (r.U8(l.trimFlags2) & kSecondFlagCutoffOn));
    if (Maker(pcore::BeginMakerSession(static_cast<uint8_t>(d.TrimFlags.UInt()), second)) != 1) return 0;
    if (Maker(pcore::EndMakerSession()) != 1) return 0;
    const HartRequest cutoff =
        MakerRequestFrame::WriteFloats(kSubCutoff, r.U8(l.cutoffMode), 0, kUnitPercent, {r.F32(l.cutoffValue)}, 1);
    if (Send(pcore::kCmdMakerWrite, cutoff) != 1) return 0;
    return Send(165, HartRequest()
                         .Byte(r.U8(l.display))
                         .Byte(r.U8(l.display + 2))
                         .Byte(r.U8(l.display + 1))
                         .Byte(r.U8(l.display + 3)));
}

int32_t CloneDlg::WriteAdditionalStep() {
    const pcore::CloneRecordLayout& l = *model_.layout;
    const pcore::CloneRecord& r = record_;
    HartRequest customUnit;
    customUnit.Byte(mk::kPattern238).Byte(mk::kLayoutCustomUnit).Bytes(r.BytesAt(l.customUnitText, 6));
    customUnit.Float(r.F32(l.customUnitFactor));
    for (int i = 12; i < mk::kCustomUnit238Length; ++i) customUnit.Byte(0);
    if (Send(kCmdWriteCustomUnit, customUnit) != 1) return 0;
    const HartRequest density =
        HartRequest().Byte(mk::kPattern238).Byte(mk::kLayoutDensity).Float(r.F32(l.mediumDensity));
    if (Send(kCmdWriteCustomUnit, density) != 1) return 0;
    if (WriteLcdTempDisplay(r.U8(l.lcdTemperatureDisplay), Steps(pcore::kCloneAdditional)) != 1) return 0;
    // A model without the pressure direction has no field for it.
    if (l.pressureDirection < 0) return 1;
    return Maker(WritePressureDirection(r.U8(l.pressureDirection)));
}

}  // namespace praxot4
