#include "cirntv60/device_data.h"

#include "plugincore/pages/sensor_config.h"

namespace cirntv60 {

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<CirnTV60DeviceData>(); }

std::string GetGainText(const pcore::HartDeviceData& d) {
    std::span<const pcore::EnumEntry> list = cirntv70::BridgeGains05mA();
    switch (d.SensorWorkMode.UInt()) {
    case pcore::kWorkModePressure:
        if (d.ExcitationKind.UInt() == pcore::kExcitationVoltage) list = cirntv70::ConstVoltageGains();
        break;
    case pcore::kWorkModeMagnetFlap: list = cirntv70::MagnetGains(); break;
    case pcore::kWorkModeOtherPressure: list = cirntv70::CeramicGains(); break;
    default: break;
    }
    const int32_t gain = d.SensorGainCode.Int();
    for (const pcore::EnumEntry& e : list)
        if (e.code == gain) return e.Text();
    return {};
}

std::string CirnTV60DeviceData::GainText() const { return cirntv60::GetGainText(*this); }

}  // namespace cirntv60
