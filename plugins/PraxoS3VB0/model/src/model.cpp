#include "praxos3vb0/model.h"

#include <algorithm>
#include <array>
#include <vector>

#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot4/device_data.h"
#include "praxot4/pages.h"
#include "praxot4/review_page.h"
#include "praxos3vb0/temp_trim_page.h"

namespace praxos3vb0 {

namespace {

// The pages this model does not have: the sensor auto-configuration and
// the sensor manual configuration.
constexpr int kAbsentDialogs[] = {12056, 12079};
constexpr int kCloneDialog = 12047;

bool Present(const pcore::PageEntry& e) {
    return std::find(std::begin(kAbsentDialogs), std::end(kAbsentDialogs), e.dialogId) == std::end(kAbsentDialogs);
}

// PraxoT4's monitor (HART 33) with a temperature row that never depends on
// a work mode.
pcore::PageBase* NewMonitor(int) {
    static const pcore::MonitorReads reads{praxot4::kCmdDeviceVariables, {4, 3, 1, 2}, {0, 1, 2, 3}, true, false};
    return new pcore::CMonitorDlg(reads);
}

const std::vector<pcore::PageEntry>& Pages() {
    static const std::vector<pcore::PageEntry> pages = [] {
        std::vector<pcore::PageEntry> v;
        for (pcore::PageEntry e : praxot4::PageList()) {
            if (!Present(e)) continue;
            if (e.dialogId == pcore::CMonitorDlg::kDialogId) e.create = NewMonitor;
            if (e.dialogId == pcore::CTempTrimDlg::kDialogId) e.create = NewTempTrim;
            // No sensor front end: the report's sensor section is its title.
            if (e.dialogId == pcore::CReviewDialog::kDialogId) e.create = praxot4::NewReviewPageWithoutSensor;
            // PraxoT4's clone record holds 15 linearisation points and a
            // 15-column grid: a clone of this model's tables would lose
            // points, so the slot stays empty until this model's record comes.
            if (e.dialogId == kCloneDialog) e.create = nullptr;
            v.push_back(e);
        }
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
}

std::span<const pcore::PageEntry> PageList() { return Pages(); }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }

plat::ModuleResources Resources() {
    plat::ModuleResources all = praxot4::Resources();
    // Only the templates of the pages this model builds.
    std::erase_if(all.dialogs, [](const plat::DialogTemplate& t) {
        return std::find(std::begin(kAbsentDialogs), std::end(kAbsentDialogs), t.id) != std::end(kAbsentDialogs);
    });
    for (plat::DialogTemplate& t : all.dialogs)
        if (t.id == pcore::CTempTrimDlg::kDialogId) t = TempTrimTemplate();
    return all;
}

}  // namespace praxos3vb0
