// What the review pages of the level models share: their rows of a label
// and a value, the page's texts, and the identity values as the rows show
// them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/text.h"
#include "plugincore/hart_variables.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_base.h"

namespace pcore2 {

// A label control with its dictionary key, and the control of its value.
struct ReviewRow {
    int labelId;
    const char* key;
    int valueId;
};

// The texts of a review page: its title, the entry failure, resend, the
// save button and every row's label.
inline std::vector<pcore::DictLabel> ReviewLabels(std::span<const ReviewRow> rows, int saveId) {
    std::vector<pcore::DictLabel> labels = {{pcore::kIdPageTitle, "DIALOG13_TITLE", false},
                                            {pcore::kIdEntryFailedText, "enter_failed", false},
                                            {pcore::kIdReenterButton, "resend", false},
                                            {saveId, "DIALOG13_BUTTON_S0", false}};
    for (const ReviewRow& r : rows) labels.push_back({r.labelId, r.key, false});
    return labels;
}

// A version byte as "<high nibble>.<low nibble>".
inline std::string Nibbles(uint32_t v) {
    return plat::SafeFormat("%d.%d", static_cast<int>((v >> 4) & 0xF), static_cast<int>(v & 0xF));
}

// The first bytes of a packed-ASCII text, unpacked.
inline std::string Unpacked(const pcore::HartTextVariable& v, int bytes) {
    std::string out(static_cast<size_t>((bytes + 2) / 3 * 4), ' ');
    out.resize(static_cast<size_t>(pcore::UnpackPackedAscii(v.TextBytes(), out.data(), bytes)));
    return out;
}

}  // namespace pcore2
