// The plug-in's own dictionary layout and the keys of its fixed texts.
#include "darvex/dictionary.h"

#include <iterator>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"

namespace darvex {

// Finds the plug-in's texts in a dictionary file that holds one language. SetDictionaryName sets
// the path that later lookups read, and LoadCaptions then fills the shared captions from it. Pages
// hand their Chinese text to FixedText, which looks up its key in kFixedTexts and reads that key,
// with a language suffix, from the dictionary. When no key or no entry is found the Chinese text
// itself is shown, so a page stays readable with an incomplete dictionary.
std::string g_DictPath;
// The three captions are copies taken by LoadCaptions. They are empty before its first call and do
// not follow a later change of g_DictPath by themselves.
std::string g_CaptionError;
std::string g_CaptionWarning;
std::string g_CaptionPrompt;

namespace {

// The texts the pages, tables and tree give in Chinese and their keys.
constexpr FixedTextEntry kFixedTexts[] = {
    // Tree
    {"Dremol_TREE_0", "传感器配置"},
    {"Dremol_TREE_1", "仪表校准"},
    {"Dremol_TREE_2", "过程监控"},
    {"Dremol_TREE_0_0", "仪表类型"},
    {"Dremol_TREE_0_1", "组态配置"},
    {"Dremol_TREE_1_1", "电流校准"},
    // Entry view
    {"Dremol_PAGE_REENTER", "重新进入"},
    {"Dremol_PAGE_ENTRY_FAILED", "错误: 进入当前界面命令发送失败, 请点击\"重新进入\"按钮."},
    // Choice tables
    {"Dremol_LIST_LEVEL_GAUGE", "液位计"},
    {"Dremol_LIST_TEMPERATURE", "温度"},
    {"Dremol_LIST_FLAP_2_WIRE", "磁翻板(2线制)"},
    {"Dremol_LIST_FLAP_3_WIRE", "磁翻板(3线制)"},
    {"Dremol_LIST_PT100_3_WIRE", "Pt100(3线制)"},
    {"Dremol_LIST_PT100_4_WIRE", "Pt100(4线制)"},
    {"Dremol_LIST_PT1000_3_WIRE", "Pt1000(3线制)"},
    {"Dremol_LIST_PT1000_4_WIRE", "Pt1000(4线制)"},
    {"Dremol_LIST_CURRENT", "电流值"},
    {"Dremol_LIST_PERCENT", "百分比"},
    {"Dremol_LIST_PV", "主变量"},
    {"Dremol_LIST_CUT_LEVEL_0", "0液位点切除"},
    {"Dremol_LIST_CUT_0_PERCENT", "0%液位点切除"},
    {"Dremol_LIST_CUT_100_PERCENT", "100%液位点切除"},
    {"Dremol_LIST_NO_CUT", "取消切除"},
    {"Dremol_LIST_ALARM_LOW_3_8", "下限报警(3.8mA)"},
    {"Dremol_LIST_ALARM_HIGH_22", "上限报警(22mA)"},
    {"Dremol_LIST_ALARM_LOW_3_6", "下限报警(3.6mA)"},
    {"Dremol_LIST_ALARM_HIGH_22_5", "上限报警(22.5mA)"},
    // Buttons and labels of the configuration pages
    {"Dremol_BUTTON_READ", "读取"},
    {"Dremol_BUTTON_WRITE", "写入"},
    {"Dremol_LABEL_METER_TYPE", "仪表类型:"},
    {"Dremol_TITLE_LEVEL_CONFIG", "磁翻板组态设置:"},
    {"Dremol_TITLE_TEMP_CONFIG", "温度组态设置:"},
    {"Dremol_LABEL_WIRING", "传感器接线:"},
    {"Dremol_LABEL_UNIT", "单位:"},
    {"Dremol_LABEL_LOWER_RANGE", "量程下限:"},
    {"Dremol_LABEL_UPPER_RANGE", "量程上限:"},
    {"Dremol_LABEL_DAMPING", "阻尼:"},
    {"Dremol_LABEL_DISPLAY", "显示变量:"},
    {"Dremol_LABEL_MIN_LEVEL", "最小液位值:"},
    {"Dremol_LABEL_CUT_MODE", "切除模式:"},
    {"Dremol_LABEL_CUT_VALUE", "切除值:"},
    {"Dremol_LABEL_ALARM", "报警电流:"},
    {"Dremol_LABEL_CURRENT_ALARM", "电流报警:"},
    {"Dremol_HEADING_RANGE", "量程设置:"},
    {"Dremol_HEADING_OUTPUT", "输出设置:"},
    {"Dremol_HEADING_CUT_OFF", "小信号切除:"},
    {"Dremol_HEADING_ALARM", "故障报警:"},
    // Loop current page
    {"Dremol_TITLE_CURRENT_TRIM", "电流校准:"},
    {"Dremol_HEADING_CURRENT_TRIM", "回路电流校准:"},
    {"Dremol_HEADING_CURRENT_TEST", "回路电流测试:"},
    {"Dremol_BUTTON_ENTER_TRIM", "进入校准"},
    {"Dremol_BUTTON_EXIT_TRIM", "退出校准"},
    {"Dremol_BUTTON_ENTER_TEST", "进入测试"},
    {"Dremol_BUTTON_EXIT_TEST", "退出测试"},
    {"Dremol_BUTTON_SEND", "发送数据"},
    {"Dremol_LABEL_TRIM_POINT", "理论输出值:"},
    {"Dremol_LABEL_MEASURED", "调整值:"},
    {"Dremol_RADIO_MANUAL", "手动发送"},
    {"Dremol_CAPTION_ERROR", "错误"},
    {"Dremol_MSG_EXIT_FIXED_FAILED", "错误: 退出固定电流模式失败!"},
    {"Dremol_MSG_AUTO_EXIT_FIXED_FAILED", "错误: 自动退出固定电流模式失败, 请手动退出!"},
    // Level calibration page
    {"Dremol_TITLE_LEVEL_TRIM", "校准:"},
    {"Dremol_HEADING_LEVEL_TRIM", "上下限校准:"},
    {"Dremol_HEADING_POINT_SHIFT", "任意点迁移:"},
    {"Dremol_HEADING_CANCEL_TRIM", "取消校准:"},
    {"Dremol_LABEL_LOWER_VALUE", "下限标定值:"},
    {"Dremol_LABEL_UPPER_VALUE", "上限标定值:"},
    {"Dremol_BUTTON_LOWER_TRIM", "下限校准"},
    {"Dremol_BUTTON_UPPER_TRIM", "上限校准"},
    {"Dremol_LABEL_STATE", "状态:"},
    {"Dremol_LABEL_RAW", "原始值:"},
    {"Dremol_LABEL_STANDARD", "标定值:"},
    {"Dremol_LABEL_TRUE_LEVEL", "校准值:"},
    {"Dremol_LABEL_SHIFT", "迁移值:"},
    {"Dremol_BUTTON_CANCEL_LOWER", "取消下限校准"},
    {"Dremol_BUTTON_CANCEL_UPPER", "取消上限校准"},
    {"Dremol_BUTTON_CANCEL_SHIFT", "取消任意点迁移"},
    {"Dremol_STATE_CALIBRATED", "已校准"},
    {"Dremol_STATE_NOT_CALIBRATED", "未校准"},
    {"Dremol_CAPTION_PROMPT", "提示"},
    {"Dremol_CAPTION_WARNING", "警告"},
    {"Dremol_MSG_NO_LOWER_VALUE", "错误: 请输入下限标定值!"},
    {"Dremol_MSG_CONFIRM_LOWER", "提示: 确定要进行下限校准吗?"},
    {"Dremol_MSG_LOWER_FAILED", "错误: 下限校准失败!"},
    {"Dremol_MSG_NO_UPPER_VALUE", "错误: 请输入上限标定值!"},
    {"Dremol_MSG_CONFIRM_UPPER", "提示: 确定要进行上限校准吗?"},
    {"Dremol_MSG_UPPER_FAILED", "错误: 上限校准失败!"},
    {"Dremol_MSG_NO_SHIFT_VALUE", "错误: 请输入迁移值!"},
    {"Dremol_MSG_CONFIRM_SHIFT", "提示: 确定要进行任意点迁移吗?"},
    {"Dremol_MSG_SHIFT_FAILED", "错误: 任意点迁移失败!"},
    {"Dremol_MSG_CONFIRM_CANCEL_UPPER", "警告: 确定要取消上限校准吗?"},
    {"Dremol_MSG_CANCEL_UPPER_FAILED", "错误: 取消上限校准失败!"},
    {"Dremol_MSG_CONFIRM_CANCEL_LOWER", "警告: 确定要取消下限校准吗?"},
    {"Dremol_MSG_CANCEL_LOWER_FAILED", "错误: 取消下限校准失败!"},
    {"Dremol_MSG_CONFIRM_CANCEL_SHIFT", "警告: 确定要取消迁移吗?"},
    {"Dremol_MSG_CANCEL_SHIFT_FAILED", "错误: 取消迁移失败!"},
    // Temperature calibration page and its capture popups
    {"Dremol_TITLE_TEMP_TRIM", "温度校准:"},
    {"Dremol_HEADING_PT100_TRIM", "Pt100制造商校准:"},
    {"Dremol_HEADING_PT1000_TRIM", "Pt1000制造商校准:"},
    {"Dremol_HEADING_USER_TRIM", "用户校准:"},
    {"Dremol_COLUMN_COLLECTED_OHM", "采集值(ohm)"},
    {"Dremol_COLUMN_STANDARD_OHM", "标定值(ohm)"},
    {"Dremol_COLUMN_COLLECTED_DEGC", "采集值(degC)"},
    {"Dremol_COLUMN_STANDARD_DEGC", "标定值(degC)"},
    {"Dremol_LABEL_LOW_POINT", "低点:"},
    {"Dremol_LABEL_HIGH_POINT", "高点:"},
    {"Dremol_BUTTON_COLLECT_1", "采集1"},
    {"Dremol_BUTTON_COLLECT_2", "采集2"},
    {"Dremol_BUTTON_COLLECT_3", "采集3"},
    {"Dremol_BUTTON_COLLECT_4", "采集4"},
    {"Dremol_BUTTON_COLLECT_5", "采集5"},
    {"Dremol_LABEL_POINT_COUNT", "校准点数:"},
    {"Dremol_BUTTON_CANCEL_USER_TRIM", "取消用户校准"},
    {"Dremol_MSG_CANCEL_USER_TRIM_FAILED", "错误: 取消用户校准失败!"},
    {"Dremol_MSG_USER_TRIM_FAILED", "错误: 用户校准写入失败!"},
    {"Dremol_MSG_PT100_TRIM_FAILED", "错误: Pt100制造商校准写入失败!"},
    {"Dremol_MSG_PT1000_TRIM_FAILED", "错误: Pt1000制造商校准写入失败!"},
    {"Dremol_TITLE_SENSOR_COLLECT", "数据采集"},
    {"Dremol_TITLE_USER_COLLECT", "用户校准数据采集"},
    {"Dremol_GROUP_SENSOR_COLLECT", "传感器数据采集"},
    {"Dremol_GROUP_USER_COLLECT", "用户校准数据采集"},
    {"Dremol_LABEL_SENSOR_VALUE", "传感器值"},
    // Process monitor page
    {"Dremol_TITLE_MONITOR", "过程监控:"},
    {"Dremol_LABEL_MONITOR_PV", "主变量:"},
    {"Dremol_LABEL_MONITOR_CURRENT", "电流值:"},
    {"Dremol_LABEL_MONITOR_PERCENT", "百分比:"},
    {"Dremol_LABEL_MONITOR_SENSOR", "传感器值:"},
    {"Dremol_CHART_CURRENT", "电流值(mA)"},
    // Messages
    {"Dremol_MSG_UNIT_WRITE_FAILED", "错误: 变送器量程单位写入失败!"},
    {"Dremol_MSG_RANGE_WRITE_FAILED", "错误: 变送器量程上下限写入失败!"},
    {"Dremol_MSG_NO_VARIABLE", "错误: 未找到地址%d[0x%04X]的变量定义"},
};

}  // namespace

// Takes a bare file name, which is looked for under Dict/ in the application directory. Any other
// name empties the path, and an empty path makes each lookup answer kMissingText. Call it before
// LoadCaptions, which reads through this path.
void SetDictionaryName(const std::string& name) {
    g_DictPath = plat::IsPlainFileName(name) ? plat::ResolvePath(pcore::GetAppDirectory() + "Dict/" + name) : std::string();
}

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file) {
    // No dictionary is treated like a missing entry, so callers have a single value to test for.
    if (file.empty()) return kMissingText;
    return pcore::ReadIniString(section, key, file, kMissingText);
}

