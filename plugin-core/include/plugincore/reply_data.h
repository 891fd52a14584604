// A bounded view of a reply's data bytes: every store checks that the whole
// field lies within what the reply's byte count holds, so a short reply
// never stores bytes left in the buffer by an earlier one. Model decoders
// store through it as the framework's decoder does.
//
// The view also keeps how far into the data its decoder looked: every field
// a decoder stores or tests (Has, At, the stores) is part of the command's
// layout, so a reply whose data end before the farthest of them is short:
// the transaction failed, whatever its response code said (Whole). A loop
// over a variable number of entries asks Holds, which is no part of the
// layout.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "plugincore/hart_variables.h"

namespace pcore::detail {

struct ReplyData {
    const uint8_t* p = nullptr;
    size_t n = 0;
    // The data length the decoder's layout asked for so far.
    mutable size_t needed = 0;
    // The request's data bytes where the decoder is given them (a command
    // step); empty where it is not.
    std::span<const uint8_t> request{};

    bool Holds(size_t off, size_t len) const { return off <= n && len <= n - off; }
    bool Has(size_t off, size_t len) const {
        needed = std::max(needed, off > std::numeric_limits<size_t>::max() - len ? off : off + len);
        return Holds(off, len);
    }
    uint8_t At(size_t off) const { return Has(off, 1) ? p[off] : 0; }
    // The reply lacks what its layout holds in another way than a field
    // (an entry list of the wrong length).
    void MarkShort() const { needed = std::numeric_limits<size_t>::max(); }
    // Whether the data held every field the decoder looked for.
    bool Whole() const { return needed <= n; }
    // The slots of a list with one slot per code of the request (command
    // 33's device variables): those asked for, or where the request is not
    // known every whole slot the data hold; at most `most`. A slot past
    // them is no part of the layout.
    size_t SlotsAsked(size_t slotSize, size_t most = std::numeric_limits<size_t>::max()) const {
        return std::min(request.empty() ? n / slotSize : request.size(), most);
    }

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
