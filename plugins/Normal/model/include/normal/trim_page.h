// The Normal sensor-trim page (dialog 12089): the range moved onto the
// applied process value (command 37: LRV, 36: URV) and the PV set to zero
// (43), each after the engineer's confirmation.
#pragma once

#include <cstdint>

#include "plugincore/page_base.h"

namespace normal {

inline constexpr int32_t kOpLrvToPv = 30;
inline constexpr int32_t kOpUrvToPv = 31;
inline constexpr int32_t kOpZeroPv = 27;

class CHighLowTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12089;
    static constexpr int kIdLrvToPv = 19046;
    static constexpr int kIdUrvToPv = 19045;
    static constexpr int kIdZeroPv = 19044;

    CHighLowTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The range set to the PV and the PV zero, read back by the read-all.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{kOpLrvToPv, pcore::kOpReadAll}, {kOpUrvToPv, pcore::kOpReadAll}, {kOpZeroPv, pcore::kOpReadAll}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }

private:
    int32_t ReadSettings(int mode);
    // Command 37 or 36 after the question, then 1, 14 and 15.
    int32_t SetRangeToPv(uint8_t command, const char* questionKey);
    int32_t ZeroPv();
};

}  // namespace normal