// Reads the text of a key in the dictionary's language. The suffix is added here, so callers pass
// the bare key: in an EN dictionary Dremol_BUTTON_READ is read as Dremol_BUTTON_READ_EN. An absent
// entry comes back as kMissingText, not as an empty string, and the caller has to deal with it.
std::string GetDictText(const std::string& key) {
    // The dictionary names its own language. Trimming and upper-casing let an entry such as " en "
    // count as EN.
    const std::string type = plat::ToUpper(plat::Trim(ReadIniString("TYPE", "LANGUAGE", g_DictPath)));
    // CH and CN both keep this suffix, so a Chinese dictionary uses _CH keys under either name.
    std::string suffix = "_CH";
    if (type == "EN") {
        suffix = "_EN";
    } else if (type != "CH" && type != "CN") {
        // Any other language type is reported in two boxes, the second with the type and path that
        // were found. The lookup then goes on with the _CH keys. Since the type is checked in each
        // call, the boxes come up again with the next text.
        plat::MessageBox(nullptr, "Error: The type of language errors!", "Error", plat::MB_ICONERROR);
        plat::MessageBox(nullptr, plat::SafeFormat("strType = %s， m_LanguagePath=%s", type, g_DictPath), "",
                         plat::MB_OK);
    }
    return ReadIniString("LANGUAGE", key + suffix, g_DictPath);
}

