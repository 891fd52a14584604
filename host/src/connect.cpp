#include "connect.h"

#include <marbolt/maker_values.h>
#include <platform/dynlib.h>
#include <platform/sync.h>

#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"
#include "plugin_loader.h"

namespace host {

namespace {
plat::Thread& ConnectThread() {
    static plat::Thread t;
    return t;
}

void Step() { Ui().Send(UiTarget::Frame, kMsgProgressStep, 0, 0); }

int Identify() {
    CMyGlobal& g = Global();
    if (g.mode == "HART") {
        if (!g.hart.IdentifyAtAddress(static_cast<uint8_t>(g.connectPollAddress))) return 0;
        Step();
        return 1;
    }
    if (g.mode != "ZELT" && g.mode != "RS485") return 0;
    for (int pass = 0; pass < 2; ++pass) {
        g.hart.attempts = 1;
        int r = g.hart.IdentifyAtAddress(0);
        g.hart.attempts = 3;
        if (r) return 1;
        g.modbus.attempts = 1;
        r = g.modbus.ReadIdentity(1, &g.identity[0], &g.identity[1], &g.identity[3], &g.identity[4]);
        g.modbus.attempts = 3;
        if (r) return 1;
    }
    return 0;
}

// The guarded query and the HART identity words; 0 when the query failed,
// or when its reply lacks the data bytes the revision bytes come from or
// answers another sub-command (the device's section of the link file is
// found by those bytes: a connect goes on with none it has not read).
int FinishHartIdentity() {
    CMyGlobal& g = Global();
    CMyHartComm& h = g.hart;
    g.guardedQuerySent = 0;
    // A device that is not asked has no guarded bytes: none of the previous
    // device's may go into its link section or root text.
    h.guardedRevision = {};
    if (marbolt::maker::IsGuardedFamily(h.manufacturer, h.deviceType, h.universalRevision)) {
        g.guardedQuerySent = 1;
        const auto& q = marbolt::maker::kGuardedQuery;
        h.BeginRequest(static_cast<uint8_t>(q.size()));
        for (size_t i = 0; i < q.size(); ++i) h.SetRequestByte(static_cast<uint8_t>(i), q[i]);
        if (!h.SendLong(202) || !h.HoldsVersionReply()) return 0;
    }
    g.identity[0] = h.manufacturer;
    g.identity[1] = h.deviceType;
    g.identity[2] = h.guardedRevision[2];
    g.identity[3] = h.SoftwareRevision();
    g.identity[5] = h.guardedRevision[0];
    return 1;
}
}  // namespace

int StartConnect(int pollAddress) {
    CMyGlobal& g = Global();
    SetCommStateBusy();
    Ui().Send(UiTarget::Frame, kMsgProgressStart, 4, 0);
    Step();
    g.connectPollAddress = pollAddress;
    if (g.connected == 1) {
        UnloadDevicePlugin();
        Ui().Send(UiTarget::Frame, kMsgPaneRelay, kPaneReset, 0);
        SetTitleSuffix("");
        Ui().Send(UiTarget::View, kMsgViewCommand, kViewShowHome, 0);
    }
    // The connect ends in a plug-in load: its probe process gets ready
    // while the device is asked who it is.
    plat::PrepareLibraryProbe();
    plat::Thread& t = ConnectThread();
    t.Join();
    t.Start([] { RunConnectSequence(); });
    return 1;
}

int RunConnectSequence() {
    int result = Identify();
    if (result == 1) {
        Step();
        if (Global().serialPort.Protocol() == kProtocolHart) result = FinishHartIdentity();
    }
    Ui().Post(UiTarget::View, kMsgViewCommand, kViewConnectResult, result);
    return result;
}

void OnConnectResult(int result) {
    CMyGlobal& g = Global();
    if (result == 1) {
        if (LoadDevicePlugin() == 1) {
            Step();
            if (ReadPluginTreeMenu() == 1) Step();
            g.lastTreeItem = -1;
            g.connected = 1;
        }
        Ui().Send(UiTarget::View, kMsgViewCommand, g.connected == 1 ? kViewShowConnected : kViewShowNotConnected, 0);
    } else {
        Ui().MessageBox(DictTextOrKey(kConnectFailedText), GetDictText("error"), plat::MB_OK);
    }
    SetCommStateIdle();
    int32_t step = 0;
    Ui().Send(UiTarget::Frame, kMsgProgressGetStep, 0, reinterpret_cast<intptr_t>(&step));
    if (step != 0) {
        Ui().Send(UiTarget::Frame, kMsgProgressSetStep, 100, 0);
        plat::Pause(50);
        Ui().Send(UiTarget::Frame, kMsgProgressSetStep, 0, 0);
    }
}

bool WaitConnectThread(unsigned ms) { return ConnectThread().Join(ms); }

}  // namespace host
