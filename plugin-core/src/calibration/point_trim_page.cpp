// The point-table trim pages: what both share.
#include "plugincore/calibration/point_trim_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/calibration/calibration_model.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace pcore {

PointTrimTiming g_PointTrimTiming;

// The position in the list is the row. A page with more rows appends its own ids to a copy.
const std::vector<int> kPointCollectedIds = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                                             19008, 19009, 15008, 19011, 19012, 19013, 19014};
const std::vector<int> kPointCollectIds = {3030,  3001,  19044, 19045, 19046, 19047, 30020, 30021,
                                           30022, 30023, 30024, 17091, 19054, 19055, 19056};

// Needs p.rows and p.collectIds set beforehand. Rows beyond the id list get no text entry.
void AddPointTrimButtonTexts(PointTrimParams& p, const char* collectKey) {
    p.texts.push_back({p.readButton, "read"});
    p.texts.push_back({p.writeButton, "write"});
    for (int i = 0; i < p.rows && i < static_cast<int>(p.collectIds.size()); ++i)
        p.texts.push_back({p.collectIds[static_cast<size_t>(i)], collectKey});
}

// The old entries of the collect buttons are removed first, so no button has two texts competing
// in the list. With fewer keys than rows, the remaining buttons keep the text of the template.
void SetCollectButtonKeys(PointTrimParams& p, const std::vector<const char*>& keys) {
    std::erase_if(p.texts, [&](const DictText& t) {
        return std::find(p.collectIds.begin(), p.collectIds.end(), t.id) != p.collectIds.end();
    });
    for (size_t i = 0; i < keys.size() && i < p.collectIds.size() && static_cast<int>(i) < p.rows; ++i)
        p.texts.push_back({p.collectIds[i], keys[i]});
}

namespace {

constexpr uint8_t kCmdReadPvOutput = 15;

// Neighbours that are equal make a list unordered: 1, 2, 2 is neither rising nor falling.
enum class Order { Rising, Falling, Unordered };

// Strictly rising or strictly falling; one point counts as rising.
Order OrderOf(const std::vector<float>& v) {
    // Both start true and each pair can only turn them off. A NaN compares false both ways, so in
    // a list of two or more it ends as Unordered.
    bool up = true, down = true;
    for (size_t i = 1; i < v.size(); ++i) {
        up = up && v[i - 1] < v[i];
        down = down && v[i - 1] > v[i];
    }
    if (up) return Order::Rising;
    return down ? Order::Falling : Order::Unordered;
}

uint8_t RangeUnitCode() { return static_cast<uint8_t>(g_DeviceData.RangeUnit.UInt()); }

double KpaToRangeUnit(double kpa) { return DeviceToRangeUnit(kpa, RangeUnitCode()); }

// The conversion runs in double and is rounded to float once, at the end.
float RangeUnitToKpa(double v, uint8_t unit) { return static_cast<float>(RangeUnitToDevice(v, unit)); }


}  // namespace

// Everything later indexes rows through params_, so the row count is settled here, before any
// control exists. Each row gets one collected and one reference edit, held by pointer so that
// CellOf can identify a field by its address.
CPointTrimPage::CPointTrimPage(PointTrimParams params) : PageBase(params.dialogId), params_(std::move(params)) {
    // The shortest id list sets the row count. An empty list of collect buttons does not count as
    // short: it means a page without them.
    params_.rows = std::min({params_.rows, static_cast<int>(params_.collectedIds.size()),
                             static_cast<int>(params_.referenceIds.size()),
                             params_.collectIds.empty() ? params_.rows : static_cast<int>(params_.collectIds.size())});
    for (int i = 0; i < params_.rows; ++i) {
        collected_.push_back(std::make_unique<CDDLEdit>());
        reference_.push_back(std::make_unique<CDDLEdit>());
    }
    // The code of an entry is the number of points itself, and a table has at least two. A page of
    // 15 rows gets 14 entries, from 2 to 15.
    for (int code = 2; code <= params_.rows; ++code) {
        // The empty braces zero the text array, so the digits copied into it stay terminated.
        EnumEntry e{code, {}};
        const std::u16string text = plat::Utf8ToUtf16(std::to_string(code));
        std::copy(text.begin(), text.end(), e.text);
        countEntries_.push_back(e);
    }
}

