/*
 * Fits one radio button of the dialog to its caption and slides the two controls after it by the
 * same distance, once, while the dialog is being initialised.
 */
#include "praxowd/current_trim_page.h"

#include <cmath>

#include "platform/text.h"
#include "platform/ui_gdi.h"
#include "platform/ui_window.h"
#include "plugincore/page_routines.h"

namespace praxowd {

namespace {

constexpr int kIdOtherResistor = 25002;
constexpr int kIdResistorValue = 15004;
constexpr int kIdOhm = 3012;

}  // namespace

int FitResistorRadio(plat::HWND page) {
    const plat::HWND radio = plat::GetDlgItem(page, kIdOtherResistor);
    if (!radio) return 0;
    const std::string text = plat::GetWindowText(radio);
    if (text.empty()) return 0;
    // An extent depends on the font selected into the DC, so the dialog font goes in before any
    // measuring.
    const auto dc = plat::DC::CreateMemory(1, 1);
    dc->SelectFont(pcore::DialogFont());
    const int textWidth = dc->GetTextExtent(text).cx;
    const int firstWidth = dc->GetTextExtent(plat::CutChars(text, 1)).cx;
    const plat::RECT at = plat::GetWindowRectInParent(radio);
    // The round box before the text and the gap after it.
    const int width = textWidth + std::max(24, static_cast<int>(std::lround(1.5 * firstWidth)));
    plat::MoveWindow(radio, at.left, at.top, width, at.bottom - at.top);
    // Distance the right edge moved; negative pulls the neighbours left. Caption 100 and first
    // character 12 give width 100 + max(24, 18) = 124; a button 110 wide before yields a shift of
    // 14.
    const int shift = at.left + width - at.right;
    if (shift != 0) {
        for (int id : {kIdResistorValue, kIdOhm}) {
            const plat::HWND h = plat::GetDlgItem(page, id);
            const plat::RECT r = plat::GetWindowRectInParent(h);
            plat::MoveWindow(h, r.left + shift, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    return shift;
}

plat::BOOL CCurrentTrimDlg::OnInitDialog() {
    pcore::CCurrentTrimDlg::OnInitDialog();
    FitResistorRadio(m_hWnd);
    return plat::TRUE;
}

}  // namespace praxowd
