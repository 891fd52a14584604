// The OmbekVA5 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated OmbekVA5, finds its section in the link
// file by the version byte 8, loads OmbekVA5.so with the dynamic loader and
// shows its sixteen pages in seven groups in every language, the wireless
// module page at {6, 1} between the additional functions and the review.
#include <algorithm>

#include "ombekva5_device.h"
#include "basic_page_labels.h"
#include "page_e2e_fixture.h"
#include "pva5_tree_pages.h"

namespace pagee2e {
namespace {

class OmbekVA5Pages : public Pva5TreePagesTest {
protected:
    OmbekVA5Pages() : Pva5TreePagesTest("OmbekVA5") {}
    template <class F>
    auto Ombek(F&& f) {
        return DeviceAs<sim::OmbekVA5Device>(std::forward<F>(f));
    }
    static constexpr int kPanLength = 15017, kPanId = 15008, kChannel = 15010, kKeySwitch = 15011,
                         kJoinKey = 15016, kGroup = 15009, kNumber = 15012, kVendor = 15013, kNodeName = 15014,
                         kMac = 15015;
};

TEST_P(OmbekVA5Pages, TheTreeHasTheWirelessPageBetweenAdditionalFunctionsAndReview) {
    EXPECT_EQ(host::Global().modelName, "OmbekVA5");
    const host::HostMenuTables& m = host::Global().menu;
    ASSERT_EQ(m.groupCount, 7);
    const int items[] = {3, 3, 2, 2, 1, 1, 4};
    for (int g = 0; g < 7; ++g) EXPECT_EQ(m.itemCount[g], items[g]) << g;
    EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[5]), Dict("TREE_MENU_6"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[6]), Dict("TREE_MENU_7"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[6][0]), Dict("TREE_MENU_7_0"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[6][1]), Dict("TREE_MENU_ZIGBEE"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[6][2]), Dict("TREE_MENU_7_1"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[6][3]), Dict("TREE_MENU_7_2"));
    EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[0][0]), Dict("TREE_MENU_0_0"));
    if (GetParam() == "CN") { EXPECT_EQ(Dict("TREE_MENU_ZIGBEE"), "ZigBee参数设置"); }
}

TEST_P(OmbekVA5Pages, EveryPageEntersQuietly) {
    EnterQuietly(TreePages(true), "ombekva5_");
}

TEST_P(OmbekVA5Pages, TheWirelessPageShowsTheModulesParameters) {
    const size_t before = sim.Requests().size();
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kMac).empty() && Settled(); }));
    std::vector<uint8_t> subs;
    for (const auto& r : sim.Requests())
        if (r.command == 166 && !r.data.empty() && r.data[0] >= 0x33) subs.push_back(r.data[0]);
    EXPECT_EQ(subs, (std::vector<uint8_t>{0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B}));
    EXPECT_GT(sim.Requests().size(), before);
    EXPECT_EQ(Text(page, kPanLength), "8");
    EXPECT_EQ(Text(page, kPanId), "00124B0000A5C3E1");
    EXPECT_EQ(Text(page, kChannel), "15");
    EXPECT_EQ(Text(page, kKeySwitch), Dict("LIST1_0"));
    EXPECT_EQ(Text(page, kJoinKey), "5A6B");
    EXPECT_EQ(Text(page, kGroup), "3");
    EXPECT_EQ(Text(page, kNumber), "17");
    EXPECT_EQ(Text(page, kVendor), "0A7B");
    EXPECT_EQ(plat::Trim(Text(page, kNodeName)), "OMBEK-NODE-01");
    EXPECT_EQ(Text(page, kMac), "00124B0001020304");
    Screenshot(page, "ombekva5_zigbee_values");

    // Entered again with every value known: nothing is sent.
    ASSERT_TRUE(Open(6, 0));
    ASSERT_TRUE(WaitFor(Settled));
    const size_t again = sim.Requests().size();
    ASSERT_TRUE(Open(6, 1));
    ASSERT_TRUE(WaitFor(Settled));
    for (int c : CommandsSince(again)) EXPECT_NE(c, 166);
    // Read reads all nine again.
    const size_t read = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(read).empty(); }));
    const std::vector<int> sent = CommandsSince(read);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 166), 9);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(OmbekVA5Pages, TheWirelessWriteSendsOnlyWhatChanged) {
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kMac).empty() && Settled(); }));
    // A lone channel change: exactly one 167.
    Select(page, kChannel, 5);  // 16
    size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    EXPECT_EQ(DataSince(before, 167), (std::vector<sim::Bytes>{{0x34, 16}}));
    EXPECT_EQ(Ombek([](sim::OmbekVA5Device& d) { return d.zigbee.channel; }), 16);
    EXPECT_EQ(Text(page, kChannel), "16");

    // Then every kind of field, each in its own layout.
    Type(page, kPanId, "1122334455667788");
    Type(page, kJoinKey, "1f");
    Type(page, kGroup, "200");
    Type(page, kVendor, "BEEF");
    Type(page, kNodeName, "ABCDEFGHIJKLMNOPQRST");
    before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    const std::vector<sim::Bytes> w = DataSince(before, 167);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0], (sim::Bytes{0x33, 8, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(w[1], (sim::Bytes{0x36, 0x00, 0x1F}));
    EXPECT_EQ(w[2], (sim::Bytes{0x37, 200}));
    EXPECT_EQ(w[3], (sim::Bytes{0x39, 0xBE, 0xEF}));
    sim::Bytes name{0x3A};
    for (char c : std::string("ABCDEFGHIJKLMNOPQRS")) name.push_back(static_cast<uint8_t>(c));
    name.push_back(0);
    EXPECT_EQ(w[4], name);
    EXPECT_EQ(Text(page, kJoinKey), "001F");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "ombekva5_zigbee_written");
}

