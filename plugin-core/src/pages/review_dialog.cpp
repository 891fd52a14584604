// The review page.
#include "plugincore/pages/review_dialog.h"

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/review_report.h"

namespace pcore {

namespace {

constexpr int32_t kReadSettingsSteps = 10;
// Progress steps of the report read besides its trim tables.
constexpr int32_t kReportFixedSteps = 22;

HartRequest Sub166(uint8_t subCode) { return HartRequest().Byte(subCode); }

// Progress part of one point table: its count plus 2 (out-of-range counts
// as the largest), 0 when the count cannot be read, the largest plus 2 when
// the flag went away meanwhile.
int32_t PointTablePart(uint8_t flag, int32_t (*readCount)(), const HartVariable& count, int maxPoints) {
    if (!(g_DeviceData.TrimFlags.UInt() & flag)) return 0;
    if (readCount() != 1) return 0;
    if (!(g_DeviceData.TrimFlags.UInt() & flag)) return maxPoints + 2;
    const int n = static_cast<int>(count.UInt());
    return (n < 2 || n > maxPoints ? maxPoints : n) + 2;
}

int32_t TempCompPart() {
    HartDeviceData& d = g_DeviceData;
    if (!(d.TrimFlags.UInt() & TrimFlags::kTempCompensation)) return 0;
    if (ReadTempCompPointCounts() != 1) return 0;
    const MakerModelConfig& m = g_MakerModel;
    int t = m.tempCompMaxTemperatures, p = m.tempCompMaxPressures;
    if (d.TrimFlags.UInt() & TrimFlags::kTempCompensation) {
        const int dt = static_cast<int>(d.TempCompTemperatureCount.UInt());
        const int dp = static_cast<int>(d.TempCompPressureCount.UInt());
        if (dt >= m.tempCompMinTemperatures && dt <= m.tempCompMaxTemperatures) t = dt;
        if (dp >= m.tempCompMinPressures && dp <= m.tempCompMaxPressures) p = dp;
    }
    return t + (t + 1) * ((p + 2) / 3) + 3;
}

// The progress callback of the table transfers.
uint32_t OnStepDone(uint32_t, int32_t result, uint32_t, intptr_t) {
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return 0;
}

int32_t ReadTrimTables() {
    const uint32_t flags = g_DeviceData.TrimFlags.UInt();
    const StepCallback step = OnStepDone;
    int32_t r = 1;
    if (flags & TrimFlags::kLinearisation) r = ReadLineTrimTable(step);
    if (r == 1 && (flags & TrimFlags::kTempCompensation)) r = ReadTempTrimTables(step);
    if (r == 1 && (flags & TrimFlags::kUserTrim)) r = ReadUserTrimTable(step);
    const std::pair<uint8_t, int32_t (*)()> singles[] = {
        {TrimFlags::kUpperTrim, ReadMakerSub07}, {TrimFlags::kLowerTrim, ReadMakerSub06},
        {TrimFlags::kZeroTrim, ReadMakerSub09}};
    for (const auto& [flag, read] : singles) {
        if (r != 1 || !(flags & flag)) continue;
        r = read();
        step(kStepStateRead, r, 0, 0);
    }
    return r;
}

}  // namespace

int32_t ReviewReadSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> steps = {
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.UniversalRevision, &d.DeviceRevision, &d.SoftwareRevision,
                 &d.HardwareRevision, &d.DeviceId, &d.MinPreambles}},
        {12, {}, {&d.Message}},
        {13, {}, {&d.Tag, &d.Descriptor, &d.Date}},
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit, &d.MinimumSpan}},
        {15, {}, {&d.AlarmSelection, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping, &d.WriteProtect}},
        {16, {}, {&d.FinalAssemblyNumber}},
        MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
        MakerReadStep(kSubUserTrimCount, {&d.UserTrimPointCount}),
        MakerReadStep(kSubEndSession, {&d.MakerVersion1, &d.MakerVersion3}),
    };
    const int32_t r = RunProgressBracket(kReadSettingsSteps, [&] { return RunReadList(mode, steps); });
    if (r == 0) DictMessageBox("send_failed", "error", owner, plat::MB_OK | plat::MB_ICONERROR);
    return r;
}

