// What the PraxoS3VB0 pages report for operations that need no device: the
// self-test page's entry succeeds without a transaction, operation codes a
// page does not have end in failure, and the additional functions page
// reports only once the worker is idle.
#include <gtest/gtest.h>

#include "../plugincore/no_traffic_check.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "praxos3vb0/model.h"

namespace {

TEST(S3Dispatch, OperationsWithoutTrafficReportAsTheModelSays) {
    praxos3vb0::InitialiseModel();
    using pcore::Completion;
    const pcore_test::NoTrafficCase cases[] = {
        {12043, pcore::kOpEnterRead, 1, Completion::Post},       // self test: entered without a transaction
        {12029, 5, 0, Completion::Post},                         // range page: no such operation
        {12029, 6, 0, Completion::Post},
        {12039, 5, 0, Completion::Post},                         // basic settings
        {12039, 6, 0, Completion::Post},
        {12119, 5, 0, Completion::PostAfterIdle},                // additional functions: posted after idle
    };
    pcore_test::ExpectOperationsWithoutTraffic(praxos3vb0::PageList(), cases);
}

}  // namespace
