// The ZomilV50 flow calibration page end to end: the host, the loaded
// ZomilV50.so and the simulated flowmeter over a pseudo-terminal. Tables of
// a liquid and a gas device written in five range units, the flow values on
// the line checked against the unit arithmetic and the density factor and
// read back as typed; sixteen points collected in the popup with a falling
// sensor column; a write failing at each of its steps; the checks that send
// nothing; a device reporting 20 points; the ".ltf" flow values.
#include <cmath>
#include <cstring>
#include <fstream>

#include "clone_e2e_fixture.h"
#include "marbolt/maker_values.h"
#include "models.h"
#include "zomilv50_device.h"

namespace {

using pagee2e::CloneFixture;
namespace mk = marbolt::maker;

constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010, kState = 2016, kStored = 15020;
constexpr int kLower = 18384, kUpper = 18385, kDistribute = 17096, kLoad = 19101, kSave = 19103;
constexpr int kSensor[16] = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                             19008, 19009, 15008, 19011, 19012, 19013, 19014, 19015};
constexpr int kFlow[16] = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028,
                           19029, 19030, 2018,  19032, 19033, 19034, 19035, 19036};
constexpr int kCollect[16] = {3030,  3001,  19044, 19045, 19046, 19047, 30020, 30021,
                              30022, 30023, 30024, 17091, 19054, 19055, 19056, 19057};

float FloatAt(const sim::Bytes& d, size_t at) {
    const uint32_t bits = uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }

class ZomilV50Flow : public CloneFixture {
protected:
    ZomilV50Flow() : CloneFixture("ZomilV50") {}
    template <class F>
    auto Zomil(F&& f) {
        return DeviceAs<sim::ZomilV50Device>(std::forward<F>(f));
    }
    void SetUp() override {
        CloneFixture::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Zomil([](sim::ZomilV50Device& d) {
            d.zomil.floatWobblePercent = 0;
            return 0;
        });
    }
    void Exchange(const std::string& model) { CloneFixture::Exchange(sim::ModelRegistry::Instance().Create(model)); }
    plat::HWND OpenFlowPage() {
        const plat::HWND page = Open(1, 0);
        EXPECT_TRUE(page && WaitFor([&] { return !Text(page, kState).empty() && Settled(); }));
        return page;
    }
    // The maker requests of a sub-command since from.
    std::vector<sim::ReceivedRequest> Maker(int command, uint8_t sub, size_t from) {
        std::vector<sim::ReceivedRequest> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() >= 3 && log[i].data[2] == sub) r.push_back(log[i]);
        return r;
    }
    // Count, flows and sensor values typed into the first rows.
    void TypeTable(plat::HWND page, const std::vector<std::pair<std::string, std::string>>& rows) {
        Select(page, kCombo, static_cast<int>(rows.size()) - 2);
        for (size_t i = 0; i < rows.size(); ++i) {
            Type(page, kSensor[i], rows[i].first);
            Type(page, kFlow[i], rows[i].second);
        }
    }
    double Shown(plat::HWND page, int id) { return plat::ParseDouble(Text(page, id)); }
};

