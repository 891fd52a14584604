// The device side of the clone page: the read of every group into the
// device variables and the record built from them, and the write of the
// checked groups of the record into another transmitter.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore/plugin_interface.h"

namespace pcore {

uint32_t g_CloneStepPauseMs = 600;

namespace {

constexpr uint8_t kUnitGramPerCm3 = 91;

uint8_t DeviceFlags() { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); }

int CountOr(int count, int low, int high) { return count >= low && count <= high ? count : high; }

HartRequest SubRequest(uint8_t sub) { return HartRequest().Byte(sub); }

// Byte i of a multi-byte field; -1 (no field) stays -1.
int Field(int offset, int i) { return offset < 0 ? -1 : offset + i; }

// The count and the two value arrays of a point table of the record; a
// count outside low..max stands for max points.
int PointsFromRecord(const CloneRecord& r, int countOffset, int low, int max, int firstOffset, int secondOffset,
                     float* first, float* second) {
    const int count = CountOr(r.U8(countOffset), low, max);
    for (int i = 0; i < count; ++i) {
        first[i] = r.F32At(firstOffset, i);
        second[i] = r.F32At(secondOffset, i);
    }
    return count;
}

template <size_t N>
void CopyText(CloneRecord& r, int offset, const HartTextVariable& v) {
    r.SetBytes(offset, v.TextBytes(), N);
}

}  // namespace

// ---------------------------------------------------------------------------
// Step protocol

int32_t CCloneDlg::RunGroupStep(int group, Side side, int count, bool pause, const std::function<int32_t()>& body) {
    currentGroup_ = group;
    const int readPicture = Groups().readPictureIds[group], writePicture = Groups().writePictureIds[group];
    ShowGroupProgress(side == Side::Read ? readPicture : writePicture, group);
    if (side == Side::Read) plat::ShowWindow(GetDlgItem(writePicture), plat::SW_HIDE);
    const plat::HWND bar = GetDlgItem(Groups().progressIds[group]);
    plat::ProgressSetRange(bar, 0, count);
    plat::ProgressSetStep(bar, 1);
    plat::ProgressSetPos(bar, 0);
    plat::ShowWindow(bar, plat::SW_SHOW);

    // The group's share of the operation's total: its bar's range, none
    // for a read that sends nothing. A group done moves the host's bar to
    // the end of its share, as its own bar.
    groupStepsLeft_ = side == Side::Read ? ReadShare(group) : count;
    const int32_t result = body();
    for (; result == 1 && groupStepsLeft_ > 0; --groupStepsLeft_) CallHost(marbolt::HostStepProgress);
    groupStepsLeft_ = 0;

    plat::ProgressSetPos(bar, count);
    if (pause) plat::Pause(g_CloneStepPauseMs);
    plat::ShowWindow(bar, plat::SW_HIDE);
    plat::ShowWindow(GetDlgItem(writePicture), plat::SW_SHOW);
    plat::ShowWindow(GetDlgItem(readPicture), plat::SW_SHOW);
    SetPicture(side == Side::Read ? readPicture : writePicture, result == 1 ? Status::Done : Status::Failed);
    return result == 1 ? 1 : 0;
}

void CCloneDlg::StepBar() {
    const plat::HWND bar = GetDlgItem(Groups().progressIds[currentGroup_]);
    int lower = 0, upper = 0;
    plat::ProgressGetRange(bar, &lower, &upper);
    if (plat::ProgressGetPos(bar) < upper) plat::ProgressStepIt(bar);
}

int32_t CCloneDlg::Maker(int32_t result) {
    if (result == 1) {
        // A group moves the host's bar by its share of the total at most.
        if (groupStepsLeft_ > 0) {
            --groupStepsLeft_;
            CallHost(marbolt::HostStepProgress);
        }
        StepBar();
    }
    return result;
}

int32_t CCloneDlg::Send(uint8_t command, const HartRequest& request) {
    return Maker(RunCommandStep(command, request));
}

int32_t CCloneDlg::SendAll(std::initializer_list<std::pair<uint8_t, HartRequest>> steps) {
    for (const auto& [command, request] : steps)
        if (Send(command, request) != 1) return 0;
    return 1;
}

uint32_t CCloneDlg::OnStepDone(uint32_t step, int32_t result, uint32_t, intptr_t) {
    // A check of the table sends nothing: no step of the bar.
    if (IsTableCheckStep(step)) {
        if (result != 1) RefuseRecordTable();
        return 0;
    }
    Maker(result);
    return 0;
}

StepCallback CCloneDlg::Steps(int group) {
    currentGroup_ = group;
    return [this](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
        return OnStepDone(step, result, index, extra);
    };
}

// ---------------------------------------------------------------------------
// Read

