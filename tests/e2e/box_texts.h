// Texts of a program folder's dictionaries as a message box shows them:
// a "\n" of the dictionary is a line break.
#pragma once

#include <string>

#include "platform/ini.h"
#include "platform/text.h"

namespace e2e {

// A text of the host's dictionary "hart.dct" in the folder (ending in "/").
inline std::string HartBoxText(const std::string& folder, const std::string& key, const std::string& language) {
    return plat::WithLineBreaks(plat::IniReadString(folder + "Dict/hart.dct", key, language));
}

// What a request the device answered with this response code shows.
inline std::string RefusedText(const std::string& folder, const std::string& language, int responseCode,
                               const std::string& meaningKey) {
    return plat::SafeFormat(HartBoxText(folder, "device_refused_request", language), responseCode,
                            HartBoxText(folder, meaningKey, language));
}

}  // namespace e2e
