// The level basic settings page: range and damping, the local display, the
// float 1 alarm limits, the analogue output's alarm and currents, the PV
// output mode and the custom display unit; the service PIN state; the
// device's factory backup and its restore.
#include <cstring>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/field_checks.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore/enum_tables.h"

namespace pcore2 {

namespace {

// Template creates the fields under these ids and OnInitDialog subclasses them by the same
// constants. Captions and unit texts are plain numbers in Template, kLabels and ShowDeviceValues
// instead, so a changed caption id has to be changed by hand wherever it appears.
constexpr int kIdUnit = 15010, kIdLower = 15004, kIdUpper = 15005, kIdDamping = 15006;
constexpr int kIdDisplay1 = 19092, kIdDecimals1 = 19093, kIdDisplay2 = 19094, kIdDecimals2 = 19095;
constexpr int kIdF1Low = 2013, kIdF1High = 2014, kIdAoAlarm = 19100;
constexpr int kIdAlarmLow = 2016, kIdAlarmHigh = 2017, kIdSatLow = 2018, kIdSatHigh = 2019;
constexpr int kIdOutputMode = 19096, kIdUnitText = 2015, kIdUnitFactor = 30026, kIdPinState = 15007;
// Width of the custom unit in the request of command 238. The edit's limit and the buffer in
// WriteSequence both come from it, so the text part of the request keeps its length for shorter
// units too.
constexpr int kCustomUnitChars = 5;
// Codes that select a parameter in command 144 (read) and command 145 (write). The magnet number
// and the CH2 source are read on this page but not written by it; they decide what the display
// lists offer.
constexpr uint8_t kParamF1Low = 5, kParamF1High = 6, kParamPvOutputMode = 33, kParamCh2Source = 36,
                  kParamMagnets = 32, kParamFaultOutput = 38;

// Template gives the captions beside its fields empty text, so a new caption needs an entry here
// unless OnInitDialog or ShowDeviceValues sets it. 18238 belongs to the fault output row, which
// exists only on forms that have that combo.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdReadButton, "read", false},       {pcore::kIdWriteButton, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdPageTitle, "DIALOG9_TITLE", false}, {3014, "DIALOG9_STATIC_S0", false},
    {18225, "DIALOG9_STATIC_S1", false},         {18220, "DIALOG9_STATIC_S2", false},
    {18224, "DIALOG9_STATIC_S3", false},         {3008, "DIALOG9_STATIC_S4", false},
    {15023, "DIALOG9_STATIC_S5", false},         {3010, "DIALOG2_STATIC_S5", false},
    {15024, "DIALOG2_STATIC_S6", false},         {15025, "DIALOG2_STATIC_S7", false},
    {15026, "DIALOG2_STATIC_S8", false},         {3011, "DIALOG9_STATIC_S6", false},
    {17076, "DIALOG9_STATIC_S7", false},         {17080, "DIALOG9_STATIC_S8", false},
    {17081, "DIALOG9_STATIC_S9", false},         {17082, "DIALOG9_STATIC_S10", false},
    {17083, "DIALOG9_STATIC_S11", false},        {18239, "DIALOG9_STATIC_S12", false},
    {17086, "DIALOG9_STATIC_S13", false},        {18221, "DIALOG9_STATIC_S14", false},
    {17079, "DIALOG9_STATIC_S15", false},        {17087, "DIALOG9_STATIC_S16", false},
    {17088, "DIALOG9_STATIC_S17", false},        {17089, "DIALOG9_STATIC_S18", false},
    {17090, "DIALOG9_STATIC_S19", false},        {3012, "DIALOG9_STATIC_S26", false},
    {17078, "DIALOG9_STATIC_S27", false},        {3013, "DIALOG9_STATIC_S28", false},
    {17084, "DIALOG9_STATIC_S29", false},        {17085, "DIALOG9_STATIC_S30", false},
    {18236, "DIALOG9_STATIC_S31", false},        {18237, "DIALOG9_STATIC_S32", false},
    {18245, "DIALOG9_STATIC_S20", false},        {18246, "DIALOG9_STATIC_S21", false},
    {18247, "DIALOG9_STATIC_S22", false},        {18248, "DIALOG9_STATIC_S23", false},
    {18249, "DIALOG9_STATIC_S24", false},        {18250, "DIALOG9_STATIC_S25", false},
    {18234, "unit_ma", false},                   {18240, "unit_ma", false},
    {18241, "unit_ma", false},                   {18243, "unit_ma", false},
    {CBasicSetDlg::kIdBackup, "DIALOG9_BUTTON_S0", false}, {CBasicSetDlg::kIdRestore, "DIALOG9_BUTTON_S1", false},
    {18238, "DIALOG9_STATIC_S33", false},
};

// The texts and guard of the factory backup and its restore.
const pcore::DataBackupForm kBackupForm{"DIALOG9_MSG_S6", "DIALOG9_MSG_S5", "DIALOG9_MSG_S3",
                                        marbolt::maker::kMakerGuard};
const pcore::DampingNoteKeys kDampingNotes{"DIALOG9_MSG_S0", "DIALOG9_MSG_S1", "DIALOG9_MSG_S2"};

// Builds a list entry from a dictionary key. The text is cut to one unit less than the array
// holds, and since the entry starts zeroed, that last unit stays as the terminator.
pcore::EnumEntry Entry(int32_t code, const char* key) {
    pcore::EnumEntry e{};
    e.code = code;
    const std::u16string text = plat::Utf8ToUtf16(pcore::GetDictText(key));
    const size_t n = std::min(text.size(), std::size(e.text) - 1);
    std::copy_n(text.begin(), n, e.text);
    return e;
}

// Device codes travel as one byte in the requests, hence the narrowing of the combo's selected
// code.
uint8_t Code(const pcore::CDDLComboBox& c) { return static_cast<uint8_t>(pcore::SelectedCode(c)); }

}  // namespace

