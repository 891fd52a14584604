// The temperature-compensation page's device operations against the
// simulated transmitter: the request order and progress of a write, the
// order checks, the unit checks, reading the device's table, cancelling and
// the reads of entering and continuing.
#include "plugincore/pages/temp_trim_routines.h"

#include "platform/text.h"
#include <bit>
#include <set>

#include "marbolt/maker_values.h"
#include "plugincore/enum_tables.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "recording_temp_trim_view.h"
#include "settings_sim_fixture.h"

using namespace pcore;
using settingstest::FloatAt;

namespace {

using RecordingView = pcore_test::RecordingTempTrimView;

class TempTrimRoutines : public settingstest::SettingsSimTest {
protected:
    void SetUp() override {
        SettingsSimTest::SetUp();
        g_TempTrimTimings = {0, 0, 0, 0};
        g_MakerModel.storeTableWaitMs = 0;
    }
    void TearDown() override {
        g_TempTrimTimings = {};
        g_MakerModel = {};
        SettingsSimTest::TearDown();
    }
    // Two temperatures, four pressures, all rising.
    static TempTrimWork Work2x4() {
        TempTrimWork w;
        w.tempPointCount = 2;
        w.presPointCount = 4;
        w.tempReference = {20.0f, 60.0f};
        w.tempCollected = {20.5f, 59.5f};
        w.presReference = {0.0f, 30.0f, 60.0f, 90.0f};
        w.presCollected[0] = {0.1f, 30.1f, 60.1f, 90.1f};
        w.presCollected[1] = {2.1f, 32.1f, 62.1f, 92.1f};
        return w;
    }
    // The maker sub-commands of the requests sent, "201:0B" style, other commands by number.
    std::vector<std::string> Trace() const {
        std::vector<std::string> t;
        for (const auto& q : Sent()) {
            if ((q.command == kCmdMakerWrite || q.command == kCmdMakerRead) && q.data.size() > 2)
                t.push_back(plat::SafeFormat("%d:%02X", q.command, q.data[2]));
            else
                t.push_back(plat::SafeFormat("%d", q.command));
        }
        return t;
    }
    std::vector<uint8_t> MakerData(int command, uint8_t sub, int nth = 0) const {
        for (const auto& q : Sent())
            if (q.command == command && q.data.size() > 2 && q.data[2] == sub && nth-- == 0) return q.data;
        ADD_FAILURE() << "no " << command << " sub " << int(sub);
        return {};
    }
    int Steps() { return static_cast<int>(ui.Of(host::kMsgProgressStep).size()); }
    RecordingView view;
};

TEST_F(TempTrimRoutines, WriteOf2x4SendsThePartsInOrderWith18Steps) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0xFF;  // every trim applied, device bits set
        d.maker.trimDirections = 0x0F;
    });
    TempTrimWork w = Work2x4();
    int saved = 0;
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 1);
    EXPECT_EQ(saved, 1);
    const std::vector<std::string> expected = {"1",      "15",     "166",    "54",     "202:00", "201:00",
                                               "201:01", "201:0B", "201:0B", "201:0C", "201:0C", "201:0D",
                                               "201:0D", "201:0D", "201:0D", "202:00", "201:00", "201:F9",
                                               "201:FF", "167"};
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(ProgressTotals(), std::vector<int>{18});
    EXPECT_EQ(Steps(), 18);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"note_trim_data_overwrite"});
    EXPECT_EQ(view.state, TempTrimStateText(2, 4));

    // The compensation and the later trims are off while the table is replaced.
    EXPECT_EQ(MakerData(201, 0x00, 0)[3], 0xC1);
    EXPECT_EQ(MakerData(201, 0x01)[3], 2);
    EXPECT_EQ(MakerData(201, 0x01)[4], 4);
    // Temperatures in degC: collected first, then the reference.
    const auto row1 = MakerData(201, 0x0B, 1);
    EXPECT_EQ(row1[3], 1);
    EXPECT_EQ(row1[5], kUnitDegC);
    EXPECT_EQ(FloatAt(row1, 6), 59.5f);
    EXPECT_EQ(row1[10], kUnitDegC);
    EXPECT_EQ(FloatAt(row1, 11), 60.0f);
    // Group 1 carries reference pressure 3 and two zeros.
    const auto group1 = MakerData(201, 0x0C, 1);
    EXPECT_EQ(group1[3], 1);
    EXPECT_EQ(FloatAt(group1, 6), 90.0f);
    EXPECT_EQ(FloatAt(group1, 11), 0.0f);
    EXPECT_EQ(FloatAt(group1, 16), 0.0f);
    const auto cells11 = MakerData(201, 0x0D, 3);  // row 1, group 1
    EXPECT_EQ(cells11[3], 1);
    EXPECT_EQ(cells11[4], 1);
    EXPECT_EQ(cells11[5], kUnitKpa);
    EXPECT_FLOAT_EQ(FloatAt(cells11, 6), 92.1f);
    // Applied again with both directions rising; then the 167 closing write.
    const auto applied = MakerData(201, 0x00, 1);
    EXPECT_EQ(applied[3], 0xC1 | TrimFlags::kTempCompensation);
    EXPECT_EQ(applied[4], 0x03);
    EXPECT_EQ(DataOf(167), (std::vector<uint8_t>{33, 32, 0, 0, 0, 0}));
    EXPECT_EQ(DataOf(54), std::vector<uint8_t>{1});
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.trimFlags, 0xC3);
        EXPECT_EQ(d.maker.tempPointCount, 2);
        EXPECT_EQ(d.maker.pressurePointCount, 4);
        EXPECT_EQ(d.maker.cells[1][3], 92.1f);
        EXPECT_EQ(d.maker.lastStoreSub, kSubStoreTempComp);
    });
}

