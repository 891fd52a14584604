// The PraxoT2VA5 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated PraxoT2VA5 (a PraxoT2V0B device without
// the alarm and saturation currents of 155/189), finds its section in the
// link file and loads PraxoT2VA5.so with the dynamic loader. Its tree is
// PraxoT2V0B's by language, its basic settings page PraxoT4's, its clone
// record PraxoT2V0B's.
#include <algorithm>

#include "praxot2v0b_device.h"
#include "praxot4_family_fixture.h"
#include "t2_clone_case.h"

namespace pagee2e {
namespace {

// Whether the simulated device was asked for the currents at all.
size_t CurrentRequests(const sim::FieldSimulator& s) {
    const auto log = s.Requests();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [](const auto& r) { return r.command == 155 || r.command == 189; }));
}

class PraxoT2VA5Pages : public T4FamilyPageTest {
protected:
    PraxoT2VA5Pages() : T4FamilyPageTest("PraxoT2VA5") {}
    bool Chinese() const { return GetParam() == "CN"; }
    // The groups after the inspection group move up by one outside Chinese.
    int Group(int chineseGroup) const { return !Chinese() && chineseGroup > 5 ? chineseGroup - 1 : chineseGroup; }
};

TEST_P(PraxoT2VA5Pages, TheTreeHasTheInspectionGroupInChineseOnly) {
    EXPECT_EQ(host::Global().modelName, "PraxoT2VA5");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    if (Chinese())
        e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 1, 3});
    else
        e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
}

// Every page enters without a message and shows the device's values; no
// page asks for the currents the device does not have.
TEST_P(PraxoT2VA5Pages, EveryPageEntersAndShowsTheDevicesValues) {
    std::vector<PageShot> pages = {{0, 0, "range"},           {0, 1, "sensor_auto"},    {0, 2, "sensor_manual"},
                                   {1, 0, "line_trim"},       {1, 1, "temp_trim"},      {1, 2, "user_trim"},
                                   {2, 0, "sensor_trim"},     {2, 1, "current_trim"},   {3, 0, "basic_settings"},
                                   {3, 1, "information"},     {Group(6), 0, "self_test"}, {Group(7), 0, "additional_functions"},
                                   {Group(7), 1, "review"},   {Group(7), 2, "clone"}};
    if (Chinese()) pages.push_back({5, 0, "inspection"});
    for (const PageShot& p : pages) {
        SCOPED_TRACE(p.shot);
        EnterQuietly({p}, "praxot2va5_");
        if (HasFatalFailure()) return;
    }
    // The range and the basic settings show what the device holds.
    const plat::HWND basic = Open(3, 0);
    ASSERT_TRUE(basic);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Text(basic, 15005), "100.000");
    EXPECT_EQ(Text(basic, 15010), "kPa");  // the range unit
    // The monitor last: its loop runs until another page is chosen.
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));  // the loop current
    Screenshot(monitor, "praxot2va5_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_EQ(CurrentRequests(sim), 0u);
}

// PraxoT4's page on this model's records: the option flags, the cut-off and
// the display, read and written one setting at a time; never 155 or 189.
TEST_P(PraxoT2VA5Pages, BasicSettingsAreReadAndWrittenWithoutTheCurrents) {
    CheckBasicSettings("praxot2va5", "state");
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    for (int absent : {15007, 19008, 19009, 15008}) EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    EXPECT_EQ(CurrentRequests(sim), 0u);
}

// A write whose second request loses its answer stops there and says so:
// the range and the damping reached the device, the display does not.
TEST_P(PraxoT2VA5Pages, AWriteFailingMidwayShowsSendFailed) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15006).empty() && Settled(); }));
    const uint8_t decimals = T4([](sim::PraxoT4Device& d) { return d.maker.lcd[2]; });
    Type(page, 15004, "-10");
    Type(page, 15005, "250");
    Type(page, 15006, "2.5");
    Select(page, 19093, decimals == 3 ? 2 : 3);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 34));
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    const std::vector<int> sent = CommandsSince(before);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 35);
    for (int later : {163, 165}) EXPECT_EQ(Count(sent, later), 0u) << later;
    T4([&](sim::PraxoT4Device& d) {
        EXPECT_DOUBLE_EQ(d.state.upperRange, 250.0);
        EXPECT_NEAR(d.state.dampingSeconds, 2.5, 1e-6);
        EXPECT_EQ(d.maker.lcd[2], decimals);
        return 0;
    });
    Screenshot(page, "praxot2va5_basic_settings_send_failed");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2VA5Pages, ::testing::Values("CN", "EN", "RU"));

