// Every text of the host's own windows fits its control in each language:
// the home pages (connected, so the value lines hold device values), the
// address poll dialog and the three serial settings dialogs.
#include <platform/text.h>

#include <algorithm>

#include "poll_dlg.h"
#include "window_fixture.h"
#include "windows/serial_dialogs.h"

namespace {

using namespace host;

using plat::test::CutTexts;

using hostui::ModeLang;

class TextFit : public hostui::ModeLangTest {
protected:
    // Mode and language are part of the name so that the runs do not overwrite each other's
    // pictures, for example fit_port_ZELT_CN.png.
    std::string Name(const std::string& what) const {
        return plat::test::OutputDir() + "fit_" + what + "_" + GetParam().mode + "_" + GetParam().lang + ".png";
    }
    // Runs the dialog, checks its texts and saves its picture.
    void CheckDialog(plat::Dialog& dlg, const std::string& what) {
        std::vector<std::string> cut;
        // Texts can be measured only while the dialog is on screen, so the handler collects the
        // cut ones and the check follows once the dialog has been cancelled.
        plat::test::HandleNextModal([&](plat::HWND h) {
            cut = CutTexts(h);
            plat::test::SaveScreenshot(h, Name(what));
            plat::EndDialog(h, plat::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_TRUE(cut.empty()) << what << ": " << ::testing::PrintToString(cut);
    }
};

TEST_P(TextFit, HomePageAndItsDialogsShowEveryTextWhole) {
    OpenFrame();
    CConnectionHomePage* page = CMARBOLTView::CurrentHomePage();
    ASSERT_NE(page, nullptr);
    // Long values make the test strict: identity bytes FF FF FF give 16777215, the largest device
    // number three bytes can hold, and 65535 is the largest 16-bit version.
    CMyHartComm& h = Global().hart;
    h.manufacturer = 0x60A7;
    h.deviceType = 0x60A1;
    h.universalRevision = 7;
    h.identityBytes = {0xE0, 0xA1, 0xFF, 0xFF, 0xFF};
    Global().identity = {0x60A7, 0x60A1, 2, 65535, 0, 3};
    // Checked here with the texts of the unconnected page and again below, because showing the
    // connected state replaces the status texts with longer device values.
    EXPECT_TRUE(CutTexts(page->GetSafeHwnd()).empty()) << ::testing::PrintToString(CutTexts(page->GetSafeHwnd()));
    SendViewCommand(kViewShowConnected, 0);
    EXPECT_TRUE(CutTexts(page->GetSafeHwnd()).empty()) << ::testing::PrintToString(CutTexts(page->GetSafeHwnd()));
    plat::test::SaveScreenshot(frame->GetSafeHwnd(), Name("home"));

    const std::string mode = GetParam().mode;
    // Each mode has its own port dialog; the address poll dialog is opened for HART alone.
    if (mode == "HART") {
        CPollDlg poll;
        CheckDialog(poll, "poll");
        CSetComDlg port;
        CheckDialog(port, "port");
    } else if (mode == "ZELT") {
        CSetZELTComDlg port;
        CheckDialog(port, "port");
    } else {
        CSetComPortDlg port;
        CheckDialog(port, "port");
    }
}

// All nine pairs are needed, as a text that fits in one language may be cut in another.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(ModeLang{"HART", "CN"}, ModeLang{"HART", "EN"}, ModeLang{"HART", "RU"},
                                           ModeLang{"ZELT", "CN"}, ModeLang{"ZELT", "EN"}, ModeLang{"ZELT", "RU"},
                                           ModeLang{"RS485", "CN"}, ModeLang{"RS485", "EN"}, ModeLang{"RS485", "RU"}),
                         hostui::ModeLangName);

}  // namespace
