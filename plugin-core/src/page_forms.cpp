#include "plugincore/page_forms.h"

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/pages/sensor_config.h"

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
    return r;
}

}  // namespace pcore
