// The calibration pages through the real program path: the plug-in loaded
// with the dynamic loader, the simulated transmitter over a pseudo-terminal.
// A linearisation and a user trim are collected in their popups, written,
// read back and cancelled; the device then reads the references at the
// collected points. Trim point files are saved and loaded.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <thread>

#include "marbolt/maker_values.h"
#include "calibration_e2e_fixture.h"

namespace {

using pagee2e::Enabled;
using pagee2e::FloatAt;
using pagee2e::PluginPageTest;
using CalibrationPages = PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010;
// Rows 1 to 3: collected edits, reference edits, collect buttons.
constexpr int kCollected[] = {15004, 15005, 15006};
constexpr int kLineCalibration[] = {19021, 19022, 19023};
constexpr int kUserReference[] = {19083, 17017, 17018};
constexpr int kCollect[] = {3030, 3001, 19044};

class CalibrationPagesTest : public pagee2e::CalibrationPageTest {};

TEST_P(CalibrationPagesTest, LinearisationIsCollectedWrittenAndReadBack) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x44;  // a user trim and a device bit
        return 0;
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
    EXPECT_EQ(Text(page, 3006), Dict("LINE_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 2016), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, 19085), Dict("LINE_DLG_STATIC_S10") + "(mV):");
    EXPECT_EQ(Text(page, 19086), Dict("LINE_DLG_STATIC_S11") + "(kPa):");
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), -1);
    EXPECT_FALSE(Enabled(page, kCollected[0]));

    // Three points spread over the range 0 to 100 kPa.
    Select(page, kCombo, 1);
    EXPECT_TRUE(Enabled(page, kCollect[2]));
    EXPECT_FALSE(Enabled(page, 2013));  // row 4
    Click(page, 17096);
    EXPECT_EQ(Text(page, kLineCalibration[0]), "0.000");
    EXPECT_EQ(Text(page, kLineCalibration[1]), "50.00000");
    EXPECT_EQ(Text(page, kLineCalibration[2]), "100.0000");
    // Each point collected with 1, 49 and 102 kPa on the sensor.
    const double applied[3] = {1.0, 49.0, 102.0};
    float mv[3];
    for (int i = 0; i < 3; ++i) {
        Apply(applied[i]);
        mv[i] = Device([](sim::MakerHartDevice& d) { return d.SensorSignalMv(); });
        Collect(page, kCollect[i], i == 1 ? "line_collect_popup" : "");
        // Signals of 100 to 1000 mV show with four decimals.
        EXPECT_EQ(Text(page, kCollected[i]), plat::FormatDouble("%.04f", mv[i])) << i;
    }

    const size_t before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("note_trim_data_overwrite"));
    EXPECT_EQ(Text(page, 2016), Dict("calibrated"));
    EXPECT_EQ(Text(page, 15020), "3");
    // Flags cleared of bits 0 to 5 before the points, then the linearisation bit.
    const auto flagWrites = MakerWrites(0x00);
    ASSERT_GE(flagWrites.size(), 2u);
    EXPECT_EQ(flagWrites[flagWrites.size() - 2].data[3], 0x40);
    EXPECT_EQ(flagWrites.back().data[3], 0x41);
    EXPECT_EQ(Flags(), 0x41);
    const auto points = MakerWrites(0x04);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].data[3], i);
        EXPECT_EQ(points[i].data[5], 12);
        EXPECT_NEAR(FloatAt(points[i].data, 6), mv[i], 1e-3);
        EXPECT_FLOAT_EQ(FloatAt(points[i].data, 11), 50.0f * i);
        EXPECT_FLOAT_EQ(FloatAt(points[i].data, 16), 136.0f);
    }
    EXPECT_GE(sim.Requests().size() - before, 3u + 6u);
    // The device now reads the references at the collected points.
    for (int i = 0; i < 3; ++i) {
        Apply(applied[i]);
        EXPECT_NEAR(Pv(), 50.0 * i, 1e-3) << i;
    }
    Screenshot(page, "line_trim_page");

    // Read back from the device.
    for (int id : kCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kCollected[2]).empty(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 1);
    EXPECT_EQ(Text(page, kLineCalibration[1]), "50.00000");
    EXPECT_TRUE(Enabled(page, kCollect[0]));
    EXPECT_EQ(Text(page, 15020), "3");
}

