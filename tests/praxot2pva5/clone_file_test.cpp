// The newer clone file of PraxoT2PVA5: the title cut to 26 characters and
// the 17-character save time in UTF-16 ahead of the 1276-byte record and
// its sum, 1366 bytes; reading ignores title and time, refuses another
// length or sum and keeps the record it had.
#include <gtest/gtest.h>

#include "plugincore/clone/clone_record.h"
#include "praxot2pva5/clone_page.h"

using praxot2pva5::kCloneLayout;

namespace {

std::string Utf16(const std::string& ascii) {
    std::string s;
    for (char c : ascii) s += std::string{c, '\0'};
    return s;
}

pcore::CloneSaveTime March7() {
    pcore::CloneSaveTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 7;
    t.hour = 8;
    t.minute = 5;
    t.second = 59;
    return t;
}

}  // namespace

TEST(T2PVA5CloneFile, TitleTimeRecordAndSumInTheirPlaces) {
    pcore::CloneRecord r(kCloneLayout);
    for (int i = 0; i < kCloneLayout.size; ++i) r.SetU8(i, static_cast<uint8_t>(i * 7));
    const std::string f = pcore::CloneFileImage(r, March7());
    ASSERT_EQ(f.size(), 1366u);
    EXPECT_EQ(kCloneLayout.FileSize(), 1366);
    EXPECT_EQ(f.substr(0, 52), Utf16("QORVAT PraxoT2PVA5 Clone F"));
    EXPECT_EQ(f.substr(52, 34), Utf16("2024-03-07 08:05."));
    EXPECT_EQ(f.substr(86, 1276), std::string(r.Bytes().begin(), r.Bytes().end()));
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) stored = (stored << 8) | static_cast<uint8_t>(f[1362 + static_cast<size_t>(i)]);
    EXPECT_EQ(stored, r.Sum());

    // Read back: title and time are not looked at, the sum decides.
    std::string other = f;
    other[0] = 'X';
    other[60] = '9';
    pcore::CloneRecord back(kCloneLayout);
    EXPECT_EQ(pcore::ParseCloneFile(other, back), pcore::CloneFileStatus::Loaded);
    EXPECT_EQ(back.Bytes(), r.Bytes());

    struct Bad {
        const char* name;
        std::string bytes;
        pcore::CloneFileStatus status;
    };
    std::string byte = f;
    byte[86 + 600] ^= 0x10;
    std::string sum = f;
    sum[1365] ^= 0x01;
    const Bad bad[] = {{"record byte", byte, pcore::CloneFileStatus::BadSum},
                       {"sum byte", sum, pcore::CloneFileStatus::BadSum},
                       {"one byte more", f + '\0', pcore::CloneFileStatus::WrongLength},
                       {"one byte less", f.substr(0, 1365), pcore::CloneFileStatus::TooShort},
                       {"empty", "", pcore::CloneFileStatus::TooShort}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(pcore::ParseCloneFile(b.bytes, back), b.status);
        EXPECT_EQ(back.Bytes(), r.Bytes());
    }
}

TEST(T2PVA5CloneFile, TheRecordLayoutFitsItsTablesInto1276Bytes) {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    EXPECT_EQ(l.size, 1276);
    // The compensation table: 272 to 1083, the cells 60 bytes a row.
    EXPECT_EQ(l.presCollected + 4 * l.tempPoints * l.presPoints, 1084);
    EXPECT_EQ(l.presPoints * 4, 60);
    EXPECT_EQ(l.lineTrimReference + 4 * l.lineTrimPoints, 272);
    EXPECT_EQ(l.userTrimSecond + 4 * l.userTrimPoints, l.sensorGain);
    EXPECT_EQ(l.constructionExtra + 2, 1273);
    EXPECT_EQ(praxot2pva5::kCloneExtraFields.tempFactorA, 1084);
    EXPECT_EQ(praxot2pva5::kCloneModel.layout, &kCloneLayout);
    EXPECT_STREQ(praxot2pva5::kCloneModel.configSection, "PraxoP_CONFIG");
}
