#include "praxot4/sensor_pages.h"

#include "praxot4/device_data.h"

namespace praxot4 {

namespace {

using pcore::kErrorBox;
using pcore::kNoteBox;
using pcore::kQuestionBox;
using pcore::SensorMessage;

// The procedures speak to the engineer in their own words: each text (and
// caption) is the dictionary key of its translations, and a dictionary
// without it shows the text as it stands.
constexpr const char* kNote = "提示";
constexpr const char* kError = "错误";
constexpr const char* kWarning = "警告";
constexpr SensorMessage kBridgeImpedance = {"错误代号0293: 桥路阻抗过大，或传感器有故障，请检查!", kError, kErrorBox};
constexpr SensorMessage kCodeReadFailed = {"错误代号0080: 传感器采集值读取失败!", kWarning, kNoteBox};

constexpr pcore::SpanWindow kWindows[] = {
    {0.98, 1.02, true, true, pcore::SpanAction::TargetHigh, {}},
    {0.48, 0.52, true, true, pcore::SpanAction::Refuse, kBridgeImpedance},
    {0.52, 0.98, false, false, pcore::SpanAction::TargetProportional, {}},
};

pcore::AutoConfigModel AutoConfig() {
    pcore::AutoConfigModel m = pcore::SharedAutoConfigModel();
    m.windows = kWindows;
    pcore::AutoConfigTexts& t = m.texts;
    t.voltageQuestion = {"提示: 确定要进行恒压传感器自动配置吗?", kNote, kQuestionBox};
    t.voltageApplyPressure = {"提示: 请给变送器施加最大压力!", kNote, kNoteBox};
    t.voltageSignalTooLarge = {"错误代号0293: 传感器信号过大，或传感器有故障，请检查!", kError, kErrorBox};
    t.currentQuestion = {"提示: 确定要进行扩散硅(恒流)自动配置吗?", kNote, kQuestionBox};
    t.currentApplyPressure = t.voltageApplyPressure;
    t.firstGainFailed = {"错误代号0010: 放大倍数4写入失败!", kWarning, kNoteBox};
    t.highExcitationFailed = {"错误代号0030: 激励电流写入失败!", kWarning, kNoteBox};
    t.highReadingFailed = {"错误代号0050: 传感器采集值读取失败!", kWarning, kNoteBox};
    t.readingOverLimit = kBridgeImpedance;
    t.noSpan = {"错误代号0151: 信号不合理，退出!", kError, kErrorBox};
    t.spanUnfit = {"错误代号0152: 数据不合理!", kWarning, kNoteBox};
    t.excitationFailed = {"错误代号0010: 激励电流写入失败!", kWarning, kNoteBox};
    t.codeReadFailed = t.checkCodeReadFailed = kCodeReadFailed;
    t.gainFailed = {"错误代号0010: 放大倍数0写入失败!", kWarning, kNoteBox};
    t.reducedGainFailed = {"错误代号0010: 放大倍数写入失败!", kWarning, kNoteBox};
    t.bridgeSucceeded = {"提示: 配置成功!", kNote, kNoteBox};
    t.bridgeFailed = {"错误: 配置失败!", kError, kErrorBox};
    t.flapQuestion = {"note_auto_config_magn_flap", "note", kQuestionBox};
    t.temperatureQuestion = {"note_auto_config_pt100_4", "note", kQuestionBox};
    return m;
}

}  // namespace

const pcore::SensorFrontEnd& SensorFrontEnd() {
    static const pcore::SensorFrontEnd fe{false, kCmdDeviceVariables, pcore::SharedExcitationList(),
                                          pcore::SharedGainList(), AutoConfig()};
    return fe;
}

}  // namespace praxot4
