// The FluvoT3V20 DP calibration pages end to end: the host over a
// pseudo-terminal to the simulated FluvoT3V20, the plug-in loaded with the
// dynamic loader. The DP trim page: lower and upper trims (131/130 with the
// range unit and the typed value), the point shift worked out in kPa from
// the present reading (maker 200, selector 3), PV zero, the cancels and
// reads with this model's operations, and a failure at each request. The
// user trim: five points collected with maker 200 selector 1, shown and
// typed in the range unit, sent in kPa, its ".utf" file, read back through
// the PV and cancelled. The linearisation: fifteen rows, the sensor values
// of device variable 4 as the device gives them, the calibration values in
// the range unit sent in kPa with the third float 136.0, the range written
// after the table when asked, its ".ltf" file.
#include <cstdlib>
#include <string>
#include <vector>

#include "calibration_e2e_fixture.h"
#include "fluvot3v20_device.h"
#include "marbolt/maker_values.h"

namespace pagee2e {
namespace {

const auto& kGuard = marbolt::maker::kMakerGuard;

// The DP trim page (tree item {1, 4}).
namespace dptrim {
constexpr int kLowerInput = 15004, kUpperInput = 19008, kShiftInput = 15007;
constexpr int kLower = 3030, kUpper = 19045, kReadData = 19046, kZero = 12086;
constexpr int kReadShift = 3001, kWriteShift = 30020, kReadState = 19047, kCancel = 30021;
constexpr int kLowerRaw = 2015, kLowerStandard = 2014, kUpperRaw = 2013, kUpperStandard = 15006;
constexpr int kShiftValue = 15008, kLowerState = 18225, kUpperState = 18226, kZeroState = 18227;
constexpr int kCancelLower = 19073, kCancelUpper = 13002, kCancelShift = 13003;
}  // namespace dptrim

class FluvoDpTrim : public CalibrationPageTest {
protected:
    FluvoDpTrim() : CalibrationPageTest("FluvoT3V20") {}
    void SetRangeUnit(uint8_t code) {
        Device([code](sim::MakerHartDevice& d) {
            d.state.rangeUnit = code;
            return 0;
        });
    }
    plat::HWND OpenDpTrim() {
        const plat::HWND page = Open(1, 4);
        if (page) WaitFor([&] { return !Text(page, dptrim::kLowerState).empty() && Settled(); });
        return page;
    }
};

TEST_P(FluvoDpTrim, LowerAndUpperTrimsSendTheTypedValueInTheRangeUnitAndShowTheDeviceValuesInIt) {
    using namespace dptrim;
    SetRangeUnit(7);  // bar
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenDpTrim();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202}));
    EXPECT_EQ(Text(page, 3006), Dict("差压微调"));
    for (int id : {3011, 3012, 3013, 3014, 15023, 15024, 3010, 3008}) EXPECT_EQ(Text(page, id), "bar") << id;
    // Nothing trimmed: nothing to cancel, no trim data.
    for (int id : {kCancelLower, kCancelUpper, kCancelShift}) EXPECT_FALSE(Enabled(page, id)) << id;
    for (int id : {kLowerRaw, kLowerStandard, kUpperRaw, kUpperStandard, kShiftValue}) EXPECT_EQ(Text(page, id), "") << id;

    // An empty lower value: the box under the caption key "错误", nothing sent.
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kLower, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S0"));
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("错误"));
    EXPECT_EQ(sim.Requests().size(), before);
    // Declined: nothing sent; the question under the caption key "提示".
    Type(page, kLowerInput, "0.01");
    ClickAndAnswer(page, kLower, {plat::IDNO});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S1"));
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("提示"));
    EXPECT_EQ(sim.Requests().size(), before);

    Apply(1.5);
    ClickAndAnswer(page, kLower);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 131, 202, 202}));
    const auto lower = RequestsOf(131, -1, before).at(0).data;
    ASSERT_EQ(lower.size(), 5u);
    EXPECT_EQ(lower[0], 7);
    EXPECT_FLOAT_EQ(FloatAt(lower, 1), 0.01f);
    EXPECT_EQ(RequestsOf(202, 0x06, before).size(), 1u);

    // The upper messages come under the keys error and note.
    before = sim.Requests().size();
    ClickAndAnswer(page, kUpper, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S2"));
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
    Apply(101.0);
    Type(page, kUpperInput, "1");
    ClickAndAnswer(page, kUpper);
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("note"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 130, 202, 202}));
    const auto upper = RequestsOf(130, -1, before).at(0).data;
    EXPECT_EQ(upper[0], 7);
    EXPECT_FLOAT_EQ(FloatAt(upper, 1), 1.0f);
    EXPECT_EQ(RequestsOf(202, 0x07, before).size(), 1u);

    // The device reads the standards at the trimmed points.
    EXPECT_EQ(Flags() & 0x18, 0x18);
    Apply(1.5);
    EXPECT_NEAR(Pv(), 1.0, 1e-3);
    Apply(101.0);
    EXPECT_NEAR(Pv(), 100.0, 1e-3);
    // The kept pairs (kPa in the device) shown in bar with three decimals.
    EXPECT_EQ(Text(page, kLowerRaw), "0.015");
    EXPECT_EQ(Text(page, kLowerStandard), "0.010");
    EXPECT_EQ(Text(page, kUpperRaw), "1.010");
    EXPECT_EQ(Text(page, kUpperStandard), "1.000");
    EXPECT_EQ(Text(page, kLowerState), Dict("trimed"));
    EXPECT_EQ(Text(page, kUpperState), Dict("trimed"));
    EXPECT_EQ(Text(page, kZeroState), Dict("not_trimed"));
    EXPECT_TRUE(Enabled(page, kCancelLower));
    EXPECT_TRUE(Enabled(page, kCancelUpper));
    EXPECT_FALSE(Enabled(page, kCancelShift));
    Screenshot(page, "fluvot3v20_dp_trim_page");
}

