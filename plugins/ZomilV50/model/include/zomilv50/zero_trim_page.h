// The zero trim page (dialog 12089): the primary variable's zero (HART 43,
// not in the user unit 253), its cancel (the trim flags rewritten with bit
// 5 cleared, every other bit as read) and the zero state (bit 5).
#pragma once

#include <cstdint>

#include "plugincore/page_base.h"

namespace zomilv50 {

inline constexpr int32_t kOpZeroTrim = 27;
inline constexpr int32_t kOpCancelZeroTrim = 30;
inline constexpr int32_t kOpReadZeroState = 31;

int32_t ReadZeroTrimSettings(int mode, plat::HWND owner);
int32_t ZeroTrimPv(plat::HWND owner);
int32_t CancelZeroTrim(plat::HWND owner);
int32_t ReadZeroTrimState(plat::HWND owner);

class CZeroTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12089;
    static constexpr int kIdZero = 12086, kIdRead = 19047, kIdCancel = 30021, kIdState = 18227;

    CZeroTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The PV zero and its cancel, read back by the zero state's read.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{kOpZeroTrim, kOpReadZeroState}, {kOpCancelZeroTrim, kOpReadZeroState}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    void ShowDeviceValues();
};

}  // namespace zomilv50
