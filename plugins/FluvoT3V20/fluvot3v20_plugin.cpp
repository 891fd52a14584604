// The FluvoT3V20 plug-in: the model library's device data, set-up, page set
// and resources, the work-mode probe and the log.
#include "fluvot3v20/pages.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = fluvot3v20::PluginModelOf("FluvoT3V20", fluvot3v20::PageSet());
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
