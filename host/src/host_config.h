// Small INI routines and the configuration-file names every host part uses.
#pragma once

#include <string>

namespace host {

// Reads a value (at most 4095 characters, empty when missing) and turns every
// backslash-n sequence into a line feed.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file);
// Note the argument order: the file comes before the value. True on success.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                    const std::string& value);
// Decimal value by the C library's rules; 0 for an empty text.
int StringToInt(const std::string& text);

}  // namespace host