TEST_F(TempTrimRoutines, PressuresGoToTheDeviceInKpaAndFallingOrdersSetTheDirectionBits) {
    Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 7; });  // bar
    TempTrimWork w;
    w.tempPointCount = 2;
    w.presPointCount = 2;
    w.tempReference = {60.0f, 20.0f};
    w.tempCollected = {60.0f, 20.0f};
    w.presReference = {1.0f, 0.5f};
    w.presCollected[0] = {1.01f, 0.51f};
    w.presCollected[1] = {0.99f, 0.49f};
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, {}, nullptr), 1);
    EXPECT_EQ(w.tempCollectedOrder, kOrderFalling);
    EXPECT_EQ(w.presCollectedOrder, kOrderFalling);
    EXPECT_FLOAT_EQ(FloatAt(MakerData(201, 0x0C), 6), 100.0f);
    EXPECT_FLOAT_EQ(FloatAt(MakerData(201, 0x0D, 1), 11), 49.0f);
    EXPECT_EQ(MakerData(201, 0x00, 1)[4] & 0x0C, 0x0C);
}

// A pressure in psi goes out in kPa converted from the number as typed and
// rounded to float once, to the bit.
TEST_F(TempTrimRoutines, PressuresAreConvertedAsTypedAndRoundedOnce) {
    Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 6; });  // psi
    TempTrimWork w = Work2x4();
    w.presPointCount = 2;
    w.presReference = {4.01, 12.345};
    w.presCollected[0] = {12.345, 4.01};
    w.presCollected[1] = {12.346, 4.02};
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, {}, nullptr), 1);
    const auto bits = [](const std::vector<uint8_t>& d, size_t at) { return std::bit_cast<uint32_t>(FloatAt(d, at)); };
    const auto references = MakerData(201, 0x0C), cells = MakerData(201, 0x0D);
    EXPECT_EQ(bits(references, 6), 0x41DD2F0Eu);  // 4.01 psi
    EXPECT_EQ(bits(references, 11), 0x42AA3B47u);  // 12.345 psi
    EXPECT_EQ(bits(cells, 6), 0x42AA3B47u);
    EXPECT_EQ(bits(cells, 11), 0x41DD2F0Eu);
}

