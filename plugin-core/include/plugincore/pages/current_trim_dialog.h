// The loop-current page: trim of the 4-20 mA output (digital-to-analogue
// trim) against a reference instrument, and the loop test that drives the
// output to fixed test currents.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/ui_types.h"
#include "platform/ui_dialog.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/page_base.h"

namespace pcore {

// What the engineer reads the loop current with.
enum class TrimReference { None, Ammeter, Resistor250, OtherResistor };

// The fixed test currents of the loop test, mA.
inline constexpr std::array<float, 7> kLoopTestCurrents = {3.8f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f, 22.8f};
// Index of the manual value among the test choices.
inline constexpr int kLoopTestManual = 7;
// Range of a typed test current.
inline constexpr double kLoopTestMin = 3.799999;
inline constexpr double kLoopTestMax = 22.8;

// The service value of the manual field, which skips the range check; a
// setting (config.ini, section CURRENT_TRIM, key SERVICE_CODE).
std::string LoopTestServiceCode();
// The same setting of another page: key SERVICE_CODE of section, fallback
// when it is not set.
std::string LoopTestServiceCode(const char* section, const char* fallback);

// Both enter buttons: only a device at polling address 0 drives its loop;
// otherwise the DATRIM_DLG_MSG_S0 message and false.
bool CheckLoopAddress(plat::HWND owner);

// Worker routines (1 success, 0 failure); owner receives the messages.
int32_t TrimReadSettings(plat::HWND owner);        // entry: write protection when stale
int32_t TrimEnterCalibration(plat::HWND owner);    // fixed current 4 mA
// Drives the loop to the chosen point (item data 4 or 20); other data
// sends nothing and gives 0.
int32_t TrimSetPoint(int point, plat::HWND owner);
// The reading the reference should show at point, when it can be told.
std::optional<double> TrimExpectedReading(int point, TrimReference reference, const std::string& resistorText);
// The loop current the reference reading stands for, mA (32-bit float).
float TrimMeasuredCurrent(TrimReference reference, const std::string& readingText, const std::string& resistorText);
// Trims at point (4: zero trim, 20: gain trim) with the reference reading.
int32_t TrimSendValue(int point, TrimReference reference, const std::string& readingText,
                      const std::string& resistorText, plat::HWND owner);
int32_t TrimExitCalibration(plat::HWND owner);      // fixed current off
// choice: 0..6 a fixed test current, kLoopTestManual the typed value,
// nullopt none chosen.
int32_t LoopTestSend(std::optional<int> choice, const std::string& manualText, plat::HWND owner);
int32_t LoopTestExit();
// Leaving the page: a loop still fixed is released (fixed current 0), so
// the plant never sees a forced signal after the page is gone.
int32_t TrimLeavePage();


class CCurrentTrimDlg : public PageBase {
public:
    static constexpr int kDialogId = 12057;

    explicit CCurrentTrimDlg(DictLabelForm texts = {}) : PageBase(kDialogId), texts_(texts) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    OperationResult RunOperation(int32_t operation) override;
    // Every operation but the entry drives or trims the loop; the page shows
    // nothing of the device to read back.
    std::vector<WriteOperation> WriteOperations() const override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT OnEnterKey() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool UsesSharedCursor() const override { return true; }

private:
    void InitDictTexts();
    TrimReference Reference() const;
    int SelectedPoint() const;
    std::optional<int> TestChoice() const;
    void Enable(std::initializer_list<int> ids, bool on) const;
    void ResetCalibrationControls(bool enterEnabled);
    void ShowLoopTestControls(bool testing);
    void OnReferenceChosen(int id);
    void OnTestPointChosen(int id);
    void OnBnClickedEnterTest();

    const DictLabelForm texts_;
    CDDLEdit reading_, manual_;
    CMyButton sendTrim_, sendTest_;
};

}  // namespace pcore
