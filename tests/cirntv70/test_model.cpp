// The plug-in model of the CirnTV70 tests: no pages, the model's device
// data and set-up, so that g_DeviceData is this model's record set.
#include "cirntv70/device_data.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"CirnTV70Test", {}, {}, nullptr, cirntv70::ModelDeviceData,
                                      cirntv70::InitialiseModel};
    return model;
}
