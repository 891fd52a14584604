/*
 * Reads, shows and writes the flow computing settings of the device, and resets its flow total.
 * ReadFlowComputer fills the records in Data(), ShowDeviceValues puts them on the page and
 * remembers the shown choices, and Form compares the controls with these and with the edits'
 * modified flags to mark what changed. WriteFlowComputer then sends just the marked parts, the
 * work mode first because the primary variable's unit and range go with it. Controls, records and
 * blocks are tied together by their position in several tables, so these tables have to change
 * together.
 */
#include "fluvot3v20/flow_computer_page.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/enum_tables.h"

namespace fluvot3v20 {

using namespace pcore;

// Milliseconds waited after a table's point count has been written, before the next command may go
// out. WriteTable applies it once per changed table, so with both tables changed and a value of
// 1000 a write takes at least two seconds longer.
uint32_t g_FlowTableWriteWaitMs = 1000;

namespace {

// The single-value edits, in the order of the page's edit array.
constexpr std::array<int, 20> kValueIds = {19030, 2018,  15004, 2014,  19011, 15007, 2013,  15008, 15015, 19008,
                                           15005, 15006, 2015,  19009, 19032, 19033, 2019,  19034, 19035, 17058};
// Positions in kValueIds, in values_ and in the record list of ShowDeviceValues, which must keep
// one order: kDesignDensity is 6 and so stands for control 2013 and for DesignDensity.
// ShowDeviceValues also picks the decimals by index range, so the cut values must stay together
// from kLowCut to kHighCutReplacement, with the steam values last.
enum ValueIndex {
    kWorkingPressure, kWorkingTemperature, kScaleDp, kScaleFlow, kDesignGauge, kDesignTemperature, kDesignDensity,
    kCriticalPressure, kCriticalTemperature, kCompressibility, kExpansion, kDischarge, kBeta, kIsentropic,
    kLowCut, kLowCutReplacement, kHighCut, kHighCutReplacement, kSteamPressure, kSteamTemperature,
};
// The edits of each written block (-1: the page's fixed value, -2: 0.0).
struct BlockEdits {
    uint8_t group;
    // The three floats in the order they are sent, which need not be the page's order: the design
    // block sends density, gauge pressure and temperature. An entry of 0 or more is a ValueIndex.
    std::array<int, 3> edits;
};
// Both markers are negative so that they cannot meet a ValueIndex, which starts at 0. Form turns
// them into 1.0 and 0.0, and they never mark a block as changed.
constexpr int kFixedOne = -1, kZero = -2;
// Form makes one block per entry, and WriteFlowComputer sends the changed ones in this order. A
// block is the smallest unit of a write, so an edited value takes its neighbours along: a new beta
// also sends the isentropic exponent.
constexpr std::array<BlockEdits, 9> kBlockEdits = {{
    {block::kScale, {kScaleDp, kScaleFlow, kZero}},
    {block::kWorking, {kWorkingPressure, kWorkingTemperature, kZero}},
    {block::kDesign, {kDesignDensity, kDesignGauge, kDesignTemperature}},
    {block::kCritical, {kFixedOne, kCriticalPressure, kCriticalTemperature}},
    {block::kFactors, {kCompressibility, kExpansion, kDischarge}},
    {block::kBeta, {kBeta, kIsentropic, kZero}},
    {block::kSteamLimits, {kSteamPressure, kSteamTemperature, kZero}},
    {block::kLowCut, {kLowCut, kLowCutReplacement, kZero}},
    {block::kHighCut, {kHighCut, kHighCutReplacement, kZero}},
}};

// Builds one read step: guard bytes, group, row and a zero byte form the request, and the
// variables take the answer. The step holds plain pointers, so the records must outlive the run;
// the callers here pass records in Data(). Blocks that are not a table use row 0.
ReadStep BlockStep(uint8_t group, uint8_t row, std::vector<const HartVariable*> variables) {
    return {kCmdBlockRead, HartRequest().Bytes(kMakerGuard).Byte(group).Byte(row).Byte(0), std::move(variables)};
}

// Writes the rows first, then their count, then waits. As the count goes last, a failure in a row
// leaves the device's old count in place. A count of 3 sends rows 0, 1 and 2 and then the value 3;
// a count of 0 sends the count alone. An unchanged table also gives 1, so that the caller goes on.
int32_t WriteTable(const FlowComputerForm::Table& t, uint8_t rowGroup, uint8_t countGroup) {
    if (!t.changed) return 1;
    // The second bound keeps the row within the table whatever count the combo gave.
    for (int i = 0; i < t.count && i < kTablePoints; ++i)
        if (const int32_t r = Stepped(WriteParameterBlock(rowGroup, static_cast<uint8_t>(i), 0, t.first[i], t.second[i]));
            r != 1)
            return r;
    if (const int32_t r = Stepped(WriteParameterBlock(countGroup, static_cast<uint8_t>(t.count))); r != 1) return r;
    plat::Pause(g_FlowTableWriteWaitMs);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device routines

int32_t ReadFlowComputer(int mode, plat::HWND owner) {
    // The read has three parts: value blocks with both tables, the work mode, and the remaining
    // settings. The first result other than 1 ends it and is returned. The steps fill the records
    // directly, so what was read before a failure stays in them.
    FluvoT3V20DeviceData& d = Data();
    return RunReportedRoutine(kFlowComputerReadSteps, owner, [&]() -> int32_t {
        std::vector<ReadStep> tables = {
            BlockStep(block::kScale, 0, {&d.ScaleDp, &d.ScaleFlow}),
            BlockStep(block::kWorking, 0, {&d.WorkingPressure, &d.WorkingTemperature}),
            BlockStep(block::kDesign, 0, {&d.DesignDensity, &d.DesignGaugePressure, &d.DesignTemperature}),
            BlockStep(block::kCritical, 0, {&d.CriticalPressure, &d.CriticalTemperature}),
            BlockStep(block::kFactors, 0, {&d.CompressibilityFactor, &d.ExpansionFactor, &d.DischargeCoefficient}),
            BlockStep(block::kBeta, 0, {&d.BetaRatio, &d.IsentropicExponent}),
        };
        // Each row is a step of its own, so the list holds six blocks plus two reads for every row
        // number. All rows are asked for whatever number of points is in use, as the counts only
        // come with the later list.
        for (uint8_t row = 0; row < kTablePoints; ++row)
            tables.push_back(BlockStep(block::kDensityTable, row, {&d.DensityTableTemperature[row], &d.DensityTableFactor[row]}));
        for (uint8_t row = 0; row < kTablePoints; ++row)
            tables.push_back(
                BlockStep(block::kDischargeTable, row, {&d.DischargeTableDp[row], &d.DischargeTableCoefficient[row]}));
        if (const int32_t r = RunReadList(mode, tables); r != 1) return r;

        // The work mode is read on its own because the unit tables have to be bound anew as soon
        // as it is known. A mode that is not stale is kept unless everything is to be read. Being
        // outside the lists, this read reports its progress step by hand.
        if (mode == kReadAll || d.WorkMode.IsStale()) {
            if (const int32_t r = ReadParameterBlock(block::kWorkMode); r != 1) return r;
            BindPvUnitTables(d);
            CallHost(marbolt::HostStepProgress);
        }
        const std::vector<ReadStep> rest = {
            BlockStep(block::kDensityTableCount, 0, {&d.DensityTablePointCount}),
            BlockStep(block::kDischargeTableCount, 0, {&d.DischargeTablePointCount}),
            BlockStep(block::kSwitches, 0,
                      {&d.FlowUnit, &d.MediumType, &d.TemperatureSourceBits, &d.PressureSourceBits,
                       &d.DensityCompensationOn, &d.CompressibilityCompensationOn, &d.ExpansionCompensationOn,
                       &d.DischargeCompensationOn, &d.SteamLimitOn, &d.LowCutSubstitutionOn, &d.HighCutSubstitutionOn}),
            BlockStep(block::kSteamLimits, 0, {&d.SteamPressureLowLimit, &d.SteamTemperatureLowLimit}),
            BlockStep(block::kLowCut, 0, {&d.LowCutLimit, &d.LowCutReplacement}),
            BlockStep(block::kHighCut, 0, {&d.HighCutLimit, &d.HighCutReplacement}),
        };
        return RunReadList(mode, rest);
    });
}

// Sends 17 bytes after the group: the ten of the form and seven zeros. The switches travel
// together, so the caller must fill all ten bytes even when a single switch has changed.
int32_t WriteSwitchBlock(const std::array<uint8_t, 10>& bytes) {
    HartRequest q;
    q.Bytes(kMakerGuard).Byte(block::kSwitches);
    for (uint8_t b : bytes) q.Byte(b);
    for (int i = 0; i < 7; ++i) q.Byte(0);
    return RunCommandStep(kCmdBlockWrite, q);
}

// Sends what the form marks as changed, in a fixed order: work mode, switches, value blocks,
// density table, discharge table. The first result other than 1 is returned at once, and what has
// gone out by then stays in the device. With no mark set, no command is sent and the body returns
// 1.
int32_t WriteFlowComputer(const FlowComputerForm& f, plat::HWND owner) {
    return RunReportedRoutine(kFlowComputerWriteSteps, owner, [&]() -> int32_t {
        if (f.workModeChanged) {
            if (const int32_t r = WriteParameterBlock(block::kWorkMode, f.workMode); r != 1) return r;
            BindPvUnitTables(Data());
            CallHost(marbolt::HostStepProgress);
            // The primary variable, its unit and range in the new mode first.
            for (uint8_t c : {1, 14, 15})
                if (const int32_t r = RunPageStep(c); r != 1) return r;
        }
        if (f.switchesChanged)
            if (const int32_t r = Stepped(WriteSwitchBlock(f.switchBytes)); r != 1) return r;
        // Form lists each block, changed or not, so the unchanged ones are passed over here.
        for (const FlowComputerForm::Block& b : f.blocks) {
            if (!b.changed) continue;
            if (const int32_t r = Stepped(WriteParameterBlock(b.group, 0, 0, b.values[0], b.values[1], b.values[2]));
                r != 1)
                return r;
        }
        if (const int32_t r = WriteTable(f.density, block::kDensityTable, block::kDensityTableCount); r != 1) return r;
        return WriteTable(f.discharge, block::kDischargeTable, block::kDischargeTableCount);
    });
}

// Returns 1 only when the reset succeeded; a wrong mode, a refusal by the user and a failed
// command all give 0. The mode test uses the record and not the radio buttons, so picking the flow
// mode on the page is not enough before it has been written.
int32_t ResetTotaliser(plat::HWND owner) {
    if (Data().WorkMode.UInt() != kModeFlow) {
        DictMessageBox("FLOWCOMP_MSG_RESET_MODE", "error", owner, kErrorBox);
        return 0;
    }
    if (DictMessageBox("FLOWCOMP_MSG_RESET_ASK", "note", owner, kQuestionBox) != plat::IDYES) return 0;
    // Not beside a running page operation: the line is one.
    const int32_t r = RunAsExclusiveWrite(owner, [] {
        return RunProgressBracket(1, [] { return RunPageStep(kCmdTotaliserReset, HartRequest().Bytes(kMakerGuard)); });
    });
    // Any result other than 1 ends in the failure message, whether it comes from the command or
    // from one of the wrappers around it.
    if (r == 1)
        DictMessageBox("FLOWCOMP_MSG_RESET_OK", "note", owner, kNoteBox);
    else
        DictMessageBox("FLOWCOMP_MSG_RESET_FAILED", "note", owner, kErrorBox);
    return r == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The page

namespace {

// Pairs control ids with dictionary keys; OnInitDialog hands the table to InitPage. The ids of the
// page's own labels must match those in Template. The flag is true for just those labels whose
// template text ends in a colon.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "FLOWCOMP_TITLE", false},
    {18220, "FLOWCOMP_WORKMODE", true},
    {25000, "WORKMODE_S0", false},
    {25001, "WORKMODE_S1", false},
    {25002, "WORKMODE_S2", false},
    {25009, "WORKMODE_S3", false},
    {18221, "FLOWCOMP_MEDIUM", true},
    {25010, "MEDIUM_S0", false},
    {25011, "MEDIUM_S1", false},
    {25012, "MEDIUM_S2", false},
    {25013, "MEDIUM_S3", false},
    {25014, "MEDIUM_S4", false},
    {19073, "FLOWCOMP_DENSITY_COMP", false},
    {13002, "FLOWCOMP_COMPRESSIBILITY_COMP", false},
    {13003, "FLOWCOMP_EXPANSION_COMP", false},
    {13004, "FLOWCOMP_DISCHARGE_COMP", false},
    {18223, "FLOWCOMP_PRESSURE_SOURCE", true},
    {13010, "FLOWCOMP_AUTO", false},
    {13011, "FLOWCOMP_MANUAL", false},
    {3100, "FLOWCOMP_WORKING_PRESSURE", true},
    {3031, "FLOWCOMP_TEMPERATURE_SOURCE", true},
    {25019, "FLOWCOMP_AUTO", false},
    {25015, "FLOWCOMP_MANUAL", false},
    {3101, "FLOWCOMP_WORKING_TEMPERATURE", true},
    {18224, "FLOWCOMP_DESIGN", true},
    {3102, "FLOWCOMP_SCALE_DP", true},
    {3103, "FLOWCOMP_FLOW_UNIT", true},
    {3104, "FLOWCOMP_SCALE_FLOW", true},
    {3105, "FLOWCOMP_DESIGN_GAUGE", true},
    {3106, "FLOWCOMP_DESIGN_TEMPERATURE", true},
    {3107, "FLOWCOMP_DESIGN_DENSITY", true},
    {3108, "FLOWCOMP_CRITICAL_PRESSURE", true},
    {3109, "FLOWCOMP_CRITICAL_TEMPERATURE", true},
    {3110, "FLOWCOMP_COMPRESSIBILITY", true},
    {3111, "FLOWCOMP_EXPANSION", true},
    {3112, "FLOWCOMP_DISCHARGE", true},
    {3113, "FLOWCOMP_BETA", true},
    {3114, "FLOWCOMP_ISENTROPIC", true},
    {18225, "FLOWCOMP_DENSITY_TABLE", true},
    {3115, "FLOWCOMP_TABLE_POINTS", true},
    {3116, "FLOWCOMP_MEDIUM_TEMPERATURE", false},
    {3117, "FLOWCOMP_CORRECTION_FACTOR", false},
    {18226, "FLOWCOMP_DISCHARGE_TABLE", true},
    {3118, "FLOWCOMP_CALIBRATION_POINTS", true},
    {3119, "FLOWCOMP_TABLE_DP", false},
    {3120, "FLOWCOMP_TABLE_DISCHARGE", false},
    {13005, "FLOWCOMP_LOW_CUT_ON", false},
    {3121, "FLOWCOMP_LOW_CUT", true},
    {3122, "FLOWCOMP_REPLACED_BY", false},
    {13006, "FLOWCOMP_HIGH_CUT_ON", false},
    {3123, "FLOWCOMP_HIGH_CUT", true},
    {3124, "FLOWCOMP_REPLACED_BY", false},
    {13007, "FLOWCOMP_STEAM_LIMITS_ON", false},
    {3125, "FLOWCOMP_STEAM_PRESSURE_LOW", true},
    {3126, "FLOWCOMP_STEAM_TEMPERATURE_LOW", true},
    {CMultiParametersDlg::kIdResetTotal, "FLOWCOMP_RESET_TOTAL", false},
    {CMultiParametersDlg::kIdRead, "read", false},
    {CMultiParametersDlg::kIdWrite, "write", false},
    {kIdEntryFailedText, "enter_failed", false},
    {kIdReenterButton, "resend", false},
};

constexpr uint32_t kRadio = plat::WS_TABSTOP;
// WS_GROUP opens a radio group that runs up to the next control with this style. The first radio
// of each set needs it; without it neighbouring sets would be one group for the arrow keys and for
// automatic unchecking.
constexpr uint32_t kFirstRadio = plat::WS_GROUP | plat::WS_TABSTOP;

void SetChecked(plat::HWND page, int id, bool on) {
    plat::CheckDlgButton(page, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

}  // namespace

// Builds the page in dialog units. The left column uses fixed positions, so a row added there
// means moving what stands below it by hand. Controls are created in tab order, which is why a
// radio set must be kept in one run with its first button leading.
plat::DialogTemplate CMultiParametersDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto radio = [&](const char* text, int id, int x, int y, int cx, bool first = false) {
        b.push_back(plat::RadioButton(text, id, x, y, cx, 10, first ? kFirstRadio : kRadio));
    };
    const auto check = [&](const char* text, int id, int x, int y, int cx) {
        b.push_back(plat::CheckBox(text, id, x, y, cx, 10, plat::WS_TABSTOP));
    };
    // A labelled edit with its unit; labels right of x, edits at ex.
    const auto edit = [&](int labelId, const char* label, int id, int x, int ex, int y, int cx, const char* unit) {
        // The label sits 2 units lower, to line up with the text inside the edit, and ends 2 units
        // before it. For the working pressure x is 118 and ex is 204, so the label is 84 wide, the
        // edit spans 204 to 254 and the unit starts at 257.
        b.push_back(plat::LText(label, labelId, x, y + 2, ex - x - 2, 10));
        b.push_back(plat::EditText(id, ex, y, cx, 12));
        if (unit[0]) b.push_back(plat::LText(unit, plat::IDC_STATIC, ex + cx + 3, y + 2, 34, 10));
    };

    // Left column.
    constexpr int L = 8, LW = 284;
    b.push_back(plat::GroupBox("工作模式:", 18220, L, 20, LW, 44));
    radio("差压", 25000, L + 10, 33, 130, true);
    radio("压力", 25001, L + 146, 33, 130);
    radio("温度", 25002, L + 10, 47, 130);
    radio("流量", 25009, L + 146, 47, 130);

    b.push_back(plat::GroupBox("测量介质类型:", 18221, L, 68, LW, 44));
    radio("液体", 25010, L + 10, 81, 60, true);
    radio("压缩气体", 25011, L + 74, 81, 94);
    radio("蒸汽(P.T.)", 25012, L + 174, 81, 100);
    radio("饱和蒸汽(P)", 25013, L + 10, 95, 130);
    radio("饱和蒸汽(T)", 25014, L + 146, 95, 130);

    b.push_back(plat::GroupBox("", 18222, L, 114, LW, 36));
    check("启动密度补偿", 19073, L + 10, 122, 130);
    check("压缩系数补偿", 13002, L + 146, 122, 130);
    check("膨胀系数补偿", 13003, L + 10, 135, 130);
    check("流出系数补偿", 13004, L + 146, 135, 130);

    b.push_back(plat::GroupBox("压力采集方式:", 18223, L, 154, LW, 32));
    radio("自动", 13010, L + 8, 168, 44, true);
    radio("手动", 13011, L + 54, 168, 54);
    edit(3100, "工作压力:", 19030, L + 110, L + 196, 166, 50, "kPa");

    b.push_back(plat::GroupBox("温度采集方式:", 3031, L, 190, LW, 32));
    // Manual is created first and so carries the group style, although Automatic is drawn to its
    // left.
    radio("手动", 25015, L + 54, 204, 54, true);
    radio("自动", 25019, L + 8, 204, 44);
    edit(3101, "工作温度:", 2018, L + 110, L + 196, 202, 50, "degC");

    b.push_back(plat::GroupBox("", 17088, L, 226, LW, 62));
    check("启动下限替代", 13005, L + 10, 234, 200);
    edit(3121, "下限值:", 19032, L + 10, L + 84, 246, 44, "");
    b.push_back(plat::LText("%替换为", 3122, L + 132, 248, 74, 10));
    b.push_back(plat::EditText(19033, L + 208, 246, 44, 12));
    b.push_back(plat::LText("%", plat::IDC_STATIC, L + 255, 248, 12, 10));
    check("启动上限替代", 13006, L + 10, 260, 200);
    edit(3123, "上限值:", 2019, L + 10, L + 84, 272, 44, "");
    b.push_back(plat::LText("%替换为", 3124, L + 132, 274, 74, 10));
    b.push_back(plat::EditText(19034, L + 208, 272, 44, 12));
    b.push_back(plat::LText("%", plat::IDC_STATIC, L + 255, 274, 12, 10));

    b.push_back(plat::GroupBox("", 3032, L, 292, LW, 50));
    check("使能蒸汽限制温度压力值", 13007, L + 10, 300, 260);
    edit(3125, "蒸汽压力下限:", 19035, L + 10, L + 130, 312, 96, "kPa");
    edit(3126, "蒸汽温度下限:", 17058, L + 10, L + 130, 326, 96, "degC");

    b.push_back(plat::PushButton("累积流量清零", kIdResetTotal, L, 350, 110, 14));
    b.push_back(plat::PushButton("读取", kIdRead, L, 420, 50, 14));
    b.push_back(plat::PushButton("写入", kIdWrite, L + 56, 420, 50, 14));

    // Right column.
    constexpr int R = 298, RW = 252, RE = R + 96, RC = 80;
    b.push_back(plat::GroupBox("设计参数:", 18224, R, 20, RW, 200));
    // Top of the next design row, moved on 13 units by an edit and 14 by the combo. Starting at
    // 32, the flow unit lands at 45, the scale flow at 59 and the isentropic exponent at 189,
    // above the group's lower edge at 220.
    int y = 32;
    const auto design = [&](int labelId, const char* label, int id, const char* unit) {
        edit(labelId, label, id, R + 8, RE, y, RC, unit);
        y += 13;
    };
    design(3102, "刻度差压:", 15004, "kPa");
    b.push_back(plat::LText("流量单位:", 3103, R + 8, y + 2, RE - R - 10, 10));
    b.push_back(plat::ComboBox(kIdFlowUnit, RE, y, 130, 160, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    y += 14;
    design(3104, "刻度流量:", 2014, "");
    design(3105, "设计表压:", 19011, "kPa");
    design(3106, "设计温度:", 15007, "degC");
    design(3107, "设计密度:", 2013, "kg/m3");
    design(3108, "临界压力:", 15008, "kPa");
    design(3109, "临界温度:", 15015, "K");
    design(3110, "压缩系数:", 19008, "");
    design(3111, "膨胀系数:", 15005, "");
    design(3112, "流出系数:", 15006, "");
    design(3113, "贝塔值:", 2015, "");
    design(3114, "等熵系数:", 19009, "");

    // Lays out one table in a frame 100 units high: count combo at 12, column heads at 28, then
    // five rows of 11 units from 40, so the last row ends at 95. With tops at 224 and 328 the two
    // frames stand 4 units apart.
    const auto table = [&](int group, const char* caption, int top, int countLabel, const char* countText, int combo,
                           int head1, const char* h1, int head2, const char* h2, const std::array<int, 5>& col1,
                           const std::array<int, 5>& col2) {
        b.push_back(plat::GroupBox(caption, group, R, top, RW, 100));
        b.push_back(plat::LText(countText, countLabel, R + 8, top + 14, RE - R - 10, 10));
        b.push_back(plat::ComboBox(combo, RE, top + 12, 60, 60, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
        b.push_back(plat::CText(h1, head1, R + 20, top + 28, 110, 10));
        b.push_back(plat::CText(h2, head2, R + 140, top + 28, 110, 10));
        for (int i = 0; i < 5; ++i) {
            b.push_back(plat::EditText(col1[i], R + 30, top + 40 + 11 * i, 90, 11));
            b.push_back(plat::EditText(col2[i], R + 150, top + 40 + 11 * i, 90, 11));
        }
    };
    table(18225, "液体密度系数:", 224, 3115, "特征表点数:", kIdDensityPoints, 3116, "介质温度", 3117, "修正系数",
          kDensityTemperatureIds, kDensityFactorIds);
    table(18226, "流出系数:", 328, 3118, "校准点数:", kIdDischargePoints, 3119, "差压(kPa)", 3120, "流出系数",
          kDischargeDpIds, kDischargeCoefficientIds);
    return PageTemplate(kDialogId, 558, 443, "流量计算设置", std::move(b));
}

// Ties the member controls to the windows made from Template, pairing them with the id tables by
// index. The combos must be attached before they are filled, since FillCombo works through the
// members. Device values are not shown here; ShowDeviceValues does that.
plat::BOOL CMultiParametersDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    for (size_t i = 0; i < values_.size(); ++i) values_[i].SubclassDlgItem(kValueIds[i], m_hWnd);
    for (int i = 0; i < 5; ++i) {
        densityTemperature_[i].SubclassDlgItem(kDensityTemperatureIds[i], m_hWnd);
        densityFactor_[i].SubclassDlgItem(kDensityFactorIds[i], m_hWnd);
        dischargeDp_[i].SubclassDlgItem(kDischargeDpIds[i], m_hWnd);
        dischargeCoefficient_[i].SubclassDlgItem(kDischargeCoefficientIds[i], m_hWnd);
    }
    densityPoints_.SubclassDlgItem(kIdDensityPoints, m_hWnd);
    dischargePoints_.SubclassDlgItem(kIdDischargePoints, m_hWnd);
    flowUnit_.SubclassDlgItem(kIdFlowUnit, m_hWnd);
    FillCombo(flowUnit_, g_FlowUnits);
    FillCombo(densityPoints_, g_PointCounts);
    FillCombo(dischargePoints_, g_PointCounts);
    return plat::TRUE;
}

// Handles the page's own controls and passes the rest to SettingsPage. Picking a count or a medium
// only switches controls on the page and sends nothing, while the total's reset goes to the device
// at once, after its question.
bool CMultiParametersDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && (id == kIdDensityPoints || id == kIdDischargePoints)) {
        const CDDLComboBox& combo = id == kIdDensityPoints ? densityPoints_ : dischargePoints_;
        // A negative selection means that nothing is picked, so there is no count to judge the
        // rows by.
        if (combo.GetCurSel() >= 0) EnableTableRows(combo, id == kIdDensityPoints);
        // With the focus moved away, further key strokes no longer alter the point count.
        plat::SetFocus(GetDlgItem(kIdWrite));
        return true;
    }
    if (code == plat::BN_CLICKED) {
        // Index 0 is the liquid, the one medium that has a density table; the loop below starts at
        // 1 for the others.
        if (id == kMediumRadios[0]) {
            EnableMediumControls(true);
            return true;
        }
        for (size_t m = 1; m < kMediumRadios.size(); ++m)
            if (id == kMediumRadios[m]) {
                EnableMediumControls(false);
                return true;
            }
        if (id == kIdResetTotal) {
            ResetTotaliser(m_hWnd);
            return true;
        }
    }
    return SettingsPage::OnCommand(id, code, control);
}

bool CMultiParametersDlg::Checked(int id) const {
    return plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED;
}

// The position of the checked radio is also the mode code sent to the device, so kWorkModeRadios
// must keep the order of the codes. With none checked, the form's default mode is returned.
int32_t CMultiParametersDlg::CheckedWorkMode() const {
    for (size_t m = 0; m < kWorkModeRadios.size(); ++m)
        if (Checked(kWorkModeRadios[m])) return static_cast<int32_t>(m);
    return FlowComputerForm::kDefaultWorkMode;
}

// Position and device code are the same here too. With none checked the result is 0, the code of a
// liquid.
int32_t CMultiParametersDlg::CheckedMedium() const {
    for (size_t m = 0; m < kMediumRadios.size(); ++m)
        if (Checked(kMediumRadios[m])) return static_cast<int32_t>(m);
    return 0;
}

// Switches the controls that depend on the medium. A liquid turns the boxes 13002 and 13003 off
// and clears them, while the density table is for liquids alone. Choosing another medium does not
// bring the cleared ticks back. The five rows follow the medium only; EnableTableRows and
// ApplyEnabling also look at the point count.
void CMultiParametersDlg::EnableMediumControls(bool liquid) {
    for (int id : {13002, 13003}) {
        plat::EnableWindow(GetDlgItem(id), !liquid);
        if (liquid) SetChecked(m_hWnd, id, false);
    }
    plat::EnableWindow(GetDlgItem(kIdDensityPoints), liquid);
    for (int i = 0; i < 5; ++i) {
        plat::EnableWindow(densityTemperature_[i].GetSafeHwnd(), liquid);
        plat::EnableWindow(densityFactor_[i].GetSafeHwnd(), liquid);
    }
}

// Switches the five rows of one table as a whole: a count of 0 disables them, while a count of 3
// enables all five and not just the first three.
void CMultiParametersDlg::EnableTableRows(const CDDLComboBox& combo, bool density) {
    const bool on = SelectedCode(combo) != 0;
    for (int i = 0; i < 5; ++i) {
        plat::EnableWindow((density ? densityTemperature_ : dischargeDp_)[i].GetSafeHwnd(), on);
        plat::EnableWindow((density ? densityFactor_ : dischargeCoefficient_)[i].GetSafeHwnd(), on);
    }
}

// Decides from the records, not from the state of the page, which controls can be used. It has to
// come after anything else that enables controls, since it overrides them.
void CMultiParametersDlg::ApplyEnabling(bool writeProtected) {
    // Every input follows the protection both ways; on a free device the
    // medium, the tables and the work mode then decide what stays off.
    EnableControlsByWriteProtect(m_hWnd, writeProtected ? 1 : 0);
    if (writeProtected) {
        // Read is switched off by its own call, and the return keeps the lines below from enabling
        // controls again.
        plat::EnableWindow(GetDlgItem(kIdRead), false);
        return;
    }
    const FluvoT3V20DeviceData& d = Data();
    const bool liquid = d.MediumType.UInt() == 0;
    for (int id : {13002, 13003}) plat::EnableWindow(GetDlgItem(id), !liquid);
    plat::EnableWindow(GetDlgItem(kIdDensityPoints), liquid);
    // The density rows need a liquid and a count other than 0, the discharge rows a count alone.
    // With steam and 3 points in both tables, the discharge rows are on and the density rows off.
    const bool densityRows = liquid && d.DensityTablePointCount.UInt() != 0;
    const bool dischargeRows = d.DischargeTablePointCount.UInt() != 0;
    for (int i = 0; i < 5; ++i) {
        plat::EnableWindow(densityTemperature_[i].GetSafeHwnd(), densityRows);
        plat::EnableWindow(densityFactor_[i].GetSafeHwnd(), densityRows);
        plat::EnableWindow(dischargeDp_[i].GetSafeHwnd(), dischargeRows);
        plat::EnableWindow(dischargeCoefficient_[i].GetSafeHwnd(), dischargeRows);
    }
    plat::EnableWindow(GetDlgItem(kIdResetTotal), d.WorkMode.UInt() == kModeFlow);
}

// Copies the records to the controls and keeps mode, medium, switches and sources in the shown
// members. Form compares with these members, so a choice set here without updating its member
// would later pass for an edit by the user.
void CMultiParametersDlg::ShowDeviceValues() {
    const FluvoT3V20DeviceData& d = Data();
    const uint32_t mode = d.WorkMode.UInt();
    for (size_t m = 0; m < kWorkModeRadios.size(); ++m) SetChecked(m_hWnd, kWorkModeRadios[m], m == mode);
    shownWorkMode_ = static_cast<int32_t>(mode);

    const uint32_t medium = d.MediumType.UInt();
    for (size_t m = 0; m < kMediumRadios.size(); ++m) SetChecked(m_hWnd, kMediumRadios[m], m == medium);
    shownMedium_ = static_cast<int32_t>(medium);
    // Has to run before the switch boxes are set: for a liquid it clears two boxes, and the loop
    // below is to have the last word with what the device holds. What it enables is provisional,
    // as ApplyEnabling settles that at the end.
    EnableMediumControls(medium == 0);

    // Must keep the order of kSwitchIds, because the loop pairs both by index. Form sends the
    // switches in that order too, from byte 3 on.
    const HartChoiceVariable* const switches[] = {&d.DensityCompensationOn, &d.CompressibilityCompensationOn,
                                                  &d.ExpansionCompensationOn, &d.DischargeCompensationOn,
                                                  &d.SteamLimitOn,          &d.LowCutSubstitutionOn,
                                                  &d.HighCutSubstitutionOn};
    for (size_t i = 0; i < kSwitchIds.size(); ++i) {
        shownSwitches_[i] = switches[i]->UInt();
        SetChecked(m_hWnd, kSwitchIds[i], shownSwitches_[i] != 0);
    }

    // Reduced to 0x10 for automatic and 0 for anything else, the two values Form can produce. Any
    // other value kept as read would look like a change in Form. The temperature source below is
    // reduced to 1 and 0 for the same reason.
    shownPressureSource_ = d.PressureSourceBits.UInt() == 0x10 ? 0x10 : 0;
    SetChecked(m_hWnd, kIdPressureAuto, shownPressureSource_ == 0x10);
    SetChecked(m_hWnd, kIdPressureManual, shownPressureSource_ != 0x10);
    shownTemperatureSource_ = d.TemperatureSourceBits.UInt() == 1 ? 1 : 0;
    SetChecked(m_hWnd, kIdTemperatureAuto, shownTemperatureSource_ == 1);
    SetChecked(m_hWnd, kIdTemperatureManual, shownTemperatureSource_ != 1);

    const HartVariable* const values[] = {
        &d.WorkingPressure,     &d.WorkingTemperature,    &d.ScaleDp,           &d.ScaleFlow,
        &d.DesignGaugePressure, &d.DesignTemperature,     &d.DesignDensity,     &d.CriticalPressure,
        &d.CriticalTemperature, &d.CompressibilityFactor, &d.ExpansionFactor,   &d.DischargeCoefficient,
        &d.BetaRatio,           &d.IsentropicExponent,    &d.LowCutLimit,       &d.LowCutReplacement,
        &d.HighCutLimit,        &d.HighCutReplacement,    &d.SteamPressureLowLimit, &d.SteamTemperatureLowLimit};
    for (size_t i = 0; i < values_.size(); ++i) {
        // Indexes 14 to 17, the cut limits and their replacements, get 3 decimals, the steam
        // limits at 18 and 19 get 8, and the others pass -1.
        const int decimals = i >= kLowCut && i <= kHighCutReplacement ? 3 : i >= kSteamPressure ? 8 : -1;
        ShowValue(values_[i], values[i]->Float(), decimals);
    }
    flowUnit_.SelectDeviceCode(d.FlowUnit.Int(), pcore::g_HartUnits);

    densityPoints_.SelectByCode(d.DensityTablePointCount.Int());
    dischargePoints_.SelectByCode(d.DischargeTablePointCount.Int());
    for (int i = 0; i < 5; ++i) {
        ShowValue(densityTemperature_[i], d.DensityTableTemperature[i].Float(), -1);
        ShowValue(densityFactor_[i], d.DensityTableFactor[i].Float(), -1);
        ShowValue(dischargeDp_[i], d.DischargeTableDp[i].Float(), -1);
        ShowValue(dischargeCoefficient_[i], d.DischargeTableCoefficient[i].Float(), -1);
    }
    ApplyEnabling(IsWriteProtected() == 1);
}

// Gathers the page into a form without sending anything. Values are filled in for unchanged parts
// as well; the changed flags alone decide what WriteFlowComputer sends.
FlowComputerForm CMultiParametersDlg::Form() {
    FlowComputerForm f;
    f.workMode = static_cast<uint8_t>(CheckedWorkMode());
    f.workModeChanged = f.workMode != shownWorkMode_;

    const int32_t medium = CheckedMedium();
    const int32_t temperatureSource = Checked(kIdTemperatureAuto) ? 1 : 0;
    const int32_t pressureSource = Checked(kIdPressureAuto) ? 0x10 : 0;
    // The ten bytes go out as one block, so a single difference in medium, unit, source or switch
    // marks them all.
    f.switchesChanged = medium != shownMedium_ || flowUnit_.GetCurSel() != flowUnit_.DeviceSelection() ||
                        temperatureSource != shownTemperatureSource_ || pressureSource != shownPressureSource_;
    f.switchBytes[0] = static_cast<uint8_t>(SelectedCode(flowUnit_));
    f.switchBytes[1] = static_cast<uint8_t>(medium);
    // Both sources share a byte, pressure in bit 4 and temperature in bit 0: both automatic gives
    // 0x11, pressure alone 0x10, both manual 0.
    f.switchBytes[2] = static_cast<uint8_t>(pressureSource | temperatureSource);
    for (size_t i = 0; i < kSwitchIds.size(); ++i) {
        const uint32_t on = Checked(kSwitchIds[i]) ? 1 : 0;
        f.switchBytes[3 + i] = static_cast<uint8_t>(on);
        if (on != shownSwitches_[i]) f.switchesChanged = true;
    }

    for (const BlockEdits& be : kBlockEdits) {
        FlowComputerForm::Block blk;
        blk.group = be.group;
        for (size_t k = 0; k < 3; ++k) {
            const int e = be.edits[k];
            if (e == kFixedOne) {
                blk.values[k] = 1.0f;
            } else if (e == kZero) {
                blk.values[k] = 0.0f;
            } else {
                // One modified edit marks the block, and an unmodified one after it does not take
                // the mark away. If just the gauge pressure was edited, the design block is marked
                // and also carries density and temperature as they stand in their edits.
                blk.changed = blk.changed || values_[e].IsModified();
                blk.values[k] = values_[e].GetFloatValue();
            }
        }
        f.blocks.push_back(blk);
    }

    // Takes one table from its combo and two columns. A new count alone marks it, and its rows are
    // then sent again as well. All five rows are copied whatever the count; WriteTable later sends
    // only as many as the count says.
    const auto table = [](CDDLComboBox& combo, std::array<CDDLEdit, 5>& first, std::array<CDDLEdit, 5>& second) {
        FlowComputerForm::Table t;
        t.changed = combo.GetCurSel() != combo.DeviceSelection();
        t.count = SelectedCode(combo);
        for (int i = 0; i < 5; ++i) {
            t.changed = t.changed || first[i].IsModified() || second[i].IsModified();
            t.first[i] = first[i].GetFloatValue();
            t.second[i] = second[i].GetFloatValue();
        }
        return t;
    };
    f.density = table(densityPoints_, densityTemperature_, densityFactor_);
    f.discharge = table(dischargePoints_, dischargeDp_, dischargeCoefficient_);
    return f;
}

}  // namespace fluvot3v20
