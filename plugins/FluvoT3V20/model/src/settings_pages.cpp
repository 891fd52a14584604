/*
 * Reads, writes and lays out the range page and the basic settings page. Each page has a read
 * routine that fills the shared device data, a write routine that sends the changed fields of a
 * form, and a dialog that converts between that data and its controls. The work mode links the two
 * pages: it selects the list of units for the process variable, so the unit tables are bound again
 * whenever it is read or written and before a unit list is shown. The routines treat 1 as success
 * and stop early on other results, except where a comment says otherwise.
 */
#include "fluvot3v20/settings_pages.h"

#include <cmath>
#include <optional>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "fluvot3v20/unit_conversion.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot4/maker_operations.h"
#include "plugincore/enum_tables.h"

namespace fluvot3v20 {

using namespace pcore;

// Fills the list from the current work mode and binds the unit tables to the same mode, so the
// entries offered and the unit texts formatted elsewhere agree. Filling discards the earlier
// content, so callers select the device's unit afterwards.
void FillPvUnitCombo(CDDLComboBox& combo) {
    FluvoT3V20DeviceData& d = Data();
    FillCombo(combo, UnitListFor(d.WorkMode.UInt()));
    BindPvUnitTables(d);
}

// ---------------------------------------------------------------------------
// Range

int32_t ReadFluvoRange(int mode, plat::HWND owner) {
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(3, owner, [&]() -> int32_t {
        // The work mode comes before the range because the units read with the range are
        // interpreted through tables it selects. A full read fetches it even when the stored value
        // is still fresh.
        if (d.WorkMode.IsStale() || mode == kReadAll) {
            if (const int32_t r = ReadParameterBlock(block::kWorkMode); r != 1) return r;
            BindPvUnitTables(d);
            CallHost(marbolt::HostStepProgress);
        }
        const std::vector<ReadStep> list = {
            {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
            {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
        };
        return RunReadList(mode, list);
    });
}

int32_t WriteFluvoRange(const FluvoRangeForm& f, plat::HWND owner) {
    // Checked before anything is sent, so a serial number that is too large leaves the device
    // unchanged, including the other edited fields.
    if (f.serialChanged && f.serial > kMaxSensorSerial) {
        DictMessageBox("RANGE_DLG_MSG_S0", "error", owner, kErrorBox);
        return 0;
    }
    const bool limits = f.lowerSensorLimit.changed || f.upperSensorLimit.changed;
    const bool range = f.lowerRange.changed || f.upperRange.changed;
    // Each flag adds 0 or 1, and the two limits count as one write, as do the two range ends. A
    // new work mode plus a new lower range makes 2 writes, and with the three reads at the end the
    // routine gets 5 steps.
    const int32_t writes = f.workMode.changed + f.serialChanged + limits + range;
    if (writes == 0) return 1;  // nothing sent, no progress
    return RunReportedRoutine(writes + 3, owner, [&]() -> int32_t {
        FluvoT3V20DeviceData& d = Data();
        // A work mode the device did not take fails the write, but the
        // writes after it still go out.
        int32_t workMode = 1;
        if (f.workMode.changed) {
            workMode = WriteParameterBlock(block::kWorkMode, static_cast<uint8_t>(f.workMode.code));
            CallHost(marbolt::HostStepProgress);
            if (workMode == 1) BindPvUnitTables(d);
        }
        if (f.serialChanged) {
            const uint32_t s = f.serial;
            HartRequest q;
            // The serial number goes out as three bytes, highest first: 0x012345 is sent as 01,
            // 23, 45. Bits above the lowest 24 would be lost.
            q.Byte(static_cast<uint8_t>(s >> 16)).Byte(static_cast<uint8_t>(s >> 8)).Byte(static_cast<uint8_t>(s));
            if (const int32_t r = RunPageStep(49, q); r != 1) return r;
        }
        // The limits are typed in the unit the page shows beside them.
        const auto toKpa = [&](uint8_t unit) {
            return [unit](double shown) { return ConvertFromDisplayUnit(shown, unit); };
        };
        // Keeps what was sent until after the read-back below. It stays empty when no limit was
        // changed.
        std::optional<SensorLimitPair> sent;
        if (limits) {
            const auto unit = static_cast<uint8_t>(d.SensorLimitsUnit.UInt());
            // The request carries both limits even when only one was edited, upper before lower
            // and in kPa, whatever unit the page shows.
            sent = SensorLimitsToSend(unit, f.upperSensorLimit, f.lowerSensorLimit, toKpa(unit));
            HartRequest q;
            q.Bytes(kMakerGuard).Byte(0).Byte(0).Byte(kUnitKpa).Float(sent->upper).Float(sent->lower);
            if (const int32_t r = RunPageStep(kCmdSensorLimits, q); r != 1) return r;
        }
        if (range) {
            HartRequest q;
            // Unit and both ends travel together, so the form must hold a usable value for an end
            // the user did not touch.
            q.Byte(static_cast<uint8_t>(f.rangeUnit.code)).Float(f.upperRange.value).Float(f.lowerRange.value);
            if (const int32_t r = RunPageStep(35, q); r != 1) return r;
        }
        // Reads back what the device now holds, so the shared data and the page show its values
        // and not the typed ones. As in ReadFluvoRange, 14 brings the sensor limits and 15 the
        // range.
        for (uint8_t c : {1, 14, 15})
            if (const int32_t r = RunPageStep(c); r != 1) return r;
        if (sent) {
            // Fetched again because the read-back has just refreshed the limits, and possibly
            // their unit. What was sent is then set against what the device reports, using the
            // unit that belongs to those reported values.
            const auto unit = static_cast<uint8_t>(d.SensorLimitsUnit.UInt());
            RememberTakenSensorLimits(*sent, unit, d.UpperSensorLimit.Float(), d.LowerSensorLimit.Float(), toKpa(unit));
        }
        // The work mode result held back above is reported only now. A refused work mode thus
        // makes the whole write fail although the later writes and reads succeeded.
        return workMode;
    });
}

namespace {

constexpr DictLabel kRangeLabels[] = {
    {3017, "RANGE_DLG_WORKMODE", true},
    {15027, "RANGE_DLG_WORKMODE_NOTE", false},
};

}  // namespace

// Gives the base page the same kMakerGuard that WriteFluvoRange puts in front of its sensor limits
// request.
CFluvoRerangeDlg::CFluvoRerangeDlg() : CRerangeDlg(SensorLimitWrite{kMakerGuard, false}, DictLabelForm{{}, kRangeLabels}) {}

plat::DialogTemplate CFluvoRerangeDlg::Template() {
    plat::DialogTemplate t = CRerangeDlg::Template(false);
    // The work mode below the output range; the buttons move down.
    for (plat::ControlTemplate& c : t.controls)
        if (c.id == kIdReadButton || c.id == kIdWriteButton) c.y += 44;
    // The box ends at 198 + 40 = 238. Together with a gap of 4 that explains the 44 units by which
    // the buttons move and the dialog grows; a taller box needs all three changed.
    t.controls.push_back(plat::GroupBox("", plat::IDC_STATIC, 12, 198, 396, 40));
    t.controls.push_back(plat::LText("工作模式:", 3017, 24, 210, 104, 10));
    // As wide as the range unit above it: "Differential pressure" shows whole.
    t.controls.push_back(plat::ComboBox(kIdWorkMode, 130, 208, 120, 80, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    t.controls.push_back(plat::LText("注：可设置为流量、差压、压力、温度.", 15027, 24, 224, 380, 10));
    t.cy += 44;
    return t;
}

plat::BOOL CFluvoRerangeDlg::OnInitDialog() {
    CRerangeDlg::OnInitDialog();
    // The list is attached to its control before it is filled, and only after the base class has
    // set up the dialog.
    workMode_.SubclassDlgItem(kIdWorkMode, m_hWnd);
    FillCombo(workMode_, g_WorkModes);
    return plat::TRUE;
}

FluvoRangeForm CFluvoRerangeDlg::FluvoForm() {
    FluvoRangeForm f;
    // Copies the part shared with the base page into the larger form; the work mode is the one
    // field added here.
    static_cast<RangeSettingsForm&>(f) = Form();
    f.workMode = ChoiceOf(workMode_);
    return f;
}

void CFluvoRerangeDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    workMode_.SelectByCode(d.WorkMode.Int());
    // Must come before SelectDeviceCode below, since refilling the list would drop the selection.
    // It also binds the unit tables before the limit unit is turned into text.
    FillPvUnitCombo(rangeUnit_);
    serial_.SetUIntText(d.SensorSerialNumber.UInt());
    limitUnit_.SetText(d.SensorLimitsUnit.FormatText());
    ShowValue(lowerLimit_, d.LowerSensorLimit.Float(), -1);
    ShowValue(upperLimit_, d.UpperSensorLimit.Float(), -1);
    ShowValue(lowerRange_, d.LowerRangeValue.Float(), -1);
    ShowValue(upperRange_, d.UpperRangeValue.Float(), -1);
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    EnableControlsByWriteProtect(m_hWnd);
}

// ---------------------------------------------------------------------------
// Basic settings

int32_t ReadFluvoBasicSettings(int mode, plat::HWND owner) {
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(8, owner, [&]() -> int32_t {
        // The first entry covers the fields shared with the range page, the other two the fault
        // current and the display lines.
        const std::vector<ReadStep> list = {
            {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                      &d.Damping}},
            {162, {}, {&d.FaultCurrentDirection}},
            {164, {}, {&d.LcdVariable1, &d.LcdVariable2}},
        };
        if (const int32_t r = RunReadList(mode, list); r != 1) return r;
        // The session state is fetched only on a full read.
        if (mode == kReadAll) {
            if (const int32_t r = ReadMakerSessionState(); r != 1) return r;
            CallHost(marbolt::HostStepProgress);
        }
        // Outside a full read this step is needed only when one of the two values is stale.
        // Testing both matters, since either can be out of date on its own.
        if (mode == kReadAll || d.TrimDirectionFlags.IsStale() || d.CutoffValue.IsStale()) {
            if (const int32_t r = praxot4::ReadMakerSub0A(); r != 1) return r;
            CallHost(marbolt::HostStepProgress);
        }
        return 1;
    });
}

int32_t WriteFluvoBasicSettings(const BasicSettingsFields& f, plat::HWND owner) {
    // The cutoff is checked before the sequence begins, so an unacceptable value stops the write
    // before any other setting is sent.
    if (CheckCutoffValue(f, owner) != 1) return 0;
    BasicSettingsWriteSteps steps;
    steps.cutoff = [&]() -> int32_t {
        // An unchanged cutoff reports success without sending anything, so that
        // WriteBasicSettingsSequence does not take it for a failure.
        if (!f.cutoffValue.changed) return 1;
        const HartRequest q = MakerRequestFrame::WriteFloats(
            praxot4::kSubCutoff, 0, 0, kUnitPercent, {static_cast<float>(f.cutoffValue.value), 0.0f, 0.0f}, 1);
        // Reduces any failure code to 0, so the sequence sees only 1 or 0 from this step.
        return RunPageStep(kCmdMakerWrite, q) == 1 ? 1 : 0;
    };
    return RunReportedRoutine(11, owner, [&] { return WriteBasicSettingsSequence(f, owner, steps); });
}

namespace {

// The ids tie these dictionary keys to the controls Template creates, so a label's id has to be
// changed in both places.
constexpr DictLabel kBasicLabels[] = {
    {kIdPageTitle, "BASIC_DLG_TITLE", true},         {3008, "BASIC_DLG_STATIC_S0", true},
    {15023, "state", true},                           {3010, "BASIC_DLG_STATIC_S16", true},
    {17078, "BASIC_DLG_STATIC_S17", true},            {15025, "BASIC_DLG_STATIC_S19", true},
    {15026, "BASIC_DLG_STATIC_S18", true},            {3011, "BASIC_DLG_STATIC_S20", true},
    {17084, "BASIC_DLG_STATIC_S6", true},             {17087, "BASIC_DLG_STATIC_S7", true},
    {17089, "BASIC_DLG_STATIC_S9", true},             {18238, "note", true},
    {18221, "BASIC_DLG_SATURATION_LOW", false},       {18255, "BASIC_DLG_SATURATION_HIGH", false},
    {3012, "BASIC_DLG_STATIC_S23", true},             {17081, "BASIC_DLG_LINE1", true},
    {17083, "BASIC_DLG_LINE2", true},                 {3013, "BASIC_DLG_STATIC_S28", true},
    {17090, "BASIC_DLG_CUTOFF_VALUE", true},          {18223, "BASIC_DLG_STATIC_S31", false},
    {3014, "BASIC_DLG_STATIC_S1", true},              {CBasicSetDlg::kIdBackup, "BASIC_DLG_BTN_S0", false},
    {18225, "BASIC_DLG_MSG_S0", false},               {18220, "BASIC_DLG_STATIC_S2", true},
    {CBasicSetDlg::kIdRestore, "BASIC_DLG_BTN_S1", false}, {18224, "BASIC_DLG_MSG_S1", false},
    {kIdReadButton, "read", false},                   {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false},      {kIdReenterButton, "resend", false},
};

// Label widths follow from these positions: 100 - 14 - 2 = 84 on the left and 318 - 224 - 2 = 92
// on the right. The left lists end at 100 + 116 = 216, just short of the right column at 224.
constexpr int kLeftLabel = 14, kLeftControl = 100, kLeftUnit = 172;
constexpr int kRightLabel = 224, kRightControl = 318;
// The lists are wider than the edits: their longest entries show whole,
// the left ones ending before the right column.
constexpr int kControlWidth = 70, kRightWidth = 96, kNoteWidth = 190, kComboWidth = 116;

}  // namespace

// The backup request gets the guard of this model in place of whatever the base form holds.
CFluvoBasicSetDlg::CFluvoBasicSetDlg() { backupForm_.backupGuard = kMakerGuard; }

plat::DialogTemplate CFluvoBasicSetDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    // Headings start 4 units left of the given x, so the rows below them look indented.
    const auto heading = [&](int id, const char* text, int x, int y) {
        b.push_back(plat::LText(text, id, x - 4, y, 110, 10));
    };
    const auto row = [&](int labelId, const char* label, int x, int controlX, int y) {
        b.push_back(plat::LText(label, labelId, x, y + 2, controlX - x - 2, 10));
    };
    const auto combo = [&](int labelId, const char* label, int id, int x, int cx, int y) {
        // The control column follows from the label column: any x other than kLeftLabel is treated
        // as the right one.
        const int controlX = x == kLeftLabel ? kLeftControl : kRightControl;
        row(labelId, label, x, controlX, y);
        b.push_back(plat::ComboBox(id, controlX, y, cx, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    // Edits of this kind exist in the left column only. The cutoff field on the right is therefore
    // built by hand below, with its unit text on a line of its own.
    const auto edit = [&](int labelId, const char* label, int id, int y, const char* unit, int unitId) {
        row(labelId, label, kLeftLabel, kLeftControl, y);
        b.push_back(plat::EditText(id, kLeftControl, y, kControlWidth, 12));
        b.push_back(plat::LText(unit, unitId, kLeftUnit, y + 2, 46, 10));
    };
    heading(3008, "写保护设置:", kLeftLabel, 22);
    combo(15023, "设置写保护:", 2017, kLeftLabel, kComboWidth, 33);
    heading(3010, "量程设置:", kLeftLabel, 50);
    combo(17078, "量程单位:", kIdRangeUnit, kLeftLabel, kComboWidth, 61);
    edit(15025, "量程下限:", 15004, 74, "=  4 mA", 18226);
    edit(15026, "量程上限:", 15005, 87, "=  20 mA", 18227);
    heading(3011, "输出设置:", kLeftLabel, 104);
    edit(17084, "阻尼:", 15006, 115, "s", plat::IDC_STATIC);
    combo(17087, "电流输出特性:", kIdTransferFunction, kLeftLabel, kComboWidth, 128);
    combo(17089, "故障电流输出:", 19100, kLeftLabel, kComboWidth, 141);
    b.push_back(plat::LText("注:", 18238, kLeftLabel - 4, 158, 60, 10));
    b.push_back(plat::LText("1, 饱和下限电流: 3.80 mA.", 18221, kLeftLabel, 169, kNoteWidth, 10));
    b.push_back(plat::LText("2, 饱和上限电流: 20.5 mA.", 18255, kLeftLabel, 180, kNoteWidth, 10));
    b.push_back(plat::PushButton("读取", kIdReadButton, kLeftControl, 244, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kLeftControl + 50, 244, 44, 14));

    heading(3012, "液晶显示:", kRightLabel, 22);
    combo(17081, "第1行显示:", 19092, kRightLabel, kComboWidth, 33);
    combo(17083, "第2行显示:", 19094, kRightLabel, kComboWidth, 46);
    heading(3013, "小信号切除:", kRightLabel, 63);
    row(17090, "切除值:", kRightLabel, kRightControl, 74);
    b.push_back(plat::EditText(2013, kRightControl, 74, kRightWidth, 12));
    b.push_back(plat::LText("% (范围: 0~20%)", 18223, kRightControl, 88, kRightWidth, 10));
    heading(3014, "数据备份:", kRightLabel, 104);
    b.push_back(plat::PushButton("数据备份", kIdBackup, kRightControl, 102, 60, 14));
    b.push_back(plat::LText("注: 备份按键可修改的所有参数.", 18225, kRightLabel, 119, kNoteWidth, 22));
    heading(18220, "数据恢复:", kRightLabel, 144);
    b.push_back(plat::PushButton("数据恢复", kIdRestore, kRightControl, 142, 60, 14));
    b.push_back(plat::LText("注: 恢复到最后一次数据备份状态. 输入阻尼3917.0也可数据恢复.", 18224, kRightLabel, 159,
                            kNoteWidth, 22));
    // The width is derived from the right column, 318 + 116 + 6 = 440, so widening the lists also
    // widens the page.
    return PageTemplate(kDialogId, kRightControl + kComboWidth + 6, 270, "基本设置:", std::move(b));
}

plat::BOOL CFluvoBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kBasicLabels);
    // The shared controls are attached before the two display lists are filled through lcd_.
    AttachSharedControls(Data(), {});
    FillCombo(lcd_[0], g_DisplaySources);
    FillCombo(lcd_[2], g_DisplayTotals);
    return plat::TRUE;
}

// Names the display, fault current and transfer function lists. The write protect list 2017 and
// the range unit list answer false here.
bool CFluvoBasicSetDlg::IsSettingCombo(int id) const { return id == 19092 || id == 19094 || id == 19100 || id == kIdTransferFunction; }

BasicSettingsFields CFluvoBasicSetDlg::Form() {
    BasicSettingsFields f;
    FillSharedFields(f);
    return f;
}

void CFluvoBasicSetDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    // As on the range page, the unit list is rebuilt for the current work mode before the values
    // are shown, so the device's unit can be found in it.
    FillPvUnitCombo(rangeUnit_);
    ShowSharedValues(d);
    EnableControlsByWriteProtect(m_hWnd);
}

}  // namespace fluvot3v20
