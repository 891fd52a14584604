// A page of the tree whose device work is not built yet: its title and
// the entry view; entering it succeeds without a device transaction.
#pragma once

#include "darvex/page.h"

namespace darvex {

class CPendingPage : public DarvexPage {
public:
    CPendingPage(int dialogId) : DarvexPage(dialogId) {}
    static plat::DialogTemplate Template(int dialogId, const char* title);
    pcore::OperationResult RunOperation(int32_t operation) override {
        return pcore::Posted(operation == kOpEnter ? 1 : 0);
    }
};

// The pages of the calibration and monitor slots.
class CTempTrimDlg : public CPendingPage {
public:
    static constexpr int kDialogId = 12030;
    CTempTrimDlg() : CPendingPage(kDialogId) {}
};
class CMonitorDlg : public CPendingPage {
public:
    static constexpr int kDialogId = 12060;
    CMonitorDlg() : CPendingPage(kDialogId) {}
};

}  // namespace darvex
