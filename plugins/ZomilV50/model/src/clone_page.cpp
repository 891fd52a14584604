#include "zomilv50/clone_page.h"

#include <cmath>
#include <limits>

#include "marbolt/maker_values.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"
#include "zomilv50/flow_units.h"
#include "zomilv50/read_all.h"

namespace zomilv50 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;

const pcore::CloneRecordLayout kCloneLayout = {
    .size = 360,
    .saveTime = -1,
    .exactFileLength = true,
    .groupSelected = -1,
    .manufacturerId = 0x00,
    .deviceType = 0x02,
    .deviceId = 0x04,
    .subVersion = 0x08,
    .softwareRevision = 0x09,
    .embeddedVersion = 0x0A,
    .sensorSerial = 0x0C,
    .transferFunction = 0x10,
    .rangeUnit = 0x11,
    .upperRangeValue = 0x14,
    .lowerRangeValue = 0x18,
    .damping = 0x1C,
    .finalAssemblyNumber = 0x20,
    .longTag = 0x51,
    .tag = 0x24,
    .descriptor = 0x2A,
    .message = 0x36,
    .date = 0x4E,
    .trimFlags = 0xD3,
    .trimFlags2 = 0xD4,
    .savesTime = false,
};

const CloneFields kCloneFields{};

// The family's rows of the range, float and calibration groups; basic
// settings and information take the family's rows of theirs.
const pcore::CloneGroupTable kCloneGroupTable = {
    {19073, 13003, 13002, 13008, 13007},
    {17080, 17081, 17082, 17085, 17086},
    {13045, 13046, 13047, 13050, 13051},
    {13053, 13054, 13055, 13058, 13059},
    {13061, 13062, 13063, 13066, 13067},
    {"RANGE", "SENSOR", "LINETRIM", "BASIC", "INFORMATION"},
    {"CLONE_DLG_MSG_S1", "CLONE_DLG_MSG_S2", "CLONE_DLG_MSG_S3", "CLONE_DLG_MSG_S4", "CLONE_DLG_MSG_S5"},
    {"浮子特性", "量程设置", "流量标定", "基本设置", "仪表信息"},
    {},
};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m{nullptr, "Transmitter_%d", &kCloneLayout};
    m.groupCount = kCloneGroups;
    m.groups = &kCloneGroupTable;
    m.rangeWritesLimits = false;
    m.informationOrder = {18, 22, 19, 17, 0};
    return m;
}();

namespace {

constexpr uint8_t kCmdWriteFaultOutput = 163;
constexpr uint8_t kCmdWriteDisplay = 165;
constexpr uint8_t kUnitPercent = 0x39;

uint8_t U8(const HartVariable& v) { return static_cast<uint8_t>(v.UInt()); }

// A sensor limit in the base unit; an unusable medium gives NaN, never infinity.
float LimitInBase(const HartVariable& limit, uint8_t unit) {
    const float v = FlowToBase(limit.Float(), unit);
    return std::isfinite(v) ? v : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

pcore::OperationResult CloneDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpEnterRead) return pcore::Posted(ReadSettings());
    if (operation != pcore::kOpWrite) return pcore::CCloneDlg::RunOperation(operation);
    const pcore::OperationResult r = pcore::CCloneDlg::RunOperation(operation);
    // Every page reads the written device anew; the page keeps showing the
    // write protection it read (a display must not talk on the line).
    HartVariable* const kept[] = {&Data().WriteProtect};
    const pcore::KeptStatus keep(kept);
    Data().MarkAllStale();
    return r;
}

int32_t CloneDlg::ReadSettings() {
    ZomilV50DeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.DeviceId}},
        {15, {}, {&d.WriteProtect}},
        pcore::MakerReadStep(pcore::kSubTrimState, {&d.TrimFlags, &d.FunctionFlags}),
        pcore::MakerReadStep(kSubFlowTrimCount, {&d.FlowTrimPointCount}),
    };
    constexpr int32_t kEntrySteps = 6;
    return pcore::RunReportedRoutine(kEntrySteps, m_hWnd, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
}

int32_t CloneDlg::ReadDevice() {
    if (pcore::CurrentWorkerOperation() == pcore::kOpCloneReadAndSave) SelectAll();
    EnableOperationControls(false);
    ShowHeading(kIdReadHeading);
    for (int g = 0; g < kCloneGroups; ++g) {
        SetPicture(Groups().readPictureIds[g], Status::Blank);
        SetPicture(Groups().writePictureIds[g], Status::Blank);
    }
    const int32_t r = ReadAllParameters();
    if (r == 1) {
        BuildCloneRecord();
        SetRecordComplete(true);
    }
    for (int g = 0; g < kCloneGroups; ++g) SetPicture(Groups().readPictureIds[g], r == 1 ? Status::Done : Status::Failed);
    EnableOperationControls(true);
    return r;
}

