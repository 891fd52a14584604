// The Tavik_UNICODE basic settings, information and range pages against
// the simulated capacitive transmitter: their reads, the bytes of every
// write, the checks made before anything is sent, a write that fails
// half-way, the locks of a device whose service PIN is not accepted, the
// damping's service codes and the backup and restore.
#include <thread>

#include "platform/ui_controls.h"
#include "tavik_fixture.h"

namespace pagee2e {
namespace {

constexpr int kRead = 12071, kWrite = 12070;
using Bytes = sim::Bytes;

class TavikSettings : public TavikPageTest {
protected:
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> r;
        for (const auto& b : plat::test::MessageBoxes()) r.push_back(b.text);
        return r;
    }
    // Clicks Write with a refusal expected: the box is answered, nothing
    // goes out.
    void ExpectRefused(plat::HWND page, const std::string& box) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{box});
    }
    // Enter in a control of the page, as the host's frame hands key
    // messages to the plug-in.
    static void PressEnter(plat::HWND page, int id) {
        const plat::HWND control = plat::GetDlgItem(page, id);
        plat::SetFocus(control);
        plat::MSG msg{};
        msg.hwnd = control;
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = plat::VK_RETURN;
        host::ForwardPluginMessage(&msg);
    }
    void LosePin() {
        Tavik([](sim::TavikDevice& d) { d.level.pinState = sim::kPinInvalid; });
    }
};

TEST_P(TavikSettings, BasicSettingsReadAndWrite) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 15, 162, 164, 144, 239}));
    EXPECT_EQ(LastData(from, 144), Bytes{5});
    EXPECT_EQ(Text(page, 2013), "0.500");
    EXPECT_EQ(Text(page, 12073), "LEV");
    EXPECT_EQ(Text(page, 2017), "1.000");
    EXPECT_EQ(Text(page, 15010), Dict("unit_mm"));
    EXPECT_EQ(Text(page, 2014), Dict("DIALOG9_LIST3_S0"));
    EXPECT_TRUE(Enabled(page, 19045));
    Screenshot(page, "tavik_basic_settings_page");
    // Entering again reads the access state alone.
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(3, 0); }), std::vector<int>{169});
    plat::test::ClearRecords();
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // Refused before anything is sent: the cut-off outside 0 to 20 %, a
    // character the display lacks (the other changes wait with them).
    Type(page, 15006, "2.5");
    for (const char* refused : {"20.01", "-0.01"}) {
        Type(page, 2013, refused);
        ExpectRefused(page, Dict("错误: 小信号切除值范围超限!"));
    }
    Type(page, 2013, "20");
    Type(page, 12073, "A_");
    ExpectRefused(page, Dict("错误: 用户单位无效字符!"));

    // Damping, cut-off and the unit "AB" padded with spaces, the unit's
    // further byte as read and 0.0 at the end.
    Type(page, 12073, "AB");
    Type(page, 2017, "2.5");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{34, 145, 238}));
    EXPECT_EQ(LastData(from, 34), FloatBytes(2.5f));
    EXPECT_EQ(LastData(from, 145), Cat(Guarded({5, 57}), FloatBytes(20.0f)));
    const uint8_t base = Tavik([](sim::TavikDevice& d) { return d.level.customUnitBase; });
    EXPECT_EQ(LastData(from, 238),
              Cat(Cat(Cat(Guarded({0, 1, 26, 26, 26}), FloatBytes(2.5f)), Bytes{base}), FloatBytes(0.0f)));
    EXPECT_EQ(Text(page, 12073), "AB");
    EXPECT_EQ(Text(page, 2013), "20.000");

    // The display: all four bytes go when one combo changed; the fault
    // current alone is 163.
    Select(page, 19101, 3);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{165});
    const auto lcd = Tavik([](sim::TavikDevice& d) { return d.maker.lcd; });
    EXPECT_EQ(LastData(from, 165), (Bytes{4, lcd[1], lcd[2], lcd[3]}));
    Select(page, 19100, 1);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{163});
    EXPECT_EQ(LastData(from, 163), Bytes{1});

    // Enter in the damping field writes; the range unit's choice is
    // written at once (44, then 14, 15 and 128).
    Type(page, 15006, "3");
    from = sim.Requests().size();
    ActAndSettle(page, [&] { PressEnter(page, 15006); });
    EXPECT_EQ(CommandsSince(from), std::vector<int>{34});
    from = sim.Requests().size();
    ActAndSettle(page, [&] { Select(page, 15010, 1); });
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{44, 14, 15, 128}));
    EXPECT_EQ(LastData(from, 44), Bytes{48});
}

// A range the device does not answer, with a changed user unit: the unit
// still goes, and the write reports the failure instead of the unit's
// success.
TEST_P(TavikSettings, AFailedRangeWriteIsReportedAfterTheUserUnit) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    Type(page, 15005, "2500");
    Type(page, 2013, "5");
    Type(page, 12073, "M");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 35));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{35, 35, 35, 238}));
    EXPECT_EQ(LastData(from, 238).at(2), 12) << "M";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("send_failed")});
    EXPECT_EQ(Tavik([](sim::TavikDevice& d) { return d.level.customUnitText[0]; }), 12);
}

