/*
 * Describes the model to the plug-in framework: which pages exist, where they sit in the tree and
 * how each is created. The form table is the source from which the page entries and the dialog
 * resources are derived. Tree counts and title keys are kept beside it by hand and must agree with
 * its addresses. Model gathers all of this into the one object that the plug-in hands out.
 */
#include "zomilv50/pages.h"

#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/self_test_dialog.h"
#include "praxot2v0b/page_texts.h"
#include "zomilv50/alarm_output_page.h"
#include "zomilv50/clone_page.h"
#include "zomilv50/basic_settings_page.h"
#include "zomilv50/device_data.h"
#include "zomilv50/float_properties_page.h"
#include "zomilv50/flow_trim_page.h"
#include "zomilv50/infor_page.h"
#include "zomilv50/monitor_page.h"
#include "zomilv50/review_page.h"
#include "zomilv50/zero_trim_page.h"

namespace zomilv50 {

namespace {

using pcore::PageForm;

// The shared range page on the flow units; its write sends the serial
// number (49) and the range (35, then 15), never the sensor limits.
pcore::PageBase* NewRange(int) {
    pcore::SensorLimitWrite limits;
    limits.writes = false;
    return new pcore::CRerangeDlg(limits, praxot2v0b::kRangeTexts, g_FlowUnits);
}
// A shared page class given its texts here, which is why it needs its own factory instead of
// NewPage. The int argument is not used.
pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(praxot2v0b::kCurrentTrimTexts); }
pcore::PageBase* NewSelfTest(int) { return new pcore::CSelfTestDlg(praxot2v0b::kSelfTestTexts); }

// Creation order of the pages and their tree addresses.
const std::array<PageForm, kPageCount> kForms = {{
    {{"CFloatPropertiesDlg", 12138, 0, 0, pcore::NewPage<CFloatPropertiesDlg>}, CFloatPropertiesDlg::Template},
    {{"CRerangeDlg", 12029, 0, 1, NewRange}, pcore::CRerangeDlg::Template},
    {{"CZeroTrimDlg", 12089, 2, 0, pcore::NewPage<CZeroTrimDlg>}, CZeroTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    {{"CFlowTrimDlg", 12093, 1, 0, pcore::NewPage<CFlowTrimDlg>}, CFlowTrimDlg::Template},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CAlarmOutputDlg", 12140, 3, 1, pcore::NewPage<CAlarmOutputDlg>}, CAlarmOutputDlg::Template},
    {{"CInforDlg", 12040, 3, 2, pcore::NewPage<CInforDlg>}, CInforDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, pcore::NewPage<CMonitorDlg>}, CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewSelfTest}, pcore::CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, pcore::NewPage<CReviewDialog>}, CReviewDialog::Template},
    {{"CCloneDlg", 12047, 6, 1, pcore::NewPage<CloneDlg>}, CloneDlg::Template},
}};

// Must stay below kForms: globals of one source file are initialised from top to bottom, and this
// one is computed from that table.
const std::array<pcore::PageEntry, kPageCount> kEntries = pcore::PageEntriesOf(kForms);

// Pages per tree group, indexed by the third value of a kForms row. Group 3 holds positions 0, 1
// and 2, hence 3; the counts add up to the twelve rows. A page added to kForms must be counted
// here too.
constexpr std::array<uint16_t, 7> kItems = {2, 1, 2, 3, 1, 1, 2};

// Title keys for single tree positions, given as group and item. The number within a key is not
// the address: item 3,2 uses TREE_MENU_3_1, because the alarm output page holds 3,1.
const pcore::TreeItemTitle kItemTitles[] = {
    {3, 1, kAlarmOutputTitleKey},
    {3, 2, "TREE_MENU_3_1"},
};

}  // namespace

// The spans returned here and below view static tables, so they stay valid for the life of the
// program.
std::span<const PageForm> PageForms() { return kForms; }
std::span<const pcore::PageEntry> PageList() { return kEntries; }
std::span<const uint16_t> TreeItemCounts() { return kItems; }
std::span<const pcore::TreeItemTitle> ItemTitles() { return kItemTitles; }
plat::ModuleResources Resources() { return ResourcesOf(PageForms()); }
// Adds the shared clone dialog's own resources to those of the given forms, so a caller with
// another form list gets them as well.
plat::ModuleResources ResourcesOf(std::span<const PageForm> forms) {
    plat::ModuleResources r = pcore::PageResources(forms);
    pcore::CCloneDlg::AddResources(r);
    return r;
}

// Built once, on the first call, and constant afterwards. Resources is passed as a function, not
// called here, while the page list and the counts are taken at once.
const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m{"ZomilV50", PageList(), TreeItemCounts(), Resources, ModelDeviceData, InitialiseModel};
        m.upperCaseLanguageCode = true;
        m.itemTitleKeys = ItemTitles();
        return m;
    }();
    return model;
}

}  // namespace zomilv50
