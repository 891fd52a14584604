// The plug-in model of the FluvoT3V20 tests: no pages, the model's device
// data and set-up, so that g_DeviceData is this model's record set.
#include "fluvot3v20/device_data.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FluvoT3V20Test", {}, {}, nullptr, fluvot3v20::ModelDeviceData,
                                      fluvot3v20::InitialiseModel};
    return model;
}
