/*
 * Fits PraxoT4's clone dialog to this model's record and to its LCD unit. On reading, ReadGroup
 * brings the values into the device data and FillRecord copies them into record_; on writing,
 * WriteGroup sends them from record_ to the device. The unit fields are stored and fetched through
 * the same offsets in unit_, so both directions stay in step. Groups without special handling here
 * go to PraxoT4's dialog.
 */
#include "praxot2v0b/clone_page.h"

#include <algorithm>

#include "plugincore/maker_commands.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/maker_operations.h"

namespace praxot2v0b {

constexpr praxot4::FamilyCloneRecord kRecord =
    LineCloneRecord({kLinePoints, kTempPoints, kPressurePoints, kUserTrimPoints});
// Constant initialisation makes the layout ready before the dynamic initialiser of kCloneModel
// reads it.
constinit const pcore::CloneRecordLayout kCloneLayout = kRecord.layout;
constinit const praxot4::CloneExtraFields kCloneExtraFields = kRecord.extra;
const LcdUnitFields kCloneLcdUnitFields{};

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m = praxot4::FamilyCloneModel("PraxoT2V0B_CONFIG", kCloneLayout);
    m.rangeWriteSteps = 4;
    return m;
}();

// The count has to match the requests WriteAdditionalStep makes; a request added there must be
// added here too.
int CloneDlg::WriteCount(int group) const {
    // The display unit, then the three requests of the LCD's temperature.
    return group == pcore::kCloneAdditional ? 1 + praxot4::kLcdTempDisplayRequests
                                            : praxot4::CloneDlg::WriteCount(group);
}

int32_t CloneDlg::ReadGroup(int group) {
    return group == pcore::kCloneAdditional ? ReadAdditionalSettings() : praxot4::CloneDlg::ReadGroup(group);
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    case pcore::kCloneTempTrim: return WriteTempTrimStep();
    case pcore::kCloneAdditional: return WriteAdditionalStep();
    default: return praxot4::CloneDlg::WriteGroup(group);
    }
}

// Only a result of 1 lets the next request go out. Any other result of the first two ends the
// group with 0; the last result is returned as it comes.
int32_t CloneDlg::ReadAdditionalSettings() {
    if (Maker(pcore::ReadMakerSessionState()) != 1) return 0;
    if (Maker(ReadLcdUnit()) != 1) return 0;
    // The device answers the pressure-direction read; the record keeps no
    // field for it.
    return Maker(praxot4::ReadPressureDirection());
}

void CloneDlg::FillRecord() {
    praxot4::CloneDlg::FillRecord();
    const PraxoT2V0BDeviceData& d = Data();
    const LcdUnitFields& f = unit_;
    // The codes are stored as the device sent them, without conversion to text, so a clone writes
    // back the same bytes.
    record_.SetBytes(f.codes, d.LcdUnitCode.raw.data(), kLcdUnitLength);
    record_.SetF32(f.factor, d.LcdUnitFactor.Float());
    record_.SetU8(f.furtherByte, static_cast<uint8_t>(d.LcdUnitByte.UInt()));
    record_.SetF32(f.sensitivity, d.LcdUnitValue2.Float());
}

int32_t CloneDlg::WriteAdditionalStep() {
    const pcore::CloneRecord& r = record_;
    const LcdUnitFields& f = unit_;
    std::array<uint8_t, kLcdUnitLength> codes{};
    const std::vector<uint8_t> stored = r.BytesAt(f.codes, kLcdUnitLength);
    // A record that yields fewer bytes leaves the remaining codes at 0, and the smaller size keeps
    // the copy inside both buffers.
    std::copy_n(stored.begin(), std::min(stored.size(), codes.size()), codes.begin());
    const pcore::HartRequest unit =
        UnitWriteRequest(codes, r.F32(f.factor), r.U8(f.furtherByte), r.F32(f.sensitivity));
    if (Send(kCmdWriteLcdUnit, unit) != 1) return 0;
    return WriteLcdTempDisplay(LcdTemperatureOn(r.U8(model_.layout->lcdTemperatureDisplay)) ? 1 : 0,
                               Steps(pcore::kCloneAdditional));
}

int32_t CloneDlg::WriteTempTrimStep() {
    const pcore::CloneRecordLayout& l = *model_.layout;
    const pcore::CloneRecord& r = record_;
    // A record without the compensation flag is cloned by cancelling the compensation on the
    // target, so that an older table there does not stay in force.
    if (!(r.U8(l.trimFlags) & pcore::TrimFlags::kTempCompensation))
        return pcore::CancelTempCompensation(Steps(pcore::kCloneTempTrim));
    // The counts of an edited file may exceed the record's grid: the table
    // is filled from the grid alone, and the counts go to the table write,
    // which refuses them before anything is sent.
    TempCompTable table;
    table.temperatureCount = r.U8(l.tempPointCount);
    table.pressureCount = r.U8(l.presPointCount);
    const int temperatures = std::min<int>(table.temperatureCount, kTempPoints);
    const int pressures = std::min<int>(table.pressureCount, kPressurePoints);
    for (int t = 0; t < temperatures; ++t) {
        table.collectedTemperature[t] = r.F32At(l.tempCollected, t);
        table.referenceTemperature[t] = r.F32At(l.tempReference, t);
        // The row step is the layout's presPoints, not the count in use: with 5 points to a row,
        // temperature 2 and pressure 1 is entry 11, even if only 3 pressures are filled.
        for (int p = 0; p < pressures; ++p) table.cells[t][p] = r.F32At(l.presCollected, t * l.presPoints + p);
    }
    for (int p = 0; p < pressures; ++p) table.referencePressure[p] = r.F32At(l.presReference, p);
    return WriteTempTrimTables(table, Steps(pcore::kCloneTempTrim));
}

}  // namespace praxot2v0b
