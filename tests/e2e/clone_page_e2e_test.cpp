// The configuration clone page through the real program path: the plug-in
// loaded by the dynamic loader, the host connected over a pseudo-terminal
// to simulated transmitters that are exchanged on the line while the
// program stays connected, as on the engineer's bench.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "models.h"
#include "clone_e2e_fixture.h"

namespace {

using pagee2e::PluginPageTest;
using ClonePageE2e = pagee2e::CloneFixture;

constexpr int kRead = 3030, kWrite = 3001, kReadAndSave = 19046, kOpenFile = 19047, kPath = 15004;
constexpr int kWritePictures[10] = {13053, 13054, 13055, 13056, 13057, 13073, 13075, 13058, 13059, 13060};
constexpr int kReadPictures[10] = {13045, 13046, 13047, 13048, 13049, 13064, 13074, 13050, 13051, 13052};
constexpr size_t kDeviceId = 7 + 16, kConstructionExtra = 7 + 1297;

std::unique_ptr<sim::SimDevice> Model(const std::string& name,
                                      const std::function<void(sim::MakerHartDevice&)>& change = {}) {
    auto device = sim::ModelRegistry::Instance().Create(name);
    if (change) change(dynamic_cast<sim::MakerHartDevice&>(*device));
    return device;
}

// A clone file without what differs between two saves of one device
// (the save time) and between two devices (their id, the two construction
// codes no step writes), and the sum over those.
std::string Comparable(std::string file) {
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{6}}) file.at(i) = 0;
    for (size_t i = 0; i < 4; ++i) file.at(kDeviceId + i) = 0;
    file.at(kConstructionExtra) = file.at(kConstructionExtra + 1) = 0;
    return file.substr(0, 1307);
}

class ClonePage : public ClonePageE2e {
protected:
    bool SameBitmap(plat::HWND page, int a, int b) {
        return plat::StaticGetBitmap(plat::GetDlgItem(page, a)) == plat::StaticGetBitmap(plat::GetDlgItem(page, b));
    }
};

TEST_P(ClonePage, ReadSaveOpenAndWriteASpareTransmitter) {
    Exchange(Model("PraxoPTrimmed"));
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(page, 3006), Dict("CLONE_DLG_TITLE"));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 3016)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 15023)));

    // Read and save, under a name typed without extension.
    ClickAnswering(page, kReadAndSave, {}, "source");
    EXPECT_TRUE(Boxes().empty());
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].initialName, "Pressure_" + std::to_string(sim::models::kPraxoPDeviceId));
    EXPECT_EQ(dialogs[0].filter, "*.cf7|*.cf7||");
    EXPECT_NE(dialogs[0].initialFolder.find("CloneFiles"), std::string::npos);
    const std::string source = pagee2e::ReadBytes(CloneFile("source.cf7"));
    ASSERT_EQ(source.size(), 1311u);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kWrite)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 15023)));
    // The file of this fixed device, byte by byte but for the save time.
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/clone_praxop_trimmed.cf7";
    std::string masked = source;
    std::fill_n(masked.begin(), 7, '\0');
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << masked;
    EXPECT_EQ(masked, pagee2e::ReadBytes(golden));
    Screenshot(page, "clone_page_read");

    // Open it again (the record is the same), then put the spare on the line.
    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("source.cf7"));
    Exchange(Model("PraxoPSpare"));
    WriteAnswering(page, plat::IDYES);
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.identity.deviceId, sim::models::kPraxoPSpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags, 0x7F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.maker.tempPointCount, 3);
        EXPECT_FLOAT_EQ(d.maker.cells[2][3], 200.13f);
        EXPECT_EQ(d.state.longTag.substr(0, 20), "PT-CLONE SOURCE UNIT");
        EXPECT_FLOAT_EQ(static_cast<float>(d.state.upperSensorLimitKpa), 250.0f);
        return 0;
    });
    for (int id : kWritePictures) EXPECT_TRUE(SameBitmap(page, id, kReadPictures[0])) << id;

    // Read back and saved, the spare gives the source's file.
    ClickAnswering(page, kReadAndSave, {}, "spare.cf7");
    EXPECT_TRUE(Boxes().empty());
    const std::string spare = pagee2e::ReadBytes(CloneFile("spare.cf7"));
    ASSERT_EQ(spare.size(), 1311u);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_NE(spare.substr(kDeviceId, 4), source.substr(kDeviceId, 4));
}