int CCloneDlg::LineTrimReadPoints() const {
    return CountOr(static_cast<int>(g_DeviceData.LineTrimPointCount.UInt()), 2, model_.lineTrimReadMaxPoints);
}

void CCloneDlg::TempTrimCounts(int& temperatures, int& pressures) const {
    int32_t t = 0, p = 0;
    GetTempCompPointCounts(t, p);
    temperatures = t;
    pressures = p;
}

namespace {

int FixedCount(std::span<const int> counts, int group) {
    return group >= 0 && static_cast<size_t>(group) < counts.size() ? counts[static_cast<size_t>(group)] : 0;
}

}  // namespace

int CCloneDlg::ReadCount(int group) const {
    if (model_.fixedSteps) return FixedCount(model_.fixedSteps->read, group);
    const uint8_t f = DeviceFlags();
    const int userMax = model_.userTrimMaxPoints;
    switch (group) {
    case kCloneRange: return 2;
    case kCloneSensor: return model_.sensorTempSource ? 5 : 4;
    case kCloneLineTrim: return (f & TrimFlags::kLinearisation ? LineTrimReadPoints() : model_.lineTrimReadMaxPoints) + 2;
    case kCloneTempTrim: {
        int t = 0, p = 0;
        TempTrimCounts(t, p);
        return TempTrimReadRequests(t, p);
    }
    case kCloneUserTrim:
        return (f & TrimFlags::kUserTrim ? CountOr(static_cast<int>(g_DeviceData.UserTrimPointCount.UInt()), 2, userMax)
                                         : userMax) + 2;
    case kCloneHighLowTrim: return 2;
    case kCloneZeroTrim: return 1;
    case kCloneBasic: return 6;
    case kCloneInformation: return model_.readsLongTag ? 5 : 4;
    default: return 6;
    }
}

int CCloneDlg::ReadPreambleSteps() const {
    // The identity, the trim state and the maker version; the density and
    // the three table counts where the model reads them.
    return 3 + (model_.readsDensity ? 1 : 0) + (model_.readsTableCounts ? 3 : 0);
}

int CCloneDlg::ReadShare(int group) const {
    if (model_.fixedSteps) return ReadCount(group);
    const uint8_t f = DeviceFlags();
    const uint8_t needs = group == kCloneLineTrim      ? TrimFlags::kLinearisation
                          : group == kCloneTempTrim    ? TrimFlags::kTempCompensation
                          : group == kCloneUserTrim    ? TrimFlags::kUserTrim
                          : group == kCloneHighLowTrim ? TrimFlags::kUpperTrim | TrimFlags::kLowerTrim
                          : group == kCloneZeroTrim    ? TrimFlags::kZeroTrim
                                                       : 0xFF;
    return needs == 0xFF || (f & needs) ? ReadCount(group) : 0;
}

int CCloneDlg::ReadTotal() const {
    int total = ReadPreambleSteps();
    for (int g = 0; g < model_.groupCount; ++g) total += ReadShare(g);
    return total;
}

int32_t CCloneDlg::ReadGroup(int group) {
    const uint8_t f = DeviceFlags();
    switch (group) {
    case kCloneRange: return Send(14) == 1 && Send(15) == 1 ? 1 : 0;
    case kCloneSensor:
        for (uint8_t sub : {kSubSensorWorkMode, kSubExcitationKind, kSubExcitationCurrent, kSubSensorGain,
                            kSubTempSensorSource}) {
            if (sub == kSubTempSensorSource && !model_.sensorTempSource) break;
            if (Send(kCmdMakerRead, MakerRequestFrame::Read(sub)) != 1) return 0;
        }
        return 1;
    case kCloneLineTrim: return f & TrimFlags::kLinearisation ? ReadLineTrimTable(Steps(group)) : 1;
    case kCloneTempTrim: return f & TrimFlags::kTempCompensation ? ReadTempTrimTables(Steps(group)) : 1;
    case kCloneUserTrim: return f & TrimFlags::kUserTrim ? ReadUserTrimTable(Steps(group)) : 1;
    case kCloneHighLowTrim:
        if (!(f & (TrimFlags::kUpperTrim | TrimFlags::kLowerTrim))) return 1;
        return Send(kCmdMakerRead, MakerRequestFrame::Read(kSubLowerTrim)) == 1 &&
                       Send(kCmdMakerRead, MakerRequestFrame::Read(kSubUpperTrim)) == 1
                   ? 1
                   : 0;
    case kCloneZeroTrim:
        return f & TrimFlags::kZeroTrim ? Send(kCmdMakerRead, MakerRequestFrame::Read(kSubZeroShift)) : 1;
    case kCloneBasic:
        for (auto [cmd, sub] : {std::pair{162, -1}, {164, -1}, {166, 12}, {166, 0}, {166, 10}, {189, -1}})
            if (Send(static_cast<uint8_t>(cmd), sub < 0 ? HartRequest{} : SubRequest(uint8_t(sub))) != 1) return 0;
        return 1;
    case kCloneInformation:
        // The long tag (20) goes into the record and back with command 22,
        // so it is read here with the other texts.
        for (uint8_t cmd : {128, 12, 13, 16, 20})
            if ((cmd != 20 || model_.readsLongTag) && Send(cmd) != 1) return 0;
        return 1;
    default: {
        const HartRequest requests[] = {SubRequest(13), SubRequest(1), SubRequest(33),
                                        HartRequest().Bytes(marbolt::maker::kGuard238), SubRequest(1),
                                        SubRequest(11)};
        const uint8_t commands[] = {166, 54, 166, 239, 166, 166};
        for (size_t i = 0; i < std::size(commands); ++i)
            if (Send(commands[i], requests[i]) != 1) return 0;
        return 1;
    }
    }
}

