// The PraxoT2VA5 device data: PraxoT2V0B's records, decoder and limits (15
// linearisation points, a 7 x 5 compensation grid, 5 user-trim points)
// without the alarm and saturation currents: replies to 155 and 189 change
// no record, and every record but the second version byte, the loop
// current mode and the shift value goes stale.
#pragma once

#include "praxot2v0b/device_data.h"

namespace praxot2va5 {

class PraxoT2VA5DeviceData : public praxot2v0b::PraxoT2V0BDeviceData {
public:
    PraxoT2VA5DeviceData() : PraxoT2V0BDeviceData(false) {}
};

// The model's device data object, for PluginModel::deviceData.
pcore::HartDeviceData& ModelDeviceData();

}  // namespace praxot2va5
