// The BexlonTPVA5 plug-in: the model library's device data, set-up, page
// set and resources; PraxoT2PVA5's entry (code 145 leaves the identity
// alone, an exchange buffer of 8192 bytes).
#include "bexlontpva5/model.h"
#include "plugincore/plugin_interface.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model =
        praxot2pva5::EntryModel("BexlonTPVA5", bexlontpva5::PageSet(), bexlontpva5::Resources,
                                bexlontpva5::ModelDeviceData, bexlontpva5::InitialiseModel);
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
