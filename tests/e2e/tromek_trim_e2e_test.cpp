// The Tromek lower, upper and fixed-point trim page against the simulated
// displacer transmitter: values in percent as they stand, the limit trims
// with the unit byte 0x57, the fixed point collected by its popup and
// written in five requests, the cancel of chosen trims, and flag writes and
// samples that take only decoded replies.
#include "box_texts.h"
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

// Control ids count only within their window: 2016 is the lower trim button on this page and,
// further down, the OK button of the collecting popup.
constexpr int kLowerEntry = 15004, kUpperEntry = 19008, kLowerTrim = 2016, kUpperTrim = 19045;
constexpr int kLowerState = 15009, kUpperState = 19009, kOffsetState = 15010;
// The raw and standard ids of a limit show the first and second stored value of its trim: lower1
// and lower2, upper1 and upper2.
constexpr int kLowerRaw = 2015, kLowerStandard = 2014, kUpperRaw = 2013, kUpperStandard = 15006;
constexpr int kCollected = 15008, kCalibration = 15007, kCollect = 19050, kWrite = 19048, kRead = 3001;
// The three cancel boxes only choose trims; nothing is sent until kCancel is clicked.
constexpr int kCancelLower = 19073, kCancelUpper = 13002, kCancelOffset = 13003, kCancel = 19049;
constexpr int kReadState = 19047;

class TromekTrims : public TromekPageTest {
protected:
    // Puts a known trim state into the simulated device before the page reads it. In the flags,
    // bit 3 (0x08) is the upper trim, bit 4 (0x10) the lower and bit 5 (0x20) the fixed point. The
    // function flags are a separate byte that a flag write has to carry back unchanged.
    void SetTrims(uint8_t flags, uint8_t functionFlags) {
        Tromek([&](sim::TromekDevice& d) {
            d.maker.trimFlags = flags;
            d.maker.trimDirections = functionFlags;
            // The limit values are held as lengths and shown as a share of the 800 mm range: 100 /
            // 800 = 12.5 %, 720 / 800 = 90 %. The fixed-point pair below is already in percent and
            // is shown as it stands.
            d.maker.lower1 = 100.0f;   // 12.5 %
            d.maker.lower2 = 80.0f;    // 10 %
            d.maker.upper1 = 700.0f;   // 87.5 %
            d.maker.upper2 = 720.0f;   // 90 %
            d.trims.fixedCollected = 40.0f;
            d.trims.fixedCalibration = 42.5f;
            return 0;
        });
    }
    // Waits for the lower state's text as well as for the page to settle, since that text appears
    // only once the entry read has been shown. The helper returns a value, so it cannot use
    // ASSERT; each caller has to assert the handle itself.
    plat::HWND Enter() {
        const plat::HWND page = Open(2, 1);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Settled() && !Text(page, kLowerState).empty(); }));
        return page;
    }
    // Clears the records first, so that the boxes looked at afterwards belong to this click alone,
    // and returns the commands the click sent.
    std::vector<int> Answered(plat::HWND page, int id, int answer) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        return ClickAndSettle(page, id);
    }
};

