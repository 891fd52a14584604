#include "cirntv70/pages.h"

#include <algorithm>
#include <array>

#include "cirntv70/auto_config.h"
#include "cirntv70/basic_settings_page.h"
#include "cirntv70/clone_page.h"
#include "cirntv70/review_page.h"
#include "cirntv70/sensor_pages.h"
#include "cirntv70/temp_trim_page.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/sensor_config.h"
#include "praxot2v0b/page_texts.h"
#include "praxot2v0b/pages.h"
#include "praxot4/device_data.h"
#include "praxot4/pages.h"

namespace cirntv70 {

namespace {

using pcore::PageForm;

// The information page: PraxoT2V0B's with 6 write steps and its date
// always checked; a failed request leaves what was typed on the page, and a
// final assembly number that does not fit its 3 bytes is refused.
constexpr pcore::InforWriteRules kInforWrite{true, true, "INFOR_DLG_MSG_S0"};
pcore::PageBase* NewInfor(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 6}, praxot4::kInforLongTag, praxot2v0b::kInforTexts,
                                praxot4::g_IsolatorMaterials, kInforWrite);
}
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(praxot4::kInforLongTag); }
// The self test without the key test.
pcore::PageBase* NewSelfTest(int) { return new pcore::CSelfTestDlg(praxot2v0b::kSelfTestTexts, false); }
plat::DialogTemplate SelfTestTemplate() { return pcore::CSelfTestDlg::Template(false); }

// This model's forms of the pages; a form without a factory keeps its slot
// empty.
const PageForm kOwnForms[] = {
    {{"CSnsrAutoConfigDlg", 12056, 0, 1, pcore::NewPage<CSnsrAutoConfigDlg>},
     praxot2v0b::CT2SnsrAutoConfigDlg::Template},
    {{"CSnsrManuConfigDlg", 12079, 0, 2, pcore::NewPage<CSnsrManuConfigDlg>}, CSnsrManuConfigDlg::Template},
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    {{"CSelfTestDlg", 12043, 6, 0, NewSelfTest}, SelfTestTemplate},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CTempTrimDlg", 12103, 1, 1, NewTempTrimPage}, TempTrimTemplate},
    {{"CReviewDialog", 12046, 7, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 2, pcore::NewPage<CloneDlg>}, CloneDlg::Template},
};

// PraxoT2V0B's pages that this model has not: the inspection page and the
// additional functions.
constexpr int kLeftOut[] = {praxot2v0b::kInspectionDialog, 12119};
// The groups after PraxoT2V0B's inspection group move up by one; the
// review and the clone page take the additional functions' place.
constexpr int kInspectionGroup = 5;
constexpr int kLastGroup = 7;

struct PageSet {
    std::array<PageForm, kPageCount> forms{};
    std::array<pcore::PageEntry, kPageCount> entries{};
};

const PageSet& Set() {
    static const PageSet set = [] {
        static const praxot2v0b::ModelPageSets t2(kOwnForms);
        PageSet s;
        size_t n = 0;
        for (const PageForm& f : t2.Forms()) {
            if (std::find(std::begin(kLeftOut), std::end(kLeftOut), f.entry.dialogId) != std::end(kLeftOut)) continue;
            PageForm form = f;
            if (form.entry.group == kLastGroup) --form.entry.item;
            if (form.entry.group > kInspectionGroup) --form.entry.group;
            s.forms[n++] = form;
        }
        s.entries = pcore::PageEntriesOf(s.forms);
        return s;
    }();
    return set;
}

constexpr std::array<uint16_t, 7> kItems = {3, 3, 2, 2, 1, 1, 2};
constexpr std::array<uint8_t, 7> kKeys = {0, 1, 2, 3, 4, 6, 7};

}  // namespace

std::span<const PageForm> PageForms() { return Set().forms; }
std::span<const pcore::PageEntry> PageList() { return Set().entries; }
std::span<const uint16_t> TreeItemCounts() { return kItems; }
std::span<const uint8_t> GroupKeys() { return kKeys; }

plat::ModuleResources Resources() {
    plat::ModuleResources r = pcore::PageResources(PageForms());
    pcore::AddWiringPictures(r, true);
    CSnsrManuConfigDlg::AddSubPageTemplates(r);
    return r;
}

}  // namespace cirntv70
