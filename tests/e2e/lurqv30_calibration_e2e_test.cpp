// The LurqV30 calibration pages end to end through the host, the loaded
// LurqV30.so and the simulated LurqV30, whose trims and tables hold lengths
// in millimetres: the linearisation (sensor values of HART 33 device
// variable 4, standard values typed in the range unit and written in mm),
// the sensor trims (130/131 with the range unit and the typed value, the
// shift worked out in mm) and the five-point user trim with its collect
// popup (maker 200 sub-code 1) and its trim point file.
#include <cmath>
#include <cstdlib>
#include <thread>

#include "calibration_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010;
constexpr int kCollected[] = {15004, 15005, 15006, 2013, 2014};
constexpr int kCollect[] = {3030, 3001, 19044, 19045, 19046};
constexpr int kLineStandard[] = {19021, 19022, 19023};
constexpr int kUserStandard[] = {19083, 17017, 17018, 17019, 17020};
constexpr int kLineState = 2016, kLineCount = 15020;
constexpr int kUserState = 19032, kUserCount = 19033;
constexpr uint8_t kFeet = 44, kCentimetre = 48, kSpecial = 249;

double Number(const std::string& text) { return std::atof(text.c_str()); }

class LurqV30Calibration : public CalibrationPageTest {
protected:
    LurqV30Calibration() : CalibrationPageTest("LurqV30") {}
    void RangeUnit(uint8_t unit) {
        Device([unit](sim::MakerHartDevice& d) {
            d.state.rangeUnit = unit;
            return 0;
        });
    }
    plat::HWND Entered(int group, int item, int stateId) {
        const plat::HWND page = Open(group, item);
        if (page) { EXPECT_TRUE(WaitFor([&] { return !Text(page, stateId).empty() && Settled(); })); }
        return page;
    }
    // Types the standard values and collects a sensor value at each length.
    void CollectPoints(plat::HWND page, const int* standardIds, const std::vector<const char*>& standards,
                       const std::vector<double>& lengthsMm, const std::string& shot) {
        for (size_t i = 0; i < standards.size(); ++i) {
            Type(page, standardIds[i], standards[i]);
            Apply(lengthsMm[i]);
            Collect(page, kCollect[i], i == 1 ? shot : "");
            EXPECT_FALSE(Text(page, kCollected[i]).empty()) << i;
        }
    }
};

// Standard values typed in feet go out in mm beside the sensor values as
// collected; the table then makes the PV read the standards, reads back in
// feet, and leaves linearisation the only trim on.
TEST_P(LurqV30Calibration, LinearisationInFeetIsWrittenInMillimetresAndReadBack) {
    RangeUnit(kFeet);
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x46;  // compensation, user trim and a device bit
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(1, 0, kLineState);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 14, 15, 202, 202, 33}));
    EXPECT_EQ(RequestsOf(33, -1, entry).at(0).data, (sim::Bytes{4, 4, 4, 4}));
    EXPECT_EQ(Text(page, 19086), Dict("LINE_DLG_STATIC_S11") + "(feet):");
    EXPECT_EQ(Text(page, 3030), Dict("LINE_DLG_BTN_S3"));
    EXPECT_EQ(Text(page, 19056), Dict("LINE_DLG_BTN_S17"));

    Select(page, kCombo, 1);
    const std::vector<double> lengths = {300.0, 600.0, 900.0};
    CollectPoints(page, kLineStandard, {"1", "2", "3"}, lengths, "lurqv30_line_collect_popup");
    float sensor[3];
    for (int i = 0; i < 3; ++i) sensor[i] = static_cast<float>(Number(Text(page, kCollected[i])));

    // The calibration range set as the range after the table, as typed.
    plat::CheckDlgButton(page, 19073, plat::BST_CHECKED);
    Type(page, 18384, "0.5");
    Type(page, 18385, "12");
    // The store's waits in full: 1500 ms after 0xFA, then 3000 ms.
    plat::test::LimitPauses(-1);
    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite);
    plat::test::LimitPauses(0);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 202, 201, 201, 201, 35}));
    EXPECT_EQ(RequestsOf(201, 0x02, before).at(0).data[3], 3);
    const sim::Bytes range = RequestsOf(35, -1, before).at(0).data;
    ASSERT_EQ(range.size(), 9u);
    EXPECT_EQ(range[0], kFeet);
    EXPECT_FLOAT_EQ(FloatAt(range, 1), 12.0f);
    EXPECT_FLOAT_EQ(FloatAt(range, 5), 0.5f);
    const auto points = RequestsOf(201, 0x04, before);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const sim::Bytes& p = points[static_cast<size_t>(i)].data;
        ASSERT_EQ(p.size(), 20u);
        EXPECT_EQ(p[3], i);
        for (size_t unitAt : {5, 10, 15}) EXPECT_EQ(p[unitAt], 12) << i;
        EXPECT_FLOAT_EQ(FloatAt(p, 6), sensor[i]);
        EXPECT_FLOAT_EQ(FloatAt(p, 11), static_cast<float>(304.8 * (i + 1)));
        EXPECT_EQ(FloatAt(p, 16), 0.0f);
    }
    const auto log = sim.Requests();
    const auto at = [&](int sub) {
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].command == 201 && log[i].data.size() > 2 && log[i].data[2] == sub) return log[i].at;
        return log.back().at;
    };
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(at(0xFF) - at(0xFA)).count(), 4500);
    EXPECT_EQ(Flags(), 0x41);
    EXPECT_EQ(SecondFlags() & 0x01, 0x00);  // the sensor values rise
    EXPECT_EQ(Text(page, kLineState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kLineCount), "3");
    for (int i = 0; i < 3; ++i) {
        Apply(lengths[static_cast<size_t>(i)]);
        EXPECT_NEAR(Pv(), 304.8 * (i + 1), 1e-2) << i;
    }

    // Read back in feet: the standards as typed, the sensor values as kept.
    for (int id : {kCollected[0], kCollected[1], kCollected[2], kLineStandard[0]}) Type(page, id, "");
    const size_t read = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[2]).empty(); }));
    EXPECT_EQ(CommandsSince(read), (std::vector<int>{202, 202, 202, 202, 202}));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Number(Text(page, kLineStandard[i])), i + 1, 1e-5) << i;
        EXPECT_NEAR(Number(Text(page, kCollected[i])), sensor[i], 1e-3) << i;
        EXPECT_TRUE(Enabled(page, kCollect[i])) << i;
    }
    Screenshot(page, "lurqv30_line_trim_page");
}

