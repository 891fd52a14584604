/*
 * Lays out a plug-in's pages as constant tables and joins them into one model for the level
 * framework. kForms holds each page's dialog number, tree position, factory and template; the page
 * entries and the pages' own dialog templates are derived from it, so a page is added or changed
 * there, with its group's item count to match. Model hands the tables to the framework's model and
 * passes Resources along as a function.
 */
#include "yvrel/pages.h"

#include <array>

#include "plugincore/page_forms.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/limit_trim_page.h"
#include "plugincore2/loop_current_page.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/temp_trim_page.h"
#include "plugincore2/user_trim_page.h"

namespace yvrel {

namespace {

using pcore::PageForm;
using pcore::NewPage;

// In creation order; a page without a factory keeps its slot empty.
constexpr std::array<PageForm, 14> kForms = {{
    {{"CServicePinDlg", 12109, 0, 0, NewPage<pcore2::CServicePinDlg>}, pcore2::CServicePinDlg::Template},
    {{"CRerangeDlg", 12029, 0, 2, NewPage<pcore2::CRerangeDlg>}, pcore2::CRerangeDlg::Template},
    {{"CMagnetParametersDlg", 12056, 0, 1, nullptr}, nullptr},
    {{"CHFloat2Dlg", 12079, 0, 3, NewPage<pcore2::CHFloat2Dlg>}, pcore2::CHFloat2Dlg::Template},
    {{"CUserTrimDlg", 12032, 1, 0, NewPage<pcore2::CUserTrimDlg>}, pcore2::CUserTrimDlg::Template},
    {{"CTempTrimDlg", 12106, 1, 1, NewPage<pcore2::CTempTrimDlg>}, pcore2::CTempTrimDlg::Template},
    {{"CHighLowTrimDlg", 12089, 2, 0, NewPage<pcore2::CHighLowTrimDlg>}, pcore2::CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, NewPage<pcore2::CCurrentTrimDlg>}, pcore2::CCurrentTrimDlg::Template},
    {{"CCurrentTrimF2Dlg", 12093, 2, 2, NewPage<pcore2::CCurrentTrimF2Dlg>}, pcore2::CCurrentTrimF2Dlg::Template},
    {{"CBasicSetDlg", 12039, 3, 0, NewPage<pcore2::CBasicSetDlg>}, pcore2::CBasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, NewPage<pcore2::CInforDlg>}, pcore2::CInforDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, NewPage<pcore2::CMonitorDlg>}, pcore2::CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewPage<pcore2::CSelfTestDlg>}, pcore2::CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, NewPage<pcore2::CReviewDialog>}, pcore2::CReviewDialog::Template},
}};

constexpr std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);

// Indexed by tree group; the sum 4 + 2 + 3 + 2 + 1 + 1 + 1 equals the 14 rows of kForms. The page
// without a factory counts too: group 0 has items 0 to 3, and item 1 is the empty one.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {4, 2, 3, 2, 1, 1, 1};
constexpr std::array<const char*, 1> kExtraTitles = {"TREE_MENU_6_1"};

}  // namespace

plat::ModuleResources Resources() {
    plat::ModuleResources resources = pcore::PageResources(kForms);
    pcore2::AddLevelResources(resources);
    pcore2::CMonitorDlg::AddTemplates(resources);
    // The next three dialogs have no row in kForms and so no tree position; PageResources cannot
    // supply their templates, which is why they are added by hand.
    resources.dialogs.push_back(pcore2::CPasswordDlg::Template());
    resources.dialogs.push_back(pcore2::CHighLowColDlg::Template());
    resources.dialogs.push_back(pcore2::CTempTrimColDlg::Template());
    pcore2::PutTemplate(resources, pcore2::CUTColPresSnsrDlg::Template());
    return resources;
}

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
std::span<const char* const> ExtraTreeTitleKeys() { return kExtraTitles; }

const pcore::PluginModel& Model() {
    // Built on the first call and then kept, like the constant arrays its spans point into.
    static const pcore::PluginModel model =
        pcore2::LevelPluginModel("Yvrel_UNICODE", PageList(), TreeItemCounts(), ExtraTreeTitleKeys(), Resources);
    return model;
}

}  // namespace yvrel
