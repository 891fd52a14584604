/*
 * Puts the plugin together: the page table, the tree layout, the closing order, the dialog
 * templates and the model object that carries them. ProbeWorkMode asks the device for its work
 * mode, and ResolveCharacteristicsSlot uses the answer to choose between the level and the flow
 * characteristics page, which share one place in the tree. Model builds everything on its first
 * call and returns the same object afterwards.
 */
#include "soreb/pages.h"

#include <array>

#include "plugincore/host_link.h"
#include "plugincore/page_forms.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "soreb/basic_settings_page.h"
#include "soreb/characteristics_pages.h"
#include "soreb/current_trim_page.h"
#include "soreb/device_data.h"
#include "soreb/information_page.h"
#include "soreb/monitor_page.h"
#include "soreb/range_page.h"
#include "soreb/review_page.h"
#include "soreb/self_test_page.h"
#include "soreb/tables.h"
#include "soreb/user_trim_page.h"
#include "soreb/work_mode_page.h"
#include "soreb/zero_trim_page.h"

namespace soreb {

namespace {

using pcore::NewPage;
using pcore::PageForm;

// In creation order; a page without a factory keeps its slot empty. Both
// characteristics pages stand at {0, 1}; the resolver points the slot at
// the one of the device's mode.
constexpr std::array<PageForm, kPageCount> kForms = {{
    {{"CWorkModeDlg", 12056, 0, 0, NewPage<CWorkModeDlg>}, CWorkModeDlg::Template},
    {{"CRerangeDlg", 12029, 0, 2, NewPage<CRerangeDlg>}, CRerangeDlg::Template},
    {{"CLevelPropertiesDlg", 12055, 0, 1, NewPage<CLevelPropertiesDlg>}, CLevelPropertiesDlg::Template},
    {{"CFlowPropertiesDlg", 12057, 0, 1, NewPage<CFlowPropertiesDlg>}, CFlowPropertiesDlg::Template},
    {{"CUserTrimDlg", 12032, 1, 0, NewPage<CUserTrimDlg>}, CUserTrimDlg::Template},
    {{"CZeroTrimDlg", 12053, 2, 0, NewPage<CZeroTrimDlg>}, CZeroTrimDlg::Template},
    {{"CCurrentTrimDlg", 12062, 2, 1, NewPage<CCurrentTrimDlg>}, CCurrentTrimDlg::Template},
    {{"CBasicSetDlg", 12039, 3, 0, NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, NewPage<CInforDlg>}, CInforDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, NewPage<CMonitorDlg>}, CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewPage<CSelfTestDlg>}, CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, NewPage<CReviewDialog>}, CReviewDialog::Template},
}};

// Derived from kForms at compile time, so a page is added or changed there and not here.
constexpr std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);

// Places per tree branch. They add up to 11 for twelve pages because the first branch has four
// pages in three places, the two characteristics pages sharing one.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {3, 1, 2, 2, 1, 1, 1};

// Names each page once. The order differs from that of creation; the zero trim page, for instance,
// closes last.
constexpr std::array<uint8_t, kPageCount> kCloseOrder = {
    kPageWorkMode,      kPageRange,    kPageLevelProperties, kPageFlowProperties,
    kPageCurrentTrim,   kPageUserTrim, kPageBasicSettings,   kPageInformation,
    kPageMonitor,       kPageSelfTest, kPageReview,          kPageZeroTrim};

// The key loop sends with one attempt a pass; the message box with the
// HART error is dialog 12051 with this model's numbers.
pcore2::LevelForm MakeForm() {
    pcore2::LevelForm form;
    form.keyTest.singleAttempt = true;
    form.messageBox = {12051, 12052, 12054, 12068, 2016, kIconFailure};
    return form;
}

// Model hands out the address of this object, so it must live as long as the model does.
const pcore2::LevelForm kForm = MakeForm();

}  // namespace

plat::ModuleResources Resources() {
    plat::ModuleResources resources = pcore::PageResources(kForms);
    pcore2::AddLevelResources(resources);
    AddPinResources(resources);
    // This dialog has no entry in kForms, so its template has to be added by hand, like the PIN
    // resources above.
    pcore2::PutTemplate(resources, CUTColPresSnsrDlg::Template());
    return resources;
}

// The spans view constant tables in static storage and stay valid for the whole run.
std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
std::span<const uint8_t> CloseOrder() { return kCloseOrder; }

// The reply goes through DecodeGroup, which stores the byte after the group code in WorkMode. The
// monitor page relies on that record too.
int32_t ProbeWorkMode() { return pcore::RunCommandStep(144, pcore::HartRequest().Byte(group::kWorkMode)); }

void ResolveCharacteristicsSlot() {
    // Flow is the one mode tested for; any other value gets the level page.
    pcore::PointSlotAt(0, 1, Data().WorkMode.UInt() != kModeFlow ? kPageLevelProperties : kPageFlowProperties);
}

const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m =
            pcore2::LevelPluginModel("Soreb_UNICODE", PageList(), TreeItemCounts(), {}, Resources);
        // The type named here has to be the one Data() asks for, since the pages reach their
        // records through it.
        m.deviceData = []() -> pcore::HartDeviceData& { return pcore::OwnDeviceData<SorebDeviceData>(); };
        m.initialise = [] { InitialiseTables(Data()); };
        m.treeMenuCopyMax = 1024;
        // A key the dictionary lacks shows the key.
        m.missingTextEmpty = false;
        m.probe = ProbeWorkMode;
        // Reads the WorkMode that the probe fetches, so the probe has to come first for the slot
        // to match the device.
        m.resolveSlots = ResolveCharacteristicsSlot;
        m.closeOrder = CloseOrder();
        m.levelForm = &kForm;
        return m;
    }();
    return model;
}

}  // namespace soreb
