#include "praxos3vb0/model.h"

#include <algorithm>
#include <array>
#include <vector>

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/page_forms.h"
#include "plugincore/pages/additional_functions.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxos3vb0/additional_functions_page.h"
#include "praxos3vb0/clone_page.h"
#include "praxos3vb0/line_trim_page.h"
#include "praxos3vb0/temp_trim_page.h"
#include "praxot4/basic_settings_page.h"
#include "praxot4/device_data.h"
#include "praxot4/pages.h"
#include "praxot4/review_page.h"

namespace praxos3vb0 {

namespace {

// The pages this model does not have: the sensor auto-configuration and
// the sensor manual configuration.
constexpr int kAbsentDialogs[] = {12056, 12079};

bool Present(const pcore::PageEntry& e) {
    return std::find(std::begin(kAbsentDialogs), std::end(kAbsentDialogs), e.dialogId) == std::end(kAbsentDialogs);
}

// PraxoT4's monitor (HART 33) with a temperature row that never depends on
// a work mode.
pcore::PageBase* NewMonitor(int) {
    static const pcore::MonitorReads reads{praxot4::kCmdDeviceVariables, {4, 3, 1, 2}, {0, 1, 2, 3}, false};
    return new pcore::CMonitorDlg(reads);
}

pcore::PageBase* NewClone(int) { return new CloneDlg(); }

// PraxoT4's basic settings with this model's key for the cut-off state's label.
constexpr pcore::DictLabel kBasicCutoffStateLabel[] = {{17090, "BASIC_DLG_STATIC_S32", true}};
pcore::PageBase* NewBasic(int) { return new praxot4::CT4BasicSetDlg({{}, kBasicCutoffStateLabel}); }

// This model's forms of PraxoT4's pages and their layouts.
const pcore::PageOverride kForms[] = {
    {pcore::CLineTrimDlg::kDialogId, pcore::NewPage<LineTrimDlg>, LineTrimDlg::Template},
    {pcore::CAdditionalFuncDlg::kDialogId, pcore::NewPage<AdditionalFuncDlg>, AdditionalFuncDlg::Template},
    {praxot4::CT4BasicSetDlg::kDialogId, NewBasic, praxot4::CT4BasicSetDlg::Template},
    {pcore::CCloneDlg::kDialogId, NewClone, pcore::CCloneDlg::Template},
    {pcore::CMonitorDlg::kDialogId, NewMonitor, nullptr},
    {pcore::CTempTrimDlg::kDialogId, NewTempTrim, TempTrimTemplate},
    // No sensor front end: the report's sensor section is its title.
    {pcore::CReviewDialog::kDialogId, praxot4::NewReviewPageWithoutSensor, nullptr},
};

const std::vector<pcore::PageEntry>& Pages() {
    static const std::vector<pcore::PageEntry> pages = [] {
        std::vector<pcore::PageEntry> v = pcore::WithPageOverrides(praxot4::PageList(), kForms);
        std::erase_if(v, [](const pcore::PageEntry& e) { return !Present(e); });
        return v;
    }();
    return pages;
}

constexpr std::array<uint16_t, 8> kTreeItemCounts = {1, 3, 2, 2, 1, 1, 1, 3};

}  // namespace

pcore::MakerModelConfig MakerConfig() {
    // The last group of three columns starts at column 9.
    return pcore::WithTableLimits(praxot4::MakerConfig(), kLinePoints, kUserTrimPoints, kTempPoints, kPressurePoints);
}

void InitialiseModel() {
    praxot4::InitialiseModel();
    praxot4::Data().hasSensorFrontEnd = false;
    pcore::g_MakerModel = MakerConfig();
    // The calibration pages: 21 linearisation rows, 11 user-trim rows, and
    // no work mode (every table is a pressure table).
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.lineTrimRows = kLinePoints;
    c.userTrimRows = kUserTrimPoints;
    c.sensorWorkMode = false;
}

std::span<const pcore::PageEntry> PageList() { return Pages(); }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }

plat::ModuleResources Resources() {
    plat::ModuleResources all = praxot4::Resources();
    // Only the templates of the pages this model builds.
    std::erase_if(all.dialogs, [](const plat::DialogTemplate& t) {
        return std::find(std::begin(kAbsentDialogs), std::end(kAbsentDialogs), t.id) != std::end(kAbsentDialogs);
    });
    pcore::OverrideTemplates(all, kForms);
    return all;
}

}  // namespace praxos3vb0
