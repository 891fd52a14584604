// The PraxoT4 clone page and inspection curve through the real program path:
// PraxoT4.so loaded by the host, talking over a pseudo-terminal to simulated
// PraxoT4 transmitters that are exchanged on the line as on the bench.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "models.h"
#include "clone_e2e_fixture.h"
#include "praxot4_device.h"

namespace {

using pagee2e::CloneFixture;

constexpr int kWrite = 3001, kReadAndSave = 19046, kOpenFile = 19047, kPath = 15004;
constexpr size_t kRecord = 1284, kFile = 1288, kDeviceId = 24;

uint32_t Le32(const std::string& f, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(f.at(at + static_cast<size_t>(i)));
    return v;
}
float LeFloat(const std::string& f, size_t at) {
    const uint32_t bits = Le32(f, at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
uint32_t Sum(const std::string& f) {
    uint32_t s = 0;
    for (size_t i = 0; i < kRecord; ++i) s += static_cast<uint8_t>(f[i]);
    return s;
}
// Without the save time, the device id, the temperature factors and the
// construction codes no step writes, and the sum over those.
std::string Comparable(std::string f) {
    std::fill_n(f.begin(), 7, '\0');
    std::fill_n(f.begin() + kDeviceId, 4, '\0');
    std::fill_n(f.begin() + 1100, 8, '\0');
    f.at(1281) = f.at(1282) = 0;
    return f.substr(0, kRecord);
}

class PraxoT4Clone : public CloneFixture {
protected:
    PraxoT4Clone() : CloneFixture("PraxoT4") {}
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Exchange("PraxoT4Trimmed");
    }
    void Exchange(const std::string& model) { CloneFixture::Exchange(sim::ModelRegistry::Instance().Create(model)); }
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT4Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));

    ClickAnswering(page, kReadAndSave, {}, "source");
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "Transmitter_" + std::to_string(sim::models::kPraxoT4DeviceId));
    const std::string source = pagee2e::ReadBytes(CloneFile("source.cf7"));
    ASSERT_EQ(source.size(), kFile);
    EXPECT_EQ(Le32(source, kRecord), Sum(source));
    // The save time inside the record, the year little-endian.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    EXPECT_EQ(static_cast<uint8_t>(source[0]) | static_cast<uint8_t>(source[1]) << 8, tm.tm_year + 1900);
    EXPECT_EQ(std::string(source.begin() + 7, source.begin() + 17), std::string(10, '\1'));
    EXPECT_EQ(static_cast<uint8_t>(source[20]) | static_cast<uint8_t>(source[21]) << 8, sim::models::kPraxoT4DeviceType);
    EXPECT_EQ(static_cast<uint8_t>(source[28]), sim::models::kPraxoT4Version3);
    EXPECT_EQ(Le32(source, kDeviceId), sim::models::kPraxoT4DeviceId);
    EXPECT_EQ(static_cast<uint8_t>(source[162]), 0x7F);
    EXPECT_EQ(static_cast<uint8_t>(source[163]), 0x90);
    EXPECT_EQ(static_cast<uint8_t>(source[160]), 6);
    EXPECT_FLOAT_EQ(LeFloat(source, 156), 1.5f);
    EXPECT_FLOAT_EQ(LeFloat(source, 152), 0.998f);
    EXPECT_EQ(static_cast<uint8_t>(source[1268]), 0x10);
    EXPECT_EQ(static_cast<uint8_t>(source[1269]), 1);
    EXPECT_EQ(source.substr(101, 20), "PT-CLONE SOURCE UNIT");
    // The file of this fixed device, byte by byte but for the save time.
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/clone_praxot4_trimmed.cf7";
    std::string masked = source;
    std::fill_n(masked.begin(), 7, '\0');
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << masked;
    EXPECT_EQ(masked.substr(0, kRecord), pagee2e::ReadBytes(golden).substr(0, kRecord));
    Screenshot(page, "praxot4_clone_read");

    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("source.cf7"));
    Exchange("PraxoT4Spare");
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
    const std::vector<int> sent = CommandsSince(before_);
    // The range group: serial number before the limits; the additional group's 238 layouts.
    const auto at = [&](int c) { return std::find(sent.begin(), sent.end(), c) - sent.begin(); };
    EXPECT_LT(at(49), at(132));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 238), 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 185), 1);
    for (int absent : {166, 167, 155, 53}) EXPECT_EQ(std::count(sent.begin(), sent.end(), absent), 0) << absent;
    T4([](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.identity.deviceId, sim::models::kPraxoT4SpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.t4.optionFlags, 0x10);
        EXPECT_EQ(d.t4.cutoffMode, 6);
        EXPECT_FLOAT_EQ(d.t4.mediumDensity, 0.998f);
        EXPECT_EQ(d.maker.trimDirections & 0x90, 0x90);
        EXPECT_EQ(d.state.longTag.substr(0, 20), "PT-CLONE SOURCE UNIT");
        return 0;
    });

    ClickAnswering(page, kReadAndSave, {}, "spare.cf7");
    EXPECT_TRUE(Boxes().empty());
    const std::string spare = pagee2e::ReadBytes(CloneFile("spare.cf7"));
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(Le32(spare, kDeviceId), sim::models::kPraxoT4SpareDeviceId);
    Screenshot(page, "praxot4_clone_written");
}

