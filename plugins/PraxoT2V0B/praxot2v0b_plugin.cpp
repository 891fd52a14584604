// The PraxoT2V0B plug-in: the model library's device data and set-up, its
// page set (the inspection page in Chinese only) and resources.
#include "plugincore/plugin_interface.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT2V0B",
                                      praxot2v0b::PageList(),
                                      praxot2v0b::TreeItemCounts(),
                                      praxot2v0b::Resources,
                                      praxot2v0b::ModelDeviceData,
                                      praxot2v0b::InitialiseModel,
                                      praxot2v0b::GroupKeys(),
                                      praxot2v0b::LanguagePageSets(),
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
