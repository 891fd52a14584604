// The report-template tabs of the inspection page as the engineer sees
// them: their control numbers, the fields typed on them with their report
// keywords, and per tab its grid, collect buttons and results.
#pragma once

#include <iterator>
#include <vector>

namespace inspecte2e {

// Holds the fixed test data for four tabs: control numbers, shared id tables and one description
// per tab. kGrid, kCollect and kTyped are the common pool; NormalTab, V1Tab and V2Tab pick whole
// columns from it through Ids, while V3Tab spells out its own lists. Each of these functions
// returns a VTab built once and then shared read-only. The same control number can stand in a
// different column, or carry a different keyword, on another tab, so look ids up through the tab's
// own VTab.
inline constexpr int kPage[] = {5, 0};
inline constexpr int kTabControl = 30087;
inline constexpr int kPointCount = 19092;
inline constexpr int kCompute = 19056;
inline constexpr int kOutput = 30024;
inline constexpr int kSavePage = 19054;
inline constexpr int kLoadPage = 19055;
inline constexpr int kClearPage = 17046;
inline constexpr int kVerdict = 30154;
inline constexpr int kAccuracy = 2014;
inline constexpr int kAllowedError = 30155;
inline constexpr int kLargestError = 30156;
inline constexpr int kAllowedHysteresis = 30157;
inline constexpr int kLargestHysteresis = 30158;
inline constexpr int kPicture = 30195;

// Grid ids of the Normal tab: [column][row].
inline const int kGrid[8][10] = {
    {17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025, 19026, 19027},
    {19028, 19029, 19030, 2018, 19032, 19033, 19034, 19035, 17058, 2019},
    {2020, 15009, 15022, 15021, 2016, 15020, 18383, 18384, 18385, 18386},
    {18387, 18388, 18389, 18390, 30034, 30089, 30090, 30091, 30153, 30092},
    {30093, 30094, 30095, 30096, 30097, 30098, 30099, 30100, 30101, 30102},
    {30103, 30104, 30105, 30106, 30107, 30108, 30109, 30110, 30111, 30112},
    {30133, 30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142},
    {30143, 30144, 30145, 30146, 30147, 30148, 30149, 30150, 30151, 30152},
};
// Row i here belongs to the readings in kGrid[i + 2], and tabs that drop columns must keep that
// pairing. For example, kCollect[2] goes with kGrid[4] on both the Normal and the v1 tab.
inline const int kCollect[4][10] = {
    {18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411},
    {17053, 17054, 17055, 17048, 19101, 19103, 17092, 17093, 17096, 18260},
    {18427, 18426, 18264, 18265, 18420, 18421, 18422, 18423, 18424, 18425},
    {18412, 18413, 18414, 18415, 18416, 18417, 18418, 18419, 30037, 18258},
};

// The fields an engineer types on the Normal tab, with their report keyword.
struct TypedField {
    int id;
    // The keyword depends on the tab as well as the id: 19015 is T120 in kTyped but T1006 in
    // V3Tab.
    const char* keyword;
    const char* text;
};
inline const TypedField kTyped[] = {
    {15004, "T001", "R-2026-117"}, {15005, "T002", "24 V DC"},      {15006, "T003", "Pressure transmitter"},
    {2013, "T004", "PX-3051"},     {2014, "T005", "0.1"},           {15015, "T007", "A1234"},
    {19015, "T120", "4~20 mA"},    {2015, "T006", "GB/T 28474"},    {19011, "T012", "JJG 882-2019"},
    {15008, "T011", "Calibrator"}, {19014, "T015", "Multimeter"},   {19008, "T009", "21.5"},
    {19009, "T010", "45 %RH"},     {30161, "T128", "OK"},           {30159, "T126", ">20 MOhm"},
    {30160, "T127", "500 V"},      {30163, "T130", "0"},            {30164, "T131", "0.016"},
    {30165, "T132", "4.000"},      {30186, "T138", "4.001"},        {30157, "T124", "0.025"},
    {30166, "T133", "Li Wei"},     {30167, "T134", "Wang Fang"},
};

// ---------------------------------------------------------------------------
// The tabs.

inline constexpr int kV3Date = 30199;

// Accepts arrays of exactly ten ids, so a column of another length does not compile here; the
// eleven-row columns of V3Tab are therefore written out directly.
inline std::vector<int> Ids(const int (&ids)[10]) { return {std::begin(ids), std::end(ids)}; }

// A tab as the engineer sees it: grid ids [column][row], collect buttons
// [reading column][row] filling the columns from firstReading on.
struct VTab {
    // The tabs below fill these fields by position. Several neighbours are plain ints, so swapping
    // two of them still compiles and silently changes the meaning.
    int index;
    const char* name;
    std::vector<std::vector<int>> grid;
    // Button collect[r][row] belongs to the cell grid[firstReading + r][row]. On v1, collect[1][0]
    // is 18427 and firstReading is 2, so it fills grid[3][0], which is 30093.
    std::vector<std::vector<int>> collect;
    int firstReading;
    // An index into this tab's grid, not into kGrid: v1 has 4 here, and its column 4 is kGrid[6].
    int errorColumn;
    // Test for -1 before using this as an index into grid.
    int hysteresisColumn;  // -1: none
    int decimals;
    const char* extension;
    bool curve;
    std::vector<TypedField> typed;
    std::vector<int> dates;
};

// Copies kTyped in its order, leaving out entries with the given id. An id that is not in the
// table yields the full list. The copies share the text pointers, which is fine because they point
// to string literals.
inline std::vector<TypedField> TypedWithout(int id) {
    std::vector<TypedField> r;
    for (const TypedField& f : kTyped)
        if (f.id != id) r.push_back(f);
    return r;
}

// The static local is built on the first call, and later calls return the same object, so the
// reference may be kept. This tab takes all eight kGrid columns; its four button columns fill grid
// columns 2 to 5, just before the error column 6.
inline const VTab& NormalTab() {
    static const VTab t{0, "normal",
                        {Ids(kGrid[0]), Ids(kGrid[1]), Ids(kGrid[2]), Ids(kGrid[3]), Ids(kGrid[4]), Ids(kGrid[5]),
                         Ids(kGrid[6]), Ids(kGrid[7])},
                        {Ids(kCollect[0]), Ids(kCollect[1]), Ids(kCollect[2]), Ids(kCollect[3])}, 2, 6, 7, 3, ".tpl", true,
                        {std::begin(kTyped), std::end(kTyped)}, {30174, 30173}};
    return t;
}
// Has one reading column from each half of the Normal tab's four, kGrid[2] and kGrid[4], with
// their matching buttons. There is no hysteresis column, so the allowed hysteresis field is also
// taken out of the typed list.
inline const VTab& V1Tab() {
    static const VTab t{1, "v1", {Ids(kGrid[0]), Ids(kGrid[1]), Ids(kGrid[2]), Ids(kGrid[4]), Ids(kGrid[6])},
                        {Ids(kCollect[0]), Ids(kCollect[2])}, 2, 4, -1, 3, ".tv1", true,
                        TypedWithout(kAllowedHysteresis), {30174, 30173}};
    return t;
}
// Keeps the reading columns kGrid[2] and kGrid[3], so it needs kCollect[1] where v1 needs
// kCollect[2]. Error and hysteresis move up to columns 4 and 5 because two reading columns are
// gone.
inline const VTab& V2Tab() {
    static const VTab t{2, "v2", {Ids(kGrid[0]), Ids(kGrid[1]), Ids(kGrid[2]), Ids(kGrid[3]), Ids(kGrid[6]), Ids(kGrid[7])},
                        {Ids(kCollect[0]), Ids(kCollect[1])}, 2, 4, 5, 3, ".tv2", true,
                        {std::begin(kTyped), std::end(kTyped)}, {30174, 30173}};
    return t;
}
// Differs from the others in having eleven rows, so take the row count from the column's size. Two
// extra columns push the first reading to 4, and the two button columns fill 4 and 5. Ids are
// reused at other places: 30103 is column 5, row 0 on the Normal tab but column 2, row 6 here.
inline const VTab& V3Tab() {
    static const VTab t{
        3, "v3",
        {{17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025, 19026, 19027, 30093},
         {19028, 19029, 19030, 2018, 19032, 19033, 19034, 19035, 17058, 2019, 30094},
         {30097, 30098, 30099, 30100, 30101, 30102, 30103, 30104, 30105, 30106, 30117},
         {30107, 30108, 30109, 30110, 30111, 30112, 30113, 30114, 30115, 30116, 30118},
         {2020, 15009, 15022, 15021, 2016, 15020, 18383, 18384, 18385, 18386, 30095},
         {18387, 18388, 18389, 18390, 30034, 30089, 30090, 30091, 30153, 30092, 30096},
         {30133, 30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142, 2022},
         {30143, 30144, 30145, 30146, 30147, 30148, 30149, 30150, 30151, 30152, 15017}},
        {{18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411, 18439},
         {17053, 17054, 17055, 17048, 19101, 19103, 17092, 17093, 17096, 18260, 18438}},
        4, 6, 7, 4, ".tv3", false,
        {{15004, "T1001", "R-2026-118"},   {15006, "T1002", "Northern Works"}, {15005, "T1003", "Pressure transmitter"},
         {2013, "T1004", "PX-3051"},        {2014, "T1005", "0.1"},             {19015, "T1006", "Maker Ltd"},
         {15015, "T1007", "A1234"},         {19008, "T1009", "21.5"},           {19009, "T1010", "45 %RH"},
         {15008, "T1011", "Calibrator"},    {2015, "T1012", "class 0.02"},      {19012, "T1013", "CAL-77"},
         {19013, "T1014", "0~250 kPa"},     {19014, "T1015", "Multimeter"},     {19083, "T1016", "class 0.01"},
         {17017, "T1017", "DMM-12"},        {17018, "T1018", "0~30 mA"},        {19011, "T1019", "JJG 882-2019"},
         {30157, "T2004", "0.025"},         {30159, "T2007", ">20 MOhm"},       {30160, "T2003", "500 V"},
         {30161, "T2006", "OK"},            {30162, "T2008", "No damage"},      {30163, "T2009", "0"},
         {30164, "T2010", "0.016"},         {30186, "T2011", "0.002"},          {30166, "T2012", "Li Wei"},
         {30167, "T2014", "Wang Fang"}},
        {30199}};
    return t;
}

}  // namespace inspecte2e
