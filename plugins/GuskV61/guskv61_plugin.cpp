// The GuskV61 level plug-in: the model library's page table and tree on the
// level framework.
#include "guskv61/model.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return guskv61::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
