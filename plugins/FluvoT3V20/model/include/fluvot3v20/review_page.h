// The FluvoT3V20 review page: the shared review page and report with this
// model's full device read before the report, its sensor and basic-setting
// sections, the value columns padded to 11 characters, and its own
// sections after the zero trim: the flow correction, the static-pressure
// linearisation and zero, the temperature sensor trim and shift, the
// static-pressure compensation and the flow computer.
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"

namespace fluvot3v20 {

// The report's value columns: each value's FormatFloatAuto6 text, filled
// with spaces to 11 characters when shorter than 10, then two spaces.
std::string FormatValueArray(int count, const double* values);

// The report's sections of this model (each the whole text, title first).
std::string ReviewSensorSection();
std::string ReviewModelSections();
std::string ReviewBasicSection();

const pcore::ReviewReads& ReviewReads();
const pcore::ReviewReportForm& ReviewForm();

pcore::PageBase* NewReviewPage(int);

}  // namespace fluvot3v20
