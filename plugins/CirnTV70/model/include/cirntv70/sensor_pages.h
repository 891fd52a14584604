// The CirnTV70 sensor front end on screen: the manual configuration page
// with its four parameter sub-pages (constant-current bridge, constant-
// voltage bridge, ceramic capacitive sensor, magnetic flap) and the read
// of the front end both sensor pages share.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/pages/sensor_config.h"

namespace cirntv70 {

// Maker 201 with sub-command 0x43 and the rate (the request of the other
// front-end writes).
int32_t WriteMakerSub43(uint8_t rate);
// Maker 202 with sub-command 0x43.
int32_t ReadMakerSub43();

// HART 15 when the write protection is stale, then sub-commands 0x40 to
// 0x44 (mode 1: those stale); six steps; "send_failed" on failure.
int32_t ReadFrontEnd(int mode, plat::HWND owner);

// The sensor pages' front end: PraxoT2V0B's six sensor types and pictures.
const pcore::SensorFrontEnd& SensorFrontEnd();

// One parameter sub-page of the manual page: its lists as the device's
// values fill them, their consistency, the rate hint and the check before
// a write. It sends nothing itself.
class CSensorSubPage : public plat::Dialog {
public:
    static constexpr int kIdGain = 2017;
    static constexpr int kIdExcitation = 19092;
    static constexpr int kIdRate = 19093;
    static constexpr int kIdRateLabel = 3010;
    static constexpr int kIdExcitationLabel = 3011;
    static constexpr int kIdGainLabel = 3012;
    static constexpr int kIdExcitationUnit = 3013;
    static constexpr int kIdHint = 15023;

    // The combos a sub-page has, their lists and the rules it follows.
    struct Form {
        int dialogId;
        bool excitation;  // the excitation list (constant current)
        bool rate;        // the output rate and its hint
        std::span<const pcore::EnumEntry> rates;
        std::span<const pcore::EnumEntry> gains;
        bool rateSelectedFirst;   // the only rate chosen from the start
        bool followsWriteProtect; // lists off on a write-protected device
    };

    explicit CSensorSubPage(const Form& form);
    static plat::DialogTemplate Template(const Form& form);

    plat::BOOL OnInitDialog() override;
    // Shows the sub-page with the device's values (UI thread).
    virtual void ShowSensorValues();
    // 1 when every list has a selection; else the first missing one's
    // message and 0 (worker thread).
    int32_t CheckSelections();

    // The chosen entries' codes, 0 when none is chosen.
    uint8_t GainCode() const;
    uint8_t RateCode() const;
    uint8_t ExcitationCode() const;
    bool GainSelected() const { return gain_.GetCurSel() >= 0; }
    const pcore::CDDLComboBox& RateCombo() const { return rate_; }
    const pcore::CDDLComboBox& GainCombo() const { return gain_; }
    const pcore::CDDLComboBox& ExcitationCombo() const { return excitation_; }

protected:
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    // The lists that belong to an excitation code (constant current).
    void FillForExcitation(uint32_t excitationCode);
    void ApplyHint();

    const Form form_;
    pcore::CDDLComboBox gain_, excitation_, rate_;
};

// The sub-page forms.
const CSensorSubPage::Form& ConstCurrentForm();    // dialog 12130
const CSensorSubPage::Form& ConstVoltageForm();    // dialog 12132
const CSensorSubPage::Form& CeramicForm();         // dialog 12136
const CSensorSubPage::Form& MagnetForm();          // dialog 12134

// The manual sensor configuration page (dialog 12079).
class CSnsrManuConfigDlg : public pcore::SensorPage {
public:
    static constexpr int kDialogId = 12079;
    static constexpr int kIdFrame = 12088;

    CSnsrManuConfigDlg();
    static plat::DialogTemplate Template();
    // The sub-pages' templates.
    static void AddSubPageTemplates(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;

    // Operation 3: the write routine of the chosen sensor type.
    int32_t WriteSensorConfig();

    CSensorSubPage& SubPage(pcore::SensorKind kind);

protected:
    void OnKindShown(pcore::SensorKind kind) override;
    int32_t ReadSettings(int mode) override { return ReadFrontEnd(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteSensorConfig(); }

private:
    CSensorSubPage current_, voltage_, magnet_, ceramic_;
    pcore::CMyButton write_;
};

}  // namespace cirntv70
