// The level plug-ins' temperature page: the external temperature state,
// the two-point trim of the temperature sensor in ohm (each point's sensor
// value collected through the popup against its calibration value), the
// temperature offset and the sound-velocity trim. Every group is a device
// parameter of 144 / 145 with the unit bytes as the device gave them; the
// parameter codes, decimals and texts are the form's.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"

namespace pcore2 {

struct TempTrimForm {
    // Parameter codes of 144 / 145.
    uint8_t lowPoint = 65, highPoint = 66, soundVelocityState = 35, soundVelocityCoeff = 16, offset = 31,
            externalState = 37;
    // Decimals of the trim points and the offset (-1: automatic).
    int valueDecimals = 3;
    // The popup samples device variable 19 (command 33, all four slots);
    // its unit label from the variable's unit (otherwise the dictionary's
    // "unit_ohm").
    bool popupUnitFromDevice = false;
    // The column headers name the units of the low point ("%s(%s)" of the
    // header text and the unit's text).
    bool headersWithUnits = false;
    // The message of a collect before the point's calibration value.
    const char* collectNeedsCalibrationKey = "err_input_data";
};

const TempTrimForm& DefaultTempTrimForm();

// A two-point parameter write (145, 13 bytes): guard prefix, code, then
// unit and value of the sensor point and of the calibration point.
pcore::HartRequest PointParameterWrite(uint8_t code, uint8_t sensorUnit, float sensor, uint8_t calibratedUnit,
                                       float calibrated);

// A typed value of an edit: the device value while the text is the one
// shown, else the typed text as a decimal number; none when it is no
// number (nothing may then be sent).
std::optional<float> EditedValue(pcore::CDDLEdit& edit);

pcore::CollectPopupParams TempCollectParams(const TempTrimForm& form);

class CTempTrimColDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12108;
    explicit CTempTrimColDlg(const TempTrimForm& form = DefaultTempTrimForm())
        : CCollectPopup(TempCollectParams(form)) {}
    static plat::DialogTemplate Template();

protected:
    void InitDictTexts() override;
};

class CTempTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12106;
    explicit CTempTrimDlg(const TempTrimForm& form = DefaultTempTrimForm()) : PageBase(kDialogId), form_(form) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The trim, sound velocity, offset and external temperature writes,
    // each read back by its own read (the trim by the read-all).
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }

private:
    int32_t ReadSettings(int mode);
    int32_t WriteTemperatureTrim();
    int32_t WriteTemperatureOffset();
    int32_t WriteSoundVelocityTrim();
    int32_t WriteExternalTempState();
    int32_t ReadParameters(std::initializer_list<uint8_t> codes);
    int32_t RefuseInput();
    void ShowDeviceValues();
    void OnCollect(bool high);

    const TempTrimForm& form_;
    pcore::CDDLEdit lowSensor_, lowCalibrated_, highSensor_, highCalibrated_, coefficient_, offsetValue_;
    pcore::CDDLComboBox soundVelocityState_, externalState_;
    pcore::CMyButton write_;
};

}  // namespace pcore2