int32_t CCloneDlg::ReadDevice() {
    SelectAll();
    const int total = ReadTotal();
    CallHost(marbolt::HostSetBusy);
    int32_t steps = total;
    CallHost(marbolt::HostStartProgress, &steps, sizeof(steps));
    EnableOperationControls(false);
    ShowHeading(kIdReadHeading);
    for (int g = 0; g < model_.groupCount; ++g) {
        SetPicture(Groups().readPictureIds[g], Status::Blank);
        SetPicture(Groups().writePictureIds[g], Status::Blank);
    }
    // From here on the record no longer matches what the pictures show
    // until the read has come through.
    recordComplete_ = false;

    // A trim state or version the device does not give may be done
    // without where the model allows it; a reply that lacks it or answers
    // another request never.
    const auto sessionReadFailed = [&](int32_t r) {
        return r != 1 && (model_.sessionReadsMustPass || LastReplyShort());
    };
    const auto run = [&]() -> bool {
        if (RunPageStep(0) != 1) return false;
        if (sessionReadFailed(ReadMakerSessionState())) return false;
        CallHost(marbolt::HostStepProgress);
        if (sessionReadFailed(ReadMakerVersion())) return false;
        CallHost(marbolt::HostStepProgress);
        // The medium density, by the model's own read where it has one.
        if (model_.readsDensity && (g_MakerModel.readDensity ? Stepped(g_MakerModel.readDensity()) != 1
                                                             : RunPageStep(kCmdReadAdditional, SubRequest(1)) != 1))
            return false;
        if (model_.readsTableCounts)
            for (int32_t (*read)() : {ReadMakerSub02, ReadTempCompPointCounts, ReadMakerSub03})
                if (Stepped(read()) != 1) return false;
        // The trim state and the tables' counts as the device has them now,
        // which may not be those the total was taken from.
        if (const int now = ReadTotal(); now != steps) RestartProgress(steps = now);
        for (int g = 0; g < model_.groupCount; ++g) {
            const int32_t r = RunGroupStep(g, Side::Read, ReadCount(g), g != kCloneRange, [&] { return ReadGroup(g); });
            if (r != 1) return false;
        }
        BuildCloneRecord();
        recordComplete_ = true;
        return true;
    };
    const bool ok = run();
    FinishProgressBar();
    CallHost(marbolt::HostSetIdle);
    EnableOperationControls(true);
    return ok ? 1 : 0;
}

void CCloneDlg::BuildCloneRecord() {
    record_.Clear();
    if (model_.layout->groupSelected >= 0)
        for (int g = 0; g < model_.groupCount; ++g) record_.SetU8(model_.layout->SelectionByte(g), Checked(g) ? 1 : 0);
    FillRecord();
}

