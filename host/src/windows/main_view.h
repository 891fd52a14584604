// The frame's one view: hosts the current home page and, after a plug-in
// load, the plug-in's pages; the switchboard of the host's view commands.
#pragma once

#include <platform/ui.h>

namespace host {

class CConnectionHomePage;

// 1 while a connection home page (not the start page) exists; the toolbar's
// Connect and Settings buttons are enabled only then.
extern int g_ToolbarSwitch;

class CMARBOLTView : public plat::Window {
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    void OnSize(plat::UINT type, int cx, int cy) override;

    // Builds the page of the configured mode ("config.ini" TRANSMITTER/TYPE).
    void CreateHomePage();
    void CentreStartPage();
    plat::LRESULT OnViewCommand(int command, plat::LPARAM arg);
    // Toolbar commands: Connect, Settings, Home.
    void OnConnectCommand();
    void OnSettingsCommand();
    void OnHomeCommand();

    // The home page of the current mode, null when none exists.
    static CConnectionHomePage* CurrentHomePage();
};

// Unloads the plug-in, destroys the home pages and the tree pane.
void DisconnectAll();

}  // namespace host
