// The installed PraxoP dictionary carries a Chinese, English and Russian
// text for every key the framework looks up itself: the device tree, the
// choice lists and installation options, the error view and the messages.
// A missing text would show the bare key to the engineer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/text.h"
#include "plugincore/enum_tables.h"
#include "plugincore/report/template_normal.h"
#include "plugincore/report/template_v.h"
#include "plugincore/report/template_v3.h"

namespace {

const std::string kDict = std::string(MARBOLT_APP_DIR) + "/Dict/PraxoP.dct";

std::vector<std::string> TreeKeys() {
    std::vector<std::string> keys;
    const int items[8] = {3, 3, 2, 2, 1, 1, 1, 3};
    for (int g = 0; g < 8; ++g) keys.push_back(plat::SafeFormat("TREE_MENU_%d", g));
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < items[g]; ++i) keys.push_back(plat::SafeFormat("TREE_MENU_%d_%d", g, i));
    return keys;
}

std::vector<std::string> FrameworkKeys() {
    std::vector<std::string> keys = {"send_failed", "error", "note", "PAGE_REENTER", "PAGE_ENTRY_FAILED"};
    for (const std::string& key : TreeKeys()) keys.push_back(key);
    for (const pcore::DictEnumList& list : pcore::DictionaryLists())
        for (size_t i = 0; i < list.entries.size(); ++i)
            keys.push_back(plat::SafeFormat(list.keyPattern, static_cast<int>(i)));
    return keys;
}

TEST(PraxoPDictionary, EveryFrameworkKeyInEveryLanguage) {
    const std::vector<std::string> keys = FrameworkKeys();
    ASSERT_EQ(keys.size(), 5u + 24u + 20u + 79u);
    for (const char* language : {"CN", "EN", "RU"})
        for (const std::string& key : keys) {
            const std::string text = plat::IniReadString(kDict, key, language, "", 1024);
            EXPECT_FALSE(text.empty()) << key << " " << language;
        }
}

// Every text of the calibration pages and their popups, the captions and
// the popup title keyed by their Chinese resource texts included, so that
// English and Russian engineers never see a Chinese caption or a bare key.
TEST(PraxoPDictionary, EveryCalibrationKeyInEveryLanguage) {
    const std::vector<std::string> keys = {
    "calibrated", "not_calibrated", "trimed", "trim_state", "err_sel_trim_pts", "err_read_pv_unit_failed",
    "err_trim_unit_not_be_spcl", "err_col_not_complete", "err_coll_press_empty", "err_trim_value_empty",
    "err_trim_value_sort", "err_col_value_sort", "note_trim_data_overwrite", "err_input_trim_dat",
    "err_input_canot_be_tempval", "err_temp_trim_average_dist", "err_trim_file_not_saved", "LINE_DLG_TITLE",
    "LINE_DLG_STATIC_S0", "LINE_DLG_STATIC_S1", "LINE_DLG_STATIC_S2", "LINE_DLG_STATIC_S3",
    "LINE_DLG_STATIC_S4", "LINE_DLG_STATIC_S5", "LINE_DLG_STATIC_S6", "LINE_DLG_STATIC_S7",
    "LINE_DLG_STATIC_S8", "LINE_DLG_STATIC_S9", "LINE_DLG_STATIC_S10", "LINE_DLG_STATIC_S11",
    "LINE_DLG_CHECK_S0", "LINE_DLG_BTN_S0", "LINE_DLG_BTN_S1", "LINE_DLG_BTN_S2", "LINE_DLG_BTN_S3",
    "USERTRIM_DLG_TITLE", "USERTRIM_DLG_STATIC_S0", "USERTRIM_DLG_STATIC_S1", "USERTRIM_DLG_STATIC_S2",
    "USERTRIM_DLG_STATIC_S3", "USERTRIM_DLG_STATIC_S4", "USERTRIM_DLG_STATIC_S5", "USERTRIM_DLG_STATIC_S6",
    "USERTRIM_DLG_STATIC_S7", "USERTRIM_DLG_STATIC_S8", "USERTRIM_DLG_STATIC_S9", "USERTRIM_DLG_STATIC_S10",
    "USERTRIM_DLG_STATIC_S11", "USERTRIM_DLG_BTN_S0", "USERTRIM_DLG_BTN_S1", "USERTRIM_DLG_BTN_S2",
    "USERTRIM_DLG_BTN_S3", "USERTRIM_DLG_BTN_S4", "USERTRIM_DLG_MSG_S0", "USERTRIM_DLG_MSG_S1",
    "USERTRIM_DLG_MSG_S2", "HIGHLOW_DLG_TITLE", "HIGHLOW_DLG_STATIC_S0", "HIGHLOW_DLG_STATIC_S1",
    "HIGHLOW_DLG_STATIC_S2", "HIGHLOW_DLG_STATIC_S3", "HIGHLOW_DLG_STATIC_S4", "HIGHLOW_DLG_STATIC_S5",
    "HIGHLOW_DLG_STATIC_S6", "HIGHLOW_DLG_STATIC_S7", "HIGHLOW_DLG_STATIC_S8", "HIGHLOW_DLG_STATIC_S9",
    "HIGHLOW_DLG_STATIC_S10", "HIGHLOW_DLG_STATIC_S11", "HIGHLOW_DLG_STATIC_S12", "HIGHLOW_DLG_STATIC_S13",
    "HIGHLOW_DLG_STATIC_S14", "HIGHLOW_DLG_STATIC_S15", "HIGHLOW_DLG_BTN_S0", "HIGHLOW_DLG_BTN_S1",
    "HIGHLOW_DLG_BTN_S2", "HIGHLOW_DLG_CHK_S0", "HIGHLOW_DLG_CHK_S1", "HIGHLOW_DLG_CHK_S2",
    "HIGHLOW_DLG_MSG_S0", "HIGHLOW_DLG_MSG_S1", "HIGHLOW_DLG_MSG_S2", "HIGHLOW_DLG_MSG_S3",
    "HIGHLOW_DLG_MSG_S4", "HIGHLOW_DLG_MSG_S5", "HIGHLOW_DLG_MSG_S6", "HIGHLOW_DLG_MSG_S7", "ok", "cancel",
    "错误", "提示", "LINECOL_DLG_TITLE", "LINECOL_DLG_STATIC_S0", "LINECOL_DLG_STATIC_S1", "用户校准---采集",
    "USERCOL_DLG_STATIC_S0", "USERCOL_DLG_STATIC_S1", "read", "write", "send_failed", "error", "note",
    "not_trimed"};
    for (const char* language : {"CN", "EN", "RU"})
        for (const std::string& key : keys)
            EXPECT_FALSE(plat::IniReadString(kDict, key, language, "", 1024).empty()) << key << " " << language;
    EXPECT_EQ(plat::IniReadString(kDict, "错误", "EN"), "Error");
    EXPECT_EQ(plat::IniReadString(kDict, "用户校准---采集", "RU"), "Пользовательская калибровка - сбор");
}

