// The PraxoT4 plug-in: the model library's pages with their tree addresses,
// the device tree, the resources, and this model's device data and set-up.
#include "plugincore/plugin_interface.h"
#include "praxot4/device_data.h"
#include "praxot4/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT4",           praxot4::PageList(),       praxot4::TreeItemCounts(),
                                      praxot4::Resources, praxot4::ModelDeviceData, praxot4::InitialiseModel};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