// Attaches the edits and the combo to their windows before fonts, texts and entries are set. Rows
// keep the disabled state of the template; it is lifted once a point count is known.
plat::BOOL CPointTrimPage::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    for (int i = 0; i < Rows(); ++i) {
        Collected(i).SubclassDlgItem(params_.collectedIds[static_cast<size_t>(i)], m_hWnd);
        Reference(i).SubclassDlgItem(params_.referenceIds[static_cast<size_t>(i)], m_hWnd);
        Collected(i).SetNumberRange();
        Reference(i).SetNumberRange();
    }
    for (int id : {params_.unitEdit, params_.lowerRangeEdit, params_.upperRangeEdit, params_.stateEdit,
                   params_.storedCountEdit}) {
        // An id of 0 means the page has no such field. Edit searches only the fields collected
        // here.
        if (id == 0) continue;
        others_.push_back(std::make_unique<CDDLEdit>());
        others_.back()->SubclassDlgItem(id, m_hWnd);
        if (id == params_.lowerRangeEdit || id == params_.upperRangeEdit) others_.back()->SetNumberRange();
    }
    combo_.SubclassDlgItem(params_.countCombo, m_hWnd);
    SetDialogFont(m_hWnd);
    for (const DictText& t : params_.texts) SetDlgItemDictText(m_hWnd, t.id, t.key, t.colon ? ":" : "");
    plat::ComboResetContent(combo_.GetSafeHwnd());
    // The point count travels as item data because the position in the combo is not the count:
    // entry 0 stands for 2 points.
    for (const EnumEntry& e : countEntries_)
        plat::ComboSetItemData(combo_.GetSafeHwnd(), plat::ComboAddString(combo_.GetSafeHwnd(), e.Text()), e.code);
    return plat::TRUE;
}

// An id not found yields the first field, so others_ must not be empty, which takes at least one
// non-zero id in OnInitDialog.
CDDLEdit& CPointTrimPage::Edit(int id) {
    for (auto& e : others_)
        if (e->GetDlgCtrlID() == id) return *e;
    return *others_.front();
}

void CPointTrimPage::Message(const char* key, const char* caption, plat::UINT icon) {
    DictMessageBox(key, caption, m_hWnd, plat::MB_OK | icon);
}

// Converts with the range unit in the device record at this moment, unless the page brings its own
// conversion.
double CPointTrimPage::ShownValue(double deviceValue) const {
    return params_.shownValue ? params_.shownValue(deviceValue) : KpaToRangeUnit(deviceValue);
}

// The unit is an argument, unlike in ShownValue, so that a table write can hold on to the one unit
// it read at its start.
float CPointTrimPage::DeviceValue(double shownValue, uint8_t rangeUnit) const {
    return params_.deviceValue ? params_.deviceValue(shownValue, rangeUnit) : RangeUnitToKpa(shownValue, rangeUnit);
}

int32_t CPointTrimPage::WriteProtection() const {
    return params_.writeProtected ? params_.writeProtected() : IsWriteProtected();
}

// Runs on the worker thread and posts its result for OnOperationDone. An operation not listed here
// ends as 0, the same as a failure. A cancelOp of 0 means the page has no cancel routine.
OperationResult CPointTrimPage::RunOperation(int32_t operation) {
    int32_t r = 0;
    if (operation == kOpEnterRead) r = ReadSettings();
    else if (operation == params_.writeOp) r = WriteTrim();
    else if (operation == params_.readOp) r = ReadTrimState();
    else if (params_.cancelOp != 0 && operation == params_.cancelOp) r = CancelTrim();
    return Posted(r);
}

// ShowDeviceValues is offered only for a good result of an operation in showOps. A failed entry
// read is passed on separately, since the page then has no values to stand on.
plat::LRESULT CPointTrimPage::OnOperationDone(int32_t operation, int32_t result) {
    const bool shows = std::find(params_.showOps.begin(), params_.showOps.end(), operation) != params_.showOps.end();
    ShowOperationOutcome(m_hWnd, result == 1 && shows, result != 1 && operation == kOpEnterRead,
                         [this] { ShowDeviceValues(); });
    return 0;
}

// Compares addresses, not control ids. An empty result means the field lies outside the table,
// such as a range limit.
std::optional<CPointTrimPage::TableCell> CPointTrimPage::CellOf(const CDDLEdit& field) const {
    for (size_t i = 0; i < collected_.size(); ++i) {
        if (collected_[i].get() == &field) return TableCell{static_cast<int>(i), true};
        if (reference_[i].get() == &field) return TableCell{static_cast<int>(i), false};
    }
    return std::nullopt;
}

// With noNumberIsMissing, a text that is no number gets the same message as an empty cell.
// Otherwise a table cell gets the ordering message of its column.
const char* CPointTrimPage::InputMessageKeyOf(const CDDLEdit& field) const {
    if (params_.noNumberIsMissing) return EmptyMessageKeyOf(params_.writeButton, field);
    const std::optional<TableCell> cell = CellOf(field);
    if (!cell) return PageBase::InputMessageKey();
    return cell->collected ? params_.messages.collectedOrder : params_.messages.referenceOrder;
}

