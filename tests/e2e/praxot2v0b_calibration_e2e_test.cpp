// The PraxoT2V0B calibration pages end to end through the host, the loaded
// PraxoT2V0B.so and the simulated PraxoT2V0B: the linearisation (sensor
// values of HART 33, no density read), the sensor trims (131/130 with the
// range unit and the typed value) and the five-point user trim with its
// collect popup (maker 200 selector 1) and its trim point file.
#include <cmath>
#include <thread>

#include "calibration_e2e_fixture.h"
#include "praxot2v0b_device.h"

namespace pagee2e {
namespace {

// The combo's index is the number of points less two: index 1 means three points, index 3 means
// five.
constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010;
// The rows of both point pages: collected edits and collect buttons.
constexpr int kCollected[] = {15004, 15005, 15006, 2013, 2014};
// Element i of this array, of kCollected and of the page's reference array belong to the same row,
// so the loops below use one index for all three.
constexpr int kCollect[] = {3030, 3001, 19044, 19045, 19046};
constexpr int kLineCalibration[] = {19021, 19022, 19023};
// The user trim page keeps its references in other edits than the linearisation page, though both
// share the collected edits and buttons.
constexpr int kUserReference[] = {19083, 17017, 17018, 17019, 17020};

class PraxoT2V0BCalibration : public CalibrationPageTest {
protected:
    PraxoT2V0BCalibration() : CalibrationPageTest("PraxoT2V0B") {}
    // No calibration page of this model reads a density.
    void ExpectNoDensityRead(size_t from) {
        // The -1 matches a command whatever its data; the 201 checks below pass a selector
        // instead. The start index limits the search to requests logged after that point.
        for (int absent : {166, 239}) EXPECT_TRUE(RequestsOf(absent, -1, from).empty()) << absent;
    }
};

TEST_P(PraxoT2V0BCalibration, LinearisationWithFallingSensorValuesIsWrittenAndReadBack) {
    // Taken before the page opens, so that the log from here on holds the commands the page sends
    // while entering.
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 14, 15, 202, 202, 33, 202}));
    // HART 33 carries four device variable codes; the page asks for variable 4, the sensor signal,
    // in all four slots.
    EXPECT_EQ(RequestsOf(33, -1, entry).at(0).data, (sim::Bytes{4, 4, 4, 4}));
    EXPECT_EQ(Text(page, 19085), Dict("LINE_DLG_STATIC_S10") + "(mV):");
    EXPECT_EQ(Text(page, 19086), Dict("LINE_DLG_STATIC_S11") + "(kPa):");

    // Three points collected at falling pressures against falling references.
    Select(page, kCombo, 1);
    const double applied[3] = {90.0, 50.0, 10.0};
    const char* references[3] = {"88", "50", "12"};
    float mv[3];
    for (int i = 0; i < 3; ++i) {
        Type(page, kLineCalibration[i], references[i]);
        Apply(applied[i]);
        // The simulator's own signal at the applied pressure is kept here, to be compared with the
        // value the write sends for this row.
        mv[i] = Device([](sim::MakerHartDevice& d) { return d.SensorSignalMv(); });
        Collect(page, kCollect[i], i == 1 ? "praxot2v0b_line_collect_popup" : "");
        EXPECT_FALSE(Text(page, kCollected[i]).empty()) << i;
    }
    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONWARNING);
    EXPECT_EQ(Text(page, 2016), Dict("calibrated"));
    EXPECT_EQ(Text(page, 15020), "3");
    ExpectNoDensityRead(before);
    const auto points = RequestsOf(201, 0x04, before);
    // An ASSERT, because the loop below indexes three elements and would run past the end of a
    // shorter list.
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The floats start at bytes 6, 11 and 16. Each takes four bytes, so one byte lies between
        // neighbours (10 and 15) that these checks do not cover.
        EXPECT_NEAR(FloatAt(points[i].data, 6), mv[i], 1e-3) << i;
        EXPECT_FLOAT_EQ(FloatAt(points[i].data, 11), static_cast<float>(std::atof(references[i])));
        EXPECT_FLOAT_EQ(FloatAt(points[i].data, 16), 136.0f);
    }
    // Selector 0xFA goes out once for the whole write, not once per point; the user trim has 0xFB
    // in its place.
    EXPECT_EQ(RequestsOf(201, 0xFA, before).size(), 1u);
    EXPECT_EQ(Flags() & 0x01, 0x01);
    EXPECT_EQ(SecondFlags() & 0x01, 0x01);  // the sensor values fall
    for (int i = 0; i < 3; ++i) {
        Apply(applied[i]);
        // The device must now show the references, not the pressures: 90 applied reads 88, 50
        // stays 50 and 10 reads 12.
        EXPECT_NEAR(Pv(), std::atof(references[i]), 1e-3) << i;
    }

    // Read back: 17 progress steps, the points as the device keeps them.
    for (int id : {kCollected[0], kCollected[1], kCollected[2]}) Type(page, id, "");
    const size_t read = sim.Requests().size();
    Click(page, kRead);
    // The collected edits were emptied above, so text in the third row can only have come from
    // this read, not from the earlier collecting.
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[2]).empty(); }));
    EXPECT_EQ(CommandsSince(read), (std::vector<int>{202, 202, 202, 202, 202}));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 1);
    // The test typed "50"; the five decimals show that the field was filled again from the device.
    EXPECT_EQ(Text(page, kLineCalibration[1]), "50.00000");
    EXPECT_TRUE(Enabled(page, kCollect[2]));
    Screenshot(page, "praxot2v0b_line_trim_page");

    // Rising sensor values against the same references clear the bit again.
    const char* rising[3] = {"100", "200", "300"};
    for (int i = 0; i < 3; ++i) Type(page, kCollected[i], rising[i]);
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(SecondFlags() & 0x01, 0x00);
}

