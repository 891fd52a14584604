// The host's one global object: serial port, both protocol masters, paths,
// mode, the connected device's identity, the link-file look-up and the
// loaded plug-in; plus the communication state (1 idle, 2 busy).
#pragma once

#include <marbolt/plugin_abi.h>
#include <platform/dynlib.h>
#include <platform/sync.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "my_hart_comm.h"
#include "my_modbus_comm.h"
#include "my_serial_port.h"

namespace host {

inline constexpr int32_t kCommIdle = 1;
inline constexpr int32_t kCommBusy = 2;

// Host menu tables filled from the plug-in's tree description.
struct HostMenuTables {
    int32_t groupCount = 0;
    std::array<int32_t, marbolt::kMaxTreeGroups> itemCount{};
    std::array<std::u16string, marbolt::kMaxTreeGroups> groupTitle;
    std::array<std::array<std::u16string, marbolt::kMaxTreeItems>, marbolt::kMaxTreeGroups> itemTitle;
};

class CMyGlobal {
public:
    CMyGlobal();
    virtual ~CMyGlobal();
    CMyGlobal(const CMyGlobal&) = delete;
    CMyGlobal& operator=(const CMyGlobal&) = delete;

    // Sets up paths, dictionary and mode for a program folder (with its
    // trailing '/'; empty: the folder of the executable). False when the
    // host dictionary is missing: the program must end.
    bool Init(const std::string& programDir = "");

    std::string GetProgramFolder() const { return programFolder; }
    std::string GetConfigIniPath() const { return configFile; }
    std::string GetComIniPath() const { return portSettingsFile; }

    CMySerialPort serialPort;
    CMyModbusComm modbus;
    CMyHartComm hart;
    void* startPage = nullptr;
    void* hartHomePage = nullptr;
    void* zeltHomePage = nullptr;
    void* rs485HomePage = nullptr;
    int32_t lastTreeItem = -1;
    int32_t connected = 0;
    int32_t guardedQuerySent = 0;
    std::string programFolder;
    std::string configFile;
    std::string portSettingsFile;
    std::string mode;
    std::array<uint16_t, 6> identity{};
    std::string sectionKey, libraryName, modelName, dictName, libraryPath, dictPath;
    plat::DynLib library;
    std::atomic<marbolt::PluginEntry> entry{nullptr};
    plat::Mutex pluginLock;
    std::string modbusLinkFile;
    std::string hartLinkFile;
    int32_t connectPollAddress = 0;
    HostMenuTables menu;
};

CMyGlobal& Global();

void SetCommStateBusy();
void SetCommStateIdle();
int32_t GetCommState();
// Unlocked read of the aligned state word (host code 141).
int32_t PeekCommState();

// The main window's caption for the mode and language of the configuration.
std::string WindowTitleForMode(const std::string& mode);
void ApplyWindowTitle();
void SetTitleSuffix(const std::string& suffix);
// The document title: "config.ini" section "TITLE", key = language code.
std::string DocumentTitle();

}  // namespace host