// Which contents the local display can show depends on the magnet number, the CH2 source and the
// PV output mode, so these have to be read before the call. With one magnet and source 1 the codes
// are 0, 1, 2, 3, 7, 8; with two magnets and source 0 they are 0, 1, 2, 3, 9, 7, 8; with two
// magnets and source 2 the list ends at 9.
std::vector<pcore::EnumEntry> BuildDisplayContentList() {
    const LevelDeviceData& d = LevelData();
    const bool twoFloats = d.MagnetNumber.UInt() == 2;
    const uint32_t source = d.Ch2OutputSource.UInt();
    // Code 2 keeps its meaning for the device but changes its name. With two floats, mode 1 names
    // it after both floats and mode 0 after the first; another mode falls back to the plain level,
    // as a single float does.
    const char* level = !twoFloats ? "level" : d.PvOutputMode.UInt() == 1 ? "level_f1_f2"
                                           : d.PvOutputMode.UInt() == 0   ? "level_f1"
                                                                          : "level";
    // The codes are given explicitly because an entry's position is not its code: with two floats,
    // 9 stands in fifth place, ahead of 7 and 8. Selection therefore has to go by code, not by
    // index.
    std::vector<pcore::EnumEntry> list = {Entry(0, "current"), Entry(1, "percent"), Entry(2, level),
                                          Entry(3, "temperature")};
    if (twoFloats) list.push_back(Entry(9, "level_f2"));
    // The second current and percent need a CH2 source that fits the float count: exactly 1 with
    // one magnet, 0 or 1 with two.
    if ((d.MagnetNumber.UInt() == 1 && source == 1) || (twoFloats && source <= 1)) {
        list.push_back(Entry(7, "current_f2"));
        list.push_back(Entry(8, "percent_f2"));
    }
    return list;
}

