#include "praxot3/pages.h"

#include <vector>

#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/page_forms.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/report/accuracy_page.h"
#include "praxos3vb0/additional_functions_page.h"
#include "praxot2v0b/accuracy_page.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot2v0b/sensor_pages.h"
#include "praxot3/clone_page.h"
#include "praxot3/device_data.h"
#include "praxot4/pages.h"

namespace praxot3 {

namespace {

pcore::PageBase* NewClone(int) { return new CloneDlg(); }
// PraxoT2V0B's user trim (its questions with the question icon) on 15 rows.
pcore::PageBase* NewUserTrim(int) { return new pcore::CUserTrimDlg(praxot2v0b::UserTrimParams(kUserTrimPoints)); }
plat::DialogTemplate UserTrimTemplate() {
    return pcore::CUserTrimDlg::Template(praxot2v0b::UserTrimParams(kUserTrimPoints));
}

// This model's forms of PraxoT4's pages and their layouts.
const pcore::PageOverride kForms[] = {
    {pcore::CSnsrAutoConfigDlg::kDialogId, pcore::NewPage<praxot2v0b::CT2SnsrAutoConfigDlg>,
     praxot2v0b::CT2SnsrAutoConfigDlg::Template},
    {pcore::CSnsrManuConfigDlg::kDialogId, pcore::NewPage<praxot2v0b::CT2SnsrManuConfigDlg>,
     praxot2v0b::CT2SnsrManuConfigDlg::Template},
    {pcore::CUserTrimDlg::kDialogId, NewUserTrim, UserTrimTemplate},
    {pcore::CMainDialog::kDialogId, praxot2v0b::NewInspectionPage,
     praxot2v0b::SharedDialogInspectionPageTemplate},
    {pcore::CAdditionalFuncDlg::kDialogId, pcore::NewPage<praxos3vb0::AdditionalFuncDlg>,
     praxos3vb0::AdditionalFuncDlg::Template},
    {pcore::CCloneDlg::kDialogId, NewClone, pcore::CCloneDlg::Template},
};

const std::vector<pcore::PageEntry>& Pages() {
    static const std::vector<pcore::PageEntry> pages = pcore::WithPageOverrides(praxot4::PageList(), kForms);
    return pages;
}

}  // namespace

std::span<const pcore::PageEntry> PageList() { return Pages(); }
std::span<const uint16_t> TreeItemCounts() { return praxot4::TreeItemCounts(); }

plat::ModuleResources Resources() {
    plat::ModuleResources r = praxot4::Resources();
    pcore::OverrideTemplates(r, kForms);
    // The wiring pictures of the six sensor types.
    pcore::AddWiringPictures(r, true);
    return r;
}

}  // namespace praxot3
