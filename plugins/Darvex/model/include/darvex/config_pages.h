// The meter type page and the configuration page of the level gauge and of
// the temperature meter. The two configuration pages are one class: what
// differs (rows, tables, writes, whether a unit change converts the range)
// is a ConfigForm.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "darvex/controls.h"
#include "darvex/page.h"

namespace darvex {

inline constexpr int kIdMeterTypeCombo = 1021;
inline constexpr int kIdMeterTypeText = 12009;
inline constexpr int kIdWiringCombo = 1022;
inline constexpr int kIdUnitCombo = 1021;
inline constexpr int kIdLowerEdit = 1001;
inline constexpr int kIdUpperEdit = 1002;
inline constexpr int kIdDampingEdit = 1003;
inline constexpr int kIdDisplayCombo = 1032;
inline constexpr int kIdMinLevelEdit = 1004;
inline constexpr int kIdCutModeCombo = 1094;
inline constexpr int kIdCutValueEdit = 1018;
inline constexpr int kIdAlarmCombo = 1095;
inline constexpr int kIdLowerUnitText = 1078;
inline constexpr int kIdUpperUnitText = 1081;

inline constexpr const char* kUnitWriteFailed = "错误: 变送器量程单位写入失败!";
inline constexpr const char* kRangeWriteFailed = "错误: 变送器量程上下限写入失败!";
inline constexpr const char* kReadFailedKey = "Dremol_CONFIG_S0";
inline constexpr const char* kWriteFailedKey = "Dremol_CONFIG_S1";

class CMeterTypeDlg : public DarvexPage {
public:
    static constexpr int kDialogId = 12036;
    CMeterTypeDlg() : DarvexPage(kDialogId) {}
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    int ReadButtonId() const override { return kIdReadButton; }
    int WriteButtonId() const override { return kIdWriteButton; }
    const char* InputMessageKey() const override { return kWriteFailedKey; }

    int32_t ReadSettings();
    int32_t WriteSettings();

protected:
    void InitControls() override;
    void ShowDeviceValues() override;

private:
    CDDLComboBox type_;
};

enum class RowKind { Heading, Text, Combo, Edit };
// How a row's control goes into a write: its code, its selection position
// (16 bits each) or its number (a float).
enum class WriteAs { None, Code, Position, Float };

struct ConfigRow {
    RowKind kind;
    int id;              // the control (a heading: 0)
    const char* label;   // fixed text
    int labelId;         // the label's number
    std::span<const EnumEntry> table;
    uint16_t reg;        // the register the row shows
    WriteAs writeAs;
    int unitId;          // the unit text beside the control (0: none)
    const char* unit;
    bool unitHidden;     // the unit text shows with the page content
};

// One write: the rows' values in this order from reg on, when one of them
// changed. reg 0: the wiring register of the stored meter type.
struct WriteStep {
    uint16_t reg;
    std::array<int, 2> ids;
};

struct ConfigForm {
    int dialogId;
    const char* title;
    std::span<const ConfigRow> rows;
    std::span<const WriteStep> writes;
    std::span<const EnumEntry> unitTable;
    // A unit change converts the shown range into the new unit and writes
    // it after the unit.
    bool unitChangeConvertsRange;
};

const ConfigForm& LevelConfigForm();
const ConfigForm& TempConfigForm();

// The wiring register by meter type: 0x2057 for the level gauge (0), else
// 0x2028.
uint16_t WiringRegister();

class CConfigDlg : public DarvexPage {
public:
    explicit CConfigDlg(const ConfigForm& form) : DarvexPage(form.dialogId), form_(form) {}
    static plat::DialogTemplate Template(const ConfigForm& form);

    pcore::OperationResult RunOperation(int32_t operation) override;
    int ReadButtonId() const override { return kIdReadButton; }
    int WriteButtonId() const override { return kIdWriteButton; }
    const char* InputMessageKey() const override { return kWriteFailedKey; }
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;

    int32_t ReadSettings();
    int32_t WriteSettings();
    int32_t WriteRangeUnit();

protected:
    void InitControls() override;
    void ShowDeviceValues() override;

private:
    const ConfigRow* Row(int id) const;
    bool Changed(int id);
    const ConfigForm& form_;
    std::map<int, CDDLComboBox> combos_;
    std::map<int, CDDLEdit> edits_;
};

class CLevelConfigDlg : public CConfigDlg {
public:
    static constexpr int kDialogId = 12055;
    CLevelConfigDlg() : CConfigDlg(LevelConfigForm()) {}
};

class CTempConfigDlg : public CConfigDlg {
public:
    static constexpr int kDialogId = 12038;
    CTempConfigDlg() : CConfigDlg(TempConfigForm()) {}
};

// The read of the configuration pages: 8 bytes from 0x202C, 12 from
// 0x2052, 6 from 0x2028, 14 from 0x2003.
int32_t ReadConfigBlocks(Routine& routine);

}  // namespace darvex
