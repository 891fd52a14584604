// What the PraxoS3VB0 pages report for operations that need no device: the
// self-test page's entry succeeds without a transaction, operation codes a
// page does not have end in failure, and the additional functions page
// reports only once the worker is idle.
#include <gtest/gtest.h>

#include <memory>

#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "praxos3vb0/model.h"

namespace {

int g_HostCalls = 0;

int32_t CountingHost(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    ++g_HostCalls;
    return 0;
}

TEST(S3Dispatch, OperationsWithoutTrafficReportAsTheModelSays) {
    praxos3vb0::InitialiseModel();
    const marbolt::HostCallback saved = pcore::g_HostCallback;
    pcore::g_HostCallback = CountingHost;
    using pcore::Completion;
    const struct {
        int dialog;
        int32_t operation;
        int32_t result;
        Completion completion;
    } cases[] = {
        {12043, pcore::kOpEnterRead, 1, Completion::Post},       // self test: entered without a transaction
        {12029, 5, 0, Completion::Post},                         // range page: no such operation
        {12029, 6, 0, Completion::Post},
        {12039, 5, 0, Completion::Post},                         // basic settings
        {12039, 6, 0, Completion::Post},
        {12119, 5, 0, Completion::PostAfterIdle},                // additional functions: posted after idle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        SCOPED_TRACE(c.operation);
        const pcore::PageEntry* entry = nullptr;
        for (const pcore::PageEntry& e : praxos3vb0::PageList())
            if (e.dialogId == c.dialog) entry = &e;
        ASSERT_TRUE(entry && entry->create);
        std::unique_ptr<pcore::PageBase> page(entry->create(entry->dialogId));
        g_HostCalls = 0;
        const pcore::OperationResult r = page->RunOperation(c.operation);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.completion, c.completion);
        EXPECT_EQ(g_HostCalls, 0);
    }
    pcore::g_HostCallback = saved;
}

}  // namespace
