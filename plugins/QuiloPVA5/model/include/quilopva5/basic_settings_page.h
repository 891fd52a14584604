// The QuiloPVA5 basic settings page: PraxoT2PVA5's page (the saturation-high
// current edit numbered 2018) with four transfer functions and the
// polynomial group: a frame, the formula y = a0 + a1x + a2x^2 + a3x^3, and
// an edit per coefficient with its label picture. The group shows while
// the polynomial (code 210) is chosen or reported. The read ends with HART
// 239 for the coefficient block; the write sends all four coefficients in
// one HART 238 right after the square-root mode when any of them changed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/pages/basic_settings.h"

namespace quilopva5 {

class CBasicSetDlg : public pcore::CBasicSetDlg {
public:
    static constexpr int kIdSaturationHigh = 2018;
    static constexpr int kIdGroup = 3021;
    static constexpr int kIdFormula = 12084;
    static constexpr std::array<int, 4> kIdLabels = {12085, 12086, 12087, 12088};
    static constexpr std::array<int, 4> kIdCoefficients = {15015, 15016, 15017, 15018};
    // The pictures of the formula and of the labels a0 to a3.
    static constexpr int kBitmapFormula = 12125;
    static constexpr std::array<int, 4> kBitmapLabels = {12126, 12127, 12128, 12129};

    CBasicSetDlg() : pcore::CBasicSetDlg(kIdSaturationHigh) {}
    static plat::DialogTemplate Template();
    // The formula and label pictures of the module's resources.
    static void AddPictures(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    // Whether the polynomial group shows.
    bool PolynomialShown() const;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;

private:
    void ShowPolynomial(bool show);

    std::array<pcore::CDDLEdit, 4> coefficients_;
};

// The coefficient block's write: HART 238 with the pattern and a0 to a3.
int32_t WriteCoefficients(const std::array<float, 4>& coefficients);

pcore::PageBase* NewBasicSettingsPage(int);

}  // namespace quilopva5
