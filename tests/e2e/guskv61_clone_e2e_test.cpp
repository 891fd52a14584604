// The GuskV61 clone page through the real program path: GuskV61.so loaded by
// the host, talking over a pseudo-terminal to simulated GuskV61
// transmitters exchanged on the line as on the bench. Nine groups, the
// 428-byte record with the save time inside, the file of exactly 432 bytes
// with its little-endian sum, the checks of a record before it is written.
#include <algorithm>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "guskv61_device.h"
#include "marbolt/maker_values.h"
#include "models.h"
#include "platform/ini.h"

namespace pagee2e {
namespace {

namespace models = sim::models;

constexpr size_t kRecord = 428, kFile = 432;
constexpr size_t kGroups = 7, kMaker = 16, kType = 18, kDeviceId = 20, kUnit = 33, kTrimFlags = 295,
                 kUserCount = 297;
constexpr int kWrite = 3001, kOpenFile = 19047, kPath = 15004;
constexpr int kChecks[9] = {13002, 19073, 19074, 13005, 13010, 13006, 13009, 13008, 13007};
constexpr int kReadPictures[9] = {13045, 13046, 13047, 13049, 13070, 13052, 13056, 13050, 13051};
constexpr const char* kKeys[9] = {"SENSOR", "RANGE", "FLOAT2", "USERTRIM", "TEMPERATURE", "HIGHLOWTRIM",
                                  "ZEROTRIM", "BASIC", "INFORMATION"};

using filebytes::Byte;
using filebytes::Le32;

class GuskV61Clone : public UnitCloneFixture<sim::LevelHartDevice>, protected TimedRecord<kRecord, kDeviceId> {
protected:
    GuskV61Clone() : UnitCloneFixture("GuskV61", 6, 1) {}
    // A source with every trim held: three user points, both limits and
    // the zero shift.
    void PrepareSource() override {
        Device([](sim::LevelHartDevice& d) {
            d.maker.trimFlags = 0x3C;
            d.maker.trimDirections = 0x02;
            d.maker.userPointCount = 3;
            d.maker.user[0] = {900.0f, 100.0f};
            d.maker.user[1] = {500.0f, 500.0f};
            d.maker.user[2] = {100.0f, 900.0f};
            d.maker.lower1 = 110.0f;
            d.maker.lower2 = 100.0f;
            d.maker.upper1 = 2890.0f;
            d.maker.upper2 = 2900.0f;
            d.maker.zeroShift = 4.5f;
            d.level.levelWobbleMm = 0.0;
            return 0;
        });
    }
};

TEST_P(GuskV61Clone, ReadSaveAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::GetDlgItem(page, 13004), nullptr);  // no tenth group
    ui.Clear();
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "GuskV60_" + std::to_string(models::kGuskV61DeviceId));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 59u);
    ExpectSavedToday(source);
    // A read selects every group, in the record and in config.ini.
    EXPECT_EQ(source.substr(kGroups, 9), std::string(9, '\1'));
    for (const char* key : kKeys)
        EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "GuskV60_CONFIG", key), "1") << key;
    EXPECT_EQ(Byte(source, kMaker) | Byte(source, kMaker + 1) << 8, marbolt::maker::kOwnManufacturer);
    EXPECT_EQ(Byte(source, kType) | Byte(source, kType + 1) << 8, models::kGuskV61DeviceType);
    EXPECT_EQ(Le32(source, kDeviceId), models::kGuskV61DeviceId);
    EXPECT_EQ(Byte(source, kTrimFlags) & 0x3C, 0x3C);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    // The file of this fixed device, byte by byte but for the save time.
    ExpectGoldenRecordFile(source, kRecord, "clone_guskv61.cf7");
    Screenshot(page, "guskv61_clone_read");

    WriteToSpare(page, "GuskV61Spare");
    // The requests of the nine groups: the user trim's 3 points and 5 more,
    // both high/low trims, the zero trim.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 4u + 3 + 10 + (3 + 5) + 5 + (3 + 4) + (3 + 1) + 9 + 5);
    const auto stores = RequestsSince(201);
    std::vector<uint8_t> subs;
    for (const auto& d : stores) subs.push_back(d.at(2));
    for (uint8_t store : {0xFB, 0xFC, 0xFD}) EXPECT_EQ(std::count(subs.begin(), subs.end(), store), 1) << int{store};
    Device([](sim::LevelHartDevice& d) {
        EXPECT_EQ(d.identity.deviceId, models::kGuskV61SpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3C, 0x3C);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_FLOAT_EQ(d.maker.user[2].second, 900.0f);
        EXPECT_FLOAT_EQ(d.maker.upper2, 2900.0f);
        EXPECT_EQ(d.state.tag, "LT-61");
        return 0;
    });
    Screenshot(page, "guskv61_clone_written");

    // After a write no page shows what the write replies carried: the limit
    // trim page reads the target again.
    before_ = sim.Requests().size();
    ASSERT_TRUE(Open(2, 0));
    WaitFor(Settled);
    EXPECT_FALSE(RequestsSince(202).empty());
    ASSERT_TRUE(Open(6, 1));
    const std::string target = ReadAndSave(page, "target");
    ASSERT_EQ(target.size(), kFile);
    ExpectSameRecord(source, target);
    EXPECT_EQ(Le32(target, kDeviceId), models::kGuskV61SpareDeviceId);
}

