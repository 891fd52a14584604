// The plug-in model of the ZomilV30 tests: its pages and tree, the model's
// device data and set-up, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "zomilv30/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return zomilv30::Model(); }
