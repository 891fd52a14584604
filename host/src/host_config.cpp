#include "host_config.h"

#include <platform/ini.h>
#include <platform/text.h>

namespace host {

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file) {
    std::string s = plat::IniReadString(file, section, key);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                    const std::string& value) {
    return plat::IniWriteString(file, section, key, value);
}

int StringToInt(const std::string& text) { return text.empty() ? 0 : plat::ParseInt(text); }

}  // namespace host
