// The PraxoT3 linearisation and user-trim pages end to end through the
// host, the loaded PraxoT3.so and the simulated PraxoT3: tables of 15
// points checked, written in the maker's order and read back; the user unit
// 253 stops a write before any maker command; a request lost half-way ends
// a write with "send_failed", never with "calibrated".
#include <algorithm>
#include <cmath>
#include <string>

#include "calibration_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010, kPoints = 15;
constexpr int kCollected[kPoints] = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                                     19008, 19009, 15008, 19011, 19012, 19013, 19014};
constexpr int kLineCalibration[kPoints] = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                                           19029, 19030, 2018,  19032, 19033, 19034, 19035};
constexpr int kUserReference[kPoints] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022,
                                         19023, 19024, 19025, 19026, 19027, 19028, 19029};
constexpr int kLineState = 2016, kUserState = 19032;

std::string Number(double v) { return plat::FormatDouble("%g", v); }
class PraxoT3Calibration : public CalibrationPageTest {
protected:
    PraxoT3Calibration() : CalibrationPageTest("PraxoT3") {}
    plat::HWND OpenAt(int item, int stateId) {
        const plat::HWND page = Open(1, item);
        if (!page || !WaitFor([&] { return !Text(page, stateId).empty() && Settled(); })) return nullptr;
        return page;
    }
    // Fifteen rows: calibration values 0, 10, ... 140 kPa, sensor values
    // (or collected values) rising from 1.
    void TypeTable(plat::HWND page, const int* references) {
        Select(page, kCombo, kPoints - 2);  // 15
        for (int i = 0; i < kPoints; ++i) {
            Type(page, references[i], Number(10.0 * i));
            Type(page, kCollected[i], Number(1.0 + 2.0 * i));
        }
    }
    // Write with Yes to the overwrite question; with a failure expected OK
    // to its box. Returns the boxes shown.
    std::vector<std::string> WriteAnswering(plat::HWND page, std::vector<int> answers) {
        plat::test::ClearRecords();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        Click(page, kWrite);
        EXPECT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= answers.size() && Settled(); }, 30000));
        plat::test::Settle();
        std::vector<std::string> texts;
        for (const auto& b : plat::test::MessageBoxes()) texts.push_back(b.text);
        return texts;
    }
};

TEST_P(PraxoT3Calibration, LinearisationOfFifteenPointsIsCheckedWrittenAndReadBack) {
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenAt(0, kLineState);
    ASSERT_TRUE(page);
    EXPECT_EQ(Count(CommandsSince(entry), 239), 1u);  // the entry reads the custom unit and density
    TypeTable(page, kLineCalibration);
    // Two equal sensor values: refused before anything is sent.
    Type(page, kCollected[14], Number(1.0 + 2.0 * 13));
    size_t before = sim.Requests().size();
    EXPECT_EQ(WriteAnswering(page, {plat::IDOK}), std::vector<std::string>{Dict("err_col_value_sort")});
    EXPECT_TRUE(RequestsOf(201, -1, before).empty());

    Type(page, kCollected[14], Number(1.0 + 2.0 * 14));
    before = sim.Requests().size();
    EXPECT_EQ(WriteAnswering(page, {plat::IDYES}), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    EXPECT_EQ(Text(page, kLineState), Dict("calibrated"));
    EXPECT_EQ(Text(page, 15020), "15");
    EXPECT_EQ(Count(CommandsSince(before), 239), 1u);
    const auto points = RequestsOf(201, 0x04, before);
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(points[14].data[3], 14);
    EXPECT_FLOAT_EQ(FloatAt(points[14].data, 6), 29.0f);
    EXPECT_FLOAT_EQ(FloatAt(points[14].data, 11), 140.0f);
    EXPECT_EQ(RequestsOf(201, 0x02, before).at(0).data[3], 15);
    EXPECT_EQ(Flags() & 0x01, 0x01);
    EXPECT_EQ(SecondFlags() & 0x01, 0x00);  // the sensor values rise

    for (int id : kCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[14]).empty(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), kPoints - 2);
    EXPECT_EQ(std::atof(Text(page, kLineCalibration[14]).c_str()), 140.0);
    Screenshot(page, "praxot3_line_trim_page");

    // The user unit 253: refused with its text, no maker write sent.
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 253;
        return 0;
    });
    before = sim.Requests().size();
    EXPECT_EQ(WriteAnswering(page, {plat::IDOK}), std::vector<std::string>{Dict("err_trim_unit_not_be_spcl")});
    EXPECT_TRUE(RequestsOf(201, -1, before).empty());
}

TEST_P(PraxoT3Calibration, FifteenPointUserTrimIsWrittenInTheMakersOrderAndReadBack) {
    const plat::HWND page = OpenAt(2, kUserState);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 14);  // 2 to 15
    TypeTable(page, kUserReference);
    const size_t before = sim.Requests().size();
    const auto boxes = WriteAnswering(page, {plat::IDYES});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes().back().type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_EQ(Text(page, kUserState), Dict("calibrated"));
    // Between the point count and the second flag read: the 15 points.
    std::vector<std::string> makers;
    const auto log = sim.Requests();
    for (size_t i = before; i < log.size(); ++i)
        if ((log[i].command == 201 || log[i].command == 202) && log[i].data.size() > 2)
            makers.push_back(plat::SafeFormat("%d:%02X", log[i].command, log[i].data[2]));
    std::vector<std::string> expected = {"202:00", "201:00", "201:03"};
    expected.insert(expected.end(), 15, "201:05");
    for (const char* q : {"202:00", "201:00", "201:FB", "201:FF"}) expected.push_back(q);
    EXPECT_EQ(makers, expected);
    const auto points = RequestsOf(201, 0x05, before);
    EXPECT_FLOAT_EQ(FloatAt(points.at(14).data, 6), 29.0f);
    EXPECT_FLOAT_EQ(FloatAt(points.at(14).data, 11), 140.0f);
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.userPointCount, 15);
        return 0;
    });

    for (int id : kCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[14]).empty(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), kPoints - 2);
    Screenshot(page, "praxot3_user_trim_page");
}

// A point request lost half-way through either table's write.
TEST_P(PraxoT3Calibration, ARequestLostHalfWayShowsTheFailureNeverCalibrated) {
    struct Case {
        int item, state;
        const int* references;
        uint8_t pointSub;
    };
    for (const Case& c : {Case{0, kLineState, kLineCalibration, 0x04}, Case{2, kUserState, kUserReference, 0x05}}) {
        SCOPED_TRACE(c.item);
        const plat::HWND page = OpenAt(c.item, c.state);
        ASSERT_TRUE(page);
        TypeTable(page, c.references);
        sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, c.pointSub}, 7));
        const size_t before = sim.Requests().size();
        EXPECT_EQ(WriteAnswering(page, {plat::IDYES, plat::IDOK}),
                  (std::vector<std::string>{Dict("note_trim_data_overwrite"), Dict("send_failed")}));
        sim.ClearFaults();
        EXPECT_NE(Text(page, c.state), Dict("calibrated"));
        EXPECT_EQ(RequestsOf(201, c.pointSub, before).size(), 8u + 2u);  // the lost one asked three times
        EXPECT_TRUE(RequestsOf(201, 0xFF, before).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT3Calibration, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
