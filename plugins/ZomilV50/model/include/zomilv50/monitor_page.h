// The flowmeter's monitor page (dialog 12041): flow, loop current, percent
// of range, the float position (device variable 4), the range, the
// totaliser with its unit, the totaliser's overflow count and the damping,
// with the trend of loop current and flow. The entry reads the output
// settings when stale and 233 with codes 4, 3, 1, 2; every 2000 ms 233
// with codes 0, 1, 2, 4, 5, 6, 7, 8 (after a failed poll too). A later
// firmware's page is the same page on a form of its own: its reads, rows
// and texts.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sync.h"
#include "plugincore/pages/monitor_dialog.h"

namespace zomilv50 {

class ZomilV50DeviceData;

// A unit text as the monitor shows it: cut before its last "(" when it has
// one, trailing blanks removed ("scf/min (SCFM)" becomes "scf/min").
std::string StripUnitSuffix(const std::string& text);

const pcore::MonitorReads& FlowMonitorReads();

// One row of the page: its label, value and unit fields, the label's text
// and a fixed unit (empty: the unit comes from the records).
struct MonitorRow {
    int label, value, unit;
    const char* labelText;
    const char* unitText;
};

// A flowmeter monitor: its reads, its rows (four a column), the range unit
// text it shows, the unit fields the entry fills with it, and the fields
// of a good poll in the order they are written.
struct FlowMonitorForm {
    const pcore::MonitorReads& reads;
    std::span<const MonitorRow> rows;
    std::string (*rangeUnitText)(const ZomilV50DeviceData&);
    std::span<const int> entryUnitFields;
    std::vector<std::pair<int, std::string>> (*sampleTexts)(const ZomilV50DeviceData&);
    int unitWidth = 60;  // of the unit fields, dialog units
};
const FlowMonitorForm& FlowMonitor();

class CMonitorDlg : public pcore::CMonitorDlg {
public:
    explicit CMonitorDlg(const FlowMonitorForm& form = FlowMonitor()) : pcore::CMonitorDlg(form.reads), form_(form) {}
    static plat::DialogTemplate Template() { return TemplateOf(FlowMonitor()); }
    static plat::DialogTemplate TemplateOf(const FlowMonitorForm& form);

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void ShowSample(int32_t result);

    const FlowMonitorForm& form_;
    plat::Mutex lock_;
};

}  // namespace zomilv50
