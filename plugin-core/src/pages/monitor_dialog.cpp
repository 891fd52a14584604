// The monitor page.
#include "plugincore/pages/monitor_dialog.h"

#include <chrono>
#include <vector>

#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr int32_t kEntrySteps = 3;
constexpr uint8_t kCmdDeviceVariables = 233;

std::string Fixed3(double v) { return FormatFloat(v, 3); }

}  // namespace

int32_t MonitorReadValues(plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> steps = {
        {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.WriteProtect, &d.UpperRangeValue}},
        {kCmdMakerRead, MakerRequestFrame::Read(kSubSensorWorkMode), {&d.SensorWorkMode}},
    };
    const int32_t r = RunProgressBracket(kEntrySteps, [&] {
        const int32_t stale = RunReadList(kReadStale, steps);
        if (stale != 1) return stale;
        return RunPageStep(kCmdDeviceVariables, HartRequest().Byte(4).Byte(3).Byte(1).Byte(2));
    });
    if (r != 1) DictMessageBox("send_failed", "error", owner, plat::MB_OK | plat::MB_ICONERROR);
    return r == 1 ? 1 : 0;
}

int32_t MonitorPoll(plat::Mutex& lock) {
    lock.Lock();
    const int32_t r = RunCommandStep(kCmdDeviceVariables, HartRequest().Byte(0).Byte(1).Byte(2).Byte(3).Byte(4));
    lock.Unlock();
    return r;
}

void MonitorPollLoop(plat::Mutex& lock, const std::function<bool()>& running,
                     const std::function<void(int32_t)>& post) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(kMonitorPeriodMs);
    for (;;) {
        const Clock::time_point start = Clock::now();
        const int32_t r = MonitorPoll(lock);
        if (!running()) return;
        post(r);
        if (r == 1) {
            if (!running()) return;
            // Short steps, so a stop ends the wait within a millisecond.
            while (Clock::now() - start < period) {
                plat::Sleep(1);
                if (!running()) return;
            }
        }
        plat::Sleep(1);
        if (!running()) return;
    }
}

MonitorTexts MonitorSampleTexts() {
    const HartDeviceData& d = g_DeviceData;
    MonitorTexts t;
    t.rangeUnit = d.RangeUnit.FormatText();
    t.loopCurrent = Fixed3(d.LoopCurrent.Float());
    t.primary = Fixed3(d.PvValue.Float());
    t.primaryUnit = t.rangeUnit;
    t.percent = Fixed3(d.PercentOfRange.Float());
    t.sensor = Fixed3(d.DevVar4Value.Float());
    t.sensorUnit = d.DevVar4Unit.FormatText();
    t.damping = Fixed3(d.Damping.Float());
    t.lowerRange = FormatFloat(d.LowerRangeValue.Float(), -1);
    t.upperRange = FormatFloat(d.UpperRangeValue.Float(), -1);
    if (!d.SensorWorkMode.IsStale()) {
        switch (d.SensorWorkMode.UInt()) {
        case 1: t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8"; t.temperature = "Pt100"; break;
        case 2: t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8"; t.temperature = "Pt1000"; break;
        case 3:
            t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8";
            t.temperature = GetDictText("MONITOR_DLG_STATIC_S9");
            break;
        default:
            t.temperatureLabelKey = "MONITOR_DLG_STATIC_S7";
            t.temperature = plat::FormatDouble("%.2f", d.SensorTemperature.Float());
            t.temperatureUnit = d.SensorTemperatureUnit.FormatText();
            break;
        }
    }
    return t;
}

}  // namespace pcore
