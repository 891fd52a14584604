/*
 * Derives this model's two sensor front ends from praxot2v0b's and opens the manual and
 * auto-configuration pages on them. FrontEnd copies the shared front end and replaces the variable
 * command, the temperature-sensor setting and the auto-configuration model. AutoConfig likewise
 * starts from the shared model and exchanges stages, current conversion and messages. What is not
 * replaced here follows praxot2v0b, so a change there reaches these pages too.
 */
#include "praxot2pva5/sensor_pages.h"

#include "plugincore/pages/settings_routines.h"
#include "praxot2pva5/device_data.h"
#include "praxot2v0b/sensor_pages.h"

namespace praxot2pva5 {

namespace {

using pcore::kErrorBox;
using pcore::kNoteBox;
using pcore::kQuestionBox;
using pcore::SensorMessage;
using pcore::SpanAction;
using pcore::SpanWindow;

constexpr const char* kNote = "提示";
constexpr const char* kError = "错误";
constexpr const char* kWarning = "警告";

constexpr SensorMessage kSignalTooLarge = {"错误代号0293: 传感器信号过大，或传感器有故障，请检查!", kError, kErrorBox};
constexpr SensorMessage kCodeReadFailed = {"错误代号0080: 传感器采集值读取失败!", kWarning, kNoteBox};
constexpr SensorMessage kGainFailed = {"错误代号0012: 放大倍数写入失败!", kWarning, kNoteBox};

// The third stage refuses a ratio of 0.44 to 0.49 with the 0293 text.
constexpr SpanWindow kThirdWindows[] = {
    {0.98, 1.02, true, true, SpanAction::TargetHigh, {}},
    {0.44, 0.49, true, true, SpanAction::Refuse, kSignalTooLarge},
    {0.49, 0.98, false, false, SpanAction::TargetProportional, {}},
};

pcore::AutoConfigModel AutoConfig() {
    // PraxoT2V0B's numbers, stages and windows.
    pcore::AutoConfigModel m = praxot2v0b::AutoConfigModel();
    // Currents, codes and the first windows are taken from the shared stages through m.nextStages,
    // so this array has to be built before the assignment below replaces them. It is static
    // because the model still refers to it after the return; the second front end reuses the array
    // of the first call.
    static const pcore::SpanStage kStages[] = {
        {m.nextStages[0].lowCurrentMa, m.nextStages[0].lowCurrentCode, m.nextStages[0].windows,
         {"错误代号0151: 信号不合理，退出!", kWarning, kNoteBox}, {"错误代号0222: 数据不合理!", kWarning, kNoteBox}},
        {m.nextStages[1].lowCurrentMa, m.nextStages[1].lowCurrentCode, kThirdWindows,
         {"错误代号0291: 信号不合理，退出!", kError, kErrorBox}, {"错误代号0292: 数据不合理!", "退出", kErrorBox}},
    };
    m.nextStages = kStages;
    // A current outside 0.1 to 2.0 mA is treated as 2.0 mA, code 72. Within the range, 1.0 mA has
    // the fixed code 36, while 0.5 mA has no fixed entry and gives 0.5 * 255 / 7.0213 = 18.16, cut
    // to 18.
    m.excitationCodeFor = [](float ma) { return MilliampsToExcitationCode(ma < 0.1f || ma > 2.0f ? 2.0 : ma); };
    // A reference into m, so the assignments change the model that is returned; a text not set
    // here stays praxot2v0b's.
    pcore::AutoConfigTexts& t = m.texts;
    t.voltageQuestion = {"提示: 确定要进行恒压传感器自动配置吗?", kNote, kQuestionBox};
    t.voltageApplyPressure = t.currentApplyPressure = {"提示: 请给变送器施加最大压力!", kNote, kNoteBox};
    t.voltageSignalTooLarge = kSignalTooLarge;
    t.currentQuestion = {"提示: 确定要进行扩散硅(恒流)自动配置吗?", kNote, kQuestionBox};
    t.firstGainFailed = {"错误代号0010: 放大倍数4写入失败!", kWarning, kNoteBox};
    t.highExcitationFailed = {"错误代号0030: 激励电流写入失败!", kWarning, kNoteBox};
    t.highReadingFailed = {"错误代号0050: 传感器采集值读取失败!", kWarning, kNoteBox};
    t.noSpan = {"错误代号0151: 信号不合理，退出!", kError, kErrorBox};
    t.readingOverLimit = t.spanUnfit = {"错误代号0152: 数据不合理!", kWarning, kNoteBox};
    t.excitationFailed = {"错误代号0010: 激励电流写入失败!", kWarning, kNoteBox};
    t.codeReadFailed = t.checkCodeReadFailed = kCodeReadFailed;
    t.gainFailed = t.reducedGainFailed = kGainFailed;
    t.flapQuestion = {"提示: 确定要进行磁翻板自动配置吗?", "error", plat::MB_YESNO | plat::MB_ICONERROR};
    t.temperatureQuestion = {"note_auto_config_pt100_4", "note", kQuestionBox};
    t.pt1000Question = {"note_auto_config_pt1000_4", "note", kQuestionBox};
    t.bridgeSucceeded = t.kindSucceeded = {"提示: 配置成功!", kNote, kNoteBox};
    t.bridgeFailed = t.kindFailed = {"提示: 配置失败!", kError, kErrorBox};
    t.currentUnanswered = {"send_failed", "error", kErrorBox};
    return m;
}

// Changes a copy, which leaves the front end of praxot2v0b's own pages as it was.
pcore::SensorFrontEnd FrontEnd(bool tempSensorSetting) {
    const pcore::SensorFrontEnd& t2 = praxot2v0b::SensorFrontEnd();
    pcore::SensorFrontEnd fe = t2;
    fe.tempSensorSetting = tempSensorSetting;
    fe.variableCommand = 233;
    fe.autoConfig = AutoConfig();
    return fe;
}

}  // namespace

// Kept apart from AutoFrontEnd because the two differ in tempSensorSetting; a single shared object
// could not serve both pages.
const pcore::SensorFrontEnd& ManualFrontEnd() {
    static const pcore::SensorFrontEnd fe = FrontEnd(true);
    return fe;
}

const pcore::SensorFrontEnd& AutoFrontEnd() {
    static const pcore::SensorFrontEnd fe = FrontEnd(false);
    return fe;
}

// Hands over the conversion that AutoConfig also uses, so both pages turn the same current into
// the same excitation code.
pcore::PageBase* NewManualSensorPage(int) {
    return new praxot2v0b::CT2SnsrManuConfigDlg(ManualFrontEnd(), MilliampsToExcitationCode);
}
pcore::PageBase* NewAutoSensorPage(int) { return new praxot2v0b::CT2SnsrAutoConfigDlg(AutoFrontEnd(), true); }
plat::DialogTemplate ManualSensorTemplate() { return praxot2v0b::CT2SnsrManuConfigDlg::Template(true); }
plat::DialogTemplate AutoSensorTemplate() { return praxot2v0b::CT2SnsrAutoConfigDlg::Template(true); }

}  // namespace praxot2pva5