void CPointTrimPage::ShowInputMessage(const CDDLEdit& field) {
    if (params_.noNumberIsMissing && CellOf(field)) return ShowEmptyMessage(params_.writeButton, field);
    Message(InputMessageKeyOf(field), "error", params_.messages.checkIcon);
}

const char* CPointTrimPage::EmptyMessageKeyOf(int, const CDDLEdit& field) const {
    const std::optional<TableCell> cell = CellOf(field);
    if (!cell) return PageBase::InputMessageKey();
    return cell->collected ? params_.collectedMissingKey : params_.messages.referenceMissing;
}

void CPointTrimPage::ShowEmptyMessage(int buttonId, const CDDLEdit& field) {
    const std::optional<TableCell> cell = CellOf(field);
    if (!cell) return PageBase::ShowEmptyMessage(buttonId, field);
    MissingMessage(EmptyMessageKeyOf(buttonId, field), cell->row);
}

// With missingNamesPoint, the dictionary text is a format that takes the point's number, counted
// from 1: row 0 is reported as 1.
void CPointTrimPage::MissingMessage(const char* key, int row) {
    if (params_.missingNamesPoint)
        plat::MessageBox(m_hWnd, plat::SafeFormat(GetDictText(key), row + 1), GetDictText("error"),
                         plat::MB_OK | params_.messages.checkIcon);
    else
        Message(key, "error", params_.messages.checkIcon);
}

// The comma expressions drop the result of the call and return true, so a click counts as handled
// even if the operation did not start.
bool CPointTrimPage::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == params_.countCombo && code == plat::CBN_SELCHANGE) {
        OnPointCountChanged();
        return true;
    }
    if (code == plat::BN_CLICKED) {
        for (int i = 0; i < static_cast<int>(params_.collectIds.size()) && i < Rows(); ++i) {
            if (id == params_.collectIds[static_cast<size_t>(i)]) {
                CollectPoint(i);
                return true;
            }
        }
        if (id == params_.readButton) return StartWorkerOperation(this, params_.readOp), true;
        if (id == params_.writeButton) return StartWorkerOperation(this, params_.writeOp), true;
        // A page without a cancel button has id 0 there, which must not match a command of id 0.
        if (id != 0 && id == params_.cancelButton) return StartWorkerOperation(this, params_.cancelOp), true;
        if (id == params_.distributeButton) return OnBnClickedDistribute(), true;
        if (id == params_.loadButton) return OnBnClickedLoadFile(), true;
        if (id == params_.saveButton) return OnBnClickedSaveFile(), true;
    }
    return PageBase::OnCommand(id, code, control);
}

// ---------------------------------------------------------------------------
// Rows and the point count

void CPointTrimPage::EnableRow(int i, bool on) {
    plat::EnableWindow(Collected(i).GetSafeHwnd(), on);
    plat::EnableWindow(Reference(i).GetSafeHwnd(), on);
    // The list may be empty on a page without collect buttons; otherwise it has at least as many
    // ids as there are rows.
    if (!params_.collectIds.empty()) plat::EnableWindow(GetDlgItem(params_.collectIds[static_cast<size_t>(i)]), on);
}

void CPointTrimPage::ClearAndDisableRows() {
    for (int i = 0; i < Rows(); ++i) {
        Collected(i).ClearValue();
        Reference(i).ClearValue();
        EnableRow(i, false);
    }
}

// 0 stands for no selection and is no valid count, so callers test for it or for less than 2.
int CPointTrimPage::SelectedCount() const {
    const plat::HWND combo = GetDlgItem(params_.countCombo);
    const int sel = plat::ComboGetCurSel(combo);
    return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(combo, sel));
}

void CPointTrimPage::SelectCount(int32_t code) { combo_.SelectByCode(code); }

void CPointTrimPage::OnPointCountChanged() {
    const int k = SelectedCount();
    // With 5 points chosen, rows 0 to 4 are switched on and the rest off. The text in a disabled
    // row is kept, and WriteTrim does not read it.
    for (int i = 0; i < Rows(); ++i) EnableRow(i, i < k);
    plat::SetFocus(GetDlgItem(params_.readButton));
}