void CloneDlg::FillRecord() {
    const ZomilV50DeviceData& d = Data();
    const CloneFields& f = kCloneFields;
    pcore::CloneRecord& r = record_;
    r.Clear();
    // The identity, range, texts, date and flags at the layout's offsets.
    pcore::CCloneDlg::FillRecord();
    const auto u8 = [&](int at, const HartVariable& v) { r.SetU8(at, U8(v)); };
    const auto f32 = [&](int at, const HartVariable& v) { r.SetF32(at, v.Float()); };
    const uint8_t unit = U8(d.RangeUnit);
    r.SetF32(f.upperSensorLimit, LimitInBase(d.UpperSensorLimit, unit));
    r.SetF32(f.lowerSensorLimit, LimitInBase(d.LowerSensorLimit, unit));
    u8(f.medium, d.MediumType);
    u8(f.liquidDensityUnit, d.LiquidDensityUnit);
    f32(f.liquidDensity, d.LiquidDensity);
    u8(f.floatDensityUnit, d.FloatDensityUnit);
    f32(f.floatDensity, d.FloatDensity);
    u8(f.gasDensityUnit, d.GasDensityUnit);
    f32(f.gasDensity, d.GasDensity);
    u8(f.gasPressureUnit, d.GasPressureUnit);
    f32(f.gasPressure, d.GasPressure);
    u8(f.gasTemperatureUnit, d.GasTemperatureUnit);
    f32(f.gasTemperature, d.GasTemperature);
    const HartVariable* construction[] = {&d.InstallationType, &d.PressureRating, &d.MediumTemperatureRange,
                                          &d.ProcessConnection, &d.TubeMaterial, &d.TubeType,
                                          &d.ExplosionProtection};
    for (int i = 0; i < 7; ++i) u8(f.construction + i, *construction[i]);
    u8(f.alarmLowerCode, d.AlarmLowerLimitCode);
    f32(f.alarmLower, d.AlarmLowerLimit);
    u8(f.alarmUpperCode, d.AlarmUpperLimitCode);
    f32(f.alarmUpper, d.AlarmUpperLimit);
    u8(f.faultOutput, d.FaultOutput);
    const HartVariable* display[] = {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2};
    for (int i = 0; i < 4; ++i) u8(f.display + i, *display[i]);
    r.SetBytes(f.inspector, d.Inspector.TextBytes(), 8);
    const HartVariable* dates[] = {&d.FactoryYear, &d.FactoryMonth, &d.FactoryDay,
                                   &d.InstallYear, &d.InstallMonth, &d.InstallDay};
    for (int i = 0; i < 6; ++i) u8(f.productionDates + i, *dates[i]);
    r.SetBytes(f.floatNumber, d.FloatNumber.TextBytes(), 8);
    u8(f.pointCount, d.FlowTrimPointCount);
    for (int i = 0; i < kFlowTrimPoints; ++i) {
        r.SetF32At(f.sensorValues, i, d.FlowTrimSensorValue[static_cast<size_t>(i)].Float());
        r.SetF32At(f.flowValues, i, d.FlowTrimFlowValue[static_cast<size_t>(i)].Float());
    }
    f32(f.cutoff, d.CutoffValue);
    u8(f.alarmCurrentMode, d.AlarmCurrentMode);
    f32(f.userUnitFactor, d.UserUnitFactor);
    u8(f.userUnitCode, d.UserUnitCode);
}

int CloneDlg::WriteCount(int group) const {
    switch (group) {
    case kCloneFloatProperties: return 1;
    case kCloneRangeSettings: return 3;
    case kCloneFlowCalibration:
        return record_.U8(kCloneFields.trimFlags) & kTrimFlowCalibration ? FlowTrimWriteRequests(FlowTrimWritePoints())
                                                                        : 3;
    // 44, 35, 34, the fault output, the alarm limits, the display, the
    // flags' read, write and end, the cut-off, the alarm current mode and
    // the user unit.
    case kCloneBasicSettings: return 12;
    default: return 6;  // 18, 22, 19, 17, the construction and the production data
    }
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    case kCloneFloatProperties: return WriteFloatPropertiesStep();
    case kCloneRangeSettings: return WriteRangeStep();
    case kCloneFlowCalibration: return WriteFlowTrimStep();
    case kCloneBasicSettings: return WriteBasicStep();
    default: return WriteInformationStep();
    }
}

int32_t CloneDlg::WriteFloatPropertiesStep() {
    const CloneFields& f = kCloneFields;
    const pcore::CloneRecord& r = record_;
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard);
    if (r.U8(f.medium) == kMediumGas) {
        q.Byte(kMediumGas).Byte(r.U8(f.gasDensityUnit)).Float(r.F32(f.gasDensity));
        q.Byte(r.U8(f.gasPressureUnit)).Float(r.F32(f.gasPressure));
        q.Byte(r.U8(f.gasTemperatureUnit)).Float(r.F32(f.gasTemperature));
    } else {
        q.Byte(kMediumLiquid).Byte(r.U8(f.liquidDensityUnit)).Float(r.F32(f.liquidDensity));
        q.Byte(r.U8(f.floatDensityUnit)).Float(r.F32(f.floatDensity));
        q.Byte(0).Float(0.0f);
    }
    return Send(kCmdWriteMedium, q);
}

