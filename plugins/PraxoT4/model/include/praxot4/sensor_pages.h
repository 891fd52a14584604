// The PraxoT4 sensor front end: the framework's manual and
// auto-configuration pages without the temperature-sensor setting, reading
// the sensor signal and the converter code with HART 33, and the
// procedures' own numbered messages.
#pragma once

#include "plugincore/pages/sensor_config.h"

namespace praxot4 {

const pcore::SensorFrontEnd& SensorFrontEnd();

}  // namespace praxot4
