// The PraxoT4 sensor front end against a scripted device: the manual read
// and writes without the temperature sensor and with HART 33, and the four
// auto-configuration procedures with their converter codes, span windows,
// messages, and a failure at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../plugincore/fake_host.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/maker_commands.h"
#include "plugincore/pages/sensor_config.h"
#include "praxot4/device_data.h"
#include "praxot4/sensor_pages.h"

using pcore::SensorConfigForm;
using pcore::SensorKind;
using pcore_test::FakeHost;

namespace {

constexpr const char* kSucceeded = "提示: 配置成功!";
constexpr const char* kFailed = "错误: 配置失败!";
constexpr const char* kBridgeImpedance = "错误代号0293: 桥路阻抗过大，或传感器有故障，请检查!";

class T4SensorTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        pcore::g_SensorSettleMs = 0;
        praxot4::Data().MarkAllStale();
        host.device.model = [this](uint8_t cmd, const std::vector<uint8_t>& q) { return Answer(cmd, q); };
        Answer();
    }
    void TearDown() override { plat::test::ClearRecords(); }

    static const pcore::SensorFrontEnd& Fe() { return praxot4::SensorFrontEnd(); }

    // HART 33: the sensor signal at the present excitation and the next
    // converter code of the script (the last one repeats).
    std::optional<std::vector<uint8_t>> Answer(uint8_t cmd, const std::vector<uint8_t>& q) {
        if (cmd == 15) return std::vector<uint8_t>(18, 0);  // not write-protected
        if (cmd != 33) return std::nullopt;
        const bool asksCode = std::find(q.begin(), q.end(), 5) != q.end();
        const float code5 = codes.empty() || !asksCode ? 0x800000 : codes[std::min(nextCode++, codes.size() - 1)];
        std::vector<uint8_t> r;
        for (uint8_t code : q) {
            r.push_back(code);
            r.push_back(code == 4 ? 36 : 251);
            pcore_test::PutFloat(r, code == 4 ? signal(host.device.sensor[0x44]) : code == 5 ? code5 : 0.0f);
        }
        return r;
    }
    // The device as it was before: its work mode and sensor type read in.
    void Before(uint8_t workMode, uint8_t sensorType = 2) {
        host.device.sensor[0x42] = workMode;
        host.device.sensor[0x41] = sensorType;
        host.device.sensor[0x44] = 77;
        ASSERT_EQ(pcore::ReadSensorSettings(pcore::kReadAll, nullptr, Fe()), 1);
        Forget();
    }
    // The first box gets first, every later one OK.
    void Answer(int first = plat::IDOK) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(first);
        for (int i = 0; i < 16; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    }
    void Forget() {
        host.sent.clear();
        host.codes.clear();
        host.progressTotals.clear();
        Answer(plat::IDYES);
    }
    std::vector<int> MakerWrites() const {
        std::vector<int> subs;
        for (const auto& s : host.sent)
            if (s.command == 201) subs.push_back(s.data.at(2));
        return subs;
    }
    // The requests other than the maker writes.
    std::vector<int> Others() const {
        std::vector<int> c;
        for (const auto& s : host.sent)
            if (s.command != 201) c.push_back(s.command);
        return c;
    }
    // The parameters of the gain writes, in order.
    std::vector<int> Gains() const {
        std::vector<int> g;
        for (const auto& s : host.sent)
            if (s.command == 201 && s.data.at(2) == 0x40) g.push_back(s.data.at(3));
        return g;
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> t;
        for (const auto& b : plat::test::MessageBoxes()) t.push_back(b.text);
        return t;
    }
    // The host was told busy and idle in pairs, idle last.
    bool EndedIdle() const {
        const auto busy = std::count(host.codes.begin(), host.codes.end(), marbolt::HostSetBusy);
        const auto idle = std::count(host.codes.begin(), host.codes.end(), marbolt::HostSetIdle);
        // The failure message may ask the host for the last error afterwards.
        const auto last = std::find_if(host.codes.rbegin(), host.codes.rend(), [](int32_t c) {
            return c == marbolt::HostSetBusy || c == marbolt::HostSetIdle;
        });
        return busy == idle && (busy == 0 || *last == marbolt::HostSetIdle);
    }

    FakeHost host;
    std::function<float(uint8_t excitation)> signal = [](uint8_t e) { return 320.0f * e / 77.0f; };
    std::vector<float> codes;
    size_t nextCode = 0;
};

