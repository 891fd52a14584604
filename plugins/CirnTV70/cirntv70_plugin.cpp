// The CirnTV70 plug-in: the model library's device data, set-up, page set
// (the same in every language) and resources.
#include "cirntv70/device_data.h"
#include "cirntv70/pages.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"CirnTV70",
                                      cirntv70::PageList(),
                                      cirntv70::TreeItemCounts(),
                                      cirntv70::Resources,
                                      cirntv70::ModelDeviceData,
                                      cirntv70::InitialiseModel,
                                      cirntv70::GroupKeys(),
                                      {},
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
