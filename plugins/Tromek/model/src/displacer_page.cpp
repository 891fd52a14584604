/*
 * Shows the displacer, density and torque-tube settings in two columns, reads them from the
 * transmitter and writes back the settings the operator changed. The row tables supply the ids and
 * texts from which the template, the labels and the showing and hiding of rows are built. A read
 * fills the variables behind Data(), and ShowDeviceValues puts them in the controls. WriteSettings
 * compares the controls with that state and queues requests for the differences. The measurement
 * type decides which density rows are visible, and the G value mode decides which G controls are
 * enabled.
 */
#include "tromek/displacer_page.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "tromek/device_data.h"
#include "tromek/requests.h"
#include "tromek/tables.h"

namespace tromek {

namespace {

using Page = CBuoyancyParametersDlg;

// The tags of the density floats (g/cm3) and of the temperature (degC).
constexpr uint8_t kUnitGPerCm3 = 91;
constexpr uint8_t kUnitDegC = 32;
constexpr uint8_t kUnitCm = 48;

// A labelled field: its label, control and unit static (0: none).
struct Row {
    int label;
    const char* key;
    int control;
    int unit;
    // Used only when unit is not 0, so rows without a unit may leave it nullptr.
    const char* unitKey;
};

// Left column: temperature coefficients, then the design data; right
// column: the working data, then the G value. The density rows that never
// show together share their place.
constexpr Row kTempRows[] = {
    {16005, "BUOYANCYPARA_S3", Page::kIdLowTempCoefficient, 0, nullptr},
    {16007, "BUOYANCYPARA_S2", Page::kIdHighTempCoefficient, 0, nullptr},
};
// The order fixes the places: the heavy density must stay fourth, since Template lays
// kDesignDensityRow over that row.
constexpr Row kDesignRows[] = {
    {16008, "BUOYANCYPARA_S5", Page::kIdHeight, 12061, "cm"},
    {16009, "BUOYANCYPARA_S6", Page::kIdFullScaleWeight, 3012, "g"},
    {16035, "BUOYANCYPARA_S7", Page::kIdZeroWeight, 3027, "g"},
    {16023, "BUOYANCYPARA_S13", Page::kIdDesignHeavy, 15039, "g/cm3"},
    {16030, "BUOYANCYPARA_S14", Page::kIdDesignLight, 15041, "g/cm3"},
};
constexpr Row kDesignDensityRow = {16029, "BUOYANCYPARA_S12", Page::kIdDesignDensity, 15040, "g/cm3"};
// The heavy density must stay second here, because kWorkDensityRow is laid over it.
constexpr Row kWorkRows[] = {
    {16014, "BUOYANCYPARA_S9", Page::kIdMeasurementType, 0, nullptr},
    {16020, "BUOYANCYPARA_S10", Page::kIdWorkingHeavy, 15036, "g/cm3"},
    {16022, "BUOYANCYPARA_S11", Page::kIdWorkingLight, 15038, "g/cm3"},
};
constexpr Row kWorkDensityRow = {16021, "BUOYANCYPARA_S23", Page::kIdWorkingDensity, 15037, "g/cm3"};
constexpr Row kGRows[] = {
    {16012, "BUOYANCYPARA_S17", Page::kIdGValueMode, 0, nullptr},
    {16019, "BUOYANCYPARA_S18", Page::kIdMaterial, 0, nullptr},
    {16042, "BUOYANCYPARA_S19", Page::kIdTubeTempMode, 0, nullptr},
    {16017, "BUOYANCYPARA_S20", Page::kIdTubeTemperature, 0, nullptr},
    {16018, "BUOYANCYPARA_S21", Page::kIdInputG, 0, nullptr},
    {16006, "BUOYANCYPARA_S16", Page::kIdCalibratedG, 0, nullptr},
};

constexpr int kIdTempTitle = 3002, kIdDesignTitle = 3004, kIdWorkTitle = 3007, kIdGTitle = 15026, kIdHint = 15028;

constexpr int kRowHeight = 15;
constexpr int kLeftX = 10, kRightX = 262;
constexpr int kLabelWidth = 104, kEditWidth = 66, kComboWidth = 150, kUnitWidth = 36;

// A new row with a combo needs its id here, otherwise AddRow creates an edit box for it.
bool IsCombo(int id) {
    return id == Page::kIdMeasurementType || id == Page::kIdGValueMode || id == Page::kIdMaterial ||
           id == Page::kIdTubeTempMode;
}

// Texts are left empty in the template and set from the dictionary in OnInitDialog.
void AddRow(std::vector<plat::ControlTemplate>& b, const Row& r, int x, int y) {
    b.push_back(plat::LText("", r.label, x + 6, y + 2, kLabelWidth, 10));
    // The control starts 6 + 104 + 2 = 112 units right of the column: at 122 on the left and 374
    // on the right.
    const int cx = x + 6 + kLabelWidth + 2;
    // Calibrated G is the one edit created read-only; WriteSettings has no request for it.
    if (IsCombo(r.control))
        b.push_back(plat::ComboBox(r.control, cx, y, kComboWidth, 80, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    else
        b.push_back(plat::EditText(r.control, cx, y, kEditWidth, 12,
                                   plat::ES_AUTOHSCROLL | (r.control == Page::kIdCalibratedG ? plat::ES_READONLY : 0)));
    if (r.unit) b.push_back(plat::LText("", r.unit, cx + kEditWidth + 4, y + 2, kUnitWidth, 10));
}

template <size_t N>
int AddRows(std::vector<plat::ControlTemplate>& b, const Row (&rows)[N], int x, int y) {
    // Returns the y below the last row, so the caller can go on from there: two rows from y = 40
    // give 70.
    for (const Row& r : rows) {
        AddRow(b, r, x, y);
        y += kRowHeight;
    }
    return y;
}

// Label, control and unit of a field shown or hidden together.
std::vector<int> FieldIds(const Row& r) {
    // The unit is left out when it is 0, as no control was created for it.
    std::vector<int> ids = {r.label, r.control};
    if (r.unit) ids.push_back(r.unit);
    return ids;
}

// Meant for the density controls. The G and temperature rows are not searched, and an id not found
// gives the working density row instead of an error.
const Row& RowOf(int control) {
    for (std::span<const Row> rows : {std::span<const Row>(kDesignRows), std::span<const Row>(kWorkRows)})
        for (const Row& r : rows)
            if (r.control == control) return r;
    return control == Page::kIdDesignDensity ? kDesignDensityRow : kWorkDensityRow;
}

// The code of the combo's choice; none: nullopt.
std::optional<int32_t> Chosen(const pcore::CDDLComboBox& combo) {
    // An index below 0 means nothing is selected, which callers must keep apart from the valid
    // code 0.
    const int i = combo.GetCurSel();
    if (i < 0) return std::nullopt;
    return static_cast<int32_t>(combo.GetItemData(i));
}

// The combo counterpart of IsModified on an edit: the position chosen now against the one recorded
// for the device's value.
bool SelectionChanged(const pcore::CDDLComboBox& combo) { return combo.GetCurSel() != combo.DeviceSelection(); }

// Light and heavy density of a write by the measurement type chosen:
// level (or none) sends the density typed as heavy and the light as read,
// interface both typed, density both as read.
std::pair<float, float> Densities(std::optional<int32_t> type, float readLight, float readHeavy, float typedLight,
                                  float typedHeavy, float typedDensity) {
    // The result is light first, heavy second. With 0.80 and 1.00 read and 0.95 typed as the
    // single density, level gives {0.80, 0.95}. This keeps a hidden field's content from being
    // sent in place of the device's value.
    switch (type.value_or(kMeasureLevel)) {
    case kMeasureLevel: return {readLight, typedDensity};
    case kMeasureInterface: return {typedLight, typedHeavy};
    default: return {readLight, readHeavy};
    }
}

}  // namespace

// Lays out the left column, then starts again at y = 26 for the right one. The right column
// reaches further down, so the line, the buttons and the dialog height are derived from it.
plat::DialogTemplate CBuoyancyParametersDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    int y = 26;
    b.push_back(plat::LText("", kIdTempTitle, kLeftX, y, 200, 10));
    y = AddRows(b, kTempRows, kLeftX, y + 14);
    b.push_back(plat::LText("", kIdNote, kLeftX + 6, y + 1, 236, 20));
    y += 24;
    b.push_back(plat::LText("", kIdDesignTitle, kLeftX, y, 200, 10));
    // With two temperature rows and the note above it, the design block begins at y = 108.
    const int designY = y + 14;
    AddRows(b, kDesignRows, kLeftX, designY);
    // Three rows down from 108 is 153, the place of the heavy design density. ShowDensityFields
    // never shows both together.
    AddRow(b, kDesignDensityRow, kLeftX, designY + 3 * kRowHeight);

    y = 26;
    b.push_back(plat::LText("", kIdWorkTitle, kRightX, y, 200, 10));
    const int workY = y + 14;
    y = AddRows(b, kWorkRows, kRightX, workY);
    // One row down from 40 is 55, the place of the heavy working density, shared in the same way.
    AddRow(b, kWorkDensityRow, kRightX, workY + kRowHeight);
    y += 4;
    b.push_back(plat::LText("", kIdGTitle, kRightX, y, 200, 10));
    y = AddRows(b, kGRows, kRightX, y + 14);
    b.push_back(plat::LText("", kIdHint, kRightX + 6, y + 1, 240, 10));
    // The right column ends at 209 and the design rows on the left at 183. More rows on the left
    // would run into the line once they pass 209.
    y += 16;
    b.push_back(plat::EtchedLine(15043, kLeftX, y, 516));
    b.push_back(plat::PushButton("", kIdRead, kRightX + 104, y + 8, 56, 15));
    b.push_back(plat::PushButton("", kIdWrite, kRightX + 166, y + 8, 56, 15));
    return pcore::PageTemplate(kDialogId, 536, y + 32, "", std::move(b));
}

plat::BOOL CBuoyancyParametersDlg::OnInitDialog() {
    // The base set-up comes first, then the labels, then the members are bound to their controls,
    // and last the combos get their lists.
    SettingsPage::OnInitDialog();
    std::vector<pcore::DictLabel> labels = {
        {pcore::kIdPageTitle, "BUOYANCYPARA_DLG_TITLE", false},
        {kIdTempTitle, "BUOYANCYPARA_S0", false},
        {kIdDesignTitle, "BUOYANCYPARA_S4", false},
        {kIdWorkTitle, "BUOYANCYPARA_S8", false},
        {kIdGTitle, "BUOYANCYPARA_S15", false},
        {kIdNote, "BUOYANCYPARA_S1", false},
        {kIdHint, "BUOYANCYPARA_S22", false},
        {kIdRead, "read", false},
        {kIdWrite, "write", false},
        {pcore::kIdReenterButton, "resend", false},
        {pcore::kIdEntryFailedText, "enter_failed", false},
    };
    // A unit label is added only for rows that have one, so the nullptr keys are not looked up.
    const auto add = [&labels](const Row& r) {
        labels.push_back({r.label, r.key, false});
        if (r.unit) labels.push_back({r.unit, r.unitKey, false});
    };
    for (const Row& r : kTempRows) add(r);
    for (const Row& r : kDesignRows) add(r);
    for (const Row& r : kWorkRows) add(r);
    for (const Row& r : kGRows) add(r);
    // The two overlaid rows are in none of the arrays and have to be added by name, or they would
    // stay without text.
    add(kDesignDensityRow);
    add(kWorkDensityRow);
    InitPage(labels);

    const std::pair<pcore::CDDLEdit*, int> edits[] = {
        {&lowTemp_, kIdLowTempCoefficient}, {&highTemp_, kIdHighTempCoefficient}, {&height_, kIdHeight},
        {&fullWeight_, kIdFullScaleWeight},  {&zeroWeight_, kIdZeroWeight},       {&workHeavy_, kIdWorkingHeavy},
        {&workDensity_, kIdWorkingDensity},  {&workLight_, kIdWorkingLight},      {&designHeavy_, kIdDesignHeavy},
        {&designDensity_, kIdDesignDensity}, {&designLight_, kIdDesignLight},     {&calibratedG_, kIdCalibratedG},
        {&tubeTemperature_, kIdTubeTemperature}, {&inputG_, kIdInputG},
    };
    // Binds each member to its dialog control; reading and showing values later goes through these
    // members and not through the ids.
    for (auto [edit, id] : edits) edit->SubclassDlgItem(id, m_hWnd);
    type_.SubclassDlgItem(kIdMeasurementType, m_hWnd);
    gMode_.SubclassDlgItem(kIdGValueMode, m_hWnd);
    material_.SubclassDlgItem(kIdMaterial, m_hWnd);
    tempMode_.SubclassDlgItem(kIdTubeTempMode, m_hWnd);
    // The lists must be filled before ShowDeviceValues runs, since it selects entries by their
    // codes.
    const TromekLists& l = Lists();
    pcore::FillCombo(type_, l.measurementTypes);
    pcore::FillCombo(gMode_, l.gValueModes);
    pcore::FillCombo(material_, l.torqueTubeMaterials);
    pcore::FillCombo(tempMode_, l.tubeTemperatureModes);
    return plat::TRUE;
}

// Entering the page and the Read button run the same full read. A write goes through the base
// class, and an operation not listed ends with result 0.
pcore::OperationResult CBuoyancyParametersDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead:
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    case pcore::kOpWrite: return SettingsPage::RunOperation(operation);
    default: return pcore::Posted(0);
    }
}

