// The progress total of the review report read with PraxoT4's and
// PraxoS3VB0's point limits: a count outside its range counts as the
// largest, a table whose count cannot be read counts nothing.
#include <gtest/gtest.h>

#include "../plugincore/fake_host.h"
#include "plugincore/pages/review_dialog.h"
#include "praxos3vb0/model.h"
#include "praxot4/device_data.h"

namespace {

TEST(ReviewProgress, TotalsFollowEachModelsPointLimits) {
    struct Case {
        const char* name;
        bool s3;  // PraxoS3VB0's limits, else PraxoT4's
        uint8_t flags, line, temps, pressures, user;
        int32_t total;
        bool countReadFails = false;
    };
    const Case cases[] = {
        {"no trims", false, 0x00, 0, 0, 0, 0, 22},
        {"7 x 10 compensation", false, 0x02, 0, 7, 10, 0, 22 + 7 + 8 * 4 + 3},
        {"no pressure points count as 15", false, 0x02, 0, 7, 0, 0, 22 + 7 + 8 * 5 + 3},
        {"1 temperature point counts as 11", false, 0x02, 0, 1, 3, 0, 22 + 11 + 12 * 1 + 3},
        {"16 linearisation points count as 15", false, 0x01, 16, 0, 0, 0, 22 + 15 + 2},
        {"16 user-trim points count as 15", false, 0x04, 0, 0, 0, 16, 22 + 15 + 2},
        {"the three single trims", false, 0x38, 0, 0, 0, 0, 25},
        {"a count that cannot be read counts nothing", false, 0x01, 5, 0, 0, 0, 22, true},
        {"21 linearisation points", true, 0x01, 21, 0, 0, 0, 22 + 23},
        {"22 linearisation points count as 21", true, 0x01, 22, 0, 0, 0, 22 + 23},
        {"11 x 11 compensation", true, 0x02, 0, 11, 11, 0, 22 + 11 + 12 * 4 + 3},
        {"12 pressure points count as 11", true, 0x02, 0, 2, 12, 0, 22 + 2 + 3 * 4 + 3},
        {"12 user-trim points count as 11", true, 0x04, 0, 0, 0, 12, 22 + 13},
    };
    const pcore::MakerModelConfig saved = pcore::g_MakerModel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcore::g_MakerModel = c.s3 ? praxos3vb0::MakerConfig() : praxot4::MakerConfig();
        pcore_test::FakeHost host;
        host.device.flags = c.flags;
        host.device.lineCount = c.line;
        host.device.tempCount = c.temps;
        host.device.pressureCount = c.pressures;
        host.device.userCount = c.user;
        if (c.countReadFails) host.failSendAt = 0;
        const uint8_t flags = c.flags;
        praxot4::Data().TrimFlags.SetFromBytes(&flags);  // as the page's entry read left them
        EXPECT_EQ(pcore::ReviewReportProgressTotal(), c.total);
    }
    pcore::g_MakerModel = saved;
}

}  // namespace
