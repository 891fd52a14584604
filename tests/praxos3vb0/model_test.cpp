// The PraxoS3VB0 limits on PraxoT4's decoder and readers, and its page set:
// golden replies written by hand from the reply layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "praxos3vb0/line_trim_page.h"
#include "praxos3vb0/model.h"
#include "praxot4/device_data.h"

using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

class S3Decoder : public ::testing::Test {
protected:
    void SetUp() override {
        praxos3vb0::InitialiseModel();
        d.MarkAllStale();
        for (pcore::HartVariable* v : d.AllVariables()) v->status = 0;
    }
    void Decode(uint8_t command, const char* data) {
        const auto f = LongReply(command, Hex(data));
        pcore::DecodeHartResponse(command, f.data(), f.size(), d);
        pcore_test::ExpectAppendedBytesIgnored<praxot4::PraxoT4DeviceData>(command, Hex(data));
    }
    praxot4::PraxoT4DeviceData& d = praxot4::Data();
};

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0
TEST_F(S3Decoder, LinearisationPointsReachIndex20AndNoFurther) {
    Decode(201, "00 00 04 14 00 0C 41 20 00 00 0C 40 A0 00 00 00 00 00 00 00");
    EXPECT_EQ(ValidCount(d), 2);
    EXPECT_FLOAT_EQ(d.LineTrimCollected[20].Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.LineTrimReference[20].Float(), 5.0f);
    Decode(201, "00 00 04 15 00 0C 41 20 00 00 0C 40 A0 00 00 00 00 00 00 00");
    EXPECT_EQ(ValidCount(d), 2);
}

TEST_F(S3Decoder, UserTrimPointsReachIndex10AndNoFurther) {
    Decode(202, "05 0A 00 0C 41 20 00 00 0C 40 A0 00 00");
    EXPECT_FLOAT_EQ(d.UserTrimValueA[10].Float(), 10.0f);
    EXPECT_EQ(ValidCount(d), 2);
    Decode(202, "05 0B 00 0C 41 20 00 00 0C 40 A0 00 00");
    EXPECT_EQ(ValidCount(d), 2);
}

TEST_F(S3Decoder, TheLastPressureGroupKeepsTwoValues) {
    Decode(202, "0C 03 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00");
    EXPECT_FLOAT_EQ(d.TempCompPressureReference[9].Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.TempCompPressureReference[10].Float(), 5.0f);
    EXPECT_FALSE(d.TempCompPressureReference[11].IsValid());
    Decode(202, "0D 0A 03 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00");
    EXPECT_FLOAT_EQ(d.TempCompCell(10, 9).Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.TempCompCell(10, 10).Float(), 5.0f);
    EXPECT_FALSE(d.TempCompCell(10, 11).IsValid());
    EXPECT_EQ(ValidCount(d), 4);
    Decode(202, "0C 04 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00");  // no fifth group
    EXPECT_EQ(ValidCount(d), 4);
}

TEST_F(S3Decoder, SensorFrontEndRepliesStoreNothingButTheVersionBytesDo) {
    for (const char* reply : {"00 00 42 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                              "00 00 40 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                              "00 00 C0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"})
        Decode(201, reply);
    for (const char* reply : {"40 01 00", "41 01 00", "42 01 00", "44 01 FE", "C0 01 00"}) Decode(202, reply);
    EXPECT_EQ(ValidCount(d), 0);
    Decode(202, "FF 04 01 03 00 00 00 00 00");
    EXPECT_EQ(d.MakerVersion3.UInt(), 3u);
    Decode(202, "00 01 10");
    EXPECT_EQ(d.TrimFlags.UInt(), 1u);
}

// The row and cell readers bound each value by the grid, so the last group
// (columns 9 and 10) reads its two columns and a zero.
TEST_F(S3Decoder, RowAndCellReadersGiveTheLastTwoColumns) {
    Decode(15, "00 00 0C 42 C8 00 00 00 00 00 00 00 00 00 00 00 00 00");  // kPa
    Decode(202, "0C 03 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00");
    Decode(202, "0D 02 03 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00");
    Decode(202, "0D 02 02 0C 3F 80 00 00 0C 3F 80 00 00 0C 3F 80 00 00");
    EXPECT_EQ(pcore::GetTempTrimRowValues(9), (std::array<float, 3>{10.0f, 5.0f, 0.0f}));
    EXPECT_EQ(pcore::GetTempTrimCellValues(2, 9), (std::array<float, 3>{10.0f, 5.0f, 0.0f}));
    EXPECT_EQ(pcore::GetTempTrimCellValues(2, 8), (std::array<float, 3>{1.0f, 10.0f, 5.0f}));
    EXPECT_EQ(pcore::GetTempTrimCellValues(2, 10), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST(S3Model, FourteenPagesWithoutTheSensorConfiguration) {
    const auto pages = praxos3vb0::PageList();
    ASSERT_EQ(pages.size(), 14u);
    for (const pcore::PageEntry& e : pages) {
        EXPECT_NE(e.dialogId, 12056);
        EXPECT_NE(e.dialogId, 12079);
        EXPECT_FALSE(e.group == 0 && e.item != 0) << e.dialogId;
        if (e.dialogId == 12047) { EXPECT_NE(e.create, nullptr); }
    }
    const auto counts = praxos3vb0::TreeItemCounts();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 14);
    EXPECT_EQ(counts[0], 1);
    const plat::ModuleResources r = praxos3vb0::Resources();
    EXPECT_TRUE(std::none_of(r.dialogs.begin(), r.dialogs.end(),
                             [](const plat::DialogTemplate& t) { return t.id == 12056 || t.id == 12079; }));
    const pcore::MakerModelConfig m = praxos3vb0::MakerConfig();
    EXPECT_EQ(m.lineTrimMaxPoints, 21);
    EXPECT_EQ(m.userTrimWriteMaxPoints, 11);
    EXPECT_EQ(m.tempCompMaxTemperatures, 11);
    EXPECT_EQ(m.tempCompMaxPressures, 11);
}

}  // namespace

namespace {

TEST(S3LineTrimPage, TwentyOneRowsWithACollectKeyPerButton) {
    const pcore::PointTrimParams p = praxos3vb0::LineTrimParams();
    ASSERT_EQ(p.rows, 21);
    ASSERT_GE(p.collectIds.size(), 21u);
    EXPECT_EQ(p.collectedIds[20], 30155);
    EXPECT_EQ(p.referenceIds[20], 15021);
    EXPECT_EQ(p.collectIds[20], 17048);
    std::vector<std::string> keys;
    for (int id : p.collectIds)
        for (const pcore::DictText& t : p.texts)
            if (t.id == id) keys.push_back(t.key);
    ASSERT_EQ(keys.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(keys[static_cast<size_t>(i)], "LINE_DLG_BTN_S" + std::to_string(i + 3));
}

}  // namespace
