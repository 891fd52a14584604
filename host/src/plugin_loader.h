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

// What a link file names for a device section in a language: the plug-in
// library, the model's name and the dictionary (each empty when missing).
struct LinkEntry {
    std::string library;
    std::string model;
    std::string dict;
};
// The section of the HART link file that serves an identity without a
// library of its own.
inline constexpr const char* kDefaultLinkSection = "DEFAULT";
LinkEntry ReadLinkEntry(const std::string& file, const std::string& section, const std::string& language);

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
