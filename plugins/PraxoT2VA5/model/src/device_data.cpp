#include "praxot2va5/device_data.h"

#include "plugincore/hart_variables.h"

namespace praxot2va5 {

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoT2VA5DeviceData>(); }

}  // namespace praxot2va5