TEST_P(TromekTrims, EntryShowsEveryStoredValueAndTheLimitTrimsGoInPercent) {
    // Only bit 4 is set: the lower trim is held, the upper and the fixed point are not.
    SetTrims(0x10, 0x05);
    const size_t entered = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{14, 15, 202, 202, 202, 202}));
    // Sub-command 0x00 reads the flags, 0x06 the lower pair, 0x07 the upper pair and 0x09 the
    // fixed point.
    EXPECT_EQ(Subs(entered, 202), (std::vector<int>{0x00, 0x06, 0x07, 0x09}));
    EXPECT_EQ(Text(page, kLowerState), Dict("trimed"));
    EXPECT_EQ(Text(page, 18225), Dict("trimed"));
    // A trim not held still shows its stored values; its box is off.
    for (int id : {kUpperState, kOffsetState, 18226, 18227}) EXPECT_EQ(Text(page, id), Dict("not_trimed")) << id;
    const std::pair<int, const char*> shown[] = {{kLowerRaw, "12.500"},  {kLowerStandard, "10.000"},
                                                 {kUpperRaw, "87.500"},  {kUpperStandard, "90.000"},
                                                 {kCollected, "40.000"}, {kCalibration, "42.500"}};
    for (auto [id, text] : shown) EXPECT_EQ(Text(page, id), text) << id;
    // A cancel box can be ticked only while its trim is held.
    EXPECT_TRUE(Enabled(page, kCancelLower));
    EXPECT_FALSE(Enabled(page, kCancelUpper));
    EXPECT_FALSE(Enabled(page, kCancelOffset));
    EXPECT_EQ(Text(page, 3011), "%");
    Screenshot(page, "tromek_trim_page");

    // Empty entries: each its box, nothing sent.
    for (auto [entry, button, key, caption] :
         {std::tuple{kLowerEntry, kLowerTrim, "HIGHLOW_DLG_MSG_S0", "错误"},
          std::tuple{kUpperEntry, kUpperTrim, "HIGHLOW_DLG_MSG_S2", "error"}}) {
        Type(page, entry, "");
        EXPECT_TRUE(Answered(page, button, plat::IDOK).empty()) << key;
        EXPECT_EQ(LastBox().text, Dict(key));
        EXPECT_EQ(LastBox().caption, Dict(caption));
    }
    // The question answered No sends nothing.
    Type(page, kLowerEntry, "50");
    EXPECT_TRUE(Answered(page, kLowerTrim, plat::IDNO).empty());
    EXPECT_EQ(LastBox().text, Dict("HIGHLOW_DLG_MSG_S1"));
    EXPECT_EQ(LastBox().caption, Dict("提示"));

    size_t before = sim.Requests().size();
    // After the trim only the flags and the lower pair are read again, so the text checked below
    // comes from the device and not from the entry field.
    EXPECT_EQ(Answered(page, kLowerTrim, plat::IDYES), (std::vector<int>{15, 131, 202, 202}));
    // The unit byte, then 50.0 as a big-endian float: 0x42480000. The percent goes out as typed,
    // with no conversion to a length.
    EXPECT_EQ(LastData(before, 131), (sim::Bytes{0x57, 0x42, 0x48, 0x00, 0x00}));
    EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x06}));
    EXPECT_EQ(Text(page, kLowerStandard), "50.000");

    Type(page, kUpperEntry, "95");
    before = sim.Requests().size();
    EXPECT_EQ(Answered(page, kUpperTrim, plat::IDYES), (std::vector<int>{15, 130, 202, 202}));
    EXPECT_EQ(LastBox().text, Dict("HIGHLOW_DLG_MSG_S3"));
    EXPECT_EQ(LastBox().caption, Dict("note"));
    EXPECT_EQ(LastData(before, 130), Cat({0x57}, FloatBytes(95.0f)));
    EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x07}));
    // The upper trim was not held on entry; the flags read back after the trim turn its state and
    // enable its cancel box.
    EXPECT_EQ(Text(page, kUpperState), Dict("trimed"));
    EXPECT_EQ(Text(page, kUpperStandard), "95.000");
    EXPECT_TRUE(Enabled(page, kCancelUpper));

    // Both read buttons read everything; the state read reads the flags.
    for (int id : {19046, kRead}) {
        before = sim.Requests().size();
        EXPECT_EQ(ClickAndSettle(page, id), (std::vector<int>{14, 15, 202, 202, 202, 202})) << id;
    }
    EXPECT_EQ(ClickAndSettle(page, kReadState), (std::vector<int>{202}));
}

