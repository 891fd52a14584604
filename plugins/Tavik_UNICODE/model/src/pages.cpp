/*
 * Describes the plug-in to the host framework: its pages, their place in the tree, their dialog
 * templates and the device-specific settings. One table, kForms, feeds both the page list and the
 * resources, so a page's factory and template stay together. Model combines these with the level
 * framework's defaults and is built once, on the first call. The tree counts and the close order
 * are separate tables that have to be kept in step with kForms by hand.
 */
#include "tavik/pages.h"

#include <array>

#include "plugincore/page_forms.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_collect.h"
#include "soreb/current_trim_page.h"
#include "tavik/basic_settings_page.h"
#include "tavik/cap_trim_page.h"
#include "tavik/collect_popup.h"
#include "tavik/device_data.h"
#include "tavik/information_page.h"
#include "tavik/line_trim_page.h"
#include "tavik/monitor_page.h"
#include "tavik/pressure_trim_page.h"
#include "tavik/range_page.h"
#include "tavik/review_page.h"
#include "tavik/self_test_page.h"
#include "tavik/service_pin_page.h"
#include "tavik/tables.h"

namespace tavik {

namespace {

using pcore::NewPage;
using pcore::PageForm;

// In creation order, one line a page; a page without a factory keeps its
// slot (and its tree item) empty.
const std::array<PageForm, kPageCount> kForms = {{
    {{"CServicePinDlg", 12056, 0, 0, NewPage<CServicePinDlg>}, CServicePinDlg::Template},
    {{"CRerangeDlg", 12029, 0, 1, NewPage<CRerangeDlg>}, CRerangeDlg::Template},
    {{"CLineTrimDlg", 12032, 1, 0, NewPage<CLineTrimDlg>}, CLineTrimDlg::Template},
    {{"CCurrentTrimDlg", 12062, 2, 2, NewPage<soreb::CCurrentTrimDlg>}, soreb::CCurrentTrimDlg::Template},
    {{"CBasicSetDlg", 12039, 3, 0, NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CHInforDlg", 12040, 3, 1, NewPage<CHInforDlg>}, CHInforDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, NewPage<CMonitorDlg>}, CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, NewPage<CSelfTestDlg>}, CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, NewPage<CReviewDialog>}, CReviewDialog::Template},
    {{"CHighLowTrimDlg", 12053, 2, 1, NewPage<CHighLowTrimDlg>}, CHighLowTrimDlg::Template},
    {{"CCapTrimDlg", 12065, 2, 0, NewPage<CCapTrimDlg>}, CCapTrimDlg::Template},
}};

// Derived from kForms, which has to stay above it: objects in one source file are initialised in
// order of definition.
const std::array<pcore::PageEntry, kPageCount> kPages = pcore::PageEntriesOf(kForms);

// Pages under each of the seven tree branches, matching the branch and position numbers in kForms.
// Branch 2 holds three: capacitance trim at 0, pressure trim at 1, current trim at 2. The counts
// add up to the eleven rows.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {2, 1, 3, 2, 1, 1, 1};

// Names each page once. An entry forgotten after raising kPageCount would still compile and be
// filled with 0, which is a valid index for another page.
constexpr std::array<uint8_t, kPageCount> kCloseOrder = {
    kPageServicePin, kPageRange,  kPageCurrentTrim, kPageLineTrim, kPageBasicSettings, kPageInformation,
    kPageMonitor,    kPageSelfTest, kPageReview,    kPagePressureTrim, kPageCapTrim};

// The key loop sends with one attempt a pass; the message box with the
// HART error is dialog 12076 (icon 12077, text 12078, detail 12079).
pcore2::LevelForm MakeForm() {
    pcore2::LevelForm form;
    form.keyTest.singleAttempt = true;
    form.messageBox = {12076, 12077, 12078, 12079, 2016, kIconFailure};
    return form;
}

// Model hands out the address of this object, so it has to live as long as the program.
const pcore2::LevelForm kForm = MakeForm();

}  // namespace

plat::ModuleResources Resources() {
    // Page templates come first, then the shared level and PIN dialogs, then the popups, whose
    // position matters because one replaces a framework template.
    plat::ModuleResources resources = pcore::PageResources(kForms);
    pcore2::AddLevelResources(resources);
    soreb::AddPinResources(resources);
    // The two collect popups (the linearisation's in place of the framework's).
    for (const CollectForm* popup : {&CapacitanceCollectForm(), &LineCollectForm()})
        pcore2::PutTemplate(resources, CCollectDlg::Template(*popup));
    return resources;
}

// These spans point at the arrays above without copying them.
std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
std::span<const uint8_t> CloseOrder() { return kCloseOrder; }

const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = [] {
        pcore::PluginModel m =
            pcore2::LevelPluginModel("Tavik_UNICODE", PageList(), TreeItemCounts(), {}, Resources);
        // The lambdas are stored here and run when the framework calls them, so building the model
        // does not itself touch the device data or its tables.
        m.deviceData = []() -> pcore::HartDeviceData& { return pcore::OwnDeviceData<TavikDeviceData>(); };
        m.initialise = [] { InitialiseTables(Data()); };
        m.exchangeBufferSize = kExchangeBufferSize;
        // The same constant as the exchange buffer, so changing the buffer size moves both limits.
        m.treeMenuCopyMax = kExchangeBufferSize;
        // A key the dictionary lacks shows the key.
        m.missingTextEmpty = false;
        m.closeOrder = CloseOrder();
        m.levelForm = &kForm;
        return m;
    }();
    return model;
}

}  // namespace tavik
