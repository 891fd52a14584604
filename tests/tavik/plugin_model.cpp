// The model the framework code of the test program serves.
#include "plugincore/plugin_interface.h"
#include "tavik/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tavik::Model(); }
