// The float transmitter's zero trim page (12053): the PV zero (43) and its
// cancellation, and in level mode the migration to a typed actual level
// (145 sub-code 7) with the resulting migration value. Both corrections
// are the device's one zero trim, bit 5 of the trim flags. A flag write
// goes only from flags the device has just answered with.
#pragma once

#include <cstdint>

#include "plugincore/ddl_controls.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"

namespace soreb {


class CZeroTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12053;
    static constexpr int kIdPvZero = 19044, kIdCancelZero = 19045, kIdCancelMigration = 2016;
    static constexpr int kIdLevel = 19007, kIdMigration = 19010;
    static constexpr int32_t kOpPvZero = 27, kOpCancelZero = 33, kOpCancelMigration = 46;
    static constexpr int32_t kOpReadShift = 32, kOpWriteShift = 15;
    CZeroTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The PV zero, its cancels and the shift write, read back by the read-all.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{kOpPvZero, pcore::kOpReadAll},
                {kOpCancelZero, pcore::kOpReadAll},
                {kOpCancelMigration, pcore::kOpReadAll},
                {kOpWriteShift, pcore::kOpReadAll}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }
    void ShowDeviceValues();

private:
    int32_t ReadSettings(int mode);
    int32_t ZeroTrimPv();
    int32_t CancelZeroTrim(const char* question);
    int32_t ReadPointShift();
    int32_t WritePointShift();
    void ShowContent(bool shown);

    pcore::CDDLEdit level_, migration_;
};

}  // namespace soreb
