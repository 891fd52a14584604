// The link files of both protocol families on any file: the device section
// of an identity (the HART one reads the file's SOFTVERSION first) and what
// it names in each language, and every section the file names. Input: the
// identity words and the guarded revision byte, then the file.
#include <array>

#include "fuzz_support.h"
#include "my_global.h"
#include "plugin_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    host::CMyGlobal& g = host::Global();
    for (uint16_t& w : g.identity) w = in.U16();
    g.hart.guardedRevision[3] = in.U8();
    const std::string bytes = in.Rest();
    const fuzz::InputFile file("Device.link", bytes);
    g.hartLinkFile = g.modbusLinkFile = file.Path();

    fuzz::IniNames names = fuzz::NamesIn(bytes);
    names.sections.push_back(host::HartLinkSection());
    names.sections.push_back(host::ModbusLinkSection());
    size_t sink = 0;
    for (const std::string& section : names.sections)
        for (const char* language : {"CN", "EN", "RU"}) {
            const host::LinkEntry e = host::ReadLinkEntry(g.hartLinkFile, section, language);
            sink += e.library.size() + e.model.size() + e.dict.size();
        }
    fuzz::Keep(static_cast<double>(sink));
    return 0;
}
