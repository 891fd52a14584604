// The Darvex plug-in through the host's Modbus master to the simulated
// D-series device: its load, tree and probe, the meter type that swaps the
// configuration and calibration pages, and the configuration pages read,
// written, read back and failing half-way.
#include "darvex_e2e_fixture.h"

namespace {

using namespace darvexe2e;

// Controls are addressed by number throughout these tests: the title, then the Read, Write and
// Reenter buttons, which sit in the same 12000 range on the pages opened here.
constexpr int kTitle = 12054;
constexpr int kRead = 12035;
constexpr int kWrite = 12034;
constexpr int kReenter = 12031;

class DarvexPages : public DarvexPageTest {};

// CRC-16/MODBUS worked out here on its own: bitwise, polynomial 0xA001.
Bytes WithCrc(Bytes f) {
    // The register starts at 0xFFFF, so leading zero bytes still change the result.
    uint16_t crc = 0xFFFF;
    for (uint8_t b : f) {
        crc ^= b;
        // The bits go out at the low end, which is why the polynomial is used in its reflected
        // form: a 1 shifted out brings in the XOR, a 0 is a plain shift.
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    // Modbus RTU sends the CRC low byte first, the opposite of the register data before it.
    f.push_back(static_cast<uint8_t>(crc));
    f.push_back(static_cast<uint8_t>(crc >> 8));
    return f;
}

// Checks whole frames byte by byte, so that a wrong address, count, byte order or CRC cannot hide
// behind the decoded pairs the other tests compare. The upper range starts at 5 because the page
// sends changed values only: the typed 1000 must differ from what the entry read brought.
TEST_P(DarvexPages, RequestsGoOnTheLineWithTheirCrc) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) { d.SetHoldingFloat(0x2006, 5.0f); });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    Type(page, 1002, "1000");
    // The entry reads are dropped from the log here, so the count below covers the click alone.
    sim.ClearRequests();
    Click(page, kWrite);
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Function 0x10 writes 4 registers (8 bytes) from 0x2004: both range ends go together although
    // only the upper one was typed. The unchanged 0.0 comes first, then 1000.0 as 44 7A 00 00.
    EXPECT_EQ(requests[0].frame,
              WithCrc({0x01, 0x10, 0x20, 0x04, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x44, 0x7A, 0x00, 0x00}));
    sim.ClearRequests();
    Click(page, kRead);
    const auto reads = sim.Requests();
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].frame, WithCrc({0x01, 0x03, 0x20, 0x2C, 0x00, 0x04}));
    // The last read takes 7 registers from 0x2003: the unit (1), the two range floats at 0x2004
    // and 0x2006 (2 each) and the damping float at 0x2008 (2).
    EXPECT_EQ(reads[3].frame, WithCrc({0x01, 0x03, 0x20, 0x03, 0x00, 0x07}));
}

// A meter type write is two requests, the type and then its default unit. Here the second is
// refused, so the device keeps the new type 1 with the old unit 49, and the operator must be told
// by a message box.
TEST_P(DarvexPages, AMeterTypeWriteWhoseUnitIsRefusedSaysSo) {
    const plat::HWND type = Open(0, 0);
    ASSERT_TRUE(type);
    sim::Fault refuse(sim::FaultKind::Exception, 1, 16);
    // The fault concerns function 16 only, and the skip lets the first such request pass, so it
    // strikes the unit write and not the type write.
    refuse.skip = 1;
    sim.InjectFault(refuse);
    plat::test::AnswerMessageBox(plat::IDOK);
    Select(type, 1021, 1);
    Click(type, kWrite);
    EXPECT_EQ(Holding(0x202D), 1);
    EXPECT_EQ(Holding(0x2003), 49);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S1"));
}

TEST_P(DarvexPages, LoadsFromTheModbusLinkSectionWithItsTree) {
    EXPECT_EQ(host::Global().modelName, "Darvex");
    const auto& menu = host::Global().menu;
    ASSERT_EQ(menu.groupCount, 3);
    EXPECT_EQ(menu.itemCount[0], 2);
    EXPECT_EQ(menu.itemCount[1], 2);
    EXPECT_EQ(menu.itemCount[2], 1);
    EXPECT_EQ(plat::Utf16ToUtf8(menu.groupTitle[0]), Dict("Dremol_TREE_0"));
    EXPECT_EQ(plat::Utf16ToUtf8(menu.itemTitle[1][1]), Dict("Dremol_TREE_1_1"));
    // The Chinese title is spelled out here as well, so this check does not rest on the dictionary
    // lookup that the others share with the plug-in.
    if (Lang() == "CN") { EXPECT_EQ(plat::Utf16ToUtf8(menu.itemTitle[0][1]), "组态配置"); }
    // The probe read the alarm current, meter type and minimum level.
    const auto fills = ui.Of(host::kMsgPaneRelay);
    ASSERT_FALSE(fills.empty());
    EXPECT_NE(fills.back().text.find("(Darvex-HW0000-SW0102)"), std::string::npos) << fills.back().text;
}

