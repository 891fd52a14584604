// The CirnTV70 clone page through the real program path: CirnTV70.so loaded
// by the host, talking over a pseudo-terminal to simulated CirnTV70
// transmitters exchanged on the line as on the bench. Nine groups, the
// 560-byte record with its save time inside and the file of exactly 564
// bytes; the compensation table goes back through this model's table
// writer, the sensor front end with the output rate, the basic settings
// with the four currents and the cut-off switch.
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

constexpr size_t kRecord = 560, kFile = 564;
// Record offsets the checks use.
constexpr size_t kGroups = 7, kMaker = 16, kType = 18, kDeviceId = 20, kVersion3 = 24, kUpperLimit = 132,
                 kLowerLimit = 136, kCutoffMode = 164, kTrimFlags = 165, kAuxFlags = 166, kLineCount = 167,
                 kTempCount = 288, kPresCount = 289, kTempCollected = 292, kTempReference = 324, kFactors = 464,
                 kUserCount = 472, kOutputRate = 519, kExcitation = 520, kConstructionExtra = 555;
constexpr int kWrite = 3001, kOpenFile = 19047, kSelectAll = 19044, kPath = 15004;
constexpr int kZeroTrimBox = 19074;

using filebytes::Byte;
using filebytes::Le32;
using filebytes::LeFloat;
std::string Comparable(std::string f) {
    return TableRecordComparable(std::move(f), {kRecord, kDeviceId, kAuxFlags, kFactors, kConstructionExtra});
}

class CirnTV70Clone : public CirnCloneFixture<sim::CirnTV70Device>, protected RecordSum<kRecord> {
protected:
    CirnTV70Clone() : CirnCloneFixture("CirnTV70") {}
    // The maker writes since the click, by sub-command.
    std::vector<uint8_t> MakerWrites() {
        std::vector<uint8_t> subs;
        for (const auto& d : RequestsSince(201)) subs.push_back(d.at(2));
        return subs;
    }
};

