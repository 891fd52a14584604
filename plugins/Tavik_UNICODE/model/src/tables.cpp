#include "tavik/tables.h"

#include "plugincore2/level_lists.h"

namespace tavik {

TavikLists& Lists() {
    static TavikLists lists;
    return lists;
}

void FillEnumTables() {
    using soreb::FillKeyedList;
    TavikLists& l = Lists();
    soreb::FillUnitTable(l.units);
    FillKeyedList(l.lengthUnitOverrides, {{49, "unit_mm"},
                                          {48, "unit_cm"},
                                          {45, "unit_m"},
                                          {44, "unit_ft"},
                                          {47, "unit_inch"},
                                          {253, "unit_special"}});
    FillKeyedList(l.faultCurrents, {{0, "DIALOG9_LIST0_S0"}, {1, "DIALOG9_LIST0_S1"}});
    FillKeyedList(l.lcdVariables,
                  {{0, "DIALOG9_LIST1_S0"}, {1, "DIALOG9_LIST1_S1"}, {2, "DIALOG9_LIST1_S2"}, {4, "DIALOG9_LIST1_S3"}});
    FillKeyedList(l.transferFunctions, {{0, "DIALOG9_LIST3_S0"}, {1, "DIALOG9_LIST3_S1"}});
    soreb::FillNumberList(l.decimals, 0);
    soreb::FillNumberList(l.pointCounts, 2);
}

void InitialiseTables(TavikDeviceData& d) {
    // The level lists first (the framework's pages use them), then this
    // model's on its records.
    pcore2::BindEnumTables(d);
    FillEnumTables();
    TavikLists& l = Lists();
    soreb::OverrideUnitTexts(l.units, l.lengthUnitOverrides);

    d.ManufacturerId.size = 2;
    d.DeviceType.size = 2;
    d.DeviceId.size = 3;
    d.ConfigChangeCounter.size = 2;
    d.PrivateLabelDistributor.size = 2;
    d.Message.size = 24;
    d.Tag.size = 6;
    d.Descriptor.size = 12;
    d.SensorSerialNumber.size = 3;
    d.FinalAssemblyNumber.size = 3;

    // The PV unit too, so that the pages show its text.
    for (pcore::HartChoiceVariable* v : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitUnit, &d.DeviceVariable4Unit,
                                         &d.DevVar7Unit, &d.Cmd200Unit})
        v->Attach(l.units);
    d.LineTrimPointCount.Attach(l.pointCounts);
    d.LcdVariable1.Attach(l.lcdVariables);
    d.LcdVariable2.Attach(l.lcdVariables);
    d.LcdDecimals1.Attach(l.decimals);
    d.LcdDecimals2.Attach(l.decimals);
    d.FaultCurrentSelection.Attach(l.faultCurrents);
    // The tables the shared set-up gave records this model has none for;
    // the pages use the transfer functions and the seal lists directly.
    for (pcore::HartChoiceVariable* v : {&d.PollingAddress, &d.LoopCurrentMode, &d.AlarmSelection,
                                         &d.WriteProtect, &d.PrivateLabelCode, &d.TransferFunction, &d.UserUnitByte})
        v->Attach({});
}

}  // namespace tavik
