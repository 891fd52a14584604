/*
 * Builds the module whose dialog templates the window tests create their dialogs from, all in
 * memory and without a resource file. The first call fills in three templates and one string and
 * registers them; later calls return the same module number. RecordingDialog passes that number to
 * its base class together with a template number, which picks the dialog to create.
 */
#include "ui_fixture.h"

namespace uitest {

using namespace plat;

// The static local runs its initializer once, even if several threads call at the same time, so
// the module is registered a single time per process.
plat::ModuleId TestModule() {
    static ModuleId id = [] {
        ModuleResources res;
        DialogTemplate sample;
        sample.id = kSampleDialog;
        sample.cx = 300;
        sample.cy = 170;
        sample.caption = "Sample 示例";
        sample.style = WS_POPUP | WS_CAPTION;
        // The order here is the order in which the tests walk the child windows, and positions are
        // in dialog units. Tests rely on the count, on some places in the list and on the position
        // of IDC_VALUE.
        sample.controls = {
            GroupBox("设备状态 / Device state", IDC_STATIC, 7, 7, 286, 74),
            RText("设备名称:", IDC_STATIC, 14, 22, 70, 10),
            EditText(IDC_NAME, 90, 20, 120, 14),
            RText("Pressure value:", IDC_STATIC, 14, 40, 70, 10),
            EditText(IDC_VALUE, 90, 38, 80, 14),
            LText("kPa", IDC_UNIT, 175, 40, 30, 10),
            RText("量程单位:", IDC_STATIC, 14, 58, 70, 10),
            ComboBox(IDC_COMBO, 90, 56, 80, 100),
            CheckBox("写保护 Write protect", IDC_CHECK, 180, 58, 100, 12),
            LText("离线 Offline", IDC_STATE, 14, 90, 120, 10, SS_NOTIFY),
            RadioButton("线性 Linear", IDC_RADIO1, 14, 106, 80, 12, WS_GROUP),
            RadioButton("开方 Square root", IDC_RADIO2, 100, 106, 90, 12),
            EditText(IDC_RO, 200, 88, 90, 14, ES_READONLY),
            Control("", IDC_PROGRESS, "msctls_progress32", 0, 14, 124, 276, 10),
            EtchedLine(IDC_STATIC, 7, 140, 286),
            PushButton("读取 Read", IDC_READ, 130, 148, 60, 16),
            DefPushButton("确定", IDOK, 196, 148, 45, 16),
            PushButton("取消", IDCANCEL, 246, 148, 45, 16),
        };
        res.dialogs.push_back(sample);

        DialogTemplate modal;
        modal.id = kModalDialog;
        modal.cx = 160;
        modal.cy = 60;
        modal.caption = "Modal";
        modal.style = WS_POPUP | WS_CAPTION;
        // The default button is what Enter triggers from the edit, and the hidden label starts
        // without WS_VISIBLE.
        modal.controls = {
            EditText(IDC_VALUE, 7, 7, 100, 14),
            PushButton("End 42", IDC_END42, 7, 30, 50, 14),
            DefPushButton("OK", IDOK, 60, 30, 40, 14),
            PushButton("Cancel", IDCANCEL, 105, 30, 45, 14),
            Hidden(LText("failed", IDC_STATE, 110, 7, 40, 10)),
            EditText(IDC_NAME, 7, 46, 40, 12, ES_NUMBER),
        };
        res.dialogs.push_back(modal);

        DialogTemplate page;
        page.id = kPopupDialog;
        page.cx = 200;
        page.cy = 120;
        // A child style without caption, unlike the two popup dialogs above.
        page.style = WS_CHILD;
        page.controls = {
            LText("Page", IDC_UNIT, 7, 7, 60, 10),
            Control("", IDC_TREE, "SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER, 7,
                    20, 90, 90),
            ListBox(IDC_LIST, 100, 20, 90, 40),
            Control("", IDC_TAB, "SysTabControl32", 0, 100, 65, 90, 45),
        };
        res.dialogs.push_back(page);
        res.strings.push_back({7, "连接\n连接"});
        return RegisterModule("uitest", MARBOLT_TEST_DATA_DIR, std::move(res));
    }();
    return id;
}

}  // namespace uitest
