// The CirnTV70 sensor front end end to end, through the program, the
// plug-in loaded with the dynamic loader and the simulated CirnTV70 on a
// pseudo-terminal: the manual page with its four parameter sub-pages, each
// sensor type written onto a device of another family and of its own, and
// the four auto-configuration procedures.
#include <algorithm>

#include "cirntv70_device.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

constexpr int kWrite = 12060, kRead = 12059;
constexpr int kPressure = 25000, kTemperature = 25001, kFlap = 25002;
constexpr int kConstCurrent = 25009, kConstVoltage = 25010, kCeramic = 25011, kPt100 = 25012, kPt1000 = 25013,
              kFlapSensor = 25014;
constexpr int kGain = 2017, kExcitation = 19092, kRate = 19093, kHint = 15023;

// One maker request or HART command as sent: {command, sub-command, value}
// (sub-command and value -1 for other commands).
struct Sent {
    int command, sub, value;
    bool operator==(const Sent&) const = default;
};
void PrintTo(const Sent& s, std::ostream* os) { *os << "{" << s.command << "," << s.sub << "," << s.value << "}"; }

Sent W(int sub, int value) { return {201, sub, value}; }
Sent R(int sub) { return {202, sub, -1}; }
Sent H(int command) { return {command, -1, -1}; }

class CirnTV70Sensor : public T4FamilyPageTest {
protected:
    CirnTV70Sensor() : T4FamilyPageTest("CirnTV70") {}
    void SetUp() override {
        T4FamilyPageTest::SetUp();
        sim.SetTimeRunning(false);
    }
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<sim::CirnTV70Device>(std::forward<F>(f));
    }
    void SetDevice(int mode, int kind, int excitation = 36, int gain = 2, int rate = 85) {
        Cirn([&](sim::CirnTV70Device& d) {
            d.maker.workMode = static_cast<uint8_t>(mode);
            d.maker.excitationKind = static_cast<uint8_t>(kind);
            d.maker.excitationCode = static_cast<uint8_t>(excitation);
            d.maker.gainCode = static_cast<uint8_t>(gain);
            d.outputRate = static_cast<uint8_t>(rate);
            return 0;
        });
    }
    std::vector<Sent> SentSince(size_t from) {
        std::vector<Sent> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i) {
            const auto& q = log[i];
            if ((q.command == 201 || q.command == 202) && q.data.size() >= 4)
                r.push_back({q.command, q.data[2], q.command == 201 ? q.data[3] : -1});
            else
                r.push_back({q.command, -1, -1});
        }
        return r;
    }
    // The Read button, and the end of its five front-end reads.
    void ReadAgain(plat::HWND page) {
        const size_t before = sim.Requests().size();
        Click(page, kRead);
        ASSERT_TRUE(WaitFor([&] { return SentSince(before).size() >= 5 && Settled(); }));
        plat::test::Settle();
    }
    static bool Checked(plat::HWND page, int id) { return plat::IsDlgButtonChecked(page, id) == plat::BST_CHECKED; }
    // The visible parameter sub-page of the manual page: the child dialog
    // that holds the gain list.
    static plat::HWND SubPage(plat::HWND page) {
        for (plat::HWND h : plat::GetChildren(page))
            if (plat::IsWindowVisible(h) && plat::GetDlgItem(h, kGain)) return h;
        return nullptr;
    }
    static int Count(plat::HWND combo) { return plat::ComboGetCount(combo); }
    int Steps() { return static_cast<int>(ui.Of(host::kMsgProgressStart).back().wParam); }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> t;
        for (const auto& b : plat::test::MessageBoxes()) t.push_back(b.text);
        return t;
    }
    // Clicks the button answering the boxes it shows in turn, and waits for
    // the operation's end.
    void ClickAnswering(plat::HWND page, int id, std::initializer_list<int> answers) {
        AwaitSettled();
        plat::test::ClearRecords();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        plat::test::Click(plat::GetDlgItem(page, id));
        ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= answers.size() && Settled(); }))
            << ::testing::PrintToString(BoxTexts());
        plat::PumpMessages(100);
    }
};

