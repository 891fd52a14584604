// The float transmitter's basic settings: range and damping (15, 34, 35),
// the output characteristic shown, the fault current (162 / 163), the
// alarm limits (138 / 139) and the alarm output, the small-signal cut-off
// (144 / 145 sub-codes 5 and 6), the local display (164 / 165) and its
// language (maker sub-command 200); the device's data backup (240) and its
// restore (damping 3917, then everything read again). The range unit list
// and the second display list follow the work mode.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore2/level_basic_settings_page.h"
#include "soreb/characteristics_pages.h"

namespace soreb {

// The controls of a two-column settings template: headings across a
// column, labels indented before fields of one width (the lists wider, so
// that their longest entries show whole), a unit text beside a field.
struct SettingsColumns {
    std::vector<plat::ControlTemplate>& b;
    int fieldWidth, labelWidth, headingWidth, besideGap, besideWidth, comboWidth;

    void Heading(int id, int x, int y) const { b.push_back(plat::LText("", id, x, y, headingWidth, 10)); }
    void Label(int id, int x, int y) const { b.push_back(plat::LText("", id, x + 8, y + 2, labelWidth, 10)); }
    void Edit(int id, int x, int y, uint32_t style = plat::ES_AUTOHSCROLL) const {
        b.push_back(plat::EditText(id, x, y, fieldWidth, 12, style));
    }
    void Combo(int id, int x, int y) const {
        b.push_back(plat::ComboBox(id, x, y, comboWidth, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    }
    void Beside(int id, int x, int y, const char* text = "") const {
        b.push_back(plat::LText(text, id, x + fieldWidth + besideGap, y + 2, besideWidth, 10));
    }
};

// The float transmitter's basic settings page on a settings page base (its
// own, or a later model's): the data backup on this thread and never beside
// a page operation, the restore as operation 30 (RestoreBackup), a range
// unit chosen written at once, Enter writing the page when the focus is in
// one of the edits given.
template <class Base>
class FloatBasicSettingsPage : public pcore2::LevelBasicSettingsPage<Base> {
public:
    static constexpr int32_t kOpRestore = 30;
    FloatBasicSettingsPage(const pcore2::LevelBasicSettingsForm& form, const pcore::DataBackupForm& backup,
                           std::span<const int> enterWrites)
        : pcore2::LevelBasicSettingsPage<Base>(form), backup_(backup), enterWrites_(enterWrites) {}

    bool OnCommand(int id, plat::UINT code, plat::HWND control) override {
        if (this->OnBasicSettingsCommand(id, code, backup_)) return true;
        return Base::OnCommand(id, code, control);
    }
    pcore::OperationResult RunOperation(int32_t operation) override {
        if (operation == kOpRestore) return pcore::Posted(RestoreBackup());
        return Base::RunOperation(operation);
    }
    // The page's Write and the restore, each read back.
    std::vector<pcore::WorkerClient::WriteOperation> WriteOperations() const override {
        return pcore::WorkerClient::Adding(Base::WriteOperations(), {kOpRestore, pcore::kOpReadAll});
    }
    plat::LRESULT OnEnterKey() override {
        this->WriteOnEnter(this->write_, enterWrites_);
        return 0;
    }

protected:
    // The restore of the device's data backup (worker thread).
    virtual int32_t RestoreBackup() = 0;

private:
    const pcore::DataBackupForm& backup_;
    const std::span<const int> enterWrites_;
};

class CBasicSetDlg : public FloatBasicSettingsPage<SorebSettingsPage> {
public:
    CBasicSetDlg();
    static plat::DialogTemplate Template();
    void ShowDeviceValues() override;

protected:
    void AttachModelControls() override;
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    int32_t RestoreBackup() override;
    bool UnitChangeReadsInstallation() const override { return true; }

private:
    int32_t WriteSequence();

    pcore::CDDLComboBox alarmOutput_, language_, decimals_, secondDisplay_;
    pcore::CDDLEdit alarmLower_, alarmUpper_;
};

}  // namespace soreb
