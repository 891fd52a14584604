// The ZomilV50 clone and review pages end to end: the host, the loaded
// ZomilV50.so and simulated flowmeters exchanged on the line. A clone read,
// saved, opened and written into a second flowmeter that then reads back
// the same record; another device type refused; a corrupt file refused with
// the record kept; a record without a flow calibration cancelling the
// target's; the dialogs that, cancelled, send nothing; the review report
// against its golden files and its failures.
#include <filesystem>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "marbolt/maker_values.h"
#include "models.h"
#include "zomilv50_device.h"

namespace {

using pagee2e::CloneFixture;

constexpr int kRead = 3030, kWrite = 3001, kReadAndSave = 19046, kOpen = 19047, kPath = 15004;
constexpr int kChecks[5] = {19073, 13003, 13002, 13008, 13007};
constexpr size_t kDeviceIdAt = 0x04;

class ZomilV50Clone : public CloneFixture {
protected:
    ZomilV50Clone() : CloneFixture("ZomilV50") {}
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
    }
    template <class F>
    auto Zomil(F&& f) {
        return DeviceAs<sim::ZomilV50Device>(std::forward<F>(f));
    }
    void Exchange(const std::string& model) { CloneFixture::Exchange(sim::ModelRegistry::Instance().Create(model)); }
    plat::HWND OpenClone() {
        const plat::HWND page = Open(6, 1);
        EXPECT_TRUE(page && WaitFor(Settled));
        return page;
    }
    // The record of a saved file with the device id masked.
    static std::string Record(const std::string& file) {
        std::string r = file.substr(0, 360);
        std::fill_n(r.begin() + kDeviceIdAt, 4, '\0');
        return r;
    }
};

TEST_P(ZomilV50Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = OpenClone();
    ASSERT_TRUE(page);
    const std::string first = CloneFile("source.cf7");
    ClickAnswering(page, kReadAndSave, {}, first.c_str());
    EXPECT_TRUE(Boxes().empty());
    const std::string source = pagee2e::ReadBytes(first);
    ASSERT_EQ(source.size(), 364u);
    EXPECT_EQ(plat::test::FileDialogs().back().initialName, "Transmitter_" + std::to_string(sim::models::kZomilV50DeviceId));
    Screenshot(page, "zomilv50_clone");

    Exchange("ZomilV50Spare");
    ClickAnswering(page, kOpen, {}, first.c_str());
    EXPECT_EQ(Text(page, kPath), first);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kWrite)));
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Shown("CLONE_DLG_MSG_S16")});
    // The identity and the version, the float properties, the range, the
    // table (the density reads, the flags, the count, five points, the
    // flags, the store, the end), the basic settings, the information.
    std::vector<int> expected = {0, 202, 145, 44, 35, 49, 15, 144, 144, 202};
    expected.insert(expected.end(), 10, 201);
    for (int c : {44, 35, 34, 163, 139, 165, 202, 201, 201, 201, 201, 238, 18, 22, 19, 17, 129, 173}) expected.push_back(c);
    EXPECT_EQ(Sent(), expected);
    Screenshot(page, "zomilv50_clone_written");
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.state.tag, "FT-501");
        EXPECT_FLOAT_EQ(d.zomil.floatDensity, 7.9f);
        EXPECT_EQ(d.maker.userPointCount, 5u);
        EXPECT_EQ(d.maker.trimFlags & 0x04, 0x04);
        return 0;
    });

    const std::string second = CloneFile("spare.cf7");
    ClickAnswering(page, kReadAndSave, {}, second.c_str());
    const std::string spare = pagee2e::ReadBytes(second);
    ASSERT_EQ(spare.size(), 364u);
    EXPECT_EQ(Record(spare), Record(source));
    EXPECT_EQ(static_cast<uint8_t>(spare[kDeviceIdAt]), sim::models::kZomilV50SpareDeviceId & 0xFF);
}