// The display of the device's configuration: the constant-current bridge
// at 1 mA has its eight gains from 1650 mV and only the standard rate; at
// 0.5 mA both rates and the gains from 825 mV.
TEST_P(CirnTV70Sensor, TheManualPageShowsTheDevicesConfigurationOnItsSubPage) {
    SetDevice(0, 2, 36, 2, 85);
    const size_t before = sim.Requests().size();
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::vector<Sent> entry = SentSince(before);
    for (int sub : {0x40, 0x41, 0x42, 0x43, 0x44})
        EXPECT_NE(std::find(entry.begin(), entry.end(), R(sub)), entry.end()) << sub;
    EXPECT_EQ(Steps(), 6);
    EXPECT_TRUE(Checked(page, kPressure));
    EXPECT_TRUE(Checked(page, kConstCurrent));
    for (int off : {kPt100, kPt1000, kFlapSensor}) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, off)));
    plat::HWND sub = SubPage(page);
    ASSERT_TRUE(sub);
    ASSERT_TRUE(plat::GetDlgItem(sub, kExcitation));
    EXPECT_EQ(Text(sub, kExcitation), "1 mA");
    EXPECT_EQ(Count(plat::GetDlgItem(sub, kGain)), 8);
    EXPECT_EQ(Text(sub, kGain), "4 (±410mV)");
    EXPECT_EQ(Count(plat::GetDlgItem(sub, kRate)), 1);
    EXPECT_EQ(Text(sub, kRate), Dict("LIST6_0"));
    EXPECT_EQ(Text(sub, kHint), Dict("MANUCONFIG_DLG_MSG_S3"));
    EXPECT_EQ(Text(sub, 3013), Dict("MANUCONFIG_DLG_MSG_S8"));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S9"));
    Screenshot(page, "cirntv70_sensor_manual_constant_current");

    // 0.5 mA picked on the sub-page: the other gain list, both rates, the
    // device's gain again.
    Select(sub, kExcitation, 0);
    plat::PumpMessages(100);
    EXPECT_EQ(Count(plat::GetDlgItem(sub, kRate)), 2);
    EXPECT_EQ(Text(sub, kGain), "4 (±200mV)");
    EXPECT_EQ(Text(sub, 3013), Dict("MANUCONFIG_DLG_MSG_S7"));

    // A device at 0.5 mA and high speed.
    SetDevice(0, 2, 18, 5, 90);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Text(SubPage(page), kGain) == "32 (±25mV)"; }));
    sub = SubPage(page);
    EXPECT_EQ(Text(sub, kExcitation), "0.5 mA");
    EXPECT_EQ(Text(sub, kRate), Dict("LIST6_1"));
    EXPECT_EQ(Text(sub, kHint), Dict("MANUCONFIG_DLG_MSG_S4"));
    Screenshot(page, "cirntv70_sensor_manual_half_milliamp");

    // The magnetic flap: its sub-page with its three gains, its picture title.
    SetDevice(3, 2, 36, 1, 85);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Checked(page, kFlap); }));
    sub = SubPage(page);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(plat::GetDlgItem(sub, kRate));
    EXPECT_EQ(Text(sub, kGain), "2 (0~5k ohm)");
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S13"));
    Screenshot(page, "cirntv70_sensor_manual_magnet_flap");

    // The ceramic sensor: the standard rate alone, chosen.
    SetDevice(4, 0, 36, 1, 85);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Checked(page, kCeramic); }));
    sub = SubPage(page);
    EXPECT_EQ(Count(plat::GetDlgItem(sub, kRate)), 1);
    EXPECT_EQ(Text(sub, kRate), Dict("LIST6_0"));
    EXPECT_EQ(Text(sub, kGain), "2 (±2500mV)");
    Screenshot(page, "cirntv70_sensor_manual_ceramic");

    // Pt1000: no sub-page.
    SetDevice(2, 2);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Checked(page, kPt1000); }));
    EXPECT_EQ(SubPage(page), nullptr);
    EXPECT_TRUE(Checked(page, kTemperature));
    EXPECT_EQ(Text(page, kPt1000), Dict("AUTOCONFIG_DLG_STATIC_S22"));
    EXPECT_EQ(Text(page, kCeramic), Dict("AUTOCONFIG_DLG_STATIC_S21"));
    Screenshot(page, "cirntv70_sensor_manual_pt1000");
}

