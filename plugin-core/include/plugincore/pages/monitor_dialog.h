// The monitor page: the transmitter's live process values and a trend of
// loop current and primary variable while the page is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_types.h"
#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/trend_graph.h"

namespace pcore {

// Whether id is the value field of one of a monitor's rows (each with its
// field in `value`): those keep the plain look of a display.
template <class Rows>
bool IsMonitorValueField(const Rows& rows, int id) {
    for (const auto& r : rows)
        if (r.value == id) return true;
    return false;
}

// A monitor row: its value, unit and label fields, the label's dictionary
// key and the texts shown without one.
struct MonitorRow {
    int value, unit, label;
    const char* key;
    const char* defaultLabel;
    const char* defaultUnit;
};

inline constexpr uint32_t kMonitorPeriodMs = 2000;

// What a model's monitor reads: its device-variable command with the codes
// of the entry read and of every poll. A failed poll empties every value
// field.
struct MonitorReads {
    uint8_t command;
    std::vector<uint8_t> entryCodes;
    std::vector<uint8_t> pollCodes;
    // The temperature row follows the sensor's work mode (read at entry
    // when stale); false in a model without a sensor front end, whose row
    // always shows device variable 3.
    bool workModeTemperature = true;
    // A device without device-variable command: the entry reads only the
    // output settings (when stale), and each poll sends these universal
    // commands in order, the first failure ending it (command is unused).
    std::vector<uint8_t> pollCommands = {};
    // A second request of the device-variable command in every poll, sent
    // only when the first answered (empty: none).
    std::vector<uint8_t> followingPollCodes = {};
    // The decimals the range values show with (-1: the automatic format).
    int32_t rangeDecimals = -1;
};
// Command 233: codes 4, 3, 1, 2 at entry, 0 to 4 per poll.
const MonitorReads& SharedMonitorReads();

// The entry read: output settings and sensor configuration when stale,
// then one device-variable read. "send_failed" when it fails.
int32_t MonitorReadValues(plat::HWND owner, const MonitorReads& reads = SharedMonitorReads());

// One poll, decoded while lock is held so the page never shows a
// half-decoded reply.
int32_t MonitorPoll(plat::Mutex& lock, const MonitorReads& reads = SharedMonitorReads());

// The poll loop: a poll, then post(result) (unless stopped meanwhile), then
// the rest of the period (2000 ms), after a failed poll too, but for one
// that failed on a reply short of its data, which is repeated at once
// (RunPacedLoop); it ends as soon as running() reads false. Nothing is kept from one cycle to the next, so
// its memory stays flat however long it runs.
void MonitorPollLoop(plat::Mutex& lock, const std::function<bool()>& running,
                     const std::function<void(int32_t)>& post, uint32_t periodMs = kMonitorPeriodMs,
                     const MonitorReads& reads = SharedMonitorReads());

// Texts of the value fields (UTF-8); the page shows them through
// SetDlgItemTextIfChanged, which also drops the sign of a minus zero.
struct MonitorTexts {
    std::string primary, primaryUnit, loopCurrent, percent, sensor, sensorUnit, damping;
    std::string lowerRange, upperRange, rangeUnit;
    // The temperature row: its label key, value and unit.
    std::string temperatureLabelKey, temperature, temperatureUnit;
};
MonitorTexts MonitorSampleTexts(bool byWorkMode = true, int32_t rangeDecimals = -1);


// Puts the monitor's trend graph (760 x 290 pixels) in place of the
// placeholder static id of page.
void CreateMonitorGraph(plat::HWND page, int id, C2DPushGraph& graph);

// How a value field is repainted after its text was set: marked for the
// next paint with its background (the shared page), or painted at once
// whether its text changed or not.
enum class MonitorRepaint { Invalidate, AtOnce };

class CMonitorDlg : public PageBase {
public:
    static constexpr int kDialogId = 12041;
    static constexpr int kIdGraph = 24005;

    explicit CMonitorDlg(const MonitorReads& reads = SharedMonitorReads(),
                         MonitorRepaint repaint = MonitorRepaint::Invalidate)
        : PageBase(kDialogId), reads_(reads), repaint_(repaint) {}
    static plat::DialogTemplate Template() { return Template(true); }
    // sensorRows false: without the sensor and temperature rows.
    static plat::DialogTemplate Template(bool sensorRows);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnSample() override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool PostsEnterKey() const override { return false; }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    C2DPushGraph& Graph() { return graph_; }

private:
    void InitDictTexts();
    void ShowSample(int32_t result);
    void ShowValue(const std::string& text, int id);

    const MonitorReads& reads_;
    const MonitorRepaint repaint_;
    plat::Mutex lock_;
    C2DPushGraph graph_;
};

}  // namespace pcore
