// The LurqV30 additional functions page (dialog 12119): the LCD's sensor
// temperature display (bit 7 of the second maker flag byte), the sensor
// temperature correction in degC, and a custom LCD unit of five symbols in
// the LCD's character code with its factor. The read is the device check,
// HART 15 when the protection is unknown, the maker flags and HART 239
// without data (4 steps); the write one 16-byte HART 238, the display
// switch and the correction. No temperature unit, density or pressure
// direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_dialog.h"
#include "lurqv30/device_data.h"
#include "plugincore/hart_variables.h"
#include "plugincore/pages/additional_functions.h"

namespace lurqv30 {

// The LCD's code of one symbol of the custom unit: "A" to "Z" 0 to 25,
// space 26, "/" 27, "2" 28, "4" 29, "3" 30, any other character c - 65
// (modulo 256).
uint8_t CustomUnitCode(char c);

// The custom unit as the page's edits give it: the five symbols (legacy
// code page bytes, space padded) and the factor.
struct CustomUnitForm {
    bool changed = false;
    std::array<char, kCustomUnitLength> text{};
    float factor = 0.0f;
    std::vector<pcore::WrittenText> texts;  // the unit's when it goes
};

// The request of HART 238 for the form: the coded symbols and the factor,
// bytes 11 and 12 from what the device last reported.
pcore::HartRequest CustomUnitRequest(const CustomUnitForm& form);

// Worker routines (owner gets the messages); 1 success, else 0 after the
// failure message.
int32_t ReadAdditionalFunctions(int mode, plat::HWND owner);
int32_t WriteAdditionalFunctions(const CustomUnitForm& unit, const pcore::AdditionalFunctionsForm& form,
                                 plat::HWND owner);

// The cursor of a page whose edit cursor shows over some controls only:
// the wait cursor while the host is busy, the edit cursor of module over
// the controls editIds, else nothing (false: the default cursor).
bool SetCursorOverControls(plat::ModuleId module, plat::HWND under, std::span<const int> editIds);

class CAdditionalFuncDlg : public pcore::CAdditionalFuncDlg {
public:
    static plat::DialogTemplate Template();

    void ShowDeviceValues() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    CustomUnitForm UnitForm();

protected:
    int32_t ReadFunctions(int mode) override { return ReadAdditionalFunctions(mode, m_hWnd); }
    int32_t WriteFunctions(const pcore::AdditionalFunctionsForm& form) override {
        return WriteAdditionalFunctions(UnitForm(), form, m_hWnd);
    }
};

}  // namespace lurqv30
