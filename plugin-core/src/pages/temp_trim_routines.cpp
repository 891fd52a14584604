// The temperature-compensation page's device operations.
#include "plugincore/pages/temp_trim_routines.h"

#include <algorithm>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/plugin_interface.h"
#include "plugincore/calibration/calibration_model.h"

namespace pcore {

// Carries out the device exchanges behind a temperature-compensation table: reading it into a
// view, checking and writing an edited one, cancelling the compensation and re-reading the device
// state. Requests are sent one at a time, and the code then takes flags, counts and units from the
// shared g_DeviceData. Longer runs sit in a progress bracket whose total is worked out beforehand,
// so a request added to a run needs its step counted too. A write depends on order: checks and
// questions first, then compensation off, counts, table, compensation on, and the stores.
TempTrimTimings g_TempTrimTimings;

namespace {

constexpr uint8_t kCmdReadPv = 1;
constexpr uint8_t kCmdReadSensorLimits = 14;
constexpr uint8_t kCmdReadOutput = 15;
constexpr uint8_t kCmdDeviceVariableInfo = 54;
constexpr uint8_t kCmdWriteAdditional = 167;
constexpr uint8_t kSubTemperatureUnitSetting = 33;
constexpr uint8_t kUnitSpecial = 253;
constexpr uint8_t kRangeUnitSpecial = 249;
constexpr int32_t kCancelSteps = 3;
// Identification, version, command 14, command 15, session state and point counts make the six;
// the density read adds a seventh.
constexpr int32_t kContinueStepsWithoutDensity = 6;
// OR-ed into the flags by the closing session of a factor write; the other write path sets only
// kTempCompensation there.
constexpr uint8_t kFactorWriteFlags = TrimFlags::kTempCompensation | TrimFlags::kCompTableWritten;

void Error(const std::string& key, plat::HWND owner) {
    DictMessageBox(key, "error", owner, plat::MB_OK | plat::MB_ICONERROR);
}

void ErrorText(const std::string& text, plat::HWND owner) {
    plat::MessageBox(owner, text, GetDictText("error"), plat::MB_OK | plat::MB_ICONERROR);
}

// Reads the record at the moment of the call, so ReadMakerSessionState has to run first wherever
// the device's present flags matter.
uint8_t Flags() { return static_cast<uint8_t>(g_DeviceData.TrimFlags.UInt()); }
uint8_t Directions() { return static_cast<uint8_t>(g_DeviceData.TrimDirectionFlags.UInt()); }
bool CompensationApplied() { return (Flags() & TrimFlags::kTempCompensation) != 0; }

// A request with one progress step after its success.
int32_t Step(int32_t result) {
    // A result other than 1 passes through without a progress step, and the caller's own
    // comparison with 1 decides whether the run stops.
    if (result == 1) CallHost(marbolt::HostStepProgress);
    return result;
}

// The form's own converter wins when there is one; otherwise RangeUnitToDevice does the conversion
// with the same unit.
float ToKpa(double value, bool inRangeUnit, int shownRangeUnit, float (*toKpa)(double, uint8_t)) {
    const HartVariable& record = inRangeUnit ? g_DeviceData.RangeUnit : g_DeviceData.PvUnit;
    // A shownRangeUnit of 0 or more pins the range unit; a negative one means the current record
    // is used. The pin has no effect on values held in the PV unit.
    const uint8_t unit =
        inRangeUnit && shownRangeUnit >= 0 ? static_cast<uint8_t>(shownRangeUnit) : static_cast<uint8_t>(record.UInt());
    if (toKpa) return toKpa(value, unit);
    return static_cast<float>(RangeUnitToDevice(value, unit));
}

// Accepts only strictly rising or strictly falling lists. For example 0, 25, 50 is rising, while
// 50, 25, 30 turns round at the third value and 0, 25, 25 repeats one, so both give kOrderNone.
template <class T>
TempTrimOrder OrderOfFloats(const T* values, int n) {
    TempTrimOrder order = kOrderNone;
    for (int i = 1; i < n; ++i) {
        // The comparison is made in float even for double input, so two doubles that round to the
        // same float count as equal and spoil the order.
        const float v = static_cast<float>(values[i]), before = static_cast<float>(values[i - 1]);
        if (v > before) {
            if (order == kOrderFalling) return kOrderNone;
            order = kOrderRising;
        } else if (v < before) {
            if (order == kOrderRising) return kOrderNone;
            order = kOrderFalling;
        } else {
            return kOrderNone;  // equal neighbours (or NaN)
        }
    }
    // With fewer than two values nothing was compared; that counts as rising, so a table with a
    // single point passes validation.
    return order == kOrderNone ? kOrderRising : order;
}

}  // namespace

TempTrimOrder OrderOfValues(const float* v, int n) { return OrderOfFloats(v, n); }
TempTrimOrder OrderOfValues(const double* v, int n) { return OrderOfFloats(v, n); }

// Gives 0 for indexes outside the array or greater than presPointCount, so the write can ask for
// three columns at a time even when the last group is only partly filled.
float TempTrimWork::GetPressureReference(int c) const {
    if (c < 0 || c >= kTempTrimMaxColumns || c > presPointCount) return 0.0f;
    // A kPa value held for this column is returned unchanged; the unit conversion applies only
    // where there is none.
    if (presReferenceKpa[c]) return *presReferenceKpa[c];
    return ToKpa(presReference[c], inRangeUnit, shownRangeUnit, toKpa);
}

float TempTrimWork::GetCollectedPressure(int t, int c) const {
    if (t < 0 || c < 0 || t >= kTempTrimMaxRows || c >= kTempTrimMaxColumns || t > tempPointCount ||
        c > presPointCount)
        return 0.0f;
    if (presCollectedKpa[t][c]) return *presCollectedKpa[t][c];
    return ToKpa(presCollected[t][c], inRangeUnit, shownRangeUnit, toKpa);
}

std::string TempTrimStateText(int temperatures, int pressures) {
    return plat::SafeFormat(GetDictText("TEMPTRIM_DLG_MSG_S0"), temperatures, pressures);
}

int32_t TempTrimReadSteps(const TempTrimForm& form) {
    // A positive count set by the form replaces the calculation.
    if (form.readSteps > 0) return form.readSteps;
    const TempTrimLayout& layout = form.layout;
    const int groups = TempTrimLayout::Groups(layout.columns);
    // The fixed 3 are session state, command 15 and point counts. With 5 rows, 2 groups and a
    // density read the total is 3 + 1 + 5 + 2 + 10 = 21. It is based on the full layout because
    // the device's own counts are not read yet; a smaller table reports fewer steps.
    return 3 + (form.readsDensity ? 1 : 0) + layout.rows + groups + layout.rows * groups;
}

int32_t TempTrimWriteSteps(const TempTrimForm& form, int temperatures, int pressures) {
    const int groups = TempTrimLayout::Groups(pressures);
    // Around the table: 15, the density, (54), 0x00 read and write, the
    // counts; then 0x00 read, (0x08), 0x00 write, the store(s), the end.
    const int fixed = (form.factorWrite ? 10 : 9) + (form.readsDensity ? 1 : 0);
    // Each temperature costs one temperature write plus one per pressure group, and each group one
    // reference write. With 3 temperatures, 2 groups, no density and no factor write: 3 * 3 + 2 +
    // 9 = 20.
    return (groups + 1) * temperatures + groups + fixed;
}

int32_t TempTrimReadDensity() {
    // Command and request data come from the calibration model, so this step follows whatever
    // density request the model defines.
    const CollectRequest& q = g_CalibrationModel.densityRead;
    return RunCommandStep(q.command, RequestOf(q));
}

int32_t TempTrimReadSettings(const TempTrimForm& form, plat::HWND owner) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps = {
        {kCmdReadSensorLimits, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {0, {}, {&d.ManufacturerId, &d.DeviceType, &d.DeviceId}},
        MakerReadStep(marbolt::maker::kVersionQuerySub, {&d.MakerVersion3}),
        {kCmdReadOutput, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
    };
    if (form.readsDensity) {
        const CollectRequest& q = g_CalibrationModel.densityRead;
        steps.push_back({q.command, RequestOf(q), {&d.MediumDensity}});
    }
    steps.push_back(MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}));
    steps.push_back(MakerReadStep(kSubTempCompCounts, {&d.TempCompTemperatureCount, &d.TempCompPressureCount}));
    // The lambda borrows the local step list, so the routine must be finished with it before this
    // function returns.
    return RunDeviceRoutine(owner, form.entrySteps, true, [&] { return RunReadList(kReadStale, steps) == 1; });
}

