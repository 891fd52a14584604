/*
 * Lays out and runs the page on which the sensor serial number, the range unit and the two range
 * ends are read, shown and written. Template creates the controls under fixed ids, and
 * OnInitDialog binds the member controls to those ids before they are used. ReadSettings refreshes
 * the shared device records, ShowDeviceValues copies the records into the controls, and
 * WriteSettings hands the controls to a shared write routine. Choosing another unit starts an
 * operation of its own, apart from the write button.
 */
#include "soreb/range_page.h"

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "soreb/tables.h"
#include "plugincore/enum_tables.h"

namespace soreb {

namespace {

// Template creates the controls under these ids and OnInitDialog and OnEnterKey find them again by
// the same ids, so an id must stay unique within the page.
constexpr int kIdSerial = 15004, kIdLimitUnit = 15005, kIdLowerLimit = 15006, kIdUpperLimit = 2013;
constexpr int kIdUnit = 15010, kIdLower = 2015, kIdUpper = 15009;
constexpr int kSerialDigits = 8;

// Template creates these labels with empty text, so a label left out of this table gets no text
// from InitPage.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG2_TITLE", false}, {3002, "DIALOG2_STATIC_S0", false},
    {3008, "DIALOG2_STATIC_S1", false},            {15026, "DIALOG2_STATIC_S9", false},
    {3010, "DIALOG2_STATIC_S2", false},            {3011, "DIALOG2_STATIC_S3", false},
    {3012, "DIALOG2_STATIC_S4", false},            {3003, "DIALOG2_STATIC_S5", false},
    {3013, "DIALOG2_STATIC_S6", false},            {3014, "DIALOG2_STATIC_S7", false},
    {15023, "DIALOG2_STATIC_S8", false},           {15024, "DIALOG2_STATIC_S10", false},
    {15025, "DIALOG2_STATIC_S11", false},          {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

}  // namespace

plat::DialogTemplate CRerangeDlg::Template(const RangePageForm& form) {
    constexpr int kLabel = 24, kControl = 150, kWidth = 100, kNote = 256;
    std::vector<plat::ControlTemplate> b;
    // A label starts at 24 and is 150 - 24 - 2 = 124 wide, so it ends two units before the input
    // column. It sits two units lower than its control so that the texts line up.
    const auto row = [&](int labelId, int y) {
        b.push_back(plat::LText("", labelId, kLabel, y + 2, kControl - kLabel - 2, 10));
    };
    b.push_back(plat::LText("", 3002, 12, 26, 300, 10));
    row(3008, 40);
    b.push_back(plat::EditText(kIdSerial, kControl, 40, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_NUMBER));
    b.push_back(plat::LText("", 15026, kNote, 42, 150, 10));
    row(3010, 55);
    b.push_back(plat::EditText(kIdLimitUnit, kControl, 55, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    // The form decides whether the sensor limits can be typed in. The limit unit above is
    // read-only in either case.
    const uint32_t limits = plat::ES_AUTOHSCROLL | (form.limitsEditable ? 0 : plat::ES_READONLY);
    row(3011, 70);
    b.push_back(plat::EditText(kIdLowerLimit, kControl, 70, kWidth, 12, limits));
    row(3012, 85);
    b.push_back(plat::EditText(kIdUpperLimit, kControl, 85, kWidth, 12, limits));
    b.push_back(plat::EtchedLine(15013, 12, 104, 396));
    b.push_back(plat::LText("", 3003, 12, 110, 300, 10));
    row(3013, 124);
    b.push_back(plat::ComboBox(kIdUnit, kControl, 124, kWidth, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    row(3014, 139);
    b.push_back(plat::EditText(kIdLower, kControl, 139, kWidth, 12));
    b.push_back(plat::LText("", 15024, kNote, 141, 80, 10));
    row(15023, 154);
    b.push_back(plat::EditText(kIdUpper, kControl, 154, kWidth, 12));
    b.push_back(plat::LText("", 15025, kNote, 156, 80, 10));
    if (form.colourMark) b.push_back(plat::LText("", 12067, kControl, 170, 10, 8));
    b.push_back(plat::EtchedLine(15016, 12, 182, 396));
    b.push_back(plat::PushButton("", form.readButton, kControl, 190, 46, 14));
    b.push_back(plat::PushButton("", form.writeButton, kControl + 54, 190, 46, 14));
    return pcore::PageTemplate(kDialogId, 420, 214, "", std::move(b));
}

plat::BOOL CRerangeDlg::OnInitDialog() {
    // The base page is set up first, then the texts, then the bindings. The member controls must
    // be bound before LimitText and FillUnits, which act on them.
    SorebSettingsPage::OnInitDialog();
    InitPage(kLabels);
    const pcore::DictLabel buttons[] = {{ReadButtonId(), "read", false}, {WriteButtonId(), "write", false}};
    pcore::SetDictLabels(m_hWnd, buttons);
    const std::pair<pcore::CDDLEdit*, int> edits[] = {{&serial_, kIdSerial},         {&limitUnit_, kIdLimitUnit},
                                                      {&lowerLimit_, kIdLowerLimit}, {&upperLimit_, kIdUpperLimit},
                                                      {&lowerRange_, kIdLower},      {&upperRange_, kIdUpper}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    unit_.SubclassDlgItem(kIdUnit, m_hWnd);
    write_.SubclassDlgItem(WriteButtonId(), m_hWnd);
    // Eight digits are enough for the largest number three bytes can hold, 16777215, which is the
    // size InitialiseTables gives the serial number.
    serial_.LimitText(kSerialDigits);
    FillUnits();
    return plat::TRUE;
}

// The work mode is read along with the range because FillUnits picks the unit list by it. Without
// that step the combo could offer lengths to a device set to flow.
int32_t CRerangeDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorSerialNumber, &d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
        {144, pcore::HartRequest().Byte(group::kWorkMode), {&d.WorkMode}},
    };
    return pcore2::RunLevelRead(m_hWnd, 4, mode, list);
}

int32_t CRerangeDlg::WriteSettings() {
    return pcore2::WriteSerialAndRange(m_hWnd, serial_, lowerRange_, upperRange_, ChosenCode(unit_, Data().RangeUnit));
}

// Flow mode offers the flow units, and every other mode value gets the length units. The choice
// rests on the work mode record as it stands, so the list has to be filled again after a read.
void CRerangeDlg::FillUnits() {
    const SorebLists& l = Lists();
    if (Data().WorkMode.UInt() == kModeFlow)
        pcore::FillCombo(unit_, l.flowUnits);
    else
        pcore::FillCombo(unit_, l.lengthUnits);
}

void CRerangeDlg::ShowDeviceValues() {
    const pcore2::LevelDeviceData& d = pcore2::LevelData();
    // The list is rebuilt before the unit is selected further down, as the read may have changed
    // the mode. Code 49, for example, is in the length list but not in the flow list.
    FillUnits();
    serial_.SetUIntText(d.SensorSerialNumber.UInt());
    limitUnit_.SetText(d.SensorLimitsUnit.FormatText());
    pcore::ShowValue(lowerLimit_, d.SensorLowerLimit.Float(), -1);
    pcore::ShowValue(upperLimit_, d.SensorUpperLimit.Float(), -1);
    pcore::ShowValue(lowerRange_, d.LowerRangeValue.Float(), -1);
    pcore::ShowValue(upperRange_, d.UpperRangeValue.Float(), -1);
    unit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    // Only the serial number is switched here, by whether the page may write.
    pcore::EnableControls(m_hWnd, {kIdSerial}, Writable());
}

plat::LRESULT CRerangeDlg::OnEnterKey() {
    WriteOnEnter(write_, {kIdUpperLimit, kIdLower, kIdSerial, kIdLowerLimit, kIdUpper});
    return 0;
}

bool CRerangeDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // A new unit is sent at once and does not wait for the write button. The focus leaves the
    // combo first, so that further keys do not change the choice while the operation runs.
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        plat::SetFocus(GetDlgItem(ReadButtonId()));
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    return SorebSettingsPage::OnCommand(id, code, control);
}

}  // namespace soreb
