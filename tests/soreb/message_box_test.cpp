// The float transmitter's message boxes in the plug-in's own module: the
// HART error line from "hart.dct" (a missing text shows its key), the
// message box 12051 with that line under the message, and the service
// password prompt 12060.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "marbolt/plugin_abi.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/host_link.h"
#include "plugincore/plugin_interface.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_pages.h"

namespace fs = std::filesystem;

namespace {

// The response code that Host hands out as the last reply. Each test that checks the error line
// sets it first.
uint8_t g_ErrorCode = 0;

int32_t Host(int32_t, int32_t code, void*, int32_t, void* out, int32_t outMax, int32_t*) {
    // Only a request for the last reply fills the buffer, with one byte, and only if there is room
    // for it. Other codes also return 1 but leave the buffer untouched.
    if (code == marbolt::HostGetLastReply && out && outMax >= 1) {
        static_cast<uint8_t*>(out)[0] = g_ErrorCode;
        return 1;
    }
    return 1;
}

class SorebBoxes : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        // A folder of the test's own: the tests may run side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name contains a slash, as in TheHartErrorLine/0. It becomes
        // TheHartErrorLine_0, so that the folder stays a single level.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::path(plat::test::OutputDir()) / "soreb_boxes" / name;
        // Starts from fresh copies, because TheHartErrorLine overwrites its hart.dct and a rerun
        // would otherwise find the cut-down file.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        for (const char* dict : {"Dict/Soreb_UNICODE.dct", "Dict/hart.dct"})
            fs::copy_file(fs::path(MARBOLT_APP_DIR) / dict, dir_ / dict);
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << GetParam()
                                           << "\n[Soreb_UNICODE_CONFIG]\nSERVICE_PASSWORD=VELKAN\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 800, 600, nullptr, 0);
        pcore::g_HostCallback = Host;
        marbolt::PluginInitBlock b{};
        b.hostWindow = view_;
        const std::u16string dictName = u"Soreb_UNICODE";
        // Copies the characters without a terminator; the value-initialised block supplies the
        // zero after them.
        std::copy(dictName.begin(), dictName.end(), b.dictName);
        ASSERT_EQ(pcore::InitPlugin(b), 1);
    }
    void TearDown() override {
        pcore::CloseAllPages();
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
        pcore::g_HostCallback = nullptr;
    }
    // The expected text, read straight from this test's own copy of the dictionary: the text's key
    // is the ini section and the language is the entry in it.
    std::string Hart(const std::string& key) {
        return plat::IniReadString((dir_ / "Dict/hart.dct").string(), key, GetParam());
    }
    // Photographs the next modal dialog and closes it with the button.
    std::thread ShootModal(const std::string& name, int button, std::function<void(plat::HWND)> act = {}) {
        // Start this before opening the dialog, since the modal call blocks the test's thread
        // until the button is clicked. The arguments are captured by copy because the thread
        // outlives this call. If no dialog appears in time, it ends without clicking.
        return std::thread([name, button, act] {
            plat::HWND box = nullptr;
            plat::test::WaitFor([&] { return (box = plat::test::OpenModal()) != nullptr; }, 20000);
            if (!box) return;
            // Runs while the box is still open, as its controls can't be read after the click.
            if (act) act(box);
            plat::test::Settle(200);
            plat::test::SaveScreenshot(box, plat::test::OutputDir() + name);
            plat::test::Click(plat::GetDlgItem(box, button));
        });
    }

    fs::path dir_;
    plat::HWND view_ = nullptr;
};

TEST_P(SorebBoxes, TheHartErrorLine) {
    struct Case {
        uint8_t code;
        const char* key;
    };
    // Codes 36 and 0 share one key, so the fallback text is checked with a nonzero code and with
    // zero.
    for (const Case& c : {Case{33, "busy"}, Case{36, "comm_state_error"}, Case{0, "comm_state_error"},
                          Case{8, "no_response"}, Case{23, "in_write_protect_mode"}}) {
        g_ErrorCode = c.code;
        EXPECT_EQ(pcore2::GetLastHartErrorText(), Hart(c.key)) << int(c.code);
    }
    // Without a text in hart.dct the line is the key.
    std::ofstream(dir_ / "Dict/hart.dct") << "[busy]\nXX=x\n";
    // Code 8 gave its dictionary text in the loop above, so the key is expected here only because
    // the text is looked up again after the file changed.
    g_ErrorCode = 8;
    EXPECT_EQ(pcore2::GetLastHartErrorText(), "no_response");
}

TEST_P(SorebBoxes, TheMessageBoxShowsTheErrorUnderTheMessage) {
    g_ErrorCode = 8;
    std::string detail, ok;
    std::thread t = ShootModal("soreb_message_box_" + GetParam() + ".png", 2016, [&](plat::HWND box) {
        detail = plat::GetDlgItemText(box, 12068);
        ok = plat::GetDlgItemText(box, 2016);
        EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(box, 12068)));
        EXPECT_TRUE(plat::GetDlgItem(box, 12052));
        EXPECT_FALSE(plat::GetDlgItemText(box, 12054).empty());
    });
    pcore2::DictMessageBoxWithDetail("send_failed", "error", view_, plat::MB_OK);
    // The thread writes detail and ok through references, so they may be read only after the join.
    t.join();
    EXPECT_EQ(detail, Hart("no_response"));
    EXPECT_EQ(ok, plat::IniReadString((dir_ / "Dict/Soreb_UNICODE.dct").string(), "ok", GetParam()));
    ASSERT_EQ(plat::test::ModalDialogs().size(), 1u);
    EXPECT_EQ(plat::test::ModalDialogs()[0].templateId, 12051);
}

TEST_P(SorebBoxes, ThePasswordPrompt) {
    // Types the configured password but leaves through button 19044, so the result is IDCANCEL
    // even with the right text entered.
    std::thread t = ShootModal("soreb_password_dialog_" + GetParam() + ".png", 19044, [](plat::HWND prompt) {
        plat::test::TypeText(plat::GetDlgItem(prompt, 15004), "VELKAN");
    });
    pcore2::CPasswordDlg prompt("Soreb_UNICODE_CONFIG", 12060);
    EXPECT_EQ(prompt.DoModal(view_), plat::IDCANCEL);
    t.join();
    EXPECT_EQ(plat::test::ModalDialogs().back().templateId, 12060);
}

// The parameter is both the language written to config.ini and the entry read from the
// dictionaries. It is also part of the screenshot names, so the two runs keep separate pictures.
INSTANTIATE_TEST_SUITE_P(Languages, SorebBoxes, ::testing::Values("CN", "EN"));

}  // namespace
