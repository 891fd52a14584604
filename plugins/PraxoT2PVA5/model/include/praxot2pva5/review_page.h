// The PraxoT2PVA5 review page: the framework's page and report with this
// model's reads (the sensor front end and trim state before the tables, 239
// for the polynomial-coefficient block and 128 after them, no long tag),
// its report form (no long-tag line, an empty line after the final
// assembly number, the sensor section under its fixed title with the
// excitation as a dictionary format, the square-root line under
// REVIEW_DLG_MSG_S59) and the model name of the link-file section of the
// third and the eighth version byte.
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"

namespace praxot2pva5 {

const pcore::ReviewReads& ReviewReads();
const pcore::ReviewReportForm& ReviewForm();
// The NAME of the link-file section "%04X%04X%02X%02X" of manufacturer,
// device type, third and eighth version byte; empty when there is none.
std::string ReviewModelName();

pcore::PageBase* NewReviewPage(int);

}  // namespace praxot2pva5