TEST_P(PraxoT2V0BCalibration, Pt1000LinearisationIsInOhmAndWarnsBeyond150) {
    // The mode and temperature are set before the page opens, because its unit labels must already
    // follow them on entry.
    Device([](sim::MakerHartDevice& d) {
        d.maker.workMode = 2;  // Pt1000
        d.SetChamberTemperature(0.0);  // 1000 ohm
        return 0;
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
    EXPECT_EQ(Text(page, 19086), Dict("LINE_DLG_STATIC_S11") + "(ohm):");
    EXPECT_EQ(Text(page, 19085), Dict("LINE_DLG_STATIC_S10") + "(ohm):");
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 19073), plat::BST_UNCHECKED);
    Select(page, kCombo, 0);
    // 150 away: no warning; further: the warning, and the reading stays.
    Type(page, kLineCalibration[0], "850");
    // The sensor stands at 1000 ohm: 850 is exactly 150 away and passes, 849.9 is 150.1 away and
    // brings the warning.
    Type(page, kLineCalibration[1], "849.9");
    plat::test::ClearRecords();
    // Queued ahead of both collects: the first must show no box and so leaves this answer for the
    // second.
    plat::test::AnswerMessageBox(plat::IDOK);
    Collect(page, kCollect[0]);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Collect(page, kCollect[1]);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty(); }));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_input_canot_be_tempval"));
    // The temperature did not change between the two collects, so both rows must hold the same
    // reading, with or without the warning.
    EXPECT_EQ(Text(page, kCollected[1]), Text(page, kCollected[0]));
    EXPECT_NEAR(std::atof(Text(page, kCollected[1]).c_str()), 1000.0, 1e-3);
    Screenshot(page, "praxot2v0b_line_trim_pt1000_page");
}

