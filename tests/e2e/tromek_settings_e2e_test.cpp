// The Tromek displacer, basic settings, information and maintenance pages
// against the simulated displacer transmitter: their reads, the bytes of
// every write, what is refused before anything is sent, a write that fails
// half-way, and the write protection.
#include <algorithm>
#include <ctime>

#include "tromek_fixture.h"

namespace pagee2e {
namespace {

using Bytes = sim::Bytes;

constexpr int kRead = 12059;
constexpr int kType = 15014, kGMode = 15012, kMaterial = 15019, kTempMode = 15042;
constexpr int kLowTemp = 15005, kHeight = 15008, kFull = 15009, kZero = 15035;
constexpr int kWorkHeavy = 15020, kWorkDensity = 15021, kWorkLight = 15022, kTubeTemp = 15017, kInputG = 15018;

class TromekSettings : public TromekPageTest {
protected:
    bool Visible(plat::HWND page, int id) { return plat::IsWindowVisible(plat::GetDlgItem(page, id)); }
    // The 145 request of the displacer block.
    static Bytes Block(float height, float light, float heavy, uint8_t type) {
        return Cat(Cat(Cat(Cat(Cat(Guarded({48}), FloatBytes(height)), {91}), Cat(FloatBytes(light), {91})),
                       FloatBytes(heavy)),
                   {type});
    }
};

TEST_P(TromekSettings, DisplacerParametersFollowTheMeasurementType) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    // Then 15 for the write protection the controls follow.
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{202, 202, 144, 202, 202, 202, 202, 202, 202, 202, 15}));
    std::vector<int> subs;
    for (const Bytes& d : AllData(from, 202)) subs.push_back(d.at(2));
    EXPECT_EQ(subs, (std::vector<int>{0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A}));
    EXPECT_EQ(Text(page, kHeight), "80.00");
    EXPECT_EQ(Text(page, kWorkDensity), "0.9980");
    EXPECT_EQ(Text(page, kInputG), "1.000");
    // Level: the working and design densities alone; G automatic with S316.
    EXPECT_TRUE(Visible(page, kWorkDensity));
    EXPECT_FALSE(Visible(page, kWorkHeavy));
    EXPECT_EQ(Text(page, kMaterial), "S316");
    EXPECT_FALSE(Enabled(page, kInputG));
    Screenshot(page, "tromek_displacer_page");

    // Nothing changed: nothing sent, success.
    EXPECT_TRUE(Write(page).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // Level: the height and the typed density as heavy, the light as read.
    Type(page, kHeight, "60");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{145});
    EXPECT_EQ(LastData(from, 145), Block(60.0f, 0.65f, 0.998f, 0));
    EXPECT_FLOAT_EQ(Tromek([](sim::TromekDevice& d) { return d.tromek.heightCm; }), 60.0f);

    // Interface: both typed; density: both as read, every density hidden.
    Select(page, kType, 1);
    EXPECT_TRUE(Visible(page, kWorkHeavy));
    EXPECT_FALSE(Visible(page, kWorkDensity));
    Type(page, kWorkHeavy, "1.1");
    Type(page, kWorkLight, "0.5");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{145});
    EXPECT_EQ(LastData(from, 145), Block(60.0f, 0.5f, 1.1f, 1));
    Select(page, kType, 2);
    for (int id : {kWorkHeavy, kWorkLight, kWorkDensity, 15023, 15029, 15030}) EXPECT_FALSE(Visible(page, id)) << id;
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{145});
    EXPECT_EQ(LastData(from, 145), Block(60.0f, 0.5f, 1.1f, 2));

    // The material alone: one 0x14 with the G typed as read.
    Select(page, kMaterial, 1);
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), MakerWrite(0x14, 2, {{1, 0.0f}, {2, 0.0f}, {3, 1.0f}}));
    // A failure half-way: the coefficient written, the weights refused,
    // the temperature mode and value never sent.
    Type(page, kLowTemp, "0.0002");
    Type(page, kZero, "1500");
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 201, Guarded({0x15})));
    Select(page, kTempMode, 1);
    Type(page, kTubeTemp, "30");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), (std::vector<int>{201, 201}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Refused(7, "in_write_protect_mode")});
    EXPECT_FLOAT_EQ(Tromek([](sim::TromekDevice& d) { return d.tromek.lowTempCoefficient; }), 0.0002f);
    EXPECT_EQ(Tromek([](sim::TromekDevice& d) { return d.tromek.tubeTempMode; }), 0);
    ClickAndSettle(page, kRead);


    // G by hand: material 0, the typed G.
    Select(page, kGMode, 1);
    EXPECT_TRUE(Enabled(page, kInputG));
    EXPECT_FALSE(Enabled(page, kMaterial));
    Type(page, kInputG, "1.25");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{201});
    EXPECT_EQ(LastData(from, 201), MakerWrite(0x14, 0, {{1, 0.0f}, {2, 0.0f}, {3, 1.25f}}));
    EXPECT_EQ(Tromek([](sim::TromekDevice& d) { return d.tromek.material; }), 0);
    EXPECT_EQ(Text(page, kGMode), Dict("G值人工输入"));
}