TEST_F(T4SensorTest, ReadHasNoTemperatureSensorAndCountsFiveSteps) {
    ASSERT_EQ(pcore::ReadSensorSettings(pcore::kReadStale, nullptr, Fe()), 1);
    std::vector<int> subs;
    for (const auto& s : host.sent)
        if (s.command == 202) subs.push_back(s.data.at(2));
    EXPECT_EQ(Others(), (std::vector<int>{15, 202, 202, 202, 202}));
    EXPECT_EQ(subs, (std::vector<int>{0x40, 0x41, 0x42, 0x44}));
    EXPECT_EQ(host.progressTotals, std::vector<int>{5});

    // Everything valid: nothing sent, the progress still of five steps.
    Forget();
    ASSERT_EQ(pcore::ReadSensorSettings(pcore::kReadStale, nullptr, Fe()), 1);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.progressTotals, std::vector<int>{5});
    // The Read button: the four sub-commands again, 15 only when stale.
    ASSERT_EQ(pcore::ReadSensorSettings(pcore::kReadAll, nullptr, Fe()), 1);
    EXPECT_EQ(Others(), std::vector<int>(4, 202));
}

TEST_F(T4SensorTest, ManualWritesRereadWithCommand33OnlyWhenTheKindChanges) {
    const std::vector<int> reread = {44, 14, 15, 128, 33};
    const struct Case {
        uint8_t previous;
        SensorKind kind;
        std::vector<int> subs;
        std::vector<int> others;
        int steps;
        int unit;  // of the 44 sent, 0 for none
    } cases[] = {
        {0, SensorKind::ConstantCurrent, {0x42, 0x41, 0x44, 0x40}, {}, 4, 0},
        {4, SensorKind::ConstantCurrent, {0x42, 0x41, 0x44, 0x40}, {}, 4, 0},
        {1, SensorKind::ConstantCurrent, {0x42, 0x41, 0x44, 0x40}, reread, 9, 12},
        {3, SensorKind::ConstantVoltage, {0x42, 0x41, 0x40}, reread, 8, 12},
        {0, SensorKind::ConstantVoltage, {0x42, 0x41, 0x40}, {}, 3, 0},
        {3, SensorKind::MagnetFlap, {0x42, 0x40}, {}, 2, 0},
        {0, SensorKind::MagnetFlap, {0x42, 0x40}, reread, 7, 49},
        {1, SensorKind::Pt100, {0x42, 0x41}, {}, 2, 0},
        {2, SensorKind::Pt100, {0x42, 0x41}, {}, 9, 0},  // no reload, yet nine steps
        {0, SensorKind::Pt100, {0x42, 0x41}, {165, 44, 1, 14, 15, 128, 33}, 9, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from mode " << int(c.previous) << ", kind " << int(c.kind));
        Before(c.previous);
        ASSERT_EQ(pcore::WriteSensorConfig({c.kind, 62, true, 3, 0}, nullptr, Fe()), 1);
        EXPECT_EQ(MakerWrites(), c.subs);
        EXPECT_EQ(Others(), c.others);
        EXPECT_EQ(host.progressTotals, std::vector<int>{c.steps});
        for (const auto& s : host.sent) {
            if (s.command == 44) {
                EXPECT_EQ(s.data, std::vector<uint8_t>{static_cast<uint8_t>(c.unit)});
            } else if (s.command == 33) {
                EXPECT_EQ(s.data, (std::vector<uint8_t>{4, 4, 4, 4}));
            } else if (s.command == 165) {
                EXPECT_EQ(s.data, (std::vector<uint8_t>{2, 2, 1, 1}));
            }
        }
        // A magnetic flap has no gain to choose.
        EXPECT_EQ(Gains().empty() ? -1 : Gains()[0], c.kind == SensorKind::MagnetFlap ? 0
                                                      : c.kind == SensorKind::Pt100   ? -1
                                                                                      : 3);
        EXPECT_TRUE(Boxes().empty());
    }
    // No excitation chosen: 0x44 carries 0 and its complement.
    Before(0);
    pcore::WriteSensorConfig({SensorKind::ConstantCurrent, 0, true, 1, 0}, nullptr, Fe());
    EXPECT_EQ(std::vector<uint8_t>(host.sent.at(2).data.begin() + 2, host.sent.at(2).data.begin() + 5),
              (std::vector<uint8_t>{0x44, 0x00, 0xFF}));
}

TEST_F(T4SensorTest, ManualWriteStopsAtTheFirstFailedRequest) {
    // Constant current onto a Pt100 device: four writes and the reload.
    for (int failAt = 0; failAt < 9; ++failAt) {
        SCOPED_TRACE(failAt);
        Before(1);
        host.failSendAt = failAt;
        EXPECT_EQ(pcore::WriteSensorConfig({SensorKind::ConstantCurrent, 62, true, 1, 0}, nullptr, Fe()), 0);
        EXPECT_EQ(host.sent.size(), static_cast<size_t>(failAt + 1));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
        EXPECT_TRUE(EndedIdle());
        host.failSendAt = -1;
    }
    // No gain chosen: the message, nothing sent.
    Before(0);
    EXPECT_EQ(pcore::WriteSensorConfig({SensorKind::ConstantVoltage, 0, false, 0, 0}, nullptr, Fe()), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"MANUCONFIG_DLG_MSG_S2"});
}

