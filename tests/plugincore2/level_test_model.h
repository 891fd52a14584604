// The plug-in model of the level framework's tests: Yvrel_UNICODE's, which
// a test may change (hooks, its level form) and must set back.
#pragma once

#include "plugincore/plugin_interface.h"

namespace pcore2_test {

pcore::PluginModel& TestModel();

}  // namespace pcore2_test