// A corrupt or short file, no group, the question answered No, a cancelled
// save dialog: nothing is written and the record read before stays; that
// record, without a flow calibration, cancels the target's. Another device
// type is refused after the identity reads.
TEST_P(ZomilV50Clone, RefusalsSendNothingAndKeepTheRecord) {
    Zomil([](sim::ZomilV50Device& d) {
        d.maker.trimFlags = 0;
        d.state.tag = "FT-509";
        return 0;
    });
    const plat::HWND page = OpenClone();
    ASSERT_TRUE(page);
    const std::string good = CloneFile("good.cf7");
    ClickAnswering(page, kReadAndSave, {}, good.c_str());
    std::string bytes = pagee2e::ReadBytes(good);
    ASSERT_EQ(bytes.size(), 364u);
    bytes[0x30] = static_cast<char>(bytes[0x30] ^ 0x01);
    const std::string corrupt = CloneFile("corrupt.cf7"), shortFile = CloneFile("short.cf7");
    std::ofstream(corrupt, std::ios::binary) << bytes;
    std::ofstream(shortFile, std::ios::binary) << bytes.substr(0, 363);
    for (const std::string& f : {corrupt, shortFile}) {
        ClickAnswering(page, kOpen, {plat::IDOK}, f.c_str());
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), f)});
        EXPECT_TRUE(Text(page, kPath).empty());
    }
    ClickAnswering(page, kWrite, {plat::IDNO});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Shown("CLONE_DLG_MSG_S16")});
    EXPECT_TRUE(Sent().empty());
    for (int id : kChecks) plat::test::Click(plat::GetDlgItem(page, id));
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Shown("CLONE_DLG_MSG_S15")});
    EXPECT_TRUE(Sent().empty());
    ClickAnswering(page, kReadAndSave, {}, "");
    EXPECT_TRUE(Sent().empty());

    Exchange("ZomilV50");
    for (int id : kChecks) plat::test::Click(plat::GetDlgItem(page, id));
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes().size(), 1u);
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0);
        EXPECT_EQ(d.state.tag, "FT-509");
        return 0;
    });

    Exchange("ZomilV50OtherType");
    const int type = sim::models::kZomilV50DeviceType, version = sim::models::kZomilV50Version3;
    ExpectOtherIdentityRefused(page, type + 1, version, type, version);
}

class ZomilV50Review : public ZomilV50Clone {
protected:
    bool Save(plat::HWND page, const std::string& path) {
        plat::test::AnswerFileDialog(path);
        Click(page, 3001);
        return WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000);
    }
};

// The report of a gas device with its flow table, against the golden files;
// a failed read and a file that cannot be written leave no report; a
// cancelled dialog sends nothing.
TEST_P(ZomilV50Review, ReportAndItsFailures) {
    Exchange("ZomilV50Gas");
    const plat::HWND page = Open(6, 0);
    ASSERT_TRUE(page && WaitFor(Settled));
    Screenshot(page, "zomilv50_review");
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("REVIEW_DLG_STATIC_S18"), 5));
    const std::string path = folder.Dir() + "report";
    const size_t before = sim.Requests().size();
    plat::test::ClearRecords();
    ASSERT_TRUE(Save(page, path));
    EXPECT_EQ(plat::test::FileDialogs().back().initialName, "60A760F30C1F5001");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    const std::string report = pagee2e::ReadBytes(path + ".inf");
    EXPECT_EQ(report.find('\r'), std::string::npos);
    ExpectGoldenReport(report, "zomilv50_review_report");
    EXPECT_EQ(CommandsSince(before).front(), 202);

    plat::test::ClearRecords();
    plat::test::CancelFileDialog();
    const size_t cancelled = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000));
    EXPECT_EQ(sim.Requests().size(), cancelled);

    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 10, 164));
    ASSERT_TRUE(Save(page, path + "_failed"));
    sim.ClearFaults();
    EXPECT_FALSE(std::filesystem::exists(path + "_failed.inf"));
    EXPECT_EQ(plat::test::MessageBoxes().at(0).text, Dict("错误: 读取变送器参数失败!"));

    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const std::string nowhere = folder.Dir() + "missing/folder/report";
    ASSERT_TRUE(Save(page, nowhere));
    EXPECT_EQ(plat::test::MessageBoxes().at(0).text, plat::SafeFormat(Dict("REVIEW_DLG_MSG_S0"), nowhere + ".inf"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50Clone, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50Review, ::testing::Values("CN", "EN"));

}  // namespace