// Follows the meter type from level gauge to temperature meter and back. The window handles tell
// the pages apart: after the change the same tree positions must give other windows, and after the
// change back the very first ones again.
TEST_P(DarvexPages, MeterTypeSwapsTheConfigurationAndCalibrationPages) {
    const plat::HWND levelConfig = Open(0, 1);
    ASSERT_TRUE(levelConfig);
    EXPECT_EQ(Text(levelConfig, kTitle), Dict("Dremol_TITLE_LEVEL_CONFIG"));
    const plat::HWND levelTrim = Open(1, 0);
    ASSERT_TRUE(levelTrim);

    plat::HWND type = Open(0, 0);
    ASSERT_TRUE(type);
    EXPECT_EQ(ComboText(type, 1021), Dict("Dremol_LIST_LEVEL_GAUGE"));
    Screenshot(type, "meter_type");
    sim.ClearRequests();
    Select(type, 1021, 1);
    Click(type, kWrite);
    EXPECT_EQ(Holding(0x202D), 1);
    EXPECT_EQ(Holding(0x2003), 32);  // degC for the temperature meter
    auto writes = Writes();
    // The order matters as well as the content: the type goes out first, then the unit that
    // belongs to it.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::pair<uint16_t, Bytes>{0x202D, {0, 1}}));
    EXPECT_EQ(writes[1], (std::pair<uint16_t, Bytes>{0x2003, {0, 32}}));

    const plat::HWND tempConfig = Open(0, 1);
    // Tree position (0, 1) is the same as before; only the meter type decides which page stands
    // behind it.
    EXPECT_NE(tempConfig, levelConfig);
    EXPECT_EQ(Text(tempConfig, kTitle), Dict("Dremol_TITLE_TEMP_CONFIG"));
    EXPECT_EQ(Text(tempConfig, 12009), Dict("Dremol_LIST_TEMPERATURE"));
    const plat::HWND tempTrim = Open(1, 0);
    EXPECT_NE(tempTrim, levelTrim);

    // The type page is opened again because other pages were shown in between, and the write has
    // to start from what the device holds now.
    type = Open(0, 0);
    sim.ClearRequests();
    Select(type, 1021, 0);
    Click(type, kWrite);
    EXPECT_EQ(Holding(0x202D), 0);
    EXPECT_EQ(Holding(0x2003), 49);  // mm for the level gauge
    EXPECT_EQ(Open(0, 1), levelConfig);
    EXPECT_EQ(Open(1, 0), levelTrim);

    // The write with the selection as the device has it sends nothing.
    type = Open(0, 0);
    sim.ClearRequests();
    Click(type, kWrite);
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Covers the full round of the level page: the entry read fills the controls, a write sends the
// changed rows only, and a read makes the device's values the new base for the next comparison.
TEST_P(DarvexPages, LevelPageReadsWritesWhatChangedAndReadsBack) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) {
        // These values are set before the page opens, because the entry read is what brings them
        // to the controls.
        d.SetHoldingFloat(0x2006, 1250.0f);
        d.holding[0x2054] = 2;
    });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    // Four block reads in this order fill the page. The second spans 0x2052 to 0x2057, so it
    // brings the cut-off value, its mode at 0x2054 and the wiring at 0x2057 in one request.
    EXPECT_EQ(Reads(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x202C, 4}, {0x2052, 6}, {0x2028, 3}, {0x2003, 7}}));
    EXPECT_EQ(Text(page, 1001), "0.000");
    EXPECT_EQ(Text(page, 1002), "1250.000");
    EXPECT_EQ(Text(page, 1078), "mm");
    EXPECT_EQ(Text(page, 1004), "50.000");
    EXPECT_EQ(Text(page, 1018), "1.500");
    EXPECT_EQ(ComboText(page, 1022), Dict("Dremol_LIST_FLAP_3_WIRE"));
    EXPECT_EQ(ComboText(page, 1094), Dict("Dremol_LIST_CUT_0_PERCENT"));
    EXPECT_EQ(ComboText(page, 1032), Dict("Dremol_LIST_PV"));
    Screenshot(page, "level_config");

    // Only the cut-off value changes: value and the present mode, 6 bytes.
    sim.ClearRequests();
    Type(page, 1018, "2.5");
    // The list position is not the register value: entry 0 of the wiring list is sent as 2 to
    // 0x2057.
    Select(page, 1022, 0);
    Click(page, kWrite);
    auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::pair<uint16_t, Bytes>{0x2057, {0, 2}}));
    // The cut-off float takes registers 0x2052 and 0x2053 and the mode follows at 0x2054, so the
    // mode read from the device (2) is sent along unchanged: 40 20 00 00 00 02.
    Bytes cut = FloatBytes(2.5f);
    cut.insert(cut.end(), {0, 2});
    EXPECT_EQ(writes[1], (std::pair<uint16_t, Bytes>{0x2052, cut}));
    EXPECT_EQ(HoldingFloat(0x2052), 2.5f);
    EXPECT_EQ(Holding(0x2057), 2);

    // Read back: the device's values, nothing highlighted as changed.
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) { d.SetHoldingFloat(0x2008, 4.0f); });
    Click(page, kRead);
    EXPECT_EQ(Text(page, 1003), "4.000");
    EXPECT_EQ(Text(page, 1018), "2.500");
    // The read has replaced the values that the page compares with, including the damping changed
    // on the device's side, so a write right after it finds no difference.
    sim.ClearRequests();
    Click(page, kWrite);
    EXPECT_TRUE(Writes().empty());
}