TEST_F(TempTrimRoutines, OrderChecksStopBeforeAnythingIsSent) {
    struct Case {
        void (*change)(TempTrimWork&);
        std::string message;
    };
    const Case cases[] = {
        {[](TempTrimWork& w) { w.tempReference = {40.0f, 40.0f}; }, "TEMPTRIM_DLG_MSG_S12"},
        {[](TempTrimWork& w) { w.tempCollected = {20.0f, 20.0f}; }, "TEMPTRIM_DLG_MSG_S13"},
        {[](TempTrimWork& w) { w.presReference[2] = 10.0f; }, "TEMPTRIM_DLG_MSG_S14"},
        {[](TempTrimWork& w) { w.presCollected[1][3] = 0.0f; }, "TEMPTRIM_DLG_MSG_S15"},
        {[](TempTrimWork& w) { w.presCollected[1] = {92.0f, 62.0f, 32.0f, 2.0f}; }, "TEMPTRIM_DLG_MSG_S16"},
    };
    for (const Case& c : cases) {
        TempTrimWork w = Work2x4();
        c.change(w);
        Clear();
        int saved = 0;
        EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 0) << c.message;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
        EXPECT_TRUE(Sent().empty()) << c.message;
        EXPECT_EQ(saved, 0);
    }
    // Three reference temperatures falling pass; the row's temperature
    // goes into the row messages.
    TempTrimWork w = Work2x4();
    w.tempPointCount = 3;
    w.tempReference = {60.0f, 40.0f, 20.0f};
    w.tempCollected = {60.0f, 40.0f, 20.0f};
    w.presCollected[2] = w.presCollected[0];
    EXPECT_EQ(ValidateTrimData(w, nullptr), 1);
    // The installed dictionary's text takes the temperature.
    folder.Write("Dict/PraxoP.dct", pagetest::ReadFile(std::string(MARBOLT_APP_DIR) + "/Dict/PraxoP.dct"));
    folder.Write("config.ini", "[LANGUAGE]\nKEY=EN\n");
    LoadLanguageDictionary("PraxoP");
    w.presCollected[1] = {92.0f, 62.0f, 32.0f, 2.0f};
    Clear();
    EXPECT_EQ(ValidateTrimData(w, nullptr), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("at 40.00 degC"), std::string::npos) << Boxes()[0];
}

TEST_F(TempTrimRoutines, ALostPvReadOrASpecialUnitEndsTheWriteBeforeTheDeviceIsTouched) {
    TempTrimWork w = Work2x4();
    int saved = 0;
    Silence(1);
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"note_trim_data_overwrite", "send_failed"}));
    EXPECT_EQ(Commands(), (std::vector<int>{1, 1, 1}));  // the host's three tries
    EXPECT_EQ(saved, 1);  // the grid is saved once the engineer confirmed

    Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 253; });
    sim.ClearFaults();
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"note_trim_data_overwrite", "err_trim_unit_not_be_spcl"}));
    EXPECT_EQ(Commands(), std::vector<int>{1});
    EXPECT_EQ(saved, 2);

    // A range unit of 249, as HART 15 last gave it, refuses the write too.
    Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 249; });
    ASSERT_EQ(RunCommandStep(15, HartRequest{}), 1);
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"note_trim_data_overwrite", "err_trim_unit_not_be_spcl"}));
    EXPECT_EQ(Commands(), std::vector<int>{1});
    EXPECT_EQ(saved, 3);

    // No at the confirmation: nothing saved, nothing sent.
    AnswerFirst(plat::IDNO);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return true; }, nullptr), 0);
    EXPECT_EQ(saved, 3);
    EXPECT_TRUE(Sent().empty());

    // A save that failed (and said so) sends nothing either.
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, [&] { ++saved; return false; }, nullptr), 0);
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"note_trim_data_overwrite"});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TempTrimRoutines, AFailureHalfWayStopsTheWriteWithSendFailed) {
    TempTrimWork w = Work2x4();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, kCmdMakerWrite));
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(TempTrimForm{}, w, view, {}, nullptr), 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"1", "15", "166", "54", "202:00", "201:00", "201:00", "201:00"}));
    EXPECT_EQ(Boxes().back(), "send_failed");
    EXPECT_EQ(view.state, "");
}

