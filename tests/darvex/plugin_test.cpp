// The plug-in's boundary against a recording host: its dictionary layout,
// the installed dictionaries and link section, the probe, the tree block,
// the page slots, the progress bar and the codes it does not serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "darvex/config_pages.h"
#include "darvex/dictionary.h"
#include "darvex/page.h"
#include "darvex/plugin.h"
#include "darvex/registers.h"
#include "darvex/tables.h"
#include "plugin_fixture.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace {

namespace fs = std::filesystem;
using namespace darvex;
using darvextest::FakeHost;

// Tests the plug-in from its texts to its entry point: the dictionary lookup on a temporary file,
// the installed dictionaries and link section as they lie in the program folder, the length
// conversions, and the codes of DLLFuncControl against the recording host. Boundary tests that
// need pages or texts call Init first, while the probe and progress tests work without it. HasCjk
// finds Chinese characters, Chinese punctuation and full-width forms, so that an untranslated
// English text is caught.
bool HasCjk(const std::string& text) {
    for (char16_t u : plat::Utf8ToUtf16(text))
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    return false;
}

std::string AppDir() { return std::string(MARBOLT_APP_DIR) + "/"; }

// One lookup: the LANGUAGE type written to the file, the key asked for, the text expected and the
// number of message boxes raised on the way.
struct DictCase {
    const char* type;
    const char* key;
    const char* text;
    size_t boxes;
};

class DictionaryLayout : public ::testing::TestWithParam<DictCase> {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        // The process id keeps test processes running side by side from sharing one file.
        path_ = (fs::temp_directory_path() / ("darvex_dict_" + std::to_string(::getpid()) + ".dct")).string();
        // The lookup adds _CH or _EN to the key, so K has a text for each. The doubled backslash
        // puts a backslash and an n into the file, which the lookup must turn into a line break.
        // The stream is a temporary, so the file is written and closed before the test reads it.
        std::ofstream(path_) << "[TYPE]\nLANGUAGE=" << GetParam().type
                             << "\n[LANGUAGE]\nK_CH=中文\nK_EN=English\nLINES_EN=one\\ntwo\n";
        // The lookup reads the file named here; TearDown clears the path again, so later tests do
        // not look for the removed file.
        g_DictPath = path_;
    }
    void TearDown() override {
        fs::remove(path_);
        g_DictPath.clear();
    }
    std::string path_;
};

TEST_P(DictionaryLayout, TheFilesLanguageTypeChoosesTheTexts) {
    const DictCase& c = GetParam();
    // The answers are queued beforehand because the boxes open inside GetDictText.
    for (size_t i = 0; i < c.boxes; ++i) plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(GetDictText(c.key), c.text);
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes) {
        EXPECT_EQ(boxes[0].text, "Error: The type of language errors!");
        EXPECT_NE(boxes[1].text.find(path_), std::string::npos);
    }
}

