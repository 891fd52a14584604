// The common dialog shape of the report-template tabs.
#include "plugincore/report/template_layout.h"

#include <algorithm>

namespace pcore {

namespace {

using plat::ControlTemplate;
using plat::EditText;
using plat::LText;

// Dialog units, like the other measures here. InitTemplateTabs later resizes the window to the
// inner area of the tab control.
constexpr int kTabWidth = 550;
constexpr int kTabHeight = 642;
// Rows are spaced 14 apart in the information group and 13 in the grid, which leaves 2 and 1 units
// between edits.
constexpr int kRowHeight = 12;
constexpr int kLabelDrop = 2;  // labels sit a little lower than their edits

// The information group: label, edit (and unit) in two columns.
void AddInformation(std::vector<ControlTemplate>& b) {
    constexpr int kLeftLabel = 14, kLeftEdit = 94, kLeftWidth = 168;
    constexpr int kRightLabel = 276, kRightEdit = 362, kRightWidth = 172;
    b.push_back(plat::GroupBox("信息:", 3010, 7, 4, 536, 114));
    // An edit id of 0 marks a row whose fields are placed by hand after the loop.
    struct Pair {
        int label;
        const char* text;
        int edit;
    };
    const Pair left[] = {{3012, "记录编号:", 15004}, {17076, "产品名称:", 15006}, {17077, "准确度:", 0},
                         {17078, "出厂编号:", 15015}, {15025, "检定时温度:", 0},  {17080, "输出信号:", 19015},
                         {15026, "标准设备:", 0}};
    const Pair right[] = {{3013, "供电电压:", 15005}, {3014, "型号规格:", 2013},   {15023, "产品标准:", 2015},
                          {15024, "测量范围:", 15007}, {17079, "环境湿度:", 19009}, {18224, "检验依据:", 19011},
                          {17082, "2.名称:", 19014}};
    // Both arrays must hold seven entries, as one index walks through them side by side.
    for (int i = 0; i < 7; ++i) {
        // Rows 2, 4 and 6 land at 45, 73 and 101. The hand-placed fields below repeat these
        // numbers, so a change to the start or the spacing has to be made there as well.
        const int y = 17 + 14 * i;
        b.push_back(LText(left[i].text, left[i].label, kLeftLabel, y + kLabelDrop, kLeftEdit - kLeftLabel - 2, 10));
        if (left[i].edit) b.push_back(EditText(left[i].edit, kLeftEdit, y, kLeftWidth, kRowHeight));
        b.push_back(LText(right[i].text, right[i].label, kRightLabel, y + kLabelDrop, kRightEdit - kRightLabel - 2, 10));
        // There is no test for 0 on this side, so each right-hand entry needs a real edit id.
        b.push_back(EditText(right[i].edit, kRightEdit, y, kRightWidth, kRowHeight));
    }
    // The rows with a unit or a second label.
    b.push_back(plat::CText("±", 30197, kLeftEdit, 45 + kLabelDrop, 8, 10));
    // Starts 10 units in to clear the ± sign; the unit text follows at 74, which is 10 + 60 and a
    // gap of 4.
    b.push_back(EditText(kIdAccuracy, kLeftEdit + 10, 45, 60, kRowHeight));
    b.push_back(LText("%FS", 30198, kLeftEdit + 74, 45 + kLabelDrop, 40, 10));
    b.push_back(EditText(19008, kLeftEdit, 73, 60, kRowHeight));
    b.push_back(LText("℃", 30088, kLeftEdit + 64, 73 + kLabelDrop, 20, 10));
    b.push_back(LText("1.名称:", 17081, kLeftEdit, 101 + kLabelDrop, 36, 10));
    b.push_back(EditText(15008, kLeftEdit + 38, 101, kLeftWidth - 38, kRowHeight));
}

}  // namespace

// Lays out the point-count row, the heads and the grid from top downwards, and returns the y just
// below the last row. The form supplies the control ids and the look supplies the texts, so both
// must describe the same columns. At least one column is required, because the cell width is
// divided by their number.
int AddTemplateGrid(std::vector<ControlTemplate>& b, const TemplateTabForm& form, const TemplateTabLook& look, int top) {
    b.push_back(LText("选择检定点数:", 18225, 10, top + 2 + kLabelDrop, 82, 10));
    b.push_back(plat::ComboBox(kIdPointCount, 94, top + 1, 44, 120));
    b.push_back(plat::PushButton("平均分配压力值", kIdDistribute, 144, top, 100, 14));
    b.push_back(LText("注: 根据变送器量程平均分配测试点。", 30190, 250, top + 2 + kLabelDrop, 290, 10));

    constexpr int kButtonWidth = 26, kGap = 4, kLeft = 10, kWidth = 530;
    const int columns = static_cast<int>(form.gridColumns.size());
    const int strokes = static_cast<int>(form.collectButtons.size());
    // Collect buttons in columns of their own need one more gap each; buttons beside their cells
    // share the gap of that column.
    const int apartColumns = look.collectApart ? strokes : 0;
    // Shares out what the buttons and gaps leave, capped at 60. Eight columns with four readings
    // beside them give (530 - 112 - 28) / 8 = 48; with the buttons apart there are four more gaps
    // and the result is 46.
    const int cell = std::min(60, (kWidth - (kButtonWidth + 2) * strokes - kGap * (columns + apartColumns - 1)) / columns);
    const int total = cell * columns + (kButtonWidth + 2) * strokes + kGap * (columns + apartColumns - 1);
    // Centres the grid in the available width. In the first case the total is 384 + 112 + 28 =
    // 524, so x starts at 13.
    int x = kLeft + (kWidth - total) / 2;
    // Head lines: the group, the spans (where there are), the columns, the
    // collect buttons; then the rows.
    const int spanLine = look.spans.empty() ? 0 : 11;
    // With top 124 and no spans, the group head is at 142, the value heads at 153, the button
    // heads at 164 and the first row at 176. Spans take over 153 and push the later lines down by
    // 11, while headY moves by half of that to keep the single heads about centred.
    const int groupHeadY = top + 18, spanHeadY = top + 29, headY = top + 23 + spanLine / 2,
              strokeHeadY = top + 29 + spanLine, collectHeadY = top + 40 + spanLine, gridTop = top + 52 + spanLine;
    constexpr int kStep = 13;
    // Columns 2 up to the last reading column hold values of the device's
    // output; they share the group head.
    const int lastValueColumn = form.collectFirstColumn + strokes - 1;
    // A negative left edge means that no value column has been met, in which case the group head
    // is left out below.
    int valueLeft = -1, valueRight = 0;
    // Edges are kept for the span heads, which are drawn after the loop because a span can end at
    // a column not yet placed.
    std::vector<int> left(static_cast<size_t>(columns)), right(static_cast<size_t>(columns));
    // Adds the heads and the button column for one reading. The heads reach 4 units past the
    // button on both sides, and an id of 0 leaves a head out. The id table needs an entry for each
    // row of the form, as it is indexed without a check.
    const auto addButtons = [&](int reading, int bx) {
        const GridColumnLook& h = look.columns[static_cast<size_t>(form.collectFirstColumn + reading)];
        if (h.collectHeadId)
            b.push_back(plat::CText(h.collectHead, h.collectHeadId, bx - 4, collectHeadY, kButtonWidth + 8, 10));
        if (h.collectUpperHeadId)
            b.push_back(plat::CText(h.collectUpperHead, h.collectUpperHeadId, bx - 4, strokeHeadY, kButtonWidth + 8, 10));
        for (int r = 0; r < form.rows; ++r)
            b.push_back(plat::PushButton("<", form.collectButtons[static_cast<size_t>(reading)][static_cast<size_t>(r)], bx,
                                         gridTop + kStep * r, kButtonWidth, kRowHeight, plat::WS_DISABLED));
    };
    for (int c = 0; c < columns; ++c) {
        const GridColumnLook& h = look.columns[static_cast<size_t>(c)];
        // Negative for columns before the first reading column, hence the lower bound in the next
        // test.
        const int reading = c - form.collectFirstColumn;
        const bool beside = !look.collectApart && reading >= 0 && reading < strokes;
        const bool value = c >= 2 && c <= lastValueColumn;
        // The block includes the button beside the cell, so a value head is centred over both and
        // the next column starts clear of the button.
        const int block = beside ? cell + 2 + kButtonWidth : cell;
        left[static_cast<size_t>(c)] = x;
        right[static_cast<size_t>(c)] = x + block;
        if (value) {
            if (valueLeft < 0) valueLeft = x;
            valueRight = x + block;
            b.push_back(plat::CText(h.head, h.headId, x, strokeHeadY, block, 10));
        } else {
            b.push_back(plat::CText(h.head, h.headId, x - 2, headY, cell + 4, 10));
            if (h.unitId) b.push_back(plat::CText(h.unit, h.unitId, x - 2, headY + 11, cell + 4, 10));
        }
        // The cells a point count opens start disabled and are typed into;
        // the others are read-only.
        const bool editable = std::find(form.openColumns.begin(), form.openColumns.end(), c) != form.openColumns.end();
        for (int r = 0; r < form.rows; ++r) {
            // Ids are stored by column first, then by row.
            const int id = form.gridColumns[static_cast<size_t>(c)][static_cast<size_t>(r)];
            b.push_back(EditText(id, x, gridTop + kStep * r, cell, kRowHeight,
                                 plat::ES_AUTOHSCROLL | plat::ES_CENTER | (editable ? plat::WS_DISABLED : plat::ES_READONLY)));
        }
        if (beside) addButtons(reading, x + cell + 2);
        x += block + kGap;
        // The separate button columns are inserted right after the last value column. They do not
        // widen valueRight, so the group head spans the edits alone.
        if (look.collectApart && c == lastValueColumn)
            for (int k = 0; k < strokes; ++k) {
                addButtons(k, x);
                x += kButtonWidth + 2 + kGap;
            }
    }
    if (valueLeft >= 0)
        b.push_back(plat::CText("实际输出值 (mA)", 18230, valueLeft, groupHeadY, valueRight - valueLeft, 10));
    // first and last are column indexes, both inclusive, and must lie within the grid because the
    // edge lists are read unchecked.
    for (const SpanHead& sp : look.spans)
        b.push_back(plat::CText(sp.text, sp.id, left[static_cast<size_t>(sp.first)], spanHeadY,
                                right[static_cast<size_t>(sp.last)] - left[static_cast<size_t>(sp.first)], 10));
    return gridTop + kStep * form.rows;
}

// Buttons are 82 wide at steps of 88, so the sixth ends at 10 + 440 + 82 = 532, inside the tab
// width of 550.
void AddTemplateButtons(std::vector<ControlTemplate>& b, const TemplateTabLook& look, int y, bool withExample) {
    struct Button {
        int id;
        const char* text;
    };
    const Button buttons[] = {{kIdLoadPage, "加载界面"},   {kIdSavePage, "保存界面"},     {kIdClearPage, "清空界面"},
                              {kIdCompute, "计算检定结果"}, {kIdOutputReport, "输出报告单"}, {kIdExamplePage, "界面实例"}};
    // Leaving out the example button relies on it being the last array entry.
    for (int i = 0; i < (withExample ? 6 : 5); ++i) {
        ControlTemplate c = plat::PushButton(buttons[i].text, buttons[i].id, 10 + 88 * i, y, 82, 16);
        // When the look hides the example button, the control is still created, so its id remains
        // valid in the dialog.
        b.push_back(buttons[i].id == kIdExamplePage && !look.exampleVisible ? plat::Hidden(c) : c);
    }
}

namespace {

// Fills the result group at fixed positions, with edits by default open for typing and the
// calculated ones marked read-only.
void AddResults(std::vector<ControlTemplate>& b, const TemplateTabForm& form) {
    b.push_back(plat::GroupBox("结果:", 18239, 7, 334, 536, 136));
    // Takes the y of the edit row and adds the label drop itself, so callers pass the same y for a
    // label and its edit.
    const auto label = [&](const char* text, int id, int x, int y, int cx) {
        b.push_back(LText(text, id, x, y + kLabelDrop, cx, 10));
    };
    const auto edit = [&](int id, int x, int y, int cx, uint32_t style = plat::ES_AUTOHSCROLL) {
        b.push_back(EditText(id, x, y, cx, kRowHeight, style));
    };
    constexpr uint32_t kReadOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;
    constexpr int kValueX = 178, kRightLabel = 290, kRightValue = 364, kValueWidth = 70;
    int y = 346;
    label("密封性:", 17090, 14, y, 60);
    edit(30161, 76, y, 104);
    label("绝缘电阻:", 17089, 190, y, 66);
    edit(30159, 258, y, 100);
    label("绝缘强度:", 18257, 366, y, 66);
    edit(30160, 434, y, 100);
    y += 15;
    label("差压变送器静压影响:", 18235, 14, y, 110);
    label("工作压力:", 18243, 126, y, 50);
    edit(30163, kValueX, y, kValueWidth);
    label("kPa", kIdWorkingPressureUnit, kValueX + kValueWidth + 2, y, 30);
    label("零位变化允许:", 3028, kRightLabel, y, 72);
    edit(30164, kRightValue, y, kValueWidth);
    label("mA", 30185, kRightValue + kValueWidth + 2, y, 20);
    y += 15;
    label("零位输出值:", 3017, 14, y, 160);
    edit(30165, kValueX, y, kValueWidth);
    label("mA", 30179, kValueX + kValueWidth + 2, y, 20);
    label("零位实际值:", 18234, kRightLabel, y, 72);
    edit(30186, kRightValue, y, kValueWidth);
    label("mA", 30187, kRightValue + kValueWidth + 2, y, 20);
    y += 15;
    label("示值误差:", 17087, 14, y, 50);
    label("最大允许值:", 18241, 66, y, 96);
    b.push_back(plat::CText("±", 30184, kValueX - 10, y + kLabelDrop, 8, 10));
    edit(kIdAllowedError, kValueX, y, kValueWidth, kReadOnly);
    label("mA", 30178, kValueX + kValueWidth + 2, y, 20);
    label("实测最大值:", 18256, kRightLabel, y, 72);
    edit(kIdLargestError, kRightValue, y, kValueWidth, kReadOnly);
    label("mA", 30180, kRightValue + kValueWidth + 2, y, 20);
    // A negative column means the form has no hysteresis, and the row at 406 then stays empty.
    if (form.hysteresisColumn >= 0) {
        y += 15;
        label("回差:", 3031, 14, y, 50);
        label("最大允许值:", 3032, 66, y, 96);
        edit(kIdAllowedHysteresis, kValueX, y, kValueWidth);
        label("mA", 18254, kValueX + kValueWidth + 2, y, 20);
        label("实测最大值:", 17088, kRightLabel, y, 72);
        edit(kIdLargestHysteresis, kRightValue, y, kValueWidth, kReadOnly);
        label("mA", 30188, kRightValue + kValueWidth + 2, y, 20);
    }
    // Set outright rather than stepped on from the row above, so the conclusion and the signature
    // rows keep their place with or without the hysteresis row.
    y = 422;
    label("结论: 根据以上各项检定结果, 该压力变送器:", 3018, 14, y + 1, 258);
    // This edit is 16 high instead of 12, and its label is lowered by one more unit to suit.
    b.push_back(EditText(kIdVerdict, 276, y, 258, 16, plat::ES_AUTOHSCROLL | plat::ES_READONLY | plat::ES_CENTER));
    label("注: “1. 示值误差”和“2. 回差”两个条件都满足才判定为合格.", 30183, 14, 440, 520);
    y = 454;
    label("检定员:", 30038, 14, y, 44);
    edit(30166, 60, y, 80);
    label("时间:", 30193, 146, y, 30);
    edit(kIdInspectorDate, 178, y, 80);
    label("复核员:", 3020, kRightLabel, y, 44);
    edit(30167, kRightLabel + 46, y, 80);
    label("时间:", 3021, kRightLabel + 132, y, 30);
    edit(kIdReviewerDate, kRightLabel + 164, y, 80);
}

}  // namespace

// Stacks the parts in fixed bands: information from 4, grid from 124, buttons at 312, results from
// 334 and the curve from 476. The order of the calls also sets the keyboard order, since Windows
// follows the order of controls in the template.
plat::DialogTemplate TemplateTabDialog(const TemplateTabForm& form, const TemplateTabLook& look) {
    plat::DialogTemplate t;
    t.id = form.dialogId;
    t.cx = kTabWidth;
    t.cy = kTabHeight;
    t.style = plat::WS_CHILD;
    AddInformation(t.controls);
    // The returned lower edge is not used, so the grid has to end above the buttons at 312. Ten
    // rows without spans end at 176 + 130 = 306; with spans nine rows end at 187 + 117 = 304.
    AddTemplateGrid(t.controls, form, look, 124);
    AddTemplateButtons(t.controls, look, 312);
    AddResults(t.controls, form);
    // The picture ends at 609, within the tab height of 642. SS_CENTERIMAGE centres a smaller
    // bitmap instead of stretching it.
    if (form.hasCurve)
        t.controls.push_back(plat::Picture(kIdCurvePicture, 0, 5, 476, 539, 133, plat::SS_BITMAP | plat::SS_CENTERIMAGE));
    return t;
}

}  // namespace pcore
