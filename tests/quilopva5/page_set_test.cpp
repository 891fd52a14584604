// The QuiloPVA5 compensation page: the cancel operation (43) of the
// earlier models' page is none of this model's; started anyway, it ends
// with result 0.
#include <gtest/gtest.h>

#include <memory>

#include "plugincore/page_base.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/temp_trim_routines.h"
#include "quilopva5/pages.h"

TEST(QuiloPVA5PageSet, TheCompensationPageAnswersTheCancelOperationWithZero) {
    const std::unique_ptr<pcore::PageBase> page(quilopva5::NewTempTrimPage(0));
    const pcore::OperationResult r = page->RunOperation(pcore::kOpTempCancel);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.completion, pcore::Completion::Post);
}