TEST_P(ClonePage, RefusedFilesTargetsAndAFailedWriteSendNothingMoreThanTheyShould) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kRead, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S0")});

    // Corrupt, short and empty clone files are refused; the page keeps the
    // record it read, and nothing goes on the line.
    ClickAnswering(page, kReadAndSave, {}, "good");
    std::string good = pagee2e::ReadBytes(CloneFile("good.cf7"));
    ASSERT_EQ(good.size(), 1311u);
    std::string corrupt = good;
    corrupt[7 + 40] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    folder.Write("CloneFiles/short.cf7", good.substr(0, 1310));
    folder.Write("CloneFiles/empty.cf7", "");
    ExpectFilesRefused(page, {"corrupt.cf7", "short.cf7", "empty.cf7"}, "");

    // A name longer than the file system takes (256 bytes): the box that the
    // file cannot be created names it, nothing of it is left in the folder,
    // and the next save goes through.
    const std::string tooLong = std::string(252, 'n') + ".cf7";
    ClickAnswering(page, kReadAndSave, {plat::IDOK}, tooLong.c_str());
    EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S10"), CloneFile(tooLong))});
    for (const auto& entry : std::filesystem::directory_iterator(folder.Dir() + "CloneFiles"))
        EXPECT_NE(entry.path().filename().string().rfind("nnnn", 0), 0u) << entry.path();
    ClickAnswering(page, kReadAndSave, {}, "again");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(pagee2e::ReadBytes(CloneFile("again.cf7")).size(), 1311u);

    // Targets of another type or sub-version: both identities named, only
    // the identification on the line.
    const std::pair<const char*, std::function<void(sim::MakerHartDevice&)>> others[] = {
        {"device type", [](sim::MakerHartDevice& d) { d.identity.deviceType = 0x60A5; }},
        {"sub-version", [](sim::MakerHartDevice& d) { d.maker.versions[2] = 9; }},
    };
    for (const auto& [what, change] : others) {
        SCOPED_TRACE(what);
        Exchange(Model("PraxoPSpare", change));
        ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
        const auto& d = plat::test::MessageBoxes();
        ASSERT_EQ(d.size(), 2u);
        const int type = std::string(what) == "device type" ? 0x60A5 : 0x60A1, sub = type == 0x60A5 ? 2 : 9;
        EXPECT_EQ(d[1].text, plat::SafeFormat(Shown("CLONE_DLG_MSG_S18"), 0x60A7, type, sub, 0x60A7, 0x60A1, 2));
        EXPECT_EQ(Sent(), (std::vector<int>{0, 202}));
    }

    // No to the question: nothing at all.
    WriteAnswering(page, plat::IDNO);
    EXPECT_TRUE(Sent().empty());

    // A trimmed spare: the record's clear flags cancel its trims; then its
    // transfer function is not taken and the write stops there.
    Exchange(Model("PraxoPTrimmed", [](sim::MakerHartDevice& d) { d.identity.deviceId = 0x0C0C0C; }));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 47));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Dict("CLONE_DLG_MSG_S16"), Dict("send_failed")}));
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0);
        EXPECT_EQ(d.state.tag, "PT-CLONE");  // the information group was not reached
        return 0;
    });
    const std::vector<int> sent = Sent();
    for (int cmd : {18, 19, 17, 22, 129, 238}) EXPECT_EQ(std::count(sent.begin(), sent.end(), cmd), 0) << cmd;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 34), 1);
    // Groups 0 to 6 done, the basic settings failed, the rest not reached.
    for (int g = 1; g < 7; ++g) EXPECT_TRUE(SameBitmap(page, kWritePictures[g], kWritePictures[0])) << g;
    EXPECT_FALSE(SameBitmap(page, kWritePictures[7], kWritePictures[0]));
    EXPECT_FALSE(SameBitmap(page, kWritePictures[7], kWritePictures[8]));
    EXPECT_TRUE(SameBitmap(page, kWritePictures[8], kWritePictures[9]));
    Screenshot(page, "clone_page_write_failed");
}

