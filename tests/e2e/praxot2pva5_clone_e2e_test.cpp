// The PraxoT2PVA5 clone page through the real program path: PraxoT2PVA5.so
// loaded by the host, talking over a pseudo-terminal to a simulated
// PraxoT2PVA5 with every trim applied and its tables full. The clone file
// is the newer form: a UTF-16 title and save time, the 1276-byte record,
// the sum; 1366 bytes exactly.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "clone_e2e_fixture.h"
#include "models.h"
#include "praxot2pva5_device.h"

namespace pagee2e {
namespace {

constexpr size_t kHeader = CloneFileV2::kHeader, kRecord = 1276, kFile = 1366;
constexpr int kWrite = 3001, kOpenFile = 19047, kPath = 15004;

class PraxoT2PVA5Clone : public TrimmedCloneFixture, protected CloneFileV2 {
protected:
    PraxoT2PVA5Clone() : TrimmedCloneFixture("PraxoT2PVA5") {}
    template <class F>
    auto PVA5(F&& f) {
        return DeviceAs<sim::PraxoT2PVA5Device>(std::forward<F>(f));
    }
    static constexpr CloneFileV2View kView{kRecord};
    static uint32_t Sum(const std::string& f) { return kView.Sum(f); }
    // The record without what belongs to the unit and what no step writes
    // back: the device id, the sensor limits, the temperature factors and
    // the construction codes.
    static std::string Comparable(const std::string& f) {
        return kView.Masked(f, {{16, 4}, {96, 8}, {1084, 8}, {1260, 13}});
    }
};

// The trimmed unit read and saved, the file opened and written into a
// spare of other settings: the spare reads back the same record. The range
// group sends no sensor limits and the information group neither the long
// tag nor the construction codes; the read asks for no long tag either.
TEST_P(PraxoT2PVA5Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = Open(6, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string source = ReadAndSave(page, "source");
    // The information group reads 128, 12, 13 and 16: the record keeps no
    // long tag.
    const std::vector<int> read = Sent();
    EXPECT_EQ(std::count(read.begin(), read.end(), 20), 0);
    EXPECT_EQ(std::count(read.begin(), read.end(), 16), 1);
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName,
              "PraxoT2PVA5_" + std::to_string(sim::models::kPraxoT2PVA5DeviceId));
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(source.substr(0, 52), Utf16("QORVAT PraxoT2PVA5 Clone F"));
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char day[16];
    std::strftime(day, sizeof(day), "%Y-%m-%d ", &tm);
    EXPECT_EQ(source.substr(52, 22), Utf16(day));
    EXPECT_EQ(source.substr(84, 2), Utf16("."));
    EXPECT_EQ(Le32(source, kHeader + kRecord), Sum(source));
    // The record where its layout puts each field.
    EXPECT_EQ(std::string(source.begin() + kHeader, source.begin() + kHeader + 10), std::string(10, '\1'));
    EXPECT_EQ(Byte(source, 12) | Byte(source, 13) << 8, sim::models::kPraxoT2PVA5DeviceType);
    EXPECT_EQ(Byte(source, 20), sim::models::kPraxoT2PVA5Version3);
    EXPECT_EQ(Byte(source, 146), 0x7F);
    EXPECT_EQ(Byte(source, 148), 15);
    const auto m = PVA5([](sim::PraxoT2PVA5Device& d) { return d.maker; });
    const auto factors = PVA5([](sim::PraxoT2PVA5Device& d) { return d.pva5; });
    EXPECT_FLOAT_EQ(LeFloat(source, 152 + 4 * 14), m.line[14].first);
    EXPECT_FLOAT_EQ(LeFloat(source, 212 + 4 * 14), m.line[14].second);
    EXPECT_EQ(Byte(source, 272), 11);
    EXPECT_EQ(Byte(source, 273), 15);
    EXPECT_FLOAT_EQ(LeFloat(source, 424 + 60 * 10 + 4 * 14), m.cells[10][14]);
    EXPECT_FLOAT_EQ(LeFloat(source, 1084), factors.factorA);
    EXPECT_FLOAT_EQ(LeFloat(source, 1088), factors.factorB);
    EXPECT_FLOAT_EQ(LeFloat(source, 1156 + 4 * 14), m.user[14].second);
    EXPECT_EQ(Byte(source, 1216), m.gainCode);
    EXPECT_EQ(Byte(source, 1219), m.excitationCode);
    EXPECT_FLOAT_EQ(LeFloat(source, 1236), m.zeroShift);
    EXPECT_EQ(source.substr(kHeader + 1240, 6), std::string(m.customUnitText.begin(), m.customUnitText.end()));
    EXPECT_EQ(Byte(source, 1272), m.installOptions[12]);
    // The file of this fixed device, byte by byte but for the save time.
    ExpectGolden(source, "clone_praxot2pva5_trimmed.cf7");
    Screenshot(page, "praxot2pva5_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "PraxoT2PVA5Spare");
    const std::vector<int> sent = Sent();
    for (int absent : {132, 22, 129}) EXPECT_EQ(std::count(sent.begin(), sent.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 49), 1);
    Screenshot(page, "praxot2pva5_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kHeader + 16), sim::models::kPraxoT2PVA5SpareDeviceId);
}

// A file with one record byte changed, or of another length, is refused
// with the path, leaves the page's record as it was and sends nothing; a
// changed title or save time does not matter.
TEST_P(PraxoT2PVA5Clone, AChangedRecordByteOrAnotherLengthIsRefusedAndNothingIsSent) {
    const plat::HWND page = Open(6, 2);
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[kHeader + 40] ^= 0x01;
    std::string retitled = good;
    retitled[2] = 'X';
    retitled[60] = '9';
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/long.cf7", good + std::string(4, '\0'));
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    folder.Write("CloneFiles/retitled.cf7", retitled);
    ExpectFilesRefused(page, {"corrupt.cf7", "long.cf7", "short.cf7"}, "");
    ClickAnswering(page, kOpenFile, {}, "retitled.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("retitled.cf7"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2PVA5Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