int32_t TempTrimReadTables(const TempTrimForm& form, TempTrimView& view, plat::HWND owner) {
    const TempTrimLayout& layout = form.layout;
    // This first state read stays outside the progress bracket because its flags decide whether
    // the question below is asked at all.
    CallHost(marbolt::HostSetBusy);
    const int32_t state = ReadMakerSessionState();
    CallHost(marbolt::HostSetIdle);
    if (state != 1) {
        ShowSendFailed(owner);
        return 0;
    }
    // With compensation off the user must agree to go on; any answer but Yes ends here with 0 and
    // the page untouched.
    if (!CompensationApplied() &&
        DictMessageBox("TEMPTRIM_DLG_MSG_S7", "note", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
            plat::IDYES)
        return 0;

    const int32_t r = RunProgressBracket(TempTrimReadSteps(form), [&]() -> int32_t {
        view.ResetPage();
        if (form.readsDensity && Step(TempTrimReadDensity()) != 1) return 0;
        // Read again after the question, so that the flag tested below is the device's state now
        // and not from before the box was open.
        if (Step(ReadMakerSessionState()) != 1) return 0;
        if (Step(RunCommandStep(kCmdReadOutput, HartRequest{})) != 1) return 0;
        if (Step(ReadTempCompPointCounts()) != 1) return 0;
        const bool applied = CompensationApplied();
        int t = static_cast<int>(g_DeviceData.TempCompTemperatureCount.UInt());
        int p = static_cast<int>(g_DeviceData.TempCompPressureCount.UInt());
        // The device's counts are used only while compensation is on and they fit the grid; each
        // is judged separately. With a layout of 5 rows, a count of 7 is dropped and all 5 rows
        // are read, while a valid pressure count is still kept.
        const bool ownT = applied && t <= layout.rows, ownP = applied && p <= layout.columns;
        if (!ownT) t = layout.rows;
        if (!ownP) p = layout.columns;
        view.ShowPointCounts(t, p, ownT, ownP);
        for (int row = 0; row < t; ++row) {
            if (Step(RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(kSubTempCompTemperature,
                                                                            static_cast<uint8_t>(row)))) != 1)
                return 0;
            view.ShowTemperaturePoint(row);
        }
        // One reply covers three columns: p = 7 gives groups 0, 1 and 2, shown from columns 0, 3
        // and 6.
        for (int g = 0; 3 * g < p; ++g) {
            if (Step(RunCommandStep(kCmdMakerRead,
                                    MakerRequestFrame::Read(kSubTempCompPressureRef, static_cast<uint8_t>(g)))) != 1)
                return 0;
            view.ShowPressureReferences(3 * g);
        }
        // Cells go row by row with the groups inside, so 2 temperatures and 7 pressures take 6
        // requests. Each reply is shown before the next request is sent.
        for (int row = 0; row < t; ++row) {
            for (int g = 0; 3 * g < p; ++g) {
                if (Step(RunCommandStep(kCmdMakerRead,
                                        MakerRequestFrame::Read(kSubTempCompCells, static_cast<uint8_t>(row),
                                                                static_cast<uint8_t>(g)))) != 1)
                    return 0;
                view.ShowCollectedRow(row, 3 * g);
            }
        }
        return 1;
    });
    if (r != 1) {
        ShowSendFailed(owner);
        return 0;
    }
    // Reached only after a complete read, so the combos are not filled from a partial table.
    view.FillPointCombos();
    return 1;
}