// Also sets the combo, with no selection unless the table applies, its first point is valid and
// the count was read.
int CPointTrimPage::ShownRowCount() {
    const HartVariable& count = *params_.storedCount;
    const bool applied = (g_DeviceData.TrimFlags.UInt() & params_.appliedBit) != 0;
    const bool firstValid = params_.collectedRecord(0)->IsValid() && params_.referenceRecord(0)->IsValid();
    if (applied && firstValid && count.IsValid()) SelectCount(count.Int());
    else SelectCount(-1);
    if (!count.IsValid()) return Rows();
    const int n = count.Int();
    // A count outside 2 to Rows() is not used as a limit. On 15 rows, a stored 7 gives 7, while 0
    // or 20 gives 15.
    return n < 2 || n > Rows() ? Rows() : n;
}

// The text carries the rounded number and the stored value the full one. Both have to be set
// together or they describe different numbers.
void CPointTrimPage::ShowValue(CDDLEdit& edit, double v, int decimals) {
    edit.SetText(FormatFloat(v, decimals));
    edit.SetStoredValue(v);
}

// Used by the table read and the table write on the worker thread, once per point. The device's
// own number is kept beside a converted value, so a later write can send it back without rounding
// it twice.
void CPointTrimPage::ShowPoint(int i) {
    const double c = params_.collectedRecord(i)->Float(), r = params_.referenceRecord(i)->Float();
    ShowValue(Collected(i), params_.collectedInKpa ? ShownValue(c) : c);
    if (params_.collectedInKpa) Collected(i).SetDeviceValue(c);
    ShowValue(Reference(i), ShownValue(r));
    Reference(i).SetDeviceValue(r);
}

void CPointTrimPage::ShowRangeValues() {
    Edit(params_.unitEdit).SetText(g_DeviceData.RangeUnit.FormatText());
    ShowValue(Edit(params_.lowerRangeEdit), g_DeviceData.LowerRangeValue.Float());
    ShowValue(Edit(params_.upperRangeEdit), g_DeviceData.UpperRangeValue.Float());
}

// Without valid flags the two fields keep what they show, since neither state could be claimed.
// The stored count appears only while the table applies.
void CPointTrimPage::ShowTrimState() {
    if (!g_DeviceData.TrimFlags.IsValid()) return;
    const bool applied = (g_DeviceData.TrimFlags.UInt() & params_.appliedBit) != 0;
    SetDlgItemText(params_.stateEdit, GetDictText(applied ? "calibrated" : "not_calibrated"));
    const HartVariable& count = *params_.storedCount;
    SetDlgItemText(params_.storedCountEdit, applied && count.IsValid() ? plat::SafeFormat("%d", count.Int()) : "");
}

// ---------------------------------------------------------------------------
// Collecting, spreading, files (UI thread)

void CPointTrimPage::CollectPoint(int row) {
    // The popup's OK and Cancel end the worker's operation: never another's.
    if (RefuseWhileWorkerBusy()) return;
    // The reference comes first: a collected value is a reading taken against a known value.
    if (Reference(row).IsEmpty()) {
        Message(params_.collectNeedsReferenceKey);
        return;
    }
    const std::unique_ptr<CCollectPopup> popup = NewCollectPopup();
    // Cancel leaves the cell as it was. AfterCollect runs in both cases, so an override has to
    // cope with an unchanged or empty cell.
    if (popup->DoModal() == plat::IDOK) ShowValue(Collected(row), popup->Value());
    AfterCollect(row);
}

void CPointTrimPage::OnBnClickedDistribute() {
    if (!MayDistribute()) return;
    const int n = SelectedCount();
    // Two points are the minimum, which also keeps n - 1 below from being zero.
    if (n < 2) {
        Message(params_.messages.countMissingForList);
        return;
    }
    const std::optional<double> from = Edit(params_.lowerRangeEdit).TypedNumber();
    const std::optional<double> to = Edit(params_.upperRangeEdit).TypedNumber();
    if (!from || !to) {
        Message(InputMessageKey());
        return;
    }
    const double lo = *from, hi = *to;
    // From 0 to 100 with 5 points the step is 25, giving 0, 25, 50, 75, 100. A lower limit above
    // the upper one gives a falling list, which the write accepts too.
    const double step = (hi - lo) / (n - 1);
    for (int i = 0; i < n && i < Rows(); ++i) {
        // Each value is worked out from lo, not from its predecessor, so rounding does not add up
        // along the table.
        const double v = lo + i * step;
        // The user trim keeps the values as floats, as it writes them.
        ShowValue(Reference(i), params_.collectedInKpa ? static_cast<double>(static_cast<float>(v)) : v,
                  params_.distributeDecimals);
    }
}

