// The reply decoders of one model (chosen at build time: the shared record
// set, PraxoT4, PraxoS3VB0, PraxoT2V0B, PraxoT3, PraxoT2PVA5, OmbekVA5, PraxoWD,
// CirnTV70, ZomilV50, Normal, the level records of Yvrel_UNICODE and GuskV61 or the float
// transmitter's of Soreb_UNICODE) fed any reply frame, long or
// short, to any command, and every record read back as the pages show it;
// and whether the reply holds what its command's layout needs.
// Input: the command, then the frame from its delimiter.
#include "fuzz_support.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/plugin_interface.h"

#if defined(FUZZ_MODEL_PRAXOT4) || defined(FUZZ_MODEL_PRAXOS3VB0) || defined(FUZZ_MODEL_PRAXOT2V0B)
#include "praxot4/device_data.h"
#endif
#if defined(FUZZ_MODEL_PRAXOS3VB0)
#include "praxos3vb0/model.h"
#endif
#if defined(FUZZ_MODEL_PRAXOT2V0B)
#include "praxot2v0b/device_data.h"
#endif
#if defined(FUZZ_MODEL_PRAXOT3)
#include "praxot3/device_data.h"
#endif
#if defined(FUZZ_MODEL_NORMAL)
#include "normal/device_data.h"
#endif
#if defined(FUZZ_MODEL_PRAXOT2PVA5)
#include "praxot2pva5/device_data.h"
#endif
#if defined(FUZZ_MODEL_OMBEKVA5)
#include "ombekva5/device_data.h"
#endif
#if defined(FUZZ_MODEL_QUILOPVA5)
#include "quilopva5/device_data.h"
#endif
#if defined(FUZZ_MODEL_BEXLONTPVA5)
#include "bexlontpva5/model.h"
#endif
#if defined(FUZZ_MODEL_PRAXOWD)
#include "praxowd/device_data.h"
#endif
#if defined(FUZZ_MODEL_CIRNTV70)
#include "cirntv70/device_data.h"
#endif
#if defined(FUZZ_MODEL_LURQV30)
#include "lurqv30/device_data.h"
#endif
#if defined(FUZZ_MODEL_ZOMILV50)
#include "zomilv50/device_data.h"
#endif
#if defined(FUZZ_MODEL_FLUVOT3V20)
#include "fluvot3v20/device_data.h"
#endif
#if defined(FUZZ_MODEL_ZOMILV30)
#include "zomilv30/device_data.h"
#endif
#if defined(FUZZ_MODEL_LEVEL)
#include "plugincore2/level_model.h"
#include "yvrel/pages.h"
#endif
#if defined(FUZZ_MODEL_GUSKV61)
#include "guskv61/model.h"
#include "plugincore2/level_model.h"
#endif
#if defined(FUZZ_MODEL_SOREB)
#include "soreb/pages.h"
#endif
#if defined(FUZZ_MODEL_TROMEK)
#include "tromek/pages.h"
#endif
#if defined(FUZZ_MODEL_TAVIK)
#include "tavik/pages.h"
#endif