TEST_P(FluvoDpTrim, PointShiftIsWorkedOutInKpaFromThePresentReading) {
    using namespace dptrim;
    SetRangeUnit(7);  // bar
    const plat::HWND page = OpenDpTrim();
    ASSERT_TRUE(page);
    // Nothing typed: refused before anything is sent.
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWriteShift, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_input_trim_dat"));
    EXPECT_EQ(sim.Requests().size(), before);

    // At 50 kPa the device is to read 0.4 bar: a shift of 10 kPa.
    Apply(50.0);
    Type(page, kShiftInput, "0.4");
    ClickAndAnswer(page, kWriteShift);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S5"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 200, 202, 201, 201, 201, 202}));
    EXPECT_EQ(RequestsOf(200, -1, before).at(0).data, sim::Bytes{3});
    const auto shift = RequestsOf(201, 0x09, before);
    ASSERT_EQ(shift.size(), 1u);
    EXPECT_EQ(shift[0].data[5], 12);  // kPa
    EXPECT_NEAR(FloatAt(shift[0].data, 6), 10.0, 1e-4);
    EXPECT_EQ(Flags() & 0x20, 0x20);
    EXPECT_NEAR(Pv(), 40.0, 1e-3);
    EXPECT_EQ(Text(page, kShiftValue), "0.100");
    EXPECT_EQ(Text(page, kZeroState), Dict("trimed"));
    EXPECT_TRUE(Enabled(page, kCancelShift));

    // A value equal to the reading before the shift: a shift of 0, still active.
    Type(page, kShiftInput, "0.5");
    before = sim.Requests().size();
    ClickAndAnswer(page, kWriteShift);
    EXPECT_EQ(FloatAt(RequestsOf(201, 0x09, before).at(0).data, 6), 0.0f);
    EXPECT_EQ(Flags() & 0x20, 0x20);
    EXPECT_NEAR(Pv(), 50.0, 1e-3);
    EXPECT_EQ(Text(page, kShiftValue), "0.000");
}

