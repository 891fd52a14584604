// The plug-in model of the PraxoT2VA5 tests: no pages, the model's device
// data and set-up, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "praxot2v0b/device_data.h"
#include "praxot2va5/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT2VA5Test",          {}, {}, nullptr, praxot2va5::ModelDeviceData,
                                      praxot2v0b::InitialiseModel};
    return model;
}
