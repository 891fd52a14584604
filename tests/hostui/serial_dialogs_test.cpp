// The serial settings dialogs: which ports they offer, which entries they
// select, what OK opens and stores.
#include <platform/ini.h>
#include <pty.h>
#include <unistd.h>

#include "window_fixture.h"
#include "windows/serial_dialogs.h"

namespace {

using namespace host;
using hostui::WindowTest;

// Three pseudo-terminals as COM1 (held by another program), COM3 (free) and
// COM4 (configured, held by this program).
class SerialDialogs : public WindowTest {
protected:
    // comports.ini maps each COM number to the slave side of one pseudo-terminal, so the dialogs
    // work on ports the test controls; COM2 is left out. Both files are written after the base
    // SetUp has run Init, so the tests need them read later than that, when a port is listed or
    // opened.
    void SetUp() override {
        WindowTest::SetUp();
        for (auto& p : ptys) ASSERT_EQ(openpty(&p.master, &p.slave, p.name, nullptr, nullptr), 0);
        folder.Write("comports.ini", std::string("[PORTS]\nCOM1=") + ptys[0].name + "\nCOM3=" + ptys[1].name +
                                         "\nCOM4=" + ptys[2].name + "\n");
        folder.Write("com.ini", "[COM]\nPORT=4\nBAND=9600\nDATA=8\nPARITY=0\nSTOPBIT=0\n");
        // Opening COM1 through a second port object makes it busy for the dialogs, just as another
        // program would.
        ASSERT_TRUE(other.Open(1));
    }
    // Ports are closed before the pseudo-terminals under them: first the test's own, then the
    // global one in the base TearDown, and the descriptors last.
    void TearDown() override {
        other.Close();
        WindowTest::TearDown();
        for (auto& p : ptys) {
            close(p.master);
            close(p.slave);
        }
    }
    // Works only while the dialog is up, so it is called from inside the modal handlers.
    std::vector<std::string> Entries(plat::HWND dlg) {
        std::vector<std::string> out;
        plat::HWND list = plat::GetDlgItem(dlg, 1000);
        for (int i = 0; i < plat::ComboGetCount(list); ++i) out.push_back(plat::ComboGetLBText(list, i));
        return out;
    }
    std::string ComIni(const char* key) { return plat::IniReadString(Global().GetComIniPath(), "COM", key); }

