// The PraxoS3VB0 clone file: its 1100-byte record and sum in exactly 1104
// bytes (the record's fields: tests/praxot3/family_clone_records_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugincore/clone/clone_record.h"
#include "praxos3vb0/clone_page.h"
#include "praxot4/clone_page.h"

namespace {

using pcore::CloneFileStatus;

TEST(S3CloneRecord, TheFileIsTheRecordAndItsSumAndNothingElseOpens) {
    pcore::CloneRecord r(praxos3vb0::kCloneLayout);
    // Every seventh byte gets a value from 0x80 to 0xE0. With the top bit set, a sum over signed
    // bytes would come out different.
    for (int i = 0; i < 1100; i += 7) r.SetU8(i, static_cast<uint8_t>(0x80 + i % 97));
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 26, 9, 8, 7});
    ASSERT_EQ(image.size(), 1104u);
    uint32_t sum = 0;
    for (size_t i = 0; i < 1100; ++i) sum += static_cast<uint8_t>(image[i]);
    // The sum is stored low byte first. The top byte is widened to unsigned before its shift,
    // since 0x80 or more shifted by 24 does not fit an int.
    EXPECT_EQ(static_cast<uint8_t>(image[1100]) | static_cast<uint8_t>(image[1101]) << 8 |
                  static_cast<uint8_t>(image[1102]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(image[1103])) << 24,
              sum);
    pcore::CloneRecord loaded(praxos3vb0::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), std::vector<uint8_t>(image.begin(), image.begin() + 1100));

    // A PraxoT4 file, whatever its sum, is another model's.
    pcore::CloneRecord t4(praxot4::kCloneLayout);
    const std::string t4Image = pcore::CloneFileImage(t4, {2026, 12, 26, 9, 8, 7});
    pcore::CloneRecord kept(praxos3vb0::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(t4Image, kept), CloneFileStatus::WrongLength);
    std::string changed = image;
    // One flipped bit moves the sum by 16 and keeps the length, so only the sum check can refuse
    // it.
    changed[500] ^= 0x10;
    EXPECT_EQ(pcore::ParseCloneFile(changed, kept), CloneFileStatus::BadSum);
    // Both refused files were parsed into this record, and it still holds only zeros.
    EXPECT_EQ(kept.Bytes(), std::vector<uint8_t>(1100, 0));
}

}  // namespace
