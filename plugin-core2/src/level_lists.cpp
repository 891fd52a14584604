// The level plug-ins' choice lists and their binding to the level records.
#include "plugincore2/level_lists.h"

#include <cstring>

#include "platform/text.h"
#include "plugincore/language.h"
#include "plugincore2/hart_units.h"

namespace pcore2 {

// Overwrites the code and the text of an entry in place. A text that does not fit is cut to one
// character less than the buffer, which leaves room for the terminating zero.
void SetFixedText(pcore::EnumEntry& e, int32_t code, const std::u16string& text) {
    e.code = code;
    const size_t n = std::min(text.size(), std::size(e.text) - 1);
    std::copy_n(text.begin(), n, e.text);
    e.text[n] = 0;
}

namespace {

// The HART unit codes with their fixed texts; the first 177 end with 251.
constexpr std::array<FixedEntry, kHartUnitCount> kHartUnits = JoinUnits(
    unitruns::kTemperaturesAndPressures, std::to_array<FixedEntry>({
        {15, u"Cuft/min"},
        {16, u"gal/min"},
        {17, u"L/min"},
        {18, u"Impgal/min"},
        {19, u"m3/h"},
        {22, u"gal/s"},
        {23, u"MMgal/d"},
        {24, u"L/s"},
        {25, u"ML/d"},
        {26, u"Cuft/s"},
        {27, u"Cuft/d"},
        {28, u"m3/s"},
        {29, u"Cum/d"},
        {30, u"Impgal/h"},
        {31, u"Impgal/d"},
        {121, u"Nm3/h"},
        {122, u"NmlL/h"},
        {123, u"StdCuft/min"},
        {130, u"Cuft/h"},
        {131, u"Cum/min"},
        {132, u"bbl/s"},
        {133, u"bbl/min"},
        {134, u"bbl/h"},
        {135, u"bbl/d"},
        {136, u"gal/h"},
        {137, u"Impgal/s"},
        {138, u"L/h"},
        {235, u"gal/d"},
    }),
    unitruns::kVelocities, std::to_array<FixedEntry>({
        {40, u"gal"},
        {41, u"L"},
        {42, u"Impgal"},
        {43, u"m3"},
        {46, u"bbl"},
        {110, u"bush"},
        {111, u"Cuyd"},
        {112, u"Cuft"},
        {113, u"Cuin"},
        {124, u"bbl(liq)"},
        {166, u"NmlCum"},
        {167, u"NmlL"},
        {168, u"StdCuft"},
        {236, u"hL"},
        {44, u"ft"},
    }),
    unitruns::kLengthsToMassFlows, std::to_array<FixedEntry>({
        {77, u"MetTon/min"},
        {78, u"MetTon/h"},
        {79, u"MetTon/d"},
        {80, u"lb/s"},
        {81, u"lb/min"},
        {82, u"lb/h"},
        {83, u"lb/d"},
        {84, u"STon/min"},
    }),
    unitruns::kMassFlowsToTimes, std::to_array<FixedEntry>({
        {249, u"Special"},
        {250, u"Not used"},
        {251, u"None"},
        {252, u"Unknown"},
        {253, u"Special"},
    }));

// Stores the entries in the order given, each with the dictionary's text for its key. The entries
// must not outnumber N, because the index follows them and not the array.
template <size_t N>
void FillKeyed(std::array<pcore::EnumEntry, N>& list, std::initializer_list<std::pair<int32_t, const char*>> entries) {
    size_t i = 0;
    for (const auto& [code, key] : entries) SetFixedText(list[i++], code, plat::Utf8ToUtf16(pcore::GetDictText(key)));
}

// Codes first to last with the key pattern's text of each code.
template <size_t N>
void FillPattern(std::array<pcore::EnumEntry, N>& list, const char* pattern) {
    // The index serves as the code and fills the %d of the pattern: with "TubeType_S%d", entry 0
    // gets code 0 and the text of TubeType_S0. The device codes must therefore run from 0 without
    // gaps.
    for (size_t i = 0; i < N; ++i)
        SetFixedText(list[i], static_cast<int32_t>(i),
                plat::Utf8ToUtf16(pcore::GetDictText(plat::SafeFormat(pattern, static_cast<int>(i)))));
}

// Works like FillKeyed, but takes the texts as they stand, so these lists read the same in each
// language.
template <size_t N>
void FillFixed(std::array<pcore::EnumEntry, N>& list, std::initializer_list<FixedEntry> entries) {
    size_t i = 0;
    for (const FixedEntry& e : entries) SetFixedText(list[i++], e.code, e.text);
}

}  // namespace

// The lists are built at the first call and last until the program ends. Callers share this one
// instance, so a refill changes the texts for all of them.
LevelLists& Lists() {
    static LevelLists lists;
    return lists;
}

// Writes the lists anew from the dictionary and the fixed tables. A repeated call overwrites the
// entries and does not append to them.
void FillEnumTables() {
    LevelLists& l = Lists();
    // The order here is the order of the list, not that of the codes: index 0 is code 49. A
    // selected index must be turned into its entry's code before it is sent.
    FillKeyed(l.lengthUnits, {{49, "unit_mm"}, {48, "unit_cm"}, {45, "unit_m"}, {47, "unit_inch"}, {44, "unit_ft"},
                              {249, "unit_special"}});
    FillKeyed(l.enable, {{0, "disable"}, {1, "enable"}});
    FillKeyed(l.onOff, {{0, "off"}, {1, "on"}});
    // Holds the same codes as onOff in reverse, so index 0 means 1 here and 0 there.
    FillKeyed(l.onFirst, {{1, "on"}, {0, "off"}});
    FillKeyed(l.faultOutputs, {{0, "list_fault_output_0"}, {1, "list_fault_output_1"}});
    FillKeyed(l.workModes, {{192, "DIALOG1_COMBO3_S0"}, {193, "DIALOG1_COMBO3_S1"}});
    FillKeyed(l.gainsL8, {{0, "DIALOG1_COMBO5_L8_S0"}, {1, "DIALOG1_COMBO5_L8_S1"}, {2, "DIALOG1_COMBO5_L8_S2"}});
    // The codes start at 1, unlike those of gainsL8, so index 0 stands for code 1.
    FillKeyed(l.gainsL20, {{1, "DIALOG1_COMBO5_L20_S0"}, {2, "DIALOG1_COMBO5_L20_S1"}});
    FillKeyed(l.ch2Outputs, {{0, "DIALOG3_COMBO1_S0"}, {1, "DIALOG3_COMBO1_S1"}});
    FillKeyed(l.aoAlarms, {{0, "list_ao_alarm_0"}, {1, "list_ao_alarm_1"}});
    FillKeyed(l.pvOutputModes, {{0, "list_pv_0"}, {1, "list_pv_1"}});
    FillPattern(l.installationModes, "InstallationForm_S%d");
    FillPattern(l.explosionProof, "ExType_S%d");
    FillPattern(l.mediumTemperatures, "MediumTemp_S%d");
    FillPattern(l.interfaceTypes, "InterfaceForm_S%d");
    FillPattern(l.tubeMaterials, "PipeMaterial_S%d");
    FillPattern(l.tubeTypes, "TubeType_S%d");
    FillPattern(l.pressureRatings, "strPressure_S%d");
    FillFixed(l.decimals, {{0, u"0"}, {1, u"1"}, {2, u"2"}, {3, u"3"}, {4, u"4"}});
    FillFixed(l.displayContents, {{0, u"Current"}, {1, u"Percent"}, {2, u"PV"}});
    FillFixed(l.polarities, {{160, u"N"}, {161, u"S"}});
    FillFixed(l.floatCounts, {{1, u"1"}, {2, u"2"}});
    for (size_t i = 0; i < l.pollingAddresses.size(); ++i)
        SetFixedText(l.pollingAddresses[i], static_cast<int32_t>(i), plat::Utf8ToUtf16(std::to_string(i)));
    // Puts the fixed texts back, which also undoes the length unit texts that BindEnumTables laid
    // over them in an earlier run.
    for (size_t i = 0; i < kHartUnitCount; ++i) SetFixedText(l.hartUnits[i], kHartUnits[i].code, kHartUnits[i].text);
}

// Works in three steps whose order matters: fill the lists, lay the length unit texts over the
// HART units, then attach the lists to the device variables. Filling after the overlay would bring
// the fixed texts back.
void BindEnumTables(LevelDeviceData& d) {
    FillEnumTables();
    LevelLists& l = Lists();
    // The length units' dictionary texts replace the fixed texts of their
    // codes (the first entry of each code).
    for (const pcore::EnumEntry& unit : l.lengthUnits) {
        // A length unit without a dictionary text leaves the fixed text of its code in place.
        if (!unit.text[0]) continue;
        for (pcore::EnumEntry& e : l.hartUnits)
            if (e.code == unit.code) {
                // Both entries have the same type, so the whole buffer is copied with its
                // terminator. For code 44, the text of unit_ft replaces that of the first HART
                // entry with code 44.
                std::memcpy(e.text, unit.text, sizeof e.text);
                break;
            }
    }
    const std::span<const pcore::EnumEntry> allUnits(l.hartUnits);
    // This is a view of the front of the same array, so it shows the replaced length texts too. It
    // ends with 251 and leaves out the last two entries, 252 and 253. Reordering kHartUnits would
    // change which units it offers.
    const std::span<const pcore::EnumEntry> units177 = allUnits.first(kHartUnitShortCount);
    // These variables are lengths, so they offer the short length list and not the full HART
    // table.
    for (pcore::HartChoiceVariable* v : {&d.PvUnit, &d.SensorLimitsUnit, &d.PvRangeUnit, &d.Float2LevelUnit})
        v->Attach(l.lengthUnits);
    for (pcore::HartChoiceVariable* v : {&d.Float1SensorUnit, &d.Float1SignalStrengthUnit, &d.Float2SignalStrengthUnit})
        v->Attach(allUnits);
    for (pcore::HartChoiceVariable* v :
         {&d.TemperatureUnit, &d.Float2SensorUnit, &d.DeviceVariable19Unit, &d.TempRangeLowerUnit,
          &d.TempRangeUpperUnit, &d.TempLowAlarmUnit, &d.TempHighAlarmUnit, &d.TempOffsetUnit,
          &d.TempTrimLowSensorUnit, &d.TempTrimLowCalibratedUnit, &d.TempTrimHighSensorUnit,
          &d.TempTrimHighCalibratedUnit})
        v->Attach(units177);
    d.SoundVelocityTrimState.Attach(l.onOff);
    d.ExternalTemperatureState.Attach(l.onOff);
    d.WorkMode.Attach(l.workModes);
    // The L8 gains are attached whatever the sensor type, as no sensor type is read here.
    d.Magnification.Attach(l.gainsL8);
    d.Ch2OutputSource.Attach(l.ch2Outputs);
    d.AoAlarmDirection.Attach(l.aoAlarms);
    d.PvOutputMode.Attach(l.pvOutputModes);
    d.InstallationMode.Attach(l.installationModes);
    d.ExplosionProofType.Attach(l.explosionProof);
    d.MediumTemperature.Attach(l.mediumTemperatures);
    d.InterfaceType.Attach(l.interfaceTypes);
    d.TubeMaterial.Attach(l.tubeMaterials);
    d.TubeType.Attach(l.tubeTypes);
    d.EngineeringPressure.Attach(l.pressureRatings);
    d.Display1Decimals.Attach(l.decimals);
    d.Display2Content.Attach(l.displayContents);
    d.NsPolarity.Attach(l.polarities);
}

}  // namespace pcore2
