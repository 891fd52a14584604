// The PraxoT2V0B basic settings page (dialog 12039): PraxoT4's page with the
// alarm and saturation current block back: four currents in mA, read with
// command 189 and written together with command 155, beside the notes that
// give the device's limits (the page does not check them: the device
// decides).
#pragma once

#include <array>

#include "praxot4/basic_settings_page.h"

namespace praxot2v0b {

class CT2BasicSetDlg : public praxot4::CT4BasicSetDlg {
public:
    static constexpr int kIdAlarmLow = 15007;
    static constexpr int kIdAlarmHigh = 19008;
    static constexpr int kIdSaturationLow = 19009;
    static constexpr int kIdSaturationHigh = 15008;

    // currents false: a later model's page without the current block (no
    // edits to attach, show or write).
    explicit CT2BasicSetDlg(bool currents = true);
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;
    praxot4::AlarmCurrentsForm Currents();

protected:
    int32_t ReadSettings(int mode) override { return praxot4::ReadT4BasicSettings(mode, m_hWnd, true); }
    int32_t WriteSettings() override;

private:
    // Alarm low, alarm high, saturation low, saturation high.
    std::array<pcore::CDDLEdit, 4> currents_;
    bool hasCurrents_ = true;

protected:
    bool HasCurrents() const { return hasCurrents_; }
};

}  // namespace praxot2v0b
