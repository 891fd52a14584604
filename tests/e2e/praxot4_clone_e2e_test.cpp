// The PraxoT4 clone page and inspection curve through the real program path:
// PraxoT4.so loaded by the host, talking over a pseudo-terminal to simulated
// PraxoT4 transmitters that are exchanged on the line as on the bench.
#include "t4_family_clone_fixture.h"

namespace {

const pagee2e::T4FamilyCloneCase kPraxoT4 = {
    .model = "PraxoT4",
    .shot = "praxot4",
    .golden = "clone_praxot4_trimmed.cf7",
    .record = 1284,
    .deviceType = sim::models::kPraxoT4DeviceType,
    .version3 = sim::models::kPraxoT4Version3,
    .deviceId = sim::models::kPraxoT4DeviceId,
    .spareDeviceId = sim::models::kPraxoT4SpareDeviceId,
    .trimFlags = 162,
    .cutoffMode = 160,
    .cutoffValue = 156,
    .optionFlags = 1268,
    .lcdTemperature = 1269,
    .lineCount = 164,
    .tempFactors = 1100,
    .constructionExtra = 1281,
    .linePoints = 5,
    .userPoints = 3,
    .pressurePoints = 4,
    .sensorFrontEnd = true,
    .otherModelFile = 1311,  // PraxoP's
};

class PraxoT4Clone : public pagee2e::T4FamilyClone {
protected:
    PraxoT4Clone() : T4FamilyClone(kPraxoT4) {}
    // A steady pressure on the transmitter, and its PV.
    void Apply(double kpa) {
        T4([kpa](sim::PraxoT4Device& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
            return 0;
        });
    }
    double Pv() { return T4([](sim::PraxoT4Device& d) { return d.PvKpa(); }); }
};

TEST_P(PraxoT4Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) { ReadSaveOpenAndWriteASpare(); }

TEST_P(PraxoT4Clone, CorruptAndOtherModelsFilesAreRefusedAndNothingIsSent) { RefusesCorruptAndOtherModelsFiles(); }

// The page entry reads the identity first and no maker version. The record
// keeps the sensor limits in kPa, converted from the unit HART 14 reports
// them in (the range unit or another), and the range group writes them back
// in kPa. A clone folder that has gone is made again for the file dialog.
TEST_P(PraxoT4Clone, SensorLimitsAreKeptInKpaWhateverUnitTheDeviceReportsThemIn) {
    Exchange("PraxoT4");
    T4([](sim::PraxoT4Device& d) {
        d.state.upperSensorLimitKpa = 400.0;
        d.state.lowerSensorLimitKpa = -50.0;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(7, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const auto log = sim.Requests();
    std::vector<int> subs;
    for (size_t i = entry; i < log.size(); ++i)
        if (log[i].command == 202) subs.push_back(log[i].data.at(2));
    EXPECT_EQ(subs, (std::vector<int>{0x00, 0x02, 0x01, 0x03}));
    const std::vector<int> entered = CommandsSince(entry);
    EXPECT_LT(std::find(entered.begin(), entered.end(), 0), std::find(entered.begin(), entered.end(), 15));

    std::filesystem::remove_all(folder.Dir() + "CloneFiles");
    const struct {
        const char* what;
        uint8_t rangeUnit, limitsUnit;
    } cases[] = {
        {"range and limits in bar", 7, 7},
        {"range in bar, limits in kPa", 7, 12},
        {"range in kPa, limits in psi", 12, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        T4([&](sim::PraxoT4Device& d) {
            d.state.rangeUnit = c.rangeUnit;
            d.state.sensorLimitsUnit = c.limitsUnit;
            return 0;
        });
        const std::string name = "limits" + std::to_string(&c - cases);
        ClickAnswering(page, kReadAndSave, {}, name.c_str());
        EXPECT_TRUE(Boxes().empty());
        const std::string f = pagee2e::ReadBytes(CloneFile(name + ".cf7"));
        ASSERT_EQ(f.size(), 1288u);
        EXPECT_EQ(Byte(f, 37), c.rangeUnit);
        EXPECT_NEAR(LeFloat(f, 136), 400.0, 1e-3);
        EXPECT_NEAR(LeFloat(f, 140), -50.0, 1e-3);
    }

    // Into a spare whose range is in bar, the range group alone.
    Exchange("PraxoT4Spare");
    for (int box : {13003, 13002, 13004, 13005, 13006, 19074, 13008, 13007, 13009})
        plat::CheckDlgButton(page, box, plat::BST_UNCHECKED);
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
    const auto sent = sim.Requests();
    const auto limits = std::find_if(sent.begin() + static_cast<long>(before_), sent.end(),
                                     [](const auto& r) { return r.command == 132; });
    ASSERT_NE(limits, sent.end());
    ASSERT_EQ(limits->data.size(), 13u);
    EXPECT_EQ(limits->data[4], 12);  // kPa
    T4([](sim::PraxoT4Device& d) {
        EXPECT_NEAR(d.state.upperSensorLimitKpa, 400.0, 1e-3);
        EXPECT_NEAR(d.state.lowerSensorLimitKpa, -50.0, 1e-3);
        EXPECT_EQ(d.state.rangeUnit, 12);
        return 0;
    });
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
    // Class 0.1: 0.016 mA of the 16 mA span may be off.
    plat::SetWindowText(plat::GetDlgItem(tab, 2014), "0.1");
    plat::SetWindowText(plat::GetDlgItem(tab, 30157), "0.016");
    EXPECT_EQ(Text(tab, 30155), "0.016");
    Click(tab, 19056);
    ASSERT_TRUE(WaitFor([&] { return !Text(tab, 30156).empty(); }));
    EXPECT_EQ(Text(tab, 30156), "0.010");
    EXPECT_EQ(Text(tab, 30154), Dict("INSPECTION_MSG_S0"));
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
    Type(page, 15007, "2");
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

// The lower and upper trims through the PV, both stored pairs shown with
// three decimals; cancelling the lower trim alone takes the point shift
// with it and leaves the upper trim.
TEST_P(PraxoT4Clone, SensorTrimLowerAndUpperTrimsThroughThePvAndTheLowerCancel) {
    Exchange("PraxoT4");
    const auto flags = [&] { return T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags; }); };
    Apply(10.0);
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3011) == "kPa" && Settled(); }));
    Type(page, 15004, "10.5");
    ClickAnswering(page, 3030, {plat::IDYES});
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2014) == "10.500" && Settled(); }));
    EXPECT_EQ(Text(page, 2015), "10.000");
    EXPECT_EQ(Text(page, 15015), Dict("trimed"));
    Apply(90.0);
    Type(page, 19008, "89");
    ClickAnswering(page, 19045, {plat::IDYES});
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "89.000" && Settled(); }));
    EXPECT_EQ(Text(page, 2013), "90.000");
    Apply(50.0);
    EXPECT_NEAR(Pv(), 10.5 + 40.0 * 78.5 / 80.0, 1e-3);
    Type(page, 15007, "2");
    ClickAnswering(page, 30020, {plat::IDYES});
    EXPECT_NEAR(Pv(), 2.0, 1e-3);
    EXPECT_EQ(flags() & 0x38, 0x38);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("trimed") && Settled(); }));
    plat::test::Settle();
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "praxot4_sensor_trim_trimmed");

    plat::CheckDlgButton(page, 19073, plat::BST_CHECKED);
    ClickAnswering(page, 30021, {plat::IDYES});
    EXPECT_EQ(flags() & 0x38, 0x08);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) == Dict("not_trimed") && Settled(); }));
    EXPECT_EQ(Text(page, 2014), "");
    EXPECT_EQ(Text(page, 15009), Dict("not_trimed"));
    EXPECT_EQ(Text(page, 15006), "89.000");
}