using namespace t2clone;

const T4FamilyCloneCase kCase =
    T2CloneCase("PraxoT2VA5", "praxot2va5", sim::models::kPraxoT2VA5DeviceType, sim::models::kPraxoT2VA5Version3,
                sim::models::kPraxoT2VA5DeviceId, sim::models::kPraxoT2VA5SpareDeviceId);

class PraxoT2VA5Clone : public T2LineClone {
protected:
    PraxoT2VA5Clone() : T2LineClone(kCase) {}
};

// A file saved by PraxoT2V0B opens here: the same 612-byte record. Its
// identity is not this device's, so its write is refused before anything
// is written.
TEST_P(PraxoT2VA5Clone, APraxoT2V0BFileOpensButIsNotWrittenIntoThisModel) {
    const std::string v0b = ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + kCase.golden);
    ASSERT_EQ(v0b.size(), kFile);
    folder.Write("CloneFiles/v0b.cf7", v0b);
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    ClickAnswering(page, kOpenFile, {}, "v0b.cf7");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, kPath), CloneFile("v0b.cf7"));
    EXPECT_TRUE(Sent().empty());
    Screenshot(page, "praxot2va5_clone_v0b_file");

    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    ASSERT_EQ(Boxes().size(), 2u);
    const int maker = marbolt::maker::kOwnManufacturer;
    EXPECT_EQ(Boxes()[1], plat::SafeFormat(Shown("CLONE_DLG_MSG_S18"), maker,
                                           static_cast<int>(sim::models::kPraxoT2VA5DeviceType),
                                           static_cast<int>(sim::models::kPraxoT2VA5Version3), maker,
                                           static_cast<int>(sim::models::kPraxoT2V0BDeviceType),
                                           static_cast<int>(sim::models::kPraxoT2V0BVersion3)));
    for (int command : Sent()) EXPECT_TRUE(command == 0 || command == 202) << command;
}

// Read and save this model's unit, open the file and write it into a
// second one, which reads back the same record; the record is PraxoT2V0B's
// but for the identity, and no step asks for the currents.
TEST_P(PraxoT2VA5Clone, ReadSaveOpenAndWriteASpareThatReadsBackTheSame) {
    const plat::HWND page = ClonePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string source = ReadAndSave(page, "source");
    ExpectFileOf(source, sim::models::kPraxoT2VA5DeviceId);
    if (HasFatalFailure()) return;
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].initialName, "Transmitter_" + std::to_string(sim::models::kPraxoT2VA5DeviceId));
    // PraxoT2V0B's clone source saved by PraxoT2V0B: the same bytes past the
    // identity (type, version, device id), the tables and 239's included.
    std::string golden = ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + kCase.golden);
    std::string masked = source;
    for (std::string* f : {&golden, &masked}) {
        std::fill_n(f->begin(), 7, '\0');
        for (size_t at : {size_t{20}, size_t{21}, size_t{28}}) f->at(at) = 0;
        std::fill_n(f->begin() + kDeviceId, 4, '\0');
    }
    EXPECT_EQ(masked.substr(0, kRecord), golden.substr(0, kRecord));
    EXPECT_EQ(Byte(source, kTrimFlags), 0x7F);
    EXPECT_EQ(Byte(source, kUserCount), 3);
    EXPECT_EQ(source.substr(kLcdCodes, 5), std::string("\x0C\x0C\x07\x1C\x0E"));

    ClickAnswering(page, kOpenFile, {}, "source.cf7");
    EXPECT_TRUE(Boxes().empty());
    Exchange("PraxoT2VA5Spare");
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("CLONE_DLG_MSG_S16")});
    T4([&](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.identity.deviceId, sim::models::kPraxoT2VA5SpareDeviceId);
        EXPECT_EQ(d.maker.trimFlags & 0x3F, 0x3F);
        EXPECT_EQ(d.maker.linePointCount, 5);
        EXPECT_EQ(d.maker.userPointCount, 3);
        EXPECT_EQ(d.maker.pressurePointCount, 4);
        return 0;
    });
    Screenshot(page, "praxot2va5_clone_written");

    const std::string spare = ReadAndSave(page, "spare");
    ASSERT_EQ(spare.size(), kFile);
    EXPECT_EQ(Comparable(spare), Comparable(source));
    EXPECT_EQ(CurrentRequests(sim), 0u);
    // The group choice is kept under this model's section.
    EXPECT_FALSE(plat::IniReadString(folder.Dir() + "config.ini", "PraxoT2VA5_CONFIG", "RANGE", "").empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2VA5Clone, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
