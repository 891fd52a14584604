// The plug-in model of these tests: no pages and the shared record set.
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoT2V0BTest", {}, {}, nullptr};
    return model;
}