void CCloneDlg::FillRecord() {
    const HartDeviceData& d = g_DeviceData;
    const CloneRecordLayout& l = model_.layout[0];
    CloneRecord& r = record_;
    const auto u8 = [&](int off, const HartVariable& v) { r.SetU8(off, static_cast<uint8_t>(v.UInt())); };
    const auto f32 = [&](int off, const HartVariable& v) { r.SetF32(off, v.Float()); };
    r.SetU16(l.manufacturerId, static_cast<uint16_t>(d.ManufacturerId.UInt()));
    r.SetU16(l.deviceType, static_cast<uint16_t>(d.DeviceType.UInt()));
    r.SetU32(l.deviceId, d.DeviceId.UInt() & 0xFFFFFF);
    u8(l.subVersion, d.MakerVersion3);
    u8(l.softwareRevision, d.SoftwareRevision);
    u8(l.embeddedVersion, d.MakerVersion1);
    r.SetU32(l.sensorSerial, d.SensorSerialNumber.UInt() & 0xFFFFFF);
    u8(l.transferFunction, d.TransferFunction);
    u8(l.rangeUnit, d.RangeUnit);
    f32(l.upperRangeValue, d.UpperRangeValue);
    f32(l.lowerRangeValue, d.LowerRangeValue);
    f32(l.damping, d.Damping);
    r.SetU32(l.finalAssemblyNumber, d.FinalAssemblyNumber.UInt() & 0xFFFFFF);
    CopyText<32>(r, l.longTag, d.LongTag);
    CopyText<6>(r, l.tag, d.Tag);
    CopyText<12>(r, l.descriptor, d.Descriptor);
    CopyText<24>(r, l.message, d.Message);
    const HartDate date = d.Date.Date();
    r.SetU8(Field(l.date, 0), date.day);
    r.SetU8(Field(l.date, 1), date.month);
    r.SetU8(Field(l.date, 2), static_cast<uint8_t>((date.year - 1900) & 0xFF));
    f32(l.upperSensorLimit, d.UpperSensorLimit);
    f32(l.lowerSensorLimit, d.LowerSensorLimit);
    const HartVariable* currents[] = {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent,
                                      &d.SaturationLowCurrent};
    for (int i = 0; i < 4; ++i) r.SetF32At(l.currents, i, currents[i]->Float());
    u8(l.faultCurrentMode, d.FaultCurrentDirection);
    const HartVariable* display[] = {&d.LcdVariable1, &d.LcdDecimals1, &d.LcdVariable2, &d.LcdDecimals2};
    for (int i = 0; i < 4; ++i) u8(Field(l.display, i), *display[i]);
    f32(l.mediumDensity, d.MediumDensity);
    u8(l.cutoffByte, d.CutoffByte);
    f32(l.cutoffValue, d.CutoffValue);
    u8(l.cutoffMode, d.CutoffMode);
    u8(l.pressureDirection, d.PressureDirection);
    f32(l.temperatureCorrection, d.Sub33Value);
    u8(l.temperatureSensor, d.TempSensorSource);
    u8(l.trimFlags, d.TrimFlags);
    u8(l.trimFlags2, d.TrimDirectionFlags);
    u8(l.temperatureUnit, d.SensorTemperatureUnit);
    u8(l.lineTrimCount, d.LineTrimPointCount);
    for (int i = 0; i < l.lineTrimPoints && i < kMaxLineTrimPoints; ++i) {
        r.SetF32At(l.lineTrimSensor, i, d.LineTrimCollected[i].Float());
        r.SetF32At(l.lineTrimReference, i, d.LineTrimReference[i].Float());
    }
    u8(l.tempPointCount, d.TempCompTemperatureCount);
    u8(l.presPointCount, d.TempCompPressureCount);
    for (int t = 0; t < l.tempPoints && t < kMaxTempCompTemperatures; ++t) {
        r.SetF32At(l.tempCollected, t, d.TempCompTemperatureA[t].Float());
        r.SetF32At(l.tempReference, t, d.TempCompTemperatureB[t].Float());
        for (int p = 0; p < l.presPoints && p < kMaxTempCompPressures; ++p)
            r.SetF32At(l.presCollected, t * l.presPoints + p, const_cast<HartDeviceData&>(d).TempCompCell(t, p).Float());
    }
    for (int p = 0; p < l.presPoints && p < kMaxTempCompPressures; ++p)
        r.SetF32At(l.presReference, p, d.TempCompPressureReference[p].Float());
    u8(l.userTrimCount, d.UserTrimPointCount);
    for (int i = 0; i < l.userTrimPoints && i < kMaxUserTrimPoints; ++i) {
        r.SetF32At(l.userTrimFirst, i, d.UserTrimValueA[i].Float());
        r.SetF32At(l.userTrimSecond, i, d.UserTrimValueB[i].Float());
    }
    u8(l.sensorGain, d.SensorGainCode);
    u8(l.sensorType, d.ExcitationKind);
    u8(l.sensorWorkMode, d.SensorWorkMode);
    u8(l.sensorExcitation, d.ExcitationCurrentCode);
    r.SetF32At(l.lowerTrim, 0, d.LowerTrimValue1.Float());
    r.SetF32At(l.lowerTrim, 1, d.LowerTrimValue2.Float());
    r.SetF32At(l.upperTrim, 0, d.UpperTrimValue1.Float());
    r.SetF32At(l.upperTrim, 1, d.UpperTrimValue2.Float());
    f32(l.zeroShift, d.ZeroShiftValue);
    CopyText<6>(r, l.customUnitText, d.CustomUnitText);
    f32(l.customUnitFactor, d.CustomUnitFactor);
    u8(l.squareRootMode, d.SqrtMode);
    u8(l.lcdTemperatureDisplay, d.LcdTemperatureDisplay);
    const HartVariable* construction[] = {&d.FlangeType,       &d.FlangeMaterial,     &d.ORingMaterial,
                                          &d.MeterInstalled,   &d.DrainVentMaterial,  &d.RemoteSealType,
                                          &d.RemoteSealFill,   &d.RemoteSealIsolator, &d.RemoteSealCount,
                                          &d.FillFluid,        &d.IsolatorMaterial};
    for (int i = 0; i < 11; ++i) u8(Field(l.construction, i), *construction[i]);
    u8(Field(l.constructionExtra, 0), d.InfoByte11);
    u8(Field(l.constructionExtra, 1), d.InfoByte12);
}

