/*
 * Assembles this model's page set from its own pages and those borrowed from related models. The
 * table ties each page's address and factory to a dialog template; the page set is built from it
 * once, and Resources adds the polynomial pictures to what the set supplies.
 */
#include "quilopva5/pages.h"

#include "ombekva5/settings_pages.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/temp_trim_routines.h"
#include "quilopva5/basic_settings_page.h"
#include "quilopva5/clone_page.h"
#include "quilopva5/review_page.h"
#include "praxot2pva5/sensor_pages.h"
#include "praxot2v0b/sensor_pages.h"

namespace quilopva5 {

namespace {

using pcore::PageForm;

class CTempTrimDlg : public pcore::CTempTrimDlg {
public:
    // Cancel is answered at once with result 0, without entering the shared routine; every other
    // operation runs there unchanged.
    pcore::OperationResult RunOperation(int32_t operation) override {
        if (operation == pcore::kOpTempCancel) return pcore::Posted(0);
        return pcore::CTempTrimDlg::RunOperation(operation);
    }
};

// The sensor pages' lists and fields are 89 dialog units wide.
constexpr int kSensorFieldWidth = 89;
// The table needs a function without arguments, so this wrapper fixes the flag and the field
// width.
plat::DialogTemplate AutoSensorTemplate() {
    return praxot2v0b::CT2SnsrAutoConfigDlg::Template(true, kSensorFieldWidth);
}
plat::DialogTemplate ManualSensorTemplate() {
    return praxot2v0b::CT2SnsrManuConfigDlg::Template(true, kSensorFieldWidth);
}

// Factory and template must fit each other, since a page looks up its controls by the ids in its
// template. The unqualified CBasicSetDlg is this model's class, whose template includes the
// polynomial group; the temperature-trim, review and clone rows pair this model's factories with
// shared templates.
const PageForm kForms[] = {
    {{"CSnsrAutoConfigDlg", 12056, 0, 1, praxot2pva5::NewAutoSensorPage}, AutoSensorTemplate},
    {{"CSnsrManuConfigDlg", 12079, 0, 2, praxot2pva5::NewManualSensorPage}, ManualSensorTemplate},
    // The shared monitor's value fields: repainted with the next paint.
    {{"CMonitorDlg", 12041, 4, 0, pcore::NewPage<pcore::CMonitorDlg>}, pcore::CMonitorDlg::Template},
    {{"CRerangeDlg", 12029, 0, 0, ombekva5::NewRangePage}, pcore::CRerangeDlg::Template},
    {{"CTempTrimDlg", 12103, 1, 1, NewTempTrimPage}, pcore::CTempTrimDlg::Template11x15},
    {{"CBasicSetDlg", 12039, 3, 0, NewBasicSettingsPage}, CBasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, ombekva5::NewInforPage}, ombekva5::InforTemplate},
    {{"CReviewDialog", 12046, 6, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 6, 2, NewClonePage}, pcore::CCloneDlg::Template},
};

}  // namespace

pcore::PageBase* NewTempTrimPage(int) { return new CTempTrimDlg; }

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const praxot2pva5::ModelPageSet& PageSet() {
    static const praxot2pva5::ModelPageSet set(kForms);
    return set;
}

plat::ModuleResources Resources() {
    plat::ModuleResources r = PageSet().Resources();
    // Adds the pictures to the local copy, leaving the shared page set alone. The basic settings
    // template refers to them by id, so they must be in the returned resources.
    CBasicSetDlg::AddPictures(r);
    return r;
}

}  // namespace quilopva5
