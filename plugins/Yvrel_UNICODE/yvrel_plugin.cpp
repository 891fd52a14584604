// The Yvrel_UNICODE level plug-in: the model library's page table and tree
// on the level framework.
#include "plugincore/plugin_interface.h"
#include "yvrel/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return yvrel::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
