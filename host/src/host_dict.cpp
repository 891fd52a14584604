#include "host_dict.h"

#include <platform/paths.h>
#include <platform/text.h>

#include "host_config.h"
#include "host_ui.h"

namespace host {

int LanguageIndexOf(const std::string& code) {
    if (code == "CN") return 0;
    if (code == "RU") return 2;
    return 1;
}

bool HostDictionary::Load(const std::string& programDir, const std::string& configFile) {
    path_ = plat::ResolvePath(programDir + "Dict\\hart.dct");
    loaded_ = plat::FileExists(path_);
    if (!loaded_) return false;
    code_ = plat::ToUpper(plat::Trim(ReadIniString("LANGUAGE", "KEY", configFile)));
    return true;
}

std::string HostDictionary::Text(const std::string& key) const {
    if (!loaded_ || key.empty()) return "";
    return ReadIniString(key, code_, path_);
}

HostDictionary& Dictionary() {
    static HostDictionary dict;
    return dict;
}

bool LoadLanguageDictionary(const std::string& programDir, const std::string& configFile) {
    if (Dictionary().Load(programDir, configFile)) return true;
    Ui().MessageBox(kMissingDictionaryText, "", plat::MB_ICONERROR);
    return false;
}

std::string GetDictText(const std::string& key) { return Dictionary().Text(key); }

std::string DictTextOrKey(const std::string& key) {
    std::string text = GetDictText(key);
    return text.empty() ? key : text;
}

int DictMessageBox(const std::string& textKey, const std::string& captionKey, unsigned style) {
    return Ui().MessageBox(GetDictText(textKey), GetDictText(captionKey), style);
}

}  // namespace host