// A clone file whose linearisation points are not strictly ordered (the sum
// made to match, so the file opens): the write stops at that group with a
// box that names the file's table, and nothing of the group goes out.
TEST_P(ClonePage, AFileWithAnUnorderedLinearisationTableIsNamedAndNothingOfItIsSent) {
    constexpr size_t kHeader = 7, kRecord = 1300, kLineSensor = kHeader + 192;
    std::string file = pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/clone_praxop_trimmed.cf7");
    ASSERT_EQ(file.size(), kHeader + kRecord + 4);
    ASSERT_NE(file[kHeader + 185] & 0x01, 0);  // the record carries a linearisation
    // Points 1 and 2 change places.
    std::swap_ranges(file.begin() + kLineSensor + 4, file.begin() + kLineSensor + 8, file.begin() + kLineSensor + 8);
    uint32_t sum = 0;
    for (size_t i = kHeader; i < kHeader + kRecord; ++i) sum += static_cast<uint8_t>(file[i]);
    for (size_t i = 0; i < 4; ++i) file[kHeader + kRecord + i] = static_cast<char>(sum >> (8 * i));
    folder.Write("CloneFiles/unordered.cf7", file);

    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kOpenFile, {}, "unordered.cf7");
    ASSERT_TRUE(Boxes().empty());
    Exchange(Model("PraxoPSpare"));
    const auto spareLine = [this] {
        return Device([](sim::MakerHartDevice& d) { return std::make_pair(d.maker.trimFlags & 0x01, d.maker.line); });
    };
    const auto lineBefore = spareLine();

    std::thread shot = PhotographNextBox("clone_table_invalid_box");
    ClickAnswering(page, kWrite, {plat::IDYES});
    shot.join();
    EXPECT_TRUE(boxShot);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Dict("CLONE_DLG_MSG_S16"),
                                                 plat::SafeFormat(Dict("CLONE_DLG_MSG_TABLE_INVALID"),
                                                                  Dict("CLONE_DLG_STATIC_S3"))}));
    EXPECT_NE(Boxes().back(), Dict("send_failed"));
    EXPECT_EQ(spareLine(), lineBefore);
    // The range and sensor groups are done, the linearisation failed, the
    // groups after it were not reached.
    EXPECT_TRUE(SameBitmap(page, kWritePictures[1], kWritePictures[0]));
    EXPECT_FALSE(SameBitmap(page, kWritePictures[2], kWritePictures[0]));
    EXPECT_FALSE(SameBitmap(page, kWritePictures[2], kWritePictures[3]));
    EXPECT_TRUE(SameBitmap(page, kWritePictures[3], kWritePictures[9]));
    Screenshot(page, "clone_page_table_invalid");
}

// A transmitter connected at poll address 2 is identified there before the
// write (one of another sub-version here, so the write stops after it).
TEST_P(ClonePage, TheWriteIdentifiesTheTargetAtTheAddressItWasConnectedAt) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kReadAndSave, {}, "source");
    ASSERT_EQ(pagee2e::ReadBytes(CloneFile("source.cf7")).size(), 1311u);
    Exchange(Model("PraxoPSpare", [](sim::MakerHartDevice& d) {
        d.state.pollAddress = 2;
        d.maker.versions[2] = 9;
    }));
    // The master as a connect at address 2 leaves it.
    host::Global().hart.BeginRequest(0);
    ASSERT_EQ(host::Global().hart.IdentifyAtAddress(2), 1);
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    const auto& d = plat::test::MessageBoxes();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].text, plat::SafeFormat(Shown("CLONE_DLG_MSG_S18"), 0x60A7, 0x60A1, 9, 0x60A7, 0x60A1, 2));
    EXPECT_EQ(Sent(), (std::vector<int>{0, 202}));
    const auto log = sim.Requests();
    ASSERT_GT(log.size(), before_);
    EXPECT_FALSE(log[before_].longFrame);
    EXPECT_EQ(log[before_].frame.at(1) & 0x3F, 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, ClonePage, ::testing::Values("CN", "EN", "RU"));

}  // namespace
