// The PraxoT3 plug-in: the model library's device data and set-up, its one
// page set in every language (the inspection page included) and resources;
// the language code of config.ini is upper-cased.
#include "plugincore/plugin_interface.h"
#include "praxot3/device_data.h"
#include "praxot3/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT3",
                                      praxot3::PageList(),
                                      praxot3::TreeItemCounts(),
                                      praxot3::Resources,
                                      praxot3::ModelDeviceData,
                                      praxot3::InitialiseModel,
                                      {},
                                      {},
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
