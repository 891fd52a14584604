// A check of a model's clone record layout: every field (offset, length)
// covers its bytes once, inside the record, and what no field covers is
// exactly the record's reserved zero bytes.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <utility>
#include <vector>

namespace pcore_test {

inline void ExpectFieldsTileTheRecord(int size, std::span<const std::pair<int, int>> fields,
                                      const std::set<int>& reserved) {
    std::vector<int> owner(static_cast<size_t>(size), -1);
    for (size_t f = 0; f < fields.size(); ++f) {
        const auto [at, length] = fields[f];
        ASSERT_GE(at, 0) << f;
        ASSERT_LE(at + length, size) << f;
        for (int b = at; b < at + length; ++b) {
            EXPECT_EQ(owner[static_cast<size_t>(b)], -1) << "byte " << b << " of field " << f;
            owner[static_cast<size_t>(b)] = static_cast<int>(f);
        }
    }
    std::set<int> uncovered;
    for (int b = 0; b < size; ++b)
        if (owner[static_cast<size_t>(b)] < 0) uncovered.insert(b);
    EXPECT_EQ(uncovered, reserved);
}

}  // namespace pcore_test