TEST_P(FluvoDpTrim, CancelStateShiftAndZeroRunAndShowTheirResult) {
    using namespace dptrim;
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x78;  // upper, lower and shift trims, a device bit
        d.maker.lower1 = 1.0f;
        d.maker.lower2 = 1.0f;
        d.maker.upper1 = 100.0f;
        d.maker.upper2 = 100.0f;
        d.maker.zeroShift = 2.0f;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenDpTrim();
    ASSERT_TRUE(page);
    // The trims in force are read on entry.
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202, 202, 202, 202}));
    EXPECT_EQ(Text(page, kShiftValue), "2.000");

    // Nothing chosen: refused.
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kCancel, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S6"));
    EXPECT_EQ(sim.Requests().size(), before);
    // The lower trim and the shift cancelled: the upper trim and bit 6 stay.
    Click(page, kCancelLower);
    Click(page, kCancelShift);
    ClickAndAnswer(page, kCancel);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S7"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(Flags(), 0x48);
    EXPECT_EQ(Text(page, kLowerState), Dict("not_trimed"));
    EXPECT_EQ(Text(page, kUpperState), Dict("trimed"));
    EXPECT_EQ(Text(page, kShiftValue), "");
    EXPECT_FALSE(Enabled(page, kCancelLower));

    // The state, shift and trim-data reads.
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags |= 0x10;
        return 0;
    });
    before = sim.Requests().size();
    Click(page, kReadState);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kLowerState) == Dict("trimed") && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202}));
    before = sim.Requests().size();
    Click(page, kReadShift);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() == 2 && Settled(); }));
    EXPECT_EQ(RequestsOf(202, 0x09, before).size(), 1u);
    before = sim.Requests().size();
    Click(page, kReadData);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() == 4 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 202, 202}));
    EXPECT_EQ(Text(page, kLowerStandard), "1.000");

    // PV zero: the present reading becomes zero.
    Apply(3.0);
    before = sim.Requests().size();
    ClickAndAnswer(page, kZero);
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{43, 202, 202}));
    EXPECT_NEAR(Pv(), 0.0, 1e-3);
    EXPECT_EQ(Text(page, kZeroState), Dict("trimed"));
}

// A request that fails ends the operation at once with "send_failed".
TEST_P(FluvoDpTrim, AFailedRequestEndsEachOperationWithSendFailed) {
    using namespace dptrim;
    struct Case {
        const char* name;
        int button;
        int input;
        int command;
        sim::Bytes prefix;
    };
    const Case cases[] = {
        {"lower at 15", kLower, kLowerInput, 15, {}},
        {"lower at 131", kLower, kLowerInput, 131, {}},
        {"lower at its flags", kLower, kLowerInput, 202, {kGuard[0], kGuard[1], 0x00}},
        {"lower at its pair", kLower, kLowerInput, 202, {kGuard[0], kGuard[1], 0x06}},
        {"upper at 130", kUpper, kUpperInput, 130, {}},
        {"upper at its pair", kUpper, kUpperInput, 202, {kGuard[0], kGuard[1], 0x07}},
        {"shift at the reading", kWriteShift, kShiftInput, 200, {}},
        {"shift at its write", kWriteShift, kShiftInput, 201, {kGuard[0], kGuard[1], 0x09}},
        {"shift at its session end", kWriteShift, kShiftInput, 201, {kGuard[0], kGuard[1], 0xFF}},
        {"shift at its read-back", kWriteShift, kShiftInput, 202, {kGuard[0], kGuard[1], 0x09}},
    };
    const plat::HWND page = OpenDpTrim();
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(page, c.input, "0.5");
        sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, static_cast<uint8_t>(c.command), c.prefix));
        const size_t before = sim.Requests().size();
        ClickAndAnswer(page, c.button, {plat::IDYES, plat::IDOK});
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
        const auto log = sim.Requests();
        ASSERT_GT(log.size(), before);
        EXPECT_EQ(log.back().command, c.command);
        if (!c.prefix.empty()) {
            EXPECT_EQ(sim::Bytes(log.back().data.begin(), log.back().data.begin() + 3), c.prefix);
        }
        sim.ClearFaults();
    }
}

// The user-trim page (tree item {1, 3}).
namespace usertrim {
constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010, kCancel = 17048, kLoad = 17053, kSave = 17054;
constexpr int kState = 19032, kStored = 19033;
constexpr int kCollected[] = {15004, 15005, 15006, 2013, 2014};
constexpr int kReference[] = {19083, 17017, 17018, 17019, 17020};
constexpr int kCollect[] = {3030, 3001, 19044, 19045, 19046};
}  // namespace usertrim