// Checks the raw values before any unit conversion and reports the first problem found. It also
// stores the two collected orders in the work data, from which the write later derives its
// direction flags, so a write must not skip it.
int32_t ValidateTrimData(TempTrimWork& w, plat::HWND owner) {
    const int t = std::clamp(w.tempPointCount, 0, kTempTrimMaxRows);
    const int p = std::clamp(w.presPointCount, 0, kTempTrimMaxColumns);
    if (OrderOfValues(w.tempReference.data(), t) == kOrderNone) {
        Error("TEMPTRIM_DLG_MSG_S12", owner);
        return 0;
    }
    w.tempCollectedOrder = OrderOfValues(w.tempCollected.data(), t);
    if (w.tempCollectedOrder == kOrderNone) {
        Error("TEMPTRIM_DLG_MSG_S13", owner);
        return 0;
    }
    if (OrderOfValues(w.presReference.data(), p) == kOrderNone) {
        Error("TEMPTRIM_DLG_MSG_S14", owner);
        return 0;
    }
    for (int row = 0; row < t; ++row) {
        const TempTrimOrder order = OrderOfValues(w.presCollected[row].data(), p);
        if (order == kOrderNone) {
            ErrorText(plat::SafeFormat(GetDictText("TEMPTRIM_DLG_MSG_S15"), double(w.tempReference[row])), owner);
            return 0;
        }
        // The first row sets the direction that every later row has to share, since a single
        // direction bit describes the whole pressure table.
        if (row == 0) w.presCollectedOrder = order;
        if (order != w.presCollectedOrder) {
            ErrorText(plat::SafeFormat(GetDictText("TEMPTRIM_DLG_MSG_S16"), double(w.tempReference[row])), owner);
            return 0;
        }
    }
    return 1;
}

