/*
 * Describes a monitor page as data and lets ZomilV50's monitor class run it. The rows fix the
 * controls, the reads fix which device variables are requested, and SampleTexts turns the device
 * records into texts keyed by control id. The page object and its dialog template are made from
 * the same form, so their control ids agree.
 */
#include "zomilv30/monitor_page.h"

#include "plugincore/page_routines.h"
#include "zomilv50/device_data.h"

namespace zomilv30 {

using pcore::FormatFloat;
using zomilv50::MonitorRow;

namespace {

// Label, value and unit control ids, then the label text and a fixed unit. Where the fixed unit is
// empty, SampleTexts supplies the text under the unit id, as for 12061; it has no entry for the
// mA, % and s fields.
constexpr MonitorRow kRows[] = {
    {24015, 12063, 12061, "主变量:", ""},    {24016, 12085, 12066, "电流:", "mA"},
    {24017, 12117, 12073, "百分比:", "%"},   {24018, 12068, 12074, "传感器:", ""},
    {24028, 12069, 12075, "量程下限:", ""},  {24025, 12071, 12077, "量程上限:", ""},
    {12083, 12070, 12058, "累积流量:", ""},  {24022, 12072, 12078, "阻尼:", "s"},
};
constexpr int kEntryUnitFields[] = {12075, 12077};
constexpr int kUnitWidth = 80;

std::string RangeUnit(const zomilv50::ZomilV50DeviceData& d) { return d.RangeUnit.FormatText(); }

std::vector<std::pair<int, std::string>> SampleTexts(const zomilv50::ZomilV50DeviceData& d) {
    const std::string unit = RangeUnit(d);
    return {
        {12085, FormatFloat(d.LoopCurrent.Float(), 3)},     {12063, FormatFloat(d.Pv.Float(), 3)},
        {12061, unit},                                      {12117, FormatFloat(d.PercentOfRange.Float(), 3)},
        {12068, FormatFloat(d.SensorValue.Float(), 3)},     {12074, d.SensorValueUnit.FormatText()},
        {12072, FormatFloat(d.Damping.Float(), 3)},         {12069, FormatFloat(d.LowerRangeValue.Float(), -1)},
        {12075, unit},                                      {12071, FormatFloat(d.UpperRangeValue.Float(), -1)},
        {12077, unit},                                      {12070, FormatFloat(d.Total.Float(), 3)},
        {12058, d.TotalUnit.FormatText()},
    };
}

}  // namespace

const pcore::MonitorReads& MonitorReads() {
    // The second poll request needs only codes 5, 6 and 7, so 7 stands twice to make up the four.
    static const pcore::MonitorReads reads{
        zomilv50::kCmdDeviceVariables, {4, 3, 1, 2}, {0, 1, 2, 4}, false, {}, {5, 6, 7, 7}};
    return reads;
}

const zomilv50::FlowMonitorForm& MonitorForm() {
    // The unit fields wide enough for a whole unit text.
    static const zomilv50::FlowMonitorForm form{MonitorReads(), kRows, RangeUnit, kEntryUnitFields, SampleTexts,
                                                kUnitWidth};
    return form;
}

pcore::PageBase* NewMonitor(int) { return new zomilv50::CMonitorDlg(MonitorForm()); }
plat::DialogTemplate MonitorTemplate() { return zomilv50::CMonitorDlg::TemplateOf(MonitorForm()); }

}  // namespace zomilv30