// The argument is ignored: every call runs the whole list. The step count is taken from the list,
// so a read added to it is counted without further change.
int32_t CBuoyancyParametersDlg::ReadSettings(int) {
    TromekDeviceData& d = Data();
    using namespace makersub;
    const std::vector<pcore::ReadStep> list = {
        pcore::MakerReadStep(kLowTempCoefficient, {&d.LowTempCoefficient}),
        pcore::MakerReadStep(kHighTempCoefficient, {&d.HighTempCoefficient}),
        {144, {}, {&d.DisplacerHeight, &d.MeasurementType}},
        pcore::MakerReadStep(kCalibratedG, {&d.CalibratedGValue}),
        pcore::MakerReadStep(kMaterial, {&d.TorqueTubeMaterial}),
        pcore::MakerReadStep(kWeights, {&d.ZeroWeight}),
        pcore::MakerReadStep(kDesignDensities, {&d.DesignLightDensity}),
        pcore::MakerReadStep(kTubeTemperature, {&d.TorqueTubeTemperature}),
        pcore::MakerReadStep(kTubeTempMode, {&d.TorqueTubeTempMode}),
        pcore::MakerReadStep(kSub1A, {&d.DisplacerSub1AValue}),
    };
    return pcore2::RunLevelRead(m_hWnd, static_cast<int32_t>(list.size()), pcore::kReadAll, list);
}

