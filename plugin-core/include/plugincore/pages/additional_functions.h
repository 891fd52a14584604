// The transmitter's additional functions: the sensor temperature's unit,
// display and correction, a custom LCD unit, the medium density for the
// level units and the pressure direction.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui_types.h"
#include "plugincore/field_checks.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

inline constexpr int kCustomUnitChars = 5;   // what the operator may type
inline constexpr int kCustomUnitBytes = 6;   // what travels (space padded)
inline constexpr uint8_t kUnitGramPerCm3 = 91;

struct AdditionalFunctionsForm {
    bool customUnitChanged = false;            // text or factor changed
    std::array<char, kCustomUnitBytes> customUnitText{};  // legacy code page, space padded
    float customUnitFactor = 0.0f;             // kPa per custom unit
    ValueField density;
    ChoiceField temperatureUnit;
    ChoiceField lcdTemperature;
    ValueField temperatureCorrection;
    ChoiceField pressureDirection;
    // The custom unit's text with its field's caption when it goes: one the
    // code page cannot carry refuses the write before anything is sent.
    std::vector<WrittenText> texts;
};

// A model's settings beyond the shared ones: read after the shared list
// (one progress step each), written after the shared writes.
struct AdditionalFunctionsExtra {
    std::vector<ReadStep> reads;
    int32_t writeSteps = 0;           // 0: nothing more to write
    std::function<int32_t()> write;   // the model's requests; 1 or the failed send's result
};

// Worker routines (owner gets the messages); each returns 1 or 0.
int32_t ReadAdditionalFunctions(int mode, plat::HWND owner, const AdditionalFunctionsExtra& extra = {});
int32_t WriteAdditionalFunctions(const AdditionalFunctionsForm& form, plat::HWND owner,
                                 const AdditionalFunctionsExtra& extra = {});

}  // namespace pcore

#include "plugincore/pages/settings_page.h"

namespace pcore {

// The settings rows a model's form of the page has beside the LCD
// temperature, the correction, the custom unit and the density.
struct AdditionalFunctionsRows {
    bool temperatureUnit = true;
    bool pressureDirection = true;
};

// The additional functions page (dialog 12119).
class CAdditionalFuncDlg : public SettingsPage {
public:
    static constexpr int kDialogId = 12119;
    static constexpr int kIdTemperatureUnit = 12058;
    static constexpr int kIdLcdTemperature = 2017;
    static constexpr int kIdCorrection = 2014;
    static constexpr int kIdCorrectionUnit = 15026;
    static constexpr int kIdCustomUnit = 15006;
    static constexpr int kIdCustomFactor = 2013;
    static constexpr int kIdDensity = 2015;
    static constexpr int kIdPressureDirection = 15010;

    CAdditionalFuncDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();
    static plat::DialogTemplate Template(const AdditionalFunctionsRows& rows);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    bool IsSettingCombo(int id) const override { return id == kIdLcdTemperature || id == kIdPressureDirection; }

    AdditionalFunctionsForm Form();
    void ShowDeviceValues() override;

protected:
    // The page's device routines; a model with other commands replaces them.
    virtual int32_t ReadFunctions(int mode) { return ReadAdditionalFunctions(mode, m_hWnd); }
    virtual int32_t WriteFunctions(const AdditionalFunctionsForm& form) {
        return WriteAdditionalFunctions(form, m_hWnd);
    }
    // A model without a sensor-temperature unit corrects in degC: the label
    // beside the correction names it in the chosen language.
    void ShowCorrectionInCelsius();

    CDDLComboBox temperatureUnit_, lcdTemperature_, pressureDirection_;
    CDDLEdit correction_, customUnit_, customFactor_, density_;
};

}  // namespace pcore
