#include "praxot2v0b/pages.h"

#include <array>

#include "marbolt/maker_values.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/report/accuracy_page.h"
#include "praxot2v0b/additional_functions_page.h"
#include "praxot2v0b/basic_settings_page.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot2v0b/clone_page.h"
#include "praxot2v0b/accuracy_page.h"
#include "praxot2v0b/page_texts.h"
#include "praxot2v0b/review_page.h"
#include "praxot2v0b/sensor_pages.h"
#include "praxot2v0b/temp_trim_page.h"
#include "praxot4/pages.h"

namespace praxot2v0b {

namespace {

// The sensor limits are typed in the range unit and written with the
// maker guard, as in PraxoT4.
pcore::PageBase* NewRange(int) {
    return new pcore::CRerangeDlg(pcore::SensorLimitWrite{marbolt::maker::kMakerGuard, true}, kRangeTexts);
}
// The information page is the one PraxoT4 builds (long tag 12087 before the
// buttons, 6 read and 5 write steps) with this model's labels, which give
// the long-tag label 3017 its text and colon.
pcore::PageBase* NewInfor(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 5}, praxot4::kInforLongTag, kInforTexts);
}
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(praxot4::kInforLongTag); }
pcore::PageBase* NewSelfTest(int) { return new pcore::CSelfTestDlg(kSelfTestTexts); }
pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(kCurrentTrimTexts); }
// PraxoT4's monitor: HART 33 at entry and in the loop, the temperature row
// by the work mode.
pcore::PageBase* NewMonitor(int) { return new pcore::CMonitorDlg(praxot4::MonitorReads()); }

using pcore::PageForm;

// Creation order and tree addresses of the Chinese set; a null factory
// keeps the slot empty until this model's page comes.
constexpr std::array<PageForm, kChinesePageCount> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, NewRange}, pcore::CRerangeDlg::Template},
    {{"CSnsrAutoConfigDlg", 12056, 0, 1, pcore::NewPage<CT2SnsrAutoConfigDlg>}, CT2SnsrAutoConfigDlg::Template},
    {{"CSnsrManuConfigDlg", 12079, 0, 2, pcore::NewPage<CT2SnsrManuConfigDlg>}, CT2SnsrManuConfigDlg::Template},
    {{"CUserTrimDlg", 12032, 1, 2, NewUserTrimPage}, UserTrimTemplate},
    {{"CHighLowTrimDlg", 12089, 2, 0, pcore::NewPage<CT2SensorTrimDlg>}, pcore::CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    {{"CLineTrimDlg", 12093, 1, 0, pcore::NewPage<pcore::CLineTrimDlg>}, pcore::CLineTrimDlg::Template},
    {{"CTempTrimDlg", 12103, 1, 1, NewTempTrimPage}, TempTrimTemplate},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CT2BasicSetDlg>}, CT2BasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    {{"CMonitorDlg", 12041, 4, 0, NewMonitor}, pcore::CMonitorDlg::Template},
    {{"CMainDialog", kInspectionDialog, 5, 0, NewInspectionPage}, InspectionPageTemplate},
    {{"CSelfTestDlg", 12043, 6, 0, NewSelfTest}, pcore::CSelfTestDlg::Template},
    {{"CAdditionalFuncDlg", 12119, 7, 0, pcore::NewPage<CT2AdditionalFuncDlg>}, CT2AdditionalFuncDlg::Template},
    {{"CReviewDialog", 12046, 7, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 2, pcore::NewPage<CloneDlg>}, pcore::CCloneDlg::Template},
}};

constexpr int kInspectionGroup = 5;

constexpr std::array<uint16_t, 8> kItemsWithInspection = {3, 3, 2, 2, 1, 1, 1, 3};
constexpr std::array<uint16_t, 7> kItemsWithoutInspection = {3, 3, 2, 2, 1, 1, 3};
constexpr std::array<uint8_t, 7> kKeysWithoutInspection = {0, 1, 2, 3, 4, 6, 7};

}  // namespace

ModelPageSets::ModelPageSets(std::span<const PageForm> replacements) : forms_(kForms) {
    pcore::ReplacePageForms(forms_, replacements);
    withInspection_ = pcore::PageEntriesOf(forms_);
    // The same pages without the inspection page; the groups after its
    // group move up by one.
    size_t n = 0;
    for (const PageForm& f : forms_) {
        if (f.entry.dialogId == kInspectionDialog) continue;
        withoutInspection_[n] = f.entry;
        if (withoutInspection_[n].group > kInspectionGroup) --withoutInspection_[n].group;
        ++n;
    }
    languageSets_ = {{{kInspectionLanguage, withInspection_, kItemsWithInspection, {}}}};
}

std::span<const uint16_t> ModelPageSets::TreeItemCounts() const { return kItemsWithoutInspection; }
std::span<const uint8_t> ModelPageSets::GroupKeys() const { return kKeysWithoutInspection; }

plat::ModuleResources ModelPageSets::Resources() const {
    plat::ModuleResources r = pcore::PageResources(forms_);
    pcore::AddWiringPictures(r, true);
    // The tabs of the inspection page.
    pcore::CMainDialog::AddTabTemplates(r);
    return r;
}

const ModelPageSets& PageSets() {
    static const ModelPageSets sets;
    return sets;
}

std::span<const pcore::PageEntry> PageList() { return PageSets().PageList(); }
std::span<const uint16_t> TreeItemCounts() { return PageSets().TreeItemCounts(); }
std::span<const uint8_t> GroupKeys() { return PageSets().GroupKeys(); }
std::span<const pcore::LanguagePageSet> LanguagePageSets() { return PageSets().LanguagePageSets(); }
plat::ModuleResources Resources() { return PageSets().Resources(); }

}  // namespace praxot2v0b
