#include "praxot2va5/pages.h"

#include "plugincore/plugin_interface.h"
#include "praxot2v0b/clone_page.h"
#include "praxot4/basic_settings_page.h"

namespace praxot2va5 {

namespace {

pcore::PageBase* NewClone(int) { return new praxot2v0b::CloneDlg(CloneModel()); }

}  // namespace

const pcore::CloneModel& CloneModel() {
    static const pcore::CloneModel model = [] {
        pcore::CloneModel m = praxot2v0b::kCloneModel;
        m.configSection = kCloneConfigSection;
        return m;
    }();
    return model;
}

const praxot2v0b::ModelPageSets& PageSets() {
    static const pcore::PageForm kOwnForms[] = {
        {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<praxot4::CT4BasicSetDlg>}, praxot4::CT4BasicSetDlg::Template},
        {{"CCloneDlg", 12047, 7, 2, NewClone}, pcore::CCloneDlg::Template},
    };
    static const praxot2v0b::ModelPageSets sets(kOwnForms);
    return sets;
}

plat::ModuleResources Resources() { return PageSets().Resources(); }

}  // namespace praxot2va5