// ---------------------------------------------------------------------------
// Write

int CCloneDlg::WriteCount(int group) const {
    if (model_.fixedSteps) return FixedCount(model_.fixedSteps->write, group);
    const CloneRecordLayout& l = model_.layout[0];
    const uint8_t f = record_.U8(l.trimFlags);
    switch (group) {
    case kCloneRange: return model_.rangeWriteSteps;
    case kCloneSensor: return model_.sensorTempSource ? 6 : 5;
    case kCloneLineTrim: return f & TrimFlags::kLinearisation ? LineTrimWritePoints() + 6 : 3;
    case kCloneTempTrim:
        return f & TrimFlags::kTempCompensation
                   ? TempTrimWriteRequests(record_.U8(l.tempPointCount), record_.U8(l.presPointCount))
                   : 3;
    case kCloneUserTrim: return f & TrimFlags::kUserTrim ? UserTrimWritePoints() + 6 : 3;
    case kCloneHighLowTrim: return 6 + (f & TrimFlags::kUpperTrim ? 1 : 0) + (f & TrimFlags::kLowerTrim ? 1 : 0);
    case kCloneZeroTrim: return 3 + (f & TrimFlags::kZeroTrim ? 1 : 0);
    case kCloneBasic: return 9;
    case kCloneInformation:
        // A command of the order each; 0 ends the order.
        return static_cast<int>(std::count_if(model_.informationOrder.begin(), model_.informationOrder.end(),
                                              [](uint8_t c) { return c != 0; }));
    default: return 6;
    }
}

int CCloneDlg::WriteBarRange(int group) const {
    if (model_.fixedSteps && !model_.fixedSteps->writeBars.empty()) return FixedCount(model_.fixedSteps->writeBars, group);
    return WriteCount(group);
}

std::vector<int> CCloneDlg::WriteShares() const {
    std::vector<int> shares(static_cast<size_t>(model_.groupCount), 0);
    for (int g = 0; g < model_.groupCount; ++g)
        if (Checked(g)) shares[static_cast<size_t>(g)] = WriteBarRange(g);
    return shares;
}

HartRequest CCloneDlg::RangeValuesRequest() const {
    const CloneRecordLayout& l = model_.layout[0];
    return HartRequest()
        .Byte(record_.U8(l.rangeUnit))
        .Float(record_.F32(l.upperRangeValue))
        .Float(record_.F32(l.lowerRangeValue));
}

int32_t CCloneDlg::WriteRangeStep() {
    const CloneRecordLayout& l = model_.layout[0];
    if (Send(44, HartRequest().Byte(record_.U8(l.rangeUnit))) != 1) return 0;
    if (Send(35, RangeValuesRequest()) != 1) return 0;
    const auto writeLimits = [&]() -> int32_t {
        float upper = record_.F32(l.upperSensorLimit), lower = record_.F32(l.lowerSensorLimit);
        if (!model_.sensorLimitsInKpa) {
            // The limits travel in kPa, converted from the unit the range unit now is.
            GetUnitFactorFromKpa(static_cast<uint8_t>(g_DeviceData.RangeUnit.UInt()));
            const auto kpa = [](float v) {
                return static_cast<float>((v - g_DeviceData.ConversionOffset) / g_DeviceData.ConversionFactor);
            };
            upper = kpa(upper);
            lower = kpa(lower);
        }
        // A unit without a usable conversion must not send a meaningless limit.
        if (!std::isfinite(upper) || !std::isfinite(lower)) return 0;
        HartRequest limits;
        limits.Bytes(model_.sensorLimitGuard)
            .Byte(0)
            .Byte(0)
            .Byte(kUnitKpa)
            .Float(upper)
            .Float(lower);
        return Send(132, limits);
    };
    const auto writeSerial = [&]() -> int32_t {
        const uint32_t serial = record_.U32(l.sensorSerial);
        return Send(49, HartRequest()
                            .Byte(static_cast<uint8_t>(serial >> 16))
                            .Byte(static_cast<uint8_t>(serial >> 8))
                            .Byte(static_cast<uint8_t>(serial)));
    };
    if (!model_.rangeWritesLimits) return writeSerial();
    if (model_.serialBeforeLimits) return writeSerial() == 1 ? writeLimits() : 0;
    return writeLimits() == 1 ? writeSerial() : 0;
}