// The write of a model with temperature factors sends neither 54 nor 167
// and goes on with the factors after the table; this device refuses them,
// which ends the write there with the compensation still off.
TEST_F(TempTrimRoutines, AFactorWriteStopsAtTheRefusedFactors) {
    TempTrimForm form;
    form.factorWrite = true;
    TempTrimWork w = Work2x4();
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimWriteTable(form, w, view, {}, nullptr), 0);
    const std::vector<std::string> expected = {"1",      "15",     "166",    "202:00", "201:00", "201:01",
                                               "201:0B", "201:0B", "201:0C", "201:0C", "201:0D", "201:0D",
                                               "201:0D", "201:0D", "202:00", "201:08"};
    EXPECT_EQ(Trace(), expected);
    const auto factors = MakerData(201, 0x08);
    const float a = (60.0f - 20.0f) / (59.5f - 20.5f);
    EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
    EXPECT_FLOAT_EQ(FloatAt(factors, 11), 20.0f - a * 20.5f);
    EXPECT_EQ(ProgressTotals(), std::vector<int>{19});
    EXPECT_EQ(Boxes().back(), "send_failed");
    EXPECT_EQ(view.state, "");
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.trimFlags & 0x02; }), 0);
}

// A form that shows the written table again shows each part after its
// request, and nothing of a part the device did not take.
TEST_F(TempTrimRoutines, WrittenPartsAreShownAgainUpToTheFailedOne) {
    TempTrimForm form;
    form.showsWrittenRows = true;
    TempTrimWork w = Work2x4();
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(TempTrimWriteTable(form, w, view, {}, nullptr), 1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"temp 0", "temp 1", "refs 0", "refs 3", "row 0 0", "row 0 3",
                                                    "row 1 0", "row 1 3"}));

    view.calls.clear();
    AnswerFirst(plat::IDYES);
    // The second cell group of row 0 is not answered.
    const auto guard = marbolt::maker::kMakerGuard;
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, kCmdMakerWrite,
                                       {guard[0], guard[1], kSubTempCompCells}, 1));
    EXPECT_EQ(TempTrimWriteTable(form, w, view, {}, nullptr), 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"temp 0", "temp 1", "refs 0", "refs 3", "row 0 0"}));
    EXPECT_EQ(Boxes().back(), "send_failed");
}

TEST_F(TempTrimRoutines, ReadingAskWhenTheDeviceHoldsNoCompensation) {
    AnswerFirst(plat::IDNO);
    EXPECT_EQ(TempTrimReadTables(TempTrimForm{}, view, nullptr), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"TEMPTRIM_DLG_MSG_S7"});
    EXPECT_EQ(Trace(), std::vector<std::string>{"202:00"});
    EXPECT_TRUE(view.calls.empty());

    // Yes reads the whole grid.
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(TempTrimReadTables(TempTrimForm{}, view, nullptr), 1);
    EXPECT_EQ(ProgressTotals(), std::vector<int>{75});
    EXPECT_EQ(Steps(), 75);
    EXPECT_EQ(Sent().size(), 76u);
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0], "reset");
    EXPECT_EQ(view.calls[1], "counts 11 15 0 0");
    EXPECT_EQ(view.calls.back(), "cursor");
}

TEST_F(TempTrimRoutines, ReadingACompensatedDeviceFollowsItsCounts) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = TrimFlags::kTempCompensation;
        d.maker.tempPointCount = 2;
        d.maker.pressurePointCount = 4;
        d.maker.cells[1][3] = 12.5f;
    });
    ASSERT_EQ(TempTrimReadTables(TempTrimForm{}, view, nullptr), 1);
    EXPECT_TRUE(Boxes().empty());
    const std::vector<std::string> calls = {"reset",     "counts 2 4 1 1", "temp 0",    "temp 1",    "refs 0",
                                            "refs 3",    "row 0 0",        "row 0 3",   "row 1 0",   "row 1 3",
                                            "cursor"};
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(g_DeviceData.TempCompCell(1, 3).Float(), 12.5f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"202:00", "166", "202:00", "15", "202:01", "202:0B", "202:0B",
                                                 "202:0C", "202:0C", "202:0D", "202:0D", "202:0D", "202:0D"}));
    // A count beyond the grid reads the grid's size, unselected.
    Device([](sim::MakerHartDevice& d) { d.maker.tempPointCount = 12; });
    view.calls.clear();
    ASSERT_EQ(TempTrimReadTables(TempTrimForm{}, view, nullptr), 1);
    EXPECT_EQ(view.calls[1], "counts 11 4 0 1");
    // A lost reply ends the reading with send_failed and a failed result;
    // what came stays.
    Clear();
    view.calls.clear();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    EXPECT_EQ(TempTrimReadTables(TempTrimForm{}, view, nullptr), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
    EXPECT_EQ(view.calls, std::vector<std::string>{"reset"});
}

