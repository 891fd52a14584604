// Finding, loading, driving and unloading the plug-in library of the
// connected device through the link files of the two protocol families.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The link-file section of the connected device's identity.
std::string HartLinkSection();
std::string ModbusLinkSection();

int LoadDevicePlugin();
int ReadPluginTreeMenu();
void UnloadDevicePlugin();
// Parses a tree description into the host menu tables.
void ParseTreeMenu(const std::vector<uint8_t>& block);
// The tree root text for the connected device.
std::string TreeRootText();
void ForwardTreeSelection(int32_t itemData);
int32_t ForwardPluginMessage(void* messageRecord);

}  // namespace host
