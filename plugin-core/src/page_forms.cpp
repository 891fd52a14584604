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

}  // namespace pcore