// The form decides which rows exist: a protection combo or the PIN state, and an optional fault
// output row. OnInitDialog tests the same two flags before it subclasses those combos, so a
// condition changed here has to change there as well.
plat::DialogTemplate CBasicSetDlg::Template(const BasicSettingsForm& form) {
    std::vector<plat::ControlTemplate> b;
    // Left edits are narrower than the combos so that their units ("=  20 mA")
    // end well before the right column's captions: clear of them, not
    // read as one text with them.
    constexpr int kL = 16, kC = 110, kW = 120, kEW = 76, kU = kC + kEW + 2, kUW = 43;  // left column
    // The right column keeps its headings clear of the left column's lists:
    // a list's text does not run on into the caption beside it.
    constexpr int kRL = 240, kRC = 354, kRU = 428, kRW = 70;  // right column
    // Headings start 4 units left of their column, which sets them off from the captions below
    // them.
    const auto heading = [&](int id, int x, int y) { b.push_back(plat::LText("", id, x - 4, y, 200, 10)); };
    const auto label = [&](int id, int x, int cx, int y) { b.push_back(plat::LText("", id, x, y + 2, cx, 10)); };
    // The height of 120 includes the dropped list, as is usual for a Windows drop-down combo; the
    // closed box is much lower, so rows can follow 14 units apart.
    const auto combo = [&](int labelId, int id, int y) {
        label(labelId, kL, kC - kL - 2, y);
        b.push_back(plat::ComboBox(id, kC, y, kW, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    // Adds caption, edit and, if unitId is not 0, the unit text. In the left column the unit
    // starts at 110 + 76 + 2 = 188 and ends at 231, short of the right column at 240.
    const auto edit = [&](int labelId, int id, int y, int unitId, const char* unit, bool right = false) {
        label(labelId, right ? kRL : kL, (right ? kRC - kRL : kC - kL) - 2, y);
        b.push_back(plat::EditText(id, right ? kRC : kC, y, right ? kRW : kEW, 12));
        if (unitId) b.push_back(plat::LText(unit, unitId, right ? kRU : kU, y + 2, kUW, 10));
    };
    heading(3010, kL, 22);
    combo(15024, kIdUnit, 34);
    // The texts beside the two range values stay empty here; OnInitDialog fills them with the 4
    // and 20 mA they correspond to.
    edit(15025, kIdLower, 48, 18226, "");
    edit(15026, kIdUpper, 62, 18227, "");
    edit(3014, kIdDamping, 76, 18225, "s");
    heading(18220, kL, 94);
    combo(18224, kIdDisplay1, 106);
    combo(3008, kIdDecimals1, 120);
    combo(15023, kIdDisplay2, 134);
    combo(3011, kIdDecimals2, 148);
    heading(17076, kL, 166);
    // The "mm" is a starting text: ShowDeviceValues replaces it with the range unit read from the
    // device.
    edit(17080, kIdF1Low, 178, 18223, "mm");
    edit(17081, kIdF1High, 192, 18233, "mm");
    heading(17082, kL, 210);
    combo(17083, kIdAoAlarm, 222);
    combo(18239, kIdOutputMode, 236);
    // Both variants use the row at 254, so the caption 17078 serves either one. The PIN state is
    // read-only because the page merely displays it.
    if (form.protectionCombo) {
        combo(17078, kIdProtection, 254);
    } else {
        label(17078, kL, kC - kL - 2, 254);
        b.push_back(plat::EditText(kIdPinState, kC, 254, kW, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    }
    // The fault output row at 268 pushes the buttons from 276 down to 290. They are 14 high and
    // end at 304, inside the page height of 312 chosen below; without the row they end at 290 of
    // 300.
    const int buttons = form.faultOutput ? 290 : 276;
    if (form.faultOutput) combo(18238, kIdFaultOutput, 268);
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kC, buttons, 44, 14));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kC + 50, buttons, 44, 14));

    heading(17086, kRL, 22);
    edit(18221, kIdAlarmLow, 34, 18234, "mA", true);
    edit(17079, kIdAlarmHigh, 48, 18240, "mA", true);
    edit(17087, kIdSatLow, 62, 18241, "mA", true);
    edit(17088, kIdSatHigh, 76, 18243, "mA", true);
    b.push_back(plat::LText("", 18237, kRL, 92, 200, 10));
    // Six note lines with consecutive ids 18245 to 18250, at 102 to 152 in steps of 10. The last
    // ends at 162, above the heading at 170; a seventh would run into it and reach an id not
    // listed in kLabels.
    for (int i = 0; i < 6; ++i) b.push_back(plat::LText("", 18245 + i, kRL, 102 + 10 * i, 212, 10));
    heading(17089, kRL, 170);
    edit(17090, kIdUnitText, 182, 0, "", true);
    b.push_back(plat::LText("", 18236, kRC, 196, 120, 11));
    edit(3012, kIdUnitFactor, 208, 0, "", true);
    heading(3013, kRL, 226);
    b.push_back(plat::PushButton("", kIdBackup, kRL, 238, 90, 14));
    b.push_back(plat::LText("", 17084, kRL + 96, 238, 150, 20));
    b.push_back(plat::PushButton("", kIdRestore, kRL, 262, 90, 14));
    b.push_back(plat::LText("", 17085, kRL + 96, 262, 150, 28));
    return pcore::PageTemplate(kDialogId, 500, form.faultOutput ? 312 : 300, "", std::move(b));
}

// Prepares the controls without device values, which ShowDeviceValues fills in later. The controls
// have to be subclassed before their lists are filled or their limits set, since those calls work
// on the attached windows.
plat::BOOL CBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::string ma = pcore::GetDictText("unit_ma");
    SetDlgItemText(18226, "=  4 " + ma);
    SetDlgItemText(18227, "=  20 " + ma);
    const std::pair<pcore::CDDLComboBox*, int> combos[] = {
        {&unit_, kIdUnit},         {&display1_, kIdDisplay1}, {&decimals1_, kIdDecimals1}, {&display2_, kIdDisplay2},
        {&decimals2_, kIdDecimals2}, {&aoAlarm_, kIdAoAlarm}, {&outputMode_, kIdOutputMode}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    if (form_.protectionCombo) protection_.SubclassDlgItem(kIdProtection, m_hWnd);
    if (form_.faultOutput) faultOutput_.SubclassDlgItem(kIdFaultOutput, m_hWnd);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&lower_, kIdLower},       {&upper_, kIdUpper},         {&damping_, kIdDamping}, {&f1Low_, kIdF1Low},
        {&f1High_, kIdF1High},     {&alarmLow_, kIdAlarmLow},   {&alarmHigh_, kIdAlarmHigh},
        {&satLow_, kIdSatLow},     {&satHigh_, kIdSatHigh},     {&unitText_, kIdUnitText},
        {&unitFactor_, kIdUnitFactor}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    unitText_.LimitText(kCustomUnitChars);
    const LevelLists& l = Lists();
    // The decimals list does not depend on device data, so it is attached once here. The display
    // content lists do depend on it and are attached and filled in ShowDeviceValues.
    LevelData().Display1Decimals.Attach(l.decimals);
    LevelData().Display2Decimals.Attach(l.decimals);
    pcore::FillCombo(unit_, l.lengthUnits);
    pcore::FillCombo(decimals1_, l.decimals);
    pcore::FillCombo(decimals2_, l.decimals);
    pcore::FillCombo(aoAlarm_, l.aoAlarms);
    pcore::FillCombo(outputMode_, l.pvOutputModes);
    if (form_.protectionCombo) pcore::FillCombo(protection_, l.onFirst);
    if (form_.faultOutput) pcore::FillCombo(faultOutput_, l.faultOutputs);
    return plat::TRUE;
}

