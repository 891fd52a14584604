/*
 * Builds the lists that turn device codes into texts and ties them to the device records. The unit
 * table starts with fixed names, which are then replaced by dictionary texts where the smaller
 * unit lists have one. InitialiseTables drives it all in a set order: fill the lists, carry their
 * texts into the unit table, set the record sizes, attach a list to each choice record. The lists
 * live in one shared object, which the pages also use to fill their combos.
 */
#include "soreb/tables.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore2/hart_units.h"
#include "plugincore2/level_lists.h"

namespace soreb {

namespace {

using pcore2::FixedEntry;
using pcore2::JoinUnits;
namespace unitruns = pcore2::unitruns;

// The HART units in the order the unit combos list them.
constexpr std::array<FixedEntry, kUnitTableSize> kUnits = JoinUnits(
    unitruns::kTemperaturesAndPressures, std::to_array<FixedEntry>({
        {15, u"cf/min"},
        {16, u"USG/min"},
        {17, u"l/min"},
        {18, u"UKG/min"},
        {19, u"m3/h"},
        {22, u"USG/s"},
        {23, u"MMgal/d"},
        {24, u"l/s"},
        {25, u"ML/d"},
        {26, u"cf/s"},
        {27, u"Cuft/d"},
        {28, u"m3/s"},
        {29, u"m3/d"},
        {30, u"UKG/h"},
        {31, u"Impgal/d"},
        {121, u"Nm3/h"},
        {182, u"Nm3/min"},
        {122, u"NL/h"},
        {175, u"NL/min"},
        {176, u"NL/s"},
        {123, u"scf/min"},
        {185, u"scf/h"},
        {130, u"cf/h"},
        {131, u"m3/min"},
        {132, u"bbl/s"},
        {133, u"bbl/min"},
        {134, u"bbl/h"},
        {135, u"bbl/d"},
        {136, u"USG/h"},
        {137, u"UKG/s"},
        {138, u"l/h"},
        {235, u"gal/d"},
        {181, u"Nm3/d"},
        {183, u"Nm3/s"},
    }),
    unitruns::kVelocities, std::to_array<FixedEntry>({
        {40, u"USG"},
        {41, u"L"},
        {42, u"UKG"},
        {43, u"m3"},
        {46, u"bbl"},
        {110, u"bush"},
        {111, u"Cuyd"},
        {112, u"cf"},
        {113, u"Cuin"},
        {124, u"bbl(liq)"},
        {166, u"Nm3"},
        {167, u"NL"},
        {168, u"scf"},
        {236, u"hL"},
        {44, u"feet"},
    }),
    unitruns::kLengthsToMassFlows, std::to_array<FixedEntry>({
        {77, u"t/min"},
        {78, u"t/h"},
        {79, u"t/d"},
        {80, u"lb/s"},
        {81, u"lb/min"},
        {82, u"lb/h"},
        {83, u"lb/d"},
        {84, u"STon/min"},
        {186, u"scf/s"},
    }),
    unitruns::kMassFlowsToTimes, std::to_array<FixedEntry>({
        {250, u"Not used"},
        {251, u"None"},
        {252, u"Unknown"},
        {253, u"Special"},
    }));

// Gives the dictionary call the plain one-argument form in which SetEnumEntry is handed it.
std::string Lookup(const std::string& key) { return pcore::GetDictText(key); }

// Codes 0 to N - 1, each with the text of the pattern's key for its code.
template <size_t N>
void FillPattern(std::array<pcore::EnumEntry, N>& list, const char* pattern) {
    // The pattern takes the code as its number, so with ExType_S%d the third entry gets code 2 and
    // the text of ExType_S2. The array's length alone decides how many keys are looked up.
    for (size_t i = 0; i < N; ++i)
        pcore::SetEnumEntry(list[i], static_cast<int32_t>(i), plat::SafeFormat(pattern, static_cast<int>(i)), Lookup);
}

}  // namespace

// Entries keep the order given, which need not follow the codes. If there are more pairs than
// places, the surplus is dropped, and if there are fewer, the remaining places are left as they
// were. A list's declared size therefore has to grow along with its pairs.
void FillKeyedList(std::span<pcore::EnumEntry> list, std::initializer_list<std::pair<int32_t, const char*>> entries) {
    size_t i = 0;
    for (const auto& [code, key] : entries)
        if (i < list.size()) pcore::SetEnumEntry(list[i++], code, key, Lookup);
}

// Each entry shows its own code as text, counting up from first: a start of 2 gives 2, 3, 4 and so
// on to the end of the list. Numbers need no dictionary.
void FillNumberList(std::span<pcore::EnumEntry> list, int32_t first) {
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t code = first + static_cast<int32_t>(i);
        pcore2::SetFixedText(list[i], code, plat::Utf8ToUtf16(std::to_string(code)));
    }
}

// Writes the fixed names over the whole table, including any that OverrideUnitTexts put there. The
// override therefore has to run after this.
void FillUnitTable(std::span<pcore::EnumEntry, kUnitTableSize> units) {
    for (size_t i = 0; i < kUnitTableSize; ++i) pcore2::SetFixedText(units[i], kUnits[i].code, kUnits[i].text);
}

