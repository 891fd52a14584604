/*
 * Derives this model's page set from PraxoT2PVA5's. The constructor merges a later model's forms
 * over the own ones, lets the base set lay them out, then shifts review and clone by one item and
 * puts the wireless page in the gap. Resources takes the base dialogs and adds the wireless
 * template, chosen by the same ZigBeeFormOf as the page entry, so page and template always match.
 */
#include "ombekva5/pages.h"

#include <algorithm>

#include "ombekva5/clone_page.h"
#include "ombekva5/sensor_pages.h"
#include "ombekva5/settings_pages.h"
#include "ombekva5/zigbee_page.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/pages/range_settings.h"

namespace ombekva5 {

namespace {

using pcore::PageForm;

constexpr int kMonitorDialog = 12041;
constexpr int kReviewDialog = 12046;
constexpr int kCloneDialog = 12047;

const PageForm kZigBeeForm = {{"CZigBeeDlg", CZigBeeDlg::kDialogId, 6, 1, NewZigBeePage}, CZigBeeDlg::Template};

// This model's forms of PraxoT2PVA5's pages (same dialog numbers).
const std::vector<PageForm>& OwnForms() {
    // Tree addresses here are in the base layout: clone stands at item 2 and reaches item 3 only
    // through the constructor's shift.
    static const std::vector<PageForm> forms = {
        {{"CRerangeDlg", 12029, 0, 0, NewRangePage}, pcore::CRerangeDlg::Template},
        {{"CSnsrAutoConfigDlg", 12056, 0, 1, NewAutoSensorPage}, CSnsrAutoConfigDlg::Template},
        {{"CSnsrManuConfigDlg", 12079, 0, 2, NewManualSensorPage}, CSnsrManuConfigDlg::Template},
        {{"CInforDlg", 12040, 3, 1, NewInforPage}, InforTemplate},
        {{"CAdditionalFuncDlg", 12119, 6, 0, NewAdditionalFunctionsPage}, CAdditionalFuncDlg::Template},
        {{"CCloneDlg", 12047, 6, 2, NewClonePage}, pcore::CCloneDlg::Template},
    };
    return forms;
}

// The counts add up to 16, the same as kPageCount. The last group's four are additional functions,
// wireless, review and clone, so a page added to a group needs its count raised here too.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {3, 3, 2, 2, 1, 1, 4};
constexpr std::array<uint8_t, 7> kGroupKeys = {0, 1, 2, 3, 4, 6, 7};
constexpr std::array<pcore::TreeItemTitle, 3> kItemTitles = {{
    {6, 1, "TREE_MENU_ZIGBEE"},
    {6, 2, "TREE_MENU_7_1"},
    {6, 3, "TREE_MENU_7_2"},
}};

// The wireless page's form: a later model's, at the page's own address.
PageForm ZigBeeFormOf(std::span<const PageForm> forms) {
    // Only the class name, factory and layout are taken over, so a later model cannot move the
    // page from {6, 1}. If several forms match, the last one wins.
    PageForm zigbee = kZigBeeForm;
    for (const PageForm& f : forms)
        if (f.entry.dialogId == CZigBeeDlg::kDialogId) {
            zigbee.entry.className = f.entry.className;
            zigbee.entry.create = f.entry.create;
            zigbee.layout = f.layout;
        }
    return zigbee;
}

}  // namespace

std::span<const PageForm> PageForms() { return OwnForms(); }

std::vector<PageForm> ModelPageSet::Forms(std::span<const PageForm> replacements) {
    std::vector<PageForm> forms = OwnForms();
    for (const PageForm& r : replacements) {
        // Matching by dialog number replaces a form in place; a number not found is appended. Two
        // replacements with one number leave the later.
        const auto same = std::find_if(forms.begin(), forms.end(),
                                       [&](const PageForm& f) { return f.entry.dialogId == r.entry.dialogId; });
        if (same != forms.end())
            *same = r;
        else
            forms.push_back(r);
    }
    return forms;
}

// base_ is built from forms_, so forms_ must stay declared ahead of it in the class.
ModelPageSet::ModelPageSet(std::span<const PageForm> replacements)
    : forms_(Forms(replacements)), base_(forms_) {
    const std::span<const pcore::PageEntry> base = base_.PageList();
    entries_.assign(base.begin(), base.end());
    // The shift frees item 1 of the last group, which the wireless page takes.
    for (pcore::PageEntry& e : entries_)
        if (e.dialogId == kReviewDialog || e.dialogId == kCloneDialog) ++e.item;
    // The wireless page (or a later model's form of it) after the monitor.
    const PageForm zigbee = ZigBeeFormOf(forms_);
    const auto monitor = std::find_if(entries_.begin(), entries_.end(),
                                      [](const pcore::PageEntry& e) { return e.dialogId == kMonitorDialog; });
    // Without a monitor page the entry goes to the end; stepping past end() would be undefined.
    entries_.insert(monitor == entries_.end() ? monitor : monitor + 1, zigbee.entry);
}

std::span<const uint16_t> ModelPageSet::TreeItemCounts() const { return kTreeItemCounts; }
std::span<const uint8_t> ModelPageSet::GroupKeys() const { return kGroupKeys; }
std::span<const pcore::TreeItemTitle> ModelPageSet::ItemTitles() const { return kItemTitles; }

plat::ModuleResources ModelPageSet::Resources() const {
    plat::ModuleResources r = base_.Resources();
    r.dialogs.push_back(ZigBeeFormOf(forms_).layout());
    return r;
}

const ModelPageSet& PageSet() {
    static const ModelPageSet set;
    return set;
}

plat::ModuleResources Resources() { return PageSet().Resources(); }

}  // namespace ombekva5
