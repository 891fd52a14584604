// The CirnTV60 clone page through the real program path: CirnTV60.so loaded
// by the host, simulated CirnTV60 transmitters exchanged on the line. The
// 544-byte record (CirnTV70's without the four currents), its file of
// exactly 548 bytes, the basic group without 155 and 189.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "cirntv70_device.h"
#include "cirntv_clone_fixture.h"
#include "marbolt/maker_values.h"
#include "models.h"

namespace pagee2e {
namespace {

namespace models = sim::models;

constexpr size_t kRecord = 544, kFile = 548;
constexpr size_t kDeviceId = 20, kVersion3 = 24, kCutoffValue = 144, kCutoffMode = 148, kTrimFlags = 149,
                 kAuxFlags = 150, kLineCount = 151, kTempCount = 272, kTempReference = 308, kFactors = 448,
                 kUserCount = 456, kOutputRate = 503, kExcitation = 504, kConstructionExtra = 539;
constexpr int kWrite = 3001, kOpenFile = 19047, kPath = 15004;

using filebytes::Byte;
using filebytes::Le32;
using filebytes::LeFloat;
std::string Comparable(std::string f) {
    return TableRecordComparable(std::move(f), {kRecord, kDeviceId, kAuxFlags, kFactors, kConstructionExtra});
}

class CirnTV60Clone : public CirnCloneFixture<sim::CirnTV60Device>, protected RecordSum<kRecord> {
protected:
    CirnTV60Clone() : CirnCloneFixture("CirnTV60") {}
    void ExpectNoCurrentCommand() {
        const std::vector<int> all = CommandsSince(0);
        EXPECT_EQ(std::count(all.begin(), all.end(), 155), 0);
        EXPECT_EQ(std::count(all.begin(), all.end(), 189), 0);
    }
};

TEST_P(CirnTV60Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    // The entry's read in 6 steps.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 6u);
    ui.Clear();
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    // CirnTV70's total less the currents' read.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 56u);
    EXPECT_EQ(Le32(source, kDeviceId), models::kCirnTV60DeviceId);
    EXPECT_EQ(Byte(source, kVersion3), models::kCirnTV60Version3);
    EXPECT_EQ(Byte(source, kTrimFlags), 0x7F);
    EXPECT_EQ(Byte(source, kAuxFlags), 0x90);
    EXPECT_EQ(Byte(source, kLineCount), 5);
    EXPECT_EQ(Byte(source, kTempCount), 8);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    EXPECT_EQ(Byte(source, kCutoffMode), 6);
    EXPECT_NE(LeFloat(source, kCutoffValue), 0.0f);
    EXPECT_EQ(Byte(source, kOutputRate), 90);
    EXPECT_EQ(Byte(source, kExcitation), 18);
    EXPECT_FLOAT_EQ(LeFloat(source, kTempReference + 4 * 7), 102.5f);
    // The file of this fixed device, byte by byte but for the save time.
    ExpectGoldenRecordFile(source, kRecord, "clone_cirntv60_trimmed.cf7");
    Screenshot(page, "cirntv60_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "CirnTV60Spare");
    Device([&](sim::CirnTV60Device& d) {
        EXPECT_EQ(d.identity.deviceId, models::kCirnTV60SpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.tempPointCount, 8);
        EXPECT_EQ(d.outputRate, 90);
        EXPECT_EQ(d.t4.cutoffMode, 6);
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0x10);
        return 0;
    });
    Screenshot(page, "cirntv60_clone_written");
    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kDeviceId), models::kCirnTV60SpareDeviceId);
    ExpectNoCurrentCommand();
}

// A CirnTV70 on the line refuses the record by its version byte; a CirnTV70
// file fails the sum check and leaves the record as it was.
TEST_P(CirnTV60Clone, ACirnTV70DeviceOrFileIsRefused) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);

    Exchange("CirnTV70");
    ASSERT_NO_FATAL_FAILURE(ExpectOtherIdentityRefused(page, models::kCirnTV70DeviceType, models::kCirnTV70Version3,
                                                       models::kCirnTV70DeviceType, models::kCirnTV60Version3));

    // A CirnTV70 file: 560 record bytes (the device type at 18) and their sum.
    std::string tv70File(564, '\0');
    tv70File[18] = static_cast<char>(models::kCirnTV70DeviceType & 0xFF);
    tv70File[19] = static_cast<char>(models::kCirnTV70DeviceType >> 8);
    tv70File[544] = 3;  // an installation option
    uint32_t sum = 0;
    for (size_t i = 0; i < 560; ++i) sum += static_cast<uint8_t>(tv70File[i]);
    for (size_t i = 0; i < 4; ++i) tv70File[560 + i] = static_cast<char>(sum >> (8 * i));
    folder.Write("CloneFiles/tv70.cf7", tv70File);
    folder.Write("CloneFiles/tv70cut.cf7", tv70File.substr(0, kFile));
    for (const char* name : {"tv70.cf7", "tv70cut.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_TRUE(Sent().empty());
    }
    ExpectNoCurrentCommand();
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV60Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
