// The ZomilV30 plug-in: the model library's records, set-up, pages and
// resources on the first framework's dispatcher.
#include "plugincore/plugin_interface.h"
#include "zomilv30/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return zomilv30::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