// Has to run again after the dictionary is changed, because the captions are stored and not looked
// up when used.
void LoadCaptions() {
    g_CaptionError = GetDictText("Error");
    g_CaptionWarning = GetDictText("Warning");
    g_CaptionPrompt = GetDictText("Prompt");
}

// Compares the whole text, so a page's string must equal its table entry byte for byte, with the
// same spaces and punctuation: 电流校准 and 电流校准: are two entries with different keys. The first match
// wins, so a text listed twice, such as 用户校准数据采集, gets the key of its first entry.
const char* FixedTextKey(const std::string& chinese) {
    for (const FixedTextEntry& e : kFixedTexts)
        if (chinese == e.chinese) return e.key;
    // An empty string stands for no key, never null, so that FixedText can test the first
    // character directly.
    return "";
}

// Turns a page's Chinese text into the text to show. For 读取 the key is Dremol_BUTTON_READ, and an
// EN dictionary supplies the entry Dremol_BUTTON_READ_EN. The Chinese text serves as the search
// key, so changing the wording in a page means changing kFixedTexts as well.
std::string FixedText(const std::string& chinese) {
    const char* key = FixedTextKey(chinese);
    // A text outside the table is shown as it is, and the dictionary is not read for it.
    if (!*key) return chinese;
    // Without a dictionary entry the text shows as the page gives it.
    std::string text = GetDictText(key);
    return text == kMissingText ? chinese : text;
}

// Hands out the static table itself, not a copy, so the caller must not free it. The count is
// written without a null check and has to be given.
const FixedTextEntry* FixedTexts(size_t* count) {
    *count = std::size(kFixedTexts);
    return kFixedTexts;
}

}  // namespace darvex
