// The PraxoT2PVA5 sensor pages: PraxoT2V0B's six-type manual and
// auto-configuration pages on this model's front end. The device variables
// come from HART 233; the manual page reads and writes the temperature
// sensor (sub-command 0x0F, list 12087) and takes the excitation code of
// every bridge from the excitation-current field; the auto-configuration
// page only shows the temperature sensor, and its procedures speak in their
// own numbered texts (dictionary keys that show as written without an
// entry). A constant-current run that ends on an unanswered request says
// so with "send_failed".
#pragma once

#include "plugincore/page_base.h"
#include "plugincore/pages/sensor_config.h"
#include "platform/ui_dialog.h"

namespace praxot2pva5 {

// The manual page's front end (with the temperature-sensor setting) and
// the auto-configuration page's (without).
const pcore::SensorFrontEnd& ManualFrontEnd();
const pcore::SensorFrontEnd& AutoFrontEnd();

pcore::PageBase* NewManualSensorPage(int);
pcore::PageBase* NewAutoSensorPage(int);
plat::DialogTemplate ManualSensorTemplate();
plat::DialogTemplate AutoSensorTemplate();

}  // namespace praxot2pva5
