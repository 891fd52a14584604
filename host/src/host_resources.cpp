#include "host_resources.h"

#include <platform/paths.h>

#include <mutex>

#include "windows/window_resources.h"

namespace host {

namespace {

plat::DialogTemplate PollDialog() {
    using namespace plat;
    DialogTemplate d;
    d.id = kPollDialogId;
    d.cx = 300;
    d.cy = 206;
    d.caption = "Polling Address 0-63";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "MS Shell Dlg";
    d.fontPoints = 8;
    d.controls = {
        GroupBox("轮询地址:", 1007, 7, 6, 236, 34),
        LText("起始地址:", 1005, 14, 21, 68, 10),
        ComboBox(1024, 84, 19, 34, 140, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        LText("结束地址:", 1006, 124, 21, 68, 10),
        ComboBox(1025, 194, 19, 34, 140, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        PushButton("Polling", 1026, 249, 16, 44, 16, WS_TABSTOP),
        GroupBox("Short Address:", 1019, 7, 46, 286, 112),
        ListBox(1008, 14, 58, 272, 94, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP),
        Control("", 1009, "msctls_progress32", PBS_SMOOTH, 7, 164, 286, 10),
        PushButton("Connect", 1003, 176, 184, 60, 15, WS_TABSTOP | WS_DISABLED),
        PushButton("Cancel", 1002, 241, 184, 52, 15, WS_TABSTOP),
    };
    return d;
}

}  // namespace

plat::ModuleResources HostResources() {
    plat::ModuleResources r = res::WindowResources();
    r.dialogs.push_back(PollDialog());
    return r;
}

void RegisterHostResources(const std::string& resourceDir) {
    static std::once_flag once;
    std::call_once(once, [&resourceDir] {
        plat::RegisterHostModule(resourceDir.empty() ? plat::ProgramDir() + "Res/" : resourceDir, HostResources());
    });
}

}  // namespace host