// Makes a folder refuse new files, also to root (the immutable flag where
// the file system has it); false when it cannot.
bool RefuseWrites(const std::string& dir, bool on) {
    bool ok = true;
    if (geteuid() == 0) {
        // An immutable folder takes no mode change: the flag goes first.
        const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
    }
    if (!on || ok) chmod(dir.c_str(), on ? 0555 : 0755);
    return ok;
}

TEST_P(CalibrationPagesTest, LinearisationTableChecksDirectionsUnitAndRange) {
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 7;  // bar
        return 0;
    });
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
    const auto fill = [&](std::vector<const char*> sensor, std::vector<const char*> calibration) {
        Select(page, kCombo, static_cast<int>(sensor.size()) - 2);
        for (size_t i = 0; i < sensor.size(); ++i) {
            Type(page, kCollected[i], sensor[i]);
            Type(page, kLineCalibration[i], calibration[i]);
        }
    };
    // A collect without a calibration value opens no popup.
    Select(page, kCombo, 0);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollect[0]);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_input_trim_dat"));
    EXPECT_TRUE(plat::test::ModalDialogs().empty());

    // Equal calibration values: refused after the unit check, nothing written.
    fill({"10", "20"}, {"1", "1"});
    size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() == 2 && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_value_sort"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 166}));

    // Falling sensor values against rising calibration values, in bar: the
    // second flag byte says the sensor values fall; 2.5 bar goes as 250 kPa.
    fill({"30", "20", "10"}, {"0", "1", "2.5"});
    before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.trimDirections & 0x01; }), 0x01);
    const auto points = MakerWrites(0x04);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(FloatAt(points[2].data, 11), 250.0f);
    // The range option with equal range values sends no range.
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 35), 0);
    plat::test::Click(plat::GetDlgItem(page, 19073));
    Type(page, 18384, "0.5");
    Type(page, 18385, "0.5");
    before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(CommandsSince(before).back(), 201);
    // With a span it becomes the device's range.
    Type(page, 18384, "0.2");
    before = sim.Requests().size();
    WriteTable(page);
    EXPECT_EQ(CommandsSince(before).back(), 35);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.state.lowerRange; }), 20.0, 1e-4);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.state.upperRange; }), 50.0, 1e-4);
}

TEST_P(CalibrationPagesTest, LinearisationFileIsSavedAndAFailedSaveLeavesTheOldFile) {
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
    Select(page, kCombo, 1);
    Click(page, 17096);
    const std::string dir = folder.Dir() + "trims";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/points.ltf";
    plat::test::AnswerFileDialog(path);
    Click(page, 19103);
    ASSERT_FALSE(plat::test::FileDialogs().empty());
    const auto dialog = plat::test::FileDialogs().back();
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.defaultExt, "ltf");
    EXPECT_EQ(dialog.filter, "*.ltf|*.ltf|*.ltf|*.ltf||");
    const std::string golden = pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/line_trim_points.ltf");
    EXPECT_EQ(pagee2e::ReadBytes(path), golden);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A folder that takes no file: the save says so and the old file stays whole.
    Type(page, kLineCalibration[1], "60");
    struct Refusing {
        std::string dir;
        ~Refusing() { RefuseWrites(dir, false); }
    } refusing{dir};
    if (!RefuseWrites(dir, true)) GTEST_SKIP() << "this file system cannot refuse writes to root";
    plat::test::AnswerFileDialog(path);
    plat::test::AnswerMessageBox(plat::IDYES);  // replace the existing file
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 19103);
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("err_trim_file_not_saved"));
    EXPECT_EQ(pagee2e::ReadBytes(path), golden);

    // Loaded back into a page that shows other values.
    Type(page, kLineCalibration[0], "7");
    plat::test::AnswerFileDialog(path);
    Click(page, 19101);
    EXPECT_EQ(Text(page, kLineCalibration[0]), "0.000");
    EXPECT_EQ(Text(page, kLineCalibration[1]), "50.00000");
    EXPECT_TRUE(Enabled(page, kCollect[2]));
    EXPECT_FALSE(Enabled(page, 2013));
}

