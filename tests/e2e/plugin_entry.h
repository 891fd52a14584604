// A plug-in's request entry driven as the host drives it: a code with its
// input, a code addressed to a page {group, item}, and the initialisation
// of code 168 with the host's block (page position 30, 30, size ignored).
#pragma once

#include <algorithm>
#include <string>

#include "marbolt/plugin_abi.h"
#include "platform/ui_types.h"

namespace e2e {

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
