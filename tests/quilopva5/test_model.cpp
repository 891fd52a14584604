// The plug-in model of the QuiloPVA5 tests: this model's page set, device
// data and set-up, so that g_DeviceData is this model's record set and the
// dispatcher behaves as the plug-in's.
#include "plugincore/plugin_interface.h"
#include "quilopva5/device_data.h"
#include "quilopva5/pages.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = [] {
        const praxot2pva5::ModelPageSet& pages = quilopva5::PageSet();
        PluginModel m{"QuiloPVA5Test", pages.PageList(), pages.TreeItemCounts(), nullptr,
                      quilopva5::ModelDeviceData, quilopva5::InitialiseModel, pages.GroupKeys()};
        m.exchangeBufferSize = praxot2pva5::kExchangeBufferSize;
        m.storesHostIdentity = false;
        return m;
    }();
    return model;
}
