// The host's language context: the language code of "config.ini", the host
// dictionary "Dict\hart.dct" (section = text key, key = language code) and
// the look-up routines of the host's own windows.
#pragma once

#include <string>

namespace host {

// 0 Chinese ("CN"), 2 Russian ("RU"), 1 English (any other code).
int LanguageIndexOf(const std::string& code);

class HostDictionary {
public:
    // Finds the dictionary below programDir and reads the language code from
    // configFile. False when the dictionary file does not exist.
    bool Load(const std::string& programDir, const std::string& configFile);
    // The text of a key in the current language; empty when either is missing.
    std::string Text(const std::string& key) const;
    const std::string& LanguageCode() const { return code_; }
    int LanguageIndex() const { return LanguageIndexOf(code_); }
    const std::string& Path() const { return path_; }
    bool Loaded() const { return loaded_; }

private:
    std::string path_;
    std::string code_;
    bool loaded_ = false;
};

HostDictionary& Dictionary();

// The message shown (with an empty caption) when the dictionary is missing.
inline constexpr const char* kMissingDictionaryText = "Error: Cannot find hart.dct file.";

// Loads the host dictionary; without it shows kMissingDictionaryText and
// returns false (the caller ends the program).
bool LoadLanguageDictionary(const std::string& programDir, const std::string& configFile);

std::string GetDictText(const std::string& key);
// The text of a key, or the key itself when the dictionary has none. The
// host's own failure messages are keyed by their Chinese text, which is
// also what shows where a language lacks the entry.
std::string DictTextOrKey(const std::string& key);
// A message box with the dictionary texts of both keys.
int DictMessageBox(const std::string& textKey, const std::string& captionKey, unsigned style);

}  // namespace host
