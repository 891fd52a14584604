#include "praxot3/device_data.h"

#include "plugincore/calibration/calibration_model.h"
#include "praxot2v0b/device_data.h"

namespace praxot3 {

PraxoT3DeviceData& Data() { return pcore::DeviceDataAs<PraxoT3DeviceData>(); }

pcore::HartDeviceData& ModelDeviceData() { return pcore::OwnDeviceData<PraxoT3DeviceData>(); }

std::string PraxoT3DeviceData::GainText() const { return praxot2v0b::GainTextOf(*this); }

float PraxoT3DeviceData::ExcitationMilliamps(uint8_t code) const {
    return praxot2v0b::ExcitationCodeToMilliamps(code);
}

void InitialiseModel() {
    praxot4::InitialiseModel();
    pcore::CalibrationModel& c = pcore::g_CalibrationModel;
    c.lineTrimRows = kLinePoints;
    c.userTrimRows = kUserTrimPoints;
}

}  // namespace praxot3
