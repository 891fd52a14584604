// The static-pressure sensor page (dialog 12134): the sensor's
// linearisation (2 to 5 points of collected signal and calibration value),
// its pressure-temperature compensation (a 5 x 2 table collected cell by
// cell, every cell saved at once in the static-pressure compensation
// database so that it can be continued later) and its zero trim. All of it
// lives in parameter blocks 40 to 47; the device owns every calibration
// state, the page derives its texts from block 40 and the counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"
#include "plugincore/temp_trim_store.h"

namespace fluvot3v20 {

// The page's waits (ms); tests shorten them.
struct GpTrimWaits {
    uint32_t lineCommitMs = 2000;  // between blocks 56 and 55 of a linearisation write
    uint32_t loadPauseMs = 300;    // at the end of continuing from the database
};
extern GpTrimWaits g_GpTrimWaits;

// Worker operations of the page.
enum GpTrimOperation : int32_t {
    kOpGpLineRead = 61,
    kOpGpLineWrite = 62,
    kOpGpCompRead = 63,
    kOpGpCompWrite = 64,
    kOpGpZeroTrim = 65,
    kOpGpZeroCancel = 66,
    kOpGpZeroRead = 67,
    kOpGpZeroWrite = 68,
};

// Control numbers.
namespace gp_ids {
inline constexpr int kLineCount = 2017, kLineState = 19033;
inline constexpr std::array<int, 5> kLineCollected = {15004, 15006, 2014, 15015, 19008};
inline constexpr std::array<int, 5> kLineCalibrated = {15005, 2013, 2015, 15007, 19009};
inline constexpr std::array<int, 5> kLineCollect = {19046, 19047, 30020, 30021, 30022};
inline constexpr int kLineRead = 19044, kLineWrite = 19045;
inline constexpr int kTempCount = 15010, kPresCount = 15011, kCompState = 19032;
inline constexpr std::array<int, 2> kRefPressure = {19030, 2018};
inline constexpr std::array<int, 5> kRefTemperature = {15008, 19011, 19012, 19013, 19014};
inline constexpr std::array<int, 5> kSensorTemperature = {19083, 17017, 17018, 17019, 17020};
inline constexpr std::array<std::array<int, 5>, 2> kCell = {{{17021, 19021, 19022, 19023, 19024},
                                                              {19025, 19026, 19027, 19028, 19029}}};
inline constexpr std::array<std::array<int, 5>, 2> kCellCollect = {{{30023, 30024, 17091, 19054, 19055},
                                                                     {19101, 19103, 17092, 17093, 17096}}};
inline constexpr int kContinue = 19056, kCompRead = 17046, kCompWrite = 17047;
inline constexpr int kZeroTrim = 17055, kZeroCancel = 17048, kZeroState = 19034, kZeroValue = 19035;
inline constexpr int kZeroRead = 17053, kZeroWrite = 17054;
}  // namespace gp_ids

// Whether the first count values are strictly rising or strictly falling.
bool StrictlyOrdered(const float* values, int count);

inline constexpr const char* kZeroValueMissingKey = "错误: 请输入标定数据!";

class CGPSnsrTrimDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12134;

    CGPSnsrTrimDlg();
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    // The table, zero and shift writes and cancels, each read back by its
    // own read.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }
    // An emptied zero trim value is the zero write's own check, with its
    // message.
    bool ChecksEmptyField(int buttonId, const pcore::CDDLEdit& field) const override {
        return buttonId == gp_ids::kZeroWrite && &field == &zeroValue_;
    }
    const char* EmptyMessageKeyOf(int buttonId, const pcore::CDDLEdit& field) const override {
        return ChecksEmptyField(buttonId, field) ? kZeroValueMissingKey : PageBase::EmptyMessageKeyOf(buttonId, field);
    }

    const std::string& DatabasePath() const { return dbPath_; }

    // Worker routines: 1 success, 0 failure, refusal or a declined question.
    int32_t ReadSettings(int mode);
    int32_t ReadLineTrim();
    int32_t WriteLineTrim();
    int32_t ReadTempTrim();
    int32_t WriteTempTrim();
    int32_t ZeroTrim();
    int32_t CancelZeroTrim();
    int32_t ReadZeroTrim();
    int32_t WriteZeroTrim();

    // UI thread.
    void ShowDeviceValues();
    void OnCbnSelchangeLinePoints();
    void CollectLinePoint(int point);
    void UpdateGridEnable();
    void CollectTempPoint(int row, int column);
    void LoadFromDatabase();
    // The page's grid into the device's database row; a failure shows its
    // text and keeps the grid. True when saved.
    bool SaveToDatabase();

private:
    void InitDictTexts();
    int SelectedCode(const pcore::CDDLComboBox& combo) const;
    void ShowNumber(pcore::CDDLEdit& edit, double value, bool enable);
    void ShowLineRow(int row);
    void ClearGrid();
    pcore::TempTrimRecord GridRecord();
    void ShowDatabaseError(const std::string& text);

    pcore::CDDLComboBox tempCount_, presCount_, lineCount_;
    pcore::CDDLEdit compState_, zeroValue_;
    std::array<pcore::CDDLEdit, 5> lineCollected_, lineCalibrated_;
    std::array<pcore::CDDLEdit, 2> refPressure_;
    std::array<pcore::CDDLEdit, 5> refTemperature_, sensorTemperature_;
    std::array<std::array<pcore::CDDLEdit, 2>, 5> cells_;  // [row][column]
    pcore::CDDLEdit lineState_, zeroState_;
    std::string dbPath_;
};

}  // namespace fluvot3v20
