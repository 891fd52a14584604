// The plug-in model of the LurqV30 tests: no pages, the model's device data
// and set-up, so that g_DeviceData is this model's record set.
#include "lurqv30/device_data.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"LurqV30Test", {}, {}, nullptr, lurqv30::ModelDeviceData,
                                      lurqv30::InitialiseModel};
    return model;
}
