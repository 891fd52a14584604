// The FluvoT3V20 clone and review pages through the real program path: FluvoT3V20.so
// loaded by the host, talking over a pseudo-terminal to simulated
// FluvoT3V20 transmitters exchanged on the line. Sixteen groups in one
// status column, the 976-byte record and its file of exactly 980 bytes (the
// record and its byte sum, no save time); a record written into a spare
// reads back the same; other identities, corrupt files and failing groups
// are refused or stop the write where they fail. The review report of a
// trimmed device against its golden files, and its failures.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "fluvot3v20_device.h"
#include "marbolt/maker_values.h"
#include "models.h"
#include "platform/ini.h"

namespace pagee2e {
namespace {

namespace models = sim::models;

constexpr size_t kRecord = 976, kFile = 980;
constexpr int kRead = 3030, kWrite = 3001, kReadAndSave = 19046, kOpenFile = 19047, kPath = 15004;
constexpr int kChecks[16] = {19073, 13002, 13003, 13004, 13005, 13006, 13007, 13008,
                             13009, 19074, 13011, 19075, 13016, 13012, 13013, 19076};
constexpr int kPictures[16] = {13045, 13046, 13047, 13048, 13049, 13050, 13051, 13052,
                               13053, 13054, 13055, 13056, 13057, 13058, 13059, 13060};
constexpr const char* kIniKeys[16] = {"XRANGE",      "XDPSENSOR",   "XDPLINETRIM",    "XDPTEMPTRIM",
                                      "XDPUSERTRIM", "XDPHIGHLOWTRIM", "XDPZEROTRIM", "XGPLINETRIM",
                                      "XGPTEMPTRIM", "XGPZEROTRIM", "XTEMPSNSRTRIM", "XTEMPZEROTRIM",
                                      "XFLOWTRIM",   "XMULTIPARAM", "XBASIC",         "XINFORMATION"};

using filebytes::Byte;
using filebytes::Le32;
using filebytes::LeFloat;

class FluvoClone : public UnitCloneFixture<sim::FluvoT3V20Device, TrimmedCloneFixture>, protected RecordSum<kRecord> {
protected:
    FluvoClone() : UnitCloneFixture("FluvoT3V20", 7, 1) {}
    std::string Ini(const char* key) {
        return plat::IniReadString(folder.Dir() + "config.ini", "PraxoT3_CONFIG", key, "");
    }
    bool SamePicture(plat::HWND page, int a, int b) {
        return plat::StaticGetBitmap(plat::GetDlgItem(page, kPictures[a])) ==
               plat::StaticGetBitmap(plat::GetDlgItem(page, kPictures[b]));
    }
};

TEST_P(FluvoClone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    // Whatever was chosen, a read takes and stores every group.
    for (const char* key : kIniKeys) plat::IniWriteString(folder.Dir() + "config.ini", "PraxoT3_CONFIG", key, "0");
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, kChecks[5]), plat::BST_UNCHECKED);
    ui.Clear();
    const std::string source = ReadAndSave(page, "source");
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    EXPECT_EQ(plat::test::FileDialogs().back().initialName,
              "Transmitter_" + std::to_string(models::kFluvoT3V20DeviceId));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 127u);  // a step per read
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(Ini(kIniKeys[g]), "1") << g;
        EXPECT_EQ(plat::IsDlgButtonChecked(page, kChecks[g]), plat::BST_CHECKED) << g;
    }
    // Identity, the mode, the flags, the block-34 bytes in the record's
    // order (compressibility, discharge coefficient, expansion), the sensor
    // limits in kPa from the bar HART 14 reports them in, the
    // temperature-sensor trim calibrated before collected.
    EXPECT_EQ(Byte(source, 0) | Byte(source, 1) << 8, marbolt::maker::kOwnManufacturer);
    EXPECT_EQ(Byte(source, 2) | Byte(source, 3) << 8, models::kFluvoT3V20DeviceType);
    EXPECT_EQ(Le32(source, 4), models::kFluvoT3V20DeviceId);
    EXPECT_EQ(Byte(source, 8), models::kFluvoT3V20Version3);
    EXPECT_EQ(Byte(source, 100), 0x7F);
    EXPECT_EQ(Byte(source, 498), 1);  // DP
    EXPECT_EQ(Byte(source, 812), 0x0F);
    EXPECT_EQ(Byte(source, 820), 4);
    EXPECT_EQ(Byte(source, 864), 3);
    EXPECT_EQ(Byte(source, 540), 3);
    EXPECT_EQ(Byte(source, 632), 5);
    EXPECT_EQ(Byte(source, 634), 19);
    EXPECT_EQ(Byte(source, 636), 0x01);
    EXPECT_EQ(Byte(source, 637), 0x30);
    EXPECT_EQ(std::vector<int>(source.begin() + 638, source.begin() + 645), (std::vector<int>{1, 0, 1, 0, 0, 1, 0}));
    EXPECT_NEAR(LeFloat(source, 84), 250.0f, 1e-3);
    EXPECT_NEAR(LeFloat(source, 88), -100.0f, 1e-3);
    EXPECT_FLOAT_EQ(LeFloat(source, 956), 100.0f);
    EXPECT_FLOAT_EQ(LeFloat(source, 964), 100.1f);
    EXPECT_FLOAT_EQ(LeFloat(source, 968), 138.6f);
    EXPECT_FLOAT_EQ(LeFloat(source, 972), 0.5f);
    // The file of this fixed device, byte by byte.
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/clone_fluvot3v20_trimmed.cf7";
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << source;
    EXPECT_EQ(source, ReadBytes(golden));
    Screenshot(page, "fluvot3v20_clone_read");

    OpenCloneFile(page, "source.cf7");
    WriteToSpare(page, "FluvoT3V20Spare");
    // The work mode opens the range group; the limits go in kPa with the
    // maker guard; block 34 carries the switches in the wire's order.
    const auto blocks = RequestsSince(203);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].at(2), 31);
    const auto limits = RequestsSince(132);
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0].at(0), marbolt::maker::kMakerGuard[0]);
    EXPECT_EQ(limits[0].at(4), 12);
    EXPECT_FLOAT_EQ(WireFloat(limits[0], 5), LeFloat(source, 84));
    const auto switches = RequestsSince(203, 34);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(sim::Bytes(switches[0].begin() + 3, switches[0].begin() + 13),
              (sim::Bytes{19, Byte(source, 635), 0x31, 1, 0, 0, 1, 0, 1, 0}));
    const auto critical = RequestsSince(203, 3);
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_FLOAT_EQ(WireFloat(critical[0], 6), 1.0f);
    EXPECT_EQ(RequestsSince(203, 6).size(), 5u);
    for (int g = 1; g < 16; ++g) EXPECT_TRUE(SamePicture(page, 0, g)) << g;
    Device([&](sim::FluvoT3V20Device& d) {
        EXPECT_EQ(d.identity.deviceId, models::kFluvoT3V20SpareDeviceId);
        EXPECT_EQ(d.state.tag, "PT-CLONE");
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.Block(40).arg1, 0x0F);
        EXPECT_EQ(d.Block(41).arg1, 4);
        EXPECT_FLOAT_EQ(d.Block(0).values[0], 100.0f);
        EXPECT_EQ(d.fluvo.flowTrimCount, 3);
        EXPECT_FLOAT_EQ(d.Block(48, 0).values[0], 100.1f);
        return 0;
    });
    Screenshot(page, "fluvot3v20_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    // The same record but for the device id, the limits (through bar on
    // the source, in kPa on the spare), what no group writes (the second
    // flag byte and its bit at 520, the two bytes after the construction)
    // and block 3's first value, always sent as 1.0.
    std::string a = source.substr(0, kRecord), b = spare.substr(0, kRecord);
    for (std::string* r : {&a, &b})
        for (auto [at, n] : {std::pair{4, 4}, {84, 8}, {101, 1}, {520, 1}, {532, 2}, {676, 4}})
            std::fill_n(r->begin() + at, n, '\0');
    EXPECT_FLOAT_EQ(LeFloat(spare, 676), 1.0f);
    EXPECT_NEAR(LeFloat(spare, 84), LeFloat(source, 84), 1e-3);
    for (size_t i = 0; i < kRecord; ++i) EXPECT_EQ(a[i], b[i]) << "record byte " << i;
    EXPECT_EQ(Le32(spare, 4), models::kFluvoT3V20SpareDeviceId);
}

