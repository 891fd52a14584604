// The Tromek displacer level plug-in: the model library's page table and
// tree on the level framework.
#include "plugincore/plugin_interface.h"
#include "tromek/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tromek::Model(); }

PCORE_DEFINE_PLUGIN_EXPORTS()