// Each sensor type written onto a device of another family and of its own:
// the routine's writes in order, the 0x44 read-back, the PV unit of a new
// family with the range data read again, and the steps announced.
TEST_P(CirnTV70Sensor, EachSensorTypeIsWrittenWithItsOwnSequence) {
    struct Pick {
        int id, index;
    };
    struct Case {
        const char* name;
        int mode, kind;  // the device's family before
        std::vector<int> radios;  // the radios clicked
        std::vector<Pick> picks;
        std::vector<Sent> sent;
        int steps;
        int modeAfter;
        int unitAfter;  // the range unit afterwards, -1: as before
    };
    const std::vector<Sent> kpa = {H(44), H(14), H(15), H(128), H(33)};
    const auto with = [](std::vector<Sent> a, const std::vector<Sent>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"pt100_onto_pressure", 0, 2, {kTemperature}, {},
         {W(0x42, 1), W(0x41, 2), W(0x43, 85), H(44), H(1), H(14), H(15), H(128), H(33)}, 9, 1, 32},
        {"pt1000_onto_pt100", 1, 2, {kPt1000}, {}, {W(0x42, 2), W(0x41, 2), W(0x43, 85)}, 3, 2, -1},
        {"current_onto_voltage", 0, 0, {kConstCurrent}, {{kGain, 3}},
         {W(0x43, 85), W(0x42, 0), W(0x41, 2), W(0x44, 36), W(0x40, 3), R(0x44)}, 6, 0, -1},
        {"current_half_milliamp_high_speed", 0, 2, {kConstCurrent}, {{kExcitation, 0}, {kRate, 1}, {kGain, 6}},
         {W(0x43, 90), W(0x42, 0), W(0x41, 2), W(0x44, 18), W(0x40, 6), R(0x44)}, 6, 0, -1},
        {"voltage_onto_flap", 3, 2, {kPressure, kConstVoltage}, {{kRate, 1}, {kGain, 5}},
         with({W(0x42, 0), W(0x41, 0), W(0x43, 90), W(0x40, 5)}, kpa), 9, 0, 12},
        {"ceramic_onto_pt100", 1, 2, {kPressure, kCeramic}, {{kGain, 2}}, with({W(0x43, 85), W(0x42, 4), W(0x41, 0), W(0x40, 2)}, kpa),
         9, 4, 12},
        {"flap_onto_pressure", 0, 2, {kFlap}, {{kGain, 1}},
         {W(0x42, 3), W(0x41, 2), W(0x43, 85), W(0x40, 1), R(0x44), H(44), H(14), H(15), H(128), H(33)}, 10, 3, 49},
        {"flap_onto_flap", 3, 2, {kFlapSensor}, {{kGain, 2}}, {W(0x42, 3), W(0x41, 2), W(0x43, 85), W(0x40, 2), R(0x44)}, 5,
         3, -1},
    };
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDevice(c.mode, c.kind);
        ReadAgain(page);
        for (int radio : c.radios) Click(page, radio);
        plat::PumpMessages(50);
        for (const Pick& s : c.picks) Select(SubPage(page), s.id, s.index);
        const size_t before = sim.Requests().size();
        Click(page, kWrite);
        ASSERT_TRUE(WaitFor([&] { return Settled() && SentSince(before).size() >= c.sent.size(); }, 10000))
            << ::testing::PrintToString(SentSince(before)) << ::testing::PrintToString(BoxTexts());
        plat::PumpMessages(100);
        EXPECT_TRUE(plat::test::MessageBoxes().empty()) << ::testing::PrintToString(BoxTexts());
        EXPECT_EQ(SentSince(before), c.sent);
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.maker.workMode); }), c.modeAfter);
        if (c.unitAfter >= 0) { EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.state.rangeUnit); }), c.unitAfter); }
        plat::test::ClearRecords();
    }
    Screenshot(page, "cirntv70_sensor_manual_written");
}