TEST_F(TempTrimRoutines, CancelClearsTheCompensationAndTheLaterTrims) {
    Device([](sim::MakerHartDevice& d) { d.maker.trimFlags = 0xFF; });
    ASSERT_EQ(TempTrimCancelCompensation(nullptr), 1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"202:00", "201:00", "201:FF"}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{3});
    EXPECT_EQ(Steps(), 3);
    Device([](sim::MakerHartDevice& d) { EXPECT_EQ(d.maker.trimFlags, 0xC1); });
    Clear();
    Silence(kCmdMakerRead);
    EXPECT_EQ(TempTrimCancelCompensation(nullptr), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
}

TEST_F(TempTrimRoutines, EntryReadsOnlyWhatIsStaleAndContinuingReadsTheIdentity) {
    ASSERT_EQ(TempTrimReadSettings(TempTrimForm{}, nullptr), 1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"14", "202:FF", "15", "166", "202:00", "202:01"}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{6});
    Clear();
    ASSERT_EQ(TempTrimReadSettings(TempTrimForm{}, nullptr), 1);
    EXPECT_TRUE(Trace().empty());

    Clear();
    ASSERT_EQ(TempTrimReadState(TempTrimForm{}, nullptr), 1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"202:FF", "14", "15", "166", "202:00", "202:01"}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{7});
    Clear();
    Silence(14);
    EXPECT_EQ(TempTrimReadState(TempTrimForm{}, nullptr), 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"202:FF", "14", "14", "14"}));
}

TEST(TempTrimOrder, NeighboursMustAllGoOneWay) {
    const float rising[] = {1, 2, 3}, falling[] = {3, 2, 1}, flat[] = {1, 1}, zigzag[] = {1, 3, 2};
    EXPECT_EQ(OrderOfValues(rising, 3), kOrderRising);
    EXPECT_EQ(OrderOfValues(falling, 3), kOrderFalling);
    EXPECT_EQ(OrderOfValues(flat, 2), kOrderNone);
    EXPECT_EQ(OrderOfValues(zigzag, 3), kOrderNone);
    EXPECT_EQ(OrderOfValues(falling, 1), kOrderRising);
    EXPECT_EQ(TempTrimWriteSteps(TempTrimForm{}, 2, 4), 18);
    EXPECT_EQ(TempTrimWriteSteps(TempTrimForm{}, 11, 15) - 10, 11 + 5 + 55);  // the table requests of a full grid
    EXPECT_EQ(TempTrimReadSteps(TempTrimForm{TempTrimLayout{7, 5, 2, 1}}), 4 + 7 + 2 + 14);
}

}  // namespace