int32_t TempTrimWriteTable(const TempTrimForm& form, TempTrimWork& w, TempTrimView& view,
                           const std::function<bool()>& save, plat::HWND owner) {
    // The getters convert by these two settings, so they must be in place before the first
    // pressure is taken for writing.
    w.inRangeUnit = form.kpaFromRangeUnit;
    w.toKpa = form.toKpa;
    if (ValidateTrimData(w, owner) != 1) return 0;
    if (DictMessageBox("note_trim_data_overwrite", "note", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) !=
        plat::IDYES)
        return 0;
    // Saving comes after the user's consent and before the first request; a false result gives up
    // with nothing sent to the device. An empty function skips the step.
    if (save && !save()) return 0;

    // The write converts with the PV unit: without a good answer to command
    // 1 it would convert with a unit never read and write wrong pressures
    // into the device, so nothing is sent then.
    if (RunCommandStep(kCmdReadPv, HartRequest{}) != 1) {
        ShowSendFailed(owner);
        return 0;
    }
    // Both units are tested whichever one the form converts from. The range unit is still the one
    // from an earlier read, because command 15 is sent only inside the bracket.
    if (g_DeviceData.PvUnit.UInt() == kUnitSpecial || g_DeviceData.RangeUnit.UInt() == kRangeUnitSpecial) {
        Error("err_trim_unit_not_be_spcl", owner);
        return 0;
    }
    // The grid holds values in the range unit the page showed; the range
    // read below must not change the unit they are converted from.
    if (w.inRangeUnit) w.shownRangeUnit = static_cast<int>(g_DeviceData.RangeUnit.UInt());

    const int t = std::clamp(w.tempPointCount, 0, kTempTrimMaxRows);
    const int p = std::clamp(w.presPointCount, 0, kTempTrimMaxColumns);
    const int32_t r = RunProgressBracket(TempTrimWriteSteps(form, t, p), [&]() -> int32_t {
        view.SetStateText("");
        if (Step(RunCommandStep(kCmdReadOutput, HartRequest{})) != 1) return 0;
        if (form.readsDensity && Step(TempTrimReadDensity()) != 1) return 0;
        if (form.factorWrite)
            view.SetStateText("");
        else if (Step(RunCommandStep(kCmdDeviceVariableInfo, HartRequest().Byte(1))) != 1)
            return 0;
        // The compensation and every trim applied after it are off while
        // the table is replaced.
        if (Step(ReadMakerSessionState()) != 1) return 0;
        // Needs the flags just read: the mask drops the bits outside kKeepForTempCompensation,
        // while the directions go back unchanged.
        if (Step(BeginMakerSession(Flags() & TrimFlags::kKeepForTempCompensation, Directions())) != 1) return 0;
        if (Step(WriteTempCompPointCounts(static_cast<uint8_t>(t), static_cast<uint8_t>(p))) != 1) return 0;
        const auto shown = [&](auto&& show) {
            if (form.showsWrittenRows) show();
        };
        for (int row = 0; row < t; ++row) {
            if (Step(WriteTempCompCell(static_cast<uint8_t>(row), w.tempCollected[row], w.tempReference[row])) != 1)
                return 0;
            shown([&] { view.ShowTemperaturePoint(row); });
        }
        for (int g = 0; 3 * g < p; ++g) {
            if (Step(WriteTempCompCell0C(static_cast<uint8_t>(g), w.GetPressureReference(3 * g),
                                         w.GetPressureReference(3 * g + 1), w.GetPressureReference(3 * g + 2))) != 1)
                return 0;
            shown([&] { view.ShowPressureReferences(3 * g); });
        }
        // Like the read, this goes through the groups within each row: 3 temperatures and 7
        // pressures make 9 writes.
        for (int row = 0; row < t; ++row)
            for (int g = 0; 3 * g < p; ++g) {
                if (Step(WriteTempCompCell0D(static_cast<uint8_t>(row), static_cast<uint8_t>(g),
                                             w.GetCollectedPressure(row, 3 * g), w.GetCollectedPressure(row, 3 * g + 1),
                                             w.GetCollectedPressure(row, 3 * g + 2))) != 1)
                    return 0;
                shown([&] { view.ShowCollectedRow(row, 3 * g); });
            }
        // The closing flags below are built on top of the device's present ones, so they are
        // fetched again after the table writes.
        if (Step(ReadMakerSessionState()) != 1) return 0;
        if (form.factorWrite) {
            // Only the first and last temperature points determine the two factors; the points
            // between have no part in them.
            const auto [a, b] = TempFactorsThrough(w.tempCollected[0], w.tempCollected[t - 1], w.tempReference[0],
                                                   w.tempReference[t - 1]);
            if (Step(WriteMakerSub08(a, b)) != 1) return 0;
        }
        // Sets or clears just the two order bits and keeps the rest. A falling collected list sets
        // its bit, a rising one clears it, so a bit left from an earlier table cannot survive.
        uint8_t directions = Directions();
        directions = w.presCollectedOrder != kOrderRising ? (directions | TrimDirectionFlags::kPressureRefDecreasing)
                                                          : (directions & ~TrimDirectionFlags::kPressureRefDecreasing);
        directions = w.tempCollectedOrder != kOrderRising ? (directions | TrimDirectionFlags::kTempListDecreasing)
                                                          : (directions & ~TrimDirectionFlags::kTempListDecreasing);
        if (form.factorWrite) {
            if (Step(BeginMakerSession(Flags() | kFactorWriteFlags, directions)) != 1) return 0;
            // Two stores follow each other here, the compensation first and the data second, each
            // with its own pause before the next request.
            if (Step(WriteMakerStore(kSubStoreTempComp)) != 1) return 0;
            plat::Pause(g_TempTrimTimings.afterStoreMs);
            if (Step(WriteMakerStore(kSubStoreData)) != 1) return 0;
            plat::Pause(g_TempTrimTimings.afterDataStoreMs);
            if (Step(EndMakerSession()) != 1) return 0;
            plat::Pause(g_TempTrimTimings.afterEndMs);
            view.SetStateText(TempTrimStateText(t, p));
            return 1;
        }
        if (Step(BeginMakerSession(Flags() | TrimFlags::kTempCompensation, directions)) != 1) return 0;
        if (Step(StoreMakerData()) != 1) return 0;
        plat::Pause(g_TempTrimTimings.afterStoreMs);
        if (Step(EndMakerSession()) != 1) return 0;
        plat::Pause(g_TempTrimTimings.afterEndMs);
        HartRequest unit;
        unit.Byte(kSubTemperatureUnitSetting).Byte(kUnitDegC).Float(0.0f);
        // Sent without a progress step, as the total does not count it. A failure here still makes
        // the whole write report failure although the table has been stored by then.
        if (RunCommandStep(kCmdWriteAdditional, unit) != 1) return 0;
        view.SetStateText(TempTrimStateText(t, p));
        return 1;
    });
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

int32_t TempTrimCancelCompensation(plat::HWND owner) {
    const int32_t r = RunProgressBracket(kCancelSteps, [] {
        // The callback turns each result of 1 into one progress step, against the total of
        // kCancelSteps.
        return CancelTempCompensation([](uint32_t, int32_t result, uint32_t, intptr_t) -> uint32_t {
            if (result == 1) CallHost(marbolt::HostStepProgress);
            return 0;
        });
    });
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

int32_t TempTrimReadState(const TempTrimForm& form, plat::HWND owner) {
    (void)owner;
    const int32_t steps =
        form.continueSteps > 0 ? form.continueSteps : kContinueStepsWithoutDensity + (form.readsDensity ? 1 : 0);
    return RunProgressBracket(steps, [&]() -> int32_t {
        // A failed identification only loses its progress step; the tree root is refreshed and the
        // remaining reads are tried all the same.
        if (IdentifyAtPollAddress() == 1) CallHost(marbolt::HostStepProgress);
        CallHost(marbolt::HostRefreshTreeRoot);
        if (Step(ReadMakerVersion()) != 1) return 0;
        if (Step(RunCommandStep(kCmdReadSensorLimits, HartRequest{})) != 1) return 0;
        if (Step(RunCommandStep(kCmdReadOutput, HartRequest{})) != 1) return 0;
        if (form.readsDensity && Step(TempTrimReadDensity()) != 1) return 0;
        if (Step(ReadMakerSessionState()) != 1) return 0;
        // No message is shown on failure in this routine; the caller receives the result and has
        // to act on it.
        return Step(ReadTempCompPointCounts());
    });
}

}  // namespace pcore