TEST_P(PraxoT2V0BCalibration, LowerAndUpperTrimsSendTheTypedValueInTheRangeUnit) {
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 6;  // psi
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 18225).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202}));
    EXPECT_EQ(Text(page, 17088), Dict("state") + ":");
    EXPECT_EQ(Text(page, 3011), "psi");

    // An empty standard value sends nothing.
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, 3030, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S0"));
    // Compares the whole log, so not even the read of 15 that precedes a valid trim may go out.
    EXPECT_EQ(sim.Requests().size(), before);

    // 0.2 psi is 0.2 x 6.894757 = 1.379 kPa, while 1.0 kPa is applied, so the trim has a real
    // difference to correct.
    Apply(1.0);
    Type(page, 15004, "0.2");
    before = sim.Requests().size();
    ClickAndAnswer(page, 3030);
    // HART 15 comes first because its reply carries the range unit, which then goes out as byte 0
    // of the trim.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 131, 202, 202}));
    const auto lower = RequestsOf(131, -1, before).at(0).data;
    // One unit byte and a four-byte float.
    ASSERT_EQ(lower.size(), 5u);
    EXPECT_EQ(lower[0], 6);
    EXPECT_FLOAT_EQ(FloatAt(lower, 1), 0.2f);
    EXPECT_EQ(Text(page, 15004), "0.200");

    Apply(100.0);
    Type(page, 19008, "14.6");
    before = sim.Requests().size();
    ClickAndAnswer(page, 19045);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 130, 202, 202}));
    const auto upper = RequestsOf(130, -1, before).at(0).data;
    EXPECT_EQ(upper[0], 6);
    EXPECT_FLOAT_EQ(FloatAt(upper, 1), 14.6f);
    EXPECT_EQ(Text(page, 19008), "14.600");
    ExpectNoDensityRead(entry);
    // 0x18 is bits 3 and 4, one for each of the two trims; both must be set by now.
    EXPECT_EQ(Flags() & 0x18, 0x18);
    EXPECT_EQ(Text(page, 18225), Dict("trimed"));
    EXPECT_EQ(Text(page, 18226), Dict("trimed"));
    // The device reads the standards at the trimmed points.
    constexpr double kPsi = 6.894757;
    Apply(1.0);
    // Both points are checked after both trims, so an upper trim that spoiled the lower point
    // would show here: 1.0 must still read 1.379 kPa, and 100.0 must read 100.663.
    EXPECT_NEAR(Pv(), 0.2 * kPsi, 1e-3);
    Apply(100.0);
    EXPECT_NEAR(Pv(), 14.6 * kPsi, 1e-3);
    Screenshot(page, "praxot2v0b_sensor_trim_page");
}

