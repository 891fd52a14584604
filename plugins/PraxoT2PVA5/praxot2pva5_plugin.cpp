// The PraxoT2PVA5 plug-in: the model library's device data, set-up, page
// set and resources; code 145 leaves the identity alone and the exchange
// buffer is 8192 bytes.
#include "plugincore/plugin_interface.h"
#include "praxot2pva5/device_data.h"
#include "praxot2pva5/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model =
        praxot2pva5::EntryModel("PraxoT2PVA5", praxot2pva5::PageSet(), praxot2pva5::Resources,
                                praxot2pva5::ModelDeviceData, praxot2pva5::InitialiseModel);
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
