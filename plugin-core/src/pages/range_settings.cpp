/*
 * Reads and writes the sensor serial number, sensor limits and output range, and runs the dialog
 * that edits them. The dialog gathers its edits into a form, and the write sends just the groups
 * that changed, reading limits and range back into g_DeviceData afterwards. Sensor limits are sent
 * in kPa but shown in another unit, so the last pair the device took is remembered under a mutex.
 * A limit the user left alone can then be sent again with exactly the same bits instead of a
 * freshly rounded number.
 */
#include "plugincore/pages/range_settings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "marbolt/maker_values.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// A sensor limit in the unit the device reports the limits in (the unit
// the page shows beside them), converted to kPa in double and rounded
// once to the float sent.
float LimitToKpa(double value) {
    // Works with whatever factor and offset are current, so GetUnitFactorFromKpa has to run for
    // the right unit beforehand. With factor 10 and offset 0, a shown 25 becomes 2.5 kPa. A zero
    // factor gives no finite number, which WriteSequence catches before sending.
    return static_cast<float>((value - g_DeviceData.ConversionOffset) / g_DeviceData.ConversionFactor);
}

// Limits are compared by bits, not by value: only the very same float counts as a match, and a NaN
// can equal itself.
uint32_t BitsOf(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// One limit of the last write the device took: the unit and number it
// reported afterwards, what the conversion made of that number, and what
// the device had been sent.
struct TakenLimit {
    uint8_t unit = 0;
    uint32_t shown = 0, converted = 0;
    float taken = 0.0f;
};

// Guards g_Taken, whose two entries are replaced or cleared together. Both are empty until a limit
// write succeeds.
std::mutex g_TakenMutex;
std::array<std::optional<TakenLimit>, 2> g_Taken;

// Sends serial number, limits and range in that order and returns 0 at the first failure. Groups
// already sent stay written in the device; nothing is rolled back.
int32_t WriteSequence(const RangeSettingsForm& f, const SensorLimitWrite& limits) {
    if (f.serialChanged) {
        const uint32_t s = f.serial;
        HartRequest q;
        // The low 24 bits go out with the highest byte first: 70000 is 0x011170 and is sent as 01
        // 11 70. Anything above them would be lost, which is why WriteRangeSettings checks the
        // range beforehand.
        q.Byte(static_cast<uint8_t>(s >> 16)).Byte(static_cast<uint8_t>(s >> 8)).Byte(static_cast<uint8_t>(s));
        if (RunPageStep(49, q) != 1) return 0;
    }
    if (limits.writes && (f.lowerSensorLimit.changed || f.upperSensorLimit.changed)) {
        // Yields the code of the unit the limits are shown in and, on the way, has the conversion
        // for it set up; the result of GetUnitFactorFromKpa itself is not needed. LimitToKpa
        // depends on this call having been made.
        const auto shownUnit = [&] {
            const HartVariable& unit = limits.inRangeUnit ? g_DeviceData.RangeUnit : g_DeviceData.SensorLimitsUnit;
            const auto code = static_cast<uint8_t>(unit.UInt());
            GetUnitFactorFromKpa(code);
            return code;
        };
        // shownUnit() is evaluated as an argument, so the conversion is in place before LimitToKpa
        // is first called.
        const SensorLimitPair kpa =
            SensorLimitsToSend(shownUnit(), f.upperSensorLimit, f.lowerSensorLimit, LimitToKpa);
        // A unit without a usable conversion (a level unit over a zero
        // density) must not send a meaningless number to the sensor.
        if (!std::isfinite(kpa.upper) || !std::isfinite(kpa.lower)) return 0;
        HartRequest q;
        // Both limits go in one request, upper first, even if only one was edited. That is why the
        // untouched one needs a careful value.
        q.Bytes(limits.guard).Byte(0).Byte(0).Byte(kUnitKpa).Float(kpa.upper).Float(kpa.lower);
        // Command 14 reads the limits back before they are remembered, since the record must hold
        // the numbers the page will show next. shownUnit() is then called again because that read
        // may have changed the unit.
        if (RunPageStep(132, q) != 1 || RunPageStep(14) != 1) return 0;
        // Taken as sent: the device answers 132 with the numbers of the request.
        RememberTakenSensorLimits(kpa, shownUnit(), g_DeviceData.UpperSensorLimit.Float(),
                                  g_DeviceData.LowerSensorLimit.Float(), LimitToKpa);
    }
    // Both ends are sent with the chosen unit and without conversion. Choosing another unit does
    // not lead here by itself; OnCommand starts a separate operation for that.
    if (f.lowerRange.changed || f.upperRange.changed) {
        HartRequest q;
        q.Byte(static_cast<uint8_t>(f.rangeUnit.code)).Float(f.upperRange.value).Float(f.lowerRange.value);
        if (RunPageStep(35, q) != 1 || RunPageStep(15) != 1) return 0;
    }
    return 1;
}

}  // namespace

