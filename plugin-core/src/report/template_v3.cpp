// The V3 report template.
#include "plugincore/report/template_v3.h"

#include "plugincore/report/template_layout.h"

namespace pcore {

namespace {

// Builds one report tab from two sides that share control ids: a form that says which ids make up
// the grid, the keywords and the page fields, and a dialog template that places those controls.
// The form is built once and then shared; the dialog reads it for its id and its grid. The dialog
// is stacked from top to bottom, each part starting from the bottom the part above returned. An id
// changed in the form's tables must also change in the layout helpers, or a keyword or field
// points at a control that is not there.
constexpr int kRows = 11;

TemplateTabForm MakeV3Form() {
    TemplateTabForm s;
    s.dialogId = CTemplateV3::kDialogId;
    s.rows = kRows;
    s.maxPointCount = kRows;
    // One list per column, top row first, each with kRows ids. The keyword loop below indexes
    // every column up to kRows - 1 without a size check, so a shorter list would be read past its
    // end. The position of a list is the column number used by all the column settings that
    // follow.
    s.gridColumns = {
        {17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025, 19026, 19027, 30093},  // pressure
        {19028, 19029, 19030, 2018, 19032, 19033, 19034, 19035, 17058, 2019, 30094},    // theoretical output
        {30097, 30098, 30099, 30100, 30101, 30102, 30103, 30104, 30105, 30106, 30117},  // standard upstroke
        {30107, 30108, 30109, 30110, 30111, 30112, 30113, 30114, 30115, 30116, 30118},  // standard downstroke
        {2020, 15009, 15022, 15021, 2016, 15020, 18383, 18384, 18385, 18386, 30095},    // measured upstroke
        {18387, 18388, 18389, 18390, 30034, 30089, 30090, 30091, 30153, 30092, 30096},  // measured downstroke
        {30133, 30134, 30135, 30136, 30137, 30138, 30139, 30140, 30141, 30142, 2022},   // indication error
        {30143, 30144, 30145, 30146, 30147, 30148, 30149, 30150, 30151, 30152, 15017},  // hysteresis
    };
    // One list of buttons per measured column, in the same row order as the grid: upstroke first,
    // then downstroke. With the first collect column at 4, they belong to columns 4 and 5.
    s.collectButtons = {
        {18261, 18262, 18263, 30035, 30036, 18407, 18408, 18409, 18410, 18411, 18439},
        {17053, 17054, 17055, 17048, 19101, 19103, 17092, 17093, 17096, 18260, 18438},
    };
    s.collectFirstColumn = 4;
    s.theoreticalColumns = {1, 2, 3};
    // Each measured column is paired with the standard column of the same direction: 4 with 2 for
    // the upstroke, 5 with 3 for the downstroke. The V1 and V2 forms pair both readings with the
    // theoretical column instead.
    s.deviations = {{4, 2}, {5, 3}};
    // Hysteresis compares the two measured columns, 4 and 5; the standard columns take no part in
    // the pair.
    s.hysteresisPairs = {{4, 5}};
    s.errorColumn = 6;
    s.hysteresisColumn = 7;
    s.decimals = 4;
    s.valuesFromText = true;
    s.followsPressure = true;
    s.openColumns = {0, 1, 2, 3, 4, 5, 6, 7};
    // Pressure, theoretical output and the two standard columns only; the measured readings, the
    // error and the hysteresis are left out of this list.
    s.pageRowColumns = {0, 1, 2, 3};
    s.fieldEdits = {15004, 15006, 15005, 2013,  2014,  19015, 15015, 15007, 19008, 19009, 15008, 2015,
                    19012, 19013, 19014, 19083, 17017, 17018, 19011, 30155, 30156, 30157, 30158, 30159,
                    30160, 30161, 30162, 30163, 30164, 30186, 30166, CTemplateV3::kIdDate, 30167};
    // The information keywords "T1001".."T1019" begin with the grid's
    // "T100" and "T101": they are replaced first.
    const int information[] = {15004, 15006, 15005, 2013,  2014,  19015, 15015, 15007, 19008, 19009,
                               15008, 2015,  19012, 19013, 19014, 19083, 17017, 17018, 19011};
    // The number follows the position in the array: the first id gets T1001, the nineteenth T1019.
    // Inserting or moving an id renumbers all those after it, and a Word template using the old
    // keywords would then show other fields.
    for (size_t i = 0; i < std::size(information); ++i)
        s.keywords.push_back({information[i], "T" + std::to_string(1001 + i)});
    // Numbers run down a column, although the records are added row by row. Column c starts at 19
    // + 11 * c, so pressure takes 19 to 29 and hysteresis 96 to 106; row 2 of the measured
    // upstroke is 19 + 44 + 2 = 65.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 8; ++c)
            s.keywords.push_back({s.gridColumns[static_cast<size_t>(c)][static_cast<size_t>(r)], NumberedKeyword(19 + kRows * c + r)});
    // These pairs are written out because the keyword numbers follow neither the ids nor the order
    // of the edits: T2016 stands between T2011 and T2012, and T2015 is not used.
    const KeywordRecord results[] = {
        {30155, "T2001"}, {30156, "T2002"}, {30160, "T2003"}, {30157, "T2004"}, {30158, "T2005"},
        {30161, "T2006"}, {30159, "T2007"}, {30162, "T2008"}, {30163, "T2009"}, {30164, "T2010"},
        {30186, "T2011"}, {30154, "T2016"}, {30166, "T2012"}, {CTemplateV3::kIdDate, "T2013"}, {30167, "T2014"}};
    s.keywords.insert(s.keywords.end(), std::begin(results), std::end(results));
    s.pageExtension = ".tv3";
    // The order differs from fieldEdits, so the two lists cannot replace each other. The date edit
    // and 30155, 30156 and 30158 are in fieldEdits but not here.
    s.pageFields = {15006, 15004, 2013,  2014,  15005, 15007, 15015, 19015, 19011, 19009, 19008, 15008, 2015,  19013, 19012,
                    19014, 19083, 17017, 17018, 30161, 30159, 30160, 30162, 30163, 30164, 30186, 30157, 30166, 30167};
    s.wordTemplate = "TemplateV3";
    s.checksTemplateFirst = true;
    s.hasCurve = false;
    s.keywordCursor = false;
    s.dateFields = {CTemplateV3::kIdDate};
    // Month and day are padded to two digits, so month 3 is written as 03.
    s.dateFormat = "%04d-%02d-%02d";
    // The serial number is labelled as such (the record number's caption
    // would name the wrong field).
    s.captions = {
        {"INSPECTION_GROUP_S0", 3010},   {"TEMPLATEV3_ST0", 3012},         {"TEMPLATEV3_ST1", 17076},
        {"TEMPLATEV3_ST2", 3013},        {"TEMPLATEV3_ST3", 3014},         {"INSPECTION_STATIC_S3", 17077},
        {"INSPECTION_STATIC_S5", 30175}, {"TEMPLATEV3_ST7", 15024},        {"TEMPLATEV3_ST8", 15025},
        {"TEMPLATEV3_ST9", 17079},       {"TEMPLATEV3_ST10", 15023},       {"TEMPLATEV3_ST11", 17081},
        {"TEMPLATEV3_ST14", 17083},      {"TEMPLATEV3_ST13", 17084},       {"TEMPLATEV3_ST5", 17080},
        {"INSPECTION_STATIC_S7", 17078}, {"TEMPLATEV3_ST15", 15026},       {"TEMPLATEV3_ST12", 17082},
        {"TEMPLATEV3_ST14", 17085},      {"TEMPLATEV3_ST13", 17086},       {"TEMPLATEV3_ST15", 18240},
        {"TEMPLATEV3_ST16", 18224},      {"TEMPLATEV3_ST17", 18225},       {"TEMPLATEV3_ST18", 30023},
        {"TEMPLATEV3_ST19", 30190},      {"TEMPLATEV3_ST20", 3008},        {"TEMPLATEV3_ST21", 18226},
        {"TEMPLATEV3_ST22", 18230},      {"TEMPLATEV3_ST23", 18237},       {"TEMPLATEV3_ST24", 18238},
        {"TEMPLATEV3_ST25", 18255},      {"TEMPLATEV3_ST26", 18236},       {"TEMPLATEV3_ST27", 18232},
        {"TEMPLATEV3_ST28", 18242},      {"TEMPLATEV3_ST27", 18228},       {"TEMPLATEV3_ST28", 18229},
        {"TEMPLATEV3_ST27", 3017},       {"TEMPLATEV3_ST28", 3021},        {"TEMPLATEV3_ST29", 18231},
        {"TEMPLATEV3_ST29", 18233},      {"INSPECTION_STATIC_S31", 18235}, {"INSPECTION_STATIC_S32", 18243},
        {"INSPECTION_STATIC_S34", 3028}, {"INSPECTION_STATIC_S35", 18234}, {"TEMPLATEV3_ST31", 18239},
        {"TEMPLATEV3_ST32", 17087},      {"TEMPLATEV3_ST33", 3031},        {"TEMPLATEV3_ST34", 18241},
        {"TEMPLATEV3_ST35", 18256},      {"TEMPLATEV3_ST34", 3032},        {"TEMPLATEV3_ST35", 17088},
        {"INSPECTION_STATIC_S30", 18257}, {"INSPECTION_STATIC_S28", 17090}, {"INSPECTION_STATIC_S29", 17089},
        {"TEMPLATEV3_ST36", 30171},      {"INSPECTION_STATIC_S39", 3018},  {"TEMPLATEV3_ST30", 30183},
        {"INSPECTION_STATIC_S41", 30038}, {"INSPECTION_STATIC_S42", 30193}, {"INSPECTION_STATIC_S43", 3020},
        {"INSPECTION_STATIC_S45", 19055}, {"INSPECTION_STATIC_S46", 19054}, {"INSPECTION_STATIC_S47", 17046},
        {"INSPECTION_STATIC_S49", 19056}, {"INSPECTION_STATIC_S50", 30024},
    };
    return s;
}

using plat::ControlTemplate;
using plat::EditText;
using plat::LText;

constexpr int kRowHeight = 12;
constexpr int kDrop = 2;  // labels sit a little lower than their edits
constexpr uint32_t kReadOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;

// The caller passes the y of the row, not of the text. A label is 10 high and dropped by 2, so it
// ends level with the 12 high edit beside it: at y = 17 both end at 29.
void Label(std::vector<ControlTemplate>& b, const char* text, int id, int x, int y, int cx) {
    b.push_back(LText(text, id, x, y + kDrop, cx, 10));
}
void Edit(std::vector<ControlTemplate>& b, int id, int x, int y, int cx, uint32_t style = plat::ES_AUTOHSCROLL) {
    b.push_back(EditText(id, x, y, cx, kRowHeight, style));
}

// Identification, conditions and the two standard instruments; returns the
// bottom of the group.
int AddInformation(std::vector<ControlTemplate>& b) {
    // Two label and edit pairs per row: the left edit ends at 268, the right label starts at 276
    // and the right edit ends at 534.
    constexpr int kLeftLabel = 14, kLeftEdit = 100, kLeftWidth = 168, kRightLabel = 276, kRightEdit = 362, kRightWidth = 172;
    struct Pair {
        int label;
        const char* text;
        int edit;
    };
    // An edit id of 0 means the loop places only the label. Those two rows need a narrower edit
    // with a unit after it, which is added once the loop is done.
    const Pair left[] = {{3012, "原始记录编号:", 15004}, {3013, "样品名称:", 15005}, {17077, "准确度等级:", 0},
                         {17078, "出厂编号:", 15015},    {15025, "检定时温度:", 0}};
    const Pair right[] = {{17076, "送检单位:", 15006}, {3014, "型号规格:", 2013}, {17080, "制造厂:", 19015},
                          {15024, "测量范围:", 15007}, {17079, "相对湿度:", 19009}};
    int y = 17;
    for (int i = 0; i < 5; ++i, y += 14) {
        Label(b, left[i].text, left[i].label, kLeftLabel, y, kLeftEdit - kLeftLabel - 2);
        if (left[i].edit) Edit(b, left[i].edit, kLeftEdit, y, kLeftWidth);
        Label(b, right[i].text, right[i].label, kRightLabel, y, kRightEdit - kRightLabel - 2);
        Edit(b, right[i].edit, kRightEdit, y, kRightWidth);
    }
    // The fixed heights are rows of the loop above: 17 + 2 * 14 = 45 for the accuracy class and 17
    // + 4 * 14 = 73 for the temperature. They must move along if the start, the row step or the
    // order of the left rows changes.
    Edit(b, kIdAccuracy, kLeftEdit, 45, 60);
    Label(b, "%FS", 30175, kLeftEdit + 64, 45, 40);
    Edit(b, 19008, kLeftEdit, 73, 60);
    Label(b, "℃", 30088, kLeftEdit + 64, 73, 20);
    Label(b, "检定依据:", 18224, kLeftLabel, y, kLeftEdit - kLeftLabel - 2);
    // Stretches from the left edit column to the right edge of the right one: 362 + 172 - 100 =
    // 434 wide.
    Edit(b, 19011, kLeftEdit, y, kRightEdit + kRightWidth - kLeftEdit);
    y += 14;
    Label(b, "标准器:", 15023, kLeftLabel, y, kLeftEdit - kLeftLabel - 2);
    // Per instrument: name, accuracy class, number, measuring range.
    const int labels[2][4] = {{17081, 17083, 17084, 15026}, {17082, 17085, 17086, 18240}};
    const char* texts[2][4] = {{"1.名称:", "等级:", "编号:", "范围:"}, {"2.名称:", "等级:", "编号:", "范围:"}};
    const int edits[2][4] = {{15008, 2015, 19012, 19013}, {19014, 19083, 17017, 17018}};
    // Each edit starts 2 after its label, and the next field starts 4 after that edit: the name
    // label at 100 is 40 wide, its edit runs from 142 to 234, and the class label follows at 238.
    // Widening one field means shifting those to its right.
    const int x[4] = {kLeftEdit, 238, 330, 422}, labelWidth[4] = {40, 34, 30, 44}, editWidth[4] = {92, 52, 56, 68};
    for (int k = 0; k < 2; ++k, y += 14)
        for (int f = 0; f < 4; ++f) {
            Label(b, texts[k][f], labels[k][f], x[f], y, labelWidth[f]);
            Edit(b, edits[k][f], x[f] + labelWidth[f] + 2, y, editWidth[f]);
        }
    // The box is added last because its height depends on the final y. It starts at 4 and is y - 2
    // high, so its bottom is y + 2, the value returned: 131 with the present rows.
    b.push_back(plat::GroupBox("信息:", 3010, 7, 4, 536, y + 2 - 4));
    return y + 2;
}

// All rows hang on one running y that starts below the box title. The triple helper moves y on by
// itself, while the value helper leaves it alone so that two values can share a row; the caller
// must then advance it.
void AddResults(std::vector<ControlTemplate>& b, int top) {
    constexpr int kCol[3] = {14, 196, 378}, kLabelWidth = 74, kEditWidth = 84;
    int y = top + 12;
    // The arrays are taken by reference with their size, so a list that does not have exactly
    // three entries fails to compile. A label id of 0 leaves its place empty without moving the
    // others.
    const auto triple = [&](const int (&labels)[3], const char* (&texts)[3], const int (&edits)[3]) {
        for (int i = 0; i < 3; ++i) {
            if (!labels[i]) continue;
            Label(b, texts[i], labels[i], kCol[i], y, kLabelWidth);
            Edit(b, edits[i], kCol[i] + kLabelWidth + 2, y, kEditWidth);
        }
        y += 15;
    };
    {
        const int labels[3] = {17089, 18257, 17090};
        const char* texts[3] = {"绝缘电阻:", "绝缘强度:", "密封性:"};
        const int edits[3] = {30159, 30160, 30161};
        triple(labels, texts, edits);
    }
    Label(b, "外观:", 30171, kCol[0], y, kLabelWidth);
    Edit(b, 30162, kCol[0] + kLabelWidth + 2, y, kEditWidth);
    Label(b, "差压变送器静压影响:", 18235, kCol[1], y, 110);
    Label(b, "工作压力:", 18243, kCol[1] + 112, y, 58);
    Edit(b, 30163, kCol[2] + 2, y, 70);
    Label(b, "kPa", kIdWorkingPressureUnit, kCol[2] + 76, y, 30);
    y += 15;
    // Label, value and unit; the limits after a "±".
    const auto value = [&](int label, const char* text, int x, int labelWidth, int edit, int unit, uint32_t style,
                           int sign = 0) {
        Label(b, text, label, x, y, labelWidth);
        // The 12 units after the label are kept even without a sign, so the edits of the rows stay
        // aligned: both allowed values start at 76 + 70 + 12 = 158 and the actual values at 378.
        const int ex = x + labelWidth + 12;
        // The sign's control id doubles as the switch: 0 means no sign. Only the allowed error
        // passes one.
        if (sign) b.push_back(plat::CText("±", sign, ex - 10, y + kDrop, 8, 10));
        Edit(b, edit, ex, y, 70, style);
        Label(b, "mA", unit, ex + 72, y, 20);
    };
    value(3028, "零位变化允许:", kCol[0], kLabelWidth, 30164, 30185, plat::ES_AUTOHSCROLL);
    value(18234, "零位实际变化:", kCol[1] + 64, 106, 30186, 30187, plat::ES_AUTOHSCROLL);
    y += 15;
    Label(b, "示值误差:", 17087, kCol[0], y, 60);
    value(18241, "最大允许值:", kCol[0] + 62, 70, kIdAllowedError, 30178, kReadOnly, 30184);
    value(18256, "实测值:", kCol[1] + 64, 106, kIdLargestError, 30180, kReadOnly);
    y += 15;
    Label(b, "回差:", 3031, kCol[0], y, 60);
    // Of the four values in the error and hysteresis rows, this is the one the user can type into;
    // the other three are read-only.
    value(3032, "最大允许值:", kCol[0] + 62, 70, kIdAllowedHysteresis, 18254, plat::ES_AUTOHSCROLL);
    value(17088, "实测值:", kCol[1] + 64, 106, kIdLargestHysteresis, 30188, kReadOnly);
    y += 18;
    Label(b, "结论: 根据以上各项检定结果, 该压力变送器:", 3018, kCol[0], y + 1, 258);
    // The verdict edit is 16 high instead of 12, hence the larger step to the next row and the
    // label lowered by 1 to sit in its middle.
    b.push_back(EditText(kIdVerdict, 276, y, 258, 16, plat::ES_AUTOHSCROLL | plat::ES_READONLY | plat::ES_CENTER));
    y += 19;
    Label(b, "注: “1. 示值误差”和“2. 回差”两个条件都满足才判定为合格.", 30183, kCol[0], y, 520);
    y += 15;
    Label(b, "检定员:", 30038, kCol[0], y, 60);
    Edit(b, 30166, kCol[0] + 62, y, 100);
    Label(b, "日期:", 30193, kCol[1], y, 50);
    Edit(b, CTemplateV3::kIdDate, kCol[1] + 52, y, 90);
    Label(b, "核验员:", 3020, kCol[2], y, 60);
    Edit(b, 30167, kCol[2] + 62, y, 94);
    y += 18;
    // Added last for its height: the rows above add up to 142, so the box ends at top + 142.
    b.push_back(plat::GroupBox("结果:", 18239, 7, top, 536, y - top));
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// language makes sure that concurrent first calls build it only once.
const TemplateTabForm& V3TabForm() {
    static const TemplateTabForm form = MakeV3Form();
    return form;
}

plat::DialogTemplate CTemplateV3::Template() {
    TemplateTabLook look;
    look.collectApart = true;
    // The entries stand in the same order as the form's gridColumns, and the spans below count in
    // that order too: 2 and 3 are the standard readings, 4 and 5 the measured ones. Reordering one
    // means reordering all three.
    look.columns = {
        {3008, "压力值", 30181, "(kPa)"},
        {18226, "理论输出值", 30182, "(mA)"},
        {18232, "正行程"},
        {18242, "反行程"},
        {18228, "正行程", 0, "", 18231, "采集", 3017, "正行程"},
        {18229, "反行程", 0, "", 18233, "采集", 3021, "反行程"},
        {18237, "示值误差", 30192, "(mA)"},
        {18238, "回差", 30194, "(mA)"},
    };
    look.spans = {{18255, "标准值", 2, 3}, {18236, "实测值", 4, 5}};
    const TemplateTabForm& form = V3TabForm();
    plat::DialogTemplate t;
    t.id = form.dialogId;
    // The group boxes run from 7 to 543, which leaves a margin of 7 on both sides. The height is
    // fixed, not computed: the results end 170 below the grid, so added rows need a larger value
    // here.
    t.cx = 550;
    t.cy = 642;
    t.style = plat::WS_CHILD;
    // The order of these calls matters, since each part needs the bottom of the one above. The
    // grid starts at 131 + 6 = 137; the buttons get the 22 units between gridBottom + 6 and the
    // results at gridBottom + 28.
    const int infoBottom = AddInformation(t.controls);
    const int gridBottom = AddTemplateGrid(t.controls, form, look, infoBottom + 6);
    AddTemplateButtons(t.controls, look, gridBottom + 6, false);
    AddResults(t.controls, gridBottom + 28);
    return t;
}

}  // namespace pcore