// Refusals before anything is sent, and a write failing half-way.
TEST_P(CirnTV70Sensor, ManualWritesRefuseMissingChoicesAndStopAtAFailure) {
    // No work mode shown (a bridge with an excitation kind of neither kind).
    SetDevice(0, 1);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_FALSE(Checked(page, kPressure));
    size_t before = sim.Requests().size();
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("MANUCONFIG_DLG_MSG_S0")}));
    EXPECT_TRUE(SentSince(before).empty());

    // A high-speed device switched to 1 mA: no rate chosen, refused.
    SetDevice(0, 2, 18, 2, 90);
    ReadAgain(page);
    ASSERT_EQ(Text(SubPage(page), kRate), Dict("LIST6_1"));
    Select(SubPage(page), kExcitation, 1);
    plat::PumpMessages(100);
    EXPECT_EQ(Text(SubPage(page), kExcitation), "1 mA");
    EXPECT_EQ(Count(plat::GetDlgItem(SubPage(page), kRate)), 1);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(SubPage(page), kRate)), -1);
    before = sim.Requests().size();
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("MANUCONFIG_DLG_MSG_S6")}));
    EXPECT_TRUE(SentSince(before).empty());

    // The answer of the third write is lost: "send_failed", nothing more.
    SetDevice(0, 2);
    ReadAgain(page);
    Click(page, kConstVoltage);
    Select(SubPage(page), kGain, 4);
    Select(SubPage(page), kRate, 0);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, 0x43}));
    before = sim.Requests().size();
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Dict("send_failed")}));
    // The host's three attempts at the lost request, then nothing.
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{W(0x42, 0), W(0x41, 0), W(0x43, 85), W(0x43, 85), W(0x43, 85)}));
    sim.ClearFaults();

    // A rate the device refuses in the constant-current write: the write
    // goes on, then says so.
    SetDevice(0, 0);
    ReadAgain(page);
    Click(page, kConstCurrent);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 201, {0x5A, 0xC3, 0x43}));
    before = sim.Requests().size();
    ClickAnswering(page, kWrite, {plat::IDOK});
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
    EXPECT_EQ(SentSince(before),
              (std::vector<Sent>{W(0x43, 85), W(0x42, 0), W(0x41, 2), W(0x44, 36), W(0x40, 2), R(0x44)}));
    EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.maker.excitationKind); }), 2);
}

// On a write-protected device only Read stays usable; the ceramic
// sub-page's lists stay enabled, the others' do not.
TEST_P(CirnTV70Sensor, WriteProtectionLeavesOnlyRead) {
    Cirn([](sim::CirnTV70Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    SetDevice(4, 0, 36, 1);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(Checked(page, kCeramic));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRead)));
    for (int id : {kWrite, kPressure, kConstCurrent, kCeramic})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(SubPage(page), kGain)));
    Screenshot(page, "cirntv70_sensor_manual_write_protected");
    SetDevice(0, 0, 36, 1);
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && Checked(page, kConstVoltage); }));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(SubPage(page), kGain)));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(SubPage(page), kRate)));
}

