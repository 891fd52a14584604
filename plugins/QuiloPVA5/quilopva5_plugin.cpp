// The QuiloPVA5 plug-in: the model library's device data, set-up, page set
// and resources; PraxoT2PVA5's entry (code 145 leaves the identity alone,
// an exchange buffer of 8192 bytes).
#include "plugincore/plugin_interface.h"
#include "quilopva5/device_data.h"
#include "quilopva5/pages.h"

// Built on first use: the framework asks for it while the library's statics
// are being initialised.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model =
        praxot2pva5::EntryModel("QuiloPVA5", quilopva5::PageSet(), quilopva5::Resources, quilopva5::ModelDeviceData,
                                quilopva5::InitialiseModel);
    return model;
}

PCORE_DEFINE_PLUGIN_EXPORTS()
