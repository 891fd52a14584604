/*
 * Derives this model's page set from ZomilV50's: one form is dropped, one moved and two replaced,
 * and the page entries and resources come from the result. The set is built on first use and then
 * kept, so the spans handed out stay valid.
 */
#include "zomilv30/pages.h"

#include <array>

#include "zomilv30/basic_settings_page.h"
#include "zomilv30/device_data.h"
#include "zomilv30/monitor_page.h"
#include "zomilv50/pages.h"

namespace zomilv30 {

namespace {

using pcore::PageForm;

constexpr int kAlarmOutputDialog = 12140;
constexpr int kInformationDialog = 12040;
constexpr int kInformationItem = 1;

const PageForm kOwnForms[] = {
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, NewMonitor}, MonitorTemplate},
};

struct PageSet {
    std::array<PageForm, kPageCount> forms;
    std::array<pcore::PageEntry, kPageCount> entries;
};

// ZomilV50's forms in its creation order without the alarm output page.
const PageSet& Set() {
    static const PageSet set = [] {
        PageSet s{};
        size_t n = 0;
        for (const PageForm& f : zomilv50::PageForms()) {
            // What is left must come to kPageCount forms, since n indexes an array of that fixed
            // size.
            if (f.entry.dialogId == kAlarmOutputDialog) continue;
            s.forms[n] = f;
            if (f.entry.dialogId == kInformationDialog) s.forms[n].entry.item = kInformationItem;
            ++n;
        }
        // Comes before the entries are built, as they are taken from the forms and would otherwise
        // still carry the ZomilV50 factories.
        pcore::ReplacePageForms(s.forms, kOwnForms);
        s.entries = pcore::PageEntriesOf(s.forms);
        return s;
    }();
    return set;
}

// Adds up to the 11 pages; group 3 holds the basic settings as item 0 and the information page as
// item 1.
constexpr std::array<uint16_t, 7> kItems = {2, 1, 2, 2, 1, 1, 2};

}  // namespace

std::span<const PageForm> PageForms() { return Set().forms; }
std::span<const pcore::PageEntry> PageList() { return Set().entries; }
std::span<const uint16_t> TreeItemCounts() { return kItems; }
plat::ModuleResources Resources() { return zomilv50::ResourcesOf(PageForms()); }

const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m{"ZomilV30", PageList(), TreeItemCounts(), Resources, ModelDeviceData, InitialiseModel};
        m.upperCaseLanguageCode = true;
        return m;
    }();
    return model;
}

}  // namespace zomilv30
