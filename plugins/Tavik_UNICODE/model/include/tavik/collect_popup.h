// The capacitive transmitter's collect popups: one popup, two forms. The
// capacitance calibration's (12066) samples the measured capacitance
// (device variable 7, pF) with 33 {7, 7, 7, 7} every 100 ms and shows the
// resource's texts; the linearisation's (12038) samples the sensor value
// (device variable 4) with 33 {4, 0, 1, 2} every 400 ms and shows it in
// the unit the device gives. A poll counts only when its reply filled the
// sampled record: a refused or short reply empties the value and turns OK
// off, so OK never hands back the reading of an earlier poll.
#pragma once

#include <cstdint>

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/hart_variables.h"

namespace tavik {

// The waits between samples (tests shorten them).
struct CollectTiming {
    uint32_t capacitancePeriodMs = 100;
    uint32_t linePeriodMs = 400;
};
extern CollectTiming g_CollectTiming;

// What the two popups differ in.
struct CollectForm {
    int dialogId;
    const char* caption;    // the template's caption, also the title's key
    const char* titleKey;
    const char* groupKey;   // group box 3011 and label 3010 (":" follows)
    const char* labelKey;
    const char* unitText;   // the template's unit label (18253)
    int32_t pollOperation;
    pcore::CollectRequest request;
    uint32_t CollectTiming::*period;
    // The sampled record and its value.
    pcore::HartVariable& (*record)();
    float (*value)();
    // The unit label after a good sample (null: the template's stays).
    std::string (*unit)();
};

const CollectForm& CapacitanceCollectForm();
const CollectForm& LineCollectForm();

pcore::CollectPopupParams CollectParams(const CollectForm& form);

class CCollectDlg : public pcore::CCollectPopup {
public:
    explicit CCollectDlg(const CollectForm& form) : CCollectPopup(CollectParams(form)) {}
    static plat::DialogTemplate Template(const CollectForm& form);
};

}  // namespace tavik
