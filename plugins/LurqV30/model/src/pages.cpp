#include "lurqv30/pages.h"

#include "lurqv30/clone_page.h"
#include "lurqv30/review_page.h"
#include "lurqv30/temp_trim_page.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/review_dialog.h"
#include "praxot2v0b/page_texts.h"
#include "praxot4/device_data.h"
#include "praxot4/pages.h"

namespace lurqv30 {

namespace {

using pcore::PageForm;

// The information page: 6 read and 5 write steps, the long tag at 12087,
// the module isolator with all eight materials of the shared list, the date
// always checked; a failed request leaves what was typed.
constexpr pcore::InforWriteRules kInforWrite{true, true, "INFOR_DLG_MSG_S0"};
pcore::PageBase* NewInfor(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 5}, praxot4::kInforLongTag, praxot2v0b::kInforTexts, {},
                                kInforWrite);
}
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(praxot4::kInforLongTag); }

pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(praxot2v0b::kCurrentTrimTexts); }

// A page that comes with a later part of this model: its slot stays empty.
constexpr PageForm Slot(const char* className, int dialogId, int group, int item) {
    return {{className, dialogId, group, item, nullptr}, nullptr};
}

// In creation order.
const std::array<PageForm, kPageCount> kForms = {{
    Slot("CRerangeDlg", 12029, 0, 0),
    Slot("CUserTrimDlg", 12032, 1, 2),
    Slot("CHighLowTrimDlg", 12089, 2, 0),
    {{"CCurrentTrimDlg", 12057, 2, 1, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    Slot("CLineTrimDlg", 12093, 1, 0),
    {{"CTempTrimDlg", 12103, 1, 1, NewTempTrimPage}, TempTrimTemplate},
    Slot("CBasicSetDlg", 12039, 3, 0),
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    Slot("CMonitorDlg", 12041, 4, 0),
    Slot("CSelfTestDlg", 12043, 5, 0),
    Slot("CAdditionalFuncDlg", 12119, 6, 0),
    {{"CReviewDialog", 12046, 6, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 6, 2, NewClonePage}, pcore::CCloneDlg::Template},
}};

const std::array<pcore::PageEntry, kPageCount> kEntries = pcore::PageEntriesOf(kForms);

constexpr std::array<uint16_t, 7> kItems = {1, 3, 2, 2, 1, 1, 3};
constexpr std::array<uint8_t, 7> kKeys = {0, 1, 2, 3, 4, 6, 7};

}  // namespace

std::span<const PageForm> PageForms() { return kForms; }
std::span<const pcore::PageEntry> PageList() { return kEntries; }
std::span<const uint16_t> TreeItemCounts() { return kItems; }
std::span<const uint8_t> GroupKeys() { return kKeys; }

plat::ModuleResources Resources() { return pcore::PageResources(PageForms()); }

}  // namespace lurqv30
