// Meter type page and the configuration pages.
#include "darvex/config_pages.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "platform/ui_window.h"
#include "plugincore/page_worker.h"

namespace darvex {

namespace {

constexpr uint16_t kMeterTypeRegister = 0x202D;
constexpr uint16_t kUnitRegister = 0x2003;
constexpr uint16_t kRangeRegister = 0x2004;
// The two meter types keep their wiring code in different registers; WiringRegister picks one by
// the stored meter type.
constexpr uint16_t kFlapWiringRegister = 0x2057;
constexpr uint16_t kRtdWiringRegister = 0x2028;
// The minimum-level row has ids for both its label and its unit text; rows without a label id get
// IDC_STATIC in Template.
constexpr int kIdMinLevelLabel = 1132;
constexpr int kIdMinLevelUnit = 1144;

// Layout of the pages (dialog units).
constexpr int kPageWidth = 330;
// The columns must not overlap: labels end at 14 + 92 = 106, controls run from 110 to 230, and
// units from 236 to 276, inside the page width of 330.
constexpr int kLabelX = 14, kLabelWidth = 92;
constexpr int kControlX = 110, kControlWidth = 120;
constexpr int kUnitX = 236, kUnitWidth = 40;
constexpr int kRowHeight = 17;
constexpr int kTop = 28;

// One entry drives the whole life of a control: Template lays it out, InitControls attaches it,
// ShowDeviceValues fills it from its register and WriteSettings encodes it as its WriteAs says.
// The order here is the order on the screen. A row without a unit carries an empty string, not
// null, because Template dereferences the pointer.
constexpr ConfigRow kLevelRows[] = {
    {RowKind::Text, kIdMeterTypeText, "仪表类型:", 0, MeterTypeList, kMeterTypeRegister, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdWiringCombo, "传感器接线:", 0, FlapWiringList, kFlapWiringRegister, WriteAs::Code, 0, "", false},
    {RowKind::Heading, 0, "量程设置:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdUnitCombo, "单位:", 0, LengthUnitList, kUnitRegister, WriteAs::Code, 0, "", false},
    {RowKind::Edit, kIdLowerEdit, "量程下限:", 0, {}, 0x2004, WriteAs::Float, kIdLowerUnitText, "", true},
    {RowKind::Edit, kIdUpperEdit, "量程上限:", 0, {}, 0x2006, WriteAs::Float, kIdUpperUnitText, "", true},
    {RowKind::Edit, kIdDampingEdit, "阻尼:", 0, {}, 0x2008, WriteAs::Float, 0, "S", false},
    {RowKind::Heading, 0, "输出设置:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdDisplayCombo, "显示变量:", 0, DisplayModeList, 0x2056, WriteAs::Position, 0, "", false},
    {RowKind::Edit, kIdMinLevelEdit, "最小液位值:", kIdMinLevelLabel, {}, 0x202E, WriteAs::Float, kIdMinLevelUnit, "mm",
     true},
    {RowKind::Heading, 0, "小信号切除:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdCutModeCombo, "切除模式:", 0, CutOffModeList, 0x2054, WriteAs::Code, 0, "", false},
    {RowKind::Edit, kIdCutValueEdit, "切除值:", 0, {}, 0x2052, WriteAs::Float, 0, "%", false},
    {RowKind::Heading, 0, "故障报警:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdAlarmCombo, "报警电流:", 0, AlarmCurrentList, 0x202C, WriteAs::Position, 0, "", false},
};

// The temperature form has no minimum-level or cut-off rows, and its wiring comes from 0x2028 with
// the RTD choices. An id used here and in the level table gets its register and choices from the
// form the page was built with.
constexpr ConfigRow kTempRows[] = {
    {RowKind::Text, kIdMeterTypeText, "仪表类型:", 0, MeterTypeList, kMeterTypeRegister, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdWiringCombo, "传感器接线:", 0, RtdWiringList, kRtdWiringRegister, WriteAs::Code, 0, "", false},
    {RowKind::Heading, 0, "量程设置:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdUnitCombo, "单位:", 0, TempUnitList, kUnitRegister, WriteAs::Code, 0, "", false},
    {RowKind::Edit, kIdLowerEdit, "量程下限:", 0, {}, 0x2004, WriteAs::Float, kIdLowerUnitText, "", true},
    {RowKind::Edit, kIdUpperEdit, "量程上限:", 0, {}, 0x2006, WriteAs::Float, kIdUpperUnitText, "", true},
    {RowKind::Edit, kIdDampingEdit, "阻尼:", 0, {}, 0x2008, WriteAs::Float, 0, "S", false},
    {RowKind::Heading, 0, "输出设置:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdDisplayCombo, "显示变量:", 0, DisplayModeList, 0x2056, WriteAs::Position, 0, "", false},
    {RowKind::Heading, 0, "故障报警:", 0, {}, 0, WriteAs::None, 0, "", false},
    {RowKind::Combo, kIdAlarmCombo, "电流报警:", 0, AlarmCurrentList, 0x202C, WriteAs::Position, 0, "", false},
};

// Each step is one block write, its ids in register order because their bytes are simply appended.
// 0x2052 takes the cut-off value as a float (0x2052 and 0x2053) and then the mode in 0x2054, 6
// bytes in all. An id of 0 is padding; a register of 0 stands for WiringRegister(), resolved when
// the write is prepared.
constexpr WriteStep kLevelWrites[] = {
    {0, {kIdWiringCombo, 0}},       {kUnitRegister, {kIdUnitCombo, 0}},   {kRangeRegister, {kIdLowerEdit, kIdUpperEdit}},
    {0x2008, {kIdDampingEdit, 0}},  {0x2056, {kIdDisplayCombo, 0}},       {0x202E, {kIdMinLevelEdit, 0}},
    {0x2052, {kIdCutValueEdit, kIdCutModeCombo}}, {0x202C, {kIdAlarmCombo, 0}},
};

constexpr WriteStep kTempWrites[] = {
    {kRtdWiringRegister, {kIdWiringCombo, 0}}, {kUnitRegister, {kIdUnitCombo, 0}},
    {kRangeRegister, {kIdLowerEdit, kIdUpperEdit}}, {0x2008, {kIdDampingEdit, 0}},
    {0x2056, {kIdDisplayCombo, 0}},            {0x202C, {kIdAlarmCombo, 0}},
};

// Steps of the write routines' progress.
constexpr int32_t kReadSteps = 4;
// Enough for the eight steps of the level form. A write with fewer changed steps does not fill the
// bar by itself; Routine::End finishes it.
constexpr int32_t kWriteSteps = 8;

// The write button ends at 110 + 66 + 54 = 230, flush with the right edge of the control column.
std::vector<plat::ControlTemplate> ReadWriteButtons(int y) {
    return {plat::PushButton("读取", kIdReadButton, kControlX, y, 54, 15),
            plat::PushButton("写入", kIdWriteButton, kControlX + 66, y, 54, 15)};
}

// The staged bytes of one write and where they go.
struct PendingWrite {
    uint16_t reg;
    // Whole registers, high byte first, so the size is even: 2 bytes for a code or position, 4 for
    // a float.
    std::vector<uint8_t> bytes;
};

// High byte first, as Modbus sends a register: 0x2057 is appended as 20, 57.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

// Copies the bit pattern and appends the more significant word first, which is the layout
// ModbusVariable describes: 1.0 is 0x3F800000 and goes out as 3F 80 00 00.
void PutFloat(std::vector<uint8_t>& b, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutU16(b, static_cast<uint16_t>(u >> 16));
    PutU16(b, static_cast<uint16_t>(u));
}

int32_t Write(const PendingWrite& w) {
    // Stage clears the data bytes, so it has to come before the copy. The block is shared by the
    // whole plug-in, so its contents last only until the next Stage.
    g_IoBlock.Stage(static_cast<int32_t>(w.bytes.size()));
    std::copy(w.bytes.begin(), w.bytes.end(), g_IoBlock.data);
    return WriteModbusIoBlock(kWriteFunction, w.reg);
}

}  // namespace

// Goes by the stored record, not the device, so 0x202D must have been read first; a record that
// was never filled is 0 and selects the flap register.
uint16_t WiringRegister() { return Var(kMeterTypeRegister).Low16() == 0 ? kFlapWiringRegister : kRtdWiringRegister; }

// Built on the first call and kept for the life of the program. The final true makes a unit change
// convert the range limits too.
const ConfigForm& LevelConfigForm() {
    static const ConfigForm form{CLevelConfigDlg::kDialogId, "磁翻板组态设置:", kLevelRows, kLevelWrites,
                                 LengthUnitList, true};
    return form;
}

// The final false means a unit change writes the unit code alone and leaves the limits' numbers as
// they are.
const ConfigForm& TempConfigForm() {
    static const ConfigForm form{CTempConfigDlg::kDialogId, "温度组态设置:", kTempRows, kTempWrites, TempUnitList,
                                 false};
    return form;
}

// Reads the registers of both forms, so either page can show its values afterwards. It ends the
// routine itself, so a caller cannot add transactions after it. Once a read fails, the remaining
// ones are skipped.
int32_t ReadConfigBlocks(Routine& routine) {
    // The third argument counts bytes, two to a register: 8 covers 0x202C to 0x202F, 12 covers
    // 0x2052 to 0x2057, 6 covers 0x2028 to 0x202A and 14 covers 0x2003 to 0x2009. The last
    // register holds the second half of the damping float.
    routine.Do([] { return ReadModbusRegisters(kReadFunction, 0x202C, 8); });
    routine.Do([] { return ReadModbusRegisters(kReadFunction, 0x2052, 12); });
    routine.Do([] { return ReadModbusRegisters(kReadFunction, 0x2028, 6); });
    routine.Do([] { return ReadModbusRegisters(kReadFunction, 0x2003, 14); });
    return routine.End();
}

// ---------------------------------------------------------------------------
// Meter type

plat::DialogTemplate CMeterTypeDlg::Template() {
    std::vector<plat::ControlTemplate> body = {
        plat::RText("仪表类型:", plat::IDC_STATIC, kLabelX, kTop + 2, kLabelWidth, 10),
        plat::ComboBox(kIdMeterTypeCombo, kControlX, kTop, kControlWidth, 80),
    };
    for (auto& b : ReadWriteButtons(kTop + 2 * kRowHeight)) body.push_back(std::move(b));
    return DarvexPageTemplate(kDialogId, kPageWidth, kTop + 3 * kRowHeight + 80, "仪表类型:", std::move(body));
}

void CMeterTypeDlg::InitControls() {
    type_.SubclassDlgItem(kIdMeterTypeCombo, m_hWnd);
    type_.FillFromTable(MeterTypeList);
}

pcore::OperationResult CMeterTypeDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnter:
    case kOpRead: return pcore::Posted(ReadSettings());
    case kOpWrite: return pcore::Posted(WriteSettings());
    default: return pcore::Posted(0);
    }
}

int32_t CMeterTypeDlg::ReadSettings() {
    Routine routine(1);
    routine.Do([] { return ReadModbusRegisters(kReadFunction, 0x202C, 8); });
    const int32_t r = routine.End();
    // The box appears for a result of 0; any other failure code is just passed back to the caller.
    if (r == 0) DictErrorBox(kReadFailedKey);
    return r;
}

int32_t CMeterTypeDlg::WriteSettings() {
    // An untouched choice counts as success and sends nothing, so the device's unit is not reset
    // to the default either.
    if (!type_.IsChanged()) return 1;
    const uint16_t type = static_cast<uint16_t>(type_.GetSelectedCode());
    Routine routine(2);
    routine.Do([&] { return WriteU16(kMeterTypeRegister, type); });
    // The new type's default unit: degC for the temperature meter, mm for
    // the level gauge.
    routine.Do([] {
        // The successful write before this one stored the new type in its record, so this already
        // sees the new type: 0 gives 49 (mm), anything else 32 (degC). If the type write failed,
        // this step does not run.
        return WriteU16(kUnitRegister, static_cast<uint16_t>(Var(kMeterTypeRegister).Low16() != 0 ? kUnitCelsius
                                                                                                 : kUnitMillimetre));
    });
    const int32_t r = routine.End();
    if (r == 0) DictErrorBox(kWriteFailedKey);
    return r;
}

void CMeterTypeDlg::ShowDeviceValues() { type_.SelectByCode(Var(kMeterTypeRegister).Low16()); }

// ---------------------------------------------------------------------------
// Configuration pages

plat::DialogTemplate CConfigDlg::Template(const ConfigForm& form) {
    std::vector<plat::ControlTemplate> body;
    int y = kTop;
    for (const ConfigRow& row : form.rows) {
        if (row.kind == RowKind::Heading) {
            // A heading takes the same 17 units as a row but sits 3 lower: with y at 45 its text
            // is at 50 and the next row starts at 62.
            y += 3;
            body.push_back(plat::LText(row.label, plat::IDC_STATIC, 8, y + 2, 120, 10));
            y += kRowHeight - 3;
            continue;
        }
        body.push_back(plat::RText(row.label, row.labelId ? row.labelId : plat::IDC_STATIC, kLabelX, y + 2,
                                   kLabelWidth, 10));
        switch (row.kind) {
        case RowKind::Text: body.push_back(plat::LText("", row.id, kControlX, y + 2, kControlWidth, 10)); break;
        case RowKind::Combo: body.push_back(plat::ComboBox(row.id, kControlX, y, kControlWidth, 90)); break;
        case RowKind::Edit: body.push_back(plat::EditText(row.id, kControlX, y, kControlWidth, 13)); break;
        case RowKind::Heading: break;
        }
        // A unit text is made when the row has an id for it or a fixed text. Damping has the fixed
        // "S" and no id; the range limits have ids and an empty text, which ShowDeviceValues fills
        // in.
        if (row.unitId || *row.unit) {
            plat::ControlTemplate unit =
                plat::LText(row.unit, row.unitId ? row.unitId : plat::IDC_STATIC, kUnitX, y + 2, kUnitWidth, 10);
            body.push_back(row.unitHidden ? plat::Hidden(std::move(unit)) : std::move(unit));
        }
        y += kRowHeight;
    }
    y += 6;
    for (auto& b : ReadWriteButtons(y)) body.push_back(std::move(b));
    return DarvexPageTemplate(form.dialogId, kPageWidth, y + 30, form.title, std::move(body));
}

// Finds the data row of a control. The pointer leads into the form's own table, so the caller does
// not free it.
const ConfigRow* CConfigDlg::Row(int id) const {
    for (const ConfigRow& row : form_.rows)
        if (row.id == id && row.kind != RowKind::Heading) return &row;
    return nullptr;
}

void CConfigDlg::InitControls() {
    for (const ConfigRow& row : form_.rows) {
        if (row.kind == RowKind::Combo) {
            // Indexing creates the wrapper on first use. The later at() calls throw for an id
            // without one, so this must run before values are shown or written.
            CDDLComboBox& combo = combos_[row.id];
            combo.SubclassDlgItem(row.id, m_hWnd);
            combo.FillFromTable(row.table);
        } else if (row.kind == RowKind::Edit) {
            edits_[row.id].SubclassDlgItem(row.id, m_hWnd);
        }
    }
}

// Choosing a unit takes effect at once, without the write button: it starts the worker operation
// that RunOperation passes to WriteRangeUnit. Other commands go on to the base page.
bool CConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdUnitCombo && code == plat::CBN_SELCHANGE) {
        pcore::StartWorkerOperation(this, kOpWriteRangeUnit);
        return true;
    }
    return DarvexPage::OnCommand(id, code, control);
}

pcore::OperationResult CConfigDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnter:
    case kOpRead: return pcore::Posted(ReadSettings());
    case kOpWrite: return pcore::Posted(WriteSettings());
    case kOpWriteRangeUnit: return pcore::Posted(WriteRangeUnit());
    default: return pcore::Posted(0);
    }
}

int32_t CConfigDlg::ReadSettings() {
    Routine routine(kReadSteps);
    const int32_t r = ReadConfigBlocks(routine);
    if (r == 0) DictErrorBox(kReadFailedKey);
    return r;
}

// Combos and edits are kept in separate maps, so the id decides which kind of change test applies;
// an id in neither map counts as unchanged.
bool CConfigDlg::Changed(int id) {
    if (auto c = combos_.find(id); c != combos_.end()) return c->second.IsChanged();
    if (auto e = edits_.find(id); e != edits_.end()) return e->second.IsModified();
    return false;
}

int32_t CConfigDlg::WriteSettings() {
    // Every value is taken before anything is sent: a typed text that is no
    // number stops the write as a whole.
    std::vector<PendingWrite> writes;
    for (const WriteStep& step : form_.writes) {
        // One changed control sends its whole step, since the block covers neighbouring registers.
        // With the lower limit changed to 10 and the upper left at 500, 0x2004 receives 41 20 00
        // 00 43 FA 00 00.
        if (!std::any_of(step.ids.begin(), step.ids.end(), [&](int id) { return id && Changed(id); })) continue;
        PendingWrite w{step.reg ? step.reg : WiringRegister(), {}};
        for (int id : step.ids) {
            const ConfigRow* row = id ? Row(id) : nullptr;
            if (!row) continue;
            switch (row->writeAs) {
            case WriteAs::Code: PutU16(w.bytes, static_cast<uint16_t>(combos_.at(id).GetSelectedCode())); break;
            // Sends the zero-based place in the list, not the code of the table entry.
            case WriteAs::Position: PutU16(w.bytes, static_cast<uint16_t>(combos_.at(id).GetCurSel())); break;
            case WriteAs::Float: {
                const std::optional<float> v = edits_.at(id).TypedFloat();
                // Leaving here is harmless to the device because the writes are still only
                // collected in the vector; steps already prepared are dropped with it.
                if (!v) {
                    DictErrorBox(kWriteFailedKey);
                    return 0;
                }
                PutFloat(w.bytes, *v);
                break;
            }
            case WriteAs::None: break;
            }
        }
        writes.push_back(std::move(w));
    }
    // Nothing changed: success without starting the progress bar or the busy state.
    if (writes.empty()) return 1;
    Routine routine(kWriteSteps);
    // Do skips the remaining writes after the first failure, but those the device has already
    // accepted stay in effect.
    for (const PendingWrite& w : writes) routine.Do([&] { return Write(w); });
    const int32_t r = routine.End();
    if (r == 0) DictErrorBox(kWriteFailedKey);
    return r;
}

int32_t CConfigDlg::WriteRangeUnit() {
    CDDLComboBox& unit = combos_.at(kIdUnitCombo);
    // Without a selection there is no code to send, so this fails before any transaction and shows
    // no box of its own.
    if (unit.GetCurSel() < 0) return 0;
    const int32_t newUnit = unit.GetSelectedCode();
    std::optional<float> lower, upper;
    if (form_.unitChangeConvertsRange) {
        // The range as shown, in the unit it was read in, in the new unit.
        const int32_t oldUnit = Var(kUnitRegister).Low16();
        // Must be worked out before the unit is written, because a successful write replaces the
        // old code in the record. Going through millimetres needs one conversion per unit: from m
        // to cm, 1.5 becomes 1500 mm and then 150.
        lower = edits_.at(kIdLowerEdit).TypedFloat();
        upper = edits_.at(kIdUpperEdit).TypedFloat();
        if (!lower || !upper) {
            FixedErrorBox(kRangeWriteFailed);
            return 0;
        }
        lower = MillimetresToLength(newUnit, LengthToMillimetres(oldUnit, *lower));
        upper = MillimetresToLength(newUnit, LengthToMillimetres(oldUnit, *upper));
    }
    Routine routine(form_.unitChangeConvertsRange ? 2 : 1);
    // The unit goes first and the limits follow only if it was accepted, so a refused unit leaves
    // the old range untouched. The separate box tells the user which of the two writes failed.
    if (!routine.Do([&] { return WriteU16(kUnitRegister, static_cast<uint16_t>(newUnit)); })) {
        const int32_t r = routine.End();
        if (r == 0) FixedErrorBox(kUnitWriteFailed);
        return r;
    }
    if (form_.unitChangeConvertsRange) {
        routine.Do([&] {
            // Two floats fill the four registers 0x2004 to 0x2007 in one request; the offsets 0
            // and 4 are byte positions in the block.
            g_IoBlock.Stage(8);
            g_IoBlock.PutFloat(0, *lower);
            g_IoBlock.PutFloat(4, *upper);
            return WriteModbusIoBlock(kWriteFunction, kRangeRegister);
        });
    }
    const int32_t r = routine.End();
    // A failed unit write has returned above, so a 0 here can only come from the range write.
    if (r == 0) FixedErrorBox(kRangeWriteFailed);
    return r;
}

// Shows the stored records without any device traffic, so it is as fresh as the last successful
// read or write. A unit code missing from the form's table gives an empty text, which also blanks
// both range unit labels.
void CConfigDlg::ShowDeviceValues() {
    const std::string unitText =
        GetEnumText(form_.unitTable, static_cast<int32_t>(form_.unitTable.size()), Var(kUnitRegister).Low16());
    for (const ConfigRow& row : form_.rows) {
        switch (row.kind) {
        case RowKind::Text:
            SetDlgItemText(row.id, GetEnumText(row.table, static_cast<int32_t>(row.table.size()), Var(row.reg).Low16()));
            break;
        case RowKind::Combo: combos_.at(row.id).SelectByCode(Var(row.reg).Low16()); break;
        case RowKind::Edit: edits_.at(row.id).SetFloatText(Var(row.reg).Float(), 3); break;
        case RowKind::Heading: break;
        }
    }
    SetDlgItemText(kIdLowerUnitText, unitText);
    SetDlgItemText(kIdUpperUnitText, unitText);
}

}  // namespace darvex