TEST_P(FluvoDpTrim, UserTrimIsCollectedInTheRangeUnitWrittenInKpaSavedReadBackAndCancelled) {
    using namespace usertrim;
    SetRangeUnit(8);  // mbar
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x78;  // sensor trims and a device bit
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(1, 3);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202, 202}));
    EXPECT_EQ(RequestsOf(202, 0x03, entry).size(), 1u);
    EXPECT_EQ(Text(page, 3006), Dict("差压用户校准"));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 4);  // 2 to 5
    EXPECT_EQ(plat::GetDlgItem(page, 17021), nullptr);                  // no sixth row
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));

    // Collecting needs the row's reference first.
    Select(page, kCombo, 3);
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kCollect[0], {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("USERTRIM_DLG_MSG_S1"));
    EXPECT_EQ(sim.Requests().size(), before);

    const char* references[5] = {"0", "250", "500", "750", "1000"};  // mbar
    for (int i = 0; i < 5; ++i) Type(page, kReference[i], references[i]);
    const double applied[5] = {0.5, 25.5, 50.5, 75.5, 100.5};  // kPa
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        before = sim.Requests().size();
        Collect(page, kCollect[i], i == 2 ? "fluvot3v20_user_collect_popup" : "");
        EXPECT_EQ(RequestsOf(200, -1, before).at(0).data, sim::Bytes{1});
        EXPECT_NEAR(std::atof(Text(page, kCollected[i]).c_str()), applied[i] * 10.0, 1e-2) << i;
    }

    // Saved byte for byte as the golden file.
    const std::string path = folder.Dir() + "points.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, kSave);
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/fluvot3v20_user_trim_points.utf"));

    // The write: 15, then the flags cleared, the count, five points, the
    // flags set, the store and the end; the values in kPa.
    before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 201, 201, 202, 201, 201, 201}));
    const auto flagWrites = RequestsOf(201, 0x00, before);
    ASSERT_EQ(flagWrites.size(), 2u);
    EXPECT_EQ(flagWrites[0].data[3], 0x78 & 0xC3);
    EXPECT_EQ(flagWrites[1].data[3], (0x78 & 0xC3) | 0x04);
    EXPECT_EQ(flagWrites[1].data[4] & 0x02, 0x00);  // the collected values rise
    EXPECT_EQ(RequestsOf(201, 0x03, before).at(0).data[3], 5);
    EXPECT_EQ(RequestsOf(201, 0xFB, before).size(), 1u);
    const auto points = RequestsOf(201, 0x05, before);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].data[3], i);
        for (size_t unitAt : {5u, 10u, 15u}) EXPECT_EQ(points[i].data[unitAt], 12);
        EXPECT_NEAR(FloatAt(points[i].data, 6), applied[i], 1e-3);
        EXPECT_NEAR(FloatAt(points[i].data, 11), 25.0 * i, 1e-3);
        EXPECT_EQ(FloatAt(points[i].data, 16), 0.0f);
    }
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kStored), "5");
    // The device reads the references at the collected points.
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        EXPECT_NEAR(Pv(), 25.0 * i, 1e-3) << i;
    }

    // Read back: the rows from the device, in mbar.
    for (int id : kCollected) Type(page, id, "");
    before = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[4]).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 202, 15, 202, 202, 202, 202, 202}));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    EXPECT_NEAR(std::atof(Text(page, kCollected[4]).c_str()), 1005.0, 1e-2);
    EXPECT_NEAR(std::atof(Text(page, kReference[3]).c_str()), 750.0, 1e-2);
    Screenshot(page, "fluvot3v20_user_trim_page");

    // Cancelled: the user trim bit and the sensor trims cleared.
    before = sim.Requests().size();
    ClickAndAnswer(page, kCancel);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("USERTRIM_DLG_MSG_S0"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(Flags(), 0x40);
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));
    Apply(50.5);
    EXPECT_NEAR(Pv(), 50.5, 1e-3);
}

// A table written in mbar, read back in psi and written again untouched
// sends the points the device holds, not the psi texts converted back
// (1 kPa shown in psi comes back as 0.99999994).
TEST_P(FluvoDpTrim, UserTrimRowsLeftAsReadGoBackAsTheDeviceHoldsThem) {
    using namespace usertrim;
    SetRangeUnit(8);  // mbar
    const plat::HWND page = Open(1, 3);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    Select(page, kCombo, 0);  // 2 points
    const char* collected[2] = {"0", "200"};
    const char* references[2] = {"10", "1234.5"};  // 1 and 123.45 kPa
    for (int i = 0; i < 2; ++i) {
        Type(page, kCollected[i], collected[i]);
        Type(page, kReference[i], references[i]);
    }
    size_t before = sim.Requests().size();
    WriteTable(page);
    const auto first = RequestsOf(201, 0x05, before);
    ASSERT_EQ(first.size(), 2u);

    SetRangeUnit(6);  // psi
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kReference[1]).empty(); }));
    before = sim.Requests().size();
    WriteTable(page);
    const auto again = RequestsOf(201, 0x05, before);
    ASSERT_EQ(again.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        for (size_t at : {6u, 11u}) EXPECT_EQ(FloatAt(again[i].data, at), FloatAt(first[i].data, at)) << i << " " << at;
}

