#include "lurqv30/range_page.h"

#include "lurqv30/device_data.h"
#include "marbolt/maker_values.h"

namespace lurqv30 {

// The limits convert from the unit HART 14 gave them in, which the page
// shows beside them: a range unit changed since then does not shift them.
const pcore::SensorLimitWrite& RangeLimitWrite() {
    static const pcore::SensorLimitWrite limits{marbolt::maker::kMakerGuard, false};
    return limits;
}

pcore::PageBase* NewRangePage(int) { return new pcore::CRerangeDlg(RangeLimitWrite(), {}, kLengthUnitList); }

}  // namespace lurqv30
