// The Tavik_UNICODE capacitive level plug-in: the model library's pages,
// records and tree on the level framework.
#include "plugincore/plugin_interface.h"
#include "tavik/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tavik::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