// Each unit's flow goes to the device as FlowToBase x K: liquid base m3/h
// (kg/h over the density, l/min over 16.666667, scf/min over 35.31... and
// times 60), gas base Nm3/h with G = T x 0.1013 / (P x 273.15) for the
// actual volumes. Read back, the page shows the flows as typed.
TEST_P(ZomilV50Flow, TablesInFiveUnitsOfBothMediaGoOutInTheDevicesForm) {
    struct Medium {
        const char* model;
        bool gas;
    };
    for (const Medium& m : {Medium{"ZomilV50", false}, Medium{"ZomilV50Gas", true}}) {
        SCOPED_TRACE(m.model);
        Exchange(m.model);
        Zomil([](sim::ZomilV50Device& d) {
            d.zomil.floatWobblePercent = 0;
            d.zomil.liquidDensity = 0.8f;
            return 0;
        });
        const plat::HWND page = OpenFlowPage();
        ASSERT_TRUE(page);
        const float rhoL = 0.8f, rhoF = 7.9f, rhoN = 1.25f, p = 0.2f, t = 300.0f;
        const double k = m.gas ? std::sqrt((double(rhoN) * 0.1013 * t) / (double(p) * 1.293 * 293.15))
                               : std::sqrt(double(((rhoF - 1.0f) * rhoL) / (rhoF - rhoL)));
        const double g = (double(t) * 0.1013) / (double(p) * 273.15);
        struct Unit {
            uint8_t code;
            double liquid, gas;  // base per unit value
        } units[] = {
            {19, 1.0, 1.0 / g},
            {121, 1.0, 1.0},
            {75, 1.0 / (double(rhoL) * 1000.0), 1.0 / double(rhoN)},
            {17, 1.0 / 16.666667, 1.0 / (g * 16.666667)},
            {123, 60.0 / 35.31466672148859, 60.0 / 35.31466672148859},
        };
        for (const Unit& u : units) {
            SCOPED_TRACE(static_cast<int>(u.code));
            Zomil([&u](sim::ZomilV50Device& d) {
                d.state.rangeUnit = u.code;
                return 0;
            });
            TypeTable(page, {{"10", "12.5"}, {"80", "40"}});
            const size_t from = sim.Requests().size();
            ClickAnswering(page, kWrite, {plat::IDYES});
            EXPECT_EQ(Boxes().size(), 1u);
            const auto points = Maker(201, 0x05, from);
            ASSERT_EQ(points.size(), 2u);
            const double perUnit = m.gas ? u.gas : u.liquid;
            for (int i = 0; i < 2; ++i) {
                const double flow = i == 0 ? 12.5 : 40.0;
                const float expected = static_cast<float>(double(static_cast<float>(flow * perUnit)) * k);
                EXPECT_NEAR(FloatAt(points[i].data, 11), expected, std::fabs(expected) * 2e-7) << i;
                EXPECT_EQ(FloatAt(points[i].data, 6), i == 0 ? 10.0f : 80.0f);
            }
            ClickAnswering(page, kRead, {});
            EXPECT_TRUE(Boxes().empty());
            EXPECT_NEAR(Shown(page, kFlow[0]), 12.5, 1e-3);
            EXPECT_NEAR(Shown(page, kFlow[1]), 40.0, 1e-3);
            EXPECT_EQ(Shown(page, kSensor[1]), 80.0);
        }
    }
}

// Sixteen points spread from 0 to 150 and collected in the popup while the
// float falls: the falling sensor column sets bit 1 of the function flags.
TEST_P(ZomilV50Flow, SixteenCollectedPointsWithAFallingSensorColumn) {
    const plat::HWND page = OpenFlowPage();
    ASSERT_TRUE(page);
    Select(page, kCombo, 14);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Enabled(page, kCollect[i])) << i;
    Type(page, kLower, "0");
    Type(page, kUpper, "150");
    plat::test::Click(plat::GetDlgItem(page, kDistribute));
    EXPECT_EQ(Shown(page, kFlow[1]), 10.0);
    EXPECT_EQ(Shown(page, kFlow[15]), 150.0);
    for (int i = 0; i < 16; ++i) {
        Zomil([i](sim::ZomilV50Device& d) {
            d.zomil.floatPercent = 95.0 - 5.0 * i;
            return 0;
        });
        Collect(page, kCollect[i], i == 15 ? "zomilv50_flow_collect_popup" : "");
        EXPECT_NEAR(Shown(page, kSensor[i]), 95.0 - 5.0 * i, 1e-3) << i;
    }
    Screenshot(page, "zomilv50_flow_calibration");
    const size_t from = sim.Requests().size();
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Maker(201, 0x05, from).size(), 16u);
    Zomil([](sim::ZomilV50Device& d) {
        EXPECT_EQ(d.maker.trimDirections & 0x02, 0x02);
        EXPECT_EQ(d.maker.trimFlags & 0x04, 0x04);
        EXPECT_EQ(d.maker.userPointCount, 16u);
        return 0;
    });
    EXPECT_EQ(Text(page, kStored), "16");
    Screenshot(page, "zomilv50_flow_calibration_written");
}