// The rows are sent one after another in a fixed order: damping, minimum level, alarm. A refusal
// ends the sequence without undoing the row already accepted, so the device is left with the first
// change only.
TEST_P(DarvexPages, AWriteFailingHalfWayKeepsWhatWasDoneAndStops) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    Type(page, 1003, "3");    // damping: the first write
    Type(page, 1004, "120");  // minimum level: refused by the device
    Select(page, 1095, 1);    // alarm: never sent
    sim::Fault refuse(sim::FaultKind::Exception, 1, 16);
    // The damping write passes and the next one is refused.
    refuse.skip = 1;
    sim.InjectFault(refuse);
    sim.ClearRequests();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    const auto writes = Writes();
    // The refused request counts too, since it did reach the line; a third entry would mean that
    // the page went on after the error.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, 0x2008);
    EXPECT_EQ(writes[1].first, 0x202E);
    EXPECT_EQ(HoldingFloat(0x2008), 3.0f);
    EXPECT_EQ(Holding(0x202C), 0);
    const auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, Dict("Dremol_CONFIG_S1"));
    EXPECT_EQ(box->caption, Dict("Error"));
    // The page keeps the operator's entries.
    EXPECT_EQ(Text(page, 1004), "120");
}

// The text is checked before the first request, so a bad entry leaves the device untouched; the
// lower range at 0x2004 stays 0.0.
TEST_P(DarvexPages, ATypedTextThatIsNoNumberIsRefusedBeforeAnythingIsSent) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    Type(page, 1001, "abc");
    sim.ClearRequests();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    EXPECT_TRUE(Writes().empty());
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S1"));
    EXPECT_EQ(HoldingFloat(0x2004), 0.0f);
}

// A new length unit is sent as soon as it is selected, with no click on Write. The range is then
// converted and sent, so that it still means the same lengths: 0 to 1000 mm becomes 0 to 1 m.
TEST_P(DarvexPages, ALengthUnitChangeKeepsThePhysicalRange) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    sim.ClearRequests();
    Select(page, 1021, 2);  // m
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    // List entry 2 stands for unit code 45 in the register; the unit must be accepted before the
    // converted range follows.
    EXPECT_EQ(writes[0], (std::pair<uint16_t, Bytes>{0x2003, {0, 45}}));
    Bytes range = FloatBytes(0.0f);
    const Bytes one = FloatBytes(1.0f);
    range.insert(range.end(), one.begin(), one.end());
    EXPECT_EQ(writes[1], (std::pair<uint16_t, Bytes>{0x2004, range}));
    EXPECT_EQ(Text(page, 1002), "1.000");
    EXPECT_EQ(Text(page, 1081), "m");

    // A unit write the device refuses stops before the range.
    sim.InjectFault(sim::Fault(sim::FaultKind::Exception, 1, 16));
    sim.ClearRequests();
    plat::test::AnswerMessageBox(plat::IDOK);
    Select(page, 1021, 0);
    EXPECT_EQ(Writes().size(), 1u);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Lang() == "CN" ? "错误: 变送器量程单位写入失败!"
                                                                 : Dict("Dremol_MSG_UNIT_WRITE_FAILED"));
    EXPECT_EQ(Holding(0x2003), 45);
}

