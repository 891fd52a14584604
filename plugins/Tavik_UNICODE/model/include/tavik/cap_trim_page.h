// The capacitance calibration page (12065): two points, low and high, each
// the standard capacitance the sensor sees (typed) and the capacitance the
// transmitter measures at that moment (collected through the popup), all
// in pF; the page writes both pairs and the point count (0 or 2) with the
// maker's 201 sub-commands 0x10 and 0x0F, reads them back with 202, and
// cancels the calibration (count 0). A collected or standard value below 0
// is refused, and so are collected values less than 10 pF apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"

namespace tavik {

// The refusal of a write's values (the message key), or null when they may
// go: the low collected, low standard, high collected and high standard
// capacitance, empty when the edit holds no number.
const char* CapacitanceRefusal(const std::array<std::optional<float>, 4>& values);

class CCapTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12065;
    static constexpr int kIdLowCollected = 19012, kIdLowStandard = 19011;
    static constexpr int kIdHighCollected = 19007, kIdHighStandard = 19010;
    static constexpr int kIdPoints = 15010, kIdCollectLow = 19045, kIdCollectHigh = 19044;
    static constexpr int kIdCancel = 12072, kIdRead = 12071, kIdWrite = 12070;
    static constexpr int32_t kOpCancel = 56;
    // The smallest distance of the two collected capacitances (pF).
    static constexpr double kMinimumSpanPf = 10.0;

    CCapTrimDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The trim's write and cancel, read back by the read-all.
    std::vector<WriteOperation> WriteOperations() const override {
        return {{pcore::kOpWrite, pcore::kOpReadAll}, {kOpCancel, pcore::kOpReadAll}};
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    const char* InputMessageKey() const override { return "MSG_S19"; }
    bool UsesSharedCursor() const override { return true; }

    // UI thread.
    void CollectPoint(bool high);
    void OnPointCountChanged();
    void ShowDeviceValues();

private:
    int32_t ReadSettings(int mode);
    int32_t WriteTrim();
    int32_t CancelTrim();
    int32_t Refused(const char* key, plat::UINT icon);
    void EnablePoints(bool on);
    int SelectedCount() const;

    pcore::CDDLEdit lowCollected_, lowStandard_, highCollected_, highStandard_;
    pcore::CDDLComboBox points_;
};

}  // namespace tavik
