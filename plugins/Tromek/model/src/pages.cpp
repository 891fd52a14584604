#include "tromek/pages.h"

#include <array>

#include "plugincore2/level_form.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "tromek/device_data.h"
#include "tromek/tables.h"

namespace tromek {

namespace {

using pcore::PageForm;

// In creation order; a page without a factory keeps its slot empty.
constexpr std::array<PageForm, kPageCount> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, nullptr}, nullptr},
    {{"CBuoyancyParametersDlg", 12056, 0, 1, nullptr}, nullptr},
    {{"CUserTrimDlg", 12032, 1, 0, nullptr}, nullptr},
    {{"CHighLowTrimDlg", 12073, 2, 1, nullptr}, nullptr},
    {{"CCurrentTrimDlg", 12057, 2, 0, nullptr}, nullptr},
    {{"CBasicSetDlg", 12039, 3, 0, nullptr}, nullptr},
    {{"CInforDlg", 12040, 3, 1, nullptr}, nullptr},
    {{"CMaintenanceInfoDlg", 12117, 3, 2, nullptr}, nullptr},
    {{"CMonitorDlg", 12041, 4, 0, nullptr}, nullptr},
    {{"CMeterInspectionDlg", 12118, 5, 0, nullptr}, nullptr},
    {{"CSelfTestDlg", 12043, 6, 0, nullptr}, nullptr},
    {{"CReviewDialog", 12046, 7, 0, nullptr}, nullptr},
    {{"CCloneDlg", 12047, 7, 1, nullptr}, nullptr},
}};

constexpr std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);

constexpr std::array<uint16_t, 8> kTreeItemCounts = {2, 1, 2, 3, 1, 1, 1, 2};

pcore2::LevelForm MakeForm() {
    pcore2::LevelForm form;
    // The key loop sends with one attempt a pass and three after it.
    form.keyTest.singleAttempt = true;
    // No service PIN: only the write protection of command 15 counts, and
    // no page reads the access state.
    form.writesNeedServicePin = false;
    form.readsAccessState = false;
    return form;
}

const pcore2::LevelForm kForm = MakeForm();

}  // namespace

std::span<const PageForm> PageForms() { return kForms; }

plat::ModuleResources Resources() {
    plat::ModuleResources resources = pcore::PageResources(kForms);
    pcore2::AddLevelResources(resources);
    return resources;
}

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }

const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m = pcore2::LevelPluginModel("Tromek", PageList(), TreeItemCounts(), {}, Resources);
        m.deviceData = []() -> pcore::HartDeviceData& { return pcore::OwnDeviceData<TromekDeviceData>(); };
        m.initialise = [] { InitialiseTables(Data()); };
        m.exchangeBufferSize = marbolt::kExchangeBufferSize;
        m.treeMenuCopyMax = marbolt::kTreeMenuCopyMax;
        // A key the dictionary lacks shows the key; the pages' fonts are
        // the first framework's.
        m.missingTextEmpty = false;
        m.dialogFontPoints = {11, 11, 10};
        m.levelForm = &kForm;
        return m;
    }();
    return model;
}

}  // namespace tromek
