// The plug-in model of the PraxoT2V0B tests: no pages, the model's device
// data and limits, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "praxot2v0b/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT2V0BTest",          {}, {}, nullptr, praxot2v0b::ModelDeviceData,
                                      praxot2v0b::InitialiseModel};
    return model;
}
