// The plug-in model of the Normal tests: no pages, the model's device data
// and set-up, so that g_DeviceData is this model's record set.
#include "normal/device_data.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"NormalTest", {}, {}, nullptr, normal::ModelDeviceData, normal::InitialiseModel};
    return model;
}
