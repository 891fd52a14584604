// The float transmitter's user calibration (12032): the level plug-ins'
// point table with 16 rows whose calibration values are percent of the
// calibrated range (0 to 100), collected against device variable 4, and
// the trim-range block (144 / 145 sub-code 4: the value at 100 %). The
// popup samples 33 {4, 0, 1, 2} with one attempt every collect period; OK
// only after a good sample.
#pragma once

#include <memory>

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/ddl_controls.h"
#include "plugincore2/user_trim_page.h"

namespace soreb {

pcore::PointTrimParams SorebUserTrimParams();
pcore::CollectPopupParams SorebUserCollectParams();

class CUTColPresSnsrDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12038;
    CUTColPresSnsrDlg() : CCollectPopup(SorebUserCollectParams()) {}
    static plat::DialogTemplate Template();
};

// What a later model changes of the page: the trim-range block (144 / 145
// sub-code 4), the keys of the trim state, the column headers' suffixes,
// and whether a write-protected device leaves every control of the page
// off (Read too).
struct UserTrimForm {
    bool trimRange = true;
    const char* trimmedKey = "trimed";
    const char* notTrimmedKey = "not_trimed";
    const char* collectedSuffix = ":";
    const char* referenceSuffix = "(%):";
    bool protectionDisablesAll = false;
};

class CUserTrimDlg : public pcore2::CUserTrimDlg {
public:
    static constexpr int kIdRange = 19036, kIdRangeUnit = 3018, kIdReadRange = 17057, kIdWriteRange = 17056;
    static constexpr int32_t kOpWriteRange = 30, kOpReadRange = 31;
    CUserTrimDlg();
    CUserTrimDlg(pcore::PointTrimParams params, const UserTrimForm& form);
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The table's and the trim range's writes.
    std::vector<WriteOperation> WriteOperations() const override {
        return Adding(pcore2::CUserTrimDlg::WriteOperations(), {kOpWriteRange, kOpReadRange});
    }
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

protected:
    int32_t ReadSettings() override;
    void ShowDeviceValues() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override;

private:
    int32_t ReadTrimRange();
    int32_t WriteTrimRange();
    void ShowTrimRange();

    const UserTrimForm& form_;
    pcore::CDDLEdit range_;
};

}  // namespace soreb
