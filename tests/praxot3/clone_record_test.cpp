// The PraxoT3 clone file: exactly 1284 bytes with the save time inside the
// record, its sum, and the files it refuses (the record's fields:
// family_clone_records_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "plugincore/clone/clone_record.h"
#include "praxot3/clone_page.h"

namespace {

const pcore::CloneRecordLayout& L() { return praxot3::kCloneLayout; }

TEST(PraxoT3CloneRecord, TheSaveTimeStandsLittleEndianInTheRecord) {
    pcore::CloneRecord r(L());
    const std::string image = pcore::CloneFileImage(r, {2024, 3, 5, 14, 7, 9});
    ASSERT_EQ(image.size(), 1284u);
    EXPECT_EQ(image.substr(0, 7), std::string("\xE8\x07\x03\x05\x0E\x07\x09", 7));
    const uint32_t sum = 0xE8 + 0x07 + 0x03 + 0x05 + 0x0E + 0x07 + 0x09;
    ASSERT_EQ(sum, 0x115u);
    EXPECT_EQ(image.substr(1280), std::string("\x15\x01\x00\x00", 4));
}

TEST(PraxoT3CloneRecord, ARecordOfAllOnesSumsTo326400) {
    pcore::CloneRecord r(L());
    const std::vector<uint8_t> ones(1280, 0xFF);
    r.SetBytes(0, ones.data(), ones.size());
    EXPECT_EQ(r.Sum(), 326400u);
}

// Only a file of this model's length with its sum opens; every other file
// leaves the record in memory as it was.
TEST(PraxoT3CloneRecord, OnlyTheModelsLengthWithItsSumOpens) {
    using pcore::CloneFileStatus;
    pcore::CloneRecord r(L());
    r.SetU16(L().deviceType, 0x60B3);
    r.SetU8(L().groupSelected, 1);
    const std::string image = pcore::CloneFileImage(r, {2026, 12, 27, 6, 5, 4});
    pcore::CloneRecord loaded(L());
    ASSERT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());

    std::string lastFour = image;
    lastFour[1283] ^= 0x01;
    std::string recordByte = image;
    recordByte[40] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
        CloneFileStatus status;
    } refused[] = {
        {"the sum changed", lastFour, CloneFileStatus::BadSum},
        {"a record byte changed", recordByte, CloneFileStatus::BadSum},
        {"one byte short", image.substr(0, 1283), CloneFileStatus::TooShort},
        {"empty", std::string(), CloneFileStatus::TooShort},
        {"PraxoT4's length", image + std::string(4, '\0'), CloneFileStatus::WrongLength},
    };
    for (const auto& c : refused) {
        pcore::CloneRecord kept(L());
        kept.SetU8(20, 0xA6);
        EXPECT_EQ(pcore::ParseCloneFile(c.bytes, kept), c.status) << c.what;
        EXPECT_EQ(kept.Sum(), 0xA6u) << c.what;
    }
}

}  // namespace
