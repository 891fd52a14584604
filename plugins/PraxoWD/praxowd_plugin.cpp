// The PraxoWD plug-in: the temperature transmitter's pages with their tree
// addresses, the resources, and this model's device data and set-up.
#include "plugincore/plugin_interface.h"
#include "praxowd/device_data.h"
#include "praxowd/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = [] {
        PluginModel m{"PraxoWD", praxowd::PageList(), praxowd::TreeItemCounts(), praxowd::Resources,
                      praxowd::ModelDeviceData, praxowd::InitialiseModel};
        m.exchangeBufferSize = 8192;
        return m;
    }();
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
