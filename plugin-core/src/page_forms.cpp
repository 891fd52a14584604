#include "plugincore/page_forms.h"

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/pages/temp_trim_dialog.h"

namespace pcore {

plat::ModuleResources PageResources(std::span<const PageForm> forms) {
    plat::ModuleResources r;
    AddWiringPictures(r);
    CCloneDlg::AddResources(r);
    for (const PageForm& f : forms)
        if (f.entry.create && f.layout) r.dialogs.push_back(f.layout());
    // The popups the calibration pages open.
    r.dialogs.push_back(CLTColPresSnsrDlg::Template());
    r.dialogs.push_back(CUTColPresSnsrDlg::Template());
    // The compensation page's popup and collect buttons.
    for (const PageForm& f : forms)
        if (f.entry.create && f.entry.dialogId == CTempTrimDlg::kDialogId) {
            r.dialogs.push_back(CTempCollectDlg::Template());
            CTempTrimDlg::AddPictures(r);
            break;
        }
    return r;
}

void ReplacePageForms(std::span<PageForm> forms, std::span<const PageForm> replacements) {
    for (const PageForm& r : replacements)
        for (PageForm& f : forms) {
            if (f.entry.dialogId != r.entry.dialogId) continue;
            f.entry.className = r.entry.className;
            f.entry.create = r.entry.create;
            f.layout = r.layout;
        }
}

namespace {

const PageOverride* OverrideOf(std::span<const PageOverride> overrides, int dialogId) {
    for (const PageOverride& o : overrides)
        if (o.dialogId == dialogId) return &o;
    return nullptr;
}

}  // namespace

std::vector<PageEntry> WithPageOverrides(std::span<const PageEntry> pages, std::span<const PageOverride> overrides) {
    std::vector<PageEntry> v(pages.begin(), pages.end());
    for (PageEntry& e : v)
        if (const PageOverride* o = OverrideOf(overrides, e.dialogId)) e.create = o->create;
    return v;
}

void OverrideTemplates(plat::ModuleResources& resources, std::span<const PageOverride> overrides) {
    for (plat::DialogTemplate& t : resources.dialogs)
        if (const PageOverride* o = OverrideOf(overrides, t.id); o && o->layout) t = o->layout();
}

}  // namespace pcore
