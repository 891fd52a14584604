// The PV offset page (dialog 12053, class CHighLowTrimDlg): the engineer
// types the temperature the transmitter should read; the page takes the
// device's present reading (device variable 10, degC) and writes the
// difference as the offset (maker sub-command 0x20), shows whether an
// offset is applied (trim flag bit 5) and cancels it. Temperatures are
// shown and typed in the range unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"

namespace praxowd {

inline constexpr int32_t kOpPvOffsetRead = 32;
inline constexpr int32_t kOpPvOffsetWrite = 15;
inline constexpr int32_t kOpPvOffsetCancel = 46;

// The offset (degC) that makes a reading of variable10 (degC) read the
// typed value (range unit).
float PvOffsetFor(double typed, uint32_t rangeUnit, float variable10);

// Worker routines; each returns 1 or 0.
int32_t ReadPvOffset(int mode, plat::HWND owner);
int32_t ReadPointShift(plat::HWND owner);
int32_t WritePointShift(const std::string& typed, plat::HWND owner);
int32_t CancelPvOffset(plat::HWND owner);

class CHighLowTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12053;
    static constexpr int kIdCalibrationValue = 19007;
    static constexpr int kIdShiftValue = 19010;
    static constexpr int kIdState = 19011;
    static constexpr int kIdCancel = 2016;

    CHighLowTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The offset write and cancel, read back by the offset read.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{kOpPvOffsetWrite, kOpPvOffsetRead}, {kOpPvOffsetCancel, kOpPvOffsetRead}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    const char* InputMessageKey() const override { return "PVOFFSET_DLG_MSG_S1"; }
    bool UsesSharedCursor() const override { return true; }
    void ShowDeviceValues();

private:
    pcore::CDDLEdit calibration_, shift_;
    pcore::CMyButton write_;
};

}  // namespace praxowd