// A write failing at any step shows that step's text, then the failure
// message; what went before stays sent, nothing after it is.
TEST_P(ZomilV50Flow, AWriteFailingAtEachStepShowsItsText) {
    const plat::HWND page = OpenFlowPage();
    ASSERT_TRUE(page);
    const auto onSub = [](uint8_t command, uint8_t sub, int skip = 0) {
        return sim::Fault::OnData(sim::FaultKind::NoReply, 10, command, {mk::kMakerGuard[0], mk::kMakerGuard[1], sub},
                                  skip);
    };
    const struct {
        const char* text;
        sim::Fault fault;
    } cases[] = {
        {"错误: 命令发送失败!", sim::Fault(sim::FaultKind::NoReply, 10, 15)},
        {"错误: 读取校准标志失败!", onSub(202, 0x00)},
        {"错误: 清除校准标志失败!", onSub(201, 0x00)},
        {"错误: 写流量校准点数失败!", onSub(201, 0x03)},
        {"错误: 写流量校准数据失败!", onSub(201, 0x05)},
        {"错误: 写流量校准标志失败!", onSub(201, 0x00, 1)},
        {"错误: 写流量校准数据到EEPROM失败!", onSub(201, 0xFB)},
        {"错误: 写流量校准标志到EEPROM失败!", onSub(201, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TypeTable(page, {{"10", "10"}, {"20", "20"}});
        sim.InjectFault(c.fault);
        ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK, plat::IDOK});
        sim.ClearFaults();
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1], Dict(c.text));
        EXPECT_EQ(boxes[2], Dict("send_failed"));
        EXPECT_EQ(Text(page, kState), "");
    }
}

// The checks before any traffic: no count, an infinite value, an
// empty sensor value, the question answered No; a medium without a usable
// density factor stops before the first write.
TEST_P(ZomilV50Flow, RefusedWritesSendNothing) {
    const plat::HWND page = OpenFlowPage();
    ASSERT_TRUE(page);
    ClickAnswering(page, kWrite, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("err_trim_value_sort")});
    const struct {
        std::vector<std::pair<std::string, std::string>> rows;
        const char* key;
    } cases[] = {
        {{{"10", "10"}, {"20", "1e39"}}, "err_trim_value_sort"},
        {{{"1e39", "10"}, {"20", "20"}}, "err_col_value_sort"},
        {{{"10", "10"}, {"20", "20"}, {"20", "30"}}, "err_col_value_sort"},
        {{{"10", "10"}, {"", "20"}}, "err_col_not_complete"},
        {{{"10", "10"}, {"20", ""}}, "err_trim_value_empty"},
        {{{"900", "10"}, {"500", "20"}, {"100", "20"}}, "err_trim_value_sort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TypeTable(page, c.rows);
        ClickAnswering(page, kWrite, {plat::IDOK});
        EXPECT_EQ(Boxes(), std::vector<std::string>{Dict(c.key)});
        EXPECT_TRUE(Sent().empty());
    }
    // Opposite directions are accepted; No to the question sends nothing.
    TypeTable(page, {{"900", "10"}, {"500", "20"}, {"100", "30"}});
    ClickAnswering(page, kWrite, {plat::IDNO});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    EXPECT_TRUE(Sent().empty());
    // A float density of 1 gives K = 0: refused after the density reads.
    Zomil([](sim::ZomilV50Device& d) {
        d.zomil.floatDensity = 1.0f;
        return 0;
    });
    ClickAnswering(page, kWrite, {plat::IDYES, plat::IDOK});
    EXPECT_EQ(Boxes().back(), Dict("err_flow_density_unusable"));
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Sent(), (std::vector<int>{15, 144, 144}));
}

// A device reporting 20 points with a valid table: 16 rows, no count chosen,
// "20" as the device's count. Without a table: no rows, not calibrated.
TEST_P(ZomilV50Flow, TwentyPointsAndNoTable) {
    Zomil([](sim::ZomilV50Device& d) {
        d.maker.userPointCount = 20;
        return 0;
    });
    const plat::HWND page = OpenFlowPage();
    ASSERT_TRUE(page);
    ClickAnswering(page, kRead, {});
    EXPECT_EQ(Maker(202, 0x05, before_).size(), 16u);
    EXPECT_EQ(Text(page, kStored), "20");
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), -1);
    EXPECT_TRUE(Enabled(page, kFlow[15]));
    EXPECT_EQ(Text(page, kState), Dict("calibrated"));
    Zomil([](sim::ZomilV50Device& d) {
        d.maker.trimFlags = 0;
        return 0;
    });
    ClickAnswering(page, kRead, {});
    EXPECT_EQ(Text(page, kState), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, kStored), "");
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(Enabled(page, kFlow[i])) << i;
}

