// The pages the view shows when no plug-in page is: the start page, where
// the operator picks the connection kind, and the home pages of the three
// connection kinds with their connect and port buttons and status lines.
#pragma once

#include <platform/ui.h>

#include <string>
#include <vector>

namespace host {

inline constexpr plat::COLORREF kPageBackground = 0xF0F0F0;
inline constexpr plat::COLORREF kStatusRed = plat::RGB(255, 0, 0);
inline constexpr plat::COLORREF kStatusGreen = plat::RGB(34, 177, 76);

// The start page: three picture buttons that store the connection kind and
// have the view build its home page.
class CHomeMain : public plat::Dialog {
public:
    CHomeMain();
    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    // The mode a start-page button stands for (1036 HART, 1037 RS485, 1038
    // ZELT), empty for any other control.
    static std::string ModeOfButton(int id);
};

// What the three connection home pages share: status lines that are red
// until a device is known and green afterwards, the current-port line, and
// the serial-settings button.
class CConnectionHomePage : public plat::Dialog {
public:
    struct Layout {
        std::vector<int> values;       // red while they read "Unknown"
        std::vector<int> labels;       // follow the state line's colour
        std::vector<int> background;   // painted on the page background
    };
    CConnectionHomePage(int templateId, Layout layout);

    virtual void ShowConnected() = 0;
    virtual void ShowDisconnected() = 0;
    // View command 1005: the current-port line.
    void SetPortLine(const std::string& text) { SetDlgItemText(kPortLine, text); }

    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;

    // The colour of a status control for the current texts.
    plat::COLORREF StatusColour(int id) const;
    static bool IsOfflineText(const std::string& text);
    static bool IsUnknownText(const std::string& text);

protected:
    static constexpr int kPortLine = 1007;
    // The current-port line as start-up shows it.
    void SetPortText();
    void SetFonts(const std::vector<int>& ids);
    void SetDictTexts(const std::vector<std::pair<int, const char*>>& keys, const std::vector<int>& withColon);
    // Runs the page's serial-settings dialog; after OK the status bar and the
    // port line show the stored port.
    void RunComSetting(plat::Dialog& dialog);
    void InvalidateControls(const std::vector<int>& ids);
    void SetUnknownLines(const std::vector<int>& ids);

    virtual void OnConnectButton() = 0;
    virtual void OnComSettingButton() = 0;
    virtual void OnOtherButton(int) {}
    int comSettingButton_ = 1029;

private:
    Layout layout_;
    plat::Brush dialogBrush_{kPageBackground};
    plat::Brush controlBrush_{kPageBackground};
};

class CHomeHartDlg : public CConnectionHomePage {
public:
    CHomeHartDlg();
    plat::BOOL OnInitDialog() override;
    void ShowConnected() override;
    void ShowDisconnected() override;

private:
    void OnConnectButton() override;
    void OnComSettingButton() override;
    void OnOtherButton(int id) override;
    void RelayoutStatusBlockForChinese();
    plat::Static logo_;
};

// The ZELT and RS485 pages: one connect button (HART at address 0, then
// Modbus slave 1), the port button and three status lines.
class CSerialHomePage : public CConnectionHomePage {
public:
    struct Texts {
        int thirdLabel;             // 1010 ZELT, 1030 RS485
        const char* thirdLabelKey;
        const char* connectKey;
        const char* introKey;
        const char* portKey;        // null: the port line keeps its text until set
        const char* mode;           // whose line settings apply
    };
    CSerialHomePage(int templateId, Texts texts);
    plat::BOOL OnInitDialog() override;

protected:
    const Texts texts_;

private:
    void OnConnectButton() override;
};

class CHomeZELTDlg : public CSerialHomePage {
public:
    CHomeZELTDlg();
    void ShowConnected() override;
    void ShowDisconnected() override;

private:
    void OnComSettingButton() override;
};

class CHomeRS485Dlg : public CSerialHomePage {
public:
    CHomeRS485Dlg();
    void ShowConnected() override;
    void ShowDisconnected() override;

private:
    void OnComSettingButton() override;
};

// The HART master's 3-byte device ID as one number, most significant first.
uint32_t HartDeviceId();
// True (after telling the operator) while the device is being talked to:
// what would close the port or the plug-in must wait.
bool RefuseWhileBusy();

}  // namespace host
