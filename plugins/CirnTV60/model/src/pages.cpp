#include "cirntv60/pages.h"

#include "cirntv60/clone_page.h"
#include "cirntv70/basic_settings_page.h"
#include "cirntv70/pages.h"
#include "cirntv70/review_page.h"
#include "plugincore/pages/review_dialog.h"

namespace cirntv60 {

namespace {

constexpr cirntv70::BasicPageForm kBasic{false, 5, 8};
pcore::PageBase* NewBasic(int) { return new cirntv70::CBasicSetDlg(kBasic); }
plat::DialogTemplate BasicTemplate() { return cirntv70::CBasicSetDlg::TemplateOf(kBasic.currents); }

// The review: CirnTV70's reads and report without the current lines.
pcore::PageBase* NewReview(int) {
    return new pcore::CReviewDialog(cirntv70::ReviewReads(false), cirntv70::ReviewForm(false));
}

const pcore::PageForm kOwnForms[] = {
    {{"CBasicSetDlg", 12039, 3, 0, NewBasic}, BasicTemplate},
    {{"CReviewDialog", 12046, 7, 1, NewReview}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 2, NewClonePage}, cirntv70::CloneDlg::Template},
};

const cirntv70::PageSetForms& Set() {
    static const cirntv70::PageSetForms set = cirntv70::PageSetWith(kOwnForms);
    return set;
}

}  // namespace

std::span<const pcore::PageForm> PageForms() { return Set().forms; }
std::span<const pcore::PageEntry> PageList() { return Set().entries; }
plat::ModuleResources Resources() { return cirntv70::ResourcesOf(PageForms()); }

}  // namespace cirntv60
