// Start-up configuration: mode, captions, INI routines and the dictionary.
#include <gtest/gtest.h>

#include "host_config.h"
#include "host_dict.h"
#include "host_fixture.h"

using namespace hosttest;
using host::Global;

namespace {

// Init reports the missing file through the installed windows, so SetUi has to come before it. The
// failure gives a single error box with an empty caption.
TEST(HostStart, MissingDictionaryStopsTheStartWithItsMessage) {
    ProgramFolder folder;
    std::filesystem::remove(folder.Dir() + "Dict/hart.dct");
    RecordingUi ui;
    host::SetUi(&ui);
    EXPECT_FALSE(Global().Init(folder.Dir()));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error: Cannot find hart.dct file.");
    EXPECT_EQ(ui.boxes[0].caption, "");
    EXPECT_EQ(ui.boxes[0].style, plat::MB_ICONERROR);
    // The recording windows are a local object, so the host must let go of the pointer before they
    // are destroyed.
    host::SetUi(nullptr);
}

TEST(HostStart, LowerCaseModeIsUpperCasedAndPathsFollowTheFolder) {
    // Both settings are given untidily on purpose: the mode in lower case, the language in lower
    // case with spaces around it. The host must end up with "ZELT" and "RU".
    ProgramFolder folder("zelt", " ru ");
    host::SetUi(nullptr);
    ASSERT_TRUE(Global().Init(folder.Dir()));
    auto& g = Global();
    EXPECT_EQ(g.mode, "ZELT");
    EXPECT_EQ(g.GetConfigIniPath(), folder.Dir() + "config.ini");
    EXPECT_EQ(g.GetComIniPath(), folder.Dir() + "com.ini");
    EXPECT_EQ(g.hartLinkFile, folder.Dir() + "Driver\\00000001\\Device.link");
    EXPECT_EQ(host::Dictionary().LanguageCode(), "RU");
    EXPECT_EQ(host::Dictionary().LanguageIndex(), 2);
    EXPECT_EQ(host::GetDictText("cancel"), "Отмена");
    // An unknown key gives an empty text, not the key itself.
    EXPECT_EQ(host::GetDictText("no_such_key"), "");
}

TEST(HostStart, CaptionByModeWithFallbackAndLineBreaks) {
    ProgramFolder folder("RS485");
    // The file is written as Config.ini and config.ini is removed, so Init has to find it whatever
    // the case of its name. The "\\n" puts a backslash and an n into the file, which the caption
    // turns into a real line break.
    folder.Write("Config.ini", "[TRANSMITTER]\nTYPE=RS485\n[LANGUAGE]\nKEY=EN\n[TITLE]\nEN=Hart\\nTool\n"
                               "[ZELT_TITLE]\nEN=Zelt\n[MAIN_TITLE]\nEN=Main\n");
    std::filesystem::remove(folder.Dir() + "config.ini");
    ASSERT_TRUE(Global().Init(folder.Dir()));
    EXPECT_EQ(host::WindowTitleForMode("HART"), "Hart\nTool");
    EXPECT_EQ(host::WindowTitleForMode("ZELT"), "Zelt");
    EXPECT_EQ(host::WindowTitleForMode("RS485"), "QORVAT-Tool V1.0.0");  // empty section
    // The mode is compared with its case: "hart" is not "HART" and so takes the [MAIN_TITLE] text.
    EXPECT_EQ(host::WindowTitleForMode("hart"), "Main");                 // any other mode
    // The document title comes from [TITLE] even though the mode is RS485.
    EXPECT_EQ(host::DocumentTitle(), "Hart\nTool");
    RecordingUi ui;
    host::SetUi(&ui);
    host::SetTitleSuffix(" - [ Model: X ]");
    EXPECT_EQ(ui.MainWindowText(), "QORVAT-Tool V1.0.0 - [ Model: X ]");
    // The suffix is added to the plain caption on each call, so a new one replaces the last and an
    // empty one restores the caption.
    host::SetTitleSuffix("");
    EXPECT_EQ(ui.MainWindowText(), "QORVAT-Tool V1.0.0");
    host::SetUi(nullptr);
}

TEST(HostStart, IniRoutines) {
    ProgramFolder folder;
    const std::string f = folder.Dir() + "x.ini";
    // The file does not exist yet; reading from it gives an empty string, and the write below
    // creates it.
    EXPECT_EQ(host::ReadIniString("A", "B", f), "");
    EXPECT_TRUE(host::WriteIniString("A", "B", f, "12abc"));
    // Section and key names are matched without regard to case.
    EXPECT_EQ(host::ReadIniString("a", "b", f), "12abc");
    // Conversion stops at the first character that is not a digit, so "12abc" gives 12.
    EXPECT_EQ(host::StringToInt(host::ReadIniString("A", "B", f)), 12);
    EXPECT_EQ(host::StringToInt(""), 0);
    EXPECT_EQ(host::StringToInt("-7"), -7);
}

// Every key the host uses has a text in each of the three languages.
TEST(HostDictionaryData, EveryHostKeyInEveryLanguage) {
    const char* keys[] = {
        "com", "hart_dev", "zelt_dev", "rs485_dev", "POLL_STATIC_S0", "POLL_STATIC_S1", "POLL_STATIC_S2",
        "POLL_BUTTON_S0", "POLL_BUTTON_S1", "POLL_BUTTON_S2", "POLL_DLG_TITLE", "POLL_MSG_S0", "POLL_MSG_S1",
        "address", "poll", "stop", "cancel", "error", "note", "note_program_is_runing", "com_port",
        "note_com_setting", "format_com_setting1", "succ_com_reconnect", "err_com_reconnect",
        "format_con_remove", "format_com", "format_com_setting", "format_err_open_com", "connected", "ok",
        "none", "odd", "even", "COMSET_DLG_TITLE", "COMSET_DLG_S1", "HD_BUTTON_S0", "HD_BUTTON_S1",
        "HD_BUTTON_S2", "HD_BUTTON_S5", "HD_STATIC_S0", "HD_STATIC_S1", "HD_STATIC_S2", "HD_STATIC_S3",
        "HD_STATIC_S4", "HD_STATIC_S5", "HD_STATIC_S6", "HD_STATIC_S7", "HD_STATIC_S8", "HD_STATIC_S12",
        "HD_STATIC_S13", "连接", "设置", "主页"};
    // Reads the installed dictionary directly, so no Init is needed. A missing key also reads as
    // empty, so the one check finds both missing and blank texts.
    const std::string dict = std::string(MARBOLT_APP_DIR) + "/Dict/hart.dct";
    for (const char* k : keys)
        for (const char* lang : {"CN", "EN", "RU"})
            EXPECT_FALSE(host::ReadIniString(k, lang, dict).empty()) << k << " " << lang;
}

}  // namespace
