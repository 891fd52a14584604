// A page whose own content comes later: it shows its title and, when the
// entry read fails, the error view. Entering it checks the device.
#pragma once

#include <string>

#include "plugincore/page_base.h"

namespace praxop {

class PendingPage : public pcore::PageBase {
public:
    PendingPage(int dialogId, std::string titleKey) : PageBase(dialogId), titleKey_(std::move(titleKey)) {}

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

private:
    std::string titleKey_;
};

}  // namespace praxop