// Tells which combos count as settings of this page. The range unit is left out because OnCommand
// writes it as soon as it is chosen, apart from WriteSequence. The two optional combos count only
// on forms that have them.
bool CBasicSetDlg::IsSettingCombo(int id) const {
    return id == kIdDisplay1 || id == kIdDecimals1 || id == kIdDisplay2 || id == kIdDecimals2 ||
           id == kIdOutputMode || id == kIdAoAlarm || (form_.protectionCombo && id == kIdProtection) ||
           (form_.faultOutput && id == kIdFaultOutput);
}

// Lists the commands with the records their replies fill and hands them to RunLevelRead. The CH2
// source, PV output mode and magnet number have to be among them, because ShowDeviceValues builds
// the display content lists from these three.
int32_t CBasicSetDlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.PvRangeUnit, &d.PvUpperRangeValue, &d.PvLowerRangeValue,
                  &d.PvDamping}},
        {162, {}, {&d.AoAlarmDirection}},
        {164, {}, {&d.Display1Content, &d.Display2Content, &d.Display1Decimals, &d.Display2Decimals}},
        {144, ParameterRead(kParamCh2Source), {&d.Ch2OutputSource}, !form_.faultOutput},
        {144, ParameterRead(kParamF1Low), {&d.Float1LowAlarmLimit}},
        {144, ParameterRead(kParamF1High), {&d.Float1HighAlarmLimit}},
        {144, ParameterRead(kParamPvOutputMode), {&d.PvOutputMode}},
        {202, Guarded().Byte(0x00).Byte(0).Byte(0), {&d.TrimFlags2}},
        {144, ParameterRead(kParamMagnets), {&d.MagnetNumber}},
        {239, {}, {&d.CustomUnitText, &d.CustomUnitFactor, &d.CustomUnitBase}},
        {189, {}, {&d.LowAlarmCurrent, &d.HighAlarmCurrent, &d.LowSaturationCurrent, &d.HighSaturationCurrent}},
    };
    // A form without the fault output combo has no place to show this parameter, so it is not
    // requested there.
    if (form_.faultOutput) list.push_back({144, ParameterRead(kParamFaultOutput), {&d.FloatFaultOutput}});
    return RunLevelRead(m_hWnd, form_.readSteps, mode, list);
}

