// The dictionaries on any file: the host's Dict/hart.dct and a plug-in's
// Dict/<name>.dct, each key the file names looked up in the language of
// config.ini (CN, EN, RU, or a code written loosely). Input: the language
// choice, then the dictionary.
#include <array>

#include "fuzz_support.h"
#include "host_dict.h"
#include "plugincore/language.h"
#include "plugincore/plugin_interface.h"
#include "platform/text.h"

const pcore::PluginModel& pcore::ThisPluginModel() {
    static const PluginModel model = {"FuzzDictionary", {}, {}, nullptr, nullptr, nullptr};
    return model;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::array<const char*, 5> kCodes = {"CN", "EN", "RU", " cn ", ""};
    fuzz::Input in(data, size);
    const std::string code = kCodes[in.U8() % kCodes.size()];
    const std::string bytes = in.Rest();
    const std::string folder = fuzz::WorkDir().string() + "/";
    const fuzz::InputFile config("config.ini", "[LANGUAGE]\r\nKEY=" + code + "\r\n");
    const fuzz::InputFile hostDict("Dict/hart.dct", bytes);

    host::HostDictionary& dict = host::Dictionary();
    if (!dict.Load(folder, config.Path())) fuzz::Finding("the host dictionary " + hostDict.Path() + " did not load");
    // The plug-in's lookup as code 168 sets it up (without its fonts).
    pcore::g_LanguageDictionary.dictPath = hostDict.Path();
    pcore::g_LanguageDictionary.languageCode = plat::Trim(code);

    fuzz::IniNames names = fuzz::NamesIn(bytes);
    names.sections.push_back("BTN_CONNECT");
    size_t sink = 0;
    for (const std::string& key : names.sections) {
        sink += dict.Text(key).size();
        sink += host::DictTextOrKey(key).size();
        sink += pcore::FindDictText(key).size();
        sink += pcore::GetDictText(key).size();
    }
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