void CPointTrimPage::OnBnClickedSaveFile() {
    const TrimPointFileFormat& f = params_.file;
    plat::FileDialog dialog(false, f.extension, f.Pattern(), plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                            f.Filter(), m_hWnd);
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string path = dialog.GetPathName();
    const int n = SelectedCount();
    if (n == 0) {
        Message(params_.messages.countMissingForList);
        return;
    }
    std::vector<std::string> values;
    // The reference texts are saved as shown, with the digits on the screen. Collected values are
    // not saved, which is why loading clears them.
    for (int i = 0; i < n && i < Rows(); ++i) values.push_back(Reference(i).GetWindowText());
    // A file that could not be written is reported; the old one stays whole.
    if (!WriteTrimPointFile(path, f, n, values)) Message(params_.messages.fileNotSaved);
}

void CPointTrimPage::OnBnClickedLoadFile() {
    const TrimPointFileFormat& f = params_.file;
    plat::FileDialog dialog(true, f.extension, f.Pattern(), plat::OFN_EXPLORER, f.Filter(), m_hWnd);
    if (dialog.DoModal() != plat::IDOK) return;
    const TrimPointFileData d = ReadTrimPointFile(dialog.GetPathName(), f, Rows());
    // A refused file leaves the page untouched, as nothing has been changed up to here. A
    // maxPoints of 0 means no upper limit, and an empty message key makes the refusal silent.
    if (d.count < f.minPoints || (f.maxPoints > 0 && d.count > f.maxPoints)) {
        if (*f.badCountKey) Message(f.badCountKey);
        return;
    }
    SelectCount(d.count);
    for (int i = 0; i < Rows(); ++i) {
        // A collected value belongs to the reference it was measured against, so the old ones go
        // when the references are replaced.
        Collected(i).ClearValue();
        if (i < d.count) {
            Reference(i).SetText(d.values[static_cast<size_t>(i)]);
        } else {
            Reference(i).ClearValue();
        }
        // Switches the rows to the loaded count, as OnPointCountChanged does for a count chosen by
        // hand.
        EnableRow(i, i < d.count);
    }
}

// ---------------------------------------------------------------------------
// The table write (worker thread)

