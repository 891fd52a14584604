/*
 * Carries one transmitter's configuration and calibration to another through a 976-byte record,
 * divided into sixteen groups. ReadDevice fetches the device data and has the record built;
 * FillRecord adds this model's values to those the shared page stores. For the way back,
 * WriteGroup turns a group number into a write step, and the step builds its requests from
 * record_. The same group number indexes the control tables, the dialog template and WriteCount,
 * so these must change together. A step returns 1 on success and 0 at its first failed request,
 * and what was sent before the failure stays in the device.
 */
#include "fluvot3v20/clone_page.h"

#include <algorithm>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/flow_computer_page.h"
#include "fluvot3v20/maker_operations.h"
#include "fluvot3v20/unit_conversion.h"
#include "platform/sync.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace fluvot3v20 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;
using pcore::TrimFlags;

// Pauses taken after some writes: afterSensorMs follows the sensor, temperature trim and
// temperature shift writes, afterTableMs follows a flow computer table. The object is not const,
// so the waits can be changed at run time.
CloneWaits g_CloneWaits;

// Byte offsets of the fields shared with the family's clone record. Saved clone files have this
// layout, so a moved offset would make existing files read wrongly. The gaps also limit the
// tables: from lineTrimSensor at 104 to lineTrimReference at 164 there are 60 bytes, which is 15
// four-byte floats, and a larger kLinePoints would run into the next column.
const pcore::CloneRecordLayout kCloneLayout = {
    .size = 976,
    .saveTime = -1,
    .exactFileLength = true,
    .groupSelected = -1,
    .manufacturerId = 0,
    .deviceType = 2,
    .deviceId = 4,
    // The identity check compares the embedded software version (third
    // byte of the version read) at 8; the sub-version (its first byte) is
    // carried at 10.
    .subVersion = 8,
    .softwareRevision = 9,
    .embeddedVersion = 10,
    .sensorSerial = 12,
    .transferFunction = 16,
    .rangeUnit = 17,
    .upperRangeValue = 20,
    .lowerRangeValue = 24,
    .damping = 28,
    .finalAssemblyNumber = 32,
    .tag = 36,
    .descriptor = 42,
    .message = 54,
    .date = 78,
    .upperSensorLimit = 84,
    .lowerSensorLimit = 88,
    .faultCurrentMode = 93,
    .cutoffValue = 96,
    .trimFlags = 100,
    .trimFlags2 = 101,
    .lineTrimCount = 102,
    .lineTrimSensor = 104,
    .lineTrimReference = 164,
    .lineTrimPoints = kLinePoints,
    .tempPointCount = 224,
    .presPointCount = 225,
    .tempCollected = 228,
    .tempReference = 256,
    .presReference = 284,
    .presCollected = 304,
    .tempPoints = kTempPoints,
    .presPoints = kPressurePoints,
    .userTrimCount = 452,
    .userTrimFirst = 456,
    .userTrimSecond = 476,
    .userTrimPoints = kUserTrimPoints,
    .sensorGain = 496,
    .sensorType = 497,
    .sensorExcitation = 499,
    .lowerTrim = 500,
    .upperTrim = 508,
    .zeroShift = 516,
    .construction = 521,
    .constructionExtra = 532,
    .savesTime = false,
};

// Offsets of the fields that only this model adds to the record. FillRecord stores through them
// and the write steps load through them, so both directions stay in step as long as neither uses a
// literal offset.
const CloneFields kCloneFields{};