namespace {

// The grid's controls come from the layout: a smaller model's page carries
// the first rows and columns, every control number once.
TEST(TempTrimTemplate, GridControlsFollowTheLayout) {
    struct Case {
        TempTrimLayout layout;
        size_t cells;
    };
    for (const Case& c : {Case{kTempTrimLayout11x15, 165}, Case{{7, 5, 2, 1}, 35}, Case{{8, 3, 2, 1}, 24},
                          Case{{7, 3, 2, 1}, 21}, Case{{11, 11, 2, 1}, 121}}) {
        const plat::DialogTemplate t = CTempTrimDlg::Template(c.layout);
        std::set<int> ids;
        size_t cells = 0, buttons = 0;
        for (const auto& control : t.controls) {
            if (control.id != plat::IDC_STATIC) { EXPECT_TRUE(ids.insert(control.id).second) << control.id; }
            for (int r = 0; r < c.layout.rows; ++r)
                for (int col = 0; col < c.layout.columns; ++col) {
                    cells += control.id == temp_trim_ids::Cell(r, col);
                    buttons += control.id == temp_trim_ids::CollectButton(r, col);
                }
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(buttons, c.cells);
        EXPECT_TRUE(ids.count(temp_trim_ids::RefTemperature(c.layout.rows - 1)));
        EXPECT_FALSE(ids.count(temp_trim_ids::RefPressure(c.layout.columns)));
    }
    // A few numbers of the 11 x 15 grid as the resource has them.
    EXPECT_EQ(temp_trim_ids::Cell(0, 6), 15020);
    EXPECT_EQ(temp_trim_ids::Cell(2, 0), 18557);
    EXPECT_EQ(temp_trim_ids::Cell(10, 14), 18557 + 15 * 8 + 14);
    EXPECT_EQ(temp_trim_ids::CollectButton(1, 13), 18415);
    EXPECT_EQ(temp_trim_ids::CollectButton(2, 14), 18419);
    EXPECT_EQ(temp_trim_ids::CollectButton(3, 13), 18435 + 10);
    // The smaller grids take the same numbers: the 11 x 11 grid's last
    // button and cell, the 7 x 5 grid's last row.
    EXPECT_EQ(temp_trim_ids::CollectButton(10, 10), 18551);
    EXPECT_EQ(temp_trim_ids::Cell(10, 10), 18687);
    EXPECT_EQ(temp_trim_ids::CollectButton(1, 10), 18416);
    EXPECT_EQ(temp_trim_ids::CollectButton(2, 10), 18431);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(temp_trim_ids::Cell(6, p), 18617 + p);
        EXPECT_EQ(temp_trim_ids::CollectButton(6, p), 18480 + p);
    }
}

// The progress a form announces: the shared page, the write with the
// temperature factors (with the density from another command, and without
// a density read), for full and partial grids.
TEST(TempTrimSteps, FollowTheFormsRequests) {
    TempTrimForm shared;
    TempTrimForm factors;
    factors.factorWrite = true;
    factors.entrySteps = 8;
    TempTrimForm grid11x11 = factors;
    grid11x11.layout = {11, 11, 2, 1};
    TempTrimForm noDensity = factors;
    noDensity.layout = {7, 5, 2, 1};
    noDensity.readsDensity = false;
    struct Case {
        const TempTrimForm* form;
        int t, p, write, read;
    };
    for (const Case& c : {Case{&shared, 2, 4, 18, 75}, Case{&factors, 2, 4, 19, 75}, Case{&factors, 11, 15, 82, 75},
                          Case{&grid11x11, 11, 11, 70, 63}, Case{&grid11x11, 2, 11, 25, 63},
                          Case{&noDensity, 7, 5, 33, 26}, Case{&noDensity, 2, 4, 18, 26}}) {
        EXPECT_EQ(TempTrimWriteSteps(*c.form, c.t, c.p), c.write) << c.t << " x " << c.p;
        EXPECT_EQ(TempTrimReadSteps(*c.form), c.read) << c.t << " x " << c.p;
    }
}

}  // namespace

// The page's pressures go back to kPa through the unit they are in: the PV
// unit (the shared page), or the range unit they are shown in when the
// model's form says so, whatever unit HART 1 reported last.
TEST(TempTrimWorkUnits, PressuresConvertBackThroughTheUnitTheyAreIn) {
    HartDeviceData& d = g_DeviceData;
    const uint8_t bar = 7, kpa = 12;
    d.PvUnit.SetFromBytes(&kpa);
    d.RangeUnit.SetFromBytes(&bar);
    TempTrimWork w;
    w.tempPointCount = 2;
    w.presPointCount = 2;
    w.presReference = {0.5f, 1.0f};
    w.presCollected[1] = {0.25f, 1.5f};
    EXPECT_FLOAT_EQ(w.GetPressureReference(1), 1.0f);
    w.inRangeUnit = true;
    EXPECT_FLOAT_EQ(w.GetPressureReference(1), 100.0f);
    EXPECT_FLOAT_EQ(w.GetCollectedPressure(1, 0), 25.0f);
    EXPECT_FLOAT_EQ(w.GetPressureReference(3), 0.0f);
    d.RangeUnit.SetFromBytes(&kpa);
}
