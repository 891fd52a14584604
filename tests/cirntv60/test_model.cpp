// The plug-in model of the CirnTV60 tests: no pages, the model's device
// data and CirnTV70's set-up, so that g_DeviceData is this model's records.
#include "cirntv60/device_data.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"CirnTV60Test", {}, {}, nullptr, cirntv60::ModelDeviceData,
                                      cirntv70::InitialiseModel};
    return model;
}
