// The Tromek clone page through the real program path: Tromek.so loaded by
// the host, talking over a pseudo-terminal to simulated displacer
// transmitters exchanged on the line as on the bench. Six groups, the
// 324-byte record with the save time inside, the file of exactly 328 bytes
// with its little-endian byte sum, the checks before a record is written.
#include <fstream>

#include "clone_e2e_fixture.h"
#include "models.h"
#include "platform/ini.h"
#include "tromek_device.h"

namespace pagee2e {
namespace {

namespace models = sim::models;

constexpr size_t kRecord = 324, kFile = 328;
constexpr size_t kFlags = 7, kMaker = 14, kType = 16, kDeviceId = 20, kSub = 24, kUnit = 37, kAssembly = 52,
                 kDateYear = 104, kCount = 196, kFunction = 288, kTrim = 289;
constexpr int kWrite = 3001, kReadAndSave = 19046, kOpenFile = 19047, kPath = 15004;
// In row order: range, displacer, calibration, basic, information, maintenance.
constexpr int kChecks[6] = {19073, 13002, 13005, 13008, 13007, 13009};
constexpr int kReadPictures[6] = {13046, 13045, 13049, 13050, 13051, 13052};
constexpr size_t kFlagOf[6] = {8, 7, 9, 10, 11, 12};
constexpr const char* kKeys[6] = {"RANGE", "SENSOR", "USERTRIM", "BASIC", "INFORMATION", "MAINTENCEINFO"};

using filebytes::Byte;
using filebytes::Le32;

class TromekClone : public UnitCloneFixture<sim::TromekDevice>, protected TimedRecord<kRecord, kDeviceId> {
protected:
    TromekClone() : UnitCloneFixture("Tromek", 7, 1) {}
    // A source with a held three-point user calibration, the falling bit
    // and the cut-off state set, and a final assembly number that uses all
    // 24 bits.
    void PrepareSource() override {
        Device([](sim::TromekDevice& d) {
            d.maker.trimFlags = 0x04;
            d.maker.trimDirections = 0x12;
            d.maker.userPointCount = 3;
            d.maker.user[0] = {10.0f, 0.0f};
            d.maker.user[1] = {50.0f, 48.0f};
            d.maker.user[2] = {90.0f, 100.0f};
            d.state.finalAssembly = 0xF12345;
            d.level.levelWobbleMm = 0.0;
            return 0;
        });
    }
    void Exchange(std::unique_ptr<sim::TromekDevice> d) { CloneFixture::Exchange(std::move(d)); }
    std::string ReadAndSave(plat::HWND page, const char* name) {
        ClickAnswering(page, kReadAndSave, {}, name);
        EXPECT_TRUE(Boxes().empty());
        return ReadBytes(CloneFile(name));
    }
};

TEST_P(TromekClone, ReadSaveReopenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ui.Clear();
    const std::string source = ReadAndSave(page, "source.cf7");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "Tromek_" + std::to_string(models::kTromekDeviceId));
    // The identity, the trim state and the version, then 2 + 10 + 14 + 5 + 3 + 2.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 39u);
    ExpectSavedToday(source);
    // A read selects every group, in the record and in config.ini.
    EXPECT_EQ(source.substr(kFlags, 6), std::string(6, '\1'));
    for (const char* key : kKeys)
        EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "Tromek_CONFIG", key), "1") << key;
    EXPECT_EQ(Byte(source, kType) | Byte(source, kType + 1) << 8, models::kTromekDeviceType);
    EXPECT_EQ(Le32(source, kDeviceId), models::kTromekDeviceId);
    EXPECT_EQ(Byte(source, kSub), models::kTromekSubDeviceId);
    EXPECT_EQ(Byte(source, kDateYear), 124);  // 2024 - 1900
    EXPECT_EQ(Le32(source, kAssembly), 0xF12345u);
    EXPECT_EQ(Byte(source, kTrim), 0x04);
    EXPECT_EQ(Byte(source, kFunction), 0x12);
    EXPECT_EQ(Byte(source, kCount), 3);
    // The file of this fixed device, byte by byte but for the save time.
    ExpectGoldenRecordFile(source, kRecord, "clone_tromek.cf7");
    Screenshot(page, "tromek_clone_read");

    // The saved file opened again restores the boxes and pictures and
    // becomes the record that is written.
    ClickAnswering(page, kOpenFile, {}, CloneFile("source.cf7").c_str());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("source.cf7"));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kWrite)));

    Exchange(sim::NewTromekSpare());
    ui.Clear();
    WriteAnswering(page, plat::IDYES);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 3u + 9 + 19 + 7 + 3 + 2);
    // The final assembly number goes with all 24 bits.
    const auto assembly = RequestsSince(19);
    ASSERT_EQ(assembly.size(), 1u);
    EXPECT_EQ(assembly[0], (sim::Bytes{0xF1, 0x23, 0x45}));
    // The calibration clears the trims (AND 0xC3) before the points and
    // holds the user calibration after them.
    const auto flags = RequestsSince(201, 0x00);
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0].at(3), 0x00);
    EXPECT_EQ(flags[1].at(3), 0x04);
    EXPECT_EQ(flags[1].at(4) & 0x02, 0x02);
    EXPECT_EQ(RequestsSince(201, 0x05).size(), 11u);
    Device([](sim::TromekDevice& d) {
        EXPECT_EQ(d.identity.deviceId, models::kTromekSpareDeviceId);
        EXPECT_EQ(d.state.tag, "LT-720");
        EXPECT_EQ(d.state.finalAssembly, 0xF12345u);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_FLOAT_EQ(d.maker.user[2].second, 100.0f);
        EXPECT_FLOAT_EQ(d.tromek.calibratedG, 1.025f);
        EXPECT_EQ(d.tromek.material, 1);
        EXPECT_FLOAT_EQ(d.tromek.cutoffPercent, 0.5f);
        EXPECT_EQ(d.level.floatModel[5], '0');
        return 0;
    });
    Screenshot(page, "tromek_clone_written");

    const std::string target = ReadAndSave(page, "target.cf7");
    ASSERT_EQ(target.size(), kFile);
    ExpectSameRecord(source, target);
    EXPECT_EQ(Le32(target, kDeviceId), models::kTromekSpareDeviceId);
}