    struct Pty {
        // TearDown also runs when SetUp stopped at a failed openpty; close(-1) then just returns
        // an error instead of closing some other descriptor.
        int master = -1, slave = -1;
        // openpty writes the slave's path here without being told the size, so the buffer must be
        // long enough for any such path.
        char name[128] = {};
    } ptys[3];
    plat::SerialPort other;
};

TEST_F(SerialDialogs, OfferFreePortsAndTheHeldConfiguredOneSelected) {
    // Holds the configured port as a running connection would. COM4 must then be offered although
    // it is in use, while COM1, in use elsewhere, must not.
    ASSERT_TRUE(Global().serialPort.Open(4, 1200, 8, 0, 1));
    std::vector<std::string> entries;
    std::string selected;
    // The handler is set before DoModal, which does not return until the dialog ends. It copies
    // what it needs into locals, because the controls are gone afterwards.
    plat::test::HandleNextModal([&](plat::HWND dlg) {
        entries = Entries(dlg);
        plat::HWND list = plat::GetDlgItem(dlg, 1000);
        selected = plat::ComboGetLBText(list, plat::ComboGetCurSel(list));
        plat::EndDialog(dlg, plat::IDCANCEL);
    });
    CSetComDlg dlg;
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(entries, (std::vector<std::string>{"COM3", "COM4"}));
    EXPECT_EQ(selected, "COM4");
    EXPECT_TRUE(Global().serialPort.IsOpen());  // cancel changes nothing
}

TEST_F(SerialDialogs, FreeConfiguredPortIsListedButNotSelected) {
    // Starts at 0, a valid index, so the -1 expected below can only come from the handler.
    int sel = 0;
    plat::test::HandleNextModal([&](plat::HWND dlg) {
        sel = plat::ComboGetCurSel(plat::GetDlgItem(dlg, 1000));
        plat::EndDialog(dlg, plat::IDCANCEL);
    });
    CSetZELTComDlg dlg;
    dlg.DoModal();
    // Here nothing holds COM4. The selection marks the port this program has open, not merely the
    // one named in com.ini.
    EXPECT_EQ(sel, -1);
}

TEST_F(SerialDialogs, PortOnlyOkOpensWithHartSettingsAndStoresThePortOnly) {
    plat::test::HandleNextModal([&](plat::HWND dlg) {
        plat::test::SelectText(plat::GetDlgItem(dlg, 1000), "COM3");
        plat::test::Click(plat::GetDlgItem(dlg, 1001));
    });
    CSetComDlg dlg;
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(ComIni("PORT"), "3");
    // com.ini keeps its 9600 while the port itself runs at 1200 with parity code 1: this dialog
    // neither uses nor overwrites the stored line settings.
    EXPECT_EQ(ComIni("BAND"), "9600");
    EXPECT_EQ(Global().serialPort.PortNumber(), 3);
    EXPECT_EQ(Global().serialPort.Baud(), 1200);
    EXPECT_EQ(Global().serialPort.ParityCode(), 1);
}

TEST_F(SerialDialogs, Rs485ListsSelectTheStoredSettingsAndOkStoresAll) {
    std::vector<std::string> shown;
    plat::test::HandleNextModal([&](plat::HWND dlg) {
        // Read before anything is changed, in the order of the expected list: baud rate, data
        // bits, parity, stop bits.
        for (int id : {1022, 1024, 1025, 1026}) {
            plat::HWND l = plat::GetDlgItem(dlg, id);
            shown.push_back(plat::ComboGetLBText(l, plat::ComboGetCurSel(l)));
        }
        plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + "rs485_port_dialog_EN.png");
        plat::test::SelectText(plat::GetDlgItem(dlg, 1000), "COM3");
        plat::test::SelectText(plat::GetDlgItem(dlg, 1022), "19200");
        plat::test::SelectText(plat::GetDlgItem(dlg, 1024), "7");
        plat::test::SelectText(plat::GetDlgItem(dlg, 1025), GetDictText("even"));
        plat::test::SelectText(plat::GetDlgItem(dlg, 1026), "2");
        plat::test::Click(plat::GetDlgItem(dlg, 1001));
    });
    CSetComPortDlg dlg;
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"9600", "8", GetDictText("none"), "1"}));
    EXPECT_EQ(ComIni("PORT"), "3");
    EXPECT_EQ(ComIni("BAND"), "19200");
    EXPECT_EQ(ComIni("DATA"), "7");
    // The file holds codes, not the texts of the lists: "even" is stored as 2, and the 0 from
    // SetUp was shown as "none".
    EXPECT_EQ(ComIni("PARITY"), "2");
    // Stop bits are a code as well: 0 in the file was shown as "1", and the choice "2" is stored
    // as 2.
    EXPECT_EQ(ComIni("STOPBIT"), "2");
    EXPECT_EQ(Global().serialPort.StopCode(), 2);
    EXPECT_EQ(Global().serialPort.ParityCode(), 2);
}

TEST_F(SerialDialogs, PortThatDoesNotOpenNamesItAndStoresNothing) {
    // The answer must be waiting beforehand, since the message box comes up inside the click on OK
    // and would otherwise block it.
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::HandleNextModal([&](plat::HWND dlg) {
        // No selection: the number is -1.
        plat::ComboSetCurSel(plat::GetDlgItem(dlg, 1000), -1);
        plat::test::Click(plat::GetDlgItem(dlg, 1001));
        // A failed open leaves the dialog up, so the handler has to end it itself; that is why
        // DoModal gives IDCANCEL.
        plat::EndDialog(dlg, plat::IDCANCEL);
    });
    CSetZELTComDlg dlg;
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "The serial port COM-1 could not be opened.");
    // Still the value from SetUp: the port is stored only after it has opened.
    EXPECT_EQ(ComIni("PORT"), "4");
}

}  // namespace