TEST_P(TromekSettings, BasicSettingsWriteInTheDevicesOrder) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{15, 162, 164, 202, 202}));
    EXPECT_EQ(Text(page, 15010), "mm");
    EXPECT_EQ(Text(page, 15005), "800.000");
    EXPECT_EQ(Text(page, 2014), Dict("LIST2_0"));
    EXPECT_EQ(Text(page, 19093), Dict("关闭"));
    EXPECT_FALSE(Enabled(page, 12119));
    EXPECT_TRUE(Enabled(page, 19045));
    Screenshot(page, "tromek_basic_settings_page");
    // Entering again with everything valid sends nothing.
    EXPECT_TRUE(ActAndSettle(page, [&] { ChooseInTree(3, 0); }).empty());

    // Range, fault current, display, then the cut-off: its flags afresh,
    // written back with bit 4 alone changed, the end of the sequence; and
    // its value.
    Tromek([](sim::TromekDevice& d) { d.maker.trimFlags = 0x24; d.maker.trimDirections = 0x03; return 0; });
    Type(page, 15005, "750");
    Select(page, 19100, 1);
    Select(page, 19092, 4);
    Select(page, 19093, 0);
    EXPECT_TRUE(Enabled(page, 12119));
    Type(page, 12119, "1.5");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), (std::vector<int>{35, 163, 165, 202, 201, 202, 201}));
    EXPECT_EQ(LastData(from, 35), Cat(Cat(Bytes{49}, FloatBytes(750.0f)), FloatBytes(0.0f)));
    EXPECT_EQ(LastData(from, 163), Bytes{1});
    EXPECT_EQ(LastData(from, 165), (Bytes{9, 0, 0, 0}));
    const std::vector<Bytes> writes = AllData(from, 201);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], MakerWrite(0x00, 0x24, {}, 0x13));
    EXPECT_EQ(writes[1], MakerWrite(0x0A, 0, {{57, 1.5f}}));
    EXPECT_EQ(AllData(from, 202).back(), Guarded({0xFF, 0, 0}));
    EXPECT_EQ(Text(page, 19093), Dict("开启"));
    // Off again: only bit 4 cleared.
    Select(page, 19093, 1);
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), (std::vector<int>{202, 201, 202}));
    EXPECT_EQ(LastData(from, 201), MakerWrite(0x00, 0x24, {}, 0x03));

    // The unit: 44, 14, 15 and 202 {0x37}; the range then goes in it.
    from = sim.Requests().size();
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, 15010, 1); }), (std::vector<int>{44, 14, 15, 202}));
    EXPECT_EQ(LastData(from, 44), Bytes{48});
    EXPECT_EQ(LastData(from, 202), Guarded({0x37, 0, 0}));
    EXPECT_EQ(Text(page, 15005), "75.000");

    // A failed unit change leaves the unit without a choice; the range
    // then goes in the unit last read, never in unit 0.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 44));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, 15010, 2); }), std::vector<int>{44});
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, 15010)), -1);
    Type(page, 15005, "70");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{35});
    EXPECT_EQ(LastData(from, 35).at(0), 48);

    // A cut-off state step that fails fails the operation and says so, but
    // the cut-off value after it still goes out; the flags go back only as
    // this write has read them.
    struct Case {
        sim::Fault fault;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {sim::Fault::OnData(sim::FaultKind::Refuse, 1, 201, Guarded({0x00})), {202, 201, 201}},
        {sim::Fault::OnData(sim::FaultKind::Refuse, 1, 202, Guarded({0x00})), {202, 201}},
        {sim::Fault::OnData(sim::FaultKind::NoData, 1, 202, Guarded({0x00})), {202, 201}},
        {sim::Fault::OnData(sim::FaultKind::Refuse, 1, 202, Guarded({0xFF})), {202, 201, 202, 201}},
    };
    float value = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault.kind));
        const uint8_t trim = Tromek([](sim::TromekDevice& d) { return d.maker.trimFlags; });
        Select(page, 19093, plat::ComboGetCurSel(plat::GetDlgItem(page, 19093)) == 0 ? 1 : 0);
        value += 0.5f;
        Type(page, 12119, std::to_string(value));
        sim.InjectFault(c.fault);
        from = sim.Requests().size();
        EXPECT_EQ(Write(page), c.sent);
        EXPECT_EQ(LastData(from, 201), MakerWrite(0x0A, 0, {{57, value}}));
        EXPECT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(Tromek([](sim::TromekDevice& d) { return d.maker.trimFlags; }), trim);
        ClickAndSettle(page, kRead);
    }
    // So does a read whose flags are refused: the cut-off value is not read.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 202, Guarded({0x00})));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{15, 162, 164, 202}));
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
}

