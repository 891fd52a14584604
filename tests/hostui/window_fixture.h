// The host's real frame, view, pane and pages in the test process, on a
// program folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <platform/ui.h>
#include <platform/ui_test.h>

#include <memory>

#include "../host/host_fixture.h"
#include "host_dict.h"
#include "host_resources.h"
#include "my_global.h"
#include "plugin_loader.h"
#include "windows/device_pane.h"
#include "windows/home_pages.h"
#include "windows/window_resources.h"
#include "windows/main_frame.h"
#include "windows/windows_ui.h"

namespace hostui {

// Owns the program folder, the user interface object and the frame for one test. SetUp prepares
// the global state without opening a window, and TearDown undoes it so that the next test starts
// disconnected.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(const std::string& mode = "HART", const std::string& lang = "EN") : folder(mode, lang) {}

    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        host::SetUi(&ui);
        hosttest::ResetMasterSettings();
        ASSERT_TRUE(host::Global().Init(folder.Dir()));
        host::RegisterHostResources(std::string(MARBOLT_APP_DIR) + "/Res/");
    }
    // Kept apart from SetUp so that a test can first change the files or run Init again.
    void OpenFrame() {
        frame = std::make_unique<host::CMainFrame>();
        ASSERT_TRUE(frame->Create());
        frame->InitialUpdate();
        frame->ShowWindow(plat::SW_SHOW);
        plat::test::Settle();
    }
    void TearDown() override {
        if (frame) {
            // Disconnecting comes while the frame's window still exists; the window is then
            // destroyed before the object that owns it.
            host::DisconnectAll();
            frame->DestroyWindow();
            frame.reset();
        }
        host::Global().serialPort.Close();
        host::Global().connected = 0;
        plat::test::ClearRecords();
        // The global pointer refers to a member of this fixture and would dangle once the test
        // object is gone.
        host::SetUi(nullptr);
    }

    // The cast is right only for the page built in HART mode; before that page exists the result
    // is null.
    host::CHomeHartDlg* HartPage() { return static_cast<host::CHomeHartDlg*>(host::Global().hartHomePage); }
    plat::LRESULT FrameSend(plat::UINT msg, plat::WPARAM w = 0, plat::LPARAM l = 0) {
        return plat::SendMessage(frame->GetSafeHwnd(), msg, w, l);
    }

    hosttest::ProgramFolder folder;
    host::WindowsUi ui;
    std::unique_ptr<host::CMainFrame> frame;
};

// The same test for a mode and language each.
struct ModeLang {
    const char* mode;
    const char* lang;
};

class ModeLangTest : public WindowTest, public ::testing::WithParamInterface<ModeLang> {
protected:
    // GetParam can be used before the base is built, because gtest keeps the parameter in a static
    // member set before it creates the test.
    ModeLangTest() : WindowTest(GetParam().mode, GetParam().lang) {}
};

// gtest accepts only letters, digits and underscores in these names and wants each one unique, as
// in HART_EN.
inline std::string ModeLangName(const ::testing::TestParamInfo<ModeLang>& info) {
    return std::string(info.param.mode) + "_" + info.param.lang;
}

}  // namespace hostui
