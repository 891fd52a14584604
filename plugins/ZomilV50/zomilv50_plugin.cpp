// The ZomilV50 plug-in: the model library's records, set-up, pages and
// resources on the first framework's dispatcher.
#include "plugincore/plugin_interface.h"
#include "zomilv50/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return zomilv50::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
