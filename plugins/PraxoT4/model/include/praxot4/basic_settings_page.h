// The PraxoT4 basic settings page (dialog 12039): write protection, range,
// damping, output characteristic with the square-root mode in the option
// flags of 184/185, fault current, the display, and the small-signal
// cut-off with its own on/off state (second maker flag byte) and its mode
// and value in maker sub-command 0x0A. No alarm or saturation currents.
#pragma once

#include <array>
#include <optional>

#include "plugincore/pages/basic_settings.h"
#include "plugincore/pages/settings_page.h"

namespace praxot4 {

// The alarm and saturation currents of a model of this family that has them.
using AlarmCurrentsForm = pcore::AlarmCurrentsForm;

// The operator's edits in the page's terms.
struct T4BasicSettingsForm : pcore::BasicSettingsFields {
    pcore::ChoiceField cutoffState;
    std::optional<AlarmCurrentsForm> currents;  // none on PraxoT4
};

// What a model of the family reads on the page beside the range, the
// fault current and the cut-off, and the progress steps of its read and
// write.
struct T4BasicSettingsReads {
    bool lcd = true;           // 164
    bool optionFlags = true;   // 184 (the square-root mode)
    bool currents = false;     // 189
    int32_t readSteps = 8;
    int32_t writeSteps = 11;
};

// The small-signal cut-off on or off (bit 4 of the second maker flag
// byte): 202 sub-command 0x00, then 201 sub-command 0x00 with the flags as
// read and that bit changed, then 201 sub-command 0xFF; one progress step.
// 1, or 0 at the first failed request.
int32_t WriteCutoffState(bool on);

// Worker routines (owner gets the messages). withCurrents: 189 follows 184.
int32_t ReadT4BasicSettings(int mode, plat::HWND owner, bool withCurrents = false);
int32_t ReadT4BasicSettings(int mode, plat::HWND owner, const T4BasicSettingsReads& reads);
int32_t WriteT4BasicSettings(const T4BasicSettingsForm& form, plat::HWND owner, int32_t steps = 11);

class CT4BasicSetDlg : public pcore::BasicSettingsPageBase {
public:
    static constexpr int kIdCutoffState = 12117;
    static constexpr int kIdCutoffMode = 12116;
    static constexpr int kIdCutoffValue = 2013;

    // texts: a later model's form of this page's text list.
    explicit CT4BasicSetDlg(pcore::DictLabelForm texts = {}) : texts_(texts) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool IsSettingCombo(int id) const override;

    T4BasicSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override { return ReadT4BasicSettings(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteT4BasicSettings(Form(), m_hWnd); }

private:
    void EnableCutoff(bool on);

    const pcore::DictLabelForm texts_;
    pcore::CDDLComboBox cutoffState_;
};

}  // namespace praxot4
