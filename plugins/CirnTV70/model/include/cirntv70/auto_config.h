// The CirnTV70 sensor auto-configuration: the page's procedure of each
// sensor type (constant-voltage and constant-current bridge, magnetic flap,
// Pt100 / Pt1000), each a small step machine that writes the front end,
// measures the raw converter code or the bridge signal and chooses the gain
// (and, for the constant-current bridge, the excitation) itself.
#pragma once

#include <cstdint>

#include "platform/ui_types.h"
#include "plugincore/pages/sensor_config.h"
#include "praxot2v0b/sensor_pages.h"

namespace cirntv70 {

// The converter's raw code window (24 bits around mid-scale 0x800000).
inline constexpr double kRawCodeLow = 0x100000;
inline constexpr double kRawCodeHigh = 0xF00000;
// The bridge signal bounds of the constant-current procedure.
inline constexpr double kSmallSignal = 2000.0;
inline constexpr double kLargeSignal = 5500.0;
inline constexpr double kTooLargeSignal = 6000.0;
// The magnetic flap's chain resistance the procedure takes (ohm).
inline constexpr uint32_t kFlapLeastOhm = 150;
inline constexpr uint32_t kFlapMostOhm = 10000;

// The gain steps: constant voltage 1 to 7 from 16777214 / (d x 1.2) at 4,
// 8 ... 128; constant current 0 to 7 from 8388607 / (d x 1.2) at 2, 4 ...
// 128 (d the raw code's distance from mid-scale; d = 0: the highest gain).
uint8_t VoltageGainFor(uint32_t rawCode);
uint8_t CurrentGainFor(uint32_t rawCode);
// The flap's gain for the chain's resistance: above 4000 ohm 0, above 2000
// ohm 1, else 2.
uint8_t FlapGainFor(uint32_t ohm);

// A procedure's messages, each run showing at most one of those that go
// through Once.
class OnceMessages {
public:
    explicit OnceMessages(plat::HWND owner) : owner_(owner) {}
    void Once(const char* key, const char* caption, plat::UINT style);
    plat::HWND Owner() const { return owner_; }

private:
    plat::HWND owner_;
    bool shown_ = false;
};

// The procedures (worker thread). Each returns 1 when every step
// succeeded, 0 when the engineer declined or a check failed, otherwise the
// failing transaction's result.
class CConstVoltAutoConfigV1 {
public:
    explicit CConstVoltAutoConfigV1(plat::HWND owner) : messages_(owner) {}
    int32_t Run();

private:
    OnceMessages messages_;
};

class CConstCurrentAutoConfigV1 {
public:
    explicit CConstCurrentAutoConfigV1(plat::HWND owner) : messages_(owner) {}
    int32_t Run();

private:
    int32_t WriteMeasuringMode();
    int32_t WritePvUnitKpa();
    int32_t ReadSensorCodes();
    int32_t SelectGain();
    int32_t CheckBridgeSignal();

    OnceMessages messages_;
    uint32_t rawCode_ = 0;
    double firstSignal_ = 0;
    uint8_t gain_ = 0;
    uint32_t savedMode_ = 0;
    bool rawCodeOutside_ = false;
    bool signalRefused_ = false;
};

class CMagnetTurnAutoConfigV1 {
public:
    explicit CMagnetTurnAutoConfigV1(plat::HWND owner) : messages_(owner) {}
    int32_t Run(uint32_t ohm);

private:
    OnceMessages messages_;
};

// type 1 Pt100, 2 Pt1000.
int32_t AutoConfigTempSensor(plat::HWND owner, uint8_t type);

// The auto-configuration page (dialog 12056): PraxoT2V0B's page with this
// model's read (0x43 too) and procedures.
class CSnsrAutoConfigDlg : public praxot2v0b::CT2SnsrAutoConfigDlg {
public:
    int32_t RunAutoConfig() override;

protected:
    int32_t ReadSettings(int mode) override;
};

}  // namespace cirntv70
