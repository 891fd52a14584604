#include "bexlontpva5/model.h"

#include "ombekva5/pages.h"
#include "ombekva5/settings_pages.h"
#include "plugincore/clone/clone_page.h"
#include "plugincore/enum_tables.h"

namespace bexlontpva5 {

using pcore::PageForm;

BexlonTPVA5DeviceData::BexlonTPVA5DeviceData() {
    hasWireless_ = false;
    AcquisitionInterval.size = 1;
}

BexlonTPVA5DeviceData& Data() { return pcore::DeviceDataAs<BexlonTPVA5DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<BexlonTPVA5DeviceData>(); }

void InitialiseModel() { praxot2pva5::InitialiseModel(); }

const pcore::CloneRecordLayout& CloneLayout() {
    static const pcore::CloneRecordLayout layout = [] {
        pcore::CloneRecordLayout l = ombekva5::CloneLayout();
        l.fileTitle = "QORVAT BexlonTPVA5 Clone File.";
        return l;
    }();
    return layout;
}

const pcore::CloneModel& CloneModel() {
    static const pcore::CloneModel model = [] {
        pcore::CloneModel m = ombekva5::CloneModel();
        m.saveNamePattern = "BexlonTPVA5_%d";
        m.layout = &CloneLayout();
        return m;
    }();
    return model;
}

namespace {

// The LCD temperature display: on (1) or off (0).
const ombekva5::AdditionalFunctionsVariant kAdditional{1, pcore::g_List1};

pcore::PageBase* NewAdditionalFunctionsPage(int) { return new ombekva5::CAdditionalFuncDlg(kAdditional); }
pcore::PageBase* NewClonePage(int) { return new ombekva5::CloneDlg(CloneModel(), kCloneInterval); }

std::vector<PageForm> Forms() {
    std::vector<PageForm> forms(ombekva5::PageForms().begin(), ombekva5::PageForms().end());
    for (PageForm& f : forms) {
        if (f.entry.dialogId == 12119) f.entry.create = NewAdditionalFunctionsPage;
        if (f.entry.dialogId == pcore::CCloneDlg::kDialogId) f.entry.create = NewClonePage;
    }
    return forms;
}

}  // namespace

const praxot2pva5::ModelPageSet& PageSet() {
    static const std::vector<PageForm> forms = Forms();
    static const praxot2pva5::ModelPageSet set(forms);
    return set;
}

plat::ModuleResources Resources() { return PageSet().Resources(); }

}  // namespace bexlontpva5