// Values typed in psi go to the device in kPa converted from the number as
// typed and rounded to float once, to the bit: the linearisation's
// calibration values, the user trim's collected and reference values.
TEST_P(CalibrationPagesTest, ValuesTypedInPsiGoOutInKpaRoundedOnce) {
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 6;  // psi
        return 0;
    });
    const auto bits = [](const sim::ReceivedRequest& q, size_t at) { return std::bit_cast<uint32_t>(FloatAt(q.data, at)); };
    constexpr uint32_t k4_01 = 0x41DD2F0E, k12_345 = 0x42AA3B47;
    const char* typed[2] = {"4.01", "12.345"};
    struct Table {
        int item, state;
        const int* references;
        uint8_t pointSub;
        bool collectedInKpa;
    };
    for (const Table& t : {Table{0, 2016, kLineCalibration, 0x04, false}, Table{2, 19032, kUserReference, 0x05, true}}) {
        SCOPED_TRACE(t.item);
        const plat::HWND page = Open(1, t.item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return !Text(page, t.state).empty() && Settled(); }));
        Select(page, kCombo, 0);  // 2 points
        for (int i = 0; i < 2; ++i) {
            Type(page, kCollected[i], t.collectedInKpa ? typed[i] : i == 0 ? "10" : "20");
            Type(page, t.references[i], typed[i]);
        }
        WriteTable(page);
        const auto points = MakerWrites(t.pointSub);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(bits(points[0], 11), k4_01);
        EXPECT_EQ(bits(points[1], 11), k12_345);
        if (t.collectedInKpa) {
            EXPECT_EQ(bits(points[0], 6), k4_01);
            EXPECT_EQ(bits(points[1], 6), k12_345);
        }
    }
}

TEST_P(CalibrationPagesTest, UserTrimInBarIsSavedLoadedWrittenAndCancelled) {
    Device([](sim::MakerHartDevice& d) {
        d.state.rangeUnit = 7;      // bar
        d.maker.trimFlags = 0x78;   // sensor trims and a device bit
        return 0;
    });
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    EXPECT_EQ(Text(page, 19034), "bar");
    EXPECT_EQ(Text(page, 17058), "1.00000");
    EXPECT_EQ(Text(page, 19086), Dict("USERTRIM_DLG_STATIC_S11") + "(bar):");
    Select(page, kCombo, 1);
    const char* references[3] = {"0", "0.5", "1"};
    for (int i = 0; i < 3; ++i) Type(page, kUserReference[i], references[i]);
    const double applied[3] = {0.5, 49.0, 101.0};
    const char* shown[3] = {"0.005000", "0.490000", "1.01000"};
    for (int i = 0; i < 3; ++i) {
        Apply(applied[i]);
        Collect(page, kCollect[i], i == 1 ? "user_collect_popup" : "");
        EXPECT_EQ(Text(page, kCollected[i]), shown[i]) << i;
    }
    const std::string path = folder.Dir() + "points.utf";
    plat::test::AnswerFileDialog(path);
    Click(page, 17054);
    EXPECT_EQ(pagee2e::ReadBytes(path), pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/user_trim_points.utf"));

    WriteTable(page);
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    EXPECT_EQ(Text(page, 19033), "3");
    EXPECT_EQ(Flags(), 0x44);  // bits 2 to 5 cleared, then the user trim's
    const auto points = MakerWrites(0x05);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(FloatAt(points[i].data, 6), applied[i], 1e-4);  // kPa
        EXPECT_NEAR(FloatAt(points[i].data, 11), 50.0 * i, 1e-4);
        EXPECT_EQ(FloatAt(points[i].data, 16), 0.0f);
    }
    for (int i = 0; i < 3; ++i) {
        Apply(applied[i]);
        EXPECT_NEAR(Pv(), 50.0 * i, 1e-3) << i;
    }
    Screenshot(page, "user_trim_page");

    // The saved points come back with the collected values emptied.
    Type(page, kUserReference[1], "0.7");
    plat::test::AnswerFileDialog(path);
    Click(page, 17053);
    EXPECT_EQ(Text(page, kUserReference[1]), "0.5");
    EXPECT_EQ(Text(page, kCollected[1]), "");
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), 1);

    // Cancelled: bits 2 to 5 cleared, the rest written back.
    ClickAndAnswer(page, 17048);
    EXPECT_EQ(Flags(), 0x40);
    EXPECT_EQ(Text(page, 19032), Dict("not_calibrated"));
    Apply(49.0);
    EXPECT_NEAR(Pv(), 49.0, 1e-4);
}