// Refusals end a write before anything is sent; a failed point write ends
// it with "send_failed", the old trims left cleared; a file of a count
// outside 2 to 5 changes nothing; a write-protected device shows its table
// disabled.
TEST_P(FluvoDpTrim, UserTrimRefusesBadTablesAndFilesAndStopsAtAFailedPoint) {
    using namespace usertrim;
    const plat::HWND page = Open(1, 3);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    Select(page, kCombo, 1);  // 3 points
    struct Case {
        const char* collected[3];
        const char* reference[3];
        const char* message;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, {"10", "10", "30"}, "err_trim_value_sort"},
        {{"1", "2", "3"}, {"10", "20", "15"}, "err_trim_value_sort"},
        {{"1", "1", "3"}, {"10", "20", "30"}, "err_col_value_sort"},
        {{"1", "", "3"}, {"10", "20", "30"}, "err_coll_press_empty"},
        {{"1", "2", "3"}, {"10", "", "30"}, "err_trim_value_empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (int i = 0; i < 3; ++i) {
            Type(page, kCollected[i], c.collected[i]);
            Type(page, kReference[i], c.reference[i]);
        }
        const size_t before = sim.Requests().size();
        ClickAndAnswer(page, kWrite, {plat::IDOK});
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict(c.message));
        EXPECT_EQ(CommandsSince(before), std::vector<int>{15});
    }
    // The special unit refuses the table after its unit read.
    SetRangeUnit(253);
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWrite, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_unit_not_be_spcl"));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{15});
    SetRangeUnit(12);

    // A point write lost on every try: nothing after it, the trims cleared.
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x1C;
        return 0;
    });
    for (int i = 0; i < 3; ++i) Type(page, kReference[i], std::to_string(10 * (i + 1)));
    const sim::Bytes point2 = {kGuard[0], kGuard[1], 0x05, 1};
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, point2));
    WriteTable(page, true);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    const auto log = sim.Requests();
    EXPECT_EQ(sim::Bytes(log.back().data.begin(), log.back().data.begin() + 4), point2);
    EXPECT_EQ(Flags(), 0x00);

    // Files: a count of 1 or 6 is refused, five points fill every row.
    for (const char* count : {"1", "6"}) {
        folder.Write("bad.utf", std::string("[UTRIM_DATA]\r\nPOINTS=") + count + "\r\nPRESVAL0=7\r\n");
        plat::test::AnswerFileDialog(folder.Dir() + "bad.utf");
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t boxes = plat::test::MessageBoxes().size();
        Click(page, kLoad);
        ASSERT_EQ(plat::test::MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("USERTRIM_DLG_MSG_S2"));
        EXPECT_EQ(Text(page, kReference[0]), "10");
    }
    plat::test::AnswerFileDialog(std::string(MARBOLT_TEST_DATA_DIR) + "/fluvot3v20_user_trim_points.utf");
    Click(page, kLoad);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    EXPECT_EQ(Text(page, kReference[4]), "1000");
    EXPECT_TRUE(Enabled(page, kCollect[4]));

    // Write protection: after a read the table stays disabled.
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        d.maker.trimFlags = 0x04;
        return 0;
    });
    before = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 3 && Settled(); }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Enabled(page, kCollected[i])) << i;
        EXPECT_FALSE(Enabled(page, kCollect[i])) << i;
    }
    EXPECT_FALSE(Enabled(page, kWrite));
}

// The linearisation page (tree item {1, 1}).
namespace linetrim {
constexpr int kRead = 12059, kCombo = 15010, kDistribute = 17096, kLoad = 19101, kSave = 19103;
constexpr int kLower = 18384, kUpper = 18385, kRangeOption = 19073, kState = 2016, kStored = 15020;
constexpr int kSensor[] = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007,
                           19008, 19009, 15008, 19011, 19012, 19013, 19014};