// Parallel lists of sixteen entries, in which position g belongs to group g. An entry moved in one
// list alone would pair a group with another group's check box, label, picture or progress bar.
const pcore::CloneGroupTable kCloneGroups = {
    {19073, 13002, 13003, 13004, 13005, 13006, 13007, 13008, 13009, 19074, 13011, 19075, 13016, 13012, 13013, 19076},
    {17080, 17081, 17082, 17083, 17084, 17087, 17089, 18221, 18223, 18224, 18222, 18225, 17088, 18220, 17085, 17086},
    {13045, 13046, 13047, 13048, 13049, 13050, 13051, 13052, 13053, 13054, 13055, 13056, 13057, 13058, 13059, 13060},
    {13045, 13046, 13047, 13048, 13049, 13050, 13051, 13052, 13053, 13054, 13055, 13056, 13057, 13058, 13059, 13060},
    {13061, 13062, 13063, 13072, 13065, 13066, 13067, 13068, 13069, 13076, 13070, 13074, 13079, 13081, 13083, 13085},
    {"XRANGE", "XDPSENSOR", "XDPLINETRIM", "XDPTEMPTRIM", "XDPUSERTRIM", "XDPHIGHLOWTRIM", "XDPZEROTRIM",
     "XGPLINETRIM", "XGPTEMPTRIM", "XGPZEROTRIM", "XTEMPSNSRTRIM", "XTEMPZEROTRIM", "XFLOWTRIM", "XMULTIPARAM",
     "XBASIC", "XINFORMATION"},
    {"FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ",
     "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ",
     "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ",
     "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ", "FLUVO_CLONE_MSG_NOT_READ"},
    {"量程设置", "差压传感器配置", "差压线性化", "差压温度补偿", "差压用户校准", "差压上下限校准", "差压零点校准",
     "压力线性化", "压力温度补偿", "压力零点校准", "温度传感器校准", "温度任意点迁移", "流量修正", "多参量参数配置",
     "基本设置", "仪表信息"},
    {"FLUVO_CLONE_GROUP_S0", "FLUVO_CLONE_GROUP_S1", "FLUVO_CLONE_GROUP_S2", "FLUVO_CLONE_GROUP_S3",
     "FLUVO_CLONE_GROUP_S4", "FLUVO_CLONE_GROUP_S5", "FLUVO_CLONE_GROUP_S6", "FLUVO_CLONE_GROUP_S7",
     "FLUVO_CLONE_GROUP_S8", "FLUVO_CLONE_GROUP_S9", "FLUVO_CLONE_GROUP_S10", "FLUVO_CLONE_GROUP_S11",
     "FLUVO_CLONE_GROUP_S12", "FLUVO_CLONE_GROUP_S13", "FLUVO_CLONE_GROUP_S14", "FLUVO_CLONE_GROUP_S15"},
};

// The lambda lets the options after the first three be set by name while the finished model stays
// const. It stores only the addresses of the layout and the group table, both of which last as
// long as the program.
const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m{"PraxoT3_CONFIG", "Transmitter_%d", &kCloneLayout};
    m.groupCount = kCloneGroupCount;
    m.groups = &kCloneGroups;
    m.oneStatusColumn = true;
    m.lineTrimWriteMaxPoints = kLinePoints;
    m.userTrimMaxPoints = kUserTrimPoints;
    // Goes with FillRecord, which converts both sensor limits to kPa before storing them. Changing
    // one without the other would give the limits a wrong scale.
    m.sensorLimitsInKpa = true;
    m.serialBeforeLimits = true;
    m.sensorLimitGuard = kMakerGuard;
    // The commands 18, 19, 17 and 129 are the four requests WriteCount reports for the information
    // group.
    m.informationOrder = {18, 19, 17, 129, 0};
    // The entry reads the identity first; the write reads the version itself.
    m.entryReadsVersion = false;
    m.staleAfterWrite = true;
    return m;
}();

