// The CirnTV60 device data: CirnTV70's records and decoder for the older
// firmware, which has no alarm and saturation currents (replies to 155 and
// 189 store nothing; their status is still taken), with its own gain texts.
#pragma once

#include <string>

#include "cirntv70/device_data.h"

namespace cirntv60 {

class CirnTV60DeviceData : public cirntv70::CirnTV70DeviceData {
public:
    CirnTV60DeviceData() : CirnTV70DeviceData(false) {}
    std::string GainText() const override;
};

pcore::HartDeviceData& ModelDeviceData();

// The gain text by work mode and excitation kind alone (no 1 mA list): the
// constant-voltage list for a pressure sensor on voltage, the 0.5 mA bridge
// list for every other pressure, temperature or unknown mode, the magnet
// and ceramic lists for theirs; a gain step the list lacks gives "".
std::string GetGainText(const pcore::HartDeviceData& data);

}  // namespace cirntv60
