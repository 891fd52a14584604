#include "normal/pages.h"

#include <array>

#include "plugincore/page_forms.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/monitor_dialog.h"
#include "normal/basic_page.h"
#include "normal/review_page.h"
#include "normal/trim_page.h"
#include "praxot2v0b/page_texts.h"

namespace normal {

namespace {

constexpr uint8_t kMonitorNoCommand = 0;

// PV (command 1), then loop current and percent (2) every poll; the entry
// reads the output settings only. The range shows three decimals.
const pcore::MonitorReads& MonitorReads() {
    static const pcore::MonitorReads reads{kMonitorNoCommand, {}, {}, false, {1, 2}, {}, 3};
    return reads;
}

// PraxoT2PVA5's value fields: painted at once.
pcore::PageBase* NewMonitor(int) { return new pcore::CMonitorDlg(MonitorReads(), pcore::MonitorRepaint::AtOnce); }
pcore::PageBase* NewCurrentTrim(int) { return new pcore::CCurrentTrimDlg(praxot2v0b::kCurrentTrimTexts); }
plat::DialogTemplate MonitorTemplate() { return pcore::CMonitorDlg::Template(false); }

const std::array<pcore::PageForm, 5> kForms = {{
    {{"CHighLowTrimDlg", CHighLowTrimDlg::kDialogId, 0, 2, pcore::NewPage<CHighLowTrimDlg>}, CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", pcore::CCurrentTrimDlg::kDialogId, 2, 0, NewCurrentTrim}, pcore::CCurrentTrimDlg::Template},
    {{"CBasicSetDlg", CBasicSetDlg::kDialogId, 0, 1, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CMonitorDlg", pcore::CMonitorDlg::kDialogId, 1, 0, NewMonitor}, MonitorTemplate},
    {{"CReviewDialog", pcore::CReviewDialog::kDialogId, 0, 0, pcore::NewPage<CReviewDialog>}, CReviewDialog::Template},
}};

const std::array<pcore::PageEntry, 5> kPages = pcore::PageEntriesOf(kForms);
constexpr std::array<uint16_t, 3> kTreeItemCounts = {3, 1, 1};

}  // namespace

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
plat::ModuleResources Resources() { return pcore::PageResources(kForms); }

}  // namespace normal