int32_t CCloneDlg::WriteSensorStep() {
    const CloneRecordLayout& l = model_.layout[0];
    if (Send(35, RangeValuesRequest()) != 1) return 0;
    if (Maker(WriteMakerSub42(record_.U8(l.sensorWorkMode))) != 1) return 0;
    if (Maker(WriteMakerSub44(record_.U8(l.sensorExcitation))) != 1) return 0;
    if (Maker(WriteMakerSub40(record_.U8(l.sensorGain))) != 1) return 0;
    if (Maker(WriteMakerSub41(record_.U8(l.sensorType))) != 1) return 0;
    return model_.sensorTempSource ? Maker(WriteMakerSub0F(record_.U8(l.temperatureSensor))) : 1;
}

int CCloneDlg::LineTrimWriteMax() const {
    return std::min(model_.lineTrimWriteMaxPoints, std::min(model_.layout->lineTrimPoints, kMaxLineTrimPoints));
}

int CCloneDlg::UserTrimWriteMax() const {
    return std::min(model_.userTrimMaxPoints, std::min(model_.layout->userTrimPoints, kMaxUserTrimPoints));
}

int CCloneDlg::LineTrimWritePoints() const {
    return CountOr(record_.U8(model_.layout->lineTrimCount), 1, LineTrimWriteMax());
}

int CCloneDlg::UserTrimWritePoints() const {
    return CountOr(record_.U8(model_.layout->userTrimCount), 2, UserTrimWriteMax());
}

int32_t CCloneDlg::WriteLineTrimGroup() {
    const CloneRecordLayout& l = model_.layout[0];
    if (!(record_.U8(l.trimFlags) & TrimFlags::kLinearisation)) return CancelLineTrim(Steps(kCloneLineTrim));
    LineTrimTable table;
    table.count = PointsFromRecord(record_, l.lineTrimCount, 1, LineTrimWriteMax(), l.lineTrimSensor,
                                   l.lineTrimReference, table.collected.data(), table.reference.data());
    return WriteLineTrimTable(table, Steps(kCloneLineTrim));
}

int32_t CCloneDlg::WriteTempTrimGroup() {
    const CloneRecordLayout& l = model_.layout[0];
    if (!(record_.U8(l.trimFlags) & TrimFlags::kTempCompensation))
        return CancelTempCompensation(Steps(kCloneTempTrim));
    const int temperatures = record_.U8(l.tempPointCount), pressures = record_.U8(l.presPointCount);
    // Counts beyond the record's tables (possible only from a file) would
    // send values the record does not hold: the group is refused.
    if (temperatures > std::min(l.tempPoints, kMaxTempCompTemperatures) ||
        pressures > std::min(l.presPoints, kMaxTempCompPressures)) {
        RefuseRecordTable();
        return 0;
    }
    TempTrimTable table;
    table.temperatureCount = temperatures;
    table.pressureCount = pressures;
    for (int t = 0; t < temperatures; ++t) {
        table.temperatureA[t] = record_.F32At(l.tempCollected, t);
        table.temperatureB[t] = record_.F32At(l.tempReference, t);
        for (int p = 0; p < pressures; ++p) table.cells[t][p] = record_.F32At(l.presCollected, t * l.presPoints + p);
    }
    for (int p = 0; p < pressures; ++p) table.pressureReference[p] = record_.F32At(l.presReference, p);
    return WriteTempTrimTables(table, Steps(kCloneTempTrim));
}

int32_t CCloneDlg::WriteUserTrimGroup() {
    const CloneRecordLayout& l = model_.layout[0];
    if (!(record_.U8(l.trimFlags) & TrimFlags::kUserTrim)) return CancelUserTrim(Steps(kCloneUserTrim));
    UserTrimTable table;
    table.count = PointsFromRecord(record_, l.userTrimCount, 2, UserTrimWriteMax(), l.userTrimFirst,
                                   l.userTrimSecond, table.valueA.data(), table.valueB.data());
    return WriteUserTrimTable(table, Steps(kCloneUserTrim));
}

