// The OmbekVA5 sensor pages: PraxoT2PVA5's manual and auto-configuration
// pages on five sensor types (no ceramic sensor), with this model's fixed
// gain lists, the excitation current shown only, wiring pictures in
// English in every language but Chinese on both pages, and this model's
// writes and procedures: the bridge procedures measure the raw converter
// code of device variable 5 at amplification 2 and choose the gain from
// its distance to mid-scale; the magnetic flap's gain follows the chain's
// total resistance.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/page_base.h"
#include "plugincore/pages/sensor_config.h"
#include "platform/ui_dialog.h"
#include "praxot2v0b/sensor_pages.h"

namespace ombekva5 {

// The gain lists of the manual page by sensor type.
std::span<const pcore::EnumEntry> GainListOf(pcore::SensorKind kind);

// The raw converter code: valid from 0x100000 to 0xF00000; its distance
// from mid-scale (0x800000).
bool ValidRawCode(uint32_t code);
uint32_t RawDistance(uint32_t code);
// The bridge procedures' gain code for a raw code (1 to 7; mid-scale, where
// the ratio has no bound, gives 7): constant voltage 16777214 / (1.2 d),
// constant current 2 x 8388607 / (1.5 d).
uint8_t VoltageGainCode(uint32_t code);
uint8_t CurrentGainCode(uint32_t code);
// The magnetic flap's gain code for the chain's total resistance.
uint8_t FlapGainCode(float ohm);
inline constexpr float kFlapMaxOhm = 11000.0f;

// The procedures (worker thread); each asks first and reports its outcome.
int32_t AutoConfigConstVoltage(plat::HWND owner);
int32_t AutoConfigConstCurrent(plat::HWND owner);
int32_t AutoConfigMagnetFlap(plat::HWND owner, float ohm);

// The manual page's writes of the pressure bridges and the flap.
struct BridgeWrite {
    pcore::SensorKind kind;
    bool gainSelected;
    uint8_t gainCode;
    uint8_t tempSensorCode;
    uint8_t excitationCode;  // the flap's, from the shown current
};
int32_t WriteBridgeConfig(const BridgeWrite& w, plat::HWND owner);

const pcore::SensorFrontEnd& ManualFrontEnd();
const pcore::SensorFrontEnd& AutoFrontEnd();

class CSnsrManuConfigDlg : public praxot2v0b::CT2SnsrManuConfigDlg {
public:
    CSnsrManuConfigDlg();
    static plat::DialogTemplate Template();

protected:
    void OnKindShown(pcore::SensorKind kind) override;
    int32_t WriteSettings() override;
};

class CSnsrAutoConfigDlg : public praxot2v0b::CT2SnsrAutoConfigDlg {
public:
    CSnsrAutoConfigDlg() : CT2SnsrAutoConfigDlg(AutoFrontEnd(), true) {}
    static plat::DialogTemplate Template();
    int32_t RunAutoConfig() override;
};

pcore::PageBase* NewManualSensorPage(int);
pcore::PageBase* NewAutoSensorPage(int);

}  // namespace ombekva5
