// The plug-in model of the BexlonTPVA5 tests: this model's page set, device
// data and set-up, so that g_DeviceData is this model's record set and the
// dispatcher behaves as the plug-in's.
#include "bexlontpva5/model.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = [] {
        const praxot2pva5::ModelPageSet& pages = bexlontpva5::PageSet();
        PluginModel m{"BexlonTPVA5Test", pages.PageList(), pages.TreeItemCounts(), nullptr,
                      bexlontpva5::ModelDeviceData, bexlontpva5::InitialiseModel, pages.GroupKeys()};
        m.exchangeBufferSize = praxot2pva5::kExchangeBufferSize;
        m.storesHostIdentity = false;
        return m;
    }();
    return model;
}