TEST_P(GuskV61Clone, RefusedFilesKeepTheImageAndForeignRecordsAreNotWritten) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    doneBitmap_ = plat::StaticGetBitmap(plat::GetDlgItem(page, kReadPictures[0]));

    // A changed byte, a short and a long file: the sum box, the image kept.
    std::string changed = source;
    changed[60] = static_cast<char>(changed[60] + 1);
    ExpectFilesRefused(page, {std::pair{"changed.cf7", changed}, {"short.cf7", source.substr(0, kFile - 1)},
                                      {"long.cf7", source + std::string(1, '\0')}});
    WriteToSpare(page, "GuskV61Spare");
    Device([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.userPointCount, 3); return 0; });

    // Records a write refuses, each with its box and nothing sent: a unit
    // outside the length list, another maker (before its type is looked
    // at), another device type, a held user calibration of no valid count.
    struct Case {
        size_t at;
        std::vector<uint8_t> bytes;
        std::string box;
    };
    const Case cases[] = {
        {kUnit, {12}, plat::SafeFormat(Dict("CLONE_MSG_UNIT"), 12)},
        {kMaker, {0x26, 0x00, 0x00, 0x00}, plat::SafeFormat(Dict("CLONE_MSG_MAKER"), 0x26)},
        {kType, {0xC7, 0x60}, plat::SafeFormat(Dict("CLONE_MSG_TYPE"), 0x60C7)},
        {kUserCount, {12}, plat::SafeFormat(Dict("CLONE_MSG_USER_COUNT"), 12)},
    };
    for (const Case& c : cases) {
        std::string f = source;
        std::copy(c.bytes.begin(), c.bytes.end(), f.begin() + static_cast<long>(c.at));
        const std::string path = PutCloneFile("refused.cf7", Resummed(f));
        ClickAnswering(page, kOpenFile, {}, path.c_str());
        EXPECT_TRUE(Boxes().empty()) << c.at;
        ClickAnswering(page, kWrite, {plat::IDOK});
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.at;
        EXPECT_TRUE(Sent().empty()) << c.at;
    }
    // The range unit 249 passes.
    std::string special = source;
    special[kUnit] = static_cast<char>(249);
    ClickAnswering(page, kOpenFile, {}, PutCloneFile("special.cf7", Resummed(special)).c_str());
    WriteAnswering(page, plat::IDNO);

    // An opened file's selection bytes restore the boxes and the pictures.
    std::string chosen = source;
    for (int g = 0; g < 9; ++g) chosen[kGroups + static_cast<size_t>(g)] = g % 2 == 0 ? 1 : 0;
    ClickAnswering(page, kOpenFile, {}, PutCloneFile("chosen.cf7", Resummed(chosen)).c_str());
    EXPECT_EQ(Text(page, kPath), CloneFile("chosen.cf7"));
    for (int g = 0; g < 9; ++g) {
        EXPECT_EQ(plat::IsDlgButtonChecked(page, kChecks[g]) != 0, g % 2 == 0) << g;
        EXPECT_EQ(PictureDone(page, kReadPictures[g]), g % 2 == 0) << g;
    }
}

TEST_P(GuskV61Clone, AnImageWithoutAValidPointCountWritesElevenPointsAfterOneWarning) {
    Device([](sim::LevelHartDevice& d) {
        d.maker.trimFlags = 0x00;
        d.maker.userPointCount = 0;
        return 0;
    });
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string source = ReadAndSave(page, "nopoints");
    ASSERT_EQ(Byte(source, kUserCount), 0);
    for (int g = 0; g < 9; ++g) plat::CheckDlgButton(page, kChecks[g], g == 3);
    for (int round = 0; round < 2; ++round) {
        ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
        EXPECT_EQ(Boxes(), (std::vector<std::string>{Dict("CLONE_DLG_MSG_S16"), Dict("CLONE_MSG_COUNT_WARNING")}))
            << round;
        EXPECT_EQ(RequestsSince(201, 0x05).size(), 11u);
        EXPECT_EQ(RequestsSince(201, 0x03).at(0).at(3), 11);
        // The held bit stays as the image has it: clear.
        Device([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.trimFlags & 0x04, 0); return 0; });
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
