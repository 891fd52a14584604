// A plug-in for the loader tests: answers 175, 178, 168, 1024 and 135, and
// records every call so the test can see what the host sent.
#include <marbolt/plugin_abi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Call {
    int32_t code;
    int32_t inLen;
    std::vector<uint8_t> in;
};

std::vector<Call> g_calls;
marbolt::HostCallback g_host = nullptr;
int32_t g_probeResult = 1;
int32_t g_initResult = 1;
// Result of the host callback made from inside code 168 (comm state).
int32_t g_commStateSeen = 0;
std::u16string g_dictName;

void Put(std::vector<uint8_t>& b, const std::u16string& s) {
    for (char16_t c : s) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
}

std::vector<uint8_t> TreeBlock() {
    // Two groups: "Setup" with items "Basic", "Range"; "Info" with "Device".
    std::vector<uint8_t> b = {2, 0, 2, 0, 1, 0};
    Put(b, u"Setup");
    Put(b, u"Info");
    Put(b, u"Basic");
    Put(b, u"Range");
    Put(b, u"Device");
    return b;
}

}  // namespace

MARBOLT_EXPORT int32_t DataExchangeEx(int32_t, int32_t code, void* in, int32_t inLen, void*, int32_t, int32_t*) {
    Call c{code, inLen, {}};
    switch (code) {
    case marbolt::PluginSetHostCallback:
        g_host = reinterpret_cast<marbolt::HostCallback>(in);
        break;
    case marbolt::PluginProbe:
        g_calls.push_back(c);
        return g_probeResult;
    case marbolt::PluginInit: {
        auto* block = static_cast<marbolt::PluginInitBlock*>(in);
        c.in.assign(reinterpret_cast<uint8_t*>(block), reinterpret_cast<uint8_t*>(block) + sizeof *block);
        g_dictName = block->dictName;
        if (g_host) g_host(0, marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &g_commStateSeen);
        g_calls.push_back(c);
        return g_initResult;
    }
    case marbolt::PluginGetTreeMenu: {
        const auto b = TreeBlock();
        const size_t n = inLen < 0 ? 2048 : std::min<size_t>(static_cast<size_t>(inLen), 2048);
        std::memcpy(in, b.data(), std::min(n, b.size()));
        break;
    }
    case marbolt::PluginPreTranslate:
        // Like a plug-in without key handling: the message is not consumed.
        g_calls.push_back(c);
        return 0;
    case marbolt::PluginShowPage:
    case marbolt::PluginEnterPage:
        c.in.assign(static_cast<uint8_t*>(in), static_cast<uint8_t*>(in) + sizeof(marbolt::PageAddress));
        break;
    default:
        break;
    }
    g_calls.push_back(c);
    return 1;
}

// Test access (the test opens the same library again to reach these).
MARBOLT_EXPORT void TestPluginReset(int32_t probeResult, int32_t initResult) {
    g_calls.clear();
    g_host = nullptr;
    g_probeResult = probeResult;
    g_initResult = initResult;
    g_commStateSeen = 0;
    g_dictName.clear();
}
MARBOLT_EXPORT int32_t TestPluginCallCount() { return static_cast<int32_t>(g_calls.size()); }
MARBOLT_EXPORT int32_t TestPluginCallCode(int32_t i) { return g_calls.at(static_cast<size_t>(i)).code; }
MARBOLT_EXPORT const uint8_t* TestPluginCallInput(int32_t i, int32_t* size) {
    const auto& c = g_calls.at(static_cast<size_t>(i));
    *size = static_cast<int32_t>(c.in.size());
    return c.in.data();
}
MARBOLT_EXPORT marbolt::HostCallback TestPluginHostCallback() { return g_host; }
MARBOLT_EXPORT int32_t TestPluginCommStateSeen() { return g_commStateSeen; }