int32_t CBuoyancyParametersDlg::WriteSettings() {
    TromekDeviceData& d = Data();
    using namespace makersub;
    // What the operator left on the page, taken before anything is sent.
    const std::optional<int32_t> type = Chosen(type_);
    // Both density pairs depend on the type chosen on the page, not on the type last read, so a
    // type changed just before writing takes effect in this same write.
    const auto working = Densities(type, d.WorkingLightDensity.Float(), d.WorkingHeavyDensity.Float(),
                                   workLight_.GetFloatValue(), workHeavy_.GetFloatValue(),
                                   workDensity_.GetFloatValue());
    const auto design = Densities(type, d.DesignLightDensity.Float(), d.DesignHeavyDensity.Float(),
                                  designLight_.GetFloatValue(), designHeavy_.GetFloatValue(),
                                  designDensity_.GetFloatValue());
    const std::optional<int32_t> gMode = Chosen(gMode_), material = Chosen(material_), tempMode = Chosen(tempMode_);
    // Code 0 goes out when the G value is entered by hand or no material is chosen. Mode 0 with
    // material 3 gives 3; mode 1 gives 0, which ShowDeviceValues turns back into mode 1 after a
    // read.
    const uint8_t materialCode =
        (gMode && *gMode != 0) || !material ? uint8_t{0} : static_cast<uint8_t>(*material);

    // Requests are queued first and sent in this order at the end; a setting left alone adds none.
    std::vector<std::pair<uint8_t, pcore::HartRequest>> steps;
    if (lowTemp_.IsModified())
        steps.push_back({201, MakerFloats(kLowTempCoefficient, 0, {{{0, lowTemp_.GetFloatValue()}}})});
    if (highTemp_.IsModified())
        steps.push_back({201, MakerFloats(kHighTempCoefficient, 0, {{{0, highTemp_.GetFloatValue()}}})});
    // Height, both working densities and the type share one command, so a change to any of them
    // sends all four. The unchanged height is taken from its edit, the densities as Densities
    // chose them.
    if (height_.IsModified() || workHeavy_.IsModified() || workLight_.IsModified() || SelectionChanged(type_) ||
        workDensity_.IsModified())
        steps.push_back({145, pcore2::Guarded()
                                  .Byte(kUnitCm)
                                  .Float(height_.GetFloatValue())
                                  .Byte(kUnitGPerCm3)
                                  .Float(working.first)
                                  .Byte(kUnitGPerCm3)
                                  .Float(working.second)
                                  .Byte(static_cast<uint8_t>(type.value_or(0)))});
    // A changed measurement type alone does not send this request; one of the design fields must
    // have been edited.
    if (designHeavy_.IsModified() || designLight_.IsModified() || designDensity_.IsModified())
        steps.push_back({201, MakerFloats(kDesignDensities, 0,
                                          {{{kUnitGPerCm3, design.first}, {kUnitGPerCm3, design.second},
                                            {kUnitGPerCm3, 0.0f}}})});
    // The two weights go together, zero weight in the first place and full scale in the second, as
    // makerFields expects at offsets 3 and 8.
    if (fullWeight_.IsModified() || zeroWeight_.IsModified())
        steps.push_back({201, MakerFloats(kWeights, 0,
                                          {{{1, zeroWeight_.GetFloatValue()}, {2, fullWeight_.GetFloatValue()}}})});
    // Mode, material and input G value share one sub-command. A new mode has no request of its
    // own: it shows in whether the material code is 0.
    if (SelectionChanged(gMode_) || SelectionChanged(material_) || inputG_.IsModified())
        steps.push_back({201, MakerFloats(kMaterial, materialCode, {{{1, 0.0f}, {2, 0.0f}, {3, inputG_.GetFloatValue()}}})});
    if (SelectionChanged(tempMode_))
        steps.push_back({201, MakerFloats(kTubeTempMode, static_cast<uint8_t>(tempMode.value_or(0)), {})});
    if (tubeTemperature_.IsModified())
        steps.push_back({201, MakerFloats(kTubeTemperature, 0, {{{kUnitDegC, tubeTemperature_.GetFloatValue()}}})});

    // With nothing changed the loop has no steps and the routine gives 1 without sending. The
    // first failed step gives 0, and the later ones are not sent. The steps are captured by
    // reference, so they must outlive the routine.
    return pcore::RunReportedRoutine(7, m_hWnd, [&steps]() -> int32_t {
        for (const auto& [command, request] : steps)
            if (pcore::RunPageStep(command, request) != 1) return 0;
        return 1;
    });
}