// A table typed in the special units (the shared 253, this model's 249) is
// refused after the unit read, on both point pages; nothing is written.
TEST_P(LurqV30Calibration, PointTablesAreRefusedInEitherSpecialUnit) {
    const struct {
        int group, item, stateId;
        const int* standardIds;
    } pages[] = {{1, 0, kLineState, kLineStandard}, {1, 2, kUserState, kUserStandard}};
    for (const auto& p : pages) {
        for (uint8_t unit : {kSpecial, uint8_t{253}}) {
            RangeUnit(unit);
            const plat::HWND page = Entered(p.group, p.item, p.stateId);
            ASSERT_TRUE(page);
            Select(page, kCombo, 0);
            for (int i = 0; i < 2; ++i) {
                Type(page, kCollected[i], i == 0 ? "1" : "2");
                Type(page, p.standardIds[i], i == 0 ? "10" : "20");
            }
            const size_t before = sim.Requests().size();
            ClickAndAnswer(page, kWrite, {plat::IDOK});
            EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_unit_not_be_spcl")) << int(unit);
            EXPECT_EQ(CommandsSince(before), (std::vector<int>{15})) << int(unit);
            EXPECT_EQ(Text(page, p.standardIds[1]), "20");
        }
    }
}

// Each refusal of a linearisation table before anything is written: a
// missing value, values out of order, a value that is no number.
TEST_P(LurqV30Calibration, LinearisationTablesRefusedBeforeAnyWrite) {
    const plat::HWND page = Entered(1, 0, kLineState);
    ASSERT_TRUE(page);
    Select(page, kCombo, 1);
    // A value that is no number is refused before anything is sent.
    const struct {
        const char* sensors[3];
        const char* standards[3];
        const char* message;
        std::vector<int> sent = {15};
    } cases[] = {
        {{"1", "", "3"}, {"10", "20", "30"}, "err_col_not_complete"},
        {{"1", "2", "3"}, {"10", "", "30"}, "err_trim_value_empty"},
        {{"1", "2", "3"}, {"10", "30", "20"}, "err_trim_value_sort"},
        {{"1", "2", "3"}, {"10", "nan", "30"}, "err_trim_value_sort", {}},
        {{"1", "1", "3"}, {"10", "20", "30"}, "err_col_value_sort"},
        {{"1", "nan", "3"}, {"10", "20", "30"}, "err_col_value_sort", {}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            Type(page, kCollected[i], c.sensors[i]);
            Type(page, kLineStandard[i], c.standards[i]);
        }
        const size_t before = sim.Requests().size();
        ClickAndAnswer(page, kWrite, {plat::IDOK});
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict(c.message)) << c.message;
        EXPECT_EQ(CommandsSince(before), c.sent) << c.message;
    }
}