// Converts an edited limit and tries to repeat an unedited one exactly. Say 10.0 kPa was taken,
// the device then reported 1.45038, and that converts to 10.00002. If the field still holds
// 1.45038 in the same unit, 10.0 is sent again, so repeated writes don't make the limit drift.
SensorLimitPair SensorLimitsToSend(uint8_t shownUnit, const ValueField& upper, const ValueField& lower,
                                   const SensorLimitConversion& toDevice) {
    const auto send = [&](const ValueField& field) {
        const float converted = toDevice(field.value);
        if (field.changed) return converted;
        // Narrowed to float because the remembered number was stored from a float; otherwise the
        // bits could not match.
        const uint32_t shown = BitsOf(static_cast<float>(field.value));
        const std::lock_guard<std::mutex> lock(g_TakenMutex);
        // Unit, shown number and converted number must all agree. The last one rules out a record
        // made under another conversion for the same unit code. Both records are tried for either
        // limit.
        for (const std::optional<TakenLimit>& t : g_Taken)
            if (t && t->unit == shownUnit && t->shown == shown && t->converted == BitsOf(converted)) return t->taken;
        return converted;
    };
    return {send(upper), send(lower)};
}

// Call it only after the device accepted the pair and the limits were read back, with the
// conversion set for shownUnit. The entries are built before locking, so toDevice never runs under
// the mutex.
void RememberTakenSensorLimits(SensorLimitPair sent, uint8_t shownUnit, float shownUpper, float shownLower,
                               const SensorLimitConversion& toDevice) {
    const auto taken = [&](float shown, float value) {
        return TakenLimit{shownUnit, BitsOf(shown), BitsOf(toDevice(shown)), value};
    };
    const TakenLimit upper = taken(shownUpper, sent.upper), lower = taken(shownLower, sent.lower);
    const std::lock_guard<std::mutex> lock(g_TakenMutex);
    g_Taken = {upper, lower};
}

// After this, unedited limits are sent as freshly converted until the next successful limit write.
void ForgetTakenSensorLimits() {
    const std::lock_guard<std::mutex> lock(g_TakenMutex);
    g_Taken = {};
}

// Two steps are announced whatever the mode, although a stale-only read may send fewer.
int32_t ReadRangeSettings(int mode, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    const std::vector<ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
    };
    return RunReportedRoutine(2, owner, [&] { return RunReadList(mode, list); });
}

