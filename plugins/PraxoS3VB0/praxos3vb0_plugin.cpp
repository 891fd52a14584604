// The PraxoS3VB0 plug-in: PraxoT4's device data and pages with this
// model's limits, page set and resources.
#include "plugincore/plugin_interface.h"
#include "praxos3vb0/model.h"
#include "praxot4/device_data.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoS3VB0",         praxos3vb0::PageList(),   praxos3vb0::TreeItemCounts(),
                                      praxos3vb0::Resources, praxot4::ModelDeviceData, praxos3vb0::InitialiseModel};
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