int32_t CPointTrimPage::WriteTrim() {
    // The count, unit, missing values and order are checked and the operator is asked before any
    // write goes out. A return of 0 up to that point therefore means that this call changed
    // nothing in the device.
    const PointTrimMessages& m = params_.messages;
    const int n = SelectedCount();
    if (n < 2) {
        Message(m.countMissing);
        return 0;
    }
    // The unit the table is typed in, fresh from the device.
    int32_t unitRead = 1;
    // A page that does not read the unit keeps the 1 and passes the check below with the unit
    // already in the record.
    if (params_.readsUnitBeforeWrite) {
        CallHost(marbolt::HostSetBusy);
        plat::BeginWaitCursor();
        unitRead = RunCommandStep(kCmdReadPvOutput, HartRequest{});
        if (unitRead == 1 && params_.densityBeforeWrite && g_CalibrationModel.readsDensity)
            unitRead = RunCommandStep(g_CalibrationModel.densityRead.command, RequestOf(g_CalibrationModel.densityRead));
        CallHost(marbolt::HostSetIdle);
        plat::EndWaitCursor();
    }
    if (unitRead != 1) {
        if (m.unitReadFailed) Message(m.unitReadFailed);
        else ShowSendFailed(m_hWnd);
        return 0;
    }
    // Taken once and used for the special-unit check, the conversions and the range write, so one
    // table is not written in two units.
    const uint8_t unit = RangeUnitCode();
    // A modelSpecialUnit of 0 means the model adds no unit of its own to the check.
    const bool special = unit == params_.specialUnit || (params_.modelSpecialUnit != 0 && unit == params_.modelSpecialUnit);
    if (params_.readsUnitBeforeWrite && special) {
        Message(m.specialUnit, "error", m.checkIcon);
        return 0;
    }
    // A value text that is no number counts as missing: it would go out
    // as 0.
    const auto missing = [&](CDDLEdit& e) { return e.IsEmpty() || !e.TypedNumber(); };
    // The values as typed, and as they go out unconverted: a value
    // converted to kPa is converted from the typed one and rounded once.
    std::vector<double> typedCollected, typedReference;
    std::vector<float> collected, reference;
    for (int i = 0; i < n; ++i) {
        if (missing(Collected(i))) {
            MissingMessage(params_.collectedMissingKey, i);
            return 0;
        }
        typedCollected.push_back(Collected(i).GetDoubleValue());
        collected.push_back(static_cast<float>(typedCollected.back()));
        if (missing(Reference(i))) {
            MissingMessage(m.referenceMissing, i);
            return 0;
        }
        typedReference.push_back(Reference(i).GetDoubleValue());
        reference.push_back(static_cast<float>(typedReference.back()));
    }
    const auto orderOf = [&](const std::vector<float>& v) {
        // Infinity compares like any number, so 1 followed by infinity would count as rising. Only
        // this test can refuse it.
        const bool finite = std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
        return params_.refusesNonFinite && !finite ? Order::Unordered : OrderOf(v);
    };
    // The order is checked on the floats. Typed values of 16777216 and 16777217 become the same
    // float and so count as unordered.
    if (orderOf(reference) == Order::Unordered) {
        Message(m.referenceOrder, "error", m.checkIcon);
        return 0;
    }
    // Either direction is allowed for both columns, but only the collected column's is kept, for
    // the direction flag written later.
    const Order order = orderOf(collected);
    if (order == Order::Unordered) {
        Message(m.collectedOrder, "error", m.checkIcon);
        return 0;
    }
    if (DictMessageBox(m.overwrite, "note", m_hWnd, plat::MB_YESNO | params_.questionIcon) != plat::IDYES)
        return 0;
    // A page can take over the write here. A negative result means it declined and the common
    // sequence runs; 0 or more is the final result.
    if (const int32_t own = WriteCheckedTable(n, collected, reference); own >= 0) return own;

    // An untouched cell sends the device's own number, never the shown one
    // converted back; a typed one is converted from the number as typed.
    const auto kpa = [&](CDDLEdit& cell, double typed) {
        const std::optional<double> read = cell.UnchangedDeviceValue();
        return read ? static_cast<float>(*read) : DeviceValue(typed, unit);
    };
    const auto readFlags = [] {
        // A reply without the flags leaves them stale: no write.
        return RunPageStepAfresh(kCmdMakerRead, MakerRequestFrame::Read(kSubTrimState),
                                 {&g_DeviceData.TrimFlags, &g_DeviceData.TrimDirectionFlags}) == 1;
    };
    // Each step returns false on failure and ends the sequence, so the applied bit is written only
    // after the count and every point have been accepted. Moving it forward would let a
    // half-written table take effect.
    const auto commands = [&]() -> bool {
        if (!readFlags()) return false;
        const auto flags = [] { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); };
        const auto second = [] { return static_cast<uint8_t>(g_DeviceData.TrimDirectionFlags.UInt()); };
        // The old table stops applying before the points change.
        if (RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubTrimState, flags() & params_.keepMask, second())) != 1)
            return false;
        if (RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(params_.countSub, static_cast<uint8_t>(n))) != 1)
            return false;
        for (int i = 0; i < n; ++i) {
            // Each point write is absolute, so a repeat after a lost reply does no harm.
            const auto at = static_cast<size_t>(i);
            // A collected value that is not in kPa goes out as typed. Otherwise both columns pass
            // through the same conversion.
            const float c = params_.collectedInKpa ? kpa(Collected(i), typedCollected[at]) : collected[at];
            const HartRequest point = MakerRequestFrame::WriteFloats(
                params_.pointSub, static_cast<uint8_t>(i), 0, params_.pointUnit,
                {c, kpa(Reference(i), typedReference[at]), params_.pointTail});
            if (RunPageStep(kCmdMakerWrite, point) != 1) return false;
            if (params_.showEchoedPoints) ShowPoint(i);
        }
        // Read again because the first flag write changed them: the OR below has to work on what
        // the device holds now, or it would bring back old bits.
        if (!readFlags()) return false;
        uint8_t directions = second();
        // Only this table's bit changes. If the bit were 0x02, directions of 0x05 would become
        // 0x07 for a falling table, and 0x07 would become 0x05 for a rising one.
        directions = order == Order::Falling ? directions | params_.decreasingBit : directions & ~params_.decreasingBit;
        if (RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubTrimState, flags() | params_.appliedBit, directions)) != 1)
            return false;
        // Stores after the flags are set, so the stored state includes the applied bit.
        if (RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(params_.storeSub)) != 1) return false;
        if (params_.storeWaitsForTable) plat::Pause(g_MakerModel.pointTableWaitMs);
        // The two pauses are independent and add up when both are asked for. They come before the
        // session ends.
        if (params_.waitAfterStore) plat::Pause(g_PointTrimTiming.storeWaitMs);
        if (RunPageStep(kCmdMakerWrite, MakerRequestFrame::Write(kSubEndSession)) != 1) return false;
        if (params_.rangeOption != 0 && plat::IsDlgButtonChecked(m_hWnd, params_.rangeOption)) {
            const float lower = Edit(params_.lowerRangeEdit).GetFloatValue();
            const float upper = Edit(params_.upperRangeEdit).GetFloatValue();
            // Equal limits would give a range without a span. They are skipped without a message,
            // and the table write still counts as done. The upper limit goes out before the lower
            // one.
            if (lower != upper &&
                RunPageStep(35, HartRequest().Byte(unit).Float(upper).Float(lower)) != 1)
                return false;
        }
        SetDlgItemText(params_.stateEdit, GetDictText("calibrated"));
        SetDlgItemText(params_.storedCountEdit, plat::SafeFormat("%d", n));
        return true;
    };
    // The total is for the progress display: 5 points with 9 extra steps give 14.
    const int32_t r = RunDeviceRoutine(m_hWnd, n + params_.writeExtraSteps, false, commands);
    if (r != 1) {
        // After a failure, how far the device got is not known here, so the fields are emptied
        // instead of keeping an earlier state.
        SetDlgItemText(params_.stateEdit, "");
        SetDlgItemText(params_.storedCountEdit, "");
    }
    return r;
}

