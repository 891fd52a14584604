// The Normal report template.
#include "plugincore/report/template_normal.h"

#include "plugincore/report/template_layout.h"

namespace pcore {

namespace {

// Builds the form and the dialog layout that make the shared template tab into the Normal report
// tab. The form ties control ids to grid columns, report keywords, page fields, example keys and
// caption keys, so the tab code works from these tables and names no column of its own.
// NormalTabForm builds it once and hands the same object to every caller, among them Template,
// which joins it with the column titles to make the dialog.
TemplateTabForm MakeNormalForm() {
    TemplateTabForm s;
    s.dialogId = CTemplateNormal::kDialogId;
    s.rows = 10;
    // Column numbers elsewhere in the form are positions in this list, from 0: moving a column
    // means changing deviations, hysteresisPairs, errorColumn, hysteresisColumn and firstKeyword
    // with it. Each list needs one id per row, because the tab indexes it up to rows - 1.
    s.gridColumns = {
        {17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025, 19026, 19027},  // pressure
        {19028, 19029, 19030, 2018, 19032, 19033, 19034, 19035, 17058, 2019},    // theoretical output
        {2020, 15009, 15022, 15021, 2016, 15020, 18383, 18384, 18385, 18386},    // upstroke 1
        {18387, 18388, 18389, 18390, 30034, 30089, 30090, 30091, 30153, 30092},  // downstroke 1
        {30093, 30094, 30095, 30096, 30097, 30098, 30099, 30100, 30101, 30102},  // upstroke 2
        {30103, 30104, 30105, 30106, 30107, 30108, 30109, 30110, 30111, 30112},  // downstroke 2
        {30133, 30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142},  // indication error
        {30143, 30144, 30145, 30146, 30147, 30148, 30149, 30150, 30151, 30152},  // hysteresis
    };
    // One list per reading column, one button per row. The position of the clicked button gives
    // the target cell: 17048 is entry 3 of list 1, so it fills row 3 of the second reading column.
    s.collectButtons = {
        {18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411},
        {17053, 17054, 17055, 17048, 19101, 19103, 17092, 17093, 17096, 18260},
        {18427, 18426, 18264, 18265, 18420, 18421, 18422, 18423, 18424, 18425},
        {18412, 18413, 18414, 18415, 18416, 18417, 18418, 18419, 30037, 18258},
    };
    // Each pair is a reading column and the column it is compared with: all four readings are
    // measured against the theoretical output in column 1.
    s.deviations = {{2, 1}, {3, 1}, {4, 1}, {5, 1}};
    // Each pair is the upstroke and downstroke of one cycle; ComputeResult keeps the larger gap of
    // the two cycles.
    s.hysteresisPairs = {{2, 3}, {4, 5}};
    s.errorColumn = 6;
    s.hysteresisColumn = 7;
    // The tab creates an edit object for just these ids. Field returns null for an id left out
    // here, and a computed maximum is then not shown.
    s.fieldEdits = {30158, 30156, 15006, 2013, 15007, 2015, 2014,  15015, 19011, 15004, 15005, 19015, 15008, 19014, 19008,
                    19009, 30161, 30159, 30160, 30163, 30164, 30155, 30165, 30186, 30157, 30166, 30174, 30167, 30173};
    s.keywords = {{15006, "T003"}, {2013, "T004"},  {15007, "T008"}, {2015, "T006"},  {2014, "T005"},
                  {15015, "T007"}, {19011, "T012"}, {15004, "T001"}, {15005, "T002"}, {19015, "T120"},
                  {15008, "T011"}, {19008, "T009"}, {19014, "T015"}, {19009, "T010"}};
    // Row by row: pressure, theoretical, the four readings, error, hysteresis.
    const int firstKeyword[] = {19, 29, 39, 49, 59, 69, 99, 109};
    // Numbers run down a column: row 0 of the pressure is T019 and row 9 is T028, while the
    // hysteresis runs from T109 to T118. Within a row the pressure comes before the theoretical
    // output, so ClearPage empties the source before the value derived from it.
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < 8; ++c)
            s.keywords.push_back({s.gridColumns[static_cast<size_t>(c)][static_cast<size_t>(r)], NumberedKeyword(firstKeyword[c] + r)});
    const KeywordRecord results[] = {
        {30161, "T128"}, {30159, "T126"}, {30160, "T127"}, {30163, "T130"}, {30165, "T132"}, {30164, "T131"},
        {30186, "T138"}, {30155, "T121"}, {30157, "T124"}, {30156, "T122"}, {30158, "T125"}, {30154, "T119"},
        {30166, "T133"}, {30174, "T136"}, {30167, "T134"}, {30173, "T135"}};
    s.keywords.insert(s.keywords.end(), std::begin(results), std::end(results));
    s.pageExtension = ".tpl";
    // Fields outside the grid that a saved page stores and restores; a field not listed here is
    // not part of the page file.
    s.pageFields = {15006, 15004, 2013,  2014,  15005, 15007, 15015, 19015, 2015,  19011, 15008, 19008,
                    19014, 19009, 30161, 30159, 30160, 30163, 30165, 30164, 30186, 30157, 30166, 30167};
    // The keys are entry names in the example section and carry no zero padding: T3 fills 15006,
    // whose report keyword is T003.
    s.example = {{"T3", 15006},    {"T1", 15004},   {"T4", 2013},     {"T5", 2014},     {"T2", 15005},   {"T120", 19015},
                 {"T8", 15007},    {"T7", 15015},   {"T6", 2015},     {"T12", 19011},   {"T11", 15008},  {"T9", 19008},
                 {"T15", 19014},   {"T10", 19009},  {"T128", 30161},  {"T126", 30159},  {"T127", 30160}, {"T130", 30163},
                 {"T131", 30164},  {"T132", 30165}, {"T138", 30186},  {"T124", 30157}};
    s.exampleOnlyInChinese = true;
    s.wordTemplate = "TemplateNormal";
    // A key may serve two controls, as INSPECTION_STATIC_S51 does for 18238 and 3031; each control
    // needs its own entry.
    s.captions = {
        {"INSPECTION_GROUP_S0", 3010},    {"INSPECTION_STATIC_S0", 17076},  {"INSPECTION_STATIC_S1", 3012},
        {"INSPECTION_STATIC_S2", 3014},   {"INSPECTION_STATIC_S3", 17077},  {"INSPECTION_STATIC_S4", 3013},
        {"INSPECTION_STATIC_S5", 30198},  {"INSPECTION_STATIC_S6", 15024},  {"INSPECTION_STATIC_S7", 17078},
        {"INSPECTION_STATIC_S8", 17080},  {"INSPECTION_STATIC_S9", 15023},  {"INSPECTION_STATIC_S10", 18224},
        {"INSPECTION_STATIC_S11", 15026}, {"INSPECTION_STATIC_S12", 17081}, {"INSPECTION_STATIC_S13", 17082},
        {"INSPECTION_STATIC_S14", 15025}, {"INSPECTION_STATIC_S15", 17079}, {"INSPECTION_STATIC_S16", 18225},
        {"INSPECTION_STATIC_S17", 30023}, {"INSPECTION_STATIC_S18", 30190}, {"INSPECTION_STATIC_S19", 3008},
        {"INSPECTION_STATIC_S20", 18226}, {"INSPECTION_STATIC_S21", 18230}, {"INSPECTION_STATIC_S22", 18237},
        {"INSPECTION_STATIC_S51", 18238}, {"INSPECTION_STATIC_S51", 3031},  {"INSPECTION_STATIC_S23", 18228},
        {"INSPECTION_STATIC_S52", 18229}, {"INSPECTION_STATIC_S24", 18232}, {"INSPECTION_STATIC_S53", 18242},
        {"INSPECTION_STATIC_S25", 18231}, {"INSPECTION_STATIC_S25", 18255}, {"INSPECTION_STATIC_S26", 18233},
        {"INSPECTION_STATIC_S26", 18236}, {"INSPECTION_STATIC_S27", 18239}, {"INSPECTION_STATIC_S28", 17090},
        {"INSPECTION_STATIC_S29", 17089}, {"INSPECTION_STATIC_S30", 18257}, {"INSPECTION_STATIC_S31", 18235},
        {"INSPECTION_STATIC_S32", 18243}, {"INSPECTION_STATIC_S33", 3017},  {"INSPECTION_STATIC_S34", 3028},
        {"INSPECTION_STATIC_S35", 18234}, {"INSPECTION_STATIC_S36", 17087}, {"INSPECTION_STATIC_S37", 18241},
        {"INSPECTION_STATIC_S37", 3032},  {"INSPECTION_STATIC_S38", 18256}, {"INSPECTION_STATIC_S38", 17088},
        {"INSPECTION_STATIC_S39", 3018},  {"INSPECTION_STATIC_S40", 30183}, {"INSPECTION_STATIC_S41", 30038},
        {"INSPECTION_STATIC_S42", 30193}, {"INSPECTION_STATIC_S43", 3020},  {"INSPECTION_STATIC_S44", 3021},
        {"INSPECTION_STATIC_S45", 19055}, {"INSPECTION_STATIC_S46", 19054}, {"INSPECTION_STATIC_S47", 17046},
        {"INSPECTION_STATIC_S48", 18437}, {"INSPECTION_STATIC_S49", 19056}, {"INSPECTION_STATIC_S50", 30024},
    };
    return s;
}

}  // namespace

const TemplateTabForm& NormalTabForm() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for any tab.
    static const TemplateTabForm form = MakeNormalForm();
    return form;
}

plat::DialogTemplate CTemplateNormal::Template() {
    TemplateTabLook look;
    // The titles stand in the same order as gridColumns. The reading columns have no unit label
    // and instead name the caption above their collect buttons. The title ids also appear in the
    // form's captions, so InitDictTexts replaces these texts when the tab opens.
    look.columns = {
        {3008, "压力值", 30181, "(kPa)"},
        {18226, "理论输出值", 30182, "(mA)"},
        {18228, "正行程1", 0, "", 18231, "正采集"},
        {18229, "反行程1", 0, "", 18233, "反采集"},
        {18232, "正行程2", 0, "", 18255, "正采集"},
        {18242, "反行程2", 0, "", 18236, "反采集"},
        {18237, "示值误差", 30192, "(mA)"},
        {18238, "回差", 30194, "(mA)"},
    };
    return TemplateTabDialog(NormalTabForm(), look);
}

}  // namespace pcore
