// The CirnTV60 plug-in: the model library's device data, CirnTV70's set-up
// and tree, this model's page set and resources.
#include "cirntv60/device_data.h"
#include "cirntv60/pages.h"
#include "cirntv70/pages.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"CirnTV60",
                                      cirntv60::PageList(),
                                      cirntv70::TreeItemCounts(),
                                      cirntv60::Resources,
                                      cirntv60::ModelDeviceData,
                                      cirntv70::InitialiseModel,
                                      cirntv70::GroupKeys(),
                                      {},
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