TEST_P(PraxoT4Clone, CorruptAndOtherModelsFilesAreRefusedAndNothingIsSent) {
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ClickAnswering(page, kReadAndSave, {}, "good");
    const std::string good = pagee2e::ReadBytes(CloneFile("good.cf7"));
    ASSERT_EQ(good.size(), kFile);
    std::string corrupt = good;
    corrupt[40] ^= 0x01;
    folder.Write("CloneFiles/corrupt.cf7", corrupt);
    // A PraxoP-sized file whose first 1288 bytes are a sound PraxoT4 file.
    folder.Write("CloneFiles/praxop.cf7", good + std::string(1311 - kFile, '\0'));
    folder.Write("CloneFiles/short.cf7", good.substr(0, kFile - 1));
    for (const char* name : {"corrupt.cf7", "praxop.cf7", "short.cf7"}) {
        SCOPED_TRACE(name);
        ClickAnswering(page, kOpenFile, {plat::IDOK}, name);
        EXPECT_EQ(Boxes(), std::vector<std::string>{plat::SafeFormat(Shown("CLONE_DLG_MSG_S11"), CloneFile(name))});
        EXPECT_EQ(Text(page, kPath), "");
        EXPECT_TRUE(CommandsSince(before_).empty());
    }
    // A PraxoP on the line is not this record's device: refused before any write.
    sim.ReplaceDevice(0, sim::ModelRegistry::Instance().Create("PraxoP"));
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(CommandsSince(before_), (std::vector<int>{0, 202}));
}

TEST_P(PraxoT4Clone, InspectionCurveTitlesComeFromTheDictionary) {
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    plat::HWND tab = nullptr;
    for (plat::HWND h : plat::GetChildren(plat::GetDlgItem(page, 30087)))
        if (plat::IsWindowVisible(h)) tab = h;
    ASSERT_TRUE(tab);
    Select(tab, 19092, 3);  // five points
    const int theoretical[5] = {19028, 19029, 19030, 2018, 19032};
    const int readingCells[4][5] = {{2020, 15009, 15022, 15021, 2016},
                                    {18387, 18388, 18389, 18390, 30034},
                                    {30093, 30094, 30095, 30096, 30097},
                                    {30103, 30104, 30105, 30106, 30107}};
    const char* outputs[5] = {"4", "8", "12", "16", "20"};
    const char* readings[5] = {"4.002", "7.996", "12.010", "16.000", "19.994"};
    for (int r = 0; r < 5; ++r) {
        plat::SetWindowText(plat::GetDlgItem(tab, theoretical[r]), outputs[r]);
        for (const auto& column : readingCells) plat::SetWindowText(plat::GetDlgItem(tab, column[r]), readings[r]);
    }
    Click(tab, 19056);
    ASSERT_TRUE(WaitFor([&] { return !Text(tab, 30156).empty(); }));
    EXPECT_EQ(Text(tab, 30156), "0.010");
    plat::Bitmap curve;
    ASSERT_TRUE(curve.LoadBmp(folder.Dir() + "curve.bmp"));
    EXPECT_EQ(curve.Width(), 690);
    EXPECT_EQ(curve.Height(), 210);
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/praxot4_curve_" + GetParam() + ".bmp";
    const std::string bytes = pagee2e::ReadBytes(folder.Dir() + "curve.bmp");
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, pagee2e::ReadBytes(golden));
    Screenshot(page, "praxot4_inspection_computed");
}

