// The OmbekVA5 plug-in: the model library's device data, set-up, page set
// and resources; PraxoT2PVA5's entry (code 145 leaves the identity alone,
// an exchange buffer of 8192 bytes) with the wireless page's tree title.
#include "ombekva5/device_data.h"
#include "ombekva5/pages.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    const ombekva5::ModelPageSet& pages = ombekva5::PageSet();
    static const PluginModel model = [&] {
        PluginModel m{"OmbekVA5",
                      pages.PageList(),
                      pages.TreeItemCounts(),
                      ombekva5::Resources,
                      ombekva5::ModelDeviceData,
                      ombekva5::InitialiseModel,
                      pages.GroupKeys()};
        m.upperCaseLanguageCode = true;
        m.exchangeBufferSize = praxot2pva5::kExchangeBufferSize;
        m.storesHostIdentity = false;
        m.itemTitleKeys = pages.ItemTitles();
        return m;
    }();
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
