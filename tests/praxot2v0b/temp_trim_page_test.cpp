// The PraxoT2V0B compensation page's form: its 7 x 5 grid and count
// choices, the progress its operations announce, and its table read
// against a scripted device (a count beyond the grid, a failed request).
#include <gtest/gtest.h>

#include <algorithm>

#include "../plugincore/recording_temp_trim_view.h"
#include "../praxot4/maker_fixture.h"
#include "../platform/temp_dir.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/language.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/temp_trim_page.h"

using namespace praxot2v0b;

namespace {

TEST(T2V0BTempTrimForm, GridChoicesAndProgressAreThisModels) {
    const pcore::TempTrimForm form = TempTrimForm();
    EXPECT_EQ(form.layout.rows, 7);
    EXPECT_EQ(form.layout.columns, 5);
    EXPECT_FALSE(form.layout.RowsInRange(1));
    EXPECT_TRUE(form.layout.RowsInRange(2));
    EXPECT_FALSE(form.layout.RowsInRange(8));
    EXPECT_TRUE(form.layout.ColumnsInRange(1));
    EXPECT_FALSE(form.layout.ColumnsInRange(6));
    EXPECT_FALSE(form.readsDensity);
    EXPECT_TRUE(form.factorWrite);
    EXPECT_EQ(form.entrySteps, 8);
    EXPECT_EQ(form.continueSteps, 6);
    EXPECT_EQ(pcore::TempTrimReadSteps(form), 26);
    // T x c + T + c + 10 for c groups of three pressures.
    struct Case {
        int t, p, steps;
    };
    for (const Case& c : {Case{7, 5, 33}, Case{2, 4, 18}, Case{2, 1, 15}, Case{7, 3, 25}})
        EXPECT_EQ(pcore::TempTrimWriteSteps(form, c.t, c.p), c.steps) << c.t << " x " << c.p;

    // The template carries the 35 cells and buttons and nothing beyond.
    const plat::DialogTemplate t = TempTrimTemplate();
    const auto has = [&](int id) {
        for (const auto& c : t.controls)
            if (c.id == id) return true;
        return false;
    };
    for (int id : {18621, 18484, 2014, 17019, 19029}) EXPECT_TRUE(has(id)) << id;
    for (int id : {18622, 18485, 2015, 17020, 19030}) EXPECT_FALSE(has(id)) << id;
}


// The plan file of the 7 x 5 grid holds its seven temperature and five
// pressure texts; a plan of a larger grid is refused.
TEST(T2V0BTempTrimForm, PlanFileCarriesTheGridsReferences) {
    TempDir dir;
    pcore::TempTrimPlan plan;
    plan.tempPoints = 7;
    plan.presPoints = 5;
    plan.tempValues = {"-20", "0", "20", "40", "60", "80", "100"};
    plan.presValues = {"0", "12.3", "50", "75", "100"};
    ASSERT_TRUE(pcore::SaveTempTrimPlan(dir.Path("plan.ttf"), TempTrimLayout(), plan));
    EXPECT_EQ(dir.Read("plan.ttf"),
              "[TTRIM_DATA]\r\nTPOINTS=7\r\nPPOINTS=5\r\nTEMPVAL0=-20\r\nTEMPVAL1=0\r\nTEMPVAL2=20\r\n"
              "TEMPVAL3=40\r\nTEMPVAL4=60\r\nTEMPVAL5=80\r\nTEMPVAL6=100\r\nPRESVAL0=0\r\nPRESVAL1=12.3\r\n"
              "PRESVAL2=50\r\nPRESVAL3=75\r\nPRESVAL4=100\r\n");
    pcore::TempTrimPlan back;
    ASSERT_EQ(pcore::LoadTempTrimPlan(dir.Path("plan.ttf"), TempTrimLayout(), back), pcore::TempTrimPlanError::None);
    EXPECT_EQ(back.tempValues, plan.tempValues);
    EXPECT_EQ(back.presValues, plan.presValues);

    dir.Write("eight.ttf", "[TTRIM_DATA]\r\nTPOINTS=8\r\nPPOINTS=5\r\n");
    EXPECT_EQ(pcore::LoadTempTrimPlan(dir.Path("eight.ttf"), TempTrimLayout(), back),
              pcore::TempTrimPlanError::TempPoints);
    dir.Write("six.ttf", "[TTRIM_DATA]\r\nTPOINTS=7\r\nPPOINTS=6\r\n");
    EXPECT_EQ(pcore::LoadTempTrimPlan(dir.Path("six.ttf"), TempTrimLayout(), back),
              pcore::TempTrimPlanError::PresPoints);
}

class T2V0BTempTrimRead : public praxot4_test::MakerFamilyTest {
protected:
    T2V0BTempTrimRead() : MakerFamilyTest(MakerConfig) {}
    void SetUp() override {
        MakerFamilyTest::SetUp();
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        host.device.flags = pcore::TrimFlags::kTempCompensation;
    }
    void TearDown() override {
        plat::test::ClearRecords();
        MakerFamilyTest::TearDown();
    }
    pcore_test::RecordingTempTrimView view;
};

// Nine temperature points on the device: the page reads its seven rows and
// offers no selection for the count; four pressure points read two groups.
TEST_F(T2V0BTempTrimRead, ACountBeyondTheGridReadsTheGridUnselected) {
    host.device.tempCount = 9;
    host.device.pressureCount = 4;
    ASSERT_EQ(pcore::TempTrimReadTables(TempTrimForm(), view, nullptr), 1);
    EXPECT_EQ(host.progressTotals, std::vector<int32_t>{26});
    // The state read, then 0x00, 15, 0x01, 7 rows, 2 groups, 7 x 2 cell groups.
    EXPECT_EQ(host.sent.size(), 1u + 3 + 7 + 2 + 14);
    EXPECT_EQ(host.Sends(202, 0x0B), 7);
    EXPECT_EQ(host.Sends(202, 0x0C), 2);
    EXPECT_EQ(host.Sends(202, 0x0D), 14);
    for (const auto& s : host.sent) EXPECT_NE(s.command, 239);
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[1], "counts 7 4 0 1");
    EXPECT_EQ(view.calls.back(), "cursor");
    EXPECT_EQ(std::count_if(view.calls.begin(), view.calls.end(),
                            [](const std::string& c) { return c.rfind("row ", 0) == 0; }),
              14);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// A request that fails half-way ends the read as failed, after saying so.
TEST_F(T2V0BTempTrimRead, AFailedRequestEndsTheReadAsFailed) {
    host.device.tempCount = 2;
    host.device.pressureCount = 4;
    host.failSendAt = 5;  // the second row
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(pcore::TempTrimReadTables(TempTrimForm(), view, nullptr), 0);
    EXPECT_EQ(host.sent.size(), 6u);
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, pcore::GetDictText("send_failed"));
    EXPECT_EQ(view.calls.back(), "temp 0");
}

}  // namespace