int32_t ReviewReportProgressTotal() {
    HartDeviceData& d = g_DeviceData;
    const MakerModelConfig& m = g_MakerModel;
    int32_t total = PointTablePart(TrimFlags::kLinearisation, ReadMakerSub02, d.LineTrimPointCount, m.lineTrimMaxPoints);
    total += TempCompPart();
    total += PointTablePart(TrimFlags::kUserTrim, ReadMakerSub03, d.UserTrimPointCount, m.userTrimReadMaxPoints);
    const uint32_t flags = d.TrimFlags.UInt();
    for (uint8_t bit : {TrimFlags::kUpperTrim, TrimFlags::kLowerTrim, TrimFlags::kZeroTrim}) total += (flags & bit) ? 1 : 0;
    return total + kReportFixedSteps;
}

int32_t ReviewReadAllSettings() {
    const int32_t total = ReviewReportProgressTotal();
    return RunProgressBracket(total, [] {
        struct Step {
            uint8_t command;
            HartRequest request;
            bool progress = true;
        };
        auto maker = [](uint8_t sub, bool progress = true) {
            return Step{kCmdMakerRead, MakerRequestFrame::Read(sub), progress};
        };
        const std::vector<Step> before = {
            {1, {}},  {0, {}},  maker(kSubEndSession), {2, {}}, {12, {}}, {13, {}}, {14, {}}, {15, {}}, {16, {}},
            {20, {}}, maker(kSubSensorGain, false), maker(kSubExcitationKind, false),
            maker(kSubSensorWorkMode, false), maker(kSubTrimState), maker(kSubExcitationCurrent),
            maker(kSubTempSensorSource), {kCmdReadAdditional, Sub166(0x21)},
        };
        const std::vector<Step> after = {
            {162, {}}, {164, {}}, {kCmdReadAdditional, Sub166(0x0C)}, {kCmdReadAdditional, Sub166(0x00)},
            {kCmdReadAdditional, Sub166(0x0A)}, {189, {}}, {128, {}},
        };
        auto run = [](const std::vector<Step>& steps) {
            for (const Step& s : steps) {
                const int32_t r = s.progress ? RunPageStep(s.command, s.request) : RunCommandStep(s.command, s.request);
                if (r != 1) return r;
            }
            return int32_t{1};
        };
        int32_t r = run(before);
        if (r == 1) r = ReadTrimTables();
        if (r == 1) r = run(after);
        return r;
    });
}

int32_t ReviewWriteReportFile(const std::string& path, plat::HWND owner, const ReportTime& time) {
    if (WriteReviewReport(path, time) == 1) return 1;
    plat::MessageBox(owner, plat::SafeFormat(GetDictText("REVIEW_DLG_MSG_S0"), path), GetDictText("error"),
                     plat::MB_OK | plat::MB_ICONERROR);
    return 0;
}

std::string ReviewIdentityText() {
    const HartDeviceData& d = g_DeviceData;
    return plat::SafeFormat("%04X-%04X-%02X%02X%02X-%06X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                            d.MakerVersion3.UInt(), d.SoftwareRevision.UInt(), d.MakerVersion1.UInt(),
                            d.DeviceId.UInt());
}

std::string ReviewModelName() {
    const HartDeviceData& d = g_DeviceData;
    const std::string link = GetAppDirectory() + "Driver\\00000001\\device.link";
    std::string name = ReadIniString(plat::SafeFormat("%04X%04X%02X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(),
                                                      d.MakerVersion3.UInt(), d.SoftwareRevision.UInt()),
                                     "NAME", link);
    if (name.empty())
        name = ReadIniString(
            plat::SafeFormat("%04X%04X%02X", d.ManufacturerId.UInt(), d.DeviceType.UInt(), d.MakerVersion3.UInt()),
            "NAME", link);
    return name;
}

}  // namespace pcore
