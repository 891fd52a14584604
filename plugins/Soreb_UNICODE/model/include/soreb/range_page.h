// The float transmitter's range page: the sensor's serial number and
// limits (14), the range unit and values (15) and the work mode (144 {3})
// after the access state (169). The unit list holds the flow units in flow
// mode and the length units in level mode, refilled each time values are
// shown. The serial number is editable only while the device may be
// written; a unit chosen is written at once (44).
#pragma once

#include "plugincore/ddl_controls.h"
#include "soreb/characteristics_pages.h"

namespace soreb {

// What a later model's range page has otherwise: its Read and Write
// buttons, sensor limits that can be edited, no colour mark (12067).
struct RangePageForm {
    int readButton = kIdRead;
    int writeButton = kIdWrite;
    bool limitsEditable = false;
    bool colourMark = true;
};

class CRerangeDlg : public SorebSettingsPage {
public:
    static constexpr int kDialogId = 12029;
    CRerangeDlg() : SorebSettingsPage(kDialogId) {}
    static plat::DialogTemplate Template() { return Template(RangePageForm{}); }
    static plat::DialogTemplate Template(const RangePageForm& form);

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    pcore::CDDLComboBox* UnitCombo() override { return &unit_; }
    // The unit list of the values shown.
    virtual void FillUnits();

    pcore::CDDLEdit serial_, limitUnit_, lowerLimit_, upperLimit_, lowerRange_, upperRange_;
    pcore::CDDLComboBox unit_;
    pcore::CMyButton write_;
};

}  // namespace soreb
