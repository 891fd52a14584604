// The PraxoT2V0B clone record: its 612 bytes and the file of 616 (the
// record's fields: tests/praxot3/family_clone_records_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "plugincore/clone/clone_record.h"
#include "praxot2v0b/clone_page.h"

namespace {

TEST(PraxoT2V0BCloneRecord, OnlyTheModelsLengthWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(praxot2v0b::kCloneLayout);
    r.SetU16(praxot2v0b::kCloneLayout.deviceType, 0x60A6);
    r.SetU8(praxot2v0b::kCloneLcdUnitFields.codes, 12);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 26, 9, 8, 7});
    ASSERT_EQ(image.size(), 616u);
    // The file starts with the year, low byte first: 2026 is 0x07EA, stored as EA 07.
    EXPECT_EQ(static_cast<uint8_t>(image[0]) | static_cast<uint8_t>(image[1]) << 8, 2026);
    pcore::CloneRecord loaded(praxot2v0b::kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    std::string changed = image;
    // Byte 600 lies in an unset part of the record and was 0, so the length stays right and just
    // the sum no longer matches.
    changed[600] = 1;
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } refused[] = {
        {"a record byte changed", changed, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 615), CloneFileStatus::TooShort},
        {"PraxoT4's length", image + std::string(1288 - 616, '\0'), CloneFileStatus::WrongLength},
    };
    for (const auto& c : refused) {
        // Each refused file is parsed into a new record marked with 0xA6, to show that a refusal
        // leaves the target untouched.
        pcore::CloneRecord kept(praxot2v0b::kCloneLayout);
        kept.SetU8(20, 0xA6);
        EXPECT_EQ(pcore::ParseCloneFile(c.bytes, kept), c.status) << c.what;
        EXPECT_EQ(kept.U8(20), 0xA6) << c.what;
        // A new record is all zeros, so a sum of 0xA6 means that no byte besides the marked one
        // has changed.
        EXPECT_EQ(kept.Sum(), 0xA6u) << c.what;
    }
}

}  // namespace