// Replaces names in the unit table by those of a smaller list, matched by code. The order and
// codes of the table stay as they are, and a code the table lacks is ignored.
void OverrideUnitTexts(std::span<pcore::EnumEntry> units, std::span<const pcore::EnumEntry> list) {
    for (const pcore::EnumEntry& entry : list) {
        // An entry without text is passed over, so it cannot blank out a fixed name.
        if (!entry.text[0]) continue;
        for (pcore::EnumEntry& unit : units)
            if (unit.code == entry.code) {
                // Both sides are text arrays of the same entry type, so the size of one fits the
                // other. Only the first unit with the code is changed.
                std::memcpy(unit.text, entry.text, sizeof unit.text);
                break;
            }
    }
}

// The object is made on the first call and lasts until the program ends, so references and spans
// into it remain valid. It is shared by all callers, and a refill is seen by everyone who holds a
// reference.
SorebLists& Lists() {
    static SorebLists lists;
    return lists;
}

// Returns the first entry with the code, or null if there is none, so callers have to test the
// result. The pointer leads into the caller's own list and lasts only as long as that does.
const pcore::EnumEntry* FindEntry(std::span<const pcore::EnumEntry> list, int32_t code) {
    for (const pcore::EnumEntry& e : list)
        if (e.code == code) return &e;
    return nullptr;
}

// Fills each list in the order its entries are to be listed. Dictionary texts are copied in at
// this point, so the call has to come after the dictionary is ready for use.
void FillEnumTables() {
    SorebLists& l = Lists();
    FillUnitTable(l.units);
    FillKeyedList(l.workModes, {{kModeFlow, "list_workmode_0"}, {kModeLevel, "list_workmode_1"}});
    FillKeyedList(l.mediumTypes, {{0, "liquid"}, {1, "gas"}});
    FillKeyedList(l.faultCurrents, {{0, "DIALOG9_LIST0_S0"}, {1, "DIALOG9_LIST0_S1"}});
    // The first entry here, code 5, is missing from the level list that follows. The other three
    // are the same in both, with the same codes and keys.
    FillKeyedList(l.secondDisplay,
              {{5, "DIALOG9_LIST1_S0"}, {0, "DIALOG9_LIST1_S1"}, {1, "DIALOG9_LIST1_S2"}, {4, "DIALOG9_LIST1_S3"}});
    FillKeyedList(l.secondDisplayLevel, {{0, "DIALOG9_LIST1_S1"}, {1, "DIALOG9_LIST1_S2"}, {4, "DIALOG9_LIST1_S3"}});
    FillKeyedList(l.displayLanguages, {{0, "DIALOG9_LIST2_S0"}, {1, "DIALOG9_LIST2_S1"}});
    FillKeyedList(l.transferFunctions, {{0, "DIALOG9_LIST3_S0"}, {1, "DIALOG9_LIST3_S1"}});
    FillKeyedList(l.alarmOutputs, {{0, "DIALOG9_LIST4_S0"}, {1, "DIALOG9_LIST4_S1"}});
    FillKeyedList(l.floatMounts, {{0, "DIALOG5_LIST0_S0"}, {1, "DIALOG5_LIST0_S1"}});
    FillKeyedList(l.floatVolumeUnits, {{243, "unit_cm3"}, {244, "unit_ml"}});
    FillKeyedList(l.floatWeightUnits, {{60, "unit_g"}, {61, "unit_kg"}});
    // Codes 60 and 61 also stand in the float weight list, with the same keys, so both lists give
    // the unit table the same texts.
    FillKeyedList(l.volumeUnits, {{166, "unit_nm3"}, {167, "unit_nl"}, {43, "unit_m3"}, {41, "unit_l"}, {62, "unit_t"},
                              {61, "unit_kg"}, {60, "unit_g"}, {168, "unit_scf"}, {112, "unit_cf"}, {40, "unit_usg"},
                              {42, "unit_ukg"}, {63, "unit_lb"}, {46, "unit_bbl"}});
    FillKeyedList(l.lengthUnits, {{49, "unit_mm"}, {48, "unit_cm"}, {45, "unit_m"}, {44, "unit_feet"}, {47, "unit_inch"}});
    // These codes also go through the unit table, where OverrideUnitTexts gives them the same
    // dictionary texts. The range page offers this list in flow mode.
    FillKeyedList(l.flowUnits, {
        {181, "unit_Nm3_d"},
        {121, "unit_Nm3_h"},
        {182, "unit_Nm3_min"},
        {183, "unit_Nm3_s"},
        {122, "unit_NL_h"},
        {175, "unit_NL_min"},
        {176, "unit_NL_s"},
        {29, "unit_m3_d"},
        {19, "unit_m3_h"},
        {131, "unit_m3_min"},
        {28, "unit_m3_s"},
        {138, "unit_l_h"},
        {17, "unit_l_min"},
        {24, "unit_l_s"},
        {185, "unit_scf_h"},
        {123, "unit_scf_min"},
        {186, "unit_scf_s"},
        {130, "unit_cf_h"},
        {15, "unit_cf_min"},
        {26, "unit_cf_s"},
        {136, "unit_USG_h"},
        {16, "unit_USG_min"},
        {22, "unit_USG_s"},
        {30, "unit_UKG_h"},
        {18, "unit_UKG_min"},
        {137, "unit_UKG_s"},
        {135, "unit_bbl_d"},
        {134, "unit_bbl_h"},
        {133, "unit_bbl_min"},
        {83, "unit_lb_d"},
        {82, "unit_lb_h"},
        {81, "unit_lb_min"},
        {80, "unit_lb_s"},
        {79, "unit_t_d"},
        {78, "unit_t_h"},
        {77, "unit_t_min"},
        {76, "unit_kg_d"},
        {75, "unit_kg_h"},
        {74, "unit_kg_min"},
        {73, "unit_kg_s"},
        {72, "unit_g_h"},
        {71, "unit_g_min"},
        {70, "unit_g_s"}});
    FillPattern(l.installationForms, "InstallationForm_S%d");
    FillPattern(l.exTypes, "ExType_S%d");
    FillPattern(l.mediumTemperatures, "MediumTemp_S%d");
    FillPattern(l.interfaceForms, "InterfaceForm_S%d");
    FillPattern(l.pipeMaterials, "PipeMaterial_S%d");
    FillPattern(l.tubeTypes, "TubeType_S%d");
    FillPattern(l.processPressures, "strPressure_S%d");
    FillNumberList(l.decimalPlaces, 0);
    // The choice of point counts starts at 2, and each code is the count itself.
    FillNumberList(l.pointCounts, 2);
    FillNumberList(l.pollingAddresses, 0);
}