int32_t CCloneDlg::WriteHighLowTrimStep() {
    const CloneRecordLayout& l = model_.layout[0];
    const uint8_t f = record_.U8(l.trimFlags);
    const StepCallback steps = Steps(kCloneHighLowTrim);
    // Both parts run; the group is done only when both are. A reply without
    // its data or to another request ends the group at once.
    const int32_t upper = f & TrimFlags::kUpperTrim
                              ? WriteUpperTrim(record_.F32At(l.upperTrim, 0), record_.F32At(l.upperTrim, 1), steps)
                              : CancelUpperTrim(steps);
    if (upper != 1 && LastReplyShort()) return 0;
    const int32_t lower = f & TrimFlags::kLowerTrim
                              ? WriteLowerTrim(record_.F32At(l.lowerTrim, 0), record_.F32At(l.lowerTrim, 1), steps)
                              : CancelLowerTrim(steps);
    return upper == 1 && lower == 1 ? 1 : 0;
}

int32_t CCloneDlg::WriteZeroTrimStep() {
    const CloneRecordLayout& l = model_.layout[0];
    if (record_.U8(l.trimFlags) & TrimFlags::kZeroTrim)
        return WriteShiftValue(record_.F32(l.zeroShift), Steps(kCloneZeroTrim));
    return CancelZeroTrim(Steps(kCloneZeroTrim));
}

int32_t CCloneDlg::WriteBasicStep() {
    const CloneRecordLayout& l = model_.layout[0];
    const CloneRecord& r = record_;
    HartRequest currents;
    for (int i = 0; i < 4; ++i) currents.Float(r.F32At(l.currents, i));
    const std::pair<uint8_t, HartRequest> output[] = {
        {35, RangeValuesRequest()},
        {34, HartRequest().Float(r.F32(l.damping))},
        {47, HartRequest().Byte(r.U8(l.transferFunction))},
        {167, HartRequest().Byte(12).Byte(r.U8(l.squareRootMode))},
    };
    for (const auto& [command, request] : output)
        if (Send(command, request) != 1) return 0;
    if (WriteAfterSquareRootMode() != 1) return 0;
    const std::pair<uint8_t, HartRequest> writes[] = {
        {163, HartRequest().Byte(r.U8(l.faultCurrentMode))},
        {155, currents},
        {167, HartRequest().Byte(10).Byte(r.U8(l.cutoffMode))},
        {167, HartRequest().Byte(0).Byte(r.U8(l.cutoffByte)).Float(r.F32(l.cutoffValue))},
        {165, HartRequest()
                  .Byte(r.U8(Field(l.display, 0)))
                  .Byte(r.U8(Field(l.display, 2)))
                  .Byte(r.U8(Field(l.display, 1)))
                  .Byte(r.U8(Field(l.display, 3)))},
    };
    for (const auto& [command, request] : writes)
        if (Send(command, request) != 1) return 0;
    return 1;
}

int32_t CCloneDlg::WriteInformationStep() {
    const CloneRecordLayout& l = model_.layout[0];
    const CloneRecord& r = record_;
    const uint32_t assembly = r.U32(l.finalAssemblyNumber);
    const std::pair<uint8_t, HartRequest> requests[] = {
        {18, HartRequest().Bytes(r.BytesAt(l.tag, 6)).Bytes(r.BytesAt(l.descriptor, 12)).Bytes(r.BytesAt(l.date, 3))},
        {19, HartRequest()
                 .Byte(static_cast<uint8_t>(assembly >> 16))
                 .Byte(static_cast<uint8_t>(assembly >> 8))
                 .Byte(static_cast<uint8_t>(assembly))},
        {17, HartRequest().Bytes(r.BytesAt(l.message, 24))},
        {22, HartRequest().Bytes(r.BytesAt(l.longTag, 32))},
        {129, HartRequest().Bytes(r.BytesAt(l.construction, 11))},
    };
    for (uint8_t command : model_.informationOrder)
        for (const auto& [c, request] : requests)
            if (c == command && Send(command, request) != 1) return 0;
    return 1;
}

int32_t CCloneDlg::WriteAdditionalStep() {
    const CloneRecordLayout& l = model_.layout[0];
    const CloneRecord& r = record_;
    HartRequest customUnit;
    customUnit.Bytes(marbolt::maker::kGuard238).Float(r.F32(l.customUnitFactor)).Bytes(r.BytesAt(l.customUnitText, 6));
    for (int i = 0; i < 5; ++i) customUnit.Byte(0);
    const uint8_t temperatureUnit = r.U8(l.temperatureUnit);
    const std::pair<uint8_t, HartRequest> writes[] = {
        {238, customUnit},
        {167, HartRequest().Byte(1).Byte(kUnitGramPerCm3).Float(r.F32(l.mediumDensity))},
        {53, HartRequest().Byte(1).Byte(temperatureUnit)},
        {167, HartRequest().Byte(33).Byte(temperatureUnit).Float(r.F32(l.temperatureCorrection))},
        {167, HartRequest().Byte(13).Byte(r.U8(l.lcdTemperatureDisplay))},
        {167, HartRequest().Byte(11).Byte(r.U8(l.pressureDirection))},
    };
    for (const auto& [command, request] : writes)
        if (Send(command, request) != 1) return 0;
    return 1;
}

