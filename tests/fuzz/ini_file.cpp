// The INI reader on any file: every section and key the file names read
// as string and number, then a write into the file, which, when it reports
// success, must read back. Input: the value's length, then the file.
#include "fuzz_support.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t valueLength = in.U8() % 12;
    const std::string bytes = in.Rest();
    const fuzz::InputFile input("file.ini", bytes);
    const std::string& file = input.Path();
    fuzz::IniNames names = fuzz::NamesIn(bytes);
    names.sections.push_back("FUZZ");
    names.keys.push_back("KEY");
    for (const std::string& section : names.sections)
        for (const std::string& key : names.keys) {
            (void)plat::IniReadString(file, section, key, "-", 64);
            (void)plat::IniReadInt(file, section, key, -1);
        }

    // A value this program could write: letters and digits.
    std::string value;
    for (size_t i = 0; i < valueLength; ++i) value += static_cast<char>('a' + (bytes.size() + i * 7) % 26);
    const std::string& section = names.sections.front();
    const std::string& key = names.keys.front();
    if (plat::IniWriteString(file, section, key, value)) {
        const std::string back = plat::IniReadString(file, section, key, "<missing>");
        if (back != value)
            fuzz::Finding("[" + section + "] " + key + "=" + value + " written, read back as \"" + back + "\"");
    }
    return 0;
}