// The auto-configuration procedures, each from a device in a known state:
// the boxes shown, the requests sent and the steps announced.
class CirnTV70AutoConfig : public CirnTV70Sensor {
protected:
    static constexpr int kAuto = 12060, kResistance = 2015;
    struct Run {
        std::vector<std::string> boxes;
        std::vector<Sent> sent;
    };
    // Resets the device, reads it on the page, clicks the radios, runs the
    // procedure answering its boxes (first the given answer, then OK).
    Run Procedure(plat::HWND page, std::initializer_list<int> radios, size_t boxes, int first = plat::IDYES,
                  bool read = true) {
        if (read) ReadAgain(page);
        for (int radio : radios) Click(page, radio);
        const size_t before = sim.Requests().size();
        AwaitSettled();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(first);
        for (size_t i = 1; i < boxes; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        plat::test::Click(plat::GetDlgItem(page, kAuto));
        EXPECT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= boxes && Settled(); }, 30000))
            << ::testing::PrintToString(BoxTexts());
        plat::PumpMessages(100);
        return {BoxTexts(), SentSince(before)};
    }
    std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
        std::vector<std::string> texts;
        for (const char* k : keys) texts.push_back(Dict(k));
        return texts;
    }
    void Queue(std::vector<float> signals, std::vector<float> raw) {
        Cirn([&](sim::CirnTV70Device& d) {
            d.nextBridgeSignals.assign(signals.begin(), signals.end());
            d.nextRawCodes.assign(raw.begin(), raw.end());
            return 0;
        });
    }
    int DeviceGain() { return Cirn([](sim::CirnTV70Device& d) { return int(d.maker.gainCode); }); }
};

TEST_P(CirnTV70AutoConfig, ConstantVoltageChoosesGainsOneToSeven) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    const std::vector<Sent> head = {W(0x42, 0), W(0x41, 0), W(0x40, 1), H(33)};
    const auto with = [&](std::vector<Sent> tail) {
        std::vector<Sent> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    struct Case {
        const char* name;
        int mode;
        std::vector<float> raw;
        std::vector<std::string> boxes;
        std::vector<Sent> sent;
        int steps, gain;
    };
    const auto ok = Keys({"AUTOCONFIG_MSG_S7", "AUTOCONFIG_MSG_S8", "AUTOCONFIG_MSG_S2"});
    const Case cases[] = {
        // d = 0x100000: 16777214 / (d x 1.2) = 13.3, gain 3.
        {"gain_3", 0, {0x900000, 0x900000}, ok, with({W(0x40, 3), H(33)}), 6, 3},
        // d = 0: gain 7 without dividing; overdriven on the re-read: 6.
        {"mid_scale_then_overdriven", 0, {0x800000, 0xF00001}, ok, with({W(0x40, 7), H(33), W(0x40, 6)}), 6, 6},
        // 0xF00000 is inside (gain 1), and gain 1 stays when overdriven.
        {"gain_1_stays", 0, {0xF00000, 0xF00001}, ok, with({W(0x40, 1), H(33)}), 6, 1},
        {"below_the_window", 0, {0x0FFFFF}, Keys({"AUTOCONFIG_MSG_S7", "AUTOCONFIG_MSG_S8", "AUTOCONFIG_MSG_S9"}),
         head, 6, 1},
        {"above_the_window", 0, {0xF00001}, Keys({"AUTOCONFIG_MSG_S7", "AUTOCONFIG_MSG_S8", "AUTOCONFIG_MSG_S9"}),
         head, 6, 1},
        // From the temperature family: the kPa unit and the range data.
        {"from_pt100", 1, {0x900000, 0x900000}, ok,
         with({W(0x40, 3), H(33), H(44), H(14), H(15), H(128), H(33)}), 11, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDevice(c.mode, 2);
        Queue({}, c.raw);
        const Run r = Procedure(page, c.mode == 1 ? std::initializer_list<int>{kPressure, kConstVoltage}
                                                  : std::initializer_list<int>{kConstVoltage},
                                c.boxes.size());
        EXPECT_EQ(r.boxes, c.boxes);
        EXPECT_EQ(r.sent, c.sent);
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(DeviceGain(), c.gain);
    }
    EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.state.rangeUnit); }), 12);
    Screenshot(page, "cirntv70_sensor_auto_constant_voltage");

    // No: nothing written.
    SetDevice(0, 2);
    const Run no = Procedure(page, {kConstVoltage}, 1, plat::IDNO);
    EXPECT_EQ(no.boxes, Keys({"AUTOCONFIG_MSG_S7"}));
    EXPECT_TRUE(no.sent.empty());
}