// The damping service codes go with one attempt; the silent device gets
// its note and the write goes on.
TEST_P(TromekSettings, DampingServiceCodesAreNotedAndTheWriteGoesOn) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    for (auto [code, note] : {std::pair{"3917", "提示: \"数据恢复\"成功!"}, {"2863.5", "提示: 设置HART7变送器成功!"}}) {
        SCOPED_TRACE(code);
        Type(page, 15006, code);
        Select(page, 19100, 1);
        EXPECT_EQ(Write(page), (std::vector<int>{34, 163}));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict(note)});
        Select(page, 19100, 0);
        EXPECT_EQ(Write(page), std::vector<int>{163});
    }
    // A damping beyond any that is typed in earnest is refused before
    // anything is sent.
    Type(page, 15006, "1e30");
    EXPECT_TRUE(Write(page).empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("err_input_number")});
    // HART 5: the device answers no more at its HART 7 address; the note
    // all the same.
    ClickAndSettle(page, kRead);
    Type(page, 15006, "8141");
    EXPECT_EQ(Write(page), std::vector<int>{34});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("提示: 设置HART5变送器成功!")});
}

TEST_P(TromekSettings, BackupAndRestoreOnThePagesThread) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    size_t from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19045), std::vector<int>{240});
    EXPECT_EQ(LastData(from, 240), Guarded({}));
    EXPECT_TRUE(Tromek([](sim::TromekDevice& d) { return d.HasLevelBackup(); }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("提示: 确定要将组态数据备份到变送器EEPROM中吗?")});

    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    from = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 19044), std::vector<int>{34});
    EXPECT_FLOAT_EQ(sim::GetFloat(LastData(from, 34).data()), 3917.0f);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("提示: 确定要恢复变送器的备份数据吗?"), Dict("提示: 数据恢复成功!")}));
}

class TromekProtected : public TromekPageTest {
protected:
    TromekProtected() : TromekPageTest("TromekProtected") {}
};

TEST_P(TromekProtected, WritesAreLockedAndRefused) {
    // The loop test alone stays usable.
    const plat::HWND loop = Open(2, 0);
    ASSERT_TRUE(loop);
    EXPECT_FALSE(Enabled(loop, 12063));
    EXPECT_TRUE(Enabled(loop, 12114));
    const plat::HWND displacer = Open(0, 1);
    ASSERT_TRUE(displacer);
    EXPECT_FALSE(Enabled(displacer, 12060));
    EXPECT_TRUE(Enabled(displacer, kRead));
    const plat::HWND basic = Open(3, 0);
    ASSERT_TRUE(basic);
    EXPECT_FALSE(Enabled(basic, 19045));
    // The device refuses what gets through.
    Type(basic, 15006, "2");
    EXPECT_EQ(Write(basic), std::vector<int>{34});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Refused(7, "in_write_protect_mode")});
    // Protection lifted: the next read enables the backup again.
    Tromek([](sim::TromekDevice& d) { d.state.writeProtect = 0; return 0; });
    EXPECT_EQ(ClickAndSettle(basic, kRead), (std::vector<int>{15, 162, 164, 202, 202}));
    EXPECT_TRUE(Enabled(basic, 19045));
    const plat::HWND maintenance = Open(3, 2);
    ASSERT_TRUE(maintenance);
    EXPECT_TRUE(Enabled(maintenance, 12060));
}

