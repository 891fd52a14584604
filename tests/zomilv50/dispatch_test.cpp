// What the ZomilV50 pages report for operations that need no device: the
// self test's entry succeeds without a transaction, a code a page does not
// have ends in failure, and the monitor posts nothing for them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../plugincore/no_traffic_check.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "zomilv50/device_data.h"
#include "zomilv50/float_properties_page.h"
#include "zomilv50/pages.h"

namespace {

using pcore_test::CountingHost;
using pcore_test::g_HostCalls;

TEST(ZomilDispatch, OperationsWithoutTrafficReportByPageClass) {
    zomilv50::InitialiseModel();
    using pcore::Completion;
    const pcore_test::NoTrafficCase cases[] = {
        {12043, pcore::kOpEnterRead, 1, Completion::Post},  // self test: entered without a transaction
        {12029, 5, 0, Completion::Post},                    // range
        {12039, 5, 0, Completion::Post},                    // basic settings
        {12138, 4, 0, Completion::Post},                    // float properties: no unit change
        {12140, 4, 0, Completion::Post},                    // alarm output
        {12040, 27, 0, Completion::Post},                   // information
        {12089, 3, 0, Completion::Post},                    // zero trim: no write
        {12041, 7, 0, Completion::NoPost},                  // monitor: only its loop
    };
    pcore_test::ExpectOperationsWithoutTraffic(zomilv50::PageList(), cases);
}

// Twelve pages in seven groups.
TEST(ZomilDispatch, PageSetAndTree) {
    const auto pages = zomilv50::PageList();
    ASSERT_EQ(pages.size(), 12u);
    const int creationOrder[] = {12138, 12029, 12089, 12057, 12093, 12039, 12140, 12040, 12041, 12043, 12046, 12047};
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].dialogId, creationOrder[i]) << i;
    for (const pcore::PageEntry& e : pages) EXPECT_NE(e.create, nullptr) << e.dialogId;
    const auto items = zomilv50::TreeItemCounts();
    EXPECT_EQ(std::vector<uint16_t>(items.begin(), items.end()), (std::vector<uint16_t>{2, 1, 2, 3, 1, 1, 2}));
}

// The totaliser reset talks on the page's own thread: while a page
// operation holds the line it is refused before its question, and nothing
// is sent.
TEST(ZomilDispatch, TotaliserResetRefusedWhileAnOperationRuns) {
    const marbolt::HostCallback saved = pcore::g_HostCallback;
    pcore::g_HostCallback = CountingHost;
    g_HostCalls = 0;
    pcore::g_PageWorker.lock.Enter();
    pcore::g_PageWorker.busy = 1;
    pcore::g_PageWorker.lock.Leave();
    EXPECT_EQ(zomilv50::ResetTotaliser(nullptr), 0);
    EXPECT_EQ(g_HostCalls, 0);
    pcore::g_PageWorker.lock.Enter();
    pcore::g_PageWorker.busy = 0;
    pcore::g_PageWorker.lock.Leave();
    pcore::g_HostCallback = saved;
}

}  // namespace
