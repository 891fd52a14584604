// INI files with the rules of the Windows profile functions, which the
// installation files are written for: case-insensitive section and key
// names, first match wins, trimmed names and values, one pair of surrounding
// quotes stripped, ';' comment lines, defaults for whatever is missing.
// Writes are atomic (a temporary file renamed over the original) and keep
// every other line.
// Files may be UTF-8 (with or without BOM), UTF-16LE with BOM (kept on
// rewrite) or the legacy 8-bit code page (see text.h).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Reads a value; returns def when the file, section or key is missing.
// The result is cut to maxChars characters (the callers' buffer limits).
std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def = "", size_t maxChars = 4095);

// Every key of a section with its value, in one read of the file: keys in
// lower case (names are case-insensitive), the first of a name kept. Empty
// when the file or section is missing.
std::map<std::string, std::string> IniReadSection(const std::string& file, const std::string& section);

// Reads a decimal integer with atoi rules; def when the key is missing.
int IniReadInt(const std::string& file, const std::string& section, const std::string& key, int def = 0);

// Writes a value, creating the file or section when needed. An empty value
// keeps the key with an empty value. Returns false when the file could not
// be written (the old file is then untouched).
bool IniWriteString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);
// Writes several keys of one section in one rewrite of the file, in the
// order given (keys that are new are added in that order): either all are
// written or, when the file cannot be written or one pair is not valid,
// none is and the old file stays whole.
bool IniWriteStrings(const std::string& file, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values);

// The keys of several sections, in one rewrite of the file with the same
// all-or-nothing rule: a file whose sections belong together (a saved page)
// is never left with some of them written.
struct IniSectionValues {
    std::string section;
    std::vector<std::pair<std::string, std::string>> values;
};
bool IniWriteSections(const std::string& file, const std::vector<IniSectionValues>& sections);

// For a caller that alone changes file and has just written it by other
// means than the writes above (a test writing a file per case): the next
// look-up parses it, and later ones trust that reading, without reading a
// file changed moments ago again, or even its status, at every look-up,
// until the writes above change it or this call comes again. Its next
// change by other means (a removal included) needs this call again.
void IniFileChangedByCaller(const std::string& file);

}  // namespace plat
