#include "fluvot3v20/dp_user_trim_page.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/unit_conversion.h"

namespace fluvot3v20 {

namespace {

constexpr int kIdTitle = 3006;
constexpr int32_t kEntrySteps = 5;
constexpr int32_t kTableReadSteps = 18;
// What a write and a cancel keep of the trim flags: the linearisation, the
// temperature compensation and the device bits.
constexpr uint8_t kKeepFlags = 0xC3;

uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt()); }

double Shown(double kpa) { return ConvertToDisplayUnit(kpa, RangeUnitCode()); }
float InKpa(double shown, uint8_t unit) { return ConvertFromDisplayUnit(shown, unit); }
float ReadingInRangeUnit() { return ConvertToDisplayUnit(Data().Selector1Value.Float(), RangeUnitCode()); }

}  // namespace

pcore::PointTrimParams DpUserTrimParams() {
    pcore::PointTrimParams p = pcore::UserTrimParams(kUserTrimPoints);
    p.resourceTitle = "差压用户校准";
    for (pcore::DictText& t : p.texts)
        if (t.id == kIdTitle) t = {kIdTitle, "差压用户校准"};
    p.entrySteps = kEntrySteps;
    p.tableReadSteps = kTableReadSteps;
    p.keepMask = kKeepFlags;
    p.cancelKeepMask = kKeepFlags;
    p.entryVerifiesDevice = false;
    p.shownValue = Shown;
    p.deviceValue = InKpa;
    return p;
}

pcore::CollectPopupParams DpUserCollectParams() {
    pcore::CollectPopupParams p = pcore::UserCollectParams();
    p.request = {kCmdReadings, {1}};
    p.fields = {{pcore::kIdCollectValue, ReadingInRangeUnit}};
    p.sampleRecords = {&Data().Selector1Value};
    return p;
}

}  // namespace fluvot3v20