constexpr int kCalibration[] = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                                19029, 19030, 2018, 19032, 19033, 19034, 19035};
constexpr int kCollect[] = {3030, 3001, 19044, 19045, 19046, 19047, 30020, 30021,
                            30022, 30023, 30024, 17091, 19054, 19055, 19056};
}  // namespace linetrim

TEST_P(FluvoDpTrim, LinearisationIsCollectedWrittenWithItsRangeReadBackThroughThePvAndSaved) {
    using namespace linetrim;
    SetRangeUnit(8);  // mbar
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x7E;  // every trim but the linearisation, a device bit
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    // The work mode came with the probe: 14, 15, the flags, the count, then
    // the unit of device variable 4.
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{14, 15, 202, 202, 33}));
    EXPECT_EQ(RequestsOf(33, -1, entry).at(0).data, (sim::Bytes{4, 4, 4, 4}));
    EXPECT_EQ(Text(page, 3006), Dict("差压线性化"));
    EXPECT_EQ(Text(page, 19083), "mbar");
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kCombo)), 14);  // 2 to 15
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));

    // Five points spread over 0 to 1000 mbar.
    Select(page, kCombo, 3);
    Type(page, kLower, "0");
    Type(page, kUpper, "1000");
    Click(page, kDistribute);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(std::atof(Text(page, kCalibration[i]).c_str()), 250.0 * i, 1e-6) << i;
    const double applied[5] = {0.4, 25.3, 50.2, 75.1, 100.0};  // kPa
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        const size_t before = sim.Requests().size();
        Collect(page, kCollect[i], i == 1 ? "fluvot3v20_line_collect_popup" : "");
        EXPECT_EQ(RequestsOf(33, -1, before).at(0).data, (sim::Bytes{4, 4, 4, 4}));
        // The sensor's own value, kPa here, not converted.
        EXPECT_NEAR(std::atof(Text(page, kSensor[i]).c_str()), applied[i], 1e-4) << i;
    }
    const std::string path = folder.Dir() + "points.ltf";
    plat::test::AnswerFileDialog(path);
    Click(page, kSave);
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/fluvot3v20_line_trim_points.ltf"));

    // The write, then the range (mbar, upper first).
    if (plat::IsDlgButtonChecked(page, kRangeOption) != plat::BST_CHECKED) Click(page, kRangeOption);
    size_t before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(CommandsSince(before),
              (std::vector<int>{15, 202, 201, 201, 201, 201, 201, 201, 201, 202, 201, 201, 201, 35}));
    const auto flagWrites = RequestsOf(201, 0x00, before);
    ASSERT_EQ(flagWrites.size(), 2u);
    EXPECT_EQ(flagWrites[0].data[3], 0x7E & 0xC0);  // every trim off while the table changes
    EXPECT_EQ(flagWrites[1].data[3], (0x7E & 0xC0) | 0x01);
    EXPECT_EQ(flagWrites[1].data[4] & 0x01, 0x00);  // the sensor values rise
    EXPECT_EQ(RequestsOf(201, 0x02, before).at(0).data[3], 5);
    EXPECT_EQ(RequestsOf(201, 0xFA, before).size(), 1u);
    const auto points = RequestsOf(201, 0x04, before);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].data[3], i);
        EXPECT_EQ(points[i].data[4], 0);
        for (size_t unitAt : {5u, 10u, 15u}) EXPECT_EQ(points[i].data[unitAt], 12);
        EXPECT_NEAR(FloatAt(points[i].data, 6), applied[i], 1e-4);
        EXPECT_NEAR(FloatAt(points[i].data, 11), 25.0 * i, 1e-4);
        EXPECT_EQ(FloatAt(points[i].data, 16), 136.0f);
    }
    const auto range = RequestsOf(35, -1, before).at(0).data;
    ASSERT_EQ(range.size(), 9u);
    EXPECT_EQ(range[0], 8);
    EXPECT_FLOAT_EQ(FloatAt(range, 1), 1000.0f);
    EXPECT_FLOAT_EQ(FloatAt(range, 5), 0.0f);
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, kStored), "5");
    // The device reads the calibration values at the collected points.
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x01;  // the linearisation alone
        return 0;
    });
    for (int i = 0; i < 5; ++i) {
        Apply(applied[i]);
        EXPECT_NEAR(Pv(), 25.0 * i, 1e-3) << i;
    }

    // Read back: all rows from the device, the calibration values in mbar.
    for (int i = 0; i < 5; ++i) Type(page, kSensor[i], "");
    before = sim.Requests().size();
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kSensor[4]).empty(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 202, 202, 202, 202, 202, 202}));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 3);
    EXPECT_NEAR(std::atof(Text(page, kSensor[2]).c_str()), 50.2, 1e-4);
    EXPECT_NEAR(std::atof(Text(page, kCalibration[3]).c_str()), 750.0, 1e-3);
    EXPECT_TRUE(Enabled(page, kCollect[4]));
    EXPECT_FALSE(Enabled(page, kCollect[5]));
    Screenshot(page, "fluvot3v20_line_trim_page");

    // Falling sensor values set bit 0 of the second flag byte; equal range
    // values send no range and still succeed.
    const char* falling[5] = {"100", "80", "60", "40", "20"};
    for (int i = 0; i < 5; ++i) Type(page, kSensor[i], falling[i]);
    Type(page, kUpper, "0");
    before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(SecondFlags() & 0x01, 0x01);
    EXPECT_TRUE(RequestsOf(35, -1, before).empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));  // no failure after it
}

