#include "my_global.h"

#include <platform/paths.h>
#include <platform/text.h>
#include <platform/ui_language.h>

#include "host_config.h"
#include "host_dict.h"
#include "host_ui.h"

namespace host {

namespace {
plat::CriticalSection g_commLock;
std::atomic<int32_t> g_commState{kCommIdle};

void SetCommState(int32_t state) {
    {
        plat::CsLock lock(g_commLock);
        g_commState = state;
    }
    Ui().Send(UiTarget::View, kMsgCommStateChanged, 0, 0);
    Ui().Send(UiTarget::Frame, kMsgCommStateChanged, 0, 0);
}
}  // namespace

CMyGlobal::CMyGlobal() {
    hart.SetPort(&serialPort);
    modbus.SetPort(&serialPort);
    serialPort.SetReceivers(&hart, &modbus);
}

CMyGlobal::~CMyGlobal() = default;

bool CMyGlobal::Init(const std::string& programDir) {
    if (!programDir.empty()) plat::SetProgramDirForTesting(programDir);
    programFolder = plat::ProgramDir();
    configFile = programFolder + "config.ini";
    portSettingsFile = programFolder + "com.ini";
    if (!LoadLanguageDictionary(programFolder, configFile)) return false;
    // The file dialogs and message boxes speak the program's language too.
    plat::UseToolkitLanguage(Dictionary().LanguageCode());
    mode = plat::ToUpper(ReadIniString("TRANSMITTER", "TYPE", configFile));
    hartLinkFile = programFolder + "Driver\\00000001\\Device.link";
    modbusLinkFile = programFolder + "Driver\\00000002\\device.link";
    return true;
}

CMyGlobal& Global() {
    static CMyGlobal g;
    return g;
}

void SetCommStateBusy() { SetCommState(kCommBusy); }
void SetCommStateIdle() { SetCommState(kCommIdle); }

int32_t GetCommState() {
    plat::CsLock lock(g_commLock);
    return g_commState;
}

int32_t PeekCommState() { return g_commState.load(std::memory_order_relaxed); }

std::string WindowTitleForMode(const std::string& mode) {
    const std::string section = mode == "HART"    ? "TITLE"
                                : mode == "ZELT"  ? "ZELT_TITLE"
                                : mode == "RS485" ? "RS485_TITLE"
                                                  : "MAIN_TITLE";
    std::string title =
        ReadIniString(section, Dictionary().LanguageCode(), Global().GetProgramFolder() + "Config.ini");
    return title.empty() ? "QORVAT-Tool V1.0.0" : title;
}

void ApplyWindowTitle() { Ui().SetMainWindowText(WindowTitleForMode(Global().mode)); }

void SetTitleSuffix(const std::string& suffix) {
    ApplyWindowTitle();
    if (!suffix.empty()) Ui().SetMainWindowText(Ui().MainWindowText() + suffix);
}

std::string DocumentTitle() {
    return ReadIniString("TITLE", Dictionary().LanguageCode(), Global().GetProgramFolder() + "config.ini");
}

}  // namespace host
