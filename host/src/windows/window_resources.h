// Resource numbers of the host's own windows, and the registration of its
// dialog templates, strings and pictures with the window layer.
#pragma once

#include <platform/ui_dialog.h>

namespace host::res {

// Dialog templates.
inline constexpr int kViewForm = 101;
inline constexpr int kStartPage = 335;
inline constexpr int kHartHome = 313;
inline constexpr int kZeltHome = 326;
inline constexpr int kRs485Home = 345;
inline constexpr int kRs485ComDlg = 329;
inline constexpr int kZeltComDlg = 343;
inline constexpr int kHartComDlg = 312;

// Pictures.
inline constexpr int kBmpToolbar = 310;     // 144 x 48, three 48 x 48 buttons
inline constexpr int kBmpHartLogo = 314;    // 550 x 59
inline constexpr int kBmpHartLogoCn = 324;  // 600 x 58
inline constexpr int kBmpRs485Logo = 328;   // 600 x 58
inline constexpr int kBmpQr = 331;
inline constexpr int kBmpZeltLogo = 334;    // 600 x 58
inline constexpr int kBmpStartZelt = 340;   // 262 x 175 each
inline constexpr int kBmpStartHart = 341;
inline constexpr int kBmpStartRs485 = 342;

// Commands of the toolbar (their tooltip strings carry the same numbers).
inline constexpr int kCmdConnect = 32771;
inline constexpr int kCmdSettings = 32772;
inline constexpr int kCmdExit = 32787;
inline constexpr int kCmdHome = 32820;

// Status bar indicators.
inline constexpr int kIndicatorComm = 32781;
inline constexpr int kIndicatorProgress = 32780;

// Controls shared by the pages.
inline constexpr int kIdcLogo = 1004;
inline constexpr int kIdcConnect = 1023;
inline constexpr int kIdcPortText = 1007;
inline constexpr int kIdcStateLabel = 1028;
inline constexpr int kIdcState = 1015;
inline constexpr int kIdcTypeLabel = 1027;
inline constexpr int kIdcType = 1013;
inline constexpr int kIdcAddressLabel = 1010;
inline constexpr int kIdcDeviceNoLabel = 1030;
inline constexpr int kIdcVersion = 1014;
inline constexpr int kIdcHartRevLabel = 1011;
inline constexpr int kIdcHartRev = 1016;
inline constexpr int kIdcConnectText = 1005;
inline constexpr int kIdcPollText = 1006;
inline constexpr int kIdcQrPicture = 1020;
inline constexpr int kIdcQrText = 1021;
inline constexpr int kIdcHartComSetting = 1003;
inline constexpr int kIdcPoll = 3002;
inline constexpr int kIdcComSetting = 1029;
inline constexpr int kIdcStartHart = 1036;
inline constexpr int kIdcStartRs485 = 1037;
inline constexpr int kIdcStartZelt = 1038;

// Serial settings dialogs.
inline constexpr int kIdcPortList = 1000;
inline constexpr int kIdcOk = 1001;
inline constexpr int kIdcCancel = 1002;
inline constexpr int kIdcBaudList = 1022;
inline constexpr int kIdcDataList = 1024;
inline constexpr int kIdcParityList = 1025;
inline constexpr int kIdcStopList = 1026;
inline constexpr int kIdcRs485Group = 1004;
inline constexpr int kIdcPortLabel485 = 1031;
inline constexpr int kIdcBaudLabel = 1032;
inline constexpr int kIdcDataLabel = 1033;
inline constexpr int kIdcParityLabel = 1034;
inline constexpr int kIdcStopLabel = 1035;
inline constexpr int kIdcPortGroup = 1005;
inline constexpr int kIdcPortLabel = 1006;

// Tree pane.
inline constexpr int kIdcTree = 3000;
inline constexpr int kIdcDevicePane = 3001;

// The windows' templates, strings and pictures (files in the program
// folder's "Res/"), for the host module's one table.
plat::ModuleResources WindowResources();

}  // namespace host::res