// When the entry read fails, the page hides its value controls and leaves the title and the
// Reenter button. Each click on the button repeats the read, and the values come back only after
// one that succeeds.
TEST_P(DarvexPages, AFailedEntryShowsTheReenterViewUntilTheDeviceAnswers) {
    // Three silent attempts, then a reply whose data are short.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 3));
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kReenter)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 1021)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kTitle)));
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S0"));
    Screenshot(page, "meter_type_entry_failed");

    // This fault lasts for one reply, so the first retry fails on the short data and the second
    // one finds a sound device.
    sim.InjectFault(sim::Fault(sim::FaultKind::ShortData, 1, 3));
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kReenter);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, kReenter)));

    Click(page, kReenter);
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, kReenter)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 1021)));
}

TEST_P(DarvexPages, UnloadingWhileAReadRunsWaitsForIt) {
    // The first reply comes late, yet in time for the master.
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 3, 0, 300));
    AwaitSettled();
    // The selection is passed to the host directly, so this thread goes on while the page's read
    // is still running.
    host::ForwardTreeSelection(marbolt::TreeItemData(0, 1));
    // The first request on the line shows that the worker is inside the read; unloading before
    // that would not test the wait.
    ASSERT_TRUE(WaitFor([this] { return !sim.Requests().empty(); }, 10000));
    ASSERT_EQ(e2e::ThreadsNamed("page-worker"), 1);
    // Code 135 (the unload) returns once the read has ended; the library
    // goes after it.
    host::UnloadDevicePlugin();
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
    // Four is the number of block reads the configuration page makes on entry, so the unload did
    // not cut the sequence short.
    EXPECT_EQ(sim.Requests().size(), 4u);  // the whole entry read went on
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexPages,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("ZELT", "CN")), CaseName);

// The temperature meter's configuration page: the unit changes alone.
class DarvexTempPages : public DarvexPageTest {
protected:
    DarvexTempPages() : DarvexPageTest("DarvexTemp") {}
};

// On the temperature page a unit change is one write to 0x2003 with no range after it: the lower
// range still reads -50.000 and only the unit label changes. The rest checks the page's own row
// order, the read-back and a write that fails half-way.
TEST_P(DarvexTempPages, WritesItsOwnRowsAndAUnitChangeAlone) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kTitle), Dict("Dremol_TITLE_TEMP_CONFIG"));
    EXPECT_EQ(Text(page, 1001), "-50.000");
    EXPECT_EQ(Text(page, 1078), "degC");
    EXPECT_EQ(ComboText(page, 1022), Dict("Dremol_LIST_PT100_3_WIRE"));
    Screenshot(page, "temp_config");
    sim.ClearRequests();
    Select(page, 1021, 1);  // degF
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, Bytes>>{{0x2003, {0, 33}}}));
    EXPECT_EQ(Text(page, 1001), "-50.000");
    EXPECT_EQ(Text(page, 1078), "degF");

    sim.ClearRequests();
    Select(page, 1022, 3);  // Pt1000, 4 wires
    Type(page, 1003, "0.5");
    Click(page, kWrite);
    // The third-wiring entry chosen by position 3 is sent as 19, ahead of the damping.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, Bytes>>{{0x2028, {0, 19}}, {0x2008, FloatBytes(0.5f)}}));
    EXPECT_EQ(Holding(0x2028), 19);
    // Read back as the device has it.
    Type(page, 1003, "7");
    Click(page, 12035);
    EXPECT_EQ(Text(page, 1003), "0.500");
    EXPECT_EQ(ComboText(page, 1022), Dict("Dremol_LIST_PT1000_4_WIRE"));
    // Failing half-way: the wiring goes, the alarm is refused, nothing after.
    sim::Fault refuse(sim::FaultKind::Exception, 1, 16);
    refuse.skip = 1;
    sim.InjectFault(refuse);
    Select(page, 1022, 0);
    Select(page, 1095, 2);
    sim.ClearRequests();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 12034);
    ASSERT_EQ(Writes().size(), 2u);
    // List entry 0 is sent as 1 and stays in the device, while the refused alarm register keeps
    // its 0.
    EXPECT_EQ(Holding(0x2028), 1);
    EXPECT_EQ(Holding(0x202C), 0);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("Dremol_CONFIG_S1"));
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexTempPages,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("RS485", "CN")), CaseName);

}  // namespace
