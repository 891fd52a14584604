// The Darvex plug-in's readers of outside data: a register block's reply as
// the host hands it over (any result, length and bytes) stored into the
// records, and its dictionary file looked up key by key. Input: the block
// (one of the pages' blocks), the host's result and reply length, the reply
// bytes (128 at most), then the dictionary.
#include <array>
#include <cstring>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "fuzz_support.h"
#include "plugincore/host_link.h"
#include "plugincore/plugin_interface.h"

// The framework's entry needs the model; the readers here use none of it.
const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FuzzDarvex", {}, {}, nullptr};
    return model;
}

namespace {

struct Block {
    uint16_t start;
    int32_t count;
};
// The blocks the pages read; every one lies inside the table, so a walk
// never meets a register it lacks (which would open a box).
constexpr std::array<Block, 16> kBlocks = {{{0x202C, 8}, {0x2052, 12}, {0x2028, 6}, {0x2003, 14}, {0x2055, 2},
                                            {0x2048, 20}, {0x2050, 4}, {0x200A, 16}, {0x2030, 16}, {0x2026, 2},
                                            {0x2012, 20}, {0x201C, 20}, {0x202D, 2}, {0x4000, 20}, {0x4016, 8},
                                            {0x400E, 4}}};

int32_t g_Result = 1;
int32_t g_Length = 0;
std::string g_Reply;

int32_t Host(int32_t, int32_t code, void*, int32_t, void* out, int32_t outMax, int32_t* outLen) {
    if (code != marbolt::HostModbusRead) return 0;
    const size_t n = std::min<size_t>(g_Reply.size(), static_cast<size_t>(outMax));
    std::memcpy(out, g_Reply.data(), n);
    *outLen = g_Length;
    return g_Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const Block block = kBlocks[in.U8() % kBlocks.size()];
    g_Result = in.U8() % 3;
    g_Length = static_cast<int8_t>(in.U8());
    g_Reply = in.Take(in.U8() % 129);
    pcore::g_HostCallback = Host;
    darvex::ResetVariables();
    const int32_t r = darvex::ReadModbusRegisters(3, block.start, block.count);
    if (r != 1 && darvex::Var(block.start).value != 0) fuzz::Finding("a failed read stored a value");

    // The dictionary: its language type stays one the lookup knows (another
    // one opens boxes).
    std::string dict = in.Rest();
    for (size_t at = dict.find("TYPE"); at != std::string::npos; at = dict.find("TYPE", at)) dict[at + 3] = 'X';
    darvex::g_DictPath = fuzz::WriteFile("Dict/Darvex.dct", "[TYPE]\nLANGUAGE=EN\n" + dict);
    size_t sink = 0;
    for (const std::string& key : fuzz::NamesIn(dict).keys) sink += darvex::GetDictText(key).size();
    sink += darvex::FixedText("仪表类型").size();
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