// Prepares the lists and then the records that use them. The lists must be filled before the
// override below, which copies their texts into the unit table; run earlier, it would find nothing
// to copy.
void InitialiseTables(SorebDeviceData& d) {
    FillEnumTables();
    SorebLists& l = Lists();
    // If a code stands in more than one of these lists, the last one named decides the text in the
    // unit table.
    for (std::span<const pcore::EnumEntry> list :
         {std::span<const pcore::EnumEntry>(l.volumeUnits), std::span<const pcore::EnumEntry>(l.floatWeightUnits),
          std::span<const pcore::EnumEntry>(l.floatVolumeUnits), std::span<const pcore::EnumEntry>(l.flowUnits),
          std::span<const pcore::EnumEntry>(l.lengthUnits)})
        OverrideUnitTexts(l.units, list);

    // Sizes are in bytes. The packed texts hold four characters in three bytes, so 12, 24 and 6
    // bytes give 16, 32 and 8 characters. The report passes the same byte counts when it unpacks
    // them, so the two places must be changed together. The three bytes of the device id match the
    // six hex digits printed there.
    d.ManufacturerId.size = 2;
    d.DeviceType.size = 2;
    d.DeviceId.size = 3;
    d.ConfigChangeCounter.size = 2;
    d.PrivateLabelDistributor.size = 2;
    d.Descriptor.size = 12;
    d.Message.size = 24;
    d.Tag.size = 6;
    d.FinalAssemblyNumber.size = 3;
    d.SensorSerialNumber.size = 3;
    d.InspectorName.size = 8;
    d.FloatNumber.size = 8;

    // These records may carry any kind of unit, so they share the full table rather than one of
    // the short lists.
    for (pcore::HartChoiceVariable* v : {&d.RangeUnit, &d.CalibrationUnit, &d.SensorLimitsUnit, &d.ShiftUnit,
                                         &d.GasTemperatureUnit, &d.DevVar4Unit, &d.Cmd200Unit, &d.DevVar6Unit,
                                         &d.DevVar7Unit})
        v->Attach(l.units);
    d.DevVar5Unit.Attach(l.volumeUnits);
    d.Display1Decimals.Attach(l.decimalPlaces);
    // The longer of the two second-display lists is attached, so code 5 has a text as well.
    d.Display2Variable.Attach(l.secondDisplay);
    d.TransferFunction.Attach(l.transferFunctions);
    d.CurrentAlarmMode.Attach(l.faultCurrents);
    d.FloatVolumeUnit.Attach(l.floatVolumeUnits);
    d.FloatWeightUnit.Attach(l.floatWeightUnits);
    d.FloatInstallationForm.Attach(l.floatMounts);
    d.WorkMode.Attach(l.workModes);
    d.MediumType.Attach(l.mediumTypes);
    d.DisplayLanguage.Attach(l.displayLanguages);
    d.AlarmOutput.Attach(l.alarmOutputs);
    // The tables the framework's set-up gave the shared records and this
    // model has none for.
    for (pcore::HartChoiceVariable* v : {&d.PrimaryValueUnit, &d.PollingAddress, &d.LoopCurrentMode,
                                         &d.AlarmSelection, &d.WriteProtect, &d.PrivateLabelCode,
                                         &d.Display1Variable, &d.Display2Decimals})
        v->Attach({});
}

}  // namespace soreb