// The serial number is checked before anything is sent, so a refused form leaves the device
// untouched.
int32_t WriteRangeSettings(const RangeSettingsForm& f, plat::HWND owner, const SensorLimitWrite& limitWrite) {
    if (f.serialChanged && f.serial > kMaxSensorSerial) {
        DictMessageBox("RANGE_DLG_MSG_S0", "error", owner, kErrorBox);
        return 0;
    }
    const bool limits = limitWrite.writes && (f.lowerSensorLimit.changed || f.upperSensorLimit.changed);
    const bool range = f.lowerRange.changed || f.upperRange.changed;
    // Has to follow what WriteSequence sends: serial, limits and range together make 1 + 2 + 2 = 5
    // steps, the range alone 2. A nonzero announcedSteps replaces the count.
    const int32_t steps = limitWrite.announcedSteps ? limitWrite.announcedSteps
                                                    : (f.serialChanged ? 1 : 0) + (limits ? 2 : 0) + (range ? 2 : 0);
    return RunReportedRoutine(steps, owner, [&] { return WriteSequence(f, limitWrite); });
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The page

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/page_worker.h"

namespace pcore {

namespace {

// Enough for 16777215, but 99999999 can be typed as well, so the check in WriteRangeSettings is
// still needed.
constexpr int kSerialDigits = 8;

constexpr DictLabel kLabels[] = {
    {kIdReadButton, "read", false},          {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
    {kIdPageTitle, "RANGE_DLG_TITLE", true}, {3002, "RANGE_DLG_STATIC_S0", true},
    {3008, "RANGE_DLG_STATIC_S1", true},     {3010, "RANGE_DLG_STATIC_S2", true},
    {3011, "RANGE_DLG_STATIC_S3", true},     {3012, "RANGE_DLG_STATIC_S4", true},
    {3003, "RANGE_DLG_STATIC_S5", true},     {3013, "RANGE_DLG_STATIC_S6", true},
    {3014, "RANGE_DLG_STATIC_S7", true},     {15023, "RANGE_DLG_STATIC_S8", true},
    {15026, "RANGE_DLG_STATIC_S9", false},   {15024, "RANGE_DLG_STATIC_S10", false},
    {15025, "RANGE_DLG_STATIC_S11", false},
};

// A page's range unit list, the shared one when it names none.
std::span<const EnumEntry> UnitsOr(std::span<const EnumEntry> units) {
    return units.empty() ? std::span<const EnumEntry>(g_RangeUnits) : units;
}

}  // namespace

// The id given for the upper range edit has to equal upperRangeId_, which OnInitDialog uses to
// attach that edit.
plat::DialogTemplate CRerangeDlg::Template(bool limitsReadOnly, int upperRangeId) {
    const uint32_t limitStyle = plat::ES_AUTOHSCROLL | (limitsReadOnly ? plat::ES_READONLY : 0u);
    constexpr int kLabel = 18, kControl = 130, kWidth = 100, kNote = 236;
    std::vector<plat::ControlTemplate> b;
    const auto row = [&](int labelId, const char* label, int y) {
        b.push_back(plat::LText(label, labelId, kLabel, y + 2, kControl - kLabel - 2, 10));
    };
    b.push_back(plat::GroupBox("传感器量程设置:", 3002, 12, 26, 396, 86));
    row(3008, "传感器序列号:", 40);
    b.push_back(plat::EditText(kIdSerial, kControl, 40, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    b.push_back(plat::LText("范围: 0~16777215.", 15026, kNote, 42, 160, 10));
    row(3010, "传感器量程单位:", 55);
    b.push_back(plat::EditText(kIdLimitUnit, kControl, 55, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    row(3011, "传感器量程下限:", 70);
    b.push_back(plat::EditText(kIdLowerLimit, kControl, 70, kWidth, 12, limitStyle));
    row(3012, "传感器量程上限:", 85);
    b.push_back(plat::EditText(kIdUpperLimit, kControl, 85, kWidth, 12, limitStyle));
    b.push_back(plat::GroupBox("变送器量程设置:", 3003, 12, 120, 396, 72));
    row(3013, "量程单位:", 134);
    // Wider than the edits: the longest unit ("UKG/min (UKgal/min)") shows whole.
    b.push_back(plat::ComboBox(kIdRangeUnit, kControl, 134, kWidth + 20, 160,
                               plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    row(3014, "量程下限:", 149);
    b.push_back(plat::EditText(kIdLowerRange, kControl, 149, kWidth, 12));
    b.push_back(plat::LText("=  4 mA", 15024, kNote, 151, 80, 10));
    row(15023, "量程上限:", 164);
    b.push_back(plat::EditText(upperRangeId, kControl, 164, kWidth, 12));
    b.push_back(plat::LText("=  20 mA", 15025, kNote, 166, 80, 10));
    b.push_back(plat::PushButton("读取", kIdReadButton, kControl, 204, 46, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kControl + 54, 204, 46, 14));
    return PageTemplate(kDialogId, 420, 300, "量程设置:", std::move(b));
}

plat::BOOL CRerangeDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels, texts_);
    const std::pair<CDDLEdit*, int> edits[] = {{&serial_, kIdSerial},         {&limitUnit_, kIdLimitUnit},
                                               {&lowerLimit_, kIdLowerLimit}, {&upperLimit_, kIdUpperLimit},
                                               {&lowerRange_, kIdLowerRange}, {&upperRange_, upperRangeId_}};
    // The controls are attached before the text limit and the unit list below are applied through
    // them.
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    rangeUnit_.SubclassDlgItem(kIdRangeUnit, m_hWnd);
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    serial_.LimitText(kSerialDigits);
    FillCombo(rangeUnit_, UnitsOr(units_));
    return plat::TRUE;
}

// Collects the fields without checking them. An empty serial box reads as 0, and serialChanged
// tells whether the number matters at all.
RangeSettingsForm CRerangeDlg::Form() {
    RangeSettingsForm f;
    f.serialChanged = serial_.IsModified();
    // Eight digits at most: the number always fits.
    f.serial = static_cast<uint32_t>(std::strtoul(serial_.GetWindowText().c_str(), nullptr, 10));
    f.lowerSensorLimit = ValueOf(lowerLimit_);
    f.upperSensorLimit = ValueOf(upperLimit_);
    f.rangeUnit = ChoiceOf(rangeUnit_);
    f.lowerRange = ValueOf(lowerRange_);
    f.upperRange = ValueOf(upperRange_);
    return f;
}

int32_t CRerangeDlg::ReadSettings(int mode) { return ReadRangeSettings(mode, m_hWnd); }

int32_t CRerangeDlg::WriteSettings() { return WriteRangeSettings(Form(), m_hWnd, limits_); }

// Shows what g_DeviceData holds and sends nothing, so a read has to come first. Write protection
// is among the values that ReadRangeSettings fetches with command 15.
void CRerangeDlg::ShowDeviceValues() {
    const HartDeviceData& d = g_DeviceData;
    serial_.SetUIntText(d.SensorSerialNumber.UInt());
    limitUnit_.SetText(GetEnumText(d.SensorLimitsUnit.Int(), UnitsOr(units_)));
    ShowValue(lowerLimit_, d.LowerSensorLimit.Float(), -1);
    ShowValue(upperLimit_, d.UpperSensorLimit.Float(), -1);
    ShowValue(lowerRange_, d.LowerRangeValue.Float(), -1);
    ShowValue(upperRange_, d.UpperRangeValue.Float(), -1);
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    EnableControlsByWriteProtect(m_hWnd);
}

plat::LRESULT CRerangeDlg::OnEnterKey() {
    // Enter writes a changed serial number or range; the sensor limits
    // alone wait for the Write button.
    if (!serial_.IsModified() && !lowerRange_.IsModified() && !upperRange_.IsModified()) return 0;
    // Goes the way of a real click on the Write button. The write takes the whole form, so edited
    // sensor limits go along once a serial number or range has changed.
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

bool CRerangeDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // A new range unit is written at once by its own operation, without waiting for the Write
    // button.
    if (code == plat::CBN_SELCHANGE && id == kIdRangeUnit) {
        plat::SetFocus(GetDlgItem(kIdReadButton));
        StartWorkerOperation(this, kOpWritePvUnit);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

}  // namespace pcore
