// The clone record and its ".cf7" file: the byte positions of the format,
// the sum that guards it, and files that must not load (short, empty,
// corrupt) leaving the record in memory as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/temp_dir.h"
#include "plugincore/clone/clone_record.h"

namespace {

using pcore::CloneFileStatus;
using pcore::CloneRecord;
using pcore::CloneRecordLayout;
using pcore::kPraxoPCloneLayout;

constexpr pcore::CloneSaveTime kSaved{2024, 5, 6, 10, 20, 30};

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

TEST(CloneFile, AllZeroRecordIsTimeZerosAndZeroSum) {
    CloneRecord r(kPraxoPCloneLayout);
    const std::string image = pcore::CloneFileImage(r, kSaved);
    ASSERT_EQ(image.size(), 1311u);
    EXPECT_EQ(image.substr(0, 7), Bytes({0x07, 0xE8, 0x05, 0x06, 0x0A, 0x14, 0x1E}));
    EXPECT_EQ(image.substr(7), std::string(1304, '\0'));
}

TEST(CloneFile, FieldsAreLittleEndianAtTheirOffsetsAndSummed) {
    CloneRecord r(kPraxoPCloneLayout);
    const CloneRecordLayout& l = r.Layout();
    r.SetU16(l.deviceType, 0x60A1);
    r.SetU32(l.deviceId, 0x0A1B2C);
    r.SetF32(l.upperRangeValue, 100.0f);  // 0x42C80000
    r.SetU8(l.constructionExtra + 1, 0xFF);
    const std::string image = pcore::CloneFileImage(r, kSaved);
    EXPECT_EQ(image.substr(7 + 12, 2), Bytes({0xA1, 0x60}));
    EXPECT_EQ(image.substr(7 + 16, 4), Bytes({0x2C, 0x1B, 0x0A, 0x00}));
    EXPECT_EQ(image.substr(7 + 32, 4), Bytes({0x00, 0x00, 0xC8, 0x42}));
    EXPECT_EQ(static_cast<uint8_t>(image[7 + 1298]), 0xFF);
    const uint32_t sum = 0xA1 + 0x60 + 0x2C + 0x1B + 0x0A + 0xC8 + 0x42 + 0xFF;
    EXPECT_EQ(r.Sum(), sum);
    EXPECT_EQ(image.substr(1307), Bytes({static_cast<int>(sum & 0xFF), static_cast<int>(sum >> 8), 0, 0}));
    // Accessors never reach past the record, nor fields it does not have.
    EXPECT_EQ(r.U32(1298), 0u);
    r.SetU32(1298, 0xFFFFFFFF);
    r.SetU8(-1, 7);
    EXPECT_EQ(r.Sum(), sum);
}

TEST(CloneFile, TheSumIsTheOnlyCheckOfAFile) {
    CloneRecord source(kPraxoPCloneLayout);
    source.SetU8(source.Layout().groupSelected, 1);
    source.SetU8(source.Layout().rangeUnit, 12);
    const std::string good = pcore::CloneFileImage(source, kSaved);

    CloneRecord loaded(kPraxoPCloneLayout);
    ASSERT_EQ(pcore::ParseCloneFile(good, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), source.Bytes());
    // Bytes after the sum do not matter.
    EXPECT_EQ(pcore::ParseCloneFile(good + "trailing", loaded), CloneFileStatus::Loaded);

    // One record byte up and the sum up by one still loads ...
    std::string bumped = good;
    bumped[7 + 29] = 13;
    bumped[1307] = static_cast<char>(static_cast<uint8_t>(bumped[1307]) + 1);
    ASSERT_EQ(pcore::ParseCloneFile(bumped, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.U8(29), 13);

    // ... the byte alone does not, and the record keeps what it held.
    std::string corrupt = good;
    corrupt[7 + 29] = 14;
    EXPECT_EQ(pcore::ParseCloneFile(corrupt, loaded), CloneFileStatus::BadSum);
    EXPECT_EQ(loaded.U8(29), 13);
}

TEST(CloneFile, ShortAndEmptyFilesAreRefusedAndChangeNothing) {
    CloneRecord kept(kPraxoPCloneLayout);
    kept.SetU8(29, 12);
    const std::vector<uint8_t> before = kept.Bytes();
    CloneRecord zero(kPraxoPCloneLayout);
    const std::string full = pcore::CloneFileImage(zero, kSaved);
    for (size_t n : {size_t{0}, size_t{7}, size_t{1307}, size_t{1310}}) {
        EXPECT_EQ(pcore::ParseCloneFile(full.substr(0, n), kept), CloneFileStatus::TooShort) << n;
        EXPECT_EQ(kept.Bytes(), before) << n;
    }
}

TEST(CloneFile, ARecordThatHoldsItsSaveTimeSumsItAndHasNoHeader) {
    // The form of the later models: the time in bytes 0-6 of the record.
    CloneRecordLayout l;
    l.size = 1284;
    l.saveTime = 0;
    l.groupSelected = 7;
    EXPECT_EQ(l.FileSize(), 1288);
    CloneRecord r(l);
    r.SetU8(l.groupSelected + 9, 1);
    EXPECT_TRUE(r.GroupSelected(9));
    const std::string image = pcore::CloneFileImage(r, kSaved);
    ASSERT_EQ(image.size(), 1288u);
    // A little-endian record holds the year low byte first.
    EXPECT_EQ(image.substr(0, 7), Bytes({0xE8, 0x07, 0x05, 0x06, 0x0A, 0x14, 0x1E}));
    const uint32_t sum = 0x07 + 0xE8 + 0x05 + 0x06 + 0x0A + 0x14 + 0x1E + 1;
    EXPECT_EQ(image.substr(1284), Bytes({static_cast<int>(sum & 0xFF), static_cast<int>(sum >> 8), 0, 0}));
    CloneRecord loaded(l);
    EXPECT_EQ(pcore::ParseCloneFile(image, loaded), CloneFileStatus::Loaded);
    EXPECT_EQ(loaded.Bytes(), r.Bytes());
    // A file of the 1300-byte form does not pass as this one.
    CloneRecord praxo(kPraxoPCloneLayout);
    praxo.SetU8(3, 1);
    EXPECT_EQ(pcore::ParseCloneFile(pcore::CloneFileImage(praxo, kSaved), loaded), CloneFileStatus::BadSum);
}

TEST(CloneFile, SavingReplacesAFileWholeOrNotAtAll) {
    TempDir dir;
    CloneRecord r(kPraxoPCloneLayout);
    r.SetU8(29, 12);
    const std::string path = dir.Path("unit.cf7");
    dir.Write("unit.cf7", std::string(5000, 'x'));  // longer than a clone file
    ASSERT_TRUE(pcore::SaveCloneFile(path, r, kSaved));
    const std::string written = dir.Read("unit.cf7");
    EXPECT_EQ(written, pcore::CloneFileImage(r, kSaved));
    CloneRecord back(kPraxoPCloneLayout);
    EXPECT_EQ(pcore::LoadCloneFile(path, back), CloneFileStatus::Loaded);
    EXPECT_EQ(back.U8(29), 12);

    // A folder that does not exist: nothing is written, no temporary left.
    EXPECT_FALSE(pcore::SaveCloneFile(dir.Path("missing/unit.cf7"), r, kSaved));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));
    EXPECT_EQ(pcore::LoadCloneFile(dir.Path("missing/unit.cf7"), back), CloneFileStatus::CannotOpen);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
