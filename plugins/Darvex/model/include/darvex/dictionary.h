// The plug-in's dictionary: an INI file of its own layout in the Dict
// folder. Section "TYPE", key "LANGUAGE" names the file's language ("EN",
// or "CH" / "CN"); section "LANGUAGE" holds each text under its key with
// "_EN" or "_CH" appended. A missing entry reads as "0.000".
#pragma once

#include <string>

namespace darvex {

inline constexpr const char* kMissingText = "0.000";

// The dictionary file: the program folder, "Dict/" and the name the link
// file gives (no extension is added). Empty when the name is no plain file
// name (the plug-in then has no texts).
extern std::string g_DictPath;
// The texts of "Error", "Warning" and "Prompt", looked up once at code 168.
extern std::string g_CaptionError;
extern std::string g_CaptionWarning;
extern std::string g_CaptionPrompt;

// Sets g_DictPath from the dictionary name of the init block.
void SetDictionaryName(const std::string& name);
// The profile string with default "0.000" (1023 characters at most); a
// backslash followed by n becomes a line break.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file);
// The key's text in the file's language. A language type other than EN,
// CH or CN says so in two boxes and reads the "_CH" texts.
std::string GetDictText(const std::string& key);
// Looks the three captions up.
void LoadCaptions();

// A text that the pages and the tree give in Chinese, as the screen shows
// it: the text of the dictionary key whose Chinese text it is; a text with
// no key (units, numbers) or no entry shows as it stands.
std::string FixedText(const std::string& chinese);
// The key of such a text (empty when none).
const char* FixedTextKey(const std::string& chinese);

// Every fixed text and its key, for the dictionary check.
struct FixedTextEntry {
    const char* key;
    const char* chinese;
};
const FixedTextEntry* FixedTexts(size_t* count);

}  // namespace darvex