// Before anything is written: No, no group, another version or type (the
// six values), corrupt, short and long files refused with the record kept.
TEST_P(FluvoClone, RefusalsSendNothingAndCorruptFilesLeaveTheRecord) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    const std::string good = ReadAndSave(page, "good");
    ASSERT_EQ(good.size(), kFile);

    // No: nothing written (the host reads the output settings again, as
    // after every write, the records being stale).
    WriteAnswering(page, plat::IDNO);
    for (int c : Sent()) EXPECT_EQ(c, 15);

    struct Other {
        const char* model;
        int type, version;
    };
    for (const Other& o :
         {Other{"FluvoT3V20OtherVersion", models::kFluvoT3V20DeviceType, models::kFluvoT3V20Version3 + 1},
          Other{"FluvoT3V20OtherType", models::kFluvoT3V20DeviceType + 1, models::kFluvoT3V20Version3}}) {
        SCOPED_TRACE(o.model);
        Exchange(o.model);
        ASSERT_NO_FATAL_FAILURE(ExpectOtherIdentityRefused(page, o.type, o.version, models::kFluvoT3V20DeviceType,
                                                           models::kFluvoT3V20Version3));
    }
    Exchange("FluvoT3V20Spare");

    for (int box : kChecks) plat::CheckDlgButton(page, box, plat::BST_UNCHECKED);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S15")});
    EXPECT_TRUE(Sent().empty());

    ClickAnswering(page, kOpenFile, {}, "good.cf7");
    std::string corrupt = good;
    corrupt[639] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    folder.Write("CloneFiles/long.cf7", good + std::string(4, '\0'));
    folder.Write("CloneFiles/zero.cf7", std::string(kFile, '\0'));
    ExpectFilesRefused(page, {"corrupt.cf7", "short.cf7", "long.cf7"}, CloneFile("good.cf7"));
    // Only the range group, from the record opened before the refusals.
    plat::CheckDlgButton(page, kChecks[0], plat::BST_CHECKED);
    WriteAnswering(page, plat::IDYES);
    EXPECT_EQ(Sent(), (std::vector<int>{0, 202, 203, 44, 35, 49, 132, 15}));
    Device([](sim::FluvoT3V20Device& d) {
        EXPECT_EQ(d.state.rangeUnit, 12);
        EXPECT_EQ(d.state.sensorSerial, 0x00ABCDu);
        return 0;
    });
    // All zeros sums to zero: a valid file (of another identity).
    ClickAnswering(page, kOpenFile, {}, "zero.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("zero.cf7"));
}

