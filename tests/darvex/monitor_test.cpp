// The process monitor page in the test process: what a sample shows by
// meter type and unit, the trend of the last 101 currents, a failed cycle,
// and the three reads of one poll cycle.
#include <bit>
#include <cstring>

#include "darvex/monitor_page.h"
#include "plugin_fixture.h"
#include "plugincore/page_worker.h"

namespace {

using namespace darvex;

// Drives the process monitor page by direct calls, with the plug-in started in English and the
// page taken from slot {2, 0}. The display tests put floats into the register records, call
// ShowSample and read back the control texts, the chart and the history. The poll test queues
// replies, calls PollCycle and compares the recorded read requests. PollCycle goes on to its next
// read only while the page worker's busy flag is set, so that test sets or clears the flag itself.
void SetFloat(uint16_t reg, float f) { Var(reg).value = std::bit_cast<uint32_t>(f); }

// Packs floats as the reply carries them, high byte first: 12.5 is 0x41480000 and becomes 41 48 00
// 00.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> b;
    for (float f : values) {
        const uint32_t u = std::bit_cast<uint32_t>(f);
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(u >> shift));
    }
    return b;
}

class Monitor : public darvextest::PluginTest {
protected:
    void SetUp() override {
        // The base set-up must run before Init: it resets the register records and hands over the
        // host callback that the probe uses.
        PluginTest::SetUp();
        ASSERT_EQ(Init("Darvex_EN.dct"), 1);
        // The cast gives null for an empty slot as well as for a page of another type, so the
        // assertion below covers both.
        page = dynamic_cast<CMonitorDlg*>(PageAt({2, 0}));
        ASSERT_NE(page, nullptr);
    }
    std::string Text(int id) const { return page->GetDlgItemText(id); }
    CMonitorDlg* page = nullptr;
};

TEST_F(Monitor, ASampleShowsTheValuesInTheUnitOfTheMeterType) {
    struct Case {
        uint32_t meterType, unit;
        float pv, current, percent, sensor;
        const char *pvText, *unitText, *currentText, *percentText, *sensorText;
    };
    // In the second row -0.0001 and -0.0004 round to zero at three decimals and must show without
    // a minus sign. In the last row the bits above the low 16 are ignored: 0x10031 is read as
    // 0x31, which is 49 or mm, and type 0x10000 as 0.
    const Case cases[] = {
        {0, 49, 350.25f, 12.0f, 50.0f, 55.025f, "350.250", "mm", "12.000", "50.000", "55.025"},
        {0, 44, -0.0001f, 4.0f, -0.0004f, 20.0f, "0.000", "feet", "4.000", "0.000", "20.000"},
        {1, 33, 77.0f, 20.5f, 103.125f, 109.73f, "77.000", "degF", "20.500", "103.125", "109.730"},
        {1, 49, 25.0f, 8.0f, 25.0f, 109.73f, "25.000", "", "8.000", "25.000", "109.730"},  // no temperature unit
        {0x10000, 0x10031, 1.5f, 8.0f, 25.0f, 20.0f, "1.500", "mm", "8.000", "25.000", "20.000"},  // low 16 bits
    };
    for (const Case& c : cases) {
        Var(0x202D).value = c.meterType;
        Var(0x2003).value = c.unit;
        SetFloat(0x4004, c.pv);
        SetFloat(0x4000, c.current);
        SetFloat(0x4002, c.percent);
        SetFloat(0x4006, c.sensor);
        page->ShowSample(1);
        EXPECT_EQ(Text(CMonitorDlg::kIdPv), c.pvText) << c.pv;
        EXPECT_EQ(Text(CMonitorDlg::kIdPvUnit), c.unitText) << c.unit;
        EXPECT_EQ(Text(CMonitorDlg::kIdCurrent), c.currentText);
        EXPECT_EQ(Text(CMonitorDlg::kIdPercent), c.percentText);
        EXPECT_EQ(Text(CMonitorDlg::kIdSensor), c.sensorText);
    }
    // The chart's axes and label in the chosen language.
    EXPECT_EQ(page->Chart().BottomAxis().Max(), 100);
    EXPECT_EQ(page->Chart().LeftAxis().Max(), 25);
    EXPECT_EQ(page->Chart().LeftAxis().Label(), "Current (mA)");
}