// The point shift is worked out from what the device measures now and
// stored with sub-command 0x09; the PV then reads the entered value.
TEST_P(PraxoT4Clone, SensorTrimPointShiftIsComputedFromTheMeasuredValue) {
    Exchange("PraxoT4");
    T4([](sim::PraxoT4Device& d) {
        d.state.pressureKpa = 50.0;
        d.state.pressureWobbleKpa = 0;
        return 0;
    });
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3011) == "kPa" && Settled(); }));
    EXPECT_EQ(Text(page, 15009), Dict("not_trimed"));
    // Every state and value shows whole, "not trimmed" too.
    plat::test::Settle();
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    plat::test::TypeText(plat::GetDlgItem(page, 15007), "2");
    ClickAnswering(page, 30020, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("HIGHLOW_DLG_MSG_S5")});
    const std::vector<int> sent = CommandsSince(before_);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 3), (std::vector<int>{15, 202, 200}));
    EXPECT_EQ(sent.back(), 202);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 167), 0);
    const double pv = T4([](sim::PraxoT4Device& d) {
        EXPECT_NEAR(d.maker.zeroShift, 48.0f, 1e-3);
        EXPECT_EQ(d.maker.trimFlags & 0x20, 0x20);
        return d.PvKpa();
    });
    EXPECT_NEAR(pv, 2.0, 1e-3);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("trimed"); }));
    EXPECT_EQ(Text(page, 15008), "48.000");
    Screenshot(page, "praxot4_sensor_trim");

    // Cancelled, the PV reads the applied pressure again.
    plat::CheckDlgButton(page, 13003, plat::BST_CHECKED);
    ClickAnswering(page, 30021, {plat::IDYES});
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.PvKpa(); }), 50.0, 1e-3);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("not_trimed"); }));
}

// The linearisation and the user trim collected through this model's
// readings (33 and 200 selector 1), written, and read back through the PV.
TEST_P(PraxoT4Clone, LinearisationAndUserTrimCollectWriteAndReadBackThroughThePv) {
    Exchange("PraxoT4");
    const auto apply = [&](double kpa) {
        T4([kpa](sim::PraxoT4Device& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
            return 0;
        });
    };
    const auto pv = [&] { return T4([](sim::PraxoT4Device& d) { return d.PvKpa(); }); };
    const double applied[3] = {1.0, 49.0, 102.0};
    const struct {
        const char* what;
        int group, item, state, collects[3];
        int combo, distribute, write, cancel;
        uint8_t bit;
        const char* shot;
    } pages[] = {
        {"linearisation", 1, 0, 2016, {3030, 3001, 19044}, 15010, 17096, 12060, 0, 0x01, "praxot4_line_trim"},
        {"user trim", 1, 2, 19032, {3030, 3001, 19044}, 15010, 17096, 12060, 17048, 0x04, "praxot4_user_trim"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.what);
        apply(0.0);
        const size_t entry = sim.Requests().size();
        const plat::HWND page = Open(p.group, p.item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return !Text(page, p.state).empty() && Settled(); }));
        const std::vector<int> read = CommandsSince(entry);
        EXPECT_EQ(std::count(read.begin(), read.end(), 166), 0);
        EXPECT_EQ(std::count(read.begin(), read.end(), 233), 0);
        Select(page, p.combo, 1);  // three points
        if (p.bit == 0x01) {
            Click(page, p.distribute);  // 0, 50, 100 kPa
        } else {
            const int references[3] = {19083, 17017, 17018};
            for (int i = 0; i < 3; ++i)
                plat::test::TypeText(plat::GetDlgItem(page, references[i]), std::to_string(50 * i));
        }
        const size_t before = sim.Requests().size();
        for (int i = 0; i < 3; ++i) {
            apply(applied[i]);
            Collect(page, p.collects[i], i == 1 ? std::string(p.shot) + "_popup" : "");
        }
        const std::vector<int> polled = CommandsSince(before);
        EXPECT_GT(std::count(polled.begin(), polled.end(), p.bit == 0x01 ? 33 : 200), 0);
        ClickAnswering(page, p.write, {plat::IDYES});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
        EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags; }) & p.bit, p.bit);
        for (int i = 0; i < 3; ++i) {
            apply(applied[i]);
            EXPECT_NEAR(pv(), 50.0 * i, 1e-2) << i;
        }
        Screenshot(page, p.shot);
        if (p.cancel) {
            ClickAnswering(page, p.cancel, {plat::IDYES});
            EXPECT_EQ(Boxes().size(), 1u) << (Boxes().empty() ? "" : Boxes().back());
            EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags; }) & p.bit, 0);
            // What stays is the linearisation written before: 49 kPa reads 50.
            apply(49.0);
            EXPECT_NEAR(pv(), 50.0, 1e-2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Clone, ::testing::Values("CN", "EN"));

}  // namespace