TEST_P(CalibrationPagesTest, PointWriteLostOnceCompletesLostOnEveryTryStops) {
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    Select(page, kCombo, 1);
    for (int i = 0; i < 3; ++i) {
        Type(page, kCollected[i], std::to_string(10 + 40 * i));
        Type(page, kUserReference[i], std::to_string(12 + 38 * i));
    }
    const auto& guard = marbolt::maker::kMakerGuard;
    const sim::Bytes point3 = {guard[0], guard[1], 0x05, 2};
    // Point 3's reply lost once: the host's next try goes through.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 1, 201, point3));
    WriteTable(page);
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    EXPECT_EQ(Flags(), 0x04);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);  // the question only
    const unsigned stores = Device([](sim::MakerHartDevice& d) { return d.maker.storeCount; });

    // Lost on every try: nothing after it, the trim stays cancelled, nothing stored.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, point3));
    WriteTable(page, true);
    const auto log = sim.Requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().command, 201);
    EXPECT_EQ(sim::Bytes(log.back().data.begin(), log.back().data.begin() + 4), point3);
    EXPECT_EQ(Flags(), 0x00);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.storeCount; }), stores);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    EXPECT_EQ(Text(page, 19032), "");
    EXPECT_EQ(Text(page, 19033), "");
}

TEST_P(CalibrationPagesTest, WriteProtectionLeavesTheUserTrimShownButDisabled) {
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        d.maker.trimFlags = 0x04;
        d.maker.userPointCount = 2;
        d.maker.user[0] = {10.0f, 11.0f};
        d.maker.user[1] = {90.0f, 89.0f};
        return 0;
    });
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kUserReference[1]) == "89.00000" && Settled(); }));
    plat::test::Settle();
    EXPECT_EQ(Text(page, 19032), Dict("calibrated"));
    for (int id : {kCollected[0], kUserReference[0], kCollect[0], kWrite, 17048})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
}