// The type is matched without regard to case or outer blanks, and both CN and CH choose the
// Chinese text. A missing key gives "0.000" without a box. The unknown type RU raises two boxes
// and falls back to Chinese.
INSTANTIATE_TEST_SUITE_P(Types, DictionaryLayout,
                         ::testing::Values(DictCase{"EN", "K", "English", 0}, DictCase{" cn ", "K", "中文", 0},
                                           DictCase{"CH", "K", "中文", 0}, DictCase{"en", "LINES", "one\ntwo", 0},
                                           DictCase{"EN", "NONE", "0.000", 0}, DictCase{"RU", "K", "中文", 2}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(InstalledDictionaries, EveryTextInBothLanguagesAndTheLinkSectionNamesThem) {
    const std::string cn = AppDir() + "Dict/Darvex_CN.dct", en = AppDir() + "Dict/Darvex_EN.dct";
    EXPECT_EQ(plat::IniReadString(cn, "TYPE", "LANGUAGE"), "CN");
    EXPECT_EQ(plat::IniReadString(en, "TYPE", "LANGUAGE"), "EN");
    std::vector<std::string> keys = {"Error", "Warning", "Prompt", "Dremol_CONFIG_S0", "Dremol_CONFIG_S1",
                                     "Dremol_CONFIG_S2", "Dremol_CONFIG_S3", "Dremol_CONFIG_S4", "Dremol_CONFIG_S5",
                                     "Dremol_CONFIG_S6", "Dremol_CONFIG_S7", "Dremol_CONFIG_S13"};
    size_t count = 0;
    const FixedTextEntry* fixed = FixedTexts(&count);
    for (size_t i = 0; i < count; ++i) {
        keys.push_back(fixed[i].key);
        // The fixed texts also carry their Chinese in the code, and the Chinese dictionary must
        // match it exactly.
        EXPECT_EQ(plat::IniReadString(cn, "LANGUAGE", std::string(fixed[i].key) + "_CH"), fixed[i].chinese);
    }
    // Each file must hold both languages for every key, since the type line, not the file's name,
    // picks the suffix.
    for (const std::string& file : {cn, en})
        for (const std::string& key : keys) {
            const std::string ch = plat::IniReadString(file, "LANGUAGE", key + "_CH");
            const std::string english = plat::IniReadString(file, "LANGUAGE", key + "_EN");
            EXPECT_FALSE(ch.empty()) << file << " " << key;
            EXPECT_FALSE(english.empty()) << file << " " << key;
            EXPECT_FALSE(HasCjk(english)) << file << " " << key << ": " << english;
        }
    const std::string link = AppDir() + "Driver/00000002/device.link";
    EXPECT_EQ(plat::IniReadString(link, "4458-0001-0102", "NAME"), "Darvex");
    EXPECT_EQ(plat::IniReadString(link, "4458-0001-0102", "EN-DLL"), "Darvex.so");
    EXPECT_EQ(plat::IniReadString(link, "4458-0001-0102", "CN-DICT"), "Darvex_CN.dct");
    EXPECT_EQ(plat::IniReadString(link, "4458-0001-0102", "EN-DICT"), "Darvex_EN.dct");
    // RU is given the English file, whose type is EN; the lookup itself does not know a type RU.
    EXPECT_EQ(plat::IniReadString(link, "4458-0001-0102", "RU-DICT"), "Darvex_EN.dct");
}

TEST(Units, LengthsConvertThroughMillimetres) {
    struct Case {
        int32_t unit;
        float value, millimetres;
    };
    // Unit 32 leaves the value as it is, just like 49. Only the low 16 bits of the unit count, so
    // 0x10000 + 45 converts like 45 and 1.0 gives 1000. Each row is checked in both directions.
    for (const Case& c : {Case{44, 1.0f, 304.8f}, Case{45, 2.5f, 2500.0f}, Case{47, 10.0f, 254.0f},
                          Case{48, 3.0f, 30.0f}, Case{49, 7.5f, 7.5f}, Case{32, 20.0f, 20.0f},
                          Case{0x10000 + 45, 1.0f, 1000.0f}}) {
        EXPECT_FLOAT_EQ(LengthToMillimetres(c.unit, c.value), c.millimetres) << c.unit;
        EXPECT_FLOAT_EQ(MillimetresToLength(c.unit, c.millimetres), c.value) << c.unit;
    }
    // cm typed as 0 to 5, then inch chosen.
    EXPECT_NEAR(MillimetresToLength(47, LengthToMillimetres(48, 5.0f)), 1.9685f, 1e-4);
}

using Boundary = darvextest::PluginTest;

// Builds the expected tree block: eight fixed header bytes, then each text in UTF-16 with the low
// byte first, closed by a zero unit.
std::vector<uint8_t> TreeBlock(std::initializer_list<const char*> texts) {
    std::vector<uint8_t> b = {3, 0, 2, 0, 2, 0, 1, 0};
    for (const char* t : texts) {
        for (char16_t u : plat::Utf8ToUtf16(t)) {
            b.push_back(static_cast<uint8_t>(u));
            b.push_back(static_cast<uint8_t>(u >> 8));
        }
        b.push_back(0);
        b.push_back(0);
    }
    return b;
}

TEST_F(Boundary, TreeBlockInEitherLanguage) {
    ASSERT_EQ(Init("Darvex_CN.dct"), 1);
    const auto golden =
        TreeBlock({"传感器配置", "仪表校准", "过程监控", "仪表类型", "组态配置", "仪表校准", "电流校准", "过程监控"});
    const std::vector<uint8_t> tree = Tree();
    ASSERT_EQ(std::vector<uint8_t>(tree.begin(), tree.begin() + golden.size()), golden);
    // The rest of the 2048 bytes copied is the cleared buffer; the host's
    // buffer beyond them is left alone.
    EXPECT_TRUE(std::all_of(tree.begin() + golden.size(), tree.begin() + 2048, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(tree.begin() + 2048, tree.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_EQ(g_CaptionError, "错误");

    // The pages of the first start are closed before the second Init, which must replace the texts
    // already loaded, the caption included.
    DLLFuncControl(0, marbolt::PluginCloseAllPages, nullptr, 0, nullptr, 0, nullptr);
    ASSERT_EQ(Init("Darvex_EN.dct"), 1);
    const std::vector<uint8_t> english = Tree();
    EXPECT_EQ(std::vector<uint8_t>(english.begin(), english.begin() + 8), std::vector<uint8_t>(golden.begin(), golden.begin() + 8));
    const auto words = TreeBlock({"Sensor configuration", "Meter calibration", "Process monitor", "Meter type",
                                  "Configuration", "Meter calibration", "Current calibration", "Process monitor"});
    EXPECT_EQ(std::vector<uint8_t>(english.begin(), english.begin() + words.size()), words);
    EXPECT_EQ(g_CaptionError, "Error");
}

TEST_F(Boundary, ShortCopiesAndCodesItDoesNotServe) {
    ASSERT_EQ(Init("Darvex_CN.dct"), 1);
    std::vector<uint8_t> small(200, 0xEE);
    // Only 100 bytes are offered of a 200-byte buffer. The Chinese block takes 90 bytes, 8 of
    // header and 82 of text, so byte 99 comes from the cleared rest and byte 100 must keep its
    // 0xEE.
    EXPECT_EQ(DLLFuncControl(0, marbolt::PluginGetTreeMenu, small.data(), 100, nullptr, 0, nullptr), 1);
    EXPECT_EQ(small[0], 3);
    EXPECT_EQ(small[99], 0);
    EXPECT_EQ(small[100], 0xEE);
    for (int32_t code : {136, 145, 147, 160, 163, 999})
        EXPECT_EQ(DLLFuncControl(0, code, small.data(), 4, small.data(), 4, nullptr), 0) << code;
}

TEST_F(Boundary, ProbeFailureCreatesNothing) {
    host.Fail();
    EXPECT_EQ(DLLFuncControl(0, marbolt::PluginProbe, nullptr, 0, nullptr, 0, nullptr), 0);
    const auto reads = host.Of(marbolt::HostModbusRead);
    // A failed read is not repeated: one request, then the probe answers 0. Its eight bytes cover
    // 0x202C to 0x202F and so include the meter type at 0x202D.
    ASSERT_EQ(reads.size(), 1u);
    marbolt::ModbusReadRequest rq;
    std::memcpy(&rq, reads[0].in.data(), sizeof rq);
    EXPECT_EQ(rq.startRegister, 0x202C);
    EXPECT_EQ(rq.byteCount, 8);
}

TEST_F(Boundary, TheMeterTypeSwitchesTheConfigurationAndCalibrationSlots) {
    ASSERT_EQ(Init("Darvex_EN.dct"), 1);
    const auto show = [](int group, int item) {
        marbolt::PageAddress a{group, item};
        return DLLFuncControl(0, marbolt::PluginShowPage, &a, 8, nullptr, 0, nullptr);
    };
    EXPECT_EQ(show(0, 1), 1);
    EXPECT_NE(dynamic_cast<CLevelConfigDlg*>(PageAt({0, 1})), nullptr);
    // Only the record changes here; the next show request chooses the pages from it.
    Var(0x202D).value = 1;
    EXPECT_EQ(show(0, 1), 1);
    EXPECT_NE(dynamic_cast<CTempConfigDlg*>(PageAt({0, 1})), nullptr);
    // Showing slot {0, 1} has also switched the calibration page in slot {1, 0}, so both follow
    // the meter type together.
    EXPECT_EQ(plat::GetWindowText(PageAt({1, 0})->GetDlgItem(kIdTitle)), "Temperature calibration:");
    Var(0x202D).value = 0x10000;  // only the low 16 bits count
    // This time the calibration slot is shown and the configuration slot is checked: a show
    // request for either one switches both.
    EXPECT_EQ(show(1, 0), 1);
    EXPECT_NE(dynamic_cast<CLevelConfigDlg*>(PageAt({0, 1})), nullptr);
    // Empty slots and addresses outside the table.
    EXPECT_EQ(show(2, 1), 0);
    EXPECT_EQ(show(16, 0), 0);
    marbolt::PageAddress empty{3, 0};
    EXPECT_EQ(DLLFuncControl(0, marbolt::PluginIsPageVisible, &empty, 8, nullptr, 0, nullptr), 0);
    // Entering an empty slot still answers 1, while showing it or asking whether it is visible
    // answers 0.
    EXPECT_EQ(DLLFuncControl(0, marbolt::PluginEnterPage, &empty, 8, nullptr, 0, nullptr), 1);
}

TEST_F(Boundary, ProgressBarCountsItsSteps) {
    StartProgressBar(1);
    EXPECT_EQ(host.total, 1);
    EXPECT_EQ(host.Of(marbolt::HostStartProgress).back().inLen, 4);  // the host checks it
    // A bar started for 1 ends with its first step, and the step after that answers 0 because no
    // bar is active.
    EXPECT_EQ(StepProgressBar(), 1);
    EXPECT_EQ(host.step, 0);  // advanced, then emptied
    EXPECT_EQ(g_ProgressActive, 0);
    EXPECT_EQ(StepProgressBar(), 0);

    StartProgressBar(8);
    // The total is one less than the count asked for but at least 1: 8 gives 7, while 1 and 0 both
    // give 1.
    EXPECT_EQ(host.total, 7);
    for (int i = 1; i <= 7; ++i) {
        StepProgressBar();
        EXPECT_EQ(host.step, i);
    }
    // Seven steps fill the bar but do not end it; it stays full and active until the next step.
    EXPECT_EQ(g_ProgressActive, 1);
    StepProgressBar();  // the eighth finds it full
    EXPECT_EQ(host.step, 0);
    EXPECT_EQ(g_ProgressActive, 0);

    StartProgressBar(0);
    EXPECT_EQ(host.total, 1);
    // Drops the calls made by the start, so the last check sees only what FinishProgressBar sends.
    host.calls.clear();
    FinishProgressBar();  // nothing stepped: the bar ends as it is
    EXPECT_EQ(g_ProgressActive, 0);
    EXPECT_TRUE(host.Of(marbolt::HostSetProgressStep).empty());
}

}  // namespace