// The flow values saved as typed, byte for byte; a file of one point
// changes nothing, one of 20 fills the 16 rows without a count.
TEST_P(ZomilV50Flow, FlowValueFiles) {
    const plat::HWND page = OpenFlowPage();
    ASSERT_TRUE(page);
    TypeTable(page, {{"1", "0"}, {"2", "12.5"}, {"3", "25.000"}});
    const std::string saved = folder.Dir() + "flows.ltf";
    ClickAnswering(page, kSave, {}, saved.c_str());
    EXPECT_EQ(pagee2e::ReadBytes(saved), pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/zomilv50_flows.ltf"));
    const std::string one = folder.Dir() + "one.ltf";
    std::ofstream(one) << "[LTRIM_DATA]\nPOINTS=1\nPRESVAL0=5\n";
    ClickAnswering(page, kLoad, {}, one.c_str());
    EXPECT_EQ(Text(page, kFlow[1]), "12.5");
    std::string many = "[LTRIM_DATA]\nPOINTS=20\n";
    for (int i = 0; i < 20; ++i) many += "PRESVAL" + std::to_string(i) + "=" + std::to_string(i * 5) + "\n";
    const std::string twenty = folder.Dir() + "twenty.ltf";
    std::ofstream(twenty) << many;
    ClickAnswering(page, kLoad, {}, twenty.c_str());
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kCombo)), -1);
    EXPECT_EQ(Text(page, kFlow[15]), "75");
    EXPECT_EQ(Text(page, kSensor[0]), "");
    EXPECT_TRUE(Enabled(page, kSensor[15]));
    EXPECT_TRUE(Sent().empty());
}

// A medium that leaves no usable K or G (densities of float and liquid
// equal, a float density of 1, a liquid denser than the float, a gas
// pressure or temperature of 0) shows every flow of the device's table as
// NaN, on the flow page and in the review report: never 0, never infinity.
TEST_P(ZomilV50Flow, AnUnusableMediumShowsTheFlowsAsNaN) {
    const struct {
        const char* what;
        uint8_t medium;
        float rhoF, rhoL, p, t;
    } cases[] = {
        {"equal densities", 0, 2.0f, 2.0f, 0.101f, 293.15f},
        {"float density 1", 0, 1.0f, 0.8f, 0.101f, 293.15f},
        {"liquid denser than the float", 0, 2.0f, 3.0f, 0.101f, 293.15f},
        {"gas pressure 0", 1, 7.9f, 1.0f, 0.0f, 293.15f},
        {"gas temperature 0", 1, 7.9f, 1.0f, 0.101f, 0.0f},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = folder.Dir() + "report" + std::to_string(++n);
        Zomil([&](sim::ZomilV50Device& d) {
            d.zomil.medium = c.medium;
            d.zomil.floatDensity = c.rhoF;
            d.zomil.liquidDensity = c.rhoL;
            d.zomil.gasPressure = c.p;
            d.zomil.gasTemperature = c.t;
            return 0;
        });
        const plat::HWND page = OpenFlowPage();
        ASSERT_TRUE(page);
        ClickAnswering(page, kRead, {});
        EXPECT_EQ(Text(page, kState), Dict("calibrated"));
        for (int i = 0; i < 5; ++i) {
            EXPECT_DOUBLE_EQ(Shown(page, kSensor[i]), 25.0 * i) << i;
            EXPECT_EQ(Text(page, kFlow[i]), "NaN") << i;
        }

        const plat::HWND review = Open(6, 0);
        ASSERT_TRUE(review && WaitFor(Settled));
        plat::test::ClearRecords();
        plat::test::AnswerFileDialog(report);
        Click(review, 3001);
        ASSERT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000));
        EXPECT_TRUE(plat::test::MessageBoxes().empty());
        const std::string text = pagee2e::ReportText(pagee2e::ReadBytes(report + ".inf"));
        for (const char* line : {"\n0.000000  NaN ", "\n25.00000  NaN ", "\n100.0000  NaN "})
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        EXPECT_EQ(text.find("inf"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ZomilV50Flow, ::testing::Values("CN", "EN"));

}  // namespace
