// The plug-in model of the OmbekVA5 tests: this model's page set, device
// data and set-up, so that g_DeviceData is this model's record set and the
// dispatcher behaves as the plug-in's.
#include "ombekva5/device_data.h"
#include "ombekva5/pages.h"
#include "plugincore/plugin_interface.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = [] {
        const ombekva5::ModelPageSet& pages = ombekva5::PageSet();
        PluginModel m{"OmbekVA5Test", pages.PageList(), pages.TreeItemCounts(), nullptr,
                      ombekva5::ModelDeviceData, ombekva5::InitialiseModel, pages.GroupKeys()};
        m.exchangeBufferSize = praxot2pva5::kExchangeBufferSize;
        m.storesHostIdentity = false;
        m.itemTitleKeys = pages.ItemTitles();
        return m;
    }();
    return model;
}
