/*
 * Extends the shared basic settings page with the polynomial's coefficients. A read asks for the
 * coefficient block, the device data holds the decoded values, and ShowDeviceValues puts them in
 * the edits; a write collects the edits and hands the shared write routine a callback that sends
 * them. The group's controls are created hidden, and their visibility follows either the combo's
 * selection or the reported transfer function.
 */
#include "quilopva5/basic_settings_page.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_page.h"
#include "quilopva5/device_data.h"
#include "marbolt/vector_insert_report.h"

namespace quilopva5 {

namespace {

constexpr int32_t kReadSteps = 10;
constexpr int32_t kWriteSteps = 12;

// The group below the read and write buttons of the left column.
constexpr int kGroupX = 10, kGroupY = 262, kGroupWidth = 206, kGroupHeight = 68;
// The frame ends at 262 + 68 = 330, and six units of margin make the height 336.
constexpr int kDialogHeight = kGroupY + kGroupHeight + 6;

// The read request consists of these bytes alone; the write puts the four floats after them.
pcore::HartRequest CoefficientPattern() { return pcore::HartRequest().Bytes(kCoefficientPattern); }

}  // namespace

// Appends a0 to a3 in array order, so the block is 2 + 4 * 4 = 18 bytes long. Any step result
// other than 1 is reported as 0.
int32_t WriteCoefficients(const std::array<float, 4>& coefficients) {
    pcore::HartRequest q = CoefficientPattern();
    for (float a : coefficients) q.Float(a);
    return pcore::RunPageStep(238, q) == 1 ? 1 : 0;
}

plat::DialogTemplate CBasicSetDlg::Template() {
    plat::DialogTemplate t = pcore::CBasicSetDlg::Template(kIdSaturationHigh);
    // Grows the dialog only if the shared template is too short for the group; a taller one keeps
    // its height.
    t.cy = std::max(t.cy, kDialogHeight);
    std::vector<plat::ControlTemplate>& c = t.controls;
    c.push_back(plat::Hidden(plat::GroupBox("设置多项式系数:", kIdGroup, kGroupX, kGroupY, kGroupWidth, kGroupHeight)));
    c.push_back(plat::Hidden(plat::Picture(kIdFormula, kBitmapFormula, kGroupX + 8, kGroupY + 12, 184, 17)));
    // Lays the coefficients out two to a row, a0 and a1 above a2 and a3. For i = 3, x is 18 + 98 =
    // 116 and y is 294 + 16 = 310; the edit then spans 144 to 206, inside the frame's right edge
    // at 216.
    for (size_t i = 0; i < kIdCoefficients.size(); ++i) {
        const int x = kGroupX + 8 + static_cast<int>(i % 2) * 98;
        const int y = kGroupY + 32 + static_cast<int>(i / 2) * 16;
        c.push_back(plat::Hidden(plat::Picture(kIdLabels[i], kBitmapLabels[i], x, y - 1, 26, 15)));
        c.push_back(plat::Hidden(plat::EditText(kIdCoefficients[i], x + 28, y, 62, 12)));
    }
    return t;
}

// Registers the bitmaps under the ids the template's picture controls use, so the two have to
// change together.
void CBasicSetDlg::AddPictures(plat::ModuleResources& resources) {
    // (a false report of GCC's on the growing list: see the header)
    MARBOLT_GROWING_INSERT_BEGIN
    resources.bitmaps.push_back({kBitmapFormula, "polynomial/formula.png"});
    MARBOLT_GROWING_INSERT_END
    for (size_t i = 0; i < kBitmapLabels.size(); ++i)
        resources.bitmaps.push_back({kBitmapLabels[i], plat::SafeFormat("polynomial/a%d.png", static_cast<int>(i))});
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    pcore::CBasicSetDlg::OnInitDialog();
    for (size_t i = 0; i < coefficients_.size(); ++i) coefficients_[i].SubclassDlgItem(kIdCoefficients[i], m_hWnd);
    // Uses this model's four-entry list, which makes code 210 selectable; OnCommand compares the
    // selection with that code.
    pcore::FillCombo(transferFunction_, TransferFunctions());
    pcore::SetDlgItemDictText(m_hWnd, kIdGroup, "BASIC_DLG_POLY_GROUP", ":");
    return plat::TRUE;
}

// Tests the group's own style bit, so the answer doesn't depend on whether the page around it is
// visible. A missing control counts as not shown.
bool CBasicSetDlg::PolynomialShown() const {
    const plat::HWND group = GetDlgItem(kIdGroup);
    return group && (plat::GetWindowStyle(group) & plat::WS_VISIBLE) != 0;
}

// Switches the frame, the formula, the labels and the edits together. PolynomialShown looks only
// at the frame, so it relies on none of them being switched separately.
void CBasicSetDlg::ShowPolynomial(bool show) {
    std::vector<int> ids = {kIdGroup, kIdFormula};
    ids.insert(ids.end(), kIdLabels.begin(), kIdLabels.end());
    ids.insert(ids.end(), kIdCoefficients.begin(), kIdCoefficients.end());
    for (int id : ids) plat::ShowWindow(GetDlgItem(id), show ? plat::SW_SHOW : plat::SW_HIDE);
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    const bool handled = pcore::CBasicSetDlg::OnCommand(id, code, control);
    // The group follows the choice at once, before anything is written.
    if (code == plat::CBN_SELCHANGE && id == kIdTransferFunction)
        ShowPolynomial(pcore::SelectedCode(transferFunction_) == kTransferPolynomial);
    return handled;
}

void CBasicSetDlg::ShowDeviceValues() {
    const QuiloPVA5DeviceData& d = Data();
    pcore::CBasicSetDlg::ShowDeviceValues();
    for (size_t i = 0; i < coefficients_.size(); ++i) pcore::ShowValue(coefficients_[i], d.PolyCoefficient[i].Float(), -1);
    // The reported function decides here, so a selection that was never written no longer keeps
    // the group open.
    ShowPolynomial(d.TransferFunction.UInt() == kTransferPolynomial);
}

int32_t CBasicSetDlg::ReadSettings(int mode) {
    const QuiloPVA5DeviceData& d = Data();
    pcore::BasicSettingsExtra extra;
    extra.readSteps = kReadSteps;
    // Names the four records the reply fills, in the order DecodeCommand stores them.
    extra.reads = {{239, CoefficientPattern(),
                    {&d.PolyCoefficient[0], &d.PolyCoefficient[1], &d.PolyCoefficient[2], &d.PolyCoefficient[3]}}};
    return pcore::ReadBasicSettings(mode, m_hWnd, extra);
}

int32_t CBasicSetDlg::WriteSettings() {
    bool changed = false;
    std::array<float, 4> values{};
    for (size_t i = 0; i < coefficients_.size(); ++i) {
        const pcore::ValueField f = pcore::ValueOf(coefficients_[i]);
        changed |= f.changed;
        values[i] = f.value;
    }
    pcore::BasicSettingsExtra extra;
    extra.writeSteps = kWriteSteps;
    // All four together, the untouched ones as the device reported them.
    if (changed) extra.afterSqrtMode = [values] { return WriteCoefficients(values); };
    return pcore::WriteBasicSettings(Form(), m_hWnd, extra);
}

pcore::PageBase* NewBasicSettingsPage(int) { return new CBasicSetDlg; }

}  // namespace quilopva5