TEST_P(CirnTV70AutoConfig, ConstantCurrentMeasuresInWorkModeFiveAndJudgesTheBridgeSignal) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    // 0x810000: 8388607 / (65536 x 1.2) = 106.7, gain 6.
    const std::vector<Sent> measure = {W(0x44, 18), W(0x42, 5), W(0x41, 2), W(0x40, 0), H(33),
                                       W(0x42, 0),  W(0x41, 2), W(0x40, 0), H(33),      H(33)};
    const auto with = [&](std::vector<Sent> tail) {
        std::vector<Sent> all = measure;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<Sent> gain6 = {W(0x40, 6), H(33)};
    const auto cat = [](std::vector<Sent> a, const std::vector<Sent>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        int rate;
        float signal;
        std::vector<float> raw;
        std::vector<const char*> keys;  // after the question and the pressure note
        std::vector<Sent> sent;
        int excitation;
    };
    const Case cases[] = {
        {"small_signal_standard_rate", 85, 2000, {0x810000, 0x810000}, {"AUTOCONFIG_MSG_S2"},
         with(cat(gain6, {R(0x43), W(0x44, 36)})), 36},
        {"small_signal_high_speed", 90, 2000, {0x810000, 0x810000}, {"AUTOCONFIG_MSG_S31"},
         with(cat(gain6, {R(0x43), W(0x43, 85), W(0x44, 36)})), 36},
        {"normal_signal", 85, 2000.5f, {0x810000, 0x810000}, {"AUTOCONFIG_MSG_S2"}, with(gain6), 18},
        {"large_signal", 85, 6000, {0x810000, 0x810000}, {"AUTOCONFIG_MSG_S30"}, with(gain6), 18},
        {"too_large_signal", 85, 6000.1f, {0x810000, 0x810000}, {"AUTOCONFIG_MSG_S29"}, with(gain6), 18},
        {"raw_code_below_the_window", 85, 3000, {0x0FFFFF}, {"AUTOCONFIG_MSG_S9"}, measure, 18},
        // Overdriven after the gain: one lower.
        {"overdriven", 85, 3000, {0x810000, 0xF00001}, {"AUTOCONFIG_MSG_S2"}, with({W(0x40, 6), H(33), W(0x40, 5)}),
         18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDevice(0, 2, 36, 2, c.rate);
        Queue({c.signal}, c.raw);
        std::vector<std::string> boxes = Keys({"AUTOCONFIG_MSG_S24", "AUTOCONFIG_MSG_S8"});
        for (const char* k : c.keys) boxes.push_back(Dict(k));
        const Run r = Procedure(page, {kConstCurrent}, boxes.size());
        EXPECT_EQ(r.boxes, boxes);
        EXPECT_EQ(r.sent, c.sent);
        EXPECT_EQ(Steps(), 8);
        EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.maker.excitationCode); }), c.excitation);
        EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.maker.workMode); }), 0);
    }
    // The page shows the configuration the procedure left: 1 mA, gain 6.
    SetDevice(0, 2, 36, 2, 85);
    Queue({2000}, {0x810000, 0x810000});
    Procedure(page, {kConstCurrent}, 3);
    ReadAgain(page);
    EXPECT_EQ(Text(page, 2013), "1.000");
    EXPECT_EQ(Text(page, 2014), "64 (±25mV)");
    Screenshot(page, "cirntv70_sensor_auto_constant_current");

    // The small-signal check's read is lost: the failure message, not silence.
    SetDevice(0, 2, 36, 2, 85);
    Queue({2000}, {0x810000, 0x810000});
    ReadAgain(page);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, {0x5A, 0xC3, 0x43}));
    const Run lost = Procedure(page, {kConstCurrent}, 3, plat::IDYES, false);
    EXPECT_EQ(lost.boxes, Keys({"AUTOCONFIG_MSG_S24", "AUTOCONFIG_MSG_S8", "AUTOCONFIG_MSG_S3"}));
    sim.ClearFaults();
}

