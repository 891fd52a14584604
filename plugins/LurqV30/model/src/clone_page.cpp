#include "lurqv30/clone_page.h"

#include "lurqv30/device_data.h"

namespace lurqv30 {

namespace {

// PraxoT2V0B's line with this model's tables and no sensor front end.
constexpr praxot4::FamilyCloneRecord kFamily =
    praxot2v0b::LineCloneRecord({kLinePoints, kTempPoints, kPressurePoints, kUserTrimPoints}, false);
// Without the option byte of 184/185 the LCD temperature display follows
// the unit block directly, and the construction bytes after it; the last
// two bytes stay free.
constexpr pcore::CloneRecordLayout kLayout = [] {
    pcore::CloneRecordLayout l = kFamily.layout;
    l.lcdTemperatureDisplay = 528;
    l.construction = 529;
    l.constructionExtra = 540;
    l.size = 544;
    return l;
}();
constexpr praxot4::CloneExtraFields kExtra = [] {
    praxot4::CloneExtraFields e = kFamily.extra;
    e.optionFlags = -1;
    return e;
}();

}  // namespace

constinit const pcore::CloneRecordLayout kCloneLayout = kLayout;
constinit const praxot4::CloneExtraFields kCloneExtraFields = kExtra;
// The 238/239 block: the five symbol codes and a byte the device never
// fills, the factor, the further byte and the float after it.
constinit const praxot2v0b::LcdUnitFields kCloneUnitFields{508, 516, 520, 524};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m = praxot4::FamilyCloneModel("LurqV30_CONFIG", kCloneLayout);
    m.rangeWriteSteps = 4;
    // No medium density to read ahead of the groups.
    m.readsDensity = false;
    return m;
}();

pcore::PageBase* NewClonePage(int) { return new CloneDlg(); }

int CloneDlg::WriteCount(int group) const {
    return group == pcore::kCloneSensor ? 1 : praxot2v0b::CloneDlg::WriteCount(group);
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    // No sensor front end: the sensor group puts back the range values.
    case pcore::kCloneSensor: return Send(35, RangeValuesRequest());
    default: return praxot2v0b::CloneDlg::WriteGroup(group);
    }
}

pcore::HartRequest CloneDlg::UnitWriteRequest(std::span<const uint8_t, praxot2v0b::kLcdUnitLength> codes,
                                              float factor, uint8_t furtherByte, float value) const {
    return CustomUnitWriteRequest(codes, factor, furtherByte, value);
}

}  // namespace lurqv30