int32_t CCloneDlg::WriteGroup(int group) {
    switch (group) {
    case kCloneRange: return WriteRangeStep();
    case kCloneSensor: return WriteSensorStep();
    case kCloneLineTrim: return WriteLineTrimGroup();
    case kCloneTempTrim: return WriteTempTrimGroup();
    case kCloneUserTrim: return WriteUserTrimGroup();
    case kCloneHighLowTrim: return WriteHighLowTrimStep();
    case kCloneZeroTrim: return WriteZeroTrimStep();
    case kCloneBasic: return WriteBasicStep();
    case kCloneInformation: return WriteInformationStep();
    default: return WriteAdditionalStep();
    }
}

int32_t CCloneDlg::WriteDevice() {
    bool any = false;
    for (int g = 0; g < model_.groupCount; ++g) any = any || Checked(g);
    if (!any) {
        DictMessageBox("CLONE_DLG_MSG_S15", "error", m_hWnd, kErrorBox);
        return 0;
    }
    if (!ValidateRecord()) return 0;
    if (DictMessageBox("CLONE_DLG_MSG_S16", "note", m_hWnd, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 1;
    // The type check compares the target's version as read now: a reply
    // without it ends the write here.
    if (IdentifyAtPollAddress() != 1 || ReadAfresh({&g_DeviceData.MakerVersion3}, ReadMakerVersion) != 1) {
        DictMessageBox("CLONE_DLG_MSG_S17", "error", m_hWnd, kErrorBox);
        return 0;
    }
    ShowHeading(kIdWriteHeading);
    for (int g = 0; g < model_.groupCount; ++g) SetPicture(Groups().writePictureIds[g], Status::Blank);

    const CloneRecordLayout& l = model_.layout[0];
    const HartDeviceData& d = g_DeviceData;
    const int targetMaker = static_cast<uint16_t>(d.ManufacturerId.UInt());
    const int targetType = static_cast<uint16_t>(d.DeviceType.UInt());
    const int targetSub = static_cast<uint8_t>(d.MakerVersion3.UInt());
    const int recordMaker = record_.U16(l.manufacturerId), recordType = record_.U16(l.deviceType);
    const int recordSub = record_.U8(l.subVersion);
    if (targetMaker != recordMaker || targetType != recordType || targetSub != recordSub) {
        plat::MessageBox(m_hWnd,
                         plat::SafeFormat(GetDictText("CLONE_DLG_MSG_S18"), targetMaker, targetType, targetSub,
                                          recordMaker, recordType, recordSub),
                         GetDictText("error"), kErrorBox);
        return 0;
    }

    refusedTableGroup_ = -1;
    const std::vector<int> shares = WriteShares();
    int32_t total = std::accumulate(shares.begin(), shares.end(), 0);
    CallHost(marbolt::HostSetBusy);
    CallHost(marbolt::HostStartProgress, &total, sizeof(total));
    CallHost(marbolt::HostRefreshTreeRoot);
    int32_t result = 1;
    for (int g = 0; g < model_.groupCount && result == 1; ++g) {
        if (!Checked(g)) continue;
        // A group before may have read what this one would read first (the
        // trim state): its share as it stands now replaces the one counted
        // in the total.
        const int share = WriteBarRange(g), counted = shares[static_cast<size_t>(g)];
        if (share != counted) RestartProgress(total += share - counted);
        result = RunGroupStep(g, Side::Write, share, true, [&] { return WriteGroup(g); });
    }
    // A write that stopped leaves the bar at the steps it made while its
    // error shows; it empties once the box is answered.
    if (result == 1) FinishProgressBar();
    CallHost(marbolt::HostSetIdle);
    if (result != 1 && refusedTableGroup_ >= 0) {
        const char* own = Groups().labelKeys[refusedTableGroup_];
        const std::string group =
            GetDictText(own ? std::string(own) : plat::SafeFormat("CLONE_DLG_STATIC_S%d", refusedTableGroup_ + 1));
        plat::MessageBox(m_hWnd, plat::SafeFormat(GetDictText("CLONE_DLG_MSG_TABLE_INVALID"), group),
                         GetDictText("error"), kErrorBox);
    } else if (result != 1) {
        ShowSendFailed(m_hWnd);
    }
    if (result != 1) EmptyProgressBar();
    return result;
}

}  // namespace pcore
