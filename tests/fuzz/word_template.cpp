// Report templates with any part: a template made of the installed common
// parts and one report's document, one part replaced by the input, opened,
// its keywords replaced, the curve placed at its bookmark and the report
// saved. Input: the part (0 the document, 1 its relationships, 2 the
// content types, 3 the styles), then its bytes; or 4, then changes to the
// archive's own structure: bytes to flip, each as a place (two bytes, the
// high bit counting it from the archive's end, where its directory is) and
// the bits to flip there, and a last place alone where it is cut short.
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

// The template's parts are stored, not compressed: the reader takes both
// alike, and compressing them took a fourth of each input's time. The
// archive is made by the zip library and its bytes returned.
std::string MakeTemplate(size_t replaced, const std::string& bytes) {
    const std::string path = (fuzz::WorkDir() / "made.dotx").string();
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) fuzz::Finding("cannot make the archive: " + std::to_string(err));
    for (size_t i = 0; i < Parts().size(); ++i) {
        const Part& p = Parts()[i];
        const std::string& b = i == replaced ? bytes : p.bytes;
        zip_source_t* s = zip_source_buffer(za, b.data(), b.size(), 0);
        const zip_int64_t at = s ? zip_file_add(za, p.name, s, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0 || zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0) != 0)
            fuzz::Finding(std::string("cannot add a part: ") + zip_strerror(za));
    }
    if (zip_close(za) != 0) fuzz::Finding(std::string("cannot make the archive: ") + zip_strerror(za));
    return Read(path);
}

// The installed template with its structure damaged as the input says.
std::string DamagedTemplate(fuzz::Input& in) {
    static const std::string intact = MakeTemplate(Parts().size(), {});
    std::string archive = intact;
    auto place = [&](uint16_t at) {
        const size_t offset = (at & 0x7FFF) % archive.size();
        return at & 0x8000 ? archive.size() - 1 - offset : offset;
    };
    while (in.Left() >= 3) {
        const size_t at = place(in.U16());
        archive[at] = static_cast<char>(archive[at] ^ in.U8());
    }
    if (in.Left() == 2) archive.resize(place(in.U16()));
    return archive;
}

// The report's curve, as wide as the one a check saves (so that it is
// scaled to the text width as well) but two rows high: the picture's bytes
// are copied into the report as they are, and at full size their
// compression took most of each input's time.
const std::string& CurvePath() {
    static const std::string path = [] {
        std::string bmp = Read(std::string(MARBOLT_SOURCE_DIR) + "/tests/data/error_curve.bmp");
        auto le32 = [&](size_t at) {
            return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
                   uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
        };
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
        };
        const uint32_t pixels = le32(10), width = le32(18), bits = uint16_t(uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8);
        const uint32_t stride = (width * bits + 31) / 32 * 4, rows = 2;
        bmp.resize(pixels + rows * stride);
        put32(2, static_cast<uint32_t>(bmp.size()));
        put32(22, rows);
        put32(34, rows * stride);
        return fuzz::WriteFile("error_curve.bmp", bmp);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t part = in.U8() % 5;
    const std::string templatePath =
        fuzz::WriteFile("report.dotx", part == 4 ? DamagedTemplate(in) : MakeTemplate(part, in.Rest()));
    const std::string& curve = CurvePath();

    plat::WordDocument doc;
    if (doc.CreateFromTemplate(templatePath) != plat::WordError::None) return 0;
    for (const char* keyword : {"T001", "T002", "T010", "T"}) (void)doc.ReplaceAll(keyword, "12.345 kPa");
    (void)doc.ReplaceAll("", "x");
    (void)doc.AddPictureAtBookmark("POS_CURVE", curve);
    (void)doc.MainText();
    (void)doc.SaveAs((fuzz::WorkDir() / "report.docx").string());
    return 0;
}
