// The BexlonTPVA5 plug-in: the model library's device data, set-up, page
// set and resources; PraxoT2PVA5's entry (code 145 leaves the identity
// alone, an exchange buffer of 8192 bytes).
#include "bexlontpva5/model.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    const praxot2pva5::ModelPageSet& pages = bexlontpva5::PageSet();
    static const PluginModel model = [&] {
        PluginModel m{"BexlonTPVA5",
                      pages.PageList(),
                      pages.TreeItemCounts(),
                      bexlontpva5::Resources,
                      bexlontpva5::ModelDeviceData,
                      bexlontpva5::InitialiseModel,
                      pages.GroupKeys()};
        m.upperCaseLanguageCode = true;
        m.exchangeBufferSize = praxot2pva5::kExchangeBufferSize;
        m.storesHostIdentity = false;
        return m;
    }();
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
