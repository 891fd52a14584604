/*
 * Creates the shared monitor dialog on one static read description, which fetches its values with
 * the device variables command.
 */
#include "lurqv30/monitor_page.h"

#include "praxot4/device_data.h"

namespace lurqv30 {

const pcore::MonitorReads& MonitorReads() {
    static const pcore::MonitorReads reads{praxot4::kCmdDeviceVariables, {4, 3, 1, 2}, {0, 1, 2, 3}, false};
    return reads;
}

pcore::PageBase* NewMonitorPage(int) { return new pcore::CMonitorDlg(MonitorReads()); }

}  // namespace lurqv30