namespace {

constexpr int kFileCaptionId = 15027;

// The section captions above the groups and the four lines of help, with
// the dictionary keys they show (the shared page gives some of these ids
// other texts).
struct Caption {
    // The template is built with text; OnInitDialog then replaces it with the dictionary entry of
    // key, followed by suffix. The id must therefore be the same one the template gives the
    // control, which holds because both read it from this entry.
    int id;
    const char* text;
    const char* key;
    const char* suffix;
};
// Entry s is the caption of the group at position s of kSectionGroups, so the two lists need the
// same length and order.
constexpr Caption kSections[] = {
    {3008, "传感器配置:", "FLUVO_CLONE_SECTION_S0", ":"},
    {3010, "差压校准:", "FLUVO_CLONE_SECTION_S1", ":"},
    {3013, "压力/温度校准:", "FLUVO_CLONE_SECTION_S2", ":"},
    {3009, "流量修正:", "FLUVO_CLONE_SECTION_S3", ":"},
    {3011, "出厂设置:", "FLUVO_CLONE_SECTION_S4", ":"},
};
// The group that opens each section.
constexpr int kSectionGroups[] = {kCloneRange, kCloneDpSensor, kCloneGpLineTrim, kCloneFlowTrim, kCloneFlowComputer};
constexpr Caption kHelp[] = {
    {17078, "读取变送器: 读取源变送器的全部配置和校准数据.", "FLUVO_CLONE_HELP_S0", ""},
    {15024, "读取并保存: 读取后保存为克隆文件.", "FLUVO_CLONE_HELP_S1", ""},
    {17076, "读取文件: 打开已保存的克隆文件.", "FLUVO_CLONE_HELP_S2", ""},
    {17077, "写入新变送器: 更换变送器，将克隆数据写入.", "FLUVO_CLONE_HELP_S3", ""},
};

// Returns count when it lies in low..high, both ends included, and other when it does not. The
// caller picks the fallback: a stored 0 becomes the full table for the pressure linearisation
// (other = kTablePoints) but stays 0 for the flow correction (other = 0).
int CountOr(int count, int low, int high, int other) { return count >= low && count <= high ? count : other; }

// Two columns of a record table, point by point, as a write image holds them.
template <size_t N>
void TableColumns(const pcore::CloneRecord& r, int firstAt, int secondAt, std::array<float, N>& first,
                  std::array<float, N>& second) {
    // Copies all N rows, whatever point count the record holds; the count travels separately in
    // the image. N comes from the image's arrays, so the record columns must have room for at
    // least that many floats.
    for (size_t i = 0; i < N; ++i) {
        first[i] = r.F32At(firstAt, static_cast<int>(i));
        second[i] = r.F32At(secondAt, static_cast<int>(i));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Page

plat::DialogTemplate CloneDlg::Template() {
    // Positions are worked out from a running y, so an added group or section pushes everything
    // below it down. With sixteen groups and five sections, y goes from 48 to 48 + 16 * 13 + 5 *
    // 11 = 311 at the end of the group rows.
    constexpr int kLabelX = 36, kStatusX = 214, kStatusW = 114, kRowStep = 13, kSectionStep = 11;
    std::vector<plat::ControlTemplate> b;
    int y = 36;
    b.push_back(plat::LText("配置组:", 15026, 22, y, 140, 10));
    b.push_back(plat::Hidden(plat::CText("写入", kIdWriteHeading, kStatusX, y, kStatusW, 10)));
    y += 12;
    const pcore::CloneGroupTable& t = kCloneGroups;
    for (int g = 0; g < kCloneGroupCount; ++g) {
        // Looks for a section that opens with group g. Most groups open none and then take only
        // their own row; a match puts the caption first and moves the row down by kSectionStep.
        for (size_t s = 0; s < std::size(kSectionGroups); ++s)
            if (kSectionGroups[s] == g) {
                b.push_back(plat::LText(kSections[s].text, kSections[s].id, 22, y, 170, 10));
                y += kSectionStep;
            }
        b.push_back(plat::CheckBox("", t.checkIds[g], kLabelX - 4, y, 12, 12));
        b.push_back(plat::LText(t.labelTexts[g], t.labelIds[g], kLabelX + 10, y + 1, 164, 11, plat::SS_NOTIFY));
        b.push_back(plat::Picture(t.writePictureIds[g], kBitmapBlank, kStatusX, y, kStatusW, 12,
                                  plat::SS_BITMAP | plat::SS_CENTERIMAGE));
        // The progress bar lies over the result picture in the same column, so it starts hidden
        // and only one of the two should be visible at a time.
        b.push_back(plat::Hidden(
            plat::Control("", t.progressIds[g], "msctls_progress32", 0, kStatusX, y + 2, kStatusW, 8)));
        y += kRowStep;
    }
    // The frame can only be made now, because its height depends on the rows above: with y at 311
    // it is 311 + 4 - 24 = 291 high. It is inserted at the front so that it precedes the controls
    // it surrounds in the dialog's order.
    b.insert(b.begin(), plat::GroupBox("复制选项", 3014, 12, 24, 396, y + 4 - 24));
    y += 10;
    b.push_back(plat::PushButton("全选", kIdSelectAll, 12, y, 62, 16));
    b.push_back(plat::PushButton("读取变送器", kIdRead, 80, y, 84, 16));
    b.push_back(plat::PushButton("读取并保存", kIdReadAndSave, 170, y, 84, 16));
    b.push_back(plat::PushButton("读取文件", kIdOpenFile, 260, y, 74, 16));
    // Starts disabled, as a freshly opened page has no record to write yet.
    b.push_back(plat::PushButton("写入新变送器", kIdWrite, 340, y, 68, 16, plat::WS_DISABLED));
    y += 22;
    b.push_back(plat::LText("复制文件:", kFileCaptionId, 12, y + 2, 62, 10));
    b.push_back(plat::EditText(kIdFilePath, 76, y, 332, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    y += 18;
    b.push_back(plat::LText("操作步骤:", 15025, 12, y, 396, 10));
    y += 12;
    for (const Caption& h : kHelp) {
        b.push_back(plat::LText(h.text, h.id, 22, y, 386, 10));
        y += 11;
    }
    return pcore::PageTemplate(kDialogId, 420, y + 10, "组态复制", std::move(b));
}

plat::BOOL CloneDlg::OnInitDialog() {
    // The shared page must set its texts first. It uses some of the same control ids for other
    // captions, and would overwrite the ones set below if it ran after them.
    const plat::BOOL r = CCloneDlg::OnInitDialog();
    for (const Caption& c : kSections) pcore::SetDlgItemDictText(m_hWnd, c.id, c.key, c.suffix);
    for (const Caption& c : kHelp) pcore::SetDlgItemDictText(m_hWnd, c.id, c.key, c.suffix);
    pcore::SetDlgItemDictText(m_hWnd, kFileCaptionId, "CLONE_DLG_STATIC_S15", ":");
    return r;
}

// ---------------------------------------------------------------------------
// Read and record

int32_t CloneDlg::ReadDevice() {
    // A read always takes every group.
    SelectAll();
    // Cleared before the read, so that a failed read cannot leave an earlier record marked
    // complete. The mark returns only after BuildCloneRecord has run on freshly read data.
    SetRecordComplete(false);
    EnableOperationControls(false);
    const int32_t r = ReadAllDeviceData();
    if (r == 1) {
        BuildCloneRecord();
        SetRecordComplete(true);
    }
    // Reached after success and failure alike. An early return above this line would leave the
    // page's controls disabled.
    EnableOperationControls(true);
    return r == 1 ? 1 : 0;
}

void CloneDlg::FillRecord() {
    // The shared fields go in first, because the sensor limits below are stored again at their
    // shared offsets and the later value has to stand.
    CCloneDlg::FillRecord();
    const FluvoT3V20DeviceData& d = Data();
    const CloneFields& f = kCloneFields;
    pcore::CloneRecord& r = record_;
    const auto u8 = [&](int at, const pcore::HartVariable& v) { r.SetU8(at, static_cast<uint8_t>(v.UInt())); };
    const auto f32 = [&](int at, const pcore::HartVariable& v) { r.SetF32(at, v.Float()); };
    // Stores the values at consecutive float positions from at, in list order. That order is part
    // of the record: WriteMultiParamStep takes them back by index, so in f.critical the pressure
    // must stay at 1 and the temperature at 2.
    const auto floats = [&](int at, std::initializer_list<const pcore::HartVariable*> vs) {
        int i = 0;
        for (const pcore::HartVariable* v : vs) r.SetF32At(at, i++, v->Float());
    };

    // The limits travel in kPa (132), so the record keeps them so: from the
    // unit HART 14 reported them in (a kPa device's values unchanged).
    const uint8_t limitsUnit = static_cast<uint8_t>(d.SensorLimitsUnit.UInt());
    // The unit comes from the same device data as the limits. A code that ConvertFromDisplayUnit
    // has no factor for passes the number through unchanged, as it does for kPa.
    r.SetF32(kCloneLayout.upperSensorLimit, ConvertFromDisplayUnit(d.UpperSensorLimit.Float(), limitsUnit));
    r.SetF32(kCloneLayout.lowerSensorLimit, ConvertFromDisplayUnit(d.LowerSensorLimit.Float(), limitsUnit));

    u8(f.display1, d.LcdVariable1);
    u8(f.display2, d.LcdVariable2);
    f32(f.tempFactorA, d.TempFactorA);
    f32(f.tempFactorB, d.TempFactorB);
    u8(f.workMode, d.WorkMode);
    // Reduces bit 7 of the flag byte to 0 or 1: 0x80 gives 1 and 0x7F gives 0.
    r.SetU8(f.cutoffFlag, static_cast<uint8_t>((d.TrimDirectionFlags.UInt() >> 7) & 1));

    u8(f.flowTrimCount, d.FlowTrimPointCount);
    // The whole table is stored, including rows beyond the point count, so the record's content
    // does not depend on how many points are in use.
    for (int i = 0; i < kFlowTrimPoints; ++i) {
        r.SetF32At(f.flowTrimRaw, i, d.FlowTrimRaw[i].Float());
        r.SetF32At(f.flowTrimCalibrated, i, d.FlowTrimCalibrated[i].Float());
    }

    u8(f.densityCount, d.DensityTablePointCount);
    u8(f.dischargeCount, d.DischargeTablePointCount);
    u8(f.flowUnit, d.FlowUnit);
    u8(f.medium, d.MediumType);
    // The two source settings are kept in separate bytes here and joined into one byte when the
    // switch block is written.
    u8(f.temperatureSource, d.TemperatureSourceBits);
    u8(f.pressureSource, d.PressureSourceBits);
    u8(f.densityOn, d.DensityCompensationOn);
    u8(f.compressibilityOn, d.CompressibilityCompensationOn);
    u8(f.dischargeOn, d.DischargeCompensationOn);
    u8(f.expansionOn, d.ExpansionCompensationOn);
    u8(f.steamLimitOn, d.SteamLimitOn);
    u8(f.lowCutOn, d.LowCutSubstitutionOn);
    u8(f.highCutOn, d.HighCutSubstitutionOn);
    floats(f.scale, {&d.ScaleDp, &d.ScaleFlow});
    floats(f.working, {&d.WorkingPressure, &d.WorkingTemperature});
    floats(f.design, {&d.DesignDensity, &d.DesignGaugePressure, &d.DesignTemperature});
    // Block3Value1 is recorded for completeness of the three positions; the write puts the
    // constant 1.0 in its place.
    floats(f.critical, {&d.Block3Value1, &d.CriticalPressure, &d.CriticalTemperature});
    floats(f.factors, {&d.CompressibilityFactor, &d.ExpansionFactor, &d.DischargeCoefficient});
    floats(f.beta, {&d.BetaRatio, &d.IsentropicExponent});
    for (int i = 0; i < kTablePoints; ++i) {
        r.SetF32At(f.densityTemperature, i, d.DensityTableTemperature[i].Float());
        r.SetF32At(f.densityFactor, i, d.DensityTableFactor[i].Float());
        r.SetF32At(f.dischargeDp, i, d.DischargeTableDp[i].Float());
        r.SetF32At(f.dischargeCoefficient, i, d.DischargeTableCoefficient[i].Float());
    }
    floats(f.steamLimits, {&d.SteamPressureLowLimit, &d.SteamTemperatureLowLimit});
    floats(f.lowCut, {&d.LowCutLimit, &d.LowCutReplacement});
    floats(f.highCut, {&d.HighCutLimit, &d.HighCutReplacement});

    u8(f.blockTrimFlags, d.BlockTrimState);
    f32(f.gpZero, d.GpZeroTrimValue);
    u8(f.gpLineCount, d.GpLinePointCount);
    for (int i = 0; i < kTablePoints; ++i) {
        r.SetF32At(f.gpLineCollected, i, d.GpLineCollected[i].Float());
        r.SetF32At(f.gpLineCalibrated, i, d.GpLineCalibrated[i].Float());
        r.SetF32At(f.gpCompSensorTemperature, i, d.GpCompTemperature[i].Float());
        r.SetF32At(f.gpCompReferenceTemperature, i, d.GpCompReferenceTemperature[i].Float());
    }
    u8(f.gpCompTemperatures, d.GpCompTempCount);
    u8(f.gpCompPressures, d.GpCompPresCount);
    floats(f.gpCompReference, {&d.GpCompReference[0], &d.GpCompReference[1]});
    // Two cells per temperature row, one for each pressure, in one flat run.
    // WritePressureTempCompStep finds them again with index 2 * t + p.
    for (int i = 0; i < 2 * kTablePoints; ++i) r.SetF32At(f.gpCompCells, i, d.GpCompCell[i].Float());
    f32(f.tempTrimLowCalibrated, d.TempTrimCalibrated[0]);
    f32(f.tempTrimHighCalibrated, d.TempTrimCalibrated[1]);
    f32(f.tempTrimLowCollected, d.TempTrimCollected[0]);
    f32(f.tempTrimHighCollected, d.TempTrimCollected[1]);
    f32(f.tempShift, d.TempShiftValue);
}

// ---------------------------------------------------------------------------
// Write

int CloneDlg::WriteCount(int group) const {
    // The numbers mirror the requests that the steps in WriteGroup send, so a request added to a
    // step needs the same change here. The range group's 5, for example, is the work mode followed
    // by 44, 35, 49 and 132; the sensor group's 5 is 35, the work mode and three maker writes.
    const uint8_t blocks = BlockFlags();
    const pcore::CloneRecord& r = record_;
    const CloneFields& f = kCloneFields;
    switch (group) {
    case kCloneRange:
    case kCloneDpSensor: return 5;
    case kCloneGpLineTrim: return blocks & BlockTrimFlags::kGpLinearisation ? r.U8(f.gpLineCount) + 6 : 3;
    case kCloneDpTempTrim:
        // The family's table write, then this model's temperature factors.
        return CCloneDlg::WriteCount(group) +
               (r.U8(kCloneLayout.trimFlags) & TrimFlags::kTempCompensation ? kTempFactorsWriteRequests : 0);
    case kCloneGpTempTrim:
        return blocks & BlockTrimFlags::kGpTempCompensation
                   ? PressureTempCompensationRequests(r.U8(f.gpCompTemperatures))
                   : 3;
    case kCloneGpZeroTrim: return blocks & BlockTrimFlags::kGpZeroTrim ? 4 : 3;
    // One request for the low point and one for the high point.
    case kCloneTempSensorTrim: return 2;
    case kCloneTempShift: return 4;  // the value, the flags' read and write, the commit
    case kCloneFlowTrim: return CountOr(r.U8(f.flowTrimCount), 1, kFlowTrimPoints, 0) + 1;  // the points, the count
    // Eleven single requests (work mode, switches and nine value blocks), then two tables that
    // each send kTablePoints rows and a count. With five rows that is 11 + 2 * (5 + 1) = 23, so a
    // different kTablePoints needs a different number here.
    case kCloneFlowComputer: return 23;
    // One for each entry of the writes list in WriteFluvoBasicStep.
    case kCloneBasic: return 6;
    case kCloneInformation: return 4;
    default: return CCloneDlg::WriteCount(group);  // the DP calibrations, as the family counts them
    }
}

int32_t CloneDlg::WriteGroup(int group) {
    switch (group) {
    case kCloneRange: return WriteFluvoRangeStep();
    case kCloneDpSensor: return WriteFluvoSensorStep();
    case kCloneDpLineTrim: return WriteLineTrimGroup();
    case kCloneDpTempTrim: return WriteFluvoTempCompensationStep();
    case kCloneDpUserTrim: return WriteUserTrimGroup();
    case kCloneDpHighLowTrim: return WriteHighLowTrimStep();
    case kCloneDpZeroTrim: return WriteZeroTrimStep();
    case kCloneGpLineTrim: return WritePressureLineTrimStep();
    case kCloneGpTempTrim: return WritePressureTempCompStep();
    case kCloneGpZeroTrim: return WritePressureZeroTrimStep();
    case kCloneTempSensorTrim: return WriteTempSensorTrimStep();
    case kCloneTempShift: return WriteTempShiftStep();
    case kCloneFlowTrim: return WriteFlowTrimStep();
    case kCloneFlowComputer: return WriteMultiParamStep();
    case kCloneBasic: return WriteFluvoBasicStep();
    // The information group has no case of its own and is served here, as is any number not listed
    // above.
    default: return WriteInformationStep();
    }
}

// The work mode first, so that the units that follow are the mode's.
int32_t CloneDlg::WriteFluvoRangeStep() {
    // The unit tables are rebound only once the device has accepted the mode. After a failure the
    // step ends with the tables as they were, instead of switching them to a mode the device did
    // not take.
    if (Maker(WriteParameterBlock(block::kWorkMode, record_.U8(kCloneFields.workMode))) != 1) return 0;
    BindPvUnitTables();
    return WriteRangeStep();  // 44, 35, 49, 132
}

int32_t CloneDlg::WriteFluvoSensorStep() {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    if (Send(35, RangeValuesRequest()) != 1) return 0;
    if (Maker(WriteParameterBlock(block::kWorkMode, record_.U8(kCloneFields.workMode))) != 1) return 0;
    BindPvUnitTables();
    if (Maker(pcore::WriteMakerSub44(record_.U8(l.sensorExcitation))) != 1) return 0;
    if (Maker(pcore::WriteMakerSub40(record_.U8(l.sensorGain))) != 1) return 0;
    if (Maker(pcore::WriteMakerSub41(record_.U8(l.sensorType))) != 1) return 0;
    // The pause comes after the last of the five requests and before success is reported, so the
    // next group does not start at once. A failed request returns without waiting.
    plat::Pause(g_CloneWaits.afterSensorMs);
    return 1;
}

int32_t CloneDlg::WriteFluvoTempCompensationStep() {
    // With the compensation flag clear, the shared group write is the whole job. With it set, the
    // temperature factors follow, but only if the table was written; WriteCount adds their
    // requests under the same flag.
    if (!(record_.U8(kCloneLayout.trimFlags) & TrimFlags::kTempCompensation)) return WriteTempTrimGroup();
    if (WriteTempTrimGroup() != 1) return 0;
    return WriteTempFactors(record_.F32(kCloneFields.tempFactorA), record_.F32(kCloneFields.tempFactorB),
                            Steps(kCloneDpTempTrim));
}

int32_t CloneDlg::WritePressureLineTrimStep() {
    const CloneFields& f = kCloneFields;
    // A clear flag does not mean the group is skipped: the target may have a linearisation of its
    // own, so its flags are cleared to match the source.
    if (!(BlockFlags() & BlockTrimFlags::kGpLinearisation)) return ClearTrimFlagsLow3(Steps(kCloneGpLineTrim));
    GpLineImage image;
    // A count outside 1..kTablePoints falls back to the full table, so the image never carries a
    // zero or oversized count.
    image.count = CountOr(record_.U8(f.gpLineCount), 1, kTablePoints, kTablePoints);
    TableColumns(record_, f.gpLineCollected, f.gpLineCalibrated, image.collected, image.calibrated);
    return WritePressureLinearisation(image, Steps(kCloneGpLineTrim));
}

int32_t CloneDlg::WritePressureTempCompStep() {
    const CloneFields& f = kCloneFields;
    if (!(BlockFlags() & BlockTrimFlags::kGpTempCompensation)) return ClearTrimFlagBit1(Steps(kCloneGpTempTrim));
    GpCompImage image;
    image.temperatures = record_.U8(f.gpCompTemperatures);
    image.pressures = record_.U8(f.gpCompPressures);
    TableColumns(record_, f.gpCompSensorTemperature, f.gpCompReferenceTemperature, image.sensorTemperature,
                 image.referenceTemperature);
    // Turns the record's flat run into rows of two: temperature 3 and pressure 1 come from
    // position 2 * 3 + 1 = 7. All rows are filled, whatever the counts say.
    for (int t = 0; t < kTablePoints; ++t)
        for (int p = 0; p < 2; ++p) image.cells[t][p] = record_.F32At(f.gpCompCells, 2 * t + p);
    for (int p = 0; p < 2; ++p) image.reference[p] = record_.F32At(f.gpCompReference, p);
    return WritePressureTempCompensation(image, Steps(kCloneGpTempTrim));
}

int32_t CloneDlg::WritePressureZeroTrimStep() {
    if (BlockFlags() & BlockTrimFlags::kGpZeroTrim)
        return WritePressureZeroTrim(record_.F32(kCloneFields.gpZero), Steps(kCloneGpZeroTrim));
    // Without a zero trim in the record the target's own trim is cancelled, so an old value there
    // does not survive the cloning.
    return CancelPressureZeroTrim(Steps(kCloneGpZeroTrim));
}

int32_t CloneDlg::WriteTempSensorTrimStep() {
    const CloneFields& f = kCloneFields;
    // Row 0 is the low point and row 1 the high point, with the collected value before the
    // calibrated one. If the second request fails, the low point has already been replaced in the
    // device and the group reports 0.
    if (Maker(WriteParameterBlock(block::kTempTrim, 0, 0, record_.F32(f.tempTrimLowCollected),
                                  record_.F32(f.tempTrimLowCalibrated))) != 1)
        return 0;
    if (Maker(WriteParameterBlock(block::kTempTrim, 1, 0, record_.F32(f.tempTrimHighCollected),
                                  record_.F32(f.tempTrimHighCalibrated))) != 1)
        return 0;
    plat::Pause(g_CloneWaits.afterSensorMs);
    return 1;
}

int32_t CloneDlg::WriteTempShiftStep() {
    if (!(BlockFlags() & BlockTrimFlags::kTempShift)) return ClearTrimFlagBit3(Steps(kCloneTempShift));
    if (WriteTempShift(record_.F32(kCloneFields.tempShift), Steps(kCloneTempShift)) != 1) return 0;
    plat::Pause(g_CloneWaits.afterSensorMs);
    return 1;
}

int32_t CloneDlg::WriteFlowTrimStep() {
    const CloneFields& f = kCloneFields;
    FlowTrimImage image;
    // An unusable count becomes 0, meaning no points. WriteCount applies the same rule, so its
    // total for this group is then 0 + 1 = 1, the count alone.
    image.count = CountOr(record_.U8(f.flowTrimCount), 1, kFlowTrimPoints, 0);
    TableColumns(record_, f.flowTrimRaw, f.flowTrimCalibrated, image.raw, image.calibrated);
    return WriteFlowTrimTable(image, Steps(kCloneFlowTrim));
}

// The flow computer: every block's write is checked, the table rows' too.
int32_t CloneDlg::WriteMultiParamStep() {
    const CloneFields& f = kCloneFields;
    const pcore::CloneRecord& r = record_;
    if (Maker(WriteParameterBlock(block::kWorkMode, r.U8(f.workMode))) != 1) return 0;
    BindPvUnitTables();
    // Block 34: the switches in the request's order (expansion before the
    // discharge coefficient, the record's other way round).
    const uint8_t sources = static_cast<uint8_t>(r.U8(f.temperatureSource) | r.U8(f.pressureSource));
    const std::array<uint8_t, 10> switches = {r.U8(f.flowUnit),     r.U8(f.medium),           sources,
                                              r.U8(f.densityOn),    r.U8(f.compressibilityOn), r.U8(f.expansionOn),
                                              r.U8(f.dischargeOn),  r.U8(f.steamLimitOn),      r.U8(f.lowCutOn),
                                              r.U8(f.highCutOn)};
    if (Maker(WriteSwitchBlock(switches)) != 1) return 0;

    // Sends two or three consecutive record floats as one block. With n = 2 the third value is
    // sent as 0.0 and the record is not read beyond the pair, where another field may begin.
    const auto floats = [&](uint8_t group, int at, int n, uint8_t row = 0) {
        const float v0 = r.F32At(at, 0), v1 = r.F32At(at, 1), v2 = n > 2 ? r.F32At(at, 2) : 0.0f;
        return Maker(WriteParameterBlock(group, row, 0, v0, v1, v2));
    };
    if (floats(block::kScale, f.scale, 2) != 1) return 0;
    if (floats(block::kWorking, f.working, 2) != 1) return 0;
    if (floats(block::kDesign, f.design, 3) != 1) return 0;
    // The first value of block 3 is always sent as 1.0.
    if (Maker(WriteParameterBlock(block::kCritical, 0, 0, 1.0f, r.F32At(f.critical, 1), r.F32At(f.critical, 2))) != 1)
        return 0;
    if (floats(block::kFactors, f.factors, 3) != 1) return 0;
    if (floats(block::kBeta, f.beta, 2) != 1) return 0;
    if (floats(block::kSteamLimits, f.steamLimits, 2) != 1) return 0;
    if (floats(block::kLowCut, f.lowCut, 2) != 1) return 0;
    if (floats(block::kHighCut, f.highCut, 2) != 1) return 0;

    // The rows go first and the count last, so a failed row returns before the count is touched
    // and the device keeps its old one. All kTablePoints rows are sent even when the count is
    // smaller, which keeps the number of requests fixed.
    const auto table = [&](uint8_t rows, int first, int second, uint8_t countBlock, int countAt) -> int32_t {
        for (int i = 0; i < kTablePoints; ++i)
            if (Maker(WriteParameterBlock(rows, static_cast<uint8_t>(i), 0, r.F32At(first, i), r.F32At(second, i))) !=
                1)
                return 0;
        if (Maker(WriteParameterBlock(countBlock, r.U8(countAt))) != 1) return 0;
        plat::Pause(g_CloneWaits.afterTableMs);
        return 1;
    };
    if (table(block::kDensityTable, f.densityTemperature, f.densityFactor, block::kDensityTableCount,
              f.densityCount) != 1)
        return 0;
    return table(block::kDischargeTable, f.dischargeDp, f.dischargeCoefficient, block::kDischargeTableCount,
                 f.dischargeCount);
}

int32_t CloneDlg::WriteFluvoBasicStep() {
    const pcore::CloneRecordLayout& l = kCloneLayout;
    const pcore::CloneRecord& r = record_;
    // The requests are all built from the record before the first is sent, and then go out in list
    // order. The cut-off is a single float marked as percent, and command 165 always carries four
    // bytes, the last two being 0.
    const std::pair<uint8_t, HartRequest> writes[] = {
        {35, RangeValuesRequest()},
        {34, HartRequest().Float(r.F32(l.damping))},
        {47, HartRequest().Byte(r.U8(l.transferFunction))},
        {163, HartRequest().Byte(r.U8(l.faultCurrentMode))},
        {pcore::kCmdMakerWrite,
         MakerRequestFrame::WriteFloats(praxot4::kSubCutoff, 0, 0, kUnitPercent, {r.F32(l.cutoffValue)}, 1)},
        {165, HartRequest().Byte(r.U8(kCloneFields.display1)).Byte(r.U8(kCloneFields.display2)).Byte(0).Byte(0)},
    };
    // Stops at the first request that fails; the settings sent before it remain in the device.
    for (const auto& [command, request] : writes)
        if (Send(command, request) != 1) return 0;
    return 1;
}

}  // namespace fluvot3v20