TEST_F(T4SensorTest, ConstantVoltageChoosesTheGainFromTheConverterCode) {
    const struct Case {
        const char* what;
        std::vector<float> codes;  // at gain 0, then at the chosen gain
        int result;
        std::vector<int> gains;
        const char* last;
    } cases[] = {
        // mid-scale: no signal at all, the highest gain without a division
        {"mid-scale", {0x800000, 0x800000}, 1, {0, 4}, kSucceeded},
        // 8388607 / (1e6 x 1.2) = 6.99: gain 2; out of range there: one step back
        {"step back", {0x800000 + 1000000, 0xF00001}, 1, {0, 2, 1}, kSucceeded},
        // gain 1 (3.5) out of range stays
        {"no step back below 2", {0x800000 + 2000000, 0x0FFFFF}, 1, {0, 1}, kSucceeded},
        {"upper edge usable", {0xF00000, 0xF00000}, 1, {0, 0}, kSucceeded},
        {"lower edge usable", {0x100000, 0x100000}, 1, {0, 0}, kSucceeded},
        {"too large", {0xF00001}, 0, {0}, "错误代号0293: 传感器信号过大，或传感器有故障，请检查!"},
        {"too small", {0x0FFFFF}, 0, {0}, "错误代号0293: 传感器信号过大，或传感器有故障，请检查!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Before(0);
        codes = c.codes;
        nextCode = 0;
        EXPECT_EQ(pcore::AutoConfigConstVoltage(nullptr, 0, Fe()), c.result);
        EXPECT_EQ(Gains(), c.gains);
        EXPECT_EQ(MakerWrites().at(0), 0x42);
        const std::vector<int> others = Others();
        EXPECT_EQ(std::count(others.begin(), others.end(), 33), c.result ? 2 : 1);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().front(), "提示: 确定要进行恒压传感器自动配置吗?");
        EXPECT_EQ(Boxes().back(), c.last);
        EXPECT_EQ(host.progressTotals, std::vector<int>{9});
        EXPECT_TRUE(EndedIdle());
    }
    // From a temperature device: kPa and the range again, fourteen steps.
    Before(1);
    codes = {0x900000};
    ASSERT_EQ(pcore::AutoConfigConstVoltage(nullptr, 0, Fe()), 1);
    EXPECT_EQ(Others(), (std::vector<int>{33, 33, 44, 14, 15, 128, 33}));
    EXPECT_EQ(host.progressTotals, std::vector<int>{14});
    // A lost reading: the closing failure, the procedure counted as run.
    Before(0);
    host.failSendAt = 3;
    EXPECT_EQ(pcore::AutoConfigConstVoltage(nullptr, 0, Fe()), 1);
    EXPECT_EQ(Boxes().back(), kFailed);
}