// Carries out the unit change that OnCommand starts as a worker operation; other operations go to
// the base page.
pcore::OperationResult CBasicSetDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpWritePvUnit) return pcore::Posted(WriteLevelPvUnit(m_hWnd, unit_));
    return SettingsPage::RunOperation(operation);
}

// Sends a block only if one of its fields was changed, and stops with 0 at the first step that
// does not return 1. Nothing is rolled back: after a failure the device keeps the blocks already
// written, and a requested protection has not been switched on.
int32_t CBasicSetDlg::WriteSequence() {
    const LevelDeviceData& d = LevelData();
    // Protection off goes first and on last, so that the writes between
    // reach an unprotected device.
    const bool protection = form_.protectionCombo && protection_.IsHighlighted();
    // An untouched combo also yields 0 here, the same value as protection off. The tests below
    // therefore check the flag as well; without it, an unchanged combo would send a request to
    // switch protection off.
    const uint8_t protect = protection ? Code(protection_) : 0;
    if (protection && protect == 0 && pcore::RunPageStep(169, pcore::HartRequest().Byte(0)) != 1) return 0;
    // Command 35 takes the unit and both range values together, the upper one first. If only the
    // lower value was edited, the upper is sent again as its field shows it.
    if (lower_.IsModified() || upper_.IsModified()) {
        pcore::HartRequest q;
        q.Byte(Code(unit_)).Float(upper_.GetFloatValue()).Float(lower_.GetFloatValue());
        if (pcore::RunPageStep(35, q) != 1) return 0;
    }
    if (damping_.IsModified() && pcore::WriteDamping(damping_.GetFloatValue(), m_hWnd, kDampingNotes) != 1) return 0;
    if (aoAlarm_.IsHighlighted() && pcore::RunPageStep(163, pcore::HartRequest().Byte(Code(aoAlarm_))) != 1) return 0;
    // The alarm limits go in the range unit last read from the device, which is also the unit
    // shown beside their fields, not in the combo's selection as for the range above.
    const uint8_t rangeUnit = static_cast<uint8_t>(d.PvRangeUnit.UInt());
    if (f1Low_.IsModified() && pcore::RunPageStep(145, ParameterWrite(kParamF1Low, rangeUnit, f1Low_.GetFloatValue())) != 1)
        return 0;
    if (f1High_.IsModified() &&
        pcore::RunPageStep(145, ParameterWrite(kParamF1High, rangeUnit, f1High_.GetFloatValue())) != 1)
        return 0;
    // Command 165 carries the whole display setup, both contents first and then both decimals. One
    // change sends four codes, so the three others have to hold a valid selection from
    // ShowDeviceValues.
    if (display1_.IsHighlighted() || display2_.IsHighlighted() || decimals1_.IsHighlighted() ||
        decimals2_.IsHighlighted()) {
        pcore::HartRequest q;
        q.Byte(Code(display1_)).Byte(Code(display2_)).Byte(Code(decimals1_)).Byte(Code(decimals2_));
        if (pcore::RunPageStep(165, q) != 1) return 0;
    }
    // Text, factor and base unit share one request: after the guard come 5 characters, a 4-byte
    // float and 1 base code, 10 bytes in total. The page has no field for the base, so the code
    // read from the device is sent back unchanged.
    if (unitText_.IsModified() || unitFactor_.IsModified()) {
        char text[kCustomUnitChars];
        unitText_.GetPaddedAnsiText(text, kCustomUnitChars);
        pcore::HartRequest q = Guarded();
        for (char c : text) q.Byte(static_cast<uint8_t>(c));
        q.Float(unitFactor_.GetFloatValue()).Byte(static_cast<uint8_t>(d.CustomUnitBase.UInt()));
        if (pcore::RunPageStep(238, q) != 1) return 0;
    }
    if (outputMode_.IsHighlighted() &&
        pcore::RunPageStep(145, SettingWrite(kParamPvOutputMode, Code(outputMode_))) != 1)
        return 0;
    // The four currents go together even if one was edited. Their order on the wire is high before
    // low, alarm currents before saturation currents, which differs from their order on the page.
    if (alarmLow_.IsModified() || alarmHigh_.IsModified() || satLow_.IsModified() || satHigh_.IsModified()) {
        pcore::HartRequest q;
        q.Float(alarmHigh_.GetFloatValue()).Float(alarmLow_.GetFloatValue()).Float(satHigh_.GetFloatValue()).Float(
            satLow_.GetFloatValue());
        if (pcore::RunPageStep(155, q) != 1) return 0;
    }
    if (form_.faultOutput && faultOutput_.IsHighlighted() &&
        pcore::RunPageStep(145, SettingWrite(kParamFaultOutput, Code(faultOutput_))) != 1)
        return 0;
    if (protection && protect == 1 && pcore::RunPageStep(169, pcore::HartRequest().Byte(1)) != 1) return 0;
    return 1;
}