int32_t CPointTrimPage::ReadTable(int32_t steps, const std::vector<ReadStep>& before,
                                  const std::vector<ReadStep>& after, bool mayEnable) {
    // The state reads and every row (18 on a page of 15 rows) unless the
    // model counts its own.
    constexpr int32_t kStepsBesideRows = 3;
    // The old rows go before the first read, so a failed read does not leave earlier points on the
    // page.
    ClearAndDisableRows();
    // A positive step count comes from the model. Otherwise 21 rows give 21 + 3 = 24.
    return RunDeviceRoutine(m_hWnd, steps > 0 ? steps : Rows() + kStepsBesideRows, false, [&]() -> bool {
        // The list has to contain the trim flags and the point count, since the next lines take
        // both from g_DeviceData.
        if (RunReadList(kReadAll, before) != 1) return false;
        const bool applied = (g_DeviceData.TrimFlags.UInt() & params_.appliedBit) != 0;
        int n = Rows();
        SetDlgItemText(params_.stateEdit, GetDictText(applied ? "calibrated" : "not_calibrated"));
        if (applied) {
            // More stored points than rows are cut: 30 stored on a page of 21 rows reads 21. If no
            // table applies, all rows are read and shown, but they stay disabled.
            n = std::min(params_.storedCount->Int(), Rows());
            SelectCount(n);
            SetDlgItemText(params_.storedCountEdit, plat::SafeFormat("%d", n));
        } else {
            SelectCount(-1);
            SetDlgItemText(params_.storedCountEdit, "");
        }
        if (RunReadList(kReadAll, after) != 1) return false;
        for (int i = 0; i < n; ++i) {
            if (RunPageStep(kCmdMakerRead, MakerRequestFrame::Read(params_.pointSub, static_cast<uint8_t>(i))) != 1)
                return false;
            // Each point is shown as soon as it is read. If the read fails at row 6, rows 0 to 5
            // stay on the page.
            ShowPoint(i);
            if (applied && mayEnable) EnableRow(i, true);
        }
        return true;
    });
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// Row i starts at 40 + 13 * i: the 15th row at 222, the 21st at 300.
constexpr int kRowTop = 40;
constexpr int kRowStep = 13;
constexpr int kNumberX = 8, kNumberWidth = 14;
// The side column takes 10 units of the rows' edits.
constexpr int kCollectedX = 24, kReferenceX = 107, kEditWidth = 79, kEditHeight = 12;
// The columns follow each other with gaps of 4: the edits end at 103 and 186, and the buttons run
// from 190 to 248.
constexpr int kCollectX = 190, kCollectWidth = 58;

}  // namespace

