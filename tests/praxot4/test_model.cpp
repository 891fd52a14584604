// The plug-in model of the PraxoT4 tests: no pages, this model's device
// data, so that g_DeviceData is the PraxoT4 record set.
#include "plugincore/plugin_interface.h"
#include "praxot4/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT4Test", {}, {}, nullptr, praxot4::ModelDeviceData, praxot4::InitialiseModel};
    return model;
}