// The preprocessor keeps a single branch, the first whose macro is defined, and the name model is
// declared in each of them so that the one return at the end serves all. The order matters if a
// build defines two of the macros: with both FUZZ_MODEL_LEVEL and FUZZ_MODEL_GUSKV61 set, the
// Yvrel model would be taken. A new model needs its branch here as well as its include block
// above.
const pcore::PluginModel& pcore::ThisPluginModel() {
#if defined(FUZZ_MODEL_PRAXOT4)
    // Apart from the name, only the last two members are filled: the function that supplies the
    // record set and the one that sets the model up. The decoders under test are driven directly,
    // without a page.
    static const PluginModel model = {"FuzzPraxoT4", {}, {}, nullptr, praxot4::ModelDeviceData, praxot4::InitialiseModel};
#elif defined(FUZZ_MODEL_PRAXOS3VB0)
    // This build pairs the record set of PraxoT4 with a set-up of its own, which is why its
    // include block above also pulls in the PraxoT4 header.
    static const PluginModel model = {"FuzzPraxoS3VB0", {}, {}, nullptr, praxot4::ModelDeviceData,
                                      praxos3vb0::InitialiseModel};
#elif defined(FUZZ_MODEL_PRAXOT2V0B)
    static const PluginModel model = {"FuzzPraxoT2V0B", {}, {}, nullptr, praxot2v0b::ModelDeviceData,
                                      praxot2v0b::InitialiseModel};
#elif defined(FUZZ_MODEL_PRAXOT3)
    static const PluginModel model = {"FuzzPraxoT3", {}, {}, nullptr, praxot3::ModelDeviceData,
                                      praxot3::InitialiseModel};
#elif defined(FUZZ_MODEL_NORMAL)
    static const PluginModel model = {"FuzzNormal", {}, {}, nullptr, normal::ModelDeviceData, normal::InitialiseModel};
#elif defined(FUZZ_MODEL_PRAXOT2PVA5)
    static const PluginModel model = {"FuzzPraxoT2PVA5", {}, {}, nullptr, praxot2pva5::ModelDeviceData,
                                      praxot2pva5::InitialiseModel};
#elif defined(FUZZ_MODEL_OMBEKVA5)
    static const PluginModel model = {"FuzzOmbekVA5", {}, {}, nullptr, ombekva5::ModelDeviceData,
                                      ombekva5::InitialiseModel};
#elif defined(FUZZ_MODEL_QUILOPVA5)
    static const PluginModel model = {"FuzzQuiloPVA5", {}, {}, nullptr, quilopva5::ModelDeviceData,
                                      quilopva5::InitialiseModel};
#elif defined(FUZZ_MODEL_BEXLONTPVA5)
    static const PluginModel model = {"FuzzBexlonTPVA5", {}, {}, nullptr, bexlontpva5::ModelDeviceData,
                                      bexlontpva5::InitialiseModel};
#elif defined(FUZZ_MODEL_PRAXOWD)
    static const PluginModel model = {"FuzzPraxoWD", {}, {}, nullptr, praxowd::ModelDeviceData,
                                      praxowd::InitialiseModel};
#elif defined(FUZZ_MODEL_CIRNTV70)
    static const PluginModel model = {"FuzzCirnTV70", {}, {}, nullptr, cirntv70::ModelDeviceData,
                                      cirntv70::InitialiseModel};
#elif defined(FUZZ_MODEL_LURQV30)
    static const PluginModel model = {"FuzzLurqV30", {}, {}, nullptr, lurqv30::ModelDeviceData,
                                      lurqv30::InitialiseModel};
#elif defined(FUZZ_MODEL_ZOMILV50)
    static const PluginModel model = {"FuzzZomilV50", {}, {}, nullptr, zomilv50::ModelDeviceData,
                                      zomilv50::InitialiseModel};
#elif defined(FUZZ_MODEL_FLUVOT3V20)
    static const PluginModel model = {"FuzzFluvoT3V20", {}, {}, nullptr, fluvot3v20::ModelDeviceData,
                                      fluvot3v20::InitialiseModel};
#elif defined(FUZZ_MODEL_ZOMILV30)
    static const PluginModel model = {"FuzzZomilV30", {}, {}, nullptr, zomilv30::ModelDeviceData,
                                      zomilv30::InitialiseModel};
#elif defined(FUZZ_MODEL_LEVEL)
    // From here on the model comes complete from its own Model() function instead of being put
    // together here, so these builds run with whatever that model declares.
    const PluginModel& model = yvrel::Model();
#elif defined(FUZZ_MODEL_GUSKV61)
    const PluginModel& model = guskv61::Model();
#elif defined(FUZZ_MODEL_SOREB)
    const PluginModel& model = soreb::Model();
#elif defined(FUZZ_MODEL_TROMEK)
    const PluginModel& model = tromek::Model();
#elif defined(FUZZ_MODEL_TAVIK)
    const PluginModel& model = tavik::Model();
#else
    // With no macro defined both functions are null, so anything that calls them has to test the
    // pointer first, as the initialiser below does.
    static const PluginModel model = {"FuzzShared", {}, {}, nullptr, nullptr, nullptr};
#endif
    return model;
}

// libFuzzer calls this once, before the first input, so the tables are set up a single time and
// then shared by the inputs of the run. The look-up handed over answers each key with an empty
// string, which keeps the target free of files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // What code 168 sets up before the first reply, without a dictionary.
    pcore::InitDeviceTables([](const std::string&) { return std::string(); });
    if (const auto initialise = pcore::ThisPluginModel().initialise) initialise();
    return 0;
}