TEST_P(TromekSettings, InformationRepairsAnImpossibleDateAndRefusesWhatDoesNotFit) {
    Tromek([](sim::TromekDevice& d) { d.state.date = {45, 5, 124}; return 0; });
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    const std::vector<int> entry = CommandsSince(from);
    ASSERT_GE(entry.size(), 4u);
    EXPECT_EQ(std::vector<int>(entry.end() - 4, entry.end()), (std::vector<int>{12, 13, 18, 16}));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const Bytes repaired = LastData(from, 18);
    ASSERT_EQ(repaired.size(), 21u);
    EXPECT_EQ(Bytes(repaired.begin() + 18, repaired.end()),
              (Bytes{uint8_t(local.tm_mday), uint8_t(local.tm_mon + 1), uint8_t(local.tm_year)}));
    EXPECT_EQ(Tromek([](sim::TromekDevice& d) { return d.state.tag; }), "LT-720");
    EXPECT_EQ(plat::Trim(Text(page, 15004)), "LT-720");
    Screenshot(page, "tromek_information_page");

    // Refused before anything is sent: the year not of four digits or
    // beyond the device's byte, month or day 0 or too large, an assembly
    // number beyond three bytes.
    const struct {
        int id;
        const char* text;
        const char* key;
    } refused[] = {{15006, "24", "INFO_DLG_S9"},  {15006, "2156", "INFO_DLG_S9"}, {2015, "0", "INFO_DLG_S9"},
                   {2015, "13", "INFO_DLG_S9"},   {15009, "0", "INFO_DLG_S9"},    {15009, "32", "INFO_DLG_S9"},
                   {15005, "16777216", "INFO_DLG_S10"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        ClickAndSettle(page, kRead);
        Type(page, r.id, r.text);
        EXPECT_TRUE(Write(page).empty());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict(r.key)});
    }
    // Only the day changed: tag, descriptor and date go together; the
    // largest assembly number in its three bytes.
    ClickAndSettle(page, kRead);
    Type(page, 15009, "07");
    Type(page, 15005, "16777215");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), (std::vector<int>{18, 19}));
    EXPECT_EQ(LastData(from, 18).at(18), 7);
    EXPECT_EQ(LastData(from, 19), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(TromekSettings, MaintenanceDatesTravelAsOffsets) {
    Tromek([](sim::TromekDevice& d) { d.level.dates = {24, 0, 0, 25, 5, 9}; return 0; });
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(3, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), (std::vector<int>{128, 172, 15}));
    EXPECT_EQ(Text(page, 15006) + "/" + Text(page, 2015) + "/" + Text(page, 15009), "2024/01/01");
    EXPECT_EQ(Text(page, 2014), "QC-TR 02");
    EXPECT_EQ(Text(page, 15011), "1.6  MPa");
    EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(page, 18222)), GetParam() == "EN");
    Screenshot(page, "tromek_maintenance_page");

    // Only the installation form: 129 with all seven and 0xFF behind.
    Select(page, 15010, 6);
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{129});
    EXPECT_EQ(LastData(from, 129), (Bytes{6, 3, 1, 0, 2, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    // 2024-12-31 and an inspector of three letters.
    Type(page, 15006, "2024");
    Type(page, 2015, "12");
    Type(page, 15009, "31");
    Type(page, 2014, "ABC");
    from = sim.Requests().size();
    EXPECT_EQ(Write(page), std::vector<int>{173});
    const Bytes sent = LastData(from, 173);
    ASSERT_EQ(sent.size(), 22u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 8), (Bytes{'A', 'B', 'C', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(Bytes(sent.begin() + 8, sent.begin() + 14), (Bytes{0x18, 0x0B, 0x1E, 25, 5, 9}));
    EXPECT_EQ(Bytes(sent.begin() + 14, sent.end()), (Bytes{'D', 'P', '-', '8', '0', '0', 'A', ' '}));
    // Month or day 0, a year outside 2000 to 2255: refused, nothing sent.
    for (auto [id, text] : {std::pair{2015, "0"}, {15009, "0"}, {15006, "1999"}, {15007, "2256"}}) {
        SCOPED_TRACE(text);
        ClickAndSettle(page, kRead);
        Type(page, id, text);
        EXPECT_TRUE(Write(page).empty());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("INFO_DLG_S9")});
    }
    // A failed 129 ends the write before 173.
    ClickAndSettle(page, kRead);
    Select(page, 15017, 2);
    Type(page, 15018, "05");
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 129));
    EXPECT_EQ(Write(page), std::vector<int>{129});
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekSettings, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, TromekProtected, ::testing::Values("EN"));

}  // namespace
}  // namespace pagee2e
