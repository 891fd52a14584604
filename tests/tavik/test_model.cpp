// The plug-in model the tests of this area run under.
#include "plugincore/plugin_interface.h"
#include "tavik/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tavik::Model(); }