TEST_P(TavikSettings, DampingServiceCodesBackupAndRestore) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    // A service code is not answered: the note instead of a failure.
    Type(page, 15006, "2863");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{34});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("提示: 设置HART7变送器成功!")});

    // While the restore's question is open on the worker the backup waits
    // and a click is refused: no question, nothing sent.
    ClickAndSettle(page, kRead);
    plat::test::ClearRecords();
    const size_t before = sim.Requests().size();
    EXPECT_TRUE(BackupWaitsDuringRestoreQuestion(page));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("提示: 确定要恢复变送器的备份数据吗?")});
    EXPECT_TRUE(CommandsSince(before).empty());

    plat::test::AnswerMessageBox(plat::IDYES);
    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19045), std::vector<int>{240});
    EXPECT_EQ(LastData(from, 240), Guarded({}));
    // Restore: 3917 without an answer, everything read again, every
    // record stale afterwards (the next entry reads everything).
    Tavik([](sim::TavikDevice& d) { d.state.dampingSeconds = 7.0; });
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19044), (std::vector<int>{34, 169, 15, 162, 164, 144, 239}));
    EXPECT_EQ(LastData(from, 34), FloatBytes(3917.0f));
    EXPECT_EQ(BoxTexts().back(), Dict("提示: 数据恢复成功!"));
    EXPECT_EQ(ActAndSettle(page, [&] { ChooseInTree(3, 0); }), (std::vector<int>{169, 15, 162, 164, 144, 239}));

    // Without the PIN the backup is locked, and a restore the device
    // refuses is told as a failure, not as restored.
    LosePin();
    ClickAndSettle(page, kRead);
    EXPECT_FALSE(Enabled(page, 19045));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 19044), std::vector<int>{34});
    EXPECT_EQ(BoxTexts().back(), Refused(16, "command_disabled"));
}

TEST_P(TavikSettings, InformationReadAndWrite) {
    // A construction code outside its list, and a date that cannot be.
    Tavik([](sim::TavikDevice& d) {
        d.maker.installOptions[0] = 40;
        d.state.date = {32, 5, 120};
    });
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 7, 128, 12, 13, 18, 16}));
    const Bytes repaired = LastData(from, 18);
    ASSERT_EQ(repaired.size(), 21u);
    EXPECT_LE(repaired[18], 31);
    EXPECT_EQ(Text(page, 15004), "LT-CAP  ");
    EXPECT_EQ(Text(page, 19092), "") << "code 40 is not in the flange types";
    EXPECT_EQ(Text(page, 2012), Dict("RemoteType_S2"));
    EXPECT_TRUE(Enabled(page, 19092));
    Screenshot(page, "tavik_information_page");

    // Nothing changed: nothing sent. One construction code: all eleven
    // bytes, the one without a choice as the device holds it.
    EXPECT_TRUE(ClickAndSettle(page, kWrite).empty());
    Select(page, 19100, 0);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), std::vector<int>{129});
    EXPECT_EQ(LastData(from, 129), (Bytes{40, 1, 3, 0, 4, 2, 1, 0, 3, 1, 2}));

    // Refused before anything is sent: years the device cannot hold, a
    // final assembly number past three bytes.
    for (const char* year : {"1899", "2156"}) {
        Type(page, 15006, year);
        ExpectRefused(page, Dict("错误: 年份数据输入不合理!"));
    }
    Type(page, 15006, "2155");
    Type(page, 15005, "16777216");
    ExpectRefused(page, Dict("DIALOG10_MSG_S1"));
    Type(page, 15005, "16777215");
    Type(page, 15009, "09");
    Type(page, 15004, "LT-9");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{18, 19}));
    const Bytes date = LastData(from, 18);
    EXPECT_EQ(Bytes(date.begin() + 18, date.end()), (Bytes{9, repaired[19], 255}));
    EXPECT_EQ(LastData(from, 19), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Text(page, 15004), "LT-9    ");

    // Without the PIN everything but the polling address is locked.
    LosePin();
    ClickAndSettle(page, kRead);
    for (int id : {15004, 15005, 15006, 2013, 2014, 2015, 15009, 2012, 2017, 19092, 19097, 19099, 19100, 18026})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, 15010));
}

TEST_P(TavikSettings, RangeWritesTheSensorLimitsInMillimetres) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{169, 14, 15}));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 15010)), 6);
    EXPECT_TRUE(Enabled(page, 15006));
    Screenshot(page, "tavik_range_page");

    // The serial number: 16777216 refused, 16777215 three bytes.
    Type(page, 15004, "16777216");
    ExpectRefused(page, Dict("DIALOG2_MSG_S0"));
    Type(page, 15004, "16777215");
    Type(page, 15006, "100");
    Type(page, 2013, "2800");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{49, 132, 14}));
    EXPECT_EQ(LastData(from, 49), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(LastData(from, 132), Cat(Cat(Guarded({0, 0, 49}), FloatBytes(2800.0f)), FloatBytes(100.0f)));
    EXPECT_EQ(Text(page, 2013), "2800.000");
    // The range values alone: 35 and 15.
    Type(page, 15009, "2500");
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, kWrite), (std::vector<int>{35, 15}));
    EXPECT_EQ(LastData(from, 35), Cat(Cat(Bytes{49}, FloatBytes(2500.0f)), FloatBytes(0.0f)));

    // Without the PIN the serial number and the limits are locked, the
    // range is not.
    LosePin();
    ClickAndSettle(page, kRead);
    for (int id : {15004, 15006, 2013}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, 15009));
    EXPECT_TRUE(Enabled(page, 15010));
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikSettings, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
