// The Normal plug-in: its five pages, its tree and resources, its device
// data; the language code of config.ini is upper-cased.
#include "normal/device_data.h"
#include "normal/pages.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"Normal",
                                      normal::PageList(),
                                      normal::TreeItemCounts(),
                                      normal::Resources,
                                      normal::ModelDeviceData,
                                      normal::InitialiseModel,
                                      {},
                                      {},
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
