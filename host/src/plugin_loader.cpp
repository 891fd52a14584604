/*
 * Ties the program to the plug-in library of the connected device: a section key built from the
 * identity words selects an entry in the protocol's link file, and the library named there is
 * loaded and driven through one entry function with numeric codes. The state lives in Global():
 * names, paths, the library and the entry pointer. LoadDevicePlugin comes first; then
 * ReadPluginTreeMenu fetches the page tree and ForwardTreeSelection switches pages. The entry is
 * set, cleared and called under the plug-in lock, and cleared before its library is freed.
 */
#include "plugin_loader.h"

#include <marbolt/plugin_abi.h>
#include <platform/paths.h>
#include <platform/text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_callback.h"
#include "host_config.h"
#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"

namespace host {

namespace {

// Every call of the plug-in entry runs under the plug-in lock.
class PluginLockGuard {
public:
    PluginLockGuard() { Global().pluginLock.Lock(); }
    ~PluginLockGuard() { Global().pluginLock.Unlock(); }
    PluginLockGuard(const PluginLockGuard&) = delete;
    PluginLockGuard& operator=(const PluginLockGuard&) = delete;
};

// The caller must hold the plug-in lock. Use this instead of Call when several codes have to run
// without another thread's call in between. With no entry set it does nothing and returns 0.
int32_t CallLocked(int32_t code, void* in = nullptr, int32_t inLen = 0) {
    marbolt::PluginEntry e = Global().entry.load();
    return e ? e(0, code, in, inLen, nullptr, 0, nullptr) : 0;
}

int32_t Call(int32_t code, void* in = nullptr, int32_t inLen = 0) {
    PluginLockGuard lock;
    return CallLocked(code, in, inLen);
}

void ForgetPlugin() {
    CMyGlobal& g = Global();
    g.sectionKey.clear();
    g.libraryName.clear();
    g.modelName.clear();
    g.dictName.clear();
    g.libraryPath.clear();
    {
        // Taking the lock waits for a call still running in the plug-in, so the library is not
        // freed under it.
        PluginLockGuard lock;
        g.entry = nullptr;
    }
    g.library.Free();
}

}  // namespace

// Identity words 0x26, 6, 5, 2 give "0026000605" and then "02". If the section named by the first
// ten digits has a SOFTVERSION of "new", in whatever case or padding, guardedRevision[3] takes the
// place of the fourth word.
std::string HartLinkSection() {
    CMyGlobal& g = Global();
    const std::string pre = plat::SafeFormat("%04X%04X%02X", g.identity[0], g.identity[1], g.identity[2]);
    const std::string soft = plat::ToUpper(plat::Trim(ReadIniString(pre, "SOFTVERSION", g.hartLinkFile)));
    const unsigned fourth = soft == "NEW" ? g.hart.guardedRevision[3] : g.identity[3];
    return pre + plat::SafeFormat("%02X", fourth);
}

// The third identity word is left out: words 1, 0x20, 7, 3 give "0001-0020-0003".
std::string ModbusLinkSection() {
    CMyGlobal& g = Global();
    return plat::SafeFormat("%04X-%04X-%04X", g.identity[0], g.identity[1], g.identity[3]);
}

LinkEntry ReadLinkEntry(const std::string& file, const std::string& section, const std::string& language) {
    return {ReadIniString(section, language + "-DLL", file), ReadIniString(section, "NAME", file),
            ReadIniString(section, language + "-DICT", file)};
}

int LoadDevicePlugin() {
    CMyGlobal& g = Global();
    // The previous plug-in goes first, so a failure further down does not leave another device's
    // library in use.
    if (g.library.IsLoaded() || g.entry.load()) ForgetPlugin();

    const std::string protocol = g.serialPort.Protocol();
    std::string file, folder;
    if (protocol == kProtocolModbus) {
        g.sectionKey = ModbusLinkSection();
        file = g.modbusLinkFile;
        folder = "Driver\\00000002\\";
    } else if (protocol == kProtocolHart) {
        g.sectionKey = HartLinkSection();
        file = g.hartLinkFile;
        folder = "Driver\\00000001\\";
    } else {
        return 0;
    }
    LinkEntry entry = ReadLinkEntry(file, g.sectionKey, Dictionary().LanguageCode());
    // A HART device whose section names no library for the language gets
    // the one the file names for every other device.
    if (protocol == kProtocolHart && entry.library.empty())
        entry = ReadLinkEntry(file, kDefaultLinkSection, Dictionary().LanguageCode());
    g.libraryName = std::move(entry.library);
    g.modelName = std::move(entry.model);
    g.dictName = std::move(entry.dict);
    // The names are matched case-insensitively against the files present.
    g.libraryPath = g.programFolder + plat::ToLower(folder + g.libraryName);
    g.dictPath = g.programFolder + plat::ToLower("Dict\\" + g.dictName);
    if (g.libraryName.empty()) {
        std::fprintf(stderr, "plug-in: no library for device %s in %s\n", g.sectionKey.c_str(),
                     plat::ResolvePath(file).c_str());
        return 0;
    }
    // The link file names files of the driver and dictionary folders; a
    // name that leads elsewhere loads nothing.
    for (const auto& [kind, name] : {std::pair{"library", &g.libraryName}, std::pair{"dictionary", &g.dictName}}) {
        // Only the dictionary name can be empty here, as an empty library name has already
        // returned; a plug-in without a dictionary still loads.
        if (name->empty() || plat::IsPlainFileName(*name)) continue;
        std::fprintf(stderr, "plug-in: the %s \"%s\" of device %s in %s is not a file name; refused\n", kind,
                     name->c_str(), g.sectionKey.c_str(), plat::ResolvePath(file).c_str());
        return 0;
    }
    if (!g.library.Load(g.libraryPath, marbolt::kPluginEntryName)) {
        std::fprintf(stderr, "plug-in: cannot load %s: %s\n", g.libraryPath.c_str(), g.library.LastError().c_str());
        return 0;
    }

    // Held to the end of the function, so no other thread's call gets in between setting the entry
    // and finishing the initialisation.
    PluginLockGuard lock;
    auto fn = reinterpret_cast<marbolt::PluginEntry>(g.library.Resolve(marbolt::kPluginEntryName));
    if (!fn) {
        std::fprintf(stderr, "plug-in: %s has no %s\n", plat::ResolvePath(g.libraryPath).c_str(), marbolt::kPluginEntryName);
        return 0;
    }
    g.entry = fn;
    // The callback is handed over before the probe, so the plug-in has it from its first working
    // call on.
    fn(0, marbolt::PluginSetHostCallback, reinterpret_cast<void*>(&DispatchHostCallback), 0, nullptr, 0, nullptr);
    int32_t result = fn(0, marbolt::PluginProbe, nullptr, 0, nullptr, 0, nullptr);
    // Only a probe result of 1 leads to initialisation, whose result is then returned. Otherwise
    // the probe's own result goes back, and the library and entry stay in place.
    if (result == 1) {
        marbolt::PluginInitBlock block{};
        block.hostWindow = Ui().ViewWindowHandle();
        block.x = 30;
        block.y = 30;
        block.width = -1;
        block.height = -1;
        const std::u16string name = plat::Utf8ToUtf16(g.dictName);
        std::copy_n(name.begin(), std::min<size_t>(name.size(), 499), block.dictName);
        result = fn(0, marbolt::PluginInit, &block, 0, nullptr, 0, nullptr);
    }
    SetTitleSuffix(plat::SafeFormat(" - [ Model: %s ]", g.modelName));
    return result;
}

// The block is a run of 16-bit little-endian words: the group count, one item count per group, the
// zero-terminated group titles, then the item titles group by group. The tables are reset first,
// so nothing of an earlier tree remains.
void ParseTreeMenu(const std::vector<uint8_t>& block) {
    HostMenuTables& m = Global().menu;
    m = HostMenuTables{};
    size_t pos = 0;
    // Past the end it yields 0, which reads as a zero count or ends a title, so a short block
    // cannot make the loops run on.
    auto next = [&]() -> uint16_t {
        if (pos + 2 > block.size()) {
            pos = block.size();
            return 0;
        }
        uint16_t v = static_cast<uint16_t>(block[pos] | block[pos + 1] << 8);
        pos += 2;
        return v;
    };
    // Reads up to the terminator even when the title is too long to keep, so the next title starts
    // at the right word; 63 characters are kept.
    auto title = [&]() {
        std::u16string s;
        for (uint16_t c; (c = next()) != 0;)
            if (s.size() < 128) s.push_back(static_cast<char16_t>(c));
        if (s.size() > 63) s.resize(63);
        return s;
    };
    m.groupCount = next();
    const int groups = std::min<int>(m.groupCount, marbolt::kMaxTreeGroups);
    for (int i = 0; i < groups; ++i) m.itemCount[i] = next();
    for (int i = 0; i < groups; ++i) m.groupTitle[i] = title();
    for (int i = 0; i < groups; ++i) {
        const int items = std::min<int>(m.itemCount[i], marbolt::kMaxTreeItems);
        for (int k = 0; k < items; ++k) m.itemTitle[i][k] = title();
    }
}

// An unknown mode gives an empty text. In HART mode, identity words 0x26, 6, 5, 2 with a sixth
// word of 1 end the text in "(0026-0006-050201)"; the Modbus form shows the model name and the
// fifth and fourth words.
std::string TreeRootText() {
    CMyGlobal& g = Global();
    const std::string& mode = g.mode;
    const char* key = mode == "HART" ? "hart_dev" : mode == "ZELT" ? "zelt_dev" : mode == "RS485" ? "rs485_dev" : nullptr;
    if (!key) return "";
    const std::string text = GetDictText(key);
    const auto& w = g.identity;
    std::string root;
    if (mode != "HART" && g.serialPort.Protocol() == kProtocolModbus)
        root = plat::SafeFormat(" %s(%s-HW%04X-SW%04X)", text, g.modelName, w[4], w[3]);
    else
        root = plat::SafeFormat(" %s(%04X-%04X-%02X%02X%02X)", text, w[0], w[1], w[2], w[3], w[5]);
    return plat::CutChars(root, 255);
}

int ReadPluginTreeMenu() {
    // Zero-filled, so that with no plug-in loaded the block parses as a tree without groups.
    std::vector<uint8_t> block(8192, 0);
    Call(marbolt::PluginGetTreeMenu, block.data(), 1024);
    ParseTreeMenu(block);
    const std::string root = TreeRootText();
    Ui().Send(UiTarget::Frame, kMsgPaneRelay, kPaneFillTree, reinterpret_cast<intptr_t>(root.c_str()));
    return 1;
}

void UnloadDevicePlugin() {
    CMyGlobal& g = Global();
    // The pages are closed while the entry is still set; after it is cleared this call would do
    // nothing.
    Call(marbolt::PluginCloseAllPages);
    g.menu.groupCount = 0;
    // The entry is forgotten before its code is unmapped, so no caller can
    // reach a freed library.
    {
        PluginLockGuard lock;
        g.entry = nullptr;
    }
    g.library.Free();
}

void ForwardTreeSelection(int32_t itemData) {
    Ui().ScrollViewToTop();
    {
        PluginLockGuard lock;
        CallLocked(marbolt::PluginStopVisiblePages);
        CallLocked(marbolt::PluginHideAllPages);
    }
    if (itemData == marbolt::kTreeItemRoot) {
        Ui().Send(UiTarget::View, kMsgViewCommand, kViewShowHome, 0);
        return;
    }
    Ui().Send(UiTarget::View, kMsgViewCommand, kViewHideHome, 0);
    // The upper 16 bits give the first number and the lowest byte the second: 0x00020003 becomes 2
    // and 3.
    marbolt::PageAddress addr{itemData / 65536, itemData & 0xFF};
    // Stop and hide run again because the lock was free in between; now all four calls follow each
    // other under one lock.
    PluginLockGuard lock;
    CallLocked(marbolt::PluginStopVisiblePages);
    CallLocked(marbolt::PluginHideAllPages);
    CallLocked(marbolt::PluginShowPage, &addr, 2);
    CallLocked(marbolt::PluginEnterPage, &addr, 2);
}

int32_t ForwardPluginMessage(void* messageRecord) { return Call(marbolt::PluginPreTranslate, messageRecord); }

}  // namespace host