// A group that fails shows the failed picture and ends the chain: the
// groups before it done, those after it untouched, "send_failed" at the
// end. The flow computer's table rows count like its other writes.
TEST_P(FluvoClone, AFailingGroupStopsTheChainAndAHalfReadBuildsNothing) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ClickAnswering(page, kRead, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S0")});
    Exchange("FluvoT3V20Spare");
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 203, {0x5A, 0xC3, 6, 2}));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], Dict("CLONE_DLG_MSG_S16"));
    EXPECT_FALSE(SamePicture(page, 12, 13));
    EXPECT_TRUE(SamePicture(page, 0, 12));
    EXPECT_TRUE(SamePicture(page, 14, 15));
    EXPECT_FALSE(SamePicture(page, 13, 14));
    EXPECT_FALSE(SamePicture(page, 0, 14));
    EXPECT_TRUE(RequestsSince(203, 32).empty());
    for (int absent : {34, 47, 163, 165, 18, 19, 17, 129}) EXPECT_TRUE(RequestsSince(absent).empty()) << absent;
    Screenshot(page, "fluvot3v20_clone_group_failed");

    // A read that fails half-way saves no file and leaves the write off.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 1000, 204, {0x5A, 0xC3, 44}));
    ClickAnswering(page, kReadAndSave, {plat::IDOK}, "half");
    sim.ClearFaults();
    EXPECT_FALSE(std::ifstream(CloneFile("half.cf7")).good());
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kWrite)));
}


// The review page on the clone page's device.
class FluvoReview : public FluvoClone {};

// The page's identity rows, the report of a trimmed device (every section,
// the model's own ones included) against the golden files; a cancelled
// dialog sends nothing; a read failing half-way and a file that cannot be
// created leave no report.
TEST_P(FluvoReview, ReportOfATrimmedDeviceAndItsFailures) {
    const plat::HWND page = Open(7, 0);
    ASSERT_TRUE(page && WaitFor(Settled));
    EXPECT_EQ(Text(page, 3008), "60A7-60B7-0D0504-1F3201");
    EXPECT_EQ(Text(page, 3010), "FluvoT3V20");
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("REVIEW_DLG_STATIC_S18"), 3));
    Screenshot(page, "fluvot3v20_review");

    const std::string path = folder.Dir() + "report";
    const size_t before = sim.Requests().size();
    plat::test::ClearRecords();
    ui.Clear();
    ASSERT_TRUE(SaveReview(page, path));
    EXPECT_EQ(plat::test::FileDialogs().back().initialName, "60A760B70D1F3201");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 127u);  // a step per read
    EXPECT_EQ(CommandsSince(before).front(), 0);
    const std::string report = ReadBytes(path + ".inf");
    EXPECT_EQ(report.find('\r'), std::string::npos);
    ExpectGoldenReport(report, "fluvot3v20_review_report");

    plat::test::ClearRecords();
    plat::test::CancelFileDialog();
    const size_t cancelled = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000));
    EXPECT_EQ(sim.Requests().size(), cancelled);

    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 1000, 204, {0x5A, 0xC3, 44}));
    ASSERT_TRUE(SaveReview(page, path + "_failed"));
    sim.ClearFaults();
    EXPECT_FALSE(std::filesystem::exists(path + "_failed.inf"));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("FLUVO_REVIEW_READ_FAILED"));

    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::string nowhere = folder.Dir() + "missing/folder/report";
    ASSERT_TRUE(SaveReview(page, nowhere));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, plat::SafeFormat(Shown("REVIEW_DLG_MSG_S0"), nowhere + ".inf"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoClone, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, FluvoReview, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
