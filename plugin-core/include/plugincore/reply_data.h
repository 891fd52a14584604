// A bounded view of a reply's data bytes: every store checks that the whole
// field lies within what the reply's byte count holds, so a short reply
// never stores bytes left in the buffer by an earlier one. Model decoders
// store through it as the framework's decoder does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "plugincore/hart_variables.h"

namespace pcore::detail {

struct ReplyData {
    const uint8_t* p = nullptr;
    size_t n = 0;

    bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    uint8_t At(size_t off) const { return Has(off, 1) ? p[off] : 0; }

    void Number(HartVariable& v, size_t off) const {
        if (Has(off, static_cast<size_t>(std::clamp<int32_t>(v.size, 1, 4)))) v.SetFromBytes(p + off);
    }
    void Float(HartVariable& v, size_t off) const {
        if (Has(off, 4)) v.SetFloat(p + off);
    }
    void Date(HartVariable& v, size_t off) const {
        if (Has(off, 3)) v.SetDate(p + off);
    }
    void Text(HartTextVariable& v, size_t off) const {
        if (Has(off, static_cast<size_t>(std::clamp<int32_t>(v.size, 1, kVariableTextSize)))) v.SetText(p + off);
    }
};

}  // namespace pcore::detail
