/*
 * Assembles the model's pages and hands them to the framework as one plug-in model. A constant
 * table pairs each page's factory with its dialog template and its place in the tree. ModelPageSet
 * copies that table, puts in the replacements a caller passes, and derives both the page entries
 * and the resources from the copy. EntryModel then gathers the page list, tree counts, group keys
 * and callbacks. The table, the counts and the keys describe one tree and have to be changed
 * together.
 */
#include "praxot2pva5/pages.h"

#include "marbolt/maker_values.h"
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
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/page_texts.h"
#include "praxot2pva5/clone_page.h"
#include "praxot2pva5/device_data.h"
#include "praxot2pva5/review_page.h"
#include "praxot2pva5/sensor_pages.h"

namespace praxot2pva5 {

namespace {

using pcore::PageForm;

// The information page as PraxoT4 builds it (the long tag before the
// buttons, 6 read and 5 write steps), its long-tag edit numbered 15007,
// with PraxoT2V0B's labels, which give the long-tag label 3017 its text
// and colon.
constexpr pcore::InforLongTag kInforLongTag{15007, true};
pcore::PageBase* NewInfor(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 5}, kInforLongTag, praxot2v0b::kInforTexts);
}
// Has to be given the same kInforLongTag as NewInfor: otherwise the page would look for its
// long-tag edit under a number its layout does not carry.
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(kInforLongTag); }
// The basic settings page numbers its saturation-high current edit 2018.
inline constexpr int kIdSaturationHigh = 2018;
pcore::PageBase* NewBasicSettings(int) { return new pcore::CBasicSetDlg(kIdSaturationHigh); }
// Paired with NewBasicSettings in the same way, through kIdSaturationHigh.
plat::DialogTemplate BasicSettingsTemplate() { return pcore::CBasicSetDlg::Template(kIdSaturationHigh); }
// The value fields are painted at once, changed or not.
pcore::PageBase* NewMonitor(int) {
    return new pcore::CMonitorDlg(pcore::SharedMonitorReads(), pcore::MonitorRepaint::AtOnce);
}
pcore::PageBase* NewSelfTest(int) { return new pcore::CSelfTestDlg(praxot2v0b::kSelfTestTexts); }
pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(praxot2v0b::kCurrentTrimTexts); }

// Creation order and tree addresses.
constexpr std::array<PageForm, kPageCount> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, pcore::NewPage<pcore::CRerangeDlg>}, pcore::CRerangeDlg::Template},
    {{"CSnsrAutoConfigDlg", 12056, 0, 1, NewAutoSensorPage}, AutoSensorTemplate},
    {{"CSnsrManuConfigDlg", 12079, 0, 2, NewManualSensorPage}, ManualSensorTemplate},
    {{"CUserTrimDlg", 12032, 1, 2, pcore::NewPage<pcore::CUserTrimDlg>}, pcore::CUserTrimDlg::Template},
    {{"CHighLowTrimDlg", 12089, 2, 0, pcore::NewPage<pcore::CHighLowTrimDlg>}, pcore::CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    {{"CLineTrimDlg", 12093, 1, 0, pcore::NewPage<pcore::CLineTrimDlg>}, pcore::CLineTrimDlg::Template},
    {{"CTempTrimDlg", 12103, 1, 1, pcore::NewPage<pcore::CTempTrimDlg>}, pcore::CTempTrimDlg::Template11x15},
    {{"CBasicSetDlg", 12039, 3, 0, NewBasicSettings}, BasicSettingsTemplate},
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    {{"CMonitorDlg", 12041, 4, 0, NewMonitor}, pcore::CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewSelfTest}, pcore::CSelfTestDlg::Template},
    {{"CAdditionalFuncDlg", 12119, 6, 0, pcore::NewPage<pcore::CAdditionalFuncDlg>},
     pcore::CAdditionalFuncDlg::Template},
    {{"CReviewDialog", 12046, 6, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 6, 2, pcore::NewPage<CloneDlg>}, pcore::CCloneDlg::Template},
}};

// Pages per group, matching the tree addresses in kForms: group 0 holds positions 0 to 2, so 3,
// and group 5 holds the self-test alone, so 1. The sum 3 + 3 + 2 + 2 + 1 + 1 + 3 = 15 equals the
// rows of kForms, so a page added there needs its group raised here.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {3, 3, 2, 2, 1, 1, 3};
// No inspection group: the last two groups keep the keys of groups 6 and 7.
constexpr std::array<uint8_t, 7> kGroupKeys = {0, 1, 2, 3, 4, 6, 7};

}  // namespace

// Works on a copy of kForms, so sets with different replacements can exist side by side. The
// entries are derived last because they come from forms_; built before the replacement they would
// still name the old factories.
ModelPageSet::ModelPageSet(std::span<const PageForm> replacements) : forms_(kForms) {
    pcore::ReplacePageForms(forms_, replacements);
    entries_ = pcore::PageEntriesOf(forms_);
}

// Comes from the fixed table whatever was replaced, so a replacement has to keep the tree address
// of the page it stands in for.
std::span<const uint16_t> ModelPageSet::TreeItemCounts() const { return kTreeItemCounts; }
std::span<const uint8_t> ModelPageSet::GroupKeys() const { return kGroupKeys; }

// Reads forms_ and not kForms, so a replaced page brings its own dialog template along.
plat::ModuleResources ModelPageSet::Resources() const {
    plat::ModuleResources r = pcore::PageResources(forms_);
    pcore::AddWiringPictures(r, true);
    return r;
}

// Built on the first call and kept from then on, so callers may hold the reference.
const ModelPageSet& PageSet() {
    static const ModelPageSet set;
    return set;
}

// A free function because EntryModel takes a plain function pointer, which a member function of
// the set cannot be.
plat::ModuleResources Resources() { return PageSet().Resources(); }

// The three callbacks are stored, not called, so building the model neither touches the device
// data nor runs the set-up. Another model can pass its own name, page set and callbacks and still
// get the settings below.
pcore::PluginModel EntryModel(const char* name, const ModelPageSet& pages, plat::ModuleResources (*resources)(),
                              pcore::HartDeviceData& (*deviceData)(), void (*initialise)()) {
    pcore::PluginModel m{name,       pages.PageList(), pages.TreeItemCounts(), resources, deviceData,
                         initialise, pages.GroupKeys()};
    m.upperCaseLanguageCode = true;
    m.exchangeBufferSize = kExchangeBufferSize;
    m.storesHostIdentity = false;
    return m;
}

}  // namespace praxot2pva5
