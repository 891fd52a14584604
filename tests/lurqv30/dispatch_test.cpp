// What the LurqV30 pages report for operation codes they do not list: the
// worker posts the code with result 0 and sends nothing.
#include <gtest/gtest.h>

#include "../plugincore/no_traffic_check.h"
#include "lurqv30/device_data.h"
#include "lurqv30/pages.h"
#include "plugincore/page_base.h"

namespace {

TEST(LurqDispatch, OperationsAPageDoesNotListPostFailureWithoutTraffic) {
    lurqv30::InitialiseModel();
    using pcore::Completion;
    const pcore_test::NoTrafficCase cases[] = {
        {12040, 5, 0, Completion::Post},  // information
        {12040, 26, 0, Completion::Post},
        {12103, 5, 0, Completion::Post},  // temperature compensation
        {12046, 5, 0, Completion::Post},  // review
        {12047, 5, 0, Completion::Post},  // clone
    };
    pcore_test::ExpectOperationsWithoutTraffic(lurqv30::PageList(), cases);
}

}  // namespace
