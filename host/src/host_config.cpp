#include "host_config.h"

#include <platform/ini.h>
#include <platform/text.h>

namespace host {

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file) {
    return plat::WithLineBreaks(plat::IniReadString(file, section, key));
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                    const std::string& value) {
    return plat::IniWriteString(file, section, key, value);
}

int StringToInt(const std::string& text) { return text.empty() ? 0 : plat::ParseInt(text); }

}  // namespace host