// Builds the side column from top to bottom. The helpers share y and move it down as they add
// controls, so the order of the calls is the layout, and an optional group that is left out closes
// its gap by itself.
std::vector<plat::ControlTemplate> PointTrimSide(const PointTrimParams& p, const PointTrimSideLabels& l) {
    std::vector<plat::ControlTemplate> side;
    int y = 26;
    const auto heading = [&](int id) {
        side.push_back(plat::LText("", id, kSideX, y, kSideWidth, 10));
        y += 12;
    };
    // The caller gives only the kind, id and style; position and width are filled in here. A
    // height of 0 becomes the usual edit height.
    const auto field = [&](int labelId, plat::ControlTemplate f) {
        side.push_back(plat::RText("", labelId, kSideX, y + 1, kSideFieldX - kSideX - 4, 10));
        f.x = kSideFieldX;
        f.y = y;
        f.cx = kSideX + kSideWidth - kSideFieldX;
        if (f.cy == 0) f.cy = kEditHeight;
        side.push_back(std::move(f));
        y += 16;
    };
    const auto buttonPair = [&](int left, int right, int height) {
        side.push_back(plat::PushButton("", left, kSideX, y, 70, height));
        side.push_back(plat::PushButton("", right, kSideX + 74, y, 70, height));
        y += height + 10;
    };
    heading(l.tableHeading);
    // The 150 is the height of the dropped-down list, so it must survive the height default in
    // field.
    field(l.countLabel, plat::ComboBox(p.countCombo, 0, 0, 0, 150));
    field(l.unitLabel, plat::EditText(p.unitEdit, 0, 0, 0, 0, plat::ES_READONLY));
    field(l.lowerLabel, plat::EditText(p.lowerRangeEdit, 0, 0, 0, 0));
    field(l.upperLabel, plat::EditText(p.upperRangeEdit, 0, 0, 0, 0));
    if (p.rangeOption != 0) {
        // The box before the option's text takes room of its own: the box
        // stands a little left of the column, the text reaches the page's edge.
        side.push_back(plat::CheckBox("", p.rangeOption, kSideX - 4, y, kSideWidth + 14, 12));
        y += 16;
    }
    side.push_back(plat::PushButton("", p.distributeButton, kSideX, y, kSideWidth, 14));
    y += 22;
    // A page without trim files has no file group.
    if (p.loadButton != 0 || p.saveButton != 0) {
        heading(l.fileHeading);
        buttonPair(p.loadButton, p.saveButton, 14);
    }
    heading(l.deviceHeading);
    field(l.stateLabel, plat::EditText(p.stateEdit, 0, 0, 0, 0, plat::ES_READONLY));
    field(l.storedLabel, plat::EditText(p.storedCountEdit, 0, 0, 0, 0, plat::ES_READONLY));
    if (p.cancelButton != 0) side.push_back(plat::PushButton("", p.cancelButton, kSideX, y + 2, kSideWidth, 14));
    // The position is fixed here instead of following y, so Read and Write stand in the same place
    // whatever optional groups came before.
    y = kSideButtonsY;
    buttonPair(p.readButton, p.writeButton, 16);
    // The note stands under the rows, however many the page has.
    const int rows = std::min({p.rows, static_cast<int>(p.collectedIds.size()), static_cast<int>(p.referenceIds.size()),
                               static_cast<int>(p.collectIds.size())});
    // It keeps clear of the Read and Write buttons beside it.
    side.push_back(plat::LText("", l.note, 10, std::max(240, kRowTop + rows * kRowStep + 4), kSideX - 16, 24));
    return side;
}

// The rows are added before the side column, and Windows moves the Tab key through controls in
// template order, so Tab visits the table first.
plat::DialogTemplate PointTrimTemplate(const PointTrimParams& p, std::vector<plat::ControlTemplate> side) {
    // Row controls start disabled and are enabled once it is known how many points are in use.
    const uint32_t off = plat::WS_DISABLED;
    std::vector<plat::ControlTemplate> body;
    // The collected column's header may take the row numbers' room too (a
    // unit in ohm makes it longer than the edits).
    body.push_back(plat::LText("", p.collectedHeader, kNumberX, kRowTop - 12, kReferenceX - kNumberX - 2, 11));
    body.push_back(plat::LText("", p.referenceHeader, kReferenceX, kRowTop - 12, kCollectX + kCollectWidth - kReferenceX, 11));
    // The same limit as in PointTrimSide, so the note there sits under the last row drawn here.
    const int rows = std::min({p.rows, static_cast<int>(p.collectedIds.size()), static_cast<int>(p.referenceIds.size()),
                               static_cast<int>(p.collectIds.size())});
    for (int i = 0; i < rows; ++i) {
        const int y = kRowTop + i * kRowStep;
        const size_t k = static_cast<size_t>(i);
        body.push_back(plat::RText(std::to_string(i + 1), plat::IDC_STATIC, kNumberX, y + 2, kNumberWidth, 10));
        body.push_back(plat::EditText(p.collectedIds[k], kCollectedX, y, kEditWidth, kEditHeight, plat::ES_AUTOHSCROLL | off));
        body.push_back(plat::EditText(p.referenceIds[k], kReferenceX, y, kEditWidth, kEditHeight, plat::ES_AUTOHSCROLL | off));
        body.push_back(plat::PushButton("采集", p.collectIds[k], kCollectX, y, kCollectWidth, kEditHeight, off));
    }
    for (auto& c : side) body.push_back(std::move(c));
    // The page grows only when its rows need it: 15 rows ask for 275 and get the minimum of 300,
    // while 21 rows get 353.
    return PageTemplate(p.dialogId, 420, std::max(300, kRowTop + rows * kRowStep + 40), p.resourceTitle, std::move(body));
}

}  // namespace pcore