TEST_P(CirnTV70AutoConfig, MagnetFlapTakesItsResistanceAndTheTemperatureSensorsTheirUnit) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    const std::vector<Sent> flap = {W(0x43, 85), W(0x42, 3), W(0x41, 2), W(0x40, 0)};
    const std::vector<Sent> reread = {H(44), H(14), H(15), H(128), H(33)};
    const auto cat = [](std::vector<Sent> a, const std::vector<Sent>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        int mode;
        const char* ohm;
        std::vector<const char*> keys;
        std::vector<Sent> sent;
        int steps;  // -1: no procedure ran
    };
    const Case cases[] = {
        {"empty", 0, "", {"AUTOCONFIG_MSG_S0"}, {}, -1},
        {"below_the_page_limit", 0, "149.9", {"AUTOCONFIG_MSG_S1"}, {}, -1},
        {"above_the_page_limit", 0, "15000.5", {"AUTOCONFIG_MSG_S1"}, {}, -1},
        {"cut_to_4000", 0, "4000.7", {"AUTOCONFIG_MSG_S6", "AUTOCONFIG_MSG_S2"}, cat(cat(flap, {W(0x40, 1)}), reread), 8},
        {"2000", 0, "2000", {"AUTOCONFIG_MSG_S6", "AUTOCONFIG_MSG_S2"}, cat(cat(flap, {W(0x40, 2)}), reread), 8},
        {"10000_of_a_flap", 3, "10000", {"AUTOCONFIG_MSG_S6", "AUTOCONFIG_MSG_S2"}, cat(flap, {W(0x40, 0)}), 3},
        {"12000", 0, "12000", {"AUTOCONFIG_MSG_S6", "AUTOCONFIG_MSG_S5", "AUTOCONFIG_MSG_S3"}, flap, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDevice(c.mode, 2);
        ReadAgain(page);
        Click(page, c.mode == 3 ? kFlapSensor : kFlap);
        Type(page, kResistance, c.ohm);
        const size_t starts = ui.Of(host::kMsgProgressStart).size();
        const Run r = Procedure(page, {}, c.keys.size(), plat::IDYES, false);
        std::vector<std::string> boxes;
        for (const char* k : c.keys) boxes.push_back(Dict(k));
        EXPECT_EQ(r.boxes, boxes);
        EXPECT_EQ(r.sent, c.sent);
        if (c.steps >= 0) { EXPECT_EQ(Steps(), c.steps); }
        if (c.steps < 0) { EXPECT_EQ(ui.Of(host::kMsgProgressStart).size(), starts); }
    }
    Screenshot(page, "cirntv70_sensor_auto_magnet_flap");

    // Pt1000 onto a pressure device: degC and the range data; Pt100 onto
    // that Pt1000 device: the two writes alone.
    SetDevice(0, 2);
    Run r = Procedure(page, {kTemperature, kPt1000}, 2);
    EXPECT_EQ(r.boxes, Keys({"AUTOCONFIG_MSG_S28", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(r.sent, cat({W(0x43, 85), W(0x42, 2)}, reread));
    EXPECT_EQ(Steps(), 7);
    EXPECT_EQ(Cirn([](sim::CirnTV70Device& d) { return int(d.state.rangeUnit); }), 32);
    r = Procedure(page, {kPt100}, 2);
    EXPECT_EQ(r.boxes, Keys({"AUTOCONFIG_MSG_S27", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(r.sent, (std::vector<Sent>{W(0x43, 85), W(0x42, 1)}));
    EXPECT_EQ(Steps(), 2);
    Screenshot(page, "cirntv70_sensor_auto_pt100");
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70AutoConfig, ::testing::Values("CN", "EN"));

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Sensor, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
