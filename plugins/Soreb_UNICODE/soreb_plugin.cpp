// The Soreb_UNICODE float level and flow plug-in: the model library's
// pages, records and tree on the level framework.
#include "plugincore/plugin_interface.h"
#include "soreb/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return soreb::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
