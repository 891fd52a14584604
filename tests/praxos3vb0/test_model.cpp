// The plug-in model of the PraxoS3VB0 tests: no pages, the model's device
// data and limits, so that g_DeviceData is this model's record set.
#include "plugincore/plugin_interface.h"
#include "praxos3vb0/model.h"
#include "praxot4/device_data.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"PraxoS3VB0Test",          {}, {}, nullptr, praxot4::ModelDeviceData,
                                      praxos3vb0::InitialiseModel};
    return model;
}
