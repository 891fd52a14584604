// A plug-in's request entry driven as the host drives it: a code with its
// input, a code addressed to a page {group, item}, and the initialisation
// of code 168 with the host's block (page position 30, 30, size ignored).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_types.h"

namespace e2e {

// A host callback that answers nothing (a library driven without a device).
inline int32_t NoHost(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) { return 0; }

// The title keys of a tree in block order: the group titles, then the item
// titles group by group.
inline std::vector<std::string> TreeTitleKeys(const std::vector<int>& items) {
    std::vector<std::string> keys;
    for (size_t g = 0; g < items.size(); ++g) keys.push_back(plat::SafeFormat("TREE_MENU_%d", static_cast<int>(g)));
    for (size_t g = 0; g < items.size(); ++g)
        for (int i = 0; i < items[g]; ++i)
            keys.push_back(plat::SafeFormat("TREE_MENU_%d_%d", static_cast<int>(g), i));
    return keys;
}

// The tree block code 1024 gives for these item counts and titles: the
// counts (u16), then each title in UTF-16LE with its terminating zero.
inline std::vector<uint8_t> TreeBlock(const std::vector<int>& items, const std::vector<std::string>& titles) {
    std::vector<uint8_t> b = {static_cast<uint8_t>(items.size()), 0};
    for (int n : items) b.insert(b.end(), {static_cast<uint8_t>(n), 0});
    for (const std::string& t : titles) {
        for (char16_t c : plat::Utf8ToUtf16(t))
            b.insert(b.end(), {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)});
        b.insert(b.end(), {0, 0});
    }
    return b;
}

class PluginEntryDriver {
protected:
    int32_t Code(int32_t code, void* in = nullptr, int32_t inLen = 0) const {
        return entry_(0, code, in, inLen, nullptr, 0, nullptr);
    }
    int32_t At(int32_t code, int group, int item) const {
        marbolt::PageAddress a{group, item};
        return Code(code, &a, 2);
    }
    int32_t InitWith(plat::HWND view, const std::u16string& dictName) const {
        marbolt::PluginInitBlock b{};
        b.hostWindow = view;
        b.x = b.y = 30;
        b.width = b.height = -1;
        std::copy(dictName.begin(), dictName.end(), b.dictName);
        return Code(marbolt::PluginInit, &b);
    }

    marbolt::PluginEntry entry_ = nullptr;
};

}  // namespace e2e
