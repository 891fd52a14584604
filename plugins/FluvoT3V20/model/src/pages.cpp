/*
 * Describes the model to the plug-in framework: which pages it has, where they sit in the tree and
 * which functions start, probe and close it. A constant table of page forms is copied into a page
 * set, where a caller may replace entries. Both the page list and the dialog resources are derived
 * from that copy, so they agree with each other. The probe reads the work mode, and initialisation
 * uses that value, if valid, to bind the unit tables.
 */
#include "fluvot3v20/pages.h"

#include "fluvot3v20/clone_page.h"
#include "fluvot3v20/collect_dialogs.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/dp_high_low_trim_page.h"
#include "fluvot3v20/dp_line_trim_page.h"
#include "fluvot3v20/dp_temp_trim_page.h"
#include "fluvot3v20/dp_user_trim_page.h"
#include "fluvot3v20/dp_sensor_page.h"
#include "fluvot3v20/flow_computer_page.h"
#include "fluvot3v20/flow_trim_page.h"
#include "fluvot3v20/gp_collect_popups.h"
#include "fluvot3v20/gp_trim_page.h"
#include "fluvot3v20/logger.h"
#include "fluvot3v20/maker_operations.h"
#include "fluvot3v20/monitor_page.h"
#include "fluvot3v20/review_page.h"
#include "fluvot3v20/settings_pages.h"
#include "fluvot3v20/temp_sensor_trim_page.h"
#include "ombekva5/settings_pages.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "praxot2v0b/page_texts.h"

namespace fluvot3v20 {

namespace {

using pcore::PageForm;

pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(praxot2v0b::kCurrentTrimTexts); }

// The two numbers after the dialog id are the tree group and the position within it. Rows need not
// follow tree order: group 1 is listed here as positions 0, 3, 4, 1 and 2.
constexpr std::array<PageForm, kPageCount> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, pcore::NewPage<CFluvoRerangeDlg>}, CFluvoRerangeDlg::Template},
    {{"CDPSensorConfigDlg", 12132, 1, 0, pcore::NewPage<CDPSensorConfigDlg>}, CDPSensorConfigDlg::Template},
    {{"CDPUserTrimDlg", 12032, 1, 3, pcore::NewPage<CDPUserTrimDlg>}, CDPUserTrimDlg::Template},
    {{"CDPHighLowTrimDlg", 12089, 1, 4, pcore::NewPage<CDPHighLowTrimDlg>}, pcore::CHighLowTrimDlg::Template},
    {{"CGPSnsrTrimDlg", 12134, 2, 0, pcore::NewPage<CGPSnsrTrimDlg>}, CGPSnsrTrimDlg::Template},
    {{"CGPTempTrimDlg", 12136, 2, 1, pcore::NewPage<CGPTempTrimDlg>}, CGPTempTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 4, 0, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    {{"CDPLineTrimDlg", 12093, 1, 1, pcore::NewPage<CDPLineTrimDlg>}, CDPLineTrimDlg::Template},
    {{"CDPTempTrimDlg", 12103, 1, 2, NewDPTempTrimPage}, DPTempTrimTemplate},
    {{"CFlowTrimDlg", 12144, 3, 0, pcore::NewPage<CFlowTrimDlg>}, CFlowTrimDlg::Template},
    {{"CMultiParametersDlg", 12130, 5, 0, pcore::NewPage<CMultiParametersDlg>}, CMultiParametersDlg::Template},
    {{"CBasicSetDlg", 12039, 5, 1, pcore::NewPage<CFluvoBasicSetDlg>}, CFluvoBasicSetDlg::Template},
    {{"CInforDlg", 12040, 5, 2, ombekva5::NewInforPage}, ombekva5::InforTemplate},
    {{"CMonitorDlg", 12041, 6, 0, pcore::NewPage<CFluvoMonitorDlg>}, CFluvoMonitorDlg::Template},
    {{"CReviewDialog", 12046, 7, 0, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 1, pcore::NewPage<CloneDlg>}, CloneDlg::Template},
}};

// Pages per tree group, indexed by the group number in kForms. The entries add up to 16, one for
// each row there, so adding or moving a page means changing its group's count too.
constexpr std::array<uint16_t, 8> kTreeItemCounts = {1, 5, 2, 1, 1, 3, 1, 2};

}  // namespace

// Replacements go in before the entries are derived, otherwise the page list would still describe
// the replaced forms. kForms itself stays unchanged, as forms_ is a copy.
ModelPageSet::ModelPageSet(std::span<const PageForm> replacements) : forms_(kForms) {
    pcore::ReplacePageForms(forms_, replacements);
    entries_ = pcore::PageEntriesOf(forms_);
}

std::span<const uint16_t> ModelPageSet::TreeItemCounts() const { return kTreeItemCounts; }

plat::ModuleResources ModelPageSet::Resources() const {
    plat::ModuleResources r = pcore::PageResources(forms_);
    AddCollectDialogTemplates(r);
    AddStaticPressurePopups(r);
    return r;
}

// The set without replacements, built on the first call and kept until the program ends, so the
// returned reference stays valid.
const ModelPageSet& PageSet() {
    static const ModelPageSet set;
    return set;
}

plat::ModuleResources Resources() { return PageSet().Resources(); }

int32_t ProbeWorkMode() { return ReadParameterBlock(block::kWorkMode); }

void InitialisePlugin() {
    // Comes first because the steps below already work with the model's data.
    InitialiseModel();
    // The work mode the probe read chooses the unit lists, so that a page
    // that reads no block 31 itself (the DP trims) shows its units at once.
    if (Data().WorkMode.IsValid()) BindPvUnitTables();
    // A log that cannot be opened leaves the plug-in without one.
    Logger::Instance().Open(LogFolder());
}

void ClosePlugin() { Logger::Instance().Close(); }

pcore::PluginModel PluginModelOf(const char* moduleName, const ModelPageSet& set) {
    pcore::PluginModel m{moduleName, set.PageList(), set.TreeItemCounts(), Resources, ModelDeviceData,
                         InitialisePlugin};
    m.exchangeBufferSize = 4096;
    m.treeMenuCopyMax = 2048;
    m.probe = ProbeWorkMode;
    m.afterClose = ClosePlugin;
    return m;
}

}  // namespace fluvot3v20
