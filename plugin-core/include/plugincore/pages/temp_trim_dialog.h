// The temperature-compensation page: a grid of temperature points (rows)
// by pressure points (columns) in which the engineer types the chamber
// temperatures and reference pressures and collects, cell by cell, what the
// sensor measures; every collected cell goes into the compensation database
// at once. The table is then written into the device, which computes the
// compensation itself. The grid's size is the model's (TempTrimLayout), and
// so are the reads and the end of the write around it (TempTrimForm).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/temp_trim_routines.h"
#include "plugincore/temp_trim_store.h"

namespace pcore {

// Control numbers of the grid, by row and column (0-based).
namespace temp_trim_ids {
inline constexpr int kTitle = 3006;
inline constexpr int kTempCountLabel = 17083, kTempCount = 15012;
inline constexpr int kPresCountLabel = 17084, kPresCount = 18026;
inline constexpr int kLoadFile = 30035, kSaveFile = 30036;
inline constexpr int kStateLabel = 17085, kState = 30034;
inline constexpr int kUnit = 18253;
inline constexpr int kRefTempHeading = 18235, kSensorTempHeading = 18243;
inline constexpr int kHelp1 = 30193, kHelp2 = 3017;
inline constexpr int kNextTempLabel = 30038, kNextTemp = 15010;
inline constexpr int kNextPresLabel = 3018, kNextPres = 15011;
inline constexpr int kCollectNext = 19044;
inline constexpr int kContinue = 17046;
inline constexpr int kCancelCompensation = 30037;
int RefPressure(int column);
int RefPressureHeading(int column);
int CellHeading(int column);
int RefTemperature(int row);
int CollectedTemperature(int row);
int Cell(int row, int column);
int CollectButton(int row, int column);
}  // namespace temp_trim_ids

// Bitmaps of the collect buttons.
inline constexpr int kCollectBitmapNormal = 12036;
inline constexpr int kCollectBitmapPressed = 12035;
inline constexpr int kCollectBitmapDisabled = 12037;

class CTempTrimDlg : public PageBase, private TempTrimView {
public:
    static constexpr int kDialogId = 12103;

    explicit CTempTrimDlg(TempTrimForm form = {});
    static plat::DialogTemplate Template(const TempTrimLayout& layout = kTempTrimLayout11x15);
    static plat::DialogTemplate Template11x15() { return Template(); }
    // The collect buttons' pictures (files below the module folder).
    static void AddPictures(plat::ModuleResources& resources);

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    // The compensation table's write and cancel; the trim state reads back.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    // The table write; a value that is no number is refused with the
    // message of a missing one in its place (the plan file keeps the texts
    // as typed).
    bool TakesTypedNumbers(int id) const override;
    const char* InputMessageKeyOf(const CDDLEdit& field) const override;
    bool UsesSharedCursor() const override { return true; }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    const std::string& DatabasePath() const { return dbPath_; }
    bool DatabaseAvailable() const { return dbAvailable_ != 0; }

    // Page routines (UI thread unless said otherwise).
    void ShowDeviceValues();  // also from the worker
    void ClearGrid();
    void UpdateGridEnable();
    void HighlightCell(int row, int column);
    void AdvanceToNextCell(int row, int column);
    // 1 collected, 2 refused or cancelled.
    int CollectCellValue(int row, int column);
    int CheckReferenceInputs();
    int CheckCollectedInputs();
    void CollectGridValues();
    // The database row of the connected device: saved after every
    // collected cell and before a write, loaded to continue. A failure
    // shows SQLite's text and leaves the grid as it is; a failed save
    // answers false.
    bool SaveToDatabase();
    void LoadFromDatabase();
    void OnBnClickedLoadFile();
    void OnBnClickedSaveFile();

private:
    // TempTrimView: what the device operations show (worker thread).
    void ResetPage() override;
    void ShowPointCounts(int temperatures, int pressures, bool selectTemperatures, bool selectPressures) override;
    void ShowTemperaturePoint(int row) override;
    void ShowPressureReferences(int first) override;
    void ShowCollectedRow(int row, int first) override;
    void FillPointCombos() override;
    void SetStateText(const std::string& text) override;

    void InitDictTexts();
    // Shows key and answers true when edit is empty.
    bool ReportEmpty(CDDLEdit& edit, const char* key);
    // The chosen point counts (held to the grid); false after a message
    // when one is not chosen.
    bool SelectedCounts(int& temperatures, int& pressures);
    int32_t WriteTrimData();
    int32_t ReadTrimState();
    int SelectedCount(int comboId) const;
    void SelectCount(int comboId, int64_t count);
    void ShowValue(CDDLEdit& edit, double value, int decimals, bool enable);
    // A pressure of the device's table (kPa) in the unit the grid shows,
    // the device's number kept behind it.
    void ShowDevicePressure(CDDLEdit& edit, const HartVariable& kpa, bool enable);
    void ClearEdit(CDDLEdit& edit, bool enable);
    void EnableCell(int row, int column, bool on);
    TempTrimRecord GridRecord();
    TempTrimDatabase Database() const;
    bool FindCollectButton(int id, int& row, int& column) const;

    TempTrimForm form_;
    const TempTrimLayout& layout_ = form_.layout;
    std::array<CDDLEdit, kTempTrimMaxColumns> presReference_;
    std::array<std::array<CDDLEdit, kTempTrimMaxColumns>, kTempTrimMaxRows> cells_;
    std::array<CDDLEdit, kTempTrimMaxRows> tempReference_, tempCollected_;
    CDDLComboBox tempCount_, presCount_, nextTemp_, nextPres_;
    CDDLEdit state_;
    TempTrimWork work_;
    int dbAvailable_ = 0;
    std::string dbPath_;
    // A write in progress: the rows it shows again stay usable, though the
    // compensation is off while the table is replaced.
    bool writing_ = false;
};

}  // namespace pcore
