// The PraxoT2VA5 plug-in: PraxoT2V0B's set-up, language-dependent page sets
// (the inspection page in Chinese only) and resources, with this model's
// device data and basic settings page.
#include "plugincore/plugin_interface.h"
#include "praxot2v0b/device_data.h"
#include "praxot2va5/device_data.h"
#include "praxot2va5/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    const praxot2v0b::ModelPageSets& pages = praxot2va5::PageSets();
    static const PluginModel model = {"PraxoT2VA5",
                                      pages.PageList(),
                                      pages.TreeItemCounts(),
                                      praxot2va5::Resources,
                                      praxot2va5::ModelDeviceData,
                                      praxot2v0b::InitialiseModel,
                                      pages.GroupKeys(),
                                      pages.LanguagePageSets(),
                                      true};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
