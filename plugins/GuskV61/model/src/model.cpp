/*
 * Puts the plug-in's model together from its pages, resources and device data. kForms is the
 * central table: the page entries and page resources are derived from it, and its factories create
 * the dialogs, many of them with a form of this model. Model() builds the result on its first call
 * and passes on the functions for resources, device data and list set-up, together with the
 * address of the level form.
 */
#include "guskv61/model.h"

#include <array>

#include "guskv61/clone_page.h"
#include "guskv61/device_data.h"
#include "guskv61/setup_forms.h"
#include "guskv61/trim_pages.h"
#include "plugincore/page_forms.h"
#include "plugincore2/level_collect.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/magnet_pages.h"

namespace guskv61 {

namespace {

using pcore::PageForm;
using pcore::NewPage;

// This model's forms of the level settings pages.
// The basic settings read announces its twelve requests.
const pcore2::BasicSettingsForm kBasicForm{true, true, 12};
const pcore2::Ch2Form kCh2Form{{"DIALOG3_MSG_S0", "DIALOG3_MSG_S1", "DIALOG3_MSG_S2", "DIALOG3_MSG_S3"}, true, 12};
const pcore2::ReviewForm kReviewForm{false, "GuskV60", false, "review_open_failed", 11};

pcore::PageBase* NewBasic(int) { return new pcore2::CBasicSetDlg(kBasicForm); }
// Page and template get the same form, so the controls in the dialog agree with the class that
// drives them.
plat::DialogTemplate BasicTemplate() { return pcore2::CBasicSetDlg::Template(kBasicForm); }
pcore::PageBase* NewInfor(int) { return new pcore2::CInforDlg(pcore2::InforForm{true}); }
plat::DialogTemplate InforTemplate() { return pcore2::CInforDlg::Template(pcore2::InforForm{true}); }
pcore::PageBase* NewCh2(int) { return new pcore2::CHFloat2Dlg(kCh2Form); }
pcore::PageBase* NewMonitor(int) {
    pcore2::MonitorForm form;
    form.firstFrameworkCaptions = true;
    return new pcore2::CMonitorDlg(form);
}
// The page is entered without a command.
pcore::PageBase* NewSelfTest(int) { return new pcore2::CSelfTestDlg(false); }
pcore::PageBase* NewReview(int) { return new pcore2::CReviewDialog(kReviewForm); }
pcore::PageBase* NewMagnet(int) { return new pcore2::CMagnetParametersDlg(MagnetForm()); }

// In creation order; a page without a factory keeps its slot empty.
const std::array<PageForm, 14> kForms = {{
    {{"CRerangeDlg", 12029, 0, 1, NewPage<pcore2::CRerangeDlg>}, pcore2::CRerangeDlg::Template},
    {{"CMagnetParametersDlg", 12056, 0, 0, NewMagnet}, pcore2::CMagnetParametersDlg::Template},
    {{"CHFloat2Dlg", 12079, 0, 2, NewCh2}, pcore2::CHFloat2Dlg::Template},
    {{"CUserTrimDlg", 12032, 1, 0, NewUserTrim}, pcore2::CUserTrimDlg::Template},
    {{"CTempTrimDlg", 12106, 1, 1, NewTempTrim}, pcore2::CTempTrimDlg::Template},
    {{"CHighLowTrimDlg", 12089, 2, 0, NewHighLowTrim}, pcore2::CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, NewCurrentTrim}, CurrentTrimTemplate},
    {{"CCurrentTrimF2Dlg", 12093, 2, 2, NewCurrentTrimF2}, CurrentTrimF2Template},
    {{"CBasicSetDlg", 12039, 3, 0, NewBasic}, BasicTemplate},
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    {{"CMonitorDlg", 12041, 4, 0, NewMonitor}, pcore2::CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewSelfTest}, pcore2::CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, NewReview}, pcore2::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 6, 1, NewPage<CloneDlg>}, CloneDlg::Template},
}};

// Built from kForms at start-up, so it has to stay below that table: objects of one source file
// are initialised in the order of their definition.
const std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);

// Pages per group, which must agree with the group number after each dialog id in kForms. The sum
// 3 + 2 + 3 + 2 + 1 + 1 + 2 is the fourteen pages, so a page added there has to be counted here
// too.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {3, 2, 3, 2, 1, 1, 2};

pcore2::LevelForm MakeLevelForm() {
    pcore2::LevelForm f;
    // The device has no service PIN: only its write protection counts,
    // and its 169 switches that protection, so no page reads with it.
    f.writesNeedServicePin = false;
    f.readsAccessState = false;
    return f;
}

const pcore2::LevelForm kLevelForm = MakeLevelForm();

}  // namespace

plat::ModuleResources Resources() {
    plat::ModuleResources resources = pcore::PageResources(kForms);
    pcore2::AddLevelResources(resources);
    pcore2::CMonitorDlg::AddTemplates(resources);
    pcore2::CMagnetParametersDlg::AddTemplates(resources);
    // The dialogs from here on have no entry in kForms, so PageResources does not supply their
    // templates and they are added one by one.
    resources.dialogs.push_back(pcore2::CRodLengthDlg::Template(kRodLengthDialog));
    resources.dialogs.push_back(pcore2::CHighLowColDlg::Template());
    resources.dialogs.push_back(pcore2::CTempTrimColDlg::Template());
    pcore2::PutTemplate(resources, pcore2::CUTColPresSnsrDlg::Template());
    return resources;
}

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }

const pcore::PluginModel& Model() {
    // The static is initialised once, and every later call returns the same object, so references
    // to it stay valid.
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m = pcore2::LevelPluginModel("GuskV61", PageList(), TreeItemCounts(), {}, Resources);
        // The data object has to be of this type, because BindChoiceLists reaches it through
        // Data(), which asks for a GuskDeviceData.
        m.deviceData = [] () -> pcore::HartDeviceData& { return pcore::OwnDeviceData<GuskDeviceData>(); };
        m.initialise = BindChoiceLists;
        // A key without a text shows the key; config.ini without a
        // language is Chinese.
        m.missingTextEmpty = false;
        m.defaultLanguageCode = "CN";
        m.dialogFontPoints = {11, 11, 10};
        m.levelForm = &kLevelForm;
        return m;
    }();
    return model;
}

}  // namespace guskv61
