#include "praxot4/pages.h"

#include <algorithm>
#include <array>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_forms.h"
#include "praxot4/additional_functions_page.h"
#include "praxot4/basic_settings_page.h"
#include "praxot4/clone_page.h"
#include "praxot4/device_data.h"
#include "praxot4/review_page.h"
#include "praxot4/sensor_pages.h"
#include "praxot4/sensor_trim_page.h"
#include "praxot4/temp_trim_page.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/pages/additional_functions.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/current_trim_dialog.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/range_settings.h"
#include "plugincore/pages/review_dialog.h"
#include "plugincore/pages/self_test_dialog.h"
#include "plugincore/pages/sensor_config.h"
#include "plugincore/report/accuracy_page.h"

namespace praxot4 {

const pcore::MonitorReads& MonitorReads() {
    static const pcore::MonitorReads reads{kCmdDeviceVariables, {4, 3, 1, 2}, {0, 1, 2, 3}};
    return reads;
}

namespace {

pcore::PageBase* NewMonitor(int) { return new pcore::CMonitorDlg(MonitorReads()); }
pcore::PageBase* NewClone(int) { return new CloneDlg(); }
pcore::PageBase* NewTempTrim(int) { return NewTempTrimPage(); }
// Six read and five write steps, the long tag of this family.
pcore::PageBase* NewInfor(int) {
    return new pcore::CInforDlg(pcore::InforProgress{6, 5}, kInforLongTag, {}, g_IsolatorMaterials);
}
plat::DialogTemplate InforTemplate() { return pcore::CInforDlg::Template(kInforLongTag); }
// The sensor limits are typed in the range unit and written with the
// maker guard.
pcore::PageBase* NewRange(int) { return new pcore::CRerangeDlg(pcore::SensorLimitWrite{marbolt::maker::kMakerGuard, true}); }

// The sensor pages without the temperature-sensor setting.
pcore::PageBase* NewSensorAuto(int) { return new pcore::CSnsrAutoConfigDlg(SensorFrontEnd()); }
pcore::PageBase* NewSensorManual(int) { return new pcore::CSnsrManuConfigDlg(SensorFrontEnd()); }
plat::DialogTemplate SensorAutoTemplate() { return pcore::CSnsrAutoConfigDlg::Template(false); }
plat::DialogTemplate SensorManualTemplate() { return pcore::CSnsrManuConfigDlg::Template(false); }

using pcore::PageForm;

constexpr std::array<PageForm, 16> kForms = {{
    {{"CRerangeDlg", 12029, 0, 0, NewRange}, pcore::CRerangeDlg::Template},
    {{"CSnsrAutoConfigDlg", 12056, 0, 1, NewSensorAuto}, SensorAutoTemplate},
    {{"CSnsrManuConfigDlg", 12079, 0, 2, NewSensorManual}, SensorManualTemplate},
    {{"CUserTrimDlg", 12032, 1, 2, pcore::NewPage<pcore::CUserTrimDlg>}, pcore::CUserTrimDlg::Template},
    {{"CHighLowTrimDlg", 12089, 2, 0, pcore::NewPage<SensorTrimDlg>}, pcore::CHighLowTrimDlg::Template},
    {{"CCurrentTrimDlg", 12057, 2, 1, pcore::NewPage<pcore::CCurrentTrimDlg>}, pcore::CCurrentTrimDlg::Template},
    {{"CLineTrimDlg", 12093, 1, 0, pcore::NewPage<pcore::CLineTrimDlg>}, pcore::CLineTrimDlg::Template},
    {{"CTempTrimDlg", 12103, 1, 1, NewTempTrim}, pcore::CTempTrimDlg::Template11x15},
    {{"CBasicSetDlg", 12039, 3, 0, pcore::NewPage<CT4BasicSetDlg>}, CT4BasicSetDlg::Template},
    {{"CInforDlg", 12040, 3, 1, NewInfor}, InforTemplate},
    {{"CMonitorDlg", 12041, 4, 0, NewMonitor}, pcore::CMonitorDlg::Template},
    {{"CMainDialog", 12107, 5, 0, pcore::NewPage<pcore::CMainDialog>}, pcore::CMainDialog::Template},
    {{"CSelfTestDlg", 12043, 6, 0, pcore::NewPage<pcore::CSelfTestDlg>}, pcore::CSelfTestDlg::Template},
    {{"CAdditionalFuncDlg", 12119, 7, 0, pcore::NewPage<CT4AdditionalFuncDlg>},
     pcore::CAdditionalFuncDlg::Template},
    {{"CReviewDialog", 12046, 7, 1, NewReviewPage}, pcore::CReviewDialog::Template},
    {{"CCloneDlg", 12047, 7, 2, NewClone}, pcore::CCloneDlg::Template},
}};

constexpr std::array<pcore::PageEntry, kForms.size()> kPages = pcore::PageEntriesOf(kForms);
constexpr std::array<uint16_t, 8> kTreeItemCounts = {3, 3, 2, 2, 1, 1, 1, 3};

}  // namespace

std::span<const pcore::PageEntry> PageList() { return kPages; }
std::span<const uint16_t> TreeItemCounts() { return kTreeItemCounts; }

plat::ModuleResources Resources() {
    plat::ModuleResources r = pcore::PageResources(kForms);
    // The tabs of the inspection page.
    pcore::CMainDialog::AddTabTemplates(r);
    return r;
}

}  // namespace praxot4