void CBuoyancyParametersDlg::ShowDeviceValues() {
    const TromekDeviceData& d = Data();
    const std::pair<pcore::CDDLEdit*, std::pair<const pcore::HartVariable*, int>> shown[] = {
        {&lowTemp_, {&d.LowTempCoefficient, -1}},   {&highTemp_, {&d.HighTempCoefficient, -1}},
        {&height_, {&d.DisplacerHeight, 2}},        {&fullWeight_, {&d.FullScaleWeight, 2}},
        {&zeroWeight_, {&d.ZeroWeight, 2}},         {&workHeavy_, {&d.WorkingHeavyDensity, 4}},
        {&workDensity_, {&d.WorkingDensity, 4}},    {&workLight_, {&d.WorkingLightDensity, 4}},
        {&designHeavy_, {&d.DesignHeavyDensity, 4}}, {&designDensity_, {&d.DesignDensity, 4}},
        {&designLight_, {&d.DesignLightDensity, 4}}, {&calibratedG_, {&d.CalibratedGValue, 3}},
        {&tubeTemperature_, {&d.TorqueTubeTemperature, 2}}, {&inputG_, {&d.InputGValue, 3}},
    };
    // Fills the fields of hidden rows too, so they already hold the device's values when another
    // measurement type brings them up.
    for (const auto& [edit, value] : shown) pcore::ShowValue(*edit, value.first->Float(), value.second);
    const uint32_t type = d.MeasurementType.UInt();
    // A type code above kMeasureDensity is shown as level; ShowDensityFields below gets the same
    // fallback, so the combo and the visible rows agree.
    type_.SelectByCode(type <= kMeasureDensity ? static_cast<int32_t>(type) : kMeasureLevel);
    const uint32_t material = d.TorqueTubeMaterial.UInt();
    // The device has no separate mode value here: a material from 1 to 4 means mode 0, any other
    // code mode 1. Material 3 selects mode 0, material 0 selects mode 1.
    gMode_.SelectByCode(material >= 1 && material <= 4 ? 0 : 1);
    material_.SelectByCode(static_cast<int32_t>(material));
    tempMode_.SelectByCode(d.TorqueTubeTempMode.Int());
    pcore::EnableControlsByWriteProtect(m_hWnd, pcore2::IsWriteProtected());
    ShowDensityFields(type <= kMeasureDensity ? static_cast<int32_t>(type) : int32_t{kMeasureLevel});
    // Works from the current choices of the mode combos, so it must run after they have been
    // selected above.
    UpdateGValueControls();
}

