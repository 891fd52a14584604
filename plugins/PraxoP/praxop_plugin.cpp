// The PraxoP plug-in: its pages with their tree addresses, its device tree
// and its resources; everything else is the framework's.
#include <algorithm>
#include <array>

#include "platform/text.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/calibration/sensor_trim_page.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/pages/additional_functions.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/plugin_interface.h"
#include "plugincore/report/accuracy_page.h"

namespace praxop {

namespace {

// The layouts of the pages; a page without one shows its tree title only.
struct OwnTemplate {
    int dialogId;
    plat::DialogTemplate (*make)();
};
constexpr OwnTemplate kOwnTemplates[] = {
    {pcore::CReviewDialog::kDialogId, pcore::CReviewDialog::Template},
    {pcore::CSelfTestDlg::kDialogId, pcore::CSelfTestDlg::Template},
    {pcore::CInforDlg::kDialogId, pcore::CInforDlg::Template},
    {pcore::CCurrentTrimDlg::kDialogId, pcore::CCurrentTrimDlg::Template},
    {pcore::CMonitorDlg::kDialogId, pcore::CMonitorDlg::Template},
    {pcore::CBasicSetDlg::kDialogId, pcore::CBasicSetDlg::Template},
    {pcore::CRerangeDlg::kDialogId, pcore::CRerangeDlg::Template},
    {pcore::CAdditionalFuncDlg::kDialogId, pcore::CAdditionalFuncDlg::Template},
    {pcore::CSnsrManuConfigDlg::kDialogId, pcore::CSnsrManuConfigDlg::Template},
    {pcore::CSnsrAutoConfigDlg::kDialogId, pcore::CSnsrAutoConfigDlg::Template},
    {pcore::CLineTrimDlg::kDialogId, pcore::CLineTrimDlg::Template},
    {pcore::CUserTrimDlg::kDialogId, pcore::CUserTrimDlg::Template},
    {pcore::CHighLowTrimDlg::kDialogId, pcore::CHighLowTrimDlg::Template},
    {pcore::CTempTrimDlg::kDialogId, pcore::CTempTrimDlg::Template11x15},
    {pcore::CMainDialog::kDialogId, pcore::CMainDialog::Template},
    {pcore::CCloneDlg::kDialogId, pcore::CCloneDlg::Template},
};

// Pages in creation order; an entry without a factory keeps its slot empty.
constexpr std::array<pcore::PageEntry, 16> kPages = {{
    {"CRerangeDlg", 12029, 0, 0, pcore::NewPage<pcore::CRerangeDlg>},
    {"CSnsrAutoConfigDlg", 12056, 0, 1, pcore::NewPage<pcore::CSnsrAutoConfigDlg>},
    {"CSnsrManuConfigDlg", 12079, 0, 2, pcore::NewPage<pcore::CSnsrManuConfigDlg>},
    {"CUserTrimDlg", 12032, 1, 2, pcore::NewPage<pcore::CUserTrimDlg>},
    {"CHighLowTrimDlg", 12089, 2, 0, pcore::NewPage<pcore::CHighLowTrimDlg>},
    {"CCurrentTrimDlg", 12057, 2, 1, pcore::NewPage<pcore::CCurrentTrimDlg>},
    {"CLineTrimDlg", 12093, 1, 0, pcore::NewPage<pcore::CLineTrimDlg>},
    {"CTempTrimDlg", 12103, 1, 1, pcore::NewPage<pcore::CTempTrimDlg>},
    {"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<pcore::CBasicSetDlg>},
    {"CInforDlg", 12040, 3, 1, pcore::NewPage<pcore::CInforDlg>},
    {"CMonitorDlg", 12041, 4, 0, pcore::NewPage<pcore::CMonitorDlg>},
    {"CMainDialog", 12107, 5, 0, pcore::NewPage<pcore::CMainDialog>},
    {"CSelfTestDlg", 12043, 6, 0, pcore::NewPage<pcore::CSelfTestDlg>},
    {"CAdditionalFuncDlg", 12119, 7, 0, pcore::NewPage<pcore::CAdditionalFuncDlg>},
    {"CReviewDialog", 12046, 7, 1, pcore::NewPage<pcore::CReviewDialog>},
    {"CCloneDlg", 12047, 7, 2, pcore::NewPage<pcore::CCloneDlg>},
}};

constexpr std::array<uint16_t, 8> kTreeItemCounts = {3, 3, 2, 2, 1, 1, 1, 3};

// Page size in dialog units.
constexpr int kPageWidth = 420;
constexpr int kPageHeight = 300;

std::string TitleKey(const pcore::PageEntry& e) { return plat::SafeFormat("TREE_MENU_%d_%d", e.group, e.item); }

plat::ModuleResources Resources() {
    plat::ModuleResources r;
    pcore::AddWiringPictures(r);
    pcore::CCloneDlg::AddResources(r);
    for (const auto& e : kPages) {
        if (!e.create) continue;
        const auto own = std::find_if(std::begin(kOwnTemplates), std::end(kOwnTemplates),
                                      [&](const OwnTemplate& t) { return t.dialogId == e.dialogId; });
        r.dialogs.push_back(own != std::end(kOwnTemplates)
                                ? own->make()
                                : pcore::PageTemplate(e.dialogId, kPageWidth, kPageHeight, TitleKey(e), {}));
    }
    // The popups the pages open.
    r.dialogs.push_back(pcore::CLTColPresSnsrDlg::Template());
    r.dialogs.push_back(pcore::CUTColPresSnsrDlg::Template());
    r.dialogs.push_back(pcore::CTempCollectDlg::Template());
    pcore::CTempTrimDlg::AddPictures(r);
    // The tabs of the inspection report page.
    pcore::CMainDialog::AddTabTemplates(r);
    return r;
}

constexpr pcore::PluginModel kModel = {"PraxoP", kPages, kTreeItemCounts, Resources};

}  // namespace

}  // namespace praxop

const pcore::PluginModel& pcore::ThisPluginModel() { return praxop::kModel; }

PCORE_DEFINE_PLUGIN_EXPORTS()