TEST_F(T4SensorTest, ConstantCurrentJudgesTheSpanAndSetsExcitationAndGain) {
    const struct Case {
        const char* what;
        float high, low;  // sensor signals at 1.0 and 0.5 mA
        const char* refusal;
        int excitation;  // written after the measurement, 0 for none
    } cases[] = {
        {"follows the current", 320, 160, nullptr, 62},
        {"ratio 0.98", 98, 50, nullptr, 62},
        {"ratio 1.02", 102, 50, nullptr, 62},
        {"ratio 0.52", 52, 50, kBridgeImpedance, 0},
        {"just above 0.52: below 0.6 mA", 520.1f, 500, nullptr, 39},
        {"ratio 0.75: 0.6 mA", 300, 200, nullptr, 46},
        {"ratio 1.1", 110, 50, "错误代号0152: 数据不合理!", 0},
        {"ratio 0.4", 40, 50, "错误代号0152: 数据不合理!", 0},
        {"over the high limit", 1901, 900, kBridgeImpedance, 0},
        {"over the low limit", 1800, 951, kBridgeImpedance, 0},
        {"no signal", 0, 0, "错误代号0151: 信号不合理，退出!", 0},
        {"no signal at the low current", 300, 0, "错误代号0151: 信号不合理，退出!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Before(0);
        signal = [&](uint8_t e) { return e == 77 ? c.high : e == 39 ? c.low : 100.0f; };
        codes = {0x900000};
        EXPECT_EQ(pcore::AutoConfigConstCurrent(nullptr, 0, Fe()), c.refusal ? 0 : 1);
        std::vector<int> excitations;
        for (const auto& s : host.sent)
            if (s.command == 201 && s.data.at(2) == 0x44) excitations.push_back(s.data.at(3));
        std::vector<int> expected = {77, 39};
        if (c.excitation) expected.push_back(c.excitation);
        EXPECT_EQ(excitations, expected);
        EXPECT_EQ(Boxes().front(), "提示: 确定要进行扩散硅(恒流)自动配置吗?");
        EXPECT_EQ(Boxes().back(), c.refusal ? c.refusal : kSucceeded);
        EXPECT_EQ(host.progressTotals, std::vector<int>{16});
        EXPECT_TRUE(EndedIdle());
    }
}

TEST_F(T4SensorTest, ConstantCurrentGainFromTheConverterCode) {
    const struct Case {
        std::vector<float> codes;  // after the excitation, then at the chosen gain
        std::vector<int> gains;
    } cases[] = {
        {{0x800000, 0x800000}, {0, 4}},  // mid-scale: the highest gain, no division
        // 8388607 x 0.9 / 1e6 = 7.5: gain 2; out of range there: one back
        {{0x800000 + 1000000, 0xF00001}, {0, 2, 1}},
        {{0x800000 + 1000000, 0x900000}, {0, 2}},
    };
    for (const Case& c : cases) {
        Before(0);
        codes = c.codes;
        nextCode = 0;
        EXPECT_EQ(pcore::AutoConfigConstCurrent(nullptr, 0, Fe()), 1);
        EXPECT_EQ(Gains(), c.gains);
    }
}

TEST_F(T4SensorTest, ConstantCurrentStopsAtEachFailedRequestWithItsMessage) {
    // The requests of a run from a pressure device whose gain steps back.
    const char* const messages[] = {
        kFailed,  // 0x42
        kFailed,  // 0x41
        "错误代号0010: 放大倍数4写入失败!",
        "错误代号0030: 激励电流写入失败!",
        "错误代号0050: 传感器采集值读取失败!",
        kFailed,  // 0.5 mA
        kFailed,  // its reading
        "错误代号0010: 激励电流写入失败!",
        "错误代号0080: 传感器采集值读取失败!",
        "错误代号0010: 放大倍数0写入失败!",
        "错误代号0080: 传感器采集值读取失败!",
        "错误代号0010: 放大倍数写入失败!",
    };
    for (int failAt = 0; failAt < 12; ++failAt) {
        SCOPED_TRACE(failAt);
        Before(0);
        codes = {0x800000 + 1000000, 0xF00001};
        nextCode = 0;
        host.failSendAt = failAt;
        EXPECT_EQ(pcore::AutoConfigConstCurrent(nullptr, 0, Fe()), 0);
        EXPECT_EQ(host.sent.size(), static_cast<size_t>(failAt + 1));
        // The question, the pressure note, and one message of the failure.
        EXPECT_EQ(Boxes().size(), 3u);
        EXPECT_EQ(Boxes().back(), messages[failAt]);
        EXPECT_TRUE(EndedIdle());
        host.failSendAt = -1;
    }
}

TEST_F(T4SensorTest, MagnetFlapAndPt100WriteTheModeAndRereadWith33) {
    const struct Case {
        SensorKind kind;
        uint8_t previous;
        std::vector<int> subs, others;
        int steps;
    } cases[] = {
        {SensorKind::MagnetFlap, 3, {0x42, 0x40}, {}, 5},
        {SensorKind::MagnetFlap, 0, {0x42, 0x40}, {44, 14, 15, 128, 33}, 10},
        {SensorKind::Pt100, 1, {0x42, 0x41}, {}, 2},
        {SensorKind::Pt100, 3, {0x42, 0x41}, {165, 44, 14, 15, 128, 33}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Before(c.previous);
        EXPECT_EQ(pcore::RunAutoConfigProcedure(c.kind, nullptr, 0, Fe()), 1);
        EXPECT_EQ(MakerWrites(), c.subs);
        EXPECT_EQ(Others(), c.others);
        EXPECT_EQ(host.progressTotals, std::vector<int>{c.steps});
        EXPECT_EQ(Boxes().front(), c.kind == SensorKind::MagnetFlap ? "note_auto_config_magn_flap"
                                                                     : "note_auto_config_pt100_4");
        EXPECT_EQ(Boxes().back(), "note_snsr_config_succeed");
    }
    Before(0);
    host.failSendAt = 1;
    EXPECT_EQ(pcore::AutoConfigMagnetFlap(nullptr, 0, Fe()), 0);
    EXPECT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(Boxes().back(), "note_snsr_config_failed");
}

TEST_F(T4SensorTest, DecliningSendsNothing) {
    for (SensorKind kind :
         {SensorKind::ConstantCurrent, SensorKind::ConstantVoltage, SensorKind::Pt100, SensorKind::MagnetFlap}) {
        Before(0);
        Answer(plat::IDNO);
        EXPECT_EQ(pcore::RunAutoConfigProcedure(kind, nullptr, 0, Fe()), 0);
        EXPECT_TRUE(host.sent.empty());
        EXPECT_TRUE(host.codes.empty());
        EXPECT_EQ(Boxes().size(), 1u);
    }
}

}  // namespace