// One input is one command and one frame: the bytes 03 86 07 give command 3 and a frame of two
// bytes starting at 0x86. The frame is checked, decoded, and decoded again as a command step would
// if its delimiter has the top bit set, the HART mark of a long address (0x86 qualifies, 0x06 does
// not). Then the records are read back. No result is judged here, so a failure shows only as a
// crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    // An empty input still runs: the command reads as 0 and the frame is empty.
    const uint8_t command = in.U8();
    const std::string frame = in.Rest();
    // A reference to the global record set, not a copy. It outlives the input, so the records are
    // marked stale before anything is decoded into them.
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    d.MarkAllStale();
    // Points into frame, which must stay alive and unchanged until the last decoder call.
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
    // Whether the reply holds its layout, for no request and for the frame
    // itself taken as the request (its codes and sub-codes), and answers it.
    size_t sink = pcore::ReplyHoldsItsLayout(command, {}, bytes, frame.size(), d) +
                  pcore::ReplyHoldsItsLayout(command, {bytes, frame.size()}, bytes, frame.size(), d) +
                  pcore::ReplyAnswersRequest(command, {bytes, frame.size()}, bytes, frame.size(), d);
    // The answers of the checks above are only added up, never acted on, so a frame they turn
    // down, such as one cut short, still reaches the decoder.
    pcore::DecodeReplyFrame(command, bytes, frame.size(), d);
    // As a command step decodes it: the slot lists read for the codes asked.
    if (!frame.empty() && (bytes[0] & 0x80))
        sink += pcore::DecodeHartResponse(command, bytes, frame.size(), d, {bytes, frame.size()});
    // The numeric and date readers are called on each record whatever its kind, so a text record
    // is also asked for a float and a year.
    for (const pcore::HartVariable* v : d.AllVariables()) {
        sink += v->UInt();
        // Only the outcome of the comparison, 0 or 1, is added. Converting the float itself would
        // be undefined behaviour for a NaN or a value too large for size_t, and a reply can hold
        // any bit pattern.
        sink += static_cast<size_t>(v->Float() == 0.0f);
        sink += v->Date().year;
        // The cast gives null for a record of another kind, which skips it. The tests are separate
        // rather than chained, so a record matching more than one type goes through each of its
        // readers.
        if (auto* c = dynamic_cast<const pcore::HartChoiceVariable*>(v)) sink += c->FormatText().size();
        if (auto* t = dynamic_cast<const pcore::HartTextVariable*>(v)) sink += t->GetAnsiText().size();
#if defined(FUZZ_MODEL_OMBEKVA5) || defined(FUZZ_MODEL_BEXLONTPVA5)
        // Both builds use the type of the ombekva5 namespace. The BexlonTPVA5 build does not
        // include that model's device data header itself, so the type has to arrive through the
        // headers it does include.
        if (auto* n = dynamic_cast<const ombekva5::HartNumber64*>(v)) sink += static_cast<size_t>(n->Value64());
#endif
    }
#if defined(FUZZ_MODEL_FLUVOT3V20)
    // The unit lists follow the work mode a reply may have set.
    sink += static_cast<size_t>(fluvot3v20::BindPvUnitTables());
#endif
#if defined(FUZZ_MODEL_LEVEL) || defined(FUZZ_MODEL_GUSKV61)
    // The level pages show lengths in the range unit.
    sink += static_cast<size_t>(pcore2::ConvertMmToLengthUnit(static_cast<uint8_t>(pcore2::LevelData().PvRangeUnit.UInt()),
                                                               pcore2::LevelData().BottomOffset.Float()) > 0);
#endif
    sink += d.GainText().size();
    // The command byte doubles as an arbitrary code here and in the next call, so values from 0 to
    // 255 are tried without using up another input byte.
    sink += static_cast<size_t>(d.ExcitationMilliamps(static_cast<uint8_t>(command)) > 0);
    // Comes after the reads above, so the factor set for this code cannot affect them within the
    // same input.
    d.SetUnitFactorFromKpa(static_cast<uint8_t>(command));
    // The sum has no meaning of its own and may wrap, which is well defined for an unsigned type.
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