TEST_P(CirnTV70Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    // Nine groups: no additional functions on this page.
    EXPECT_EQ(plat::GetDlgItem(page, 13009), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 13068), nullptr);
    ui.Clear();
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "Transmitter_" + std::to_string(models::kCirnTV70DeviceId));
    // The six reads before the groups (no density read), range 2, sensor 5,
    // linearisation 5 + 2, compensation 8 + 9 + 3, user trim 3 + 2, the
    // single trims 2 + 1, basic settings 4 (162, 189, the flag bytes and the
    // cut-off) and information 5.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 6u + 2 + 5 + 7 + 20 + 5 + 3 + 4 + 5);
    EXPECT_TRUE(RequestsSince(166).empty());
    EXPECT_EQ(std::string(source.begin() + kGroups, source.begin() + kGroups + 9), std::string(9, '\1'));
    EXPECT_EQ(Byte(source, kMaker) | Byte(source, kMaker + 1) << 8, marbolt::maker::kOwnManufacturer);
    EXPECT_EQ(Byte(source, kType) | Byte(source, kType + 1) << 8, models::kCirnTV70DeviceType);
    EXPECT_EQ(Le32(source, kDeviceId), models::kCirnTV70DeviceId);
    EXPECT_EQ(Byte(source, kVersion3), models::kCirnTV70Version3);
    EXPECT_EQ(Byte(source, kTrimFlags), 0x7F);
    EXPECT_EQ(Byte(source, kAuxFlags), 0x90);
    EXPECT_EQ(Byte(source, kLineCount), 5);
    EXPECT_EQ(Byte(source, kTempCount), 8);
    EXPECT_EQ(Byte(source, kPresCount), 3);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    EXPECT_EQ(Byte(source, kCutoffMode), 6);
    EXPECT_EQ(Byte(source, kOutputRate), 90);
    EXPECT_EQ(Byte(source, kExcitation), 18);
    EXPECT_FLOAT_EQ(LeFloat(source, kTempReference + 4 * 7), 102.5f);
    EXPECT_EQ(source.substr(97, 20), "PT-CLONE SOURCE UNIT");
    // The file of this fixed device, byte by byte but for the save time.
    ExpectGoldenRecordFile(source, kRecord, "clone_cirntv70_trimmed.cf7");
    Screenshot(page, "cirntv70_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "CirnTV70Spare");
    const std::vector<int> sent = Sent();
    for (int absent : {166, 167, 238, 184, 185, 164, 165}) EXPECT_EQ(std::count(sent.begin(), sent.end(), absent), 0)
        << absent;
    // The sensor limits once, in kPa with the maker guard, ahead of the
    // front end: work mode, output rate, excitation with its complement,
    // gain, excitation kind.
    const auto limits = RequestsSince(132);
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0].at(0), marbolt::maker::kMakerGuard[0]);
    EXPECT_EQ(limits[0].at(4), 12);
    EXPECT_FLOAT_EQ(WireFloat(limits[0], 5), LeFloat(source, kUpperLimit));
    const std::vector<uint8_t> subs = MakerWrites();
    const std::vector<uint8_t> front(subs.begin(), subs.begin() + std::min<size_t>(5, subs.size()));
    EXPECT_EQ(front, (std::vector<uint8_t>{0x42, 0x43, 0x44, 0x40, 0x41}));
    const auto excitation = RequestsSince(201, 0x44);
    ASSERT_EQ(excitation.size(), 1u);
    EXPECT_EQ(excitation[0].at(3), 18);
    EXPECT_EQ(excitation[0].at(4), static_cast<uint8_t>(~18));
    // The table write: 8 points, one reference group, 8 rows, the factors
    // through points 1 and 8, then 0xFE and 0xF9.
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x0B), 8);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x0C), 1);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 0x0D), 8);
    const auto fe = std::find(subs.begin(), subs.end(), 0xFE);
    ASSERT_NE(fe, subs.end());
    EXPECT_EQ(*(fe + 1), 0xF9);
    const auto factors = RequestsSince(201, 0x08);
    ASSERT_EQ(factors.size(), 1u);
    const float tc0 = LeFloat(source, kTempCollected), tc7 = LeFloat(source, kTempCollected + 28);
    const float tr0 = LeFloat(source, kTempReference), tr7 = LeFloat(source, kTempReference + 28);
    EXPECT_FLOAT_EQ(WireFloat(factors[0], 6), (tr7 - tr0) / (tc7 - tc0));
    EXPECT_EQ(RequestsSince(155).size(), 1u);
    Device([&](sim::CirnTV70Device& d) {
        EXPECT_EQ(d.identity.deviceId, models::kCirnTV70SpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_EQ(d.maker.tempPointCount, 8);
        EXPECT_EQ(d.maker.pressurePointCount, 3);
        EXPECT_EQ(d.outputRate, 90);
        EXPECT_EQ(d.maker.excitationKind, 2);
        EXPECT_EQ(d.t4.cutoffMode, 6);
        EXPECT_EQ(d.maker.trimDirections & 0x10, 0x10);
        EXPECT_FLOAT_EQ(d.maker.alarmHighMa, 22.0f);
        EXPECT_EQ(d.state.longTag.substr(0, 20), "PT-CLONE SOURCE UNIT");
        return 0;
    });
    Screenshot(page, "cirntv70_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kDeviceId), models::kCirnTV70SpareDeviceId);
}

// HART 14 reports the limits in a unit of its own: the record holds them in
// kPa from that unit, whatever the range unit; the same bytes when the two
// agree.
TEST_P(CirnTV70Clone, SensorLimitsAreKeptInKpaFromTheUnitHart14ReportsThemIn) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string kpa = ReadAndSave(page, "kpa");
    Device([](sim::CirnTV70Device& d) {
        d.state.rangeUnit = 7;  // bar: HART 14 follows it
        return 0;
    });
    const std::string bar = ReadAndSave(page, "bar");
    Device([](sim::CirnTV70Device& d) {
        d.limitsReportUnit = 6;  // psi, the range still in bar
        return 0;
    });
    const std::string psi = ReadAndSave(page, "psi");
    for (const std::string* f : {&bar, &psi}) {
        ASSERT_EQ(f->size(), kFile);
        EXPECT_EQ(Byte(*f, 33), 7);
        for (size_t at : {kUpperLimit, kLowerLimit}) EXPECT_NEAR(LeFloat(*f, at), LeFloat(kpa, at), 2e-3) << at;
    }
    EXPECT_NE(LeFloat(kpa, kUpperLimit), 0.0f);
}

