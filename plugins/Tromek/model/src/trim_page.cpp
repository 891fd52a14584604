#include "tromek/trim_page.h"

#include "plugincore/host_link.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_collect.h"
#include "tromek/device_data.h"

namespace tromek {

namespace {

constexpr int kIdOffsetState = 15010, kIdWrite = 19048, kIdCancel = 19049, kIdCollect = 19050;
constexpr int kIdReadState = 19047;

// The resource's texts, each the dictionary key of its translations.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "压力微调", false},
    {15026, "下限标准值:", false},
    {2016, "下限校准", false},
    {17076, "上限标准值:", false},
    {19045, "上限校准", false},
    {17081, "下限校准", false},
    {17082, "上限校准", false},
    {17083, "状态:", false},
    {17085, "原始值:", false},
    {17084, "标定值:", false},
    {19046, "read", false},
    {17078, "定点微调:", false},
    {17079, "校准状态:", false},
    {3008, "采集值 (%)", false},
    {3010, "校准值 (%)", false},
    {17080, "定点校准:", false},
    {kIdCollect, "采集", false},
    {3001, "read", false},
    {kIdWrite, "write", false},
    {18220, "取消校准:", false},
    {18221, "下限校准:", false},
    {18222, "上限校准:", false},
    {18223, "定点校准:", false},
    {18225, "not_trimed", false},
    {18226, "not_trimed", false},
    {18227, "not_trimed", false},
    {19073, "取消下限校准", false},
    {13002, "取消上限校准", false},
    {13003, "取消定点校准", false},
    {kIdCancel, "取消校准", false},
    {kIdReadState, "read", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

// One attempt per sample, three again after it: a lost reply is the next
// sample's business.
int32_t SampleFixedPoint() {
    pcore::SetHostAttempts(1);
    const int32_t r = pcore::RunCommandStep(200, pcore::HartRequest().Byte(3));
    pcore::SetHostAttempts(3);
    return r;
}

pcore2::LimitTrimForm MakeForm() {
    pcore2::LimitTrimForm f;
    f.dialogId = kTrimDialogId;
    f.ids = {15009, kIdWrite, kIdCancel, kIdCollect, kIdOffsetState};
    // Both read buttons read everything.
    f.operations = {2, 2, 35, 36, 37};
    f.labels = kLabels;
    // A cancel clears its own bit alone.
    f.cancelLowerMask = 0xEF;
    f.cancelUpperMask = 0xF7;
    f.cancelOffsetMask = 0xDF;
    f.upperTrimPauseMs = 0;
    f.lowerEmptyKey = "HIGHLOW_DLG_MSG_S0";
    f.lowerEmptyCaption = "错误";
    f.upperEmptyKey = "HIGHLOW_DLG_MSG_S2";
    f.collectedEmptyKey = "错误: 采集值不能为空!";
    f.targetEmptyKey = "错误: 输入值不能为空!";
    f.offsetEmptyCaption = "错误";
    f.lowerQuestion = {"HIGHLOW_DLG_MSG_S1", "提示", plat::MB_YESNO | plat::MB_ICONWARNING};
    f.upperQuestion = {"HIGHLOW_DLG_MSG_S3", "note", plat::MB_YESNO | plat::MB_ICONWARNING};
    f.offsetQuestion = {};
    f.offsetFailed = {"错误: 定点校准失败!", "错误", pcore::kNoteBox};
    f.noneChosen = {};
    f.rangeUnitValues = false;
    f.fixedUnitByte = kTrimUnitByte;
    f.valueDecimals = 3;
    f.offsetSamplesFirst = false;
    f.heldTrimsOnly = false;
    f.cancelClearsOffset = false;
    f.cancelAsks = false;
    f.cancelReadsBack = true;
    f.cancelBoxesByFlags = true;
    f.collectParams = FixedPointCollectParams;
    f.collectedDecimals = 6;
    return f;
}

}  // namespace

const pcore2::LimitTrimForm& TrimForm() {
    static const pcore2::LimitTrimForm form = MakeForm();
    return form;
}

pcore::CollectPopupParams FixedPointCollectParams() {
    pcore::CollectPopupParams p;
    p.dialogId = kFixedPointCollectDialogId;
    p.titleKey = "定点校准数据采集";
    p.pollOperation = 11;
    p.request = {200, {3}};
    p.transaction = SampleFixedPoint;
    p.fields = {{pcore::kIdCollectValue, [] { return Data().FixedPointSample.Float(); }, 3}};
    p.unitText = [] { return std::string("%"); };
    p.labelKeys = {{3011, "定点校准传感器值"}, {3010, "采集值"}};
    // A reply that leaves the sample undecoded (a short frame, an error
    // code, another selector) is a failed sample.
    p.sampleRecords = {&Data().FixedPointSample};
    p.pollPeriodMs = 100;
    p.okId = pcore2::kIdLevelCollectOk;
    return p;
}

plat::DialogTemplate FixedPointCollectTemplate() {
    return pcore2::LevelCollectTemplate(
        {kFixedPointCollectDialogId, "定点校准数据采集", 3011, 3010, pcore::kIdCollectValue, false});
}

pcore::PageBase* NewTrimPage(int) { return new pcore2::CHighLowTrimDlg(TrimForm()); }

plat::DialogTemplate TrimTemplate() {
    constexpr uint32_t ro = plat::ES_READONLY | plat::ES_AUTOHSCROLL;
    constexpr int c1 = 96, c2 = 214, w = 70;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", 15026, 16, 28, 78, 10),
        plat::EditText(15004, c1, 26, w, 13, plat::ES_AUTOHSCROLL),
        plat::LText("%", 3011, c1 + w + 4, 28, 20, 10),
        plat::PushButton("", 2016, c2, 25, 80, 15),
        plat::LText("", 17076, 16, 46, 78, 10),
        plat::EditText(19008, c1, 44, w, 13, plat::ES_AUTOHSCROLL),
        plat::LText("%", 3012, c1 + w + 4, 46, 20, 10),
        plat::PushButton("", 19045, c2, 43, 80, 15),
        plat::EtchedLine(18228, 10, 64, 400),
        plat::LText("", 17081, c1, 72, w, 10),
        plat::LText("", 17082, c2, 72, w, 10),
        plat::PushButton("", 19046, 330, 70, 60, 15),
        plat::LText("", 17083, 16, 88, 78, 10),
        plat::EditText(15009, c1, 86, w, 13, ro),
        plat::EditText(19009, c2, 86, w, 13, ro),
        plat::LText("", 17085, 16, 104, 78, 10),
        plat::EditText(2015, c1, 102, w, 13, ro),
        plat::LText("%", 3014, c1 + w + 4, 104, 20, 10),
        plat::EditText(2013, c2, 102, w, 13, ro),
        plat::LText("%", 15024, c2 + w + 4, 104, 20, 10),
        plat::LText("", 17084, 16, 120, 78, 10),
        plat::EditText(2014, c1, 118, w, 13, ro),
        plat::LText("%", 3013, c1 + w + 4, 120, 20, 10),
        plat::EditText(15006, c2, 118, w, 13, ro),
        plat::LText("%", 15023, c2 + w + 4, 120, 20, 10),
        plat::EtchedLine(18229, 10, 138, 400),
        plat::LText("", 17078, 10, 144, 120, 10),
        plat::LText("", 17079, 130, 144, 80, 10),
        plat::EditText(kIdOffsetState, c2, 142, w, 13, ro),
        plat::LText("", 3008, c1, 160, 110, 10),
        plat::LText("", 3010, c2, 160, 110, 10),
        plat::LText("", 17080, 16, 176, 78, 10),
        plat::EditText(15008, c1, 174, w, 13, plat::ES_AUTOHSCROLL),
        plat::PushButton("", kIdCollect, c1 + w + 2, 173, 42, 15),
        plat::EditText(15007, c2, 174, w, 13, plat::ES_AUTOHSCROLL),
        plat::PushButton("", 3001, 290, 173, 50, 15),
        plat::PushButton("", kIdWrite, 344, 173, 50, 15),
        plat::EtchedLine(18230, 10, 194, 400),
        plat::LText("", 18220, 10, 200, 200, 10),
    };
    const int rows[][3] = {{18221, 18225, 19073}, {18222, 18226, 13002}, {18223, 18227, 13003}};
    for (int i = 0; i < 3; ++i) {
        const int y = 216 + 15 * i;
        b.push_back(plat::LText("", rows[i][0], 16, y, 110, 10));
        b.push_back(plat::LText("", rows[i][1], 130, y, 70, 10));
        b.push_back(plat::CheckBox("", rows[i][2], c2, y - 1, 150, 12));
    }
    b.push_back(plat::PushButton("", kIdReadState, c2, 264, 60, 15));
    b.push_back(plat::PushButton("", kIdCancel, c2 + 66, 264, 70, 15));
    return pcore::PageTemplate(kTrimDialogId, 420, 288, "", std::move(b));
}

}  // namespace tromek