// The inspection report page and its tabs: captions, verdicts, messages.
TEST(PraxoPDictionary, EveryInspectionKeyInEveryLanguage) {
    std::vector<std::string> keys = {"INSPECTION_TITLE", "INSPECTION_TAB_S0", "INSPECTION_MSG_S0", "INSPECTION_MSG_S1",
                                     "INSPECTION_MSG_S8", "INSPECTION_MSG_S9", "INSPECTION_MSG_S10", "INSPECTION_MSG_S12",
                                     "INSPECTION_ERR_TEMPLATE", "INSPECTION_ERR_BOOKMARK", "INSPECTION_ERR_PICTURE",
                                     "INSPECTION_ERR_SAVE", "INSPECTION_CURVE_ERROR_AXIS",
                                     "INSPECTION_CURVE_OUTPUT_AXIS", "save"};
    for (const char* key : {"INSPECTION_TAB_S1", "INSPECTION_TAB_S2", "INSPECTION_TAB_S3"}) keys.push_back(key);
    for (const pcore::TemplateTabForm* form : {&pcore::NormalTabForm(), &pcore::VariantTabForm(pcore::TemplateVariant::V1),
                                               &pcore::VariantTabForm(pcore::TemplateVariant::V2), &pcore::V3TabForm()})
        for (const pcore::TabCaption& c : form->captions) keys.push_back(c.text.value);
    for (const char* language : {"CN", "EN", "RU"})
        for (const std::string& key : keys)
            EXPECT_FALSE(plat::IniReadString(kDict, key, language, "", 1024).empty()) << key << " " << language;
    // The texts used as formats take the one path they are given.
    for (const char* key : {"INSPECTION_MSG_S9", "INSPECTION_MSG_S12", "INSPECTION_ERR_SAVE"})
        for (const char* language : {"CN", "EN", "RU"})
            EXPECT_NE(plat::IniReadString(kDict, key, language, "", 1024).find("%s"), std::string::npos) << key;
}

// Every text of the clone page, its messages among them; the three that
// carry the file path or the two identities keep their conversions.
TEST(PraxoPDictionary, EveryClonePageKeyInEveryLanguage) {
    std::vector<std::string> keys = {"CLONE_DLG_TITLE", "read", "write", "enter_failed", "resend"};
    for (int i = 0; i <= 25; ++i) keys.push_back(plat::SafeFormat("CLONE_DLG_STATIC_S%d", i));
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18})
        keys.push_back(plat::SafeFormat("CLONE_DLG_MSG_S%d", i));
    for (const char* language : {"CN", "EN", "RU"}) {
        for (const std::string& key : keys)
            EXPECT_FALSE(plat::IniReadString(kDict, key, language, "", 1024).empty()) << key << " " << language;
        const auto count = [&](const char* key, const std::string& conversion) {
            const std::string text = plat::IniReadString(kDict, key, language, "", 1024);
            size_t n = 0;
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
                n += text.compare(at, conversion.size(), conversion) == 0;
            return n;
        };
        EXPECT_EQ(count("CLONE_DLG_MSG_S10", "%s"), 1u) << language;
        EXPECT_EQ(count("CLONE_DLG_MSG_S11", "%s"), 1u) << language;
        EXPECT_EQ(count("CLONE_DLG_MSG_S18", "%d"), 6u) << language;
    }
}

// The host fetches only the first 1024 bytes of the tree description, so
// every title must end within them in every language.
TEST(PraxoPDictionary, TreeDescriptionFitsWhatTheHostFetches) {
    for (const char* language : {"CN", "EN", "RU"}) {
        size_t bytes = 18;  // the group count and eight item counts
        for (const std::string& key : TreeKeys())
            bytes += 2 * (plat::Utf8ToUtf16(plat::IniReadString(kDict, key, language, "", 1024)).size() + 1);
        EXPECT_LE(bytes, 1024u) << language;
    }
}

}  // namespace
