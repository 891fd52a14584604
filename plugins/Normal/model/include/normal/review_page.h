// The Normal review page (dialog 12046): the shared page's identity and
// settings rows from the universal commands, the identity as
// manufacturer-type-software revision-device ID, no embedded software
// version, no trim row and no report.
#pragma once

#include "plugincore/pages/review_dialog.h"

namespace normal {

class CReviewDialog : public pcore::CReviewDialog {
public:
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterKey() override { return 0; }

protected:
    void ShowIdentityRows() override;
    void ShowTrimRow() override {}
};

}  // namespace normal
