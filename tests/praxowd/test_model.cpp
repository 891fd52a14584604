// The plug-in model of the PraxoWD tests: no pages, the model's device data
// and set-up, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "praxowd/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoWDTest", {}, {}, nullptr, praxowd::ModelDeviceData,
                                      praxowd::InitialiseModel};
    return model;
}
