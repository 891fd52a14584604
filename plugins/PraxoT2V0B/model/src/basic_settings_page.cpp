/*
 * Extends PraxoT4's basic settings page with four current limits: two for the alarm and two for
 * saturation. Template() rearranges PraxoT4's controls and adds the new edits, OnInitDialog binds
 * them, ShowDeviceValues fills them from the device data, and WriteSettings reads them back and
 * sends them with the other settings. The edits have to be bound before anything is shown in them
 * or read from them. An edit, its control id and its device value are matched by array position
 * alone, in the order alarm low, alarm high, saturation low, saturation high.
 */
#include "praxot2v0b/basic_settings_page.h"

#include <algorithm>
#include <utility>

#include "plugincore/pages/basic_settings.h"
#include "praxot2v0b/device_data.h"

namespace praxot2v0b {

namespace {

using pcore::DictLabel;
using praxot4::CT4BasicSetDlg;

// Entry i is the control bound to currents_[i], so this order has to agree with values[] in
// ShowDeviceValues and with the indices in Currents(). Reordering one of them alone would show or
// write an alarm limit as a saturation limit.
constexpr std::array<int, 4> kCurrentIds = {CT2BasicSetDlg::kIdAlarmLow, CT2BasicSetDlg::kIdAlarmHigh,
                                            CT2BasicSetDlg::kIdSaturationLow, CT2BasicSetDlg::kIdSaturationHigh};

// The current labels and the limit notes; the first two notes keep the
// keys PraxoT4 gives them. The output characteristic's label has no colon.
constexpr DictLabel kAdded[] = {
    {18256, "BASIC_DLG_STATIC_S12", false}, {18257, "BASIC_DLG_STATIC_S13", false},
    {18258, "BASIC_DLG_STATIC_S14", false}, {18259, "BASIC_DLG_STATIC_S15", false},
    {17084, "BASIC_DLG_STATIC_S32", true},  {17087, "BASIC_DLG_STATIC_S33", true},
    {17088, "BASIC_DLG_STATIC_S34", true},  {17089, "BASIC_DLG_STATIC_S35", true},
};
constexpr int kOtherColon[] = {17077};

// Positions in the template (dialog units).
constexpr int kLeftLabel = 14, kLeftControl = 100, kRightLabel = 224, kRightControl = 318;
constexpr int kNoteWidth = 190;

}  // namespace

CT2BasicSetDlg::CT2BasicSetDlg(bool currents)
    : CT4BasicSetDlg(pcore::DictLabelForm{kOtherColon, kAdded}), hasCurrents_(currents) {}

// PraxoT4's layout with the data backup and restore moved under the output
// group; the right column takes the currents below the cut-off and their
// limit notes below them.
plat::DialogTemplate CT2BasicSetDlg::Template() {
    plat::DialogTemplate t = CT4BasicSetDlg::Template();
    // These three ids are used again below for the note heading and the first two notes. Without
    // the removal the template would hold two controls under one id, and a lookup by id could
    // reach the wrong one.
    std::erase_if(t.controls, [](const plat::ControlTemplate& c) { return c.id == 18238 || c.id == 18221 || c.id == 18255; });
    for (plat::ControlTemplate& c : t.controls) {
        switch (c.id) {
        case 18220:  // backup heading, button and note
        case 3008:   // restore heading, button and note
            c.x = kLeftLabel - 4;
            // The shift is relative while x is fixed: the rows keep their spacing and move down
            // together, so the same 18 units have to be used in each of these cases.
            c.y += 18;
            break;
        case pcore::CBasicSetDlg::kIdBackup:
        case pcore::CBasicSetDlg::kIdRestore:
            c.x = kLeftControl;
            c.y += 18;
            break;
        case 18225:
        case 18224:
            c.x = kLeftLabel;
            c.y += 18;
            break;
        case pcore::kIdReadButton:
        case pcore::kIdWriteButton: c.y = 262; break;
        default: break;
        }
    }
    struct CurrentRow {
        int labelId;
        const char* label;
        int id, unitId;
    };
    constexpr CurrentRow kRows[] = {{17084, "报警下限电流:", kIdAlarmLow, 18235},
                                    {17087, "报警上限电流:", kIdAlarmHigh, 18236},
                                    {17088, "饱和下限电流:", kIdSaturationLow, 18237},
                                    {17089, "饱和上限电流:", kIdSaturationHigh, 18239}};
    int y = 156;
    // The rows start at 156, 169, 182 and 195. The last edit ends at 207, just above the note
    // heading at 211, so a fifth row would need the notes moved down.
    for (const CurrentRow& r : kRows) {
        t.controls.push_back(plat::LText(r.label, r.labelId, kRightLabel, y + 2, kRightControl - kRightLabel - 2, 10));
        t.controls.push_back(plat::EditText(r.id, kRightControl, y, 70, 12));
        t.controls.push_back(plat::LText("mA", r.unitId, kRightControl + 72, y + 2, 20, 10));
        y += 13;
    }
    t.controls.push_back(plat::LText("注:", 18238, kRightLabel - 4, 211, 60, 10));
    const std::pair<int, const char*> kNotes[] = {
        {18221, "1,报警下限电流范围: 3.60~3.80mA"}, {18255, "2,报警上限电流范围: 21.0~23.0mA"},
        {18256, "3,饱和下限电流范围: 3.70~3.90mA"}, {18257, "4,饱和上限电流范围: 20.30~22.90mA"},
        {18258, "5,报警下限电流至少比饱和下限电流小0.1mA"}, {18259, "6,报警上限电流至少比饱和上限电流大0.1mA"}};
    y = 221;
    for (const auto& [id, text] : kNotes) {
        // The last two notes get the height of two lines. The notes therefore start at 221, 231,
        // 241, 251, 261 and 283, and the column ends at 305.
        const int height = id == 18258 || id == 18259 ? 22 : 10;
        t.controls.push_back(plat::LText(text, id, kRightLabel, y, kNoteWidth, height));
        y += height;
    }
    return t;
}

plat::BOOL CT2BasicSetDlg::OnInitDialog() {
    CT4BasicSetDlg::OnInitDialog();
    if (!hasCurrents_) return plat::TRUE;
    // kCurrentIds has four entries, so currents_ must not grow without it.
    for (size_t i = 0; i < currents_.size(); ++i) currents_[i].SubclassDlgItem(kCurrentIds[i], m_hWnd);
    return plat::TRUE;
}

void CT2BasicSetDlg::ShowDeviceValues() {
    if (!hasCurrents_) return CT4BasicSetDlg::ShowDeviceValues();
    const PraxoT2V0BDeviceData& d = Data();
    const pcore::HartVariable* values[] = {&d.AlarmLowCurrent, &d.AlarmHighCurrent, &d.SaturationLowCurrent,
                                           &d.SaturationHighCurrent};
    for (size_t i = 0; i < currents_.size(); ++i) pcore::ShowValue(currents_[i], values[i]->Float(), 3);
    // PraxoT4's values and the enabling by write protection, the currents'
    // edits among them.
    CT4BasicSetDlg::ShowDeviceValues();
}

praxot4::AlarmCurrentsForm CT2BasicSetDlg::Currents() {
    praxot4::AlarmCurrentsForm c;
    c.alarmLow = pcore::ValueOf(currents_[0]);
    c.alarmHigh = pcore::ValueOf(currents_[1]);
    c.saturationLow = pcore::ValueOf(currents_[2]);
    c.saturationHigh = pcore::ValueOf(currents_[3]);
    return c;
}

// Takes the currents from the edits and not from the device data, so what the user has typed is
// what goes into the form.
int32_t CT2BasicSetDlg::WriteSettings() {
    praxot4::T4BasicSettingsForm f = Form();
    f.currents = Currents();
    return praxot4::WriteT4BasicSettings(f, m_hWnd);
}

}  // namespace praxot2v0b
