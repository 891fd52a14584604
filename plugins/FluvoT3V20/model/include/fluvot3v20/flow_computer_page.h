// The FluvoT3V20 flow computer page (dialog 12130): the work mode, the
// medium, the design data of the primary element, the density and
// discharge-coefficient tables, the compensation switches, the cut-off
// substitutions, the steam limits, the working pressure and temperature
// sources, and the totaliser reset. Its values are the parameter blocks 0
// to 7 and 31 to 37 (maker 204 to read, 203 to write), shown and sent in
// the units the device keeps. A write sends only what differs from what the
// page last showed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"

namespace fluvot3v20 {

// The progress totals of the read (its 23 requests) and of the write (at
// most 26 steps: the work mode and its three reads, the switches, nine
// blocks, two tables of five rows and their counts).
inline constexpr int32_t kFlowComputerReadSteps = 23;
inline constexpr int32_t kFlowComputerWriteSteps = 26;

// The pause after each table write (its rows and its point count), ms;
// tests shorten it.
extern uint32_t g_FlowTableWriteWaitMs;

// What the write takes from the page, each part with whether it differs
// from what the page last showed.
struct FlowComputerForm {
    bool workModeChanged = false;
    uint8_t workMode = kDefaultWorkMode;
    // Block 34: request bytes 3 to 12 (flow unit, medium, the two sources
    // ORed, the seven switches).
    bool switchesChanged = false;
    std::array<uint8_t, 10> switchBytes{};
    struct Block {
        uint8_t group = 0;
        bool changed = false;
        std::array<float, 3> values{};
    };
    // Blocks 0 to 5, 35, 36 and 37 in this order.
    std::vector<Block> blocks;
    struct Table {
        bool changed = false;
        int32_t count = 0;
        std::array<float, 5> first{}, second{};
    };
    Table density, discharge;

    static constexpr uint8_t kDefaultWorkMode = 1;
};

// The read: blocks 0 to 7 (the tables row by row), 31 (then the unit
// lists of the work mode), 32 to 37; mode 1 only the blocks with a stale
// variable, mode 2 all. The first failure ends it with "send_failed".
int32_t ReadFlowComputer(int mode, plat::HWND owner);
// The write of what the form marks changed: block 31 then HART 1, 14 and
// 15; block 34; blocks 0 to 5, 35 to 37; each table's rows then its count
// and a pause. The first failure ends it with "send_failed".
int32_t WriteFlowComputer(const FlowComputerForm& form, plat::HWND owner);
// 203 for block 34: the guard, 34, the ten bytes and seven zeros.
int32_t WriteSwitchBlock(const std::array<uint8_t, 10>& bytes);
// The totaliser reset (143 with the guard) after its checks: only in flow
// mode (the device's value) and after the operator's yes; it waits for any
// page operation and holds the line meanwhile. 1 reset, 0 not.
int32_t ResetTotaliser(plat::HWND owner);

class CMultiParametersDlg : public pcore::SettingsPage {
public:
    static constexpr int kDialogId = 12130;
    static constexpr int kIdRead = 3030;
    static constexpr int kIdWrite = 3001;
    static constexpr int kIdResetTotal = 19044;
    static constexpr int kIdFlowUnit = 15010;
    static constexpr int kIdDensityPoints = 15011;
    static constexpr int kIdDischargePoints = 2017;
    // Work-mode radios by mode code 0 to 3, medium radios by medium code 0 to 4.
    static constexpr std::array<int, 4> kWorkModeRadios = {25009, 25000, 25001, 25002};
    static constexpr std::array<int, 5> kMediumRadios = {25010, 25011, 25012, 25014, 25013};
    static constexpr int kIdPressureAuto = 13010, kIdPressureManual = 13011;
    static constexpr int kIdTemperatureAuto = 25019, kIdTemperatureManual = 25015;
    // The switches in the order of block 34's bytes 6 to 12.
    static constexpr std::array<int, 7> kSwitchIds = {19073, 13002, 13003, 13004, 13007, 13005, 13006};
    static constexpr std::array<int, 5> kDensityTemperatureIds = {19012, 19013, 19014, 19083, 17017};
    static constexpr std::array<int, 5> kDensityFactorIds = {17018, 17019, 17020, 17021, 19021};
    static constexpr std::array<int, 5> kDischargeDpIds = {18385, 18386, 19022, 19023, 19024};
    static constexpr std::array<int, 5> kDischargeCoefficientIds = {19025, 19026, 19027, 19028, 19029};

    CMultiParametersDlg() : SettingsPage(kDialogId) {}
    static plat::DialogTemplate Template();

    int ReadButtonId() const override { return kIdRead; }
    int WriteButtonId() const override { return kIdWrite; }
    bool IsSettingCombo(int id) const override { return id == kIdFlowUnit; }

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void ShowDeviceValues() override;

    // The code of the checked work-mode radio (none: 1) and medium radio
    // (none: 0).
    int32_t CheckedWorkMode() const;
    int32_t CheckedMedium() const;
    // What the write takes from the page now (any thread).
    FlowComputerForm Form();

protected:
    int32_t ReadSettings(int mode) override { return ReadFlowComputer(mode, m_hWnd); }
    int32_t WriteSettings() override { return WriteFlowComputer(Form(), m_hWnd); }

private:
    // Liquid: compressibility and expansion off and unchecked, the density
    // table on; other media the reverse.
    void EnableMediumControls(bool liquid);
    // The ten edits of a table on when its combo's chosen code is not 0.
    void EnableTableRows(const pcore::CDDLComboBox& combo, bool density);
    // The enabling the device values call for: write protection first, then
    // the medium, table and totaliser rules on an unprotected device.
    void ApplyEnabling(bool writeProtected);
    bool Checked(int id) const;

    // What the page last showed.
    int32_t shownWorkMode_ = -1;
    int32_t shownMedium_ = -1;
    int32_t shownPressureSource_ = 0;
    int32_t shownTemperatureSource_ = 0;
    std::array<uint32_t, 7> shownSwitches_{};

    // Blocks 1, 0, 2, 3, 4, 5 and 35 to 37 edits by id (see the .cpp).
    std::array<pcore::CDDLEdit, 20> values_;
    std::array<pcore::CDDLEdit, 5> densityTemperature_, densityFactor_, dischargeDp_, dischargeCoefficient_;
    pcore::CDDLComboBox densityPoints_, dischargePoints_, flowUnit_;
};

}  // namespace fluvot3v20