// A device whose linearisation is on with a count of 0: the read shows no
// row, ends the host's busy state and shows no failure.
TEST_P(LurqV30Calibration, LinearisationReadOfNoPointsEndsTheBusyState) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x01;
        d.maker.linePointCount = 0;
        return 0;
    });
    const plat::HWND page = Entered(1, 0, kLineState);
    ASSERT_TRUE(page);
    plat::test::ClearRecords();
    const size_t read = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Text(page, kLineCount) == "0"; }));
    EXPECT_EQ(CommandsSince(read), (std::vector<int>{202, 202}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(Text(page, kLineState), Dict("calibrated"));
    EXPECT_FALSE(Enabled(page, kCollect[0]));
}

// A point the device does not take: "send_failed", the state emptied, the
// table as typed still on the page and nothing stored.
TEST_P(LurqV30Calibration, FailedLinearisationWriteKeepsWhatWasTyped) {
    const plat::HWND page = Entered(1, 0, kLineState);
    ASSERT_TRUE(page);
    Select(page, kCombo, 0);
    const char* sensors[2] = {"1.5", "2.5"};
    const char* standards[2] = {"100", "200"};
    for (int i = 0; i < 2; ++i) {
        Type(page, kCollected[i], sensors[i]);
        Type(page, kLineStandard[i], standards[i]);
    }
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, 0x04, 0x01}));
    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite, {plat::IDYES, plat::IDOK});
    sim.ClearFaults();
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    EXPECT_EQ(Text(page, kLineState), "");
    EXPECT_EQ(Text(page, kLineCount), "");
    EXPECT_TRUE(RequestsOf(201, 0xFA, before).empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Number(Text(page, kCollected[i])), Number(sensors[i]));
        EXPECT_DOUBLE_EQ(Number(Text(page, kLineStandard[i])), Number(standards[i]));
    }
}

// Lower and upper trims go out as typed beside the range unit (feet); the
// device keeps them in mm and the page shows them in feet again.
TEST_P(LurqV30Calibration, SensorTrimsInFeetAreKeptInMillimetres) {
    RangeUnit(kFeet);
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(2, 0, 18225);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202}));
    EXPECT_EQ(Text(page, 3011), "feet");

    Apply(310.0);
    Type(page, 15004, "1");
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, 3030);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 131, 202, 202}));
    const auto lower = RequestsOf(131, -1, before).at(0).data;
    ASSERT_EQ(lower.size(), 5u);
    EXPECT_EQ(lower[0], kFeet);
    EXPECT_FLOAT_EQ(FloatAt(lower, 1), 1.0f);
    EXPECT_EQ(Text(page, 15004), "1.000");
    EXPECT_EQ(Text(page, 2014), "1.000");
    EXPECT_NEAR(Number(Text(page, 2015)), 310.0 / 304.8, 1e-3);

    Apply(3000.0);
    Type(page, 19008, "10");
    before = sim.Requests().size();
    ClickAndAnswer(page, 19045);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 130, 202, 202}));
    EXPECT_EQ(RequestsOf(130, -1, before).at(0).data[0], kFeet);
    EXPECT_EQ(Text(page, 19008), "10.000");
    EXPECT_EQ(Text(page, 15006), "10.000");
    EXPECT_EQ(Flags() & 0x18, 0x18);
    Apply(310.0);
    EXPECT_NEAR(Pv(), 304.8, 1e-2);
    Apply(3000.0);
    EXPECT_NEAR(Pv(), 3048.0, 1e-2);
    Screenshot(page, "lurqv30_sensor_trim_page");
}

// The shift: the reference typed in cm, the shift the present reading less
// it in mm; the PV then reads the reference.
TEST_P(LurqV30Calibration, PointShiftIsWorkedOutInMillimetres) {
    RangeUnit(kCentimetre);
    const plat::HWND page = Entered(2, 0, 18225);
    ASSERT_TRUE(page);
    Apply(2500.0);
    Type(page, 15007, "240");
    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, 30020);
    // HART 15, the sensor configuration, the reading, then the shift's
    // write (flags read, shift, flags, end) and its read-back.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 200, 202, 201, 201, 201, 202}));
    EXPECT_EQ(RequestsOf(202, 0x42, before).size(), 1u);
    EXPECT_EQ(RequestsOf(200, -1, before).at(0).data, (sim::Bytes{3}));
    EXPECT_NEAR(FloatAt(RequestsOf(201, 0x09, before).at(0).data, 6), 2500.0 - 2400.0, 1e-2);
    EXPECT_NEAR(Pv(), 2400.0, 1e-2);
    EXPECT_EQ(Text(page, 18227), Dict("trimed"));
    EXPECT_EQ(Text(page, 15008), "10.000");
}