TEST_F(Monitor, TheTrendKeepsTheLast101CurrentsAndAFailedCycleBlanksOnlyTheValues) {
    Var(0x2003).value = 49;
    for (int i = 0; i < 102; ++i) {
        // Steps of 0.125 are exact in binary, so the history can be compared by equality. Sample 0
        // is 4.0, sample 1 is 4.125 and sample 101 is 16.625.
        SetFloat(0x4000, 4.0f + 0.125f * static_cast<float>(i));
        page->ShowSample(1);
        // The history grows by one for each sample and stops at 101, one point for each x from 0
        // to 100.
        ASSERT_EQ(page->History().size(), std::min<size_t>(i + 1, 101));
    }
    // The 102nd sample dropped the first; the newest is at the right end.
    EXPECT_EQ(page->History().front(), 4.125);
    EXPECT_EQ(page->History().back(), 4.0 + 0.125 * 101);
    const plat::ChartSeries* series = page->Chart().Series(0);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->Points().size(), 101u);
    for (size_t i = 0; i < 101; ++i) {
        EXPECT_EQ(series->Points()[i].x, static_cast<double>(i));
        EXPECT_EQ(series->Points()[i].y, page->History()[i]);
    }

    // A result of 0 marks a failed cycle: it neither adds a point nor drops one, and the unit text
    // stays.
    page->ShowSample(0);
    for (int id : {CMonitorDlg::kIdPv, CMonitorDlg::kIdCurrent, CMonitorDlg::kIdPercent, CMonitorDlg::kIdSensor})
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(CMonitorDlg::kIdPvUnit), "mm");
    EXPECT_EQ(series->Points().size(), 101u);
    EXPECT_EQ(page->History().size(), 101u);
}

TEST_F(Monitor, OneCycleReadsRangeMeterTypeAndValuesAndEndsAtAFailure) {
    const auto setBusy = [](int32_t busy) {
        // The busy flag is shared with the page worker, so it is changed under the worker's lock.
        plat::CsLock l(pcore::g_PageWorker.lock);
        pcore::g_PageWorker.busy = busy;
    };
    const auto starts = [&] {
        std::vector<std::pair<int32_t, int32_t>> r;
        for (const auto& call : host.Of(marbolt::HostModbusRead)) {
            marbolt::ModbusReadRequest rq;
            std::memcpy(&rq, call.in.data(), sizeof rq);
            r.push_back({rq.startRegister, rq.byteCount});
        }
        return r;
    };
    host.calls.clear();
    setBusy(1);
    // Fourteen bytes fill seven registers, 0x2003 to 0x2009; the first of them holds unit 49.
    host.ReplyRead({0, 49, 0, 0, 0, 0, 0x44, 0x7A, 0, 0, 0, 0, 0, 0});
    host.ReplyRead({0, 0});
    host.ReplyRead(FloatBytes({12.5f, 53.125f, 531.25f, 73.125f, 0.0f}));
    // Starts as true, so the check below proves that the cycle clears it.
    bool stopped = true;
    EXPECT_EQ(page->PollCycle(&stopped), 1);
    EXPECT_FALSE(stopped);
    using Reads = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(starts(), (Reads{{0x2003, 14}, {0x202D, 2}, {0x4000, 20}}));
    EXPECT_EQ(Var(0x4000).Float(), 12.5f);
    // Each float takes two registers, so the third one in the reply lands at 0x4000 + 4.
    EXPECT_EQ(Var(0x4004).Float(), 531.25f);

    // A failed read ends the cycle with its result.
    host.calls.clear();
    host.ReplyRead({0, 49, 0, 0, 0, 0, 0x44, 0x7A, 0, 0, 0, 0, 0, 0});
    // The second read fails, so the third is never sent. A failure is told by the result 0 and is
    // not a stop, so stopped stays false.
    host.Fail();
    EXPECT_EQ(page->PollCycle(&stopped), 0);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(starts(), (Reads{{0x2003, 14}, {0x202D, 2}}));

    // Left between the reads: nothing more is asked.
    host.calls.clear();
    // With busy cleared the first read still goes out, because the flag is looked at after it.
    // That is why one reply is queued and exactly one request is expected.
    setBusy(0);
    host.ReplyRead({0, 49, 0, 0, 0, 0, 0x44, 0x7A, 0, 0, 0, 0, 0, 0});
    page->PollCycle(&stopped);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(starts().size(), 1u);
}

}  // namespace
