// The float transmitter's basic settings: range and damping (15, 34, 35),
// the output characteristic shown, the fault current (162 / 163), the
// alarm limits (138 / 139) and the alarm output, the small-signal cut-off
// (144 / 145 sub-codes 5 and 6), the local display (164 / 165) and its
// language (maker sub-command 200); the device's data backup (240) and its
// restore (damping 3917, then everything read again). The range unit list
// and the second display list follow the work mode.
#pragma once

#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "soreb/characteristics_pages.h"

namespace soreb {

// The controls of a two-column settings template: headings across a
// column, labels indented before fields of one width, a unit text beside
// a field.
struct SettingsColumns {
    std::vector<plat::ControlTemplate>& b;
    int fieldWidth, labelWidth, headingWidth, besideGap, besideWidth;

    void Heading(int id, int x, int y) const { b.push_back(plat::LText("", id, x, y, headingWidth, 10)); }
    void Label(int id, int x, int y) const { b.push_back(plat::LText("", id, x + 8, y + 2, labelWidth, 10)); }
    void Edit(int id, int x, int y, uint32_t style = plat::ES_AUTOHSCROLL) const {
        b.push_back(plat::EditText(id, x, y, fieldWidth, 12, style));
    }
    void Combo(int id, int x, int y) const {
        b.push_back(plat::ComboBox(id, x, y, fieldWidth, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    }
    void Beside(int id, int x, int y, const char* text = "") const {
        b.push_back(plat::LText(text, id, x + fieldWidth + besideGap, y + 2, besideWidth, 10));
    }
};

class CBasicSetDlg : public SorebSettingsPage {
public:
    static constexpr int kDialogId = 12039;
    static constexpr int kIdBackup = 19045;
    static constexpr int kIdRestore = 19044;
    static constexpr int32_t kOpRestore = 30;
    CBasicSetDlg() : SorebSettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;
    plat::LRESULT OnEnterKey() override;
    void ShowDeviceValues() override;
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    pcore::CDDLComboBox* UnitCombo() override { return &unit_; }
    bool UnitChangeReadsInstallation() const override { return true; }

private:
    int32_t WriteSequence();
    int32_t RestoreBackup();

    pcore::CDDLComboBox unit_, faultCurrent_, alarmOutput_, language_, decimals_, secondDisplay_;
    pcore::CDDLEdit lower_, upper_, damping_, transfer_, alarmLower_, alarmUpper_, cutoff_;
    pcore::CMyButton write_;
};

}  // namespace soreb
