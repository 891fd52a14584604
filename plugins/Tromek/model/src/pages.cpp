#include "tromek/pages.h"

#include <array>

#include "plugincore2/level_collect.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/loop_current_page.h"
#include "plugincore/pages/range_settings.h"
#include "tromek/basic_settings_page.h"
#include "tromek/clone_page.h"
#include "tromek/device_data.h"
#include "tromek/displacer_page.h"
#include "tromek/information_pages.h"
#include "tromek/verification_page.h"
#include "tromek/monitor_page.h"
#include "tromek/review_page.h"
#include "tromek/self_test_page.h"
#include "tromek/tables.h"
#include "tromek/trim_page.h"
#include "tromek/user_trim_page.h"

namespace tromek {

namespace {

using pcore::PageForm;

// The loop-current page: the first channel's on this model's buttons,
// keys and messages; the entry reads the write protection alone, a typed
// test current must lie in 3.8 to 22.8 mA, the minimum-power value 0.5867
// goes with one attempt and its note.
pcore2::LoopChannelForm MakeLoopForm() {
    pcore2::LoopTrimIds ids;
    ids.enterTrim = 12063;
    ids.sendTrim = 12112;
    ids.exitTrim = 12113;
    ids.enterTest = 12114;
    ids.sendTest = 12115;
    ids.exitTest = 12116;
    pcore2::LoopChannelForm f = pcore2::Channel1LoopFormWith(ids);
    f.titleKey = "DATRIM_DLG_TITLE";
    f.detailOnEnterTrim = f.detailOnSendTrim = f.detailOnExitTest = false;
    f.serviceSection = nullptr;
    f.serviceDefault = "0.5867";
    f.manualRange = {{3.799999, 22.8}};
    f.readsPollingAddress = false;
    f.entrySteps = 2;
    f.texts = {"DATRIM_DLG_STATIC_S0",
               "DATRIM_DLG_STATIC_S4",
               "DATRIM_DLG_STATIC_S5",
               "DATRIM_DLG_STATIC_S6",
               "DATRIM_DLG_STATIC_S7",
               {"DATRIM_DLG_STATIC_S1", "DATRIM_DLG_STATIC_S2", "DATRIM_DLG_STATIC_S3"},
               {"DATRIM_DLG_BTN_S0", "DATRIM_DLG_BTN_S1", "DATRIM_DLG_BTN_S2", "DATRIM_DLG_BTN_S3",
                "DATRIM_DLG_BTN_S4", "DATRIM_DLG_BTN_S5"},
               "ohm",
               "mA",
               "V",
               true};
    pcore2::LoopMessages& m = f.messages;
    m.addressNotZero = "err_curr_trim";
    m.fixPointFailed = {"err_fix_4ma", "err_fix_20ma"};
    m.trimFailed = {"err_4ma_trim", "err_20ma_trim"};
    m.exitTrimFailed = "err_exit_curr_trim";
    m.noTestChosen = "err_sel_cur_test_item";
    m.badResistance = "err_input_resis";
    m.testOutOfRange = "err_cur_unreasonable";
    m.serviceNote = "min_power_ok";
    m.serviceNoteCaption = "note";
    m.serviceNoteIsWarning = true;
    return f;
}

const pcore2::LoopChannelForm& LoopForm() {
    static const pcore2::LoopChannelForm form = MakeLoopForm();
    return form;
}

pcore::PageBase* NewCurrentTrim(int) { return new pcore2::CLoopCurrentTrimPage(LoopForm()); }
plat::DialogTemplate CurrentTrimTemplate() { return pcore2::CLoopCurrentTrimPage::TemplateOf(LoopForm()); }

// The first framework's range page on this model's length units, its upper
// range value in edit 15009; the write sends the serial number and the
// range, never the sensor limits, which the page only shows.
constexpr int kRangeUpperValue = 15009;
pcore::PageBase* NewRange(int) {
    pcore::SensorLimitWrite limits;
    limits.writes = false;
    return new pcore::CRerangeDlg(limits, {}, Lists().lengthUnits, kRangeUpperValue);
}
plat::DialogTemplate RangeTemplate() { return pcore::CRerangeDlg::Template(true, kRangeUpperValue); }

// In creation order.
const std::array<PageForm, kPageCount> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, NewRange}, RangeTemplate},
    {{"CBuoyancyParametersDlg", 12056, 0, 1, pcore::NewPage<CBuoyancyParametersDlg>}, CBuoyancyParametersDlg::Template},
    {{"CUserTrimDlg", 12032, 1, 0, pcore::NewPage<CUserTrimDlg>}, CUserTrimDlg::Template},
    {{"CHighLowTrimDlg", 12073, 2, 1, NewTrimPage}, TrimTemplate},
    {{"CCurrentTrimDlg", 12057, 2, 0, NewCurrentTrim}, CurrentTrimTemplate},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, pcore::NewPage<CInforDlg>}, CInforDlg::Template},
    {{"CMaintenanceInfoDlg", 12117, 3, 2, pcore::NewPage<CMaintenanceInfoDlg>}, CMaintenanceInfoDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, pcore::NewPage<CMonitorDlg>}, CMonitorDlg::Template},
    {{"CMeterInspectionDlg", 12118, 5, 0, pcore::NewPage<CMeterInspectionDlg>}, CMeterInspectionDlg::Template},
    {{"CSelfTestDlg", 12043, 6, 0, pcore::NewPage<CSelfTestDlg>}, CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 7, 0, pcore::NewPage<CReviewDialog>}, CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 1, pcore::NewPage<CloneDlg>}, CloneDlg::Template},
}};

const std::array<pcore::PageEntry, kPageCount> kPages = pcore::PageEntriesOf(kForms);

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
    pcore2::PutTemplate(resources, FixedPointCollectTemplate());
    pcore2::PutTemplate(resources, CUserTrimDlg::CollectTemplate());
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