// Level shows the single density of both columns, interface the light and heavy pairs. For the
// density type both conditions are false, so all these rows are hidden.
void CBuoyancyParametersDlg::ShowDensityFields(int32_t type) {
    const std::vector<int> level = {kIdWorkingDensity, kIdDesignDensity};
    const std::vector<int> interface = {kIdWorkingHeavy, kIdWorkingLight, kIdDesignHeavy, kIdDesignLight};
    // Label, control and unit of a field change together, otherwise parts of an overlaid row would
    // remain on screen.
    const auto show = [this](const std::vector<int>& fields, bool on) {
        for (int field : fields)
            for (int id : FieldIds(RowOf(field))) plat::ShowWindow(GetDlgItem(id), on ? plat::SW_SHOW : plat::SW_HIDE);
    };
    show(level, type == kMeasureLevel);
    show(interface, type == kMeasureInterface);
    // The two sets share places on the page, so the controls are redrawn after the exchange.
    pcore::RedrawDialogControls(m_hWnd);
}

void CBuoyancyParametersDlg::UpdateGValueControls() {
    // Without a choice the code goes on as for mode 0, with the material in use and the input G
    // value disabled.
    const std::optional<int32_t> mode = Chosen(gMode_);
    if (mode && *mode != 0) {
        pcore::EnableControls(m_hWnd, {kIdMaterial, kIdTubeTempMode, kIdTubeTemperature}, false);
        pcore::EnableControls(m_hWnd, {kIdInputG}, true);
        return;
    }
    pcore::EnableControls(m_hWnd, {kIdMaterial, kIdTubeTempMode}, true);
    const std::optional<int32_t> temp = Chosen(tempMode_);
    // The temperature can be edited only with a temperature mode other than 0; no choice counts as
    // 0 here.
    pcore::EnableControls(m_hWnd, {kIdTubeTemperature}, temp && *temp != 0);
    pcore::EnableControls(m_hWnd, {kIdInputG}, false);
}

// Changing a combo adapts the page and sends nothing; the new choice reaches the device when
// WriteSettings runs.
bool CBuoyancyParametersDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE) {
        if (id == kIdMeasurementType) {
            if (const auto type = Chosen(type_)) ShowDensityFields(*type);
            return true;
        }
        // The material combo is left out because its choice does not affect which controls are
        // enabled; it shares just the move of the focus to the Read button below.
        if (id == kIdGValueMode || id == kIdTubeTempMode) UpdateGValueControls();
        if (id == kIdGValueMode || id == kIdTubeTempMode || id == kIdMaterial) {
            plat::SetFocus(GetDlgItem(kIdRead));
            return true;
        }
    }
    return SettingsPage::OnCommand(id, code, control);
}

plat::HBRUSH CBuoyancyParametersDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    const plat::HBRUSH brush = SettingsPage::OnCtlColor(dc, ctl, ctlType);
    // Set after the base class has had its turn, so its colours cannot replace this one. The note
    // alone is affected, and the brush is passed on unchanged.
    if (plat::GetDlgCtrlID(ctl) == kIdNote) dc.SetTextColor(0x0000FF);
    return brush;
}

}  // namespace tromek
