// The range settings: the sensor's serial number and limits, and the range
// unit and values that map to 4 and 20 mA.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "marbolt/maker_values.h"
#include "platform/ui_types.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

inline constexpr uint32_t kMaxSensorSerial = 16777215;  // three bytes

struct RangeSettingsForm {
    bool serialChanged = false;
    uint32_t serial = 0;  // the typed number (may be out of range)
    ValueField lowerSensorLimit;
    ValueField upperSensorLimit;
    ChoiceField rangeUnit;  // only its code is used
    ValueField lowerRange;
    ValueField upperRange;
};

// How a model writes the sensor limits: the guard pair opening command
// 132, and the unit the typed limits are in (the sensor-limit unit of HART
// 14, or the range unit of HART 15).
struct SensorLimitWrite {
    std::array<uint8_t, 2> guard = marbolt::maker::kGuard240;
    bool inRangeUnit = false;
    // False: the model's write leaves the sensor limits alone (no 132).
    bool writes = true;
    // The progress steps the write announces; 0: those of what changed.
    int32_t announcedSteps = 0;
};

// The two sensor limits as command 132 carries them (kPa, or the unit the
// model's device keeps them in).
struct SensorLimitPair {
    float upper = 0.0f;
    float lower = 0.0f;
};

// A model's conversion of a limit from the unit it is shown in to the
// unit command 132 carries.
using SensorLimitConversion = std::function<float(double shown)>;

// The limits to send: a changed one converted from the number typed; an
// unchanged one as the device took it in this plug-in's last limit write
// when it still reports the same number in the same unit (and the
// conversion still gives the same for it), else the number shown
// converted. The device reports its limits only in the shown unit, and its
// conversion need not be the model's: a limit converted there and back
// again moves a little with each write.
SensorLimitPair SensorLimitsToSend(uint8_t shownUnit, const ValueField& upper, const ValueField& lower,
                                   const SensorLimitConversion& toDevice);
// After a limit write the device took (sent) and the read of its limits
// that followed (shown in shownUnit): what an unchanged limit that still
// reads so goes back as.
void RememberTakenSensorLimits(SensorLimitPair sent, uint8_t shownUnit, float shownUpper, float shownLower,
                               const SensorLimitConversion& toDevice);
// Forgets them (a test's fresh start).
void ForgetTakenSensorLimits();

// Worker routines (owner gets the messages); each returns 1 or 0.
int32_t ReadRangeSettings(int mode, plat::HWND owner);
int32_t WriteRangeSettings(const RangeSettingsForm& form, plat::HWND owner, const SensorLimitWrite& limits = {});

}  // namespace pcore

#include "plugincore/pages/settings_page.h"

namespace pcore {

// The range page (dialog 12029).
class CRerangeDlg : public SettingsPage {
public:
    static constexpr int kDialogId = 12029;
    static constexpr int kIdSerial = 15004;
    static constexpr int kIdLimitUnit = 15005;
    static constexpr int kIdLowerLimit = 15006;
    static constexpr int kIdUpperLimit = 2013;
    static constexpr int kIdRangeUnit = 15010;
    static constexpr int kIdLowerRange = 2015;
    static constexpr int kIdUpperRange = 15015;

    // units: the range unit list (empty: the shared pressure and
    // temperature list); upperRangeId: the model's number of the upper
    // range value's edit.
    explicit CRerangeDlg(SensorLimitWrite limits = {}, DictLabelForm texts = {},
                         std::span<const EnumEntry> units = {}, int upperRangeId = kIdUpperRange)
        : SettingsPage(kDialogId), limits_(limits), texts_(texts), units_(units), upperRangeId_(upperRangeId) {}
    static plat::DialogTemplate Template() { return Template(false); }
    // limitsReadOnly: the sensor limits are shown only (a model whose
    // device reports them by its sensor type).
    static plat::DialogTemplate Template(bool limitsReadOnly, int upperRangeId = kIdUpperRange);

    plat::BOOL OnInitDialog() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    RangeSettingsForm Form();
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    CDDLComboBox* UnitCombo() override { return &rangeUnit_; }

    // A model's form of the page reads and shows them its own way.
    const SensorLimitWrite limits_;
    const DictLabelForm texts_;
    const std::span<const EnumEntry> units_;
    const int upperRangeId_;
    CDDLEdit serial_, limitUnit_, lowerLimit_, upperLimit_, lowerRange_, upperRange_;
    CDDLComboBox rangeUnit_;
    CMyButton write_;
};

}  // namespace pcore
