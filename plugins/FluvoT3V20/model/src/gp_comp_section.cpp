// The static-pressure page's compensation section: the 5 x 2 table of
// reference and collected values, its read (blocks 40, 42, 46, 45, 47) and
// write (42, 46, 45 and 47 per row, 40, 57, 55), the collection of one cell
// and the database row that keeps an unfinished table.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/gp_collect_popups.h"
#include "fluvot3v20/gp_database.h"
#include "fluvot3v20/gp_trim_page.h"
#include "fluvot3v20/logger.h"
#include "fluvot3v20/maker_operations.h"
#include "gp_steps.h"
#include "marbolt/plugin_abi.h"
#include "platform/sqlite.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"

namespace fluvot3v20 {

using namespace gp_ids;
using pcore::CDDLEdit;

namespace {

// A state record that is not valid counts as no compensation, so stale flag bits cannot open the
// table.
bool CompensationSet() {
    const FluvoT3V20DeviceData& d = Data();
    return d.BlockTrimState.IsValid() && (d.BlockTrimState.UInt() & BlockTrimFlags::kGpTempCompensation) != 0;
}

// The value an edit gives the database: the number its "%f" text reads,
// or none for an empty edit or a value that is not finite.
std::optional<double> SqlNumber(CDDLEdit& edit) {
    const std::string text = edit.GetSqlFloatText();
    if (text == "NULL") return std::nullopt;
    return plat::ParseDouble(text);
}

}  // namespace

// Opens as many rows and columns as the two combos say: 3 temperatures and 1 pressure open rows 0
// to 2 of column 0 and the first reference pressure. While either combo has no selection the
// controls stay as they are.
void CGPSnsrTrimDlg::UpdateGridEnable() {
    if (tempCount_.GetCurSel() < 0 || presCount_.GetCurSel() < 0) return;
    const int t = SelectedCode(tempCount_), p = SelectedCode(presCount_);
    for (int c = 0; c < 2; ++c) plat::EnableWindow(GetDlgItem(kRefPressure[c]), c < p);
    for (int r = 0; r < 5; ++r) {
        plat::EnableWindow(GetDlgItem(kRefTemperature[r]), r < t);
        plat::EnableWindow(GetDlgItem(kSensorTemperature[r]), r < t);
        for (int c = 0; c < 2; ++c) {
            // The control ids are indexed column first, whereas cells_ is indexed row first;
            // swapping the indexes here would run past the two columns.
            plat::EnableWindow(GetDlgItem(kCell[c][r]), r < t && c < p);
            plat::EnableWindow(GetDlgItem(kCellCollect[c][r]), r < t && c < p);
        }
    }
}

// Empties and closes the whole table, including the collect buttons, so nothing from an earlier
// read can pass for a value of the next one.
void CGPSnsrTrimDlg::ClearGrid() {
    const auto clear = [](CDDLEdit& e) {
        e.ClearValue();
        plat::EnableWindow(e.GetSafeHwnd(), false);
    };
    for (CDDLEdit& e : refPressure_) clear(e);
    for (int r = 0; r < 5; ++r) {
        clear(refTemperature_[r]);
        clear(sensorTemperature_[r]);
        for (int c = 0; c < 2; ++c) {
            clear(cells_[r][c]);
            plat::EnableWindow(GetDlgItem(kCellCollect[c][r]), false);
        }
    }
}

// Every failed request makes the read fail, also when a later row reads
// well: a table with a hole is no table to work on.
int32_t CGPSnsrTrimDlg::ReadTempTrim() {
    tempCount_.SetCurSel(-1);
    presCount_.SetCurSel(-1);
    ClearGrid();
    FluvoT3V20DeviceData& d = Data();
    const auto body = [&]() -> int32_t {
        // The state block comes first because CompensationSet() judges the record it fills, and
        // that answer decides how the counts are used.
        int32_t r = gp::Stepped(ReadTrimStateBlock());
        if (r == 1) r = gp::ReadBlock(block::kGpCompCounts);
        if (r != 1) return r;
        const bool set = CompensationSet();
        // Without the compensation flag the counts are not relied on: the full 5 x 2 table is read
        // and shown in closed edits.
        int t = 5, p = 2;
        if (set) {
            compState_.SetText(plat::SafeFormat(pcore::GetDictText("经过%d点温度%d点压力校准"), d.GpCompTempCount.Int(),
                                                d.GpCompPresCount.Int()));
            tempCount_.SelectByCode(d.GpCompTempCount.Int());
            presCount_.SelectByCode(d.GpCompPresCount.Int());
            t = d.GpCompTempCount.Int();
            p = d.GpCompPresCount.Int();
        } else {
            compState_.SetText(pcore::GetDictText("not_calibrated"));
        }
        if ((r = gp::ReadBlock(block::kGpCompReference)) != 1) return r;
        ShowNumber(refPressure_[0], d.GpCompReference[0].Float(), set);
        if (p == 2 || !set) ShowNumber(refPressure_[1], d.GpCompReference[1].Float(), set);
        // A count from the device outside the table is cut to fit the five-element arrays; 7 would
        // give 5 rows.
        const int rows = std::clamp(t, 0, 5);
        bool failed = false;
        for (int row = 0; row < rows; ++row) {
            // The loop goes on after a failure and the next row overwrites r, so failed is what
            // remembers the hole.
            if ((r = gp::ReadBlock(block::kGpCompTemperature, static_cast<uint8_t>(row))) != 1) {
                failed = true;
                continue;
            }
            ShowNumber(sensorTemperature_[row], d.GpCompTemperature[row].Float(), set);
            ShowNumber(refTemperature_[row], d.GpCompReferenceTemperature[row].Float(), set);
        }
        // Here r is the result of the last temperature row. The cells are still read when an
        // earlier row failed, but not when the last one did.
        if (r == 1) {
            for (int row = 0; row < rows; ++row) {
                if ((r = gp::ReadBlock(block::kGpCompCells, static_cast<uint8_t>(row))) != 1) {
                    failed = true;
                    continue;
                }
                for (int c = 0; c < 2; ++c) {
                    if (c == 1 && p != 2) continue;
                    // The device record is a flat list with two cells to a row: row 3, column 1 is
                    // element 2 * 3 + 1 = 7.
                    ShowNumber(cells_[row][c], d.GpCompCell[2 * row + c].Float(), set);
                    plat::EnableWindow(GetDlgItem(kCellCollect[c][row]), set);
                }
            }
        }
        return failed ? 0 : r;
    };
    // The 13 steps are the full table: state, counts, reference pressures, five temperature rows
    // and five cell rows. A smaller table takes fewer of them.
    const int32_t r = pcore::RunProgressBracket(13, body);
    if (r != 1) pcore::ShowSendFailed(m_hWnd);
    return r == 1 ? 1 : 0;
}

int32_t CGPSnsrTrimDlg::WriteTempTrim() {
    // A grid the database could not keep is not sent: the device would
    // hold a compensation the program has no record of.
    if (!SaveToDatabase()) return 0;
    if (tempCount_.GetCurSel() < 0 || presCount_.GetCurSel() < 0) return 0;
    const int t = SelectedCode(tempCount_), p = SelectedCode(presCount_);
    std::array<float, 5> sensor{}, reference{};
    std::array<std::array<float, 2>, 5> cells{};
    // All the edits are read before the question and the requests, so the sequence sends one
    // consistent set of numbers. Rows beyond t are copied too but not sent.
    for (int r = 0; r < 5; ++r) {
        sensor[r] = sensorTemperature_[r].GetFloatValue();
        reference[r] = refTemperature_[r].GetFloatValue();
        for (int c = 0; c < 2; ++c) cells[r][c] = cells_[r][c].GetFloatValue();
    }
    const float ref0 = refPressure_[0].GetFloatValue(), ref1 = refPressure_[1].GetFloatValue();
    // The sensor temperatures in use must rise or fall throughout; the reference temperatures are
    // not compared.
    if (!StrictlyOrdered(sensor.data(), t)) {
        pcore::DictMessageBox("err_temp_snsr_value_sort", "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
        return 0;
    }
    // An answer other than Yes ends here with nothing sent, though the grid is already in the
    // database.
    if (pcore::DictMessageBox("note_trim_data_overwrite", "note", m_hWnd, plat::MB_YESNO | plat::MB_ICONWARNING) !=
        plat::IDYES)
        return 0;
    // The steps refer to this function's locals, which is sound because the bracket below runs
    // them before the function returns. The loop's row number is the exception: it is captured by
    // copy, since it changes and ends with the loop.
    std::vector<std::function<int32_t()>> steps = {
        [&] { return gp::WriteBlock(block::kGpCompCounts, static_cast<uint8_t>(t), static_cast<uint8_t>(p)); },
        [&] { return gp::WriteBlock(block::kGpCompReference, 0, 0, ref0, ref1); }};
    for (int r = 0; r < t; ++r)
        steps.push_back([&, r] {
            return gp::WriteBlock(block::kGpCompTemperature, static_cast<uint8_t>(r), 0, sensor[r], reference[r]);
        });
    for (int r = 0; r < t; ++r)
        steps.push_back([&, r] { return gp::WriteBlock(block::kGpCompCells, static_cast<uint8_t>(r), 0, cells[r][0], cells[r][1]); });
    // The flags are read again right before they are changed, so that the bits this routine does
    // not own go back as the device has them.
    steps.push_back([] { return gp::Stepped(ReadTrimStateBlock()); });
    steps.push_back([&] {
        const uint8_t flags = static_cast<uint8_t>(Data().BlockTrimState.UInt());
        // Sets the compensation bit and clears the zero trim bit, so after this write a zero trim
        // done earlier is shown as not calibrated. It comes after the table's values, which means
        // a sequence that fails earlier leaves the flags alone.
        return gp::WriteBlock(block::kTrimState,
                     static_cast<uint8_t>((flags & ~BlockTrimFlags::kGpZeroTrim) | BlockTrimFlags::kGpTempCompensation));
    });
    steps.push_back([&] {
        // Two requests in one entry: the general commit is sent after the compensation commit has
        // succeeded.
        const int32_t r = gp::WriteBlock(block::kCommitGpComp);
        return r == 1 ? gp::WriteBlock(block::kCommit) : r;
    });
    // Two requests per row, plus counts, references, state read, state write and the two commits:
    // 3 rows make 2 * 3 + 6 = 12 steps.
    const int32_t r = pcore::RunProgressBracket(2 * t + 6, [&] { return gp::RunSequence(steps); });
    if (r != 1) pcore::ShowSendFailed(m_hWnd);
    return r == 1 ? 1 : 0;
}

// Fills one cell from the popup. The row has a single sensor temperature, so collecting its second
// column replaces the temperature that came with the first.
void CGPSnsrTrimDlg::CollectTempPoint(int row, int column) {
    if (row < 0 || row >= 5 || column < 0 || column >= 2) return;
    CGPTempCollectDlg popup;
    if (popup.DoModal() != plat::IDOK) return;
    ShowNumber(sensorTemperature_[row], popup.SampleTemperature(), true);
    ShowNumber(cells_[row][column], popup.SamplePressure(), true);
    // Saving after each collected cell is what lets LoadFromDatabase bring back a half-filled
    // table.
    SaveToDatabase();
}

// Takes the whole grid whatever the counts say; a count is 0 when its combo has no selection.
// Empty edits become missing values instead of zeros, so a gap stays recognisable as a gap.
pcore::TempTrimRecord CGPSnsrTrimDlg::GridRecord() {
    pcore::TempTrimRecord g;
    g.tempPoints = SelectedCode(tempCount_);
    g.presPoints = SelectedCode(presCount_);
    for (int c = 0; c < 2; ++c) g.presReference[c] = SqlNumber(refPressure_[c]);
    for (int r = 0; r < 5; ++r) {
        g.tempReference[r] = SqlNumber(refTemperature_[r]);
        g.tempCollected[r] = SqlNumber(sensorTemperature_[r]);
        for (int c = 0; c < 2; ++c) g.cells[r][c] = SqlNumber(cells_[r][c]);
    }
    return g;
}

// The result tells WriteTempTrim whether it may go on; the error message has been shown by then.
// The row number that Save returns is used for the log line.
bool CGPSnsrTrimDlg::SaveToDatabase() {
    const pcore::TempTrimRecord grid = GridRecord();
    try {
        const int row = GpDatabase(dbPath_).Save(pcore::TempTrimKeyOf(Data()), grid, pcore::TempTrimTimeText());
        Logger::Instance().WriteLine(GpSaveLogText(grid, row));
        return true;
    } catch (const plat::SqliteError& e) {
        ShowDatabaseError(pcore::TempTrimDatabaseErrorText(dbPath_, e, "TEMPTRIM_DB_FAILED"));
        return false;
    }
}

void CGPSnsrTrimDlg::LoadFromDatabase() {
    const FluvoT3V20DeviceData& d = Data();
    std::optional<pcore::TempTrimRecord> row;
    try {
        row = GpDatabase(dbPath_).Load(pcore::TempTrimKeyOf(d));
    } catch (const plat::SqliteError& e) {
        ShowDatabaseError(pcore::TempTrimDatabaseErrorText(dbPath_, e, "TEMPTRIM_DB_FAILED"));
        return;
    }
    // No stored row is a different case from a database error: the message names the manufacturer,
    // type and id of the device that was looked up.
    if (!row) {
        ShowDatabaseError(plat::SafeFormat(pcore::GetDictText("format_no_find_transmitter_record"), d.ManufacturerId.Int(),
                                           d.DeviceType.Int(), d.DeviceId.Int()));
        return;
    }
    plat::BeginWaitCursor();
    pcore::RunProgressBracket(1, [&] {
        // A missing count becomes -1, which is no code of either combo, while the loops below use
        // 0 and so load no rows.
        tempCount_.SelectByCode(static_cast<int32_t>(row->tempPoints.value_or(-1)));
        presCount_.SelectByCode(static_cast<int32_t>(row->presPoints.value_or(-1)));
        // The stored counts are clamped to the table's size before they serve as loop limits.
        const int t = static_cast<int>(std::clamp<int64_t>(row->tempPoints.value_or(0), 0, 5));
        const int p = static_cast<int>(std::clamp<int64_t>(row->presPoints.value_or(0), 0, 2));
        // A NULL value leaves the edit's text; every loaded edit opens.
        const auto load = [&](CDDLEdit& edit, const std::optional<double>& v) {
            if (v) ShowNumber(edit, *v, true);
            plat::EnableWindow(edit.GetSafeHwnd(), true);
        };
        for (int c = 0; c < p; ++c) load(refPressure_[c], row->presReference[c]);
        for (int r = 0; r < t; ++r) {
            load(refTemperature_[r], row->tempReference[r]);
            load(sensorTemperature_[r], row->tempCollected[r]);
            for (int c = 0; c < p; ++c) {
                load(cells_[r][c], row->cells[r][c]);
                // The collect buttons of the loaded cells open too, including those without a
                // value, so that the missing ones can be collected.
                plat::EnableWindow(GetDlgItem(kCellCollect[c][r]), true);
            }
        }
        plat::Pause(g_GpTrimWaits.loadPauseMs);
        return 1;
    });
    plat::EndWaitCursor();
}

}  // namespace fluvot3v20