// Five points typed and collected in cm are written in mm, shown again as
// the device echoed them, make the PV read the standards and read back in
// cm; the standards save as the ".utf" of five points.
TEST_P(LurqV30Calibration, FivePointUserTrimInCentimetresIsWrittenInMillimetres) {
    RangeUnit(kCentimetre);
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x78;  // the sensor trims and a device bit
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Entered(1, 2, kUserState);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 14, 15, 202, 202}));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 4);
    EXPECT_EQ(Text(page, 19034), "cm");
    EXPECT_EQ(Text(page, 3001), Dict("USERTRIM_DLG_BTN_S5"));
    EXPECT_EQ(Text(page, 19046), Dict("USERTRIM_DLG_BTN_S8"));

    Select(page, kCombo, 3);
    // The lengths before the user trim; the popup shows them in cm.
    const std::vector<double> lengths = {1000.0, 1500.0, 2000.0, 2500.0, 3000.0};
    CollectPoints(page, kUserStandard, {"10", "20", "30", "40", "50"}, lengths, "lurqv30_user_collect_popup");
    double collectedMm[5];
    for (int i = 0; i < 5; ++i) {
        collectedMm[i] = Number(Text(page, kCollected[i])) * 10.0;
        Apply(lengths[static_cast<size_t>(i)]);
        EXPECT_NEAR(collectedMm[i], Device([](sim::MakerHartDevice& d) { return d.StageKpa(sim::MakerHartDevice::TrimStage::Compensated); }), 1e-1) << i;
    }

    const std::string path = folder.Dir() + "points.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, 17054);
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/lurqv30_user_trim_points.utf"));

    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) << LastBoxText();
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 201, 201, 202, 201, 201, 201}));
    const auto flagWrites = RequestsOf(201, 0x00, before);
    ASSERT_EQ(flagWrites.size(), 2u);
    EXPECT_EQ(flagWrites[0].data[3], 0x78 & 0xC3);
    EXPECT_EQ(flagWrites[1].data[3], (0x78 & 0xC3) | 0x04);
    const auto points = RequestsOf(201, 0x05, before);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const sim::Bytes& p = points[static_cast<size_t>(i)].data;
        EXPECT_NEAR(FloatAt(p, 6), collectedMm[i], 1e-1) << i;
        EXPECT_FLOAT_EQ(FloatAt(p, 11), 100.0f * (i + 1)) << i;
        for (size_t unitAt : {5, 10, 15}) EXPECT_EQ(p[unitAt], 12) << i;
        // The row as the device echoed it, in cm.
        EXPECT_NEAR(Number(Text(page, kUserStandard[i])), 10.0 * (i + 1), 1e-4) << i;
    }
    EXPECT_EQ(Text(page, kUserState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kUserCount), "5");
    for (int i = 0; i < 5; ++i) {
        Apply(lengths[static_cast<size_t>(i)]);
        EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.StageKpa(sim::MakerHartDevice::TrimStage::UserTrimmed); }),
                    100.0 * (i + 1), 1e-1) << i;
    }

    for (int id : kUserStandard) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kUserStandard[4]).empty(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    EXPECT_NEAR(Number(Text(page, kUserStandard[0])), 10.0, 1e-4);
    EXPECT_NEAR(Number(Text(page, kCollected[4])) * 10.0, collectedMm[4], 1e-1);
    Screenshot(page, "lurqv30_user_trim_page");

    // Falling collected values set bit 1 of the second flag byte.
    const char* falling[5] = {"300", "250", "200", "150", "100"};
    for (int i = 0; i < 5; ++i) Type(page, kCollected[i], falling[i]);
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(SecondFlags() & 0x02, 0x02);
}

// A write-protected device shows its points but offers no point edit,
// collect button, Write or cancel.
TEST_P(LurqV30Calibration, WriteProtectedUserTrimOffersNothingToChange) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x04;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {100.0f, 110.0f};
        d.maker.user[1] = {200.0f, 190.0f};
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Entered(1, 2, kUserState);
    ASSERT_TRUE(page);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kUserStandard[1]).empty(); }));
    EXPECT_EQ(Text(page, kUserStandard[1]), "190.0000");
    for (int id : {kCollected[0], kUserStandard[1], kCollect[0], kWrite, 17048}) EXPECT_FALSE(Enabled(page, id)) << id;
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Calibration, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
