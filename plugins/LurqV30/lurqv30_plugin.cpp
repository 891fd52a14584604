// The LurqV30 plug-in: the model library's device data, set-up, page set
// (the same in every language) and resources.
#include "lurqv30/device_data.h"
#include "lurqv30/pages.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"LurqV30",
                                      lurqv30::PageList(),
                                      lurqv30::TreeItemCounts(),
                                      lurqv30::Resources,
                                      lurqv30::ModelDeviceData,
                                      lurqv30::InitialiseModel,
                                      lurqv30::GroupKeys(),
                                      {},
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
