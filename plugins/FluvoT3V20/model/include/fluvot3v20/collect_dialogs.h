// The FluvoT3V20 collect dialogs: small modal dialogs that poll one reading
// of the device on the page worker while they are open and hand the last
// good one to the calibration page on OK.
//
// Every collect dialog of this plug-in shares one OK and one Cancel: the
// host is set busy, the poll is told to stop, the worker is awaited, the
// dialog pauses (g_CollectWaits), the host is set idle and the dialog ends.
// OK is offered only after a good reading, and a reply that leaves one of
// the dialog's readings undecoded counts as a failed reading. A dialog of
// another page starts from CollectDialogParams and adds its request and
// fields.
//
// - CDPTempCollectDlg (12105): maker 200 with selector 4, the DP sensor's
//   temperature and its differential pressure, the pressure in the range
//   unit, for one cell of the DP temperature compensation.
// - CReadTempDlg (12142): HART 33 with all four slots 33, the resistance of
//   the temperature sensor (ohm), for the temperature sensor trim.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui_dialog.h"
#include "plugincore/calibration/collect_popup.h"
#include "plugincore/calibration/temp_collect_popup.h"

namespace fluvot3v20 {

// The pauses of the collect dialogs' OK and Cancel (ms); tests shorten them.
struct CollectWaits {
    uint32_t endPauseMs = 300;          // every collect dialog but CReadTempDlg
    uint32_t readTempEndPauseMs = 200;  // CReadTempDlg
};
extern CollectWaits g_CollectWaits;

// Worker operation of CReadTempDlg's poll (CDPTempCollectDlg polls as
// pcore::kOpTempCollectPoll).
inline constexpr int32_t kOpReadTempPoll = 30;

// The frame of this plug-in's collect dialogs: dialog, title key, poll
// operation and the common OK and Cancel.
pcore::CollectPopupParams CollectDialogParams(int dialogId, const std::string& titleKey, int32_t pollOperation);

// The DP compensation's collect: the sensor temperature ("%.03f") and the
// DP in the range unit (4 decimals).
pcore::CollectPopupParams DPTempCollectParams();

class CDPTempCollectDlg : public pcore::CTempCollectDlg {
public:
    CDPTempCollectDlg() : pcore::CTempCollectDlg(DPTempCollectParams()) {}
};

// The resistance of device variable 33 ("%.03f", a minus zero as 0.000).
pcore::CollectPopupParams ReadTempParams();
// The text CReadTempDlg shows for a reading.
std::string ReadingText(float value);

class CReadTempDlg : public pcore::CCollectPopup {
public:
    static constexpr int kDialogId = 12142;
    static constexpr int kIdGroup = 3010;
    static constexpr int kIdLabel = 3008;
    static constexpr int kIdValue = 15004;
    static constexpr int kIdUnit = 3011;

    CReadTempDlg() : pcore::CCollectPopup(ReadTempParams()) {}
    static plat::DialogTemplate Template();

    // The last good reading (valid after IDOK).
    float Reading() const { return Value(0); }

protected:
    void InitDictTexts() override;
};

// Adds the templates of this plug-in's collect dialogs that the resources
// do not hold yet.
void AddCollectDialogTemplates(plat::ModuleResources& resources);

}  // namespace fluvot3v20
