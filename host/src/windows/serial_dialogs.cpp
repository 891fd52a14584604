/*
 * Lets the user choose a serial port, opens it as the program's shared port and stores the choice
 * in the ini file only if the opening worked. The base class fills the port list, reads the
 * selections and finishes the dialog; the derived dialogs set the texts and decide which line
 * settings go into the opening. Lists carry their values as item data, so the code works with
 * numbers and codes rather than the displayed texts.
 */
#include "windows/serial_dialogs.h"

#include <platform/serial.h>
#include <platform/text.h>

#include <algorithm>

#include "host_config.h"
#include "host_dict.h"
#include "my_global.h"
#include "host_fonts.h"
#include "windows/window_resources.h"

namespace host {

using namespace plat;
using namespace host::res;

// Replaces the contents of ports with the sorted numbers. False means the system listed none,
// which FillPortList takes as the cue to try every number.
bool EnumeratePorts(std::vector<int>& ports) {
    ports = EnumerateComPorts();
    std::sort(ports.begin(), ports.end());
    return !ports.empty();
}

// Parity comes before stop here, while SerialPort::Open takes stop before parity; both are plain
// ints, so a swap would compile. The codes are stored, not the list texts: 1.5 stop bits is
// written as 1.
void WriteComSettings(int port, int baud, int dataBits, int parityCode, int stopCode) {
    const std::string file = Global().GetComIniPath();
    WriteIniString("COM", "PORT", file, SafeFormat("%d", port));
    WriteIniString("COM", "BAND", file, SafeFormat("%d", baud));
    WriteIniString("COM", "DATA", file, SafeFormat("%d", dataBits));
    WriteIniString("COM", "PARITY", file, SafeFormat("%d", parityCode));
    WriteIniString("COM", "STOPBIT", file, SafeFormat("%d", stopCode));
}

CSerialSettingsDlg::CSerialSettingsDlg(int templateId, bool refillOnDropDown)
    : Dialog(kHostModule, templateId), refillOnDropDown_(refillOnDropDown) {}

bool CSerialSettingsDlg::OnCommand(int id, UINT code, HWND control) {
    // The port-only dialogs probe again each time the list drops down, so a newly connected
    // adapter shows up; the RS485 dialog keeps the list from its start.
    if (id == kIdcPortList && code == CBN_DROPDOWN && refillOnDropDown_) {
        FillPortList();
        return true;
    }
    if (code == BN_CLICKED && id == kIdcOk) {
        OnOkButton();
        return true;
    }
    if (code == BN_CLICKED && id == kIdcCancel) {
        EndDialog(IDCANCEL);
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

void CSerialSettingsDlg::FillPortList() {
    candidates_.clear();
    std::vector<int> listed;
    if (EnumeratePorts(listed)) {
        candidates_ = listed;
    } else {
        // With nothing enumerated, each number from 1 to 255 is probed instead.
        for (int n = 1; n <= 255; ++n) candidates_.push_back(n);
    }
    CMyGlobal& g = Global();
    const int configured = StringToInt(ReadIniString("COM", "PORT", g.GetComIniPath()));
    BeginWaitCursor();
    HWND list = GetDlgItem(kIdcPortList);
    ComboResetContent(list);
    ComboSetCurSel(list, -1);
    int selected = -1;
    for (int n : candidates_) {
        // Opening is the test for a free port: one held by another program fails and is left out.
        // The probe is closed at once so that OK can open the port later.
        SerialPort probe;
        const bool free = probe.Open(n);
        probe.Close();
        // A port that does not open is offered only when it is the configured
        // one and this program holds it.
        const bool ours = !free && n == configured && g.serialPort.IsOpen();
        if (!free && !ours) continue;
        const int index = ComboAddString(list, SafeFormat("COM%d", n));
        // The row is not the port number: with only COM3 and COM7 free, rows 0 and 1 carry 3 and
        // 7.
        ComboSetItemData(list, index, n);
        if (ours) selected = index;
    }
    // Only a port this program already holds is preselected; otherwise the user starts with no
    // selection.
    ComboSetCurSel(list, selected);
    EndWaitCursor();
    SetFocus(GetDlgItem(kIdcOk));
}

// Returns -1 when no row is chosen. Zero cannot serve for that, since it is a real code for no
// parity and for one stop bit.
int CSerialSettingsDlg::SelectedData(int listId) const {
    HWND list = GetDlgItem(listId);
    const int sel = ComboGetCurSel(list);
    return sel < 0 ? -1 : static_cast<int>(ComboGetItemData(list, sel));
}

void CSerialSettingsDlg::SetFonts(const std::vector<int>& ids) {
    const Font& f = GetLanguageFont(-1);
    for (int id : ids) SetWindowFont(GetDlgItem(id), f, true);
}

// store runs only after a successful opening. A failure leaves the ini file as it was and the
// dialog open for another choice.
void CSerialSettingsDlg::FinishWithOpen(int port, bool opened, const std::function<void()>& store) {
    if (opened) {
        store();
        EndDialog(IDOK);
        return;
    }
    MessageBox(m_hWnd, SafeFormat(GetDictText("format_err_open_com"), port), GetDictText("error"), MB_ICONERROR);
}

// ---------------------------------------------------------------------------

CSetComPortDlg::CSetComPortDlg() : CSerialSettingsDlg(kRs485ComDlg, false) {}

BOOL CSetComPortDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The template's texts are Chinese; the dialog speaks the configured
    // language like the port-only dialogs.
    SetWindowText(GetDictText("RS485_COMSET_TITLE"));
    SetDlgItemText(kIdcRs485Group, GetDictText("COMSET_DLG_S1") + ":");
    SetDlgItemText(kIdcPortLabel485, GetDictText("com_port") + ":");
    SetDlgItemText(kIdcBaudLabel, GetDictText("baud_rate") + ":");
    SetDlgItemText(kIdcDataLabel, GetDictText("data_bits") + ":");
    SetDlgItemText(kIdcParityLabel, GetDictText("parity") + ":");
    SetDlgItemText(kIdcStopLabel, GetDictText("stop_bits") + ":");
    SetDlgItemText(kIdcOk, GetDictText("ok"));
    SetDlgItemText(kIdcCancel, GetDictText("cancel"));
    SetFonts({kIdcRs485Group, kIdcPortLabel485, kIdcBaudLabel, kIdcDataLabel, kIdcParityLabel, kIdcStopLabel,
              kIdcPortList, kIdcBaudList, kIdcDataList, kIdcParityList, kIdcStopList, kIdcOk, kIdcCancel});
    FillSettingLists();
    FillPortList();
    return TRUE;
}

void CSetComPortDlg::FillSettingLists() {
    struct Entry {
        std::string text;
        int data;
    };
    // In these tables the text is for display and the number is what gets opened and stored. Rows
    // may be reordered, but a changed code would no longer match existing ini files.
    const std::vector<Entry> baud = {{"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},
                                     {"19200", 19200}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};
    const std::vector<Entry> data = {{"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}};
    const std::vector<Entry> parity = {{GetDictText("even"), 2}, {GetDictText("odd"), 1}, {GetDictText("none"), 0}};
    const std::vector<Entry> stop = {{"1", 0}, {"1.5", 1}, {"2", 2}};
    const ComSettings s = ReadComSettings();
    const auto fill = [this](int id, const std::vector<Entry>& entries, int value) {
        HWND list = GetDlgItem(id);
        ComboResetContent(list);
        int selected = -1;
        for (const Entry& e : entries) {
            const int index = ComboAddString(list, e.text);
            ComboSetItemData(list, index, e.data);
            // The first row matching the stored value is selected. A value not in the table, such
            // as 14400 baud, leaves the list without a selection.
            if (selected < 0 && e.data == value) selected = index;
        }
        ComboSetCurSel(list, selected);
    };
    fill(kIdcBaudList, baud, s.baud);
    fill(kIdcDataList, data, s.dataBits);
    fill(kIdcParityList, parity, s.parityCode);
    fill(kIdcStopList, stop, s.stopCode);
}

void CSetComPortDlg::OnOkButton() {
    const int port = SelectedData(kIdcPortList);
    const int baud = SelectedData(kIdcBaudList);
    const int dataBits = SelectedData(kIdcDataList);
    const int parity = SelectedData(kIdcParityList);
    const int stop = SelectedData(kIdcStopList);
    BeginWaitCursor();
    const bool opened = Global().serialPort.Open(port, baud, dataBits, stop, parity) != 0;
    EndWaitCursor();
    // The values are captured by copy, and the ini file is written from inside FinishWithOpen.
    FinishWithOpen(port, opened, [=] { WriteComSettings(port, baud, dataBits, parity, stop); });
}

// ---------------------------------------------------------------------------

CPortOnlyDlg::CPortOnlyDlg(int templateId, const char* captionKey, const char* groupKey)
    : CSerialSettingsDlg(templateId, true), captionKey_(captionKey), groupKey_(groupKey) {}

BOOL CPortOnlyDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetFonts({kIdcPortGroup, kIdcPortLabel, kIdcPortList, kIdcOk, kIdcCancel});
    // Ends by giving the focus to OK, which the return value below preserves.
    FillPortList();
    SetWindowText(GetDictText(captionKey_));
    SetDlgItemText(kIdcPortLabel, GetDictText("com_port") + ":");
    SetDlgItemText(kIdcOk, GetDictText("ok"));
    SetDlgItemText(kIdcCancel, GetDictText("cancel"));
    SetDlgItemText(kIdcPortGroup, GetDictText(groupKey_) + ":");
    return FALSE;  // the focus stays on OK
}

void CPortOnlyDlg::OnOkButton() {
    const int port = SelectedData(kIdcPortList);
    BeginWaitCursor();
    // Numbers outside 1 to 255 are refused before the held port is closed.
    const bool opened = port >= 1 && port <= 255 && Global().serialPort.Open(port, 1200, 8, 0, 1) != 0;
    EndWaitCursor();
    FinishWithOpen(port, opened, [port] {
        // Only the port number is written, so the line settings stored by the RS485 dialog stay
        // untouched.
        WriteIniString("COM", "PORT", Global().GetComIniPath(), SafeFormat("%d", port));
    });
}

// Differs from CSetComDlg only in its template and dictionary keys; both open the port with the
// same fixed settings.
CSetZELTComDlg::CSetZELTComDlg() : CPortOnlyDlg(kZeltComDlg, "ZELT_COMSET_TITLE", "ZELT_COMSET_S1") {}

CSetComDlg::CSetComDlg() : CPortOnlyDlg(kHartComDlg, "COMSET_DLG_TITLE", "COMSET_DLG_S1") {}

}  // namespace host