TEST_P(TromekTrims, FixedPointCollectedByThePopupAndWrittenInFiveRequests) {
    // Only the upper trim is held, so the fixed-point write has to add its own bit and keep this
    // one.
    SetTrims(0x08, 0x05);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // Empty values: their own boxes.
    Type(page, kCollected, "");
    EXPECT_TRUE(Answered(page, kWrite, plat::IDOK).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 采集值不能为空!"));
    EXPECT_EQ(LastBox().caption, Dict("错误"));
    // The collected value is filled again before the other is emptied, so each box has a single
    // cause.
    Type(page, kCollected, "1");
    Type(page, kCalibration, "");
    EXPECT_TRUE(Answered(page, kWrite, plat::IDOK).empty());
    EXPECT_EQ(LastBox().text, Dict("错误: 输入值不能为空!"));

    // The popup: OK only after a decoded sample; a reply with another
    // selector, a refusal or a reply without data empties the value.
    float sample = 0.0f;
    Collect(page, kCollect, "tromek_fixed_point_popup", {}, [&](plat::HWND popup) {
        EXPECT_EQ(plat::GetWindowText(popup), Dict("定点校准数据采集"));
        EXPECT_EQ(plat::GetDlgItemText(popup, 18253), "%");
        // Each round breaks the sampling in one way, waits for the value to empty, then repairs it
        // and waits for OK. Rounds 1 and 2 therefore start with OK enabled and show that it goes
        // off again.
        for (int round = 0; round < 3; ++round) {
            Tromek([&](sim::TromekDevice& d) {
                if (round == 0) d.trims.sampleSelector = 4;
                return 0;
            });
            // The popup keeps sampling with 200, so the fault has to outlast many requests; the
            // large count holds it until ClearFaults.
            if (round == 1) sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 100000, 200));
            if (round == 2) sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 100000, 200));
            EXPECT_TRUE(WaitFor([&] {
                return !plat::IsWindowEnabled(plat::GetDlgItem(popup, 2016)) &&
                       plat::GetDlgItemText(popup, 19090).empty();
            })) << round;
            Tromek([&](sim::TromekDevice& d) {
                d.trims.sampleSelector = 3;
                return 0;
            });
            sim.ClearFaults();
            EXPECT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, 2016)); })) << round;
        }
        sample = std::stof(plat::GetDlgItemText(popup, 19090));
    }, 2016);
    const std::string collected = Text(page, kCollected);
    // The point and the digits behind it: "40.123456" has 9 characters with the point at index 2,
    // and 9 - 2 = 7.
    EXPECT_EQ(collected.size() - collected.find('.'), 7u) << collected << ": six decimals";
    EXPECT_NEAR(std::stof(collected), sample, 0.0006);

    Type(page, kCalibration, "55.5");
    size_t before = sim.Requests().size();
    // In order: the point (0x09), a read of the flags, the flags with the fixed-point bit added,
    // then 0xFE and 0xFF.
    EXPECT_EQ(Answered(page, kWrite, plat::IDOK), (std::vector<int>{201, 202, 201, 201, 201}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty()) << "no question, no box";
    const std::vector<sim::Bytes> writes = MakerData(before, 201);
    ASSERT_EQ(writes.size(), 4u);
    // The expected point request without its guard: the sub-command and three zeros, the collected
    // float, one zero, the calibration float, then zeros up to 18 bytes. The collected value is
    // taken from the page's text, which is what the write sends.
    sim::Bytes point{0x09, 0, 0, 0};
    sim::PutFloat(point, std::stof(collected));
    point.push_back(0);
    sim::PutFloat(point, 55.5f);
    point.resize(18, 0);
    EXPECT_EQ(writes[0], point);
    EXPECT_EQ(writes[1][0], 0x00);
    // 0x08 as read, with the fixed-point bit 0x20 added, gives 0x28.
    EXPECT_EQ(writes[1][1], 0x28);
    EXPECT_EQ(writes[1][2], 0x05) << "the function flags as read";
    EXPECT_EQ(writes[2][0], 0xFE);
    EXPECT_EQ(writes[3][0], 0xFF);
    EXPECT_EQ(Text(page, kOffsetState), Dict("trimed"));
    EXPECT_EQ(Text(page, kCalibration), "55.500");
    Tromek([](sim::TromekDevice& d) {
        EXPECT_FLOAT_EQ(d.trims.fixedCalibration, 55.5f);
        EXPECT_EQ(d.maker.trimFlags, 0x28);
        return 0;
    });

    // Flags that were not decoded are never written back: the write stops
    // with its own box (a refusal with its response code after its text).
    for (auto kind : {sim::FaultKind::Refuse, sim::FaultKind::NoData}) {
        // The fault meets the flag read, when the point has already gone out; the flags, 0xFE and
        // 0xFF must not follow.
        sim.InjectFault(sim::Fault(kind, 1, 202));
        before = sim.Requests().size();
        EXPECT_EQ(Answered(page, kWrite, plat::IDOK), (std::vector<int>{201, 202}));
        const std::string refused =
            kind == sim::FaultKind::Refuse
                ? "\n" + e2e::RefusedText(std::string(MARBOLT_APP_DIR) + "/", GetParam(), 7, "in_write_protect_mode")
                : std::string();
        EXPECT_EQ(LastBox().text, Dict("错误: 定点校准失败!") + refused);
        EXPECT_EQ(LastBox().caption, Dict("错误"));
    }
}

TEST_P(TromekTrims, CancellingTheUpperTrimAlone) {
    // 0x38 is 0x08 + 0x10 + 0x20: all three trims are held, so clearing one can be seen to spare
    // the other two.
    SetTrims(0x38, 0x05);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (int id : {kCancelLower, kCancelUpper, kCancelOffset}) EXPECT_TRUE(Enabled(page, id)) << id;
    // No box ticked: nothing sent, nothing shown.
    EXPECT_TRUE(Answered(page, kCancel, plat::IDOK).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    plat::CheckDlgButton(page, kCancelUpper, 1);
    // An undecoded flag read writes nothing.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoData, 1, 202));
    EXPECT_EQ(Answered(page, kCancel, plat::IDOK), (std::vector<int>{202}));
    EXPECT_EQ(LastBox().text, Dict("send_failed"));

    const size_t before = sim.Requests().size();
    // The flags are read, written back without the chosen bit and closed with 0xFF; the last 202
    // refreshes the states checked below.
    EXPECT_EQ(Answered(page, kCancel, plat::IDOK), (std::vector<int>{202, 201, 201, 202}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    const std::vector<sim::Bytes> writes = MakerData(before, 201);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][0], 0x00);
    // 0x38 without 0x08 is 0x30.
    EXPECT_EQ(writes[0][1], 0x30) << "bit 3 cleared, bits 4 and 5 kept";
    EXPECT_EQ(writes[0][2], 0x05);
    EXPECT_EQ(writes[1][0], 0xFF);
    EXPECT_EQ(Text(page, kUpperState), Dict("not_trimed"));
    EXPECT_EQ(Text(page, 18226), Dict("not_trimed"));
    EXPECT_EQ(Text(page, kLowerState), Dict("trimed"));
    EXPECT_FALSE(Enabled(page, kCancelUpper));
    EXPECT_TRUE(Enabled(page, kCancelLower));
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekTrims, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
