// The serial settings dialogs of the home pages: the RS485 page's full line
// settings and the port-only choice of the ZELT and HART pages. Each offers
// only ports that exist and are free, proves the choice by opening it, and
// stores it in "com.ini" only when it opened.
#pragma once

#include <platform/ui.h>

#include <string>
#include <vector>

namespace host {

// The serial ports the system lists, ascending; false when there are none.
bool EnumeratePorts(std::vector<int>& ports);
// "com.ini" section "COM": the five line settings as decimal numbers.
void WriteComSettings(int port, int baud, int dataBits, int parityCode, int stopCode);

class CSerialSettingsDlg : public plat::Dialog {
public:
    CSerialSettingsDlg(int templateId, bool refillOnDropDown);
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    // The port list: every candidate that opens, plus the configured port
    // when this program holds it; that one is selected.
    void FillPortList();
    const std::vector<int>& Candidates() const { return candidates_; }

protected:
    // The selected entry's number of a list; -1 without a selection.
    int SelectedData(int listId) const;
    void SetFonts(const std::vector<int>& ids);
    // Opens the chosen port; stores the choice and ends with OK when it
    // opened, else names the port in an error box and stays open.
    void FinishWithOpen(int port, bool opened, const std::function<void()>& store);
    virtual void OnOkButton() = 0;

private:
    std::vector<int> candidates_;
    bool refillOnDropDown_;
};

class CSetComPortDlg : public CSerialSettingsDlg {
public:
    CSetComPortDlg();
    plat::BOOL OnInitDialog() override;
    void FillSettingLists();

private:
    void OnOkButton() override;
};

// The HART line settings (1200 baud, 8 data bits, odd parity, one stop bit)
// on the chosen port; "com.ini" gets the port number only.
class CPortOnlyDlg : public CSerialSettingsDlg {
public:
    CPortOnlyDlg(int templateId, const char* captionKey, const char* groupKey);
    plat::BOOL OnInitDialog() override;

private:
    void OnOkButton() override;
    const char* captionKey_;
    const char* groupKey_;
};

class CSetZELTComDlg : public CPortOnlyDlg {
public:
    CSetZELTComDlg();
};

class CSetComDlg : public CPortOnlyDlg {
public:
    CSetComDlg();
};

}  // namespace host