int CloneDlg::FlowTrimWritePoints() const {
    const int count = record_.U8(kCloneFields.pointCount);
    return count >= 2 && count <= kFlowTrimPoints ? count : kFlowTrimPoints;
}

int32_t CloneDlg::WriteFlowTrimStep() {
    const CloneFields& f = kCloneFields;
    const pcore::CloneRecord& r = record_;
    const pcore::StepCallback steps = Steps(kCloneFlowCalibration);
    // Without a table in the record the target's calibration is cancelled.
    if (!(r.U8(f.trimFlags) & kTrimFlowCalibration)) return pcore::CancelUserTrim(steps);
    FlowTrimTable table;
    table.count = FlowTrimWritePoints();
    for (int i = 0; i < table.count; ++i) {
        table.sensor[static_cast<size_t>(i)] = r.F32At(f.sensorValues, i);
        table.flow[static_cast<size_t>(i)] = r.F32At(f.flowValues, i);
    }
    return WriteFlowTrimTable(table, 1, steps);
}

int32_t CloneDlg::WriteBasicStep() {
    const CloneFields& f = kCloneFields;
    const pcore::CloneRecord& r = record_;
    const pcore::CloneRecordLayout& l = kCloneLayout;
    if (Send(44, HartRequest().Byte(r.U8(l.rangeUnit))) != 1) return 0;
    if (Send(35, RangeValuesRequest()) != 1) return 0;
    if (Send(34, HartRequest().Float(r.F32(l.damping))) != 1) return 0;
    if (Send(kCmdWriteFaultOutput, HartRequest().Byte(r.U8(f.faultOutput))) != 1) return 0;
    HartRequest limits;
    limits.Bytes(marbolt::maker::kMakerGuard)
        .Byte(r.U8(f.alarmUpperCode))
        .Float(r.F32(f.alarmUpper))
        .Byte(r.U8(f.alarmLowerCode))
        .Float(r.F32(f.alarmLower));
    if (Send(kCmdWriteAlarmLimits, limits) != 1) return 0;
    HartRequest display;
    for (int i = 0; i < 4; ++i) display.Byte(r.U8(f.display + i));
    if (Send(kCmdWriteDisplay, display) != 1) return 0;
    // The cut-off switch (function flags bit 4) as the record has it, every
    // other flag as the target holds it; a step for each of the three
    // requests.
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    const ZomilV50DeviceData& d = Data();
    const bool cutoff = r.U8(f.functionFlags) & kFunctionCutoffOn;
    const uint8_t functions = static_cast<uint8_t>(cutoff ? U8(d.FunctionFlags) | kFunctionCutoffOn
                                                          : U8(d.FunctionFlags) & ~kFunctionCutoffOn);
    if (Maker(pcore::BeginMakerSession(U8(d.TrimFlags), functions)) != 1) return 0;
    if (Maker(pcore::EndMakerSession()) != 1) return 0;
    if (Send(pcore::kCmdMakerWrite, MakerRequestFrame::WriteFloats(kSubCutoff, 0, 0, kUnitPercent, {r.F32(f.cutoff)}, 1)) != 1)
        return 0;
    if (Send(pcore::kCmdMakerWrite, MakerRequestFrame::Write(kSubAlarmCurrentMode, r.U8(f.alarmCurrentMode))) != 1)
        return 0;
    HartRequest userUnit;
    userUnit.Bytes(marbolt::maker::kMakerGuard);
    for (int i = 0; i < 5; ++i) userUnit.Byte(0);
    userUnit.Float(r.F32(f.userUnitFactor)).Byte(r.U8(f.userUnitCode)).Float(0.0f);
    return Send(kCmdWriteUserUnit, userUnit);
}

int32_t CloneDlg::WriteInformationStep() {
    const CloneFields& f = kCloneFields;
    const pcore::CloneRecord& r = record_;
    // 18, 22, 19 and 17 as the shared information write sends them.
    if (pcore::CCloneDlg::WriteInformationStep() != 1) return 0;
    HartRequest construction;
    construction.Bytes(r.BytesAt(f.construction, 7));
    for (int i = 0; i < 4; ++i) construction.Byte(0);
    if (Send(kCmdWriteConstruction, construction) != 1) return 0;
    HartRequest production;
    production.Bytes(r.BytesAt(f.inspector, 8)).Bytes(r.BytesAt(f.productionDates, 6)).Bytes(r.BytesAt(f.floatNumber, 8));
    return Send(kCmdWriteProduction, production);
}

}  // namespace zomilv50
