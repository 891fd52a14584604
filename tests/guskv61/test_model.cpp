// The plug-in model of the GuskV61 tests: the model itself, so that
// g_DeviceData is this model's record set.
#include "guskv61/model.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return guskv61::Model(); }