// Refusals end a write before anything but the unit read is sent; a point
// lost on every try ends the write with "send_failed", every trim left
// cleared; a trim file's count selects the rows.
TEST_P(FluvoDpTrim, LinearisationRefusesBadTablesAndStopsAtAFailedPoint) {
    using namespace linetrim;
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
    // No count chosen.
    size_t before = sim.Requests().size();
    ClickAndAnswer(page, kWriteButton, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_sel_trim_pts"));
    EXPECT_EQ(sim.Requests().size(), before);
    Select(page, kCombo, 1);  // 3 points
    // Collecting needs the row's calibration value.
    ClickAndAnswer(page, kCollect[0], {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_input_trim_dat"));
    struct Case {
        const char* sensor[3];
        const char* calibration[3];
        const char* message;
    };
    const Case cases[] = {
        {{"1", "2", "3"}, {"10", "10", "30"}, "err_trim_value_sort"},
        {{"1", "2", "3"}, {"10", "30", "20"}, "err_trim_value_sort"},
        {{"1", "3", "2"}, {"10", "20", "30"}, "err_col_value_sort"},
        {{"1", "", "3"}, {"10", "20", "30"}, "err_col_not_complete"},
        {{"1", "2", "3"}, {"10", "20", ""}, "err_trim_value_empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (int i = 0; i < 3; ++i) {
            Type(page, kSensor[i], c.sensor[i]);
            Type(page, kCalibration[i], c.calibration[i]);
        }
        before = sim.Requests().size();
        ClickAndAnswer(page, kWriteButton, {plat::IDOK});
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict(c.message));
        EXPECT_EQ(CommandsSince(before), std::vector<int>{15});
    }
    SetRangeUnit(253);
    before = sim.Requests().size();
    ClickAndAnswer(page, kWriteButton, {plat::IDOK});
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_unit_not_be_spcl"));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{15});
    SetRangeUnit(12);

    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x5F;
        return 0;
    });
    Type(page, kCalibration[2], "30");
    const sim::Bytes point3 = {kGuard[0], kGuard[1], 0x04, 2};
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, point3));
    WriteTable(page, true);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    const auto log = sim.Requests();
    EXPECT_EQ(sim::Bytes(log.back().data.begin(), log.back().data.begin() + 4), point3);
    EXPECT_EQ(Flags(), 0x40);

    // A trim file of four points selects four rows.
    folder.Write("four.ltf", "[LTRIM_DATA]\r\nPOINTS=4\r\nPRESVAL0=1\r\nPRESVAL1=2\r\nPRESVAL2=3\r\nPRESVAL3=4\r\n");
    plat::test::AnswerFileDialog(folder.Dir() + "four.ltf");
    Click(page, kLoad);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 2);
    EXPECT_EQ(Text(page, kCalibration[3]), "4");
    EXPECT_TRUE(Enabled(page, kCollect[3]));
    EXPECT_FALSE(Enabled(page, kCollect[4]));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoDpTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
