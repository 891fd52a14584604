// A check of a model's clone record layout: every field (offset, length)
// covers its bytes once, inside the record, and what no field covers is
// exactly the record's reserved zero bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plugincore/clone/clone_record.h"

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

// The four bytes that close a fixed-length clone file: the sum of the
// record's bytes, little-endian.
inline std::string RecordSumBytes(const std::string& image, size_t record) {
    uint32_t sum = 0;
    for (size_t i = 0; i < record; ++i) sum += static_cast<uint8_t>(image.at(i));
    return std::string({char(sum & 0xFF), char(sum >> 8 & 0xFF), char(sum >> 16 & 0xFF), char(sum >> 24)});
}

// Opens bytes into a record holding one marked byte; the status. A file
// that is refused leaves the record as it was (checked here, for files
// that are all refused).
inline pcore::CloneFileStatus OpenIntoMarkedRecord(const pcore::CloneRecordLayout& layout, const std::string& bytes,
                                                   const char* what) {
    pcore::CloneRecord kept(layout);
    kept.SetU8(18, 0xD7);
    const pcore::CloneFileStatus status = pcore::ParseCloneFile(bytes, kept);
    EXPECT_EQ(kept.Sum(), 0xD7u) << what;
    return status;
}

}  // namespace pcore_test
