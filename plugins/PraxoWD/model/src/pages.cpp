/*
 * Builds the fixed table of this model's ten pages and gives it out in three views: page entries,
 * tree item counts and dialog resources. The entries and the resources are both derived from
 * kForms, so a page's name, id, tree address and factory stay paired with its template. The tree
 * counts are kept by hand beside it.
 */
#include "praxowd/pages.h"

#include <array>

#include "plugincore/page_forms.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/self_test_dialog.h"
#include "praxowd/basic_settings_page.h"
#include "praxowd/current_trim_page.h"
#include "praxowd/device_data.h"
#include "praxowd/infor_page.h"
#include "praxowd/monitor_page.h"
#include "praxowd/pv_offset_page.h"
#include "praxowd/review_page.h"
#include "praxowd/user_trim_page.h"
#include "praxowd/sensor_config_page.h"

namespace praxowd {

namespace {

// The shared range page on the temperature units, no conversion.
pcore::PageBase* NewRange(int) { return new pcore::CRerangeDlg({}, {}, kTemperatureUnits); }
// Its sensor limits come from the sensor type: shown only.
plat::DialogTemplate RangeTemplate() { return pcore::CRerangeDlg::Template(true); }

using pcore::PageForm;

// Creation order and tree addresses; a null factory keeps the slot empty
// until this model's page comes.
constexpr std::array<PageForm, 10> kForms = {{
    {{"CSensorConfigDlg", 12056, 0, 0, pcore::NewPage<CSensorConfigDlg>}, CSensorConfigDlg::Template},
    {{"CRerangeDlg", 12029, 0, 1, NewRange}, RangeTemplate},
    {{"CUserTrimDlg", 12032, 1, 0, NewUserTrimPage}, UserTrimTemplate},
    {{"CCurrentTrimDlg", 12057, 2, 1, pcore::NewPage<CCurrentTrimDlg>}, pcore::CCurrentTrimDlg::Template},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CBasicSetDlg>}, CBasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, pcore::NewPage<CInforDlg>}, CInforDlg::Template},
    {{"CMonitorDlg", 12041, 4, 0, pcore::NewPage<CMonitorDlg>}, CMonitorDlg::Template},
    {{"CSelfTestDlg", 12043, 5, 0, pcore::NewPage<pcore::CSelfTestDlg>}, pcore::CSelfTestDlg::Template},
    {{"CReviewDialog", 12046, 6, 0, pcore::NewPage<CReviewDialog>}, CReviewDialog::Template},
    {{"CHighLowTrimDlg", 12053, 2, 0, pcore::NewPage<CHighLowTrimDlg>}, CHighLowTrimDlg::Template},
}};

constexpr std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);
// One count for each first tree number in kForms: group 0 holds two forms, group 1 one, and the
// seven counts add up to the ten forms. A page added to a group needs its count raised here as
// well.
constexpr std::array<uint16_t, 7> kTreeItemCounts = {2, 1, 2, 2, 1, 1, 1};

}  // namespace

// The spans point at constant data of static storage, so a caller may keep them for the whole run.
std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }
plat::ModuleResources Resources() { return pcore::PageResources(kForms); }

}  // namespace praxowd