int32_t CBasicSetDlg::WriteSettings() {
    // The custom unit travels in the code page: a character it cannot carry
    // is refused, not sent as '?'.
    if (unitText_.IsModified()) {
        // This check has to come before RunReportedRoutine: the unit is written in the middle of
        // the sequence, and a refusal there would leave the earlier blocks already on the device.
        const pcore::WrittenText unit = pcore::TypedText(m_hWnd, kIdUnitText, 17090, pcore::TextCoding::kCodePage);
        if (!pcore::CheckWrittenTexts({&unit, 1}, m_hWnd)) return 0;
    }
    return pcore::RunReportedRoutine(9, m_hWnd, [this] { return WriteSequence(); });
}

// Fills the fields from the shared level data. Lists come before selections, since a combo can
// only select a code its list contains.
void CBasicSetDlg::ShowDeviceValues() {
    LevelDeviceData& d = LevelData();
    unit_.SelectDeviceCode(d.PvRangeUnit.Int(), pcore::g_HartUnits);
    pcore::ShowValue(lower_, d.PvLowerRangeValue.Float(), 3);
    pcore::ShowValue(upper_, d.PvUpperRangeValue.Float(), 3);
    pcore::ShowValue(damping_, d.PvDamping.Float(), 3);
    // Rebuilt at each display because a read may have changed the magnet number, source or mode,
    // and with them the entries and the name of code 2.
    displayList_ = BuildDisplayContentList();
    d.Display1Content.Attach(displayList_);
    d.Display2Content.Attach(displayList_);
    pcore::FillCombo(display1_, displayList_);
    pcore::FillCombo(display2_, displayList_);
    display1_.SelectByCode(d.Display1Content.Int());
    decimals1_.SelectByCode(d.Display1Decimals.Int());
    display2_.SelectByCode(d.Display2Content.Int());
    decimals2_.SelectByCode(d.Display2Decimals.Int());
    aoAlarm_.SelectByCode(d.AoAlarmDirection.Int());
    pcore::ShowValue(f1Low_, d.Float1LowAlarmLimit.Float(), 3);
    pcore::ShowValue(f1High_, d.Float1HighAlarmLimit.Float(), 3);
    // Limits and range values share a unit, so both unit texts follow the range unit, in step with
    // what WriteSequence sends.
    SetDlgItemText(18223, d.PvRangeUnit.FormatText());
    SetDlgItemText(18233, d.PvRangeUnit.FormatText());
    outputMode_.SelectByCode(d.PvOutputMode.Int());
    unitText_.SetText(DeviceText(d.CustomUnitText));
    pcore::ShowValue(unitFactor_, d.CustomUnitFactor.Float(), 3);
    if (form_.protectionCombo) protection_.SelectByCode(d.WriteProtect.Int());
    else SetDlgItemText(kIdPinState, pcore::GetDictText(d.ServicePinState.UInt() == 2 ? "valid" : "invalid"));
    if (form_.faultOutput) faultOutput_.SelectByCode(d.FloatFaultOutput.Int());
    pcore::ShowValue(alarmLow_, d.LowAlarmCurrent.Float(), 3);
    pcore::ShowValue(alarmHigh_, d.HighAlarmCurrent.Float(), 3);
    pcore::ShowValue(satLow_, d.LowSaturationCurrent.Float(), 3);
    pcore::ShowValue(satHigh_, d.HighSaturationCurrent.Float(), 3);
    // A protected device closes the custom unit and the backup. Read, write and the protection
    // combo stay open regardless, or protection could not be switched off from this page.
    const bool unprotected = IsWriteProtected() == 0;
    pcore::EnableControls(m_hWnd, {kIdUnitText, kIdUnitFactor, kIdBackup}, unprotected);
    pcore::EnableControls(m_hWnd, {pcore::kIdReadButton, pcore::kIdWriteButton, kIdProtection}, true);
}

void CBasicSetDlg::OnFactoryButton(int id) {
    // The two run on this thread: never beside a page operation, whose
    // request would share the host's one staging buffer with theirs.
    if (pcore::RefuseWhileWorkerBusy()) return;
    const plat::HWND page = m_hWnd;
    const int32_t r = pcore::RunAsExclusiveOperation([id, page] {
        return id == kIdBackup ? pcore::RunDataBackup(page, kBackupForm) : pcore::RunDataRestore(page, kBackupForm);
    });
    // A restore can change values read earlier. The data is marked stale before the page is
    // entered again, because SendMessage does not return until the page has handled the message;
    // the other order would meet data still marked as current.
    if (id == kIdRestore && r == 1) {
        LevelData().MarkAllStale();
        SendMessage(marbolt::WM_PAGE_ENTER, 0, 0);
    }
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && (id == kIdBackup || id == kIdRestore)) {
        OnFactoryButton(id);
        return true;
    }
    // Choosing a unit writes it at once, without the write button. Windows sends CBN_SELCHANGE for
    // the operator's choice but not for a selection made by the program, so showing device values
    // does not start a write.
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

}  // namespace pcore2