TEST_P(TromekClone, RefusedFilesAndRecordsWriteNothing) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    // Before any read: a refused file gives no record to write.
    std::string good(kFile, '\0');
    good[kUnit] = 49;
    good = Resummed(good);
    std::string bad = good;
    bad[100] = 1;
    ClickAnswering(page, kOpenFile, {plat::IDOK}, PutCloneFile("bad.cf7", bad).c_str());
    EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Dict("CLONE_DLG_MSG_S11"), CloneFile("bad.cf7"))});
    for (int c : kChecks) plat::CheckDlgButton(page, c, true);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_NOT_READ_S1")});
    EXPECT_TRUE(Sent().empty());

    const std::string source = ReadAndSave(page, "source.cf7");
    ASSERT_EQ(source.size(), kFile);
    doneBitmap_ = plat::StaticGetBitmap(plat::GetDlgItem(page, kReadPictures[0]));

    // A changed byte, a short file, a long one and another model's length
    // (the 432-byte form of a sibling): the sum box, the record kept.
    std::string changed = source;
    changed[60] = static_cast<char>(changed[60] + 1);
    ExpectFilesRefused(page, {std::pair{"changed.cf7", changed}, {"short.cf7", source.substr(0, kFile - 1)},
          {"long.cf7", source + std::string(1, '\0')}, {"foreign.cf7", Resummed(source + std::string(104, '\0'))}});
    // What is written is still the record of the read.
    Exchange(sim::NewTromekSpare());
    for (int c : kChecks) plat::CheckDlgButton(page, c, c == kChecks[4]);
    WriteAnswering(page, plat::IDYES);
    EXPECT_EQ(Sent(), (std::vector<int>{0, 202, 18, 19, 17}));
    Device([](sim::TromekDevice& d) { EXPECT_EQ(d.state.tag, "LT-720"); return 0; });

    // Records a write refuses, each with its box and nothing sent: a range
    // unit outside the length list (before the question), no group chosen.
    std::string unit = source;
    unit[kUnit] = 12;
    ClickAnswering(page, kOpenFile, {}, PutCloneFile("unit.cf7", Resummed(unit)).c_str());
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Dict("CLONE_MSG_UNIT"), 12)});
    EXPECT_TRUE(Sent().empty());
    ClickAnswering(page, kOpenFile, {}, CloneFile("source.cf7").c_str());
    for (int c : kChecks) plat::CheckDlgButton(page, c, false);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S15")});
    EXPECT_TRUE(Sent().empty());
    // No to the question writes nothing and is no error.
    for (int c : kChecks) plat::CheckDlgButton(page, c, true);
    WriteAnswering(page, plat::IDNO);
    EXPECT_TRUE(Sent().empty());

    // Another sub-device number: both identities in the box, only the
    // identification sent.
    Exchange(sim::NewTromekOtherSub());
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    const int maker = Byte(source, kMaker) | Byte(source, kMaker + 1) << 8;
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           Dict("CLONE_DLG_MSG_S16"),
                           plat::SafeFormat(Dict("CLONE_DLG_MSG_S18"), maker, int{models::kTromekDeviceType},
                                            int{models::kTromekOtherSubDeviceId}, maker,
                                            int{models::kTromekDeviceType}, int{models::kTromekSubDeviceId})}));
    EXPECT_EQ(Sent(), (std::vector<int>{0, 202}));

    // A file whose flag bytes hold only the range group: only its box
    // checked and its tick shown; the maintenance group, checked by hand
    // without having been read, is refused like every other group.
    std::string range = source;
    for (size_t g = 0; g < 6; ++g) range[kFlagOf[g]] = g == 0 ? 1 : 0;
    ClickAnswering(page, kOpenFile, {}, PutCloneFile("range.cf7", Resummed(range)).c_str());
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(plat::IsDlgButtonChecked(page, kChecks[g]) != 0, g == 0) << g;
        EXPECT_EQ(PictureDone(page, kReadPictures[g]), g == 0) << g;
    }
    plat::CheckDlgButton(page, kChecks[5], true);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_NOT_READ_S5")});
    EXPECT_TRUE(Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekClone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
