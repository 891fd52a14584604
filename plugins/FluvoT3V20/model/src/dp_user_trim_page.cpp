#include "fluvot3v20/dp_user_trim_page.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/dp_calibration.h"
#include "fluvot3v20/unit_conversion.h"

namespace fluvot3v20 {

namespace {

constexpr int32_t kEntrySteps = 5;
constexpr int32_t kTableReadSteps = 18;
// What a write and a cancel keep of the trim flags: the linearisation, the
// temperature compensation and the device bits.
constexpr uint8_t kKeepFlags = 0xC3;

float ReadingInRangeUnit() {
    return ConvertToDisplayUnit(Data().Selector1Value.Float(), static_cast<uint8_t>(Data().RangeUnit.UInt()));
}

}  // namespace

pcore::PointTrimParams DpUserTrimParams() {
    pcore::PointTrimParams p = pcore::UserTrimParams(kUserTrimPoints);
    ApplyDpTableForm(p, "差压用户校准", kEntrySteps);
    p.tableReadSteps = kTableReadSteps;
    p.keepMask = kKeepFlags;
    p.cancelKeepMask = kKeepFlags;
    return p;
}

pcore::CollectPopupParams DpUserCollectParams() {
    // The framework's popup (maker 200 selector 1, set by CalibrationConfig)
    // with the reading converted by this model's factors.
    pcore::CollectPopupParams p = pcore::UserCollectParams();
    p.fields = {{pcore::kIdCollectValue, ReadingInRangeUnit}};
    return p;
}

}  // namespace fluvot3v20
