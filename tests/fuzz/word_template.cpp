// Report templates with any part: a template made of the installed common
// parts and one report's document, one part replaced by the input, opened,
// its keywords replaced, the curve placed at its bookmark and the report
// saved. Input: the part (0 the document, 1 its relationships, 2 the
// content types, 3 the styles), then its bytes.
#include <zip.h>

#include <array>

#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/word_document.h"

namespace {

const std::string kTemplateDir = std::string(MARBOLT_SOURCE_DIR) + "/data/app/Template/";

std::string Read(const std::string& path) {
    std::string bytes;
    if (!plat::ReadFileBytes(path, bytes)) fuzz::Finding("cannot read " + path);
    return bytes;
}

struct Part {
    const char* name;
    std::string bytes;
};

std::array<Part, 7>& Parts() {
    static std::array<Part, 7> parts = {{
        {"word/document.xml", Read(kTemplateDir + "TemplateNormal/word/document.xml")},
        {"word/_rels/document.xml.rels", Read(kTemplateDir + "common/word/_rels/document.xml.rels")},
        {"[Content_Types].xml", Read(kTemplateDir + "common/[Content_Types].xml")},
        {"word/styles.xml", Read(kTemplateDir + "common/word/styles.xml")},
        {"word/settings.xml", Read(kTemplateDir + "common/word/settings.xml")},
        {"word/header1.xml", Read(kTemplateDir + "common/word/header1.xml")},
        {"_rels/.rels", Read(kTemplateDir + "common/_rels/.rels")},
    }};
    return parts;
}

void WriteTemplate(const std::string& path, size_t replaced, const std::string& bytes) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) fuzz::Finding("cannot make " + path);
    for (size_t i = 0; i < Parts().size(); ++i) {
        const std::string& b = i == replaced ? bytes : Parts()[i].bytes;
        zip_source_t* s = zip_source_buffer(z, b.data(), b.size(), 0);
        if (!s || zip_file_add(z, Parts()[i].name, s, ZIP_FL_OVERWRITE) < 0) fuzz::Finding("cannot add a part");
    }
    if (zip_close(z) != 0) fuzz::Finding("cannot write " + path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t part = in.U8() % 4;
    const std::string bytes = in.Rest();
    const std::string templatePath = (fuzz::WorkDir() / "report.dotx").string();
    WriteTemplate(templatePath, part, bytes);
    const std::string curve = std::string(MARBOLT_SOURCE_DIR) + "/tests/data/error_curve.bmp";

    plat::WordDocument doc;
    if (doc.CreateFromTemplate(templatePath) != plat::WordError::None) return 0;
    for (const char* keyword : {"T001", "T002", "T010", "T"}) (void)doc.ReplaceAll(keyword, "12.345 kPa");
    (void)doc.ReplaceAll("", "x");
    (void)doc.AddPictureAtBookmark("POS_CURVE", curve);
    (void)doc.MainText();
    (void)doc.SaveAs((fuzz::WorkDir() / "report.docx").string());
    return 0;
}
