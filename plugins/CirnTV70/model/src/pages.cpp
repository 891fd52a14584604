#include "cirntv70/pages.h"

#include <algorithm>
#include <array>

#include "cirntv70/auto_config.h"
#include "cirntv70/basic_settings_page.h"
#include "cirntv70/clone_page.h"
#include "cirntv70/review_page.h"
#include "cirntv70/sensor_pages.h"
#include "cirntv70/temp_trim_page.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/sensor_config.h"
#include "praxot2v0b/calibration_pages.h"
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

// The user trim: PraxoT2V0B's, its entry announcing the device check and
// the four reads.
constexpr int32_t kUserTrimEntrySteps = 5;
pcore::PointTrimParams UserTrimParams() {
    pcore::PointTrimParams p = praxot2v0b::UserTrimParams();
    p.entrySteps = kUserTrimEntrySteps;
    return p;
}
pcore::PageBase* NewUserTrim(int) { return new pcore::CUserTrimDlg(UserTrimParams()); }
plat::DialogTemplate UserTrimTemplate() { return pcore::CUserTrimDlg::Template(UserTrimParams()); }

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
    {{"CUserTrimDlg", 12032, 1, 2, NewUserTrim}, UserTrimTemplate},
};

// PraxoT2V0B's pages that this model has not: the inspection page and the
// additional functions.
constexpr int kLeftOut[] = {praxot2v0b::kInspectionDialog, 12119};
// The groups after PraxoT2V0B's inspection group move up by one; the
// review and the clone page take the additional functions' place.
constexpr int kInspectionGroup = 5;
constexpr int kLastGroup = 7;

const PageSetForms& Set() {
    static const PageSetForms set = PageSetWith({});
    return set;
}

constexpr std::array<uint16_t, 7> kItems = {3, 3, 2, 2, 1, 1, 2};
constexpr std::array<uint8_t, 7> kKeys = {0, 1, 2, 3, 4, 6, 7};

}  // namespace

PageSetForms PageSetWith(std::span<const PageForm> replaced) {
    static const praxot2v0b::ModelPageSets t2(kOwnForms);
    PageSetForms s;
    size_t n = 0;
    for (const PageForm& f : t2.Forms()) {
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), f.entry.dialogId) != std::end(kLeftOut)) continue;
        PageForm form = f;
        // A replacement keeps the tree address of the page it replaces.
        for (const PageForm& r : replaced) {
            if (r.entry.dialogId != f.entry.dialogId) continue;
            form = r;
            form.entry.group = f.entry.group;
            form.entry.item = f.entry.item;
        }
        if (form.entry.group == kLastGroup) --form.entry.item;
        if (form.entry.group > kInspectionGroup) --form.entry.group;
        s.forms[n++] = form;
    }
    s.entries = pcore::PageEntriesOf(s.forms);
    return s;
}

std::span<const PageForm> PageForms() { return Set().forms; }
std::span<const pcore::PageEntry> PageList() { return Set().entries; }
std::span<const uint16_t> TreeItemCounts() { return kItems; }
std::span<const uint8_t> GroupKeys() { return kKeys; }

plat::ModuleResources Resources() { return ResourcesOf(PageForms()); }

plat::ModuleResources ResourcesOf(std::span<const PageForm> forms) {
    plat::ModuleResources r = pcore::PageResources(forms);
    pcore::AddWiringPictures(r, true);
    CSnsrManuConfigDlg::AddSubPageTemplates(r);
    return r;
}

}  // namespace cirntv70