// The linearisation and the user trim collected through this model's
// readings (33 and 200 selector 1), written, and read back through the PV.
TEST_P(PraxoT4Clone, LinearisationAndUserTrimCollectWriteAndReadBackThroughThePv) {
    Exchange("PraxoT4");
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
        Apply(0.0);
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
                Type(page, references[i], std::to_string(50 * i));
        }
        const size_t before = sim.Requests().size();
        for (int i = 0; i < 3; ++i) {
            Apply(applied[i]);
            Collect(page, p.collects[i], i == 1 ? std::string(p.shot) + "_popup" : "");
        }
        const std::vector<int> polled = CommandsSince(before);
        EXPECT_GT(std::count(polled.begin(), polled.end(), p.bit == 0x01 ? 33 : 200), 0);
        ClickAnswering(page, p.write, {plat::IDYES});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
        EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags; }) & p.bit, p.bit);
        for (int i = 0; i < 3; ++i) {
            Apply(applied[i]);
            EXPECT_NEAR(Pv(), 50.0 * i, 1e-2) << i;
        }
        Screenshot(page, p.shot);
        if (p.cancel) {
            ClickAnswering(page, p.cancel, {plat::IDYES});
            EXPECT_EQ(Boxes().size(), 1u) << (Boxes().empty() ? "" : Boxes().back());
            EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags; }) & p.bit, 0);
            // What stays is the linearisation written before: 49 kPa reads 50.
            Apply(49.0);
            EXPECT_NEAR(Pv(), 50.0, 1e-2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Clone, ::testing::Values("CN", "EN"));

}  // namespace