// A record of a device without trims written into a trimmed one cancels
// its trims; a failing step ends the write there, and later groups are not
// sent.
TEST_P(CirnTV70Clone, ClearedFlagsCancelTheTargetsTrimsAndAFailingStepEndsTheWrite) {
    Exchange("CirnTV70");
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ClickAnswering(page, 3030, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S0")});
    Exchange("CirnTV70Trimmed");
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_TRUE(RequestsSince(201, 0x0B).empty());
    Device([](sim::CirnTV70Device& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0);
        return 0;
    });

    // 155 refused: the groups before it stay written, the information is
    // not sent, "send_failed" after the sequence.
    Exchange("CirnTV70Trimmed");
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 155, 64));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[1].find(Dict("device_refused_request").substr(0, 6)), std::string::npos) << Boxes()[1];
    EXPECT_FALSE(RequestsSince(163).empty());
    for (int absent : {18, 22, 19, 17, 129}) EXPECT_TRUE(RequestsSince(absent).empty()) << absent;
    Screenshot(page, "cirntv70_clone_step_failed");
}

// The refusals before anything is written: No, no group, no device at
// address 0, another identity, a group the record does not hold; corrupt
// and short files leave the record as it was.
TEST_P(CirnTV70Clone, RefusalsSendNothingAndCorruptFilesLeaveTheRecord) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);

    WriteAnswering(page, plat::IDNO);
    EXPECT_TRUE(Sent().empty());

    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 0));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], Dict("CLONE_DLG_MSG_S17"));
    for (int c : Sent()) EXPECT_EQ(c, 0);

    struct Other {
        const char* model;
        int type, version3;
    };
    for (const Other& o : {Other{"CirnTV70OtherVersion", models::kCirnTV70DeviceType, models::kCirnTV70Version3 + 1},
                           Other{"CirnTV70OtherType", models::kCirnTV70DeviceType + 1, models::kCirnTV70Version3}}) {
        SCOPED_TRACE(o.model);
        Exchange(o.model);
        ASSERT_NO_FATAL_FAILURE(ExpectOtherIdentityRefused(page, o.type, o.version3, models::kCirnTV70DeviceType,
                                                           models::kCirnTV70Version3));
    }
    Exchange("CirnTV70Spare");

    // No group checked.
    for (int box : {19073, 13003, 13002, 13004, 13005, 13006, 19074, 13008, 13007})
        plat::CheckDlgButton(page, box, plat::BST_UNCHECKED);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S15")});
    EXPECT_TRUE(Sent().empty());

    // A file whose zero-trim group was not read: that group idle and
    // unchecked; checked by hand, the write stops with its message.
    std::string noZero = good;
    noZero.at(kGroups + 6) = 0;
    folder.Write("CloneFiles/nozero.cf7", Resummed(noZero));
    ClickAnswering(page, kOpenFile, {}, "nozero.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(plat::IsDlgButtonChecked(page, kZeroTrimBox), plat::BST_UNCHECKED);
    plat::CheckDlgButton(page, kZeroTrimBox, plat::BST_CHECKED);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S6")});
    EXPECT_TRUE(Sent().empty());

    // Corrupt, short and long files: refused with the path; the record
    // stays the one opened before.
    std::string corrupt = good;
    corrupt[300] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    folder.Write("CloneFiles/long.cf7", good + std::string(44, '\0'));
    ExpectFilesRefused(page, {"corrupt.cf7", "short.cf7", "long.cf7"}, CloneFile("nozero.cf7"));
    ClickAnswering(page, kSelectAll, {});
    plat::CheckDlgButton(page, kZeroTrimBox, plat::BST_UNCHECKED);
    WriteAnswering(page, plat::IDYES);
    Device([](sim::CirnTV70Device& d) {
        EXPECT_EQ(d.maker.tempPointCount, 8);
        EXPECT_EQ(d.outputRate, 90);
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
