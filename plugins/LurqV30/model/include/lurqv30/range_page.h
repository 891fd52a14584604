// The LurqV30 range page (dialog 12029): the shared page with this model's
// length units. The sensor limits are shown in the unit HART 14 reports
// them in and go out with HART 132 (maker guard, unit byte 12) in
// millimetres, the unit the device keeps them in (the model's unit factors
// are lengths); the range values go out with HART 35 as typed, in the unit
// of the range-unit combo.
#pragma once

#include "plugincore/page_base.h"
#include "plugincore/pages/range_settings.h"

namespace lurqv30 {

// How the page writes the sensor limits: HART 132 with the maker guard,
// the limits taken in the unit of HART 14.
const pcore::SensorLimitWrite& RangeLimitWrite();

pcore::PageBase* NewRangePage(int dialogId);

}  // namespace lurqv30