// A node name longer than its 19 bytes is cut after the last whole
// character: the module never gets half a character, and the page shows
// the name as the module keeps it.
TEST_P(OmbekVA5Pages, ALongChineseNodeNameIsCutAfterAWholeCharacter) {
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kMac).empty() && Settled(); }));
    std::string twenty;
    for (int i = 0; i < 10; ++i) twenty += "测试";
    Type(page, kNodeName, twenty);
    plat::test::ClearRecords();
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !CommandsSince(before).empty(); }));
    const std::vector<sim::Bytes> w = DataSince(before, 167);
    ASSERT_EQ(w.size(), 1u);
    // Nine characters of two bytes each, a blank where the tenth did not
    // fit, the terminator.
    const std::string nine = plat::Utf8ToLegacy(twenty.substr(0, 27));
    ASSERT_EQ(nine.size(), 18u);
    sim::Bytes name{0x3A};
    name.insert(name.end(), nine.begin(), nine.end());
    name.push_back(' ');
    name.push_back(0);
    EXPECT_EQ(w[0], name);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::Trim(Text(page, kNodeName)), twenty.substr(0, 27));
    EXPECT_EQ(Text(page, kNodeName).find("\xEF\xBF\xBD"), std::string::npos);  // no U+FFFD
}

TEST_P(OmbekVA5Pages, TheWirelessWriteRefusesNumbersThatDoNotFitAndReportsAFailedRequest) {
    const plat::HWND page = Open(6, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kMac).empty() && Settled(); }));
    struct Typed {
        int id;
        const char* text;
        const char* message;
    };
    for (const Typed& t : {Typed{kGroup, "300", "ZIGBEE_DLG_MSG_S0"}, Typed{kNumber, "0", "ZIGBEE_DLG_MSG_S0"},
                           Typed{kNumber, "", "ZIGBEE_DLG_MSG_S0"}}) {
        SCOPED_TRACE(t.text);
        const std::string shown = Text(page, t.id);
        Type(page, t.id, t.text);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        const size_t before = sim.Requests().size();
        Click(page, 12060);
        ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(t.message));
        EXPECT_TRUE(CommandsSince(before).empty());
        Type(page, t.id, shown);  // back to the device's value
    }
    EXPECT_EQ(Ombek([](sim::OmbekVA5Device& d) { return d.zigbee.meterGroup; }), 3);

    // An unanswered write: send_failed, and the page keeps what was typed.
    Type(page, kNumber, "42");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 167));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Text(page, kNumber), "42");
}

// The user-trim page saves the calibration values of the chosen points,
// byte for byte as the golden file; a file that cannot be written is
// reported.
TEST_P(OmbekVA5Pages, TheUserTrimValuesAreSavedAndAFailedSaveIsReported) {
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    Select(page, 15010, 3);  // 5 points
    const int references[] = {19083, 17017, 17018, 17019, 17020};
    const char* values[] = {"0", "12.5", "25", "37.5", "50"};
    for (int i = 0; i < 5; ++i) Type(page, references[i], values[i]);
    const std::string path = folder.Dir() + "points.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, 17054);
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/ombekva5_user_trim_points.utf";
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << ReadBytes(path);
    EXPECT_EQ(ReadBytes(path), ReadBytes(golden));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(page, references[i]), values[i]);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A folder in place of the file: nothing is written, the operator is told.
    fs::create_directories(folder.Dir() + "taken.utf");
    plat::test::AnswerFileDialog(folder.Dir() + "taken.utf");
    plat::test::AnswerMessageBox(plat::IDYES);  // replace it
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 17054);
    ASSERT_TRUE(WaitFor([] { return plat::test::MessageBoxes().size() >= 2; }));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_file_not_saved"));
}

TEST_P(OmbekVA5Pages, TheBasicSettingsLabelsNameTheirRows) {
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ExpectBasicPageLabels(page, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, OmbekVA5Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