TEST_P(PraxoT2V0BCalibration, FivePointUserTrimIsWrittenReadBackSavedLoadedAndCancelled) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x78;  // sensor trims and a device bit
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 14, 15, 202, 202}));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 4);  // 2 to 5
    EXPECT_EQ(plat::GetDlgItem(page, 17021), nullptr);                  // no sixth row
    EXPECT_EQ(Text(page, 19032), Dict("not_calibrated"));

    Select(page, kCombo, 3);
    for (int id : kCollect) EXPECT_TRUE(Enabled(page, id)) << id;
    const char* references[5] = {"0", "25", "50", "75", "100"};
    for (int i = 0; i < 5; ++i) Type(page, kUserReference[i], references[i]);
    const double applied[5] = {0.5, 25.5, 50.5, 75.5, 100.5};
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        Collect(page, kCollect[i], i == 2 ? "praxot2v0b_user_collect_popup" : "");
        EXPECT_NEAR(std::atof(Text(page, kCollected[i]).c_str()), applied[i], 1e-3) << i;
    }

    // Saved byte for byte as the golden file.
    const std::string path = folder.Dir() + "points.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, 17054);
    // The comparison covers the whole file, so key order, number format and line ends all count.
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/praxot2v0b_user_trim_points.utf"));

    // The write: 15 first, then 3 + 5 + 4 maker requests.
    const size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    // The twelve requests after 15 divide into a 202 with two 201, five 201 for the points, and a
    // 202 with three 201.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 201, 201, 202, 201, 201, 201}));
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    EXPECT_EQ(Text(page, 19033), "5");
    const auto flagWrites = RequestsOf(201, 0x00, before);
    ASSERT_EQ(flagWrites.size(), 2u);
    // The mask 0xC3 clears bits 2 to 5, so 0x78 becomes 0x40 and the old trim is off before the
    // new one is switched on.
    EXPECT_EQ(flagWrites[0].data[3], 0x78 & 0xC3);
    // The second flag write adds bit 2 for the user trim: 0x40 becomes 0x44.
    EXPECT_EQ(flagWrites[1].data[3], (0x78 & 0xC3) | 0x04);
    EXPECT_EQ(flagWrites[1].data[4] & 0x02, 0x00);  // the collected values rise
    EXPECT_EQ(RequestsOf(201, 0xFB, before).size(), 1u);
    const auto points = RequestsOf(201, 0x05, before);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(points[i].data[3], i);
        EXPECT_NEAR(FloatAt(points[i].data, 6), applied[i], 1e-3);
        EXPECT_FLOAT_EQ(FloatAt(points[i].data, 11), 25.0f * i);
        EXPECT_EQ(FloatAt(points[i].data, 16), 0.0f);
    }
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        // Each pressure lies 0.5 above its reference, so 25.5 applied must read 25 once the trim
        // is active.
        EXPECT_NEAR(Pv(), 25.0 * i, 1e-3) << i;
    }

    // Read back.
    for (int id : kCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[4]).empty(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    EXPECT_EQ(Text(page, kUserReference[3]), "75.00000");
    EXPECT_NEAR(std::atof(Text(page, kCollected[4]).c_str()), 100.5, 1e-3);
    Screenshot(page, "praxot2v0b_user_trim_page");

    // Loaded: the saved references, the collected values emptied; a file of
    // six points is refused.
    Type(page, kUserReference[1], "30");
    plat::test::AnswerFileDialog(path);
    Click(page, 17053);
    EXPECT_EQ(Text(page, kUserReference[1]), "25");
    EXPECT_EQ(Text(page, kCollected[1]), "");
    const std::string six = folder.Dir() + "six.utf";
    folder.Write("six.utf", "[UTRIM_DATA]\r\nPOINTS=6\r\nPRESVAL0=1\r\n");
    plat::test::AnswerFileDialog(six);
    plat::test::AnswerMessageBox(plat::IDOK);
    // Earlier boxes are still on record, so the refusal is checked as exactly one more than this
    // count.
    const size_t boxes = plat::test::MessageBoxes().size();
    Click(page, 17053);
    ASSERT_EQ(plat::test::MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("USERTRIM_DLG_MSG_S2"));
    EXPECT_EQ(Text(page, kUserReference[1]), "25");

    // Falling collected values set the second flag's bit 1.
    const char* falling[5] = {"100", "80", "60", "40", "20"};
    // Loading the file emptied these edits, so all five rows are typed again before the write.
    for (int i = 0; i < 5; ++i) Type(page, kCollected[i], falling[i]);
    ClickAndAnswer(page, kWrite);
    EXPECT_EQ(SecondFlags() & 0x02, 0x02);

    // Cancelled: bits 2 to 5 cleared.
    const size_t cancel = sim.Requests().size();
    ClickAndAnswer(page, 17048);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("USERTRIM_DLG_MSG_S0"));
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    // The flags are read first and then changed, so bits outside the mask keep their value: 0x44
    // becomes 0x40.
    EXPECT_EQ(CommandsSince(cancel), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(Flags(), 0x78 & 0xC3);
    EXPECT_EQ(Text(page, 19032), Dict("not_calibrated"));
    Apply(50.5);
    // With the trim gone the device shows the applied pressure again; under the first trim 50.5
    // read as 50.
    EXPECT_NEAR(Pv(), 50.5, 1e-3);
    ExpectNoDensityRead(entry);
}

TEST_P(PraxoT2V0BCalibration, UserCollectPopupOffersNoReadingOfAReplyItCouldNotDecode) {
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    Select(page, kCombo, 0);
    Type(page, kUserReference[0], "10");
    Apply(10.0);
    bool good = false, refused = false, back = false;
    // The click on the collect button opens a modal popup and holds up this thread, so a second
    // thread has to work the popup.
    std::thread t([&] {
        plat::HWND popup = nullptr;
        plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
        const auto ok = [&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, 3030)); };
        good = plat::test::WaitFor(ok, 20000);
        // Replies without their data: nothing to decode.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 1000, 200));
        // Both signs are needed: the button is disabled and the old reading is gone, so a stale
        // value cannot be taken.
        refused = plat::test::WaitFor([&] { return !ok() && plat::GetDlgItemText(popup, 19090).empty(); }, 20000);
        sim.ClearFaults();
        back = plat::test::WaitFor(ok, 20000);
        // Closes the popup with the recovered reading, which lets the collect click on the main
        // thread return.
        plat::test::Click(plat::GetDlgItem(popup, 3030));
    });
    Click(page, kCollect[0]);
    // The join comes before the checks, because the other thread writes the three flags; they are
    // then read without a race.
    t.join();
    EXPECT_TRUE(good);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(back);
    EXPECT_NEAR(std::atof(Text(page, kCollected[0]).c_str()), 10.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BCalibration, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
