// The PraxoT2V0B additional functions page (dialog 12119): the LCD's sensor
// temperature display and the temperature correction as on PraxoT4, and the
// custom LCD unit in the LCD's character code with its factor and the
// sensor's sensitivity coefficient (uA), all three in one command 238 and
// read with command 239. No temperature unit, density or pressure
// direction.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/pages/additional_functions.h"
#include "praxot2v0b/device_data.h"

namespace praxot2v0b {

// The custom unit block as the page's edits give it.
struct LcdUnitForm {
    bool unitChanged = false;
    std::array<uint8_t, kLcdUnitLength> unitCodes{};  // the typed text in LCD codes
    pcore::ValueField factor;       // as shown: kPa per inch of water over the device's factor
    pcore::ValueField sensitivity;  // uA
    bool Changed() const { return unitChanged || factor.changed || sensitivity.changed; }
};

// The request data of command 238: the maker guard, the five unit codes,
// the device factor, the further byte as last read, the sensitivity in mA.
// What was not changed goes back as the device reported it.
pcore::HartRequest LcdUnitRequest(const LcdUnitForm& form);

// Worker routines (owner gets the messages); 1 success.
int32_t ReadT2AdditionalFunctions(int mode, plat::HWND owner);
// A typed factor of 0 (or no number) has no device factor: refused with a
// message before anything is sent.
int32_t WriteT2AdditionalFunctions(const LcdUnitForm& unit, const pcore::AdditionalFunctionsForm& form,
                                   plat::HWND owner);

class CT2AdditionalFuncDlg : public pcore::CAdditionalFuncDlg {
public:
    static plat::DialogTemplate Template();
    void ShowDeviceValues() override;
    LcdUnitForm UnitForm();

protected:
    int32_t ReadFunctions(int mode) override { return ReadT2AdditionalFunctions(mode, m_hWnd); }
    int32_t WriteFunctions(const pcore::AdditionalFunctionsForm& form) override {
        return WriteT2AdditionalFunctions(UnitForm(), form, m_hWnd);
    }
};

}  // namespace praxot2v0b
