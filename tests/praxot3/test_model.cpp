// The plug-in model of the PraxoT3 tests: no pages, the model's device
// data and set-up, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "praxot3/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT3Test", {}, {}, nullptr, praxot3::ModelDeviceData,
                                      praxot3::InitialiseModel};
    return model;
}