TEST_P(CalibrationPagesTest, SensorTrimsShiftAndTheirCancels) {
    Apply(10.0);
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3011) == "kPa" && Settled(); }));
    EXPECT_EQ(Text(page, 3006), Dict("HIGHLOW_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 18225), Dict("not_trimed"));
    for (int id : {19073, 13002, 13003}) EXPECT_FALSE(Enabled(page, id)) << id;

    // An empty standard value is refused before anything is sent, with a
    // caption in the page's language.
    size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 3030);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("HIGHLOW_DLG_MSG_S0"));
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("错误"));
    EXPECT_EQ(sim.Requests().size(), before);

    // Lower trim at 10 kPa against 10.5, upper at 90 against 89.
    Type(page, 15004, "10.5");
    before = sim.Requests().size();
    ClickAndAnswer(page, 3030);
    EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("提示"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{15, 131, 202, 202}));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2014) == "10.50000"; }));
    EXPECT_EQ(Text(page, 15004), "10.500");
    EXPECT_EQ(Text(page, 2015), "10.00000");
    EXPECT_EQ(Text(page, 18225), Dict("trimed"));
    EXPECT_TRUE(Enabled(page, 19073));
    Apply(90.0);
    Type(page, 19008, "89");
    ClickAndAnswer(page, 19045);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "89.000"; }));
    EXPECT_EQ(Text(page, 2013), "90.000");
    Apply(50.0);
    EXPECT_NEAR(Pv(), 10.5 + 40.0 * 78.5 / 80.0, 1e-3);

    // PV zero, then the present input shifted to read 2 kPa.
    ClickAndAnswer(page, 12086);
    EXPECT_NEAR(Pv(), 0.0, 1e-3);
    Type(page, 15007, "2");
    ClickAndAnswer(page, 30020);
    EXPECT_NEAR(Pv(), 2.0, 1e-3);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("trimed"); }));
    EXPECT_EQ(Text(page, 15007), "2.000");
    EXPECT_EQ(Flags(), 0x38);
    for (int id : {19073, 13002, 13003}) EXPECT_TRUE(Enabled(page, id)) << id;
    Screenshot(page, "sensor_trim_page");

    // Only the upper trim cancelled: it takes the shift with it.
    plat::CheckDlgButton(page, 13002, plat::BST_CHECKED);
    ClickAndAnswer(page, 30021);
    EXPECT_EQ(MakerWrites(0x00).back().data[3], 0x10);
    EXPECT_EQ(Flags(), 0x10);
    ASSERT_TRUE(WaitFor([&] { return !Enabled(page, 13002); }));
    EXPECT_FALSE(Enabled(page, 13003));
    EXPECT_TRUE(Enabled(page, 19073));
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 13002), plat::BST_UNCHECKED);
    EXPECT_EQ(Text(page, 15006), "");

    // Write protection: the trims and their cancels are out of reach.
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    Click(page, 19046);
    ASSERT_TRUE(WaitFor([&] { return !Enabled(page, 3030) && Settled(); }));
    for (int id : {19045, 12086, 30020, 30021, 19073, 15004, 15007}) EXPECT_FALSE(Enabled(page, id)) << id;
}

// A cancel builds its flag write only from the flags it has just read: a
// flag read whose reply holds no flags ends it with "send_failed" and
// nothing more is sent, the device's flags untouched.
TEST_P(CalibrationPagesTest, CancelsStopWhenTheFlagReadBringsNoFlags) {
    const struct {
        const char* name;
        int group, item;
        int cancel, option;  // the cancel button, the box choosing what it cancels (0: none)
    } cases[] = {{"user trim", 1, 2, 17048, 0}, {"sensor trims", 2, 0, 30021, 13002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device([](sim::MakerHartDevice& d) {
            d.maker.trimFlags = 0x7C;
            return 0;
        });
        const plat::HWND page = Open(c.group, c.item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return Settled() && (c.option == 0 || Enabled(page, c.option)); }));
        if (c.option != 0) plat::CheckDlgButton(page, c.option, plat::BST_CHECKED);
        sim::Bytes flagRead(marbolt::maker::kMakerGuard.begin(), marbolt::maker::kMakerGuard.end());
        flagRead.push_back(0x00);
        sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoData, 1, 202, flagRead));
        plat::test::ClearRecords();
        const size_t before = sim.Requests().size();
        ClickAndAnswer(page, c.cancel, {plat::IDYES, plat::IDOK});
        sim.ClearFaults();
        EXPECT_EQ(CommandsSince(before), std::vector<int>{202});
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
        EXPECT_EQ(Flags(), 0x7C);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CalibrationPagesTest, ::testing::Values("CN", "EN", "RU"));

}  // namespace
