// Reports made from word templates: keywords replaced in the main text
// however the word processor cut them into runs, a picture at a bookmark,
// and a saved file that is a document (not a template) and always opens.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/word_document.h"
#include "temp_dir.h"

using plat::WordDocument;
using plat::WordError;

namespace {

// Builds small word templates as zip archives, fills them through WordDocument and checks the
// result twice: by reopening the saved report and by reading the entries of its archive. Open
// turns a body into t.dotx through TemplateParts and WriteZip and loads it into doc, so it or
// CreateFromTemplate has to come before any replacement, picture or save. SavedText takes the
// reopening way, while Entry and Packed look into the archive itself. The last test changes single
// bytes of good archives and expects a named cause for each kind of damage.
constexpr const char* kTemplateType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Goes on the root element of both the main part and the header: the bodies use the w prefix, and
// the section's header reference needs r for its r:id.
const char* kNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// The closing section is fixed because tests count on it: the page and its margins set the widest
// picture, and rId1 has to be the header relationship of TemplateParts.
std::string Document(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kNs +
           "><w:body>" + body +
           "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
           "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:left=\"1000\" w:right=\"906\" w:top=\"1000\" "
           "w:bottom=\"1000\"/></w:sectPr></w:body></w:document>";
}

// The parts of a small template; each test puts its own body in.
std::map<std::string, std::string> TemplateParts(const std::string& body) {
    // The map sorts by name and "[" comes before "_" and "w", so WriteZip adds the content types
    // first. The structure damage in the last test relies on that entry being the first of the
    // central directory.
    return {
        {"[Content_Types].xml",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"") +
             kTemplateType +
             "\"/><Override PartName=\"/word/header1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/_rels/document.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
         "Target=\"header1.xml\"/></Relationships>"},
        {"word/header1.xml", std::string("<?xml version=\"1.0\"?><w:hdr ") + kNs +
                                 "><w:p><w:r><w:t>Header T003</w:t></w:r></w:p></w:hdr>"},
        {"word/document.xml", Document(body)},
    };
}

// Parts deflated at the library's level, or as methods says (method and
// level of a part).
void WriteZip(const std::string& path, const std::map<std::string, std::string>& parts,
              const std::map<std::string, std::pair<int, int>>& methods = {}) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za) << err;
    for (const auto& [name, data] : parts) {
        // The library does not copy the bytes (last argument 0) and reads them only in zip_close,
        // so parts must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t at = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(at, 0);
        if (auto m = methods.find(name); m != methods.end()) {
            ASSERT_EQ(zip_set_file_compression(za, static_cast<zip_uint64_t>(at), m->second.first, m->second.second), 0);
        }
    }
    // Compressing and writing happen here, so this result tells whether the archive really reached
    // the disk.
    ASSERT_EQ(zip_close(za), 0);
}

// One entry of an archive as it stands there (compressed) with its method,
// the archive opened with the library's consistency checks (every local
// header against the central directory) and the entry's checksum checked.
struct PackedEntry {
    // Stays -1 when the archive does not open or has no such entry; no zip method is negative.
    int method = -1;
    std::string packed, data;
};
PackedEntry Packed(const std::string& archive, const std::string& name) {
    PackedEntry e;
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_TRUE(za) << archive << ": " << err;
    if (!za) return e;
    zip_stat_t st;
    if (zip_stat(za, name.c_str(), 0, &st) == 0) {
        e.method = st.comp_method;
        // The first pass reads the entry unpacked into data, the second reads its raw bytes into
        // packed. The length expected is st.size or st.comp_size to match.
        for (int compressed : {0, 1}) {
            std::string& out = compressed ? e.packed : e.data;
            out.assign(compressed ? st.comp_size : st.size, '\0');
            zip_file_t* f = zip_fopen(za, name.c_str(), compressed ? ZIP_FL_COMPRESSED : 0);
            EXPECT_TRUE(f) << name;
            if (!f) continue;
            EXPECT_EQ(zip_fread(f, out.data(), out.size()), static_cast<zip_int64_t>(out.size())) << name;
            char more = 0;
            EXPECT_EQ(zip_fread(f, &more, 1), 0) << name;  // at the end: the checksum is checked here
            zip_fclose(f);
        }
    }
    // Frees the archive without writing, as it was opened only to be read.
    zip_discard(za);
    return e;
}

// Goes through plat::ReadZipEntry where Packed uses the zip library directly. A failed read marks
// the test as failed but does not stop it.
std::string Entry(const std::string& archive, const std::string& name) {
    std::string out;
    EXPECT_TRUE(plat::ReadZipEntry(archive, name, out)) << name;
    return out;
}

class WordDocumentTest : public ::testing::Test {
protected:
    // A template of body, opened as a new document.
    void Open(const std::string& body) {
        // May be called again within one test, as the loops over cases do: t.dotx is truncated and
        // doc starts anew from it. A failed ASSERT leaves only this method, not the test that
        // called it.
        WriteZip(dir.Path("t.dotx"), TemplateParts(body));
        ASSERT_EQ(doc.CreateFromTemplate(dir.Path("t.dotx")), WordError::None) << doc.ErrorDetail();
    }
    // Saves, reopens the saved file and returns its main text.
    std::string SavedText() {
        EXPECT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None) << doc.ErrorDetail();
        WordDocument again;
        // CreateFromTemplate takes a saved document as well as a template, so the same call serves
        // to prove that the report opens.
        EXPECT_EQ(again.CreateFromTemplate(dir.Path("out.docx")), WordError::None) << again.ErrorDetail();
        return again.MainText();
    }

    // Each test gets a new fixture and so its own folder and document. Members are destroyed in
    // reverse order, doc before the folder is removed.
    TempDir dir;
    WordDocument doc;
};

TEST_F(WordDocumentTest, KeywordSplitAcrossRunsTakesTheFirstRunsFormatting) {
    // The bold, italic and underlined runs hold "T0", "0" and "8 kPa", so the keyword T008 begins
    // at the start of one run and ends inside the third.
    Open("<w:p><w:r><w:t xml:space=\"preserve\">Range: </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>T0</w:t></w:r>"
         "<w:r><w:rPr><w:i/></w:rPr><w:t>0</w:t></w:r>"
         "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>8 kPa</w:t></w:r></w:p>");
    EXPECT_EQ(doc.ReplaceAll("T008", "0 ~ 100"), 1);
    EXPECT_EQ(doc.MainText(), "Range: 0 ~ 100 kPa\n");
    ASSERT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None);
    const std::string xml = Entry(dir.Path("out.docx"), "word/document.xml");
    // The value stands in the bold run; what followed the keyword keeps its own run.
    EXPECT_NE(xml.find("<w:b/></w:rPr><w:t xml:space=\"preserve\">0 ~ 100</w:t>"), std::string::npos) << xml;
    // The space before kPa now leads its run and would not be kept without xml:space="preserve",
    // which the template's run did not have.
    EXPECT_NE(xml.find("<w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\"> kPa</w:t>"), std::string::npos)
        << xml;
}

TEST_F(WordDocumentTest, TableCellsAreReplacedHeadersStay) {
    Open("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>T019</w:t></w:r></w:p></w:tc>"
         "<w:tc><w:p><w:r><w:t>T003</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
    EXPECT_EQ(doc.ReplaceAll("T019", "25.000"), 1);
    // T003 also stands in the page header; the count of 1 shows that only the table cell was
    // touched.
    EXPECT_EQ(doc.ReplaceAll("T003", "Pressure transmitter"), 1);
    // Every paragraph ends with a line feed in MainText, in cells too; the last, bare one is the
    // empty paragraph after the table.
    EXPECT_EQ(SavedText(), "25.000\nPressure transmitter\n\n");
    EXPECT_NE(Entry(dir.Path("out.docx"), "word/header1.xml").find("Header T003"), std::string::npos);
}

TEST_F(WordDocumentTest, ReplacesLeftToRightWithoutRescanningItsOwnText) {
    Open("<w:p><w:r><w:t>aaa T1 T1</w:t></w:r><w:r><w:t>0</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>T1</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>0</w:t></w:r></w:p>");
    // The match at the start of "aaa" uses up two letters and the search goes on behind it, so the
    // overlapping second pair is not counted and "ba" remains.
    EXPECT_EQ(doc.ReplaceAll("aa", "b"), 1);
    // Two matches are in the first paragraph and one in the second. The inserted T1T1 contains the
    // keyword itself, so searching it again would never end. The first paragraph now finishes with
    // T1T1 and the "0" of the next run, which together hold one T10.
    EXPECT_EQ(doc.ReplaceAll("T1", "T1T1"), 3);
    EXPECT_EQ(doc.ReplaceAll("t1", "x"), 0);  // letter case counts
    // A tab between two runs is no part of a keyword.
    EXPECT_EQ(doc.ReplaceAll("T10", "x"), 1);
    // MainText leaves the tab out, so the second line reads T1T10 although no T10 was found there.
    EXPECT_EQ(doc.MainText(), "ba T1T1 T1x\nT1T10\n");
}

TEST_F(WordDocumentTest, ReplacementTextIsLiteralAndAlwaysOpens) {
    Open("<w:p><w:r><w:t>T001</w:t></w:r></w:p><w:p><w:r><w:t>T002</w:t></w:r></w:p>");
    // A long value has to go in whole, without being cut to some length.
    const std::string longText(600, 'x');
    // Caret codes stay as typed, controls and broken UTF-8 go, line breaks
    // become breaks of the document.
    EXPECT_EQ(doc.ReplaceAll("T001", "^p a<b>&\"c\x01\x1f\xff\xc3(\xed\xa0\x80 d\r\ne\tf"), 1);
    EXPECT_EQ(doc.ReplaceAll("T002", longText), 1);
    ASSERT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None);
    const std::string xml = Entry(dir.Path("out.docx"), "word/document.xml");
    // Dropped are \x01 and \x1f as controls, \xff as a byte UTF-8 never uses, \xc3 because "("
    // cannot continue it, and \xed\xa0\x80 as an encoded surrogate, which closes the text up to
    // "c( d". The pair \r\n gives a single break, and the tab becomes an element of its own.
    EXPECT_NE(xml.find("^p a&lt;b&gt;&amp;\"c( d</w:t><w:br/><w:t xml:space=\"preserve\">e</w:t><w:tab/>"),
              std::string::npos)
        << xml;
    WordDocument again;
    ASSERT_EQ(again.CreateFromTemplate(dir.Path("out.docx")), WordError::None) << again.ErrorDetail();
    EXPECT_EQ(again.MainText(), "^p a<b>&\"c( def\n" + longText + "\n");
    // The text the document keeps after replacing is the text it wrote.
    EXPECT_EQ(doc.MainText(), again.MainText());
    // One document made these texts by replacing, the other read them back from the file; both
    // must answer further replacements alike.
    for (WordDocument* d : {&doc, &again}) {
        EXPECT_EQ(d->ReplaceAll("( d", "y"), 1);
        EXPECT_EQ(d->ReplaceAll("de", "x"), 0);  // a line break stands between them
        EXPECT_EQ(d->ReplaceAll("ef", "x"), 0);  // and a tab here
    }
    EXPECT_EQ(doc.MainText(), "^p a<b>&\"cyef\n" + longText + "\n");
    EXPECT_EQ(doc.MainText(), again.MainText());
}

TEST_F(WordDocumentTest, SavedReportIsADocumentNotATemplate) {
    Open("<w:p><w:r><w:t>T119</w:t></w:r></w:p>");
    doc.ReplaceAll("T119", "OK");
    ASSERT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None);
    const std::string types = Entry(dir.Path("out.docx"), "[Content_Types].xml");
    // The content type of the main part, not the file name, makes the package a template or a
    // document, so saving has to change it.
    EXPECT_NE(types.find(std::string("PartName=\"/word/document.xml\" ContentType=\"") + kDocumentType), std::string::npos)
        << types;
    EXPECT_EQ(types.find(kTemplateType), std::string::npos);
    // The template itself is unchanged.
    WordDocument fresh;
    // Filling works on what was loaded, so the keyword is still in the template file after the
    // save.
    ASSERT_EQ(fresh.CreateFromTemplate(dir.Path("t.dotx")), WordError::None);
    EXPECT_EQ(fresh.MainText(), "T119\n");
}

// A 24-bit BMP of w x h white pixels.
std::string Bmp(int w, int h) {
    // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and are stored in
    // 32.
    const int row = (w * 3 + 3) / 4 * 4;
    // The 54 bytes are the file header (14) and the info header (40). Filling everything with \xff
    // makes the pixels white; the header bytes are then written over one by one.
    std::string b(54 + row * h, '\xff');
    // Writes the 32-bit value low byte first, as BMP wants it, whatever the byte order of the
    // machine.
    auto le = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    le(2, static_cast<uint32_t>(b.size()));
    le(6, 0);
    le(10, 54);
    le(14, 40);
    le(18, w);
    le(22, h);
    b[26] = 1, b[27] = 0, b[28] = 24, b[29] = 0;
    // Clears the \xff fill from the rest of the info header. Zero there means uncompressed pixels
    // and no stated resolution, so the file itself gives no DPI.
    for (size_t i = 30; i < 54; ++i) b[i] = 0;
    return b;
}

// The parts the fill does not touch go into the report with the bytes and
// the method the template has them in (nothing compressed again); the
// changed ones are compressed anew. The report is a consistent archive.
TEST_F(WordDocumentTest, UntouchedPartsKeepTheTemplatesBytes) {
    auto parts = TemplateParts("<w:p><w:r><w:t>T001</w:t></w:r><w:bookmarkStart w:name=\"POS_CURVE\"/></w:p>");
    std::string header = "<?xml version=\"1.0\"?><w:hdr " + std::string(kNs) + ">";
    // Long text with changing numbers gives the compression level something to act on, so that a
    // part compressed anew could show in its packed bytes.
    for (int i = 0; i < 200; ++i) header += "<w:p><w:r><w:t>Header line " + std::to_string(i * 7919 % 1000) + "</w:t></w:r></w:p>";
    parts["word/header1.xml"] = header + "</w:hdr>";
    parts["word/settings.xml"] = "<?xml version=\"1.0\"?><w:settings " + std::string(kNs) + "/>";
    // Level 1 and no compression at all are chosen apart from the default, so a part that was
    // merely written again with default settings would differ from the template's.
    WriteZip(dir.Path("t.dotx"), parts,
             {{"word/header1.xml", {ZIP_CM_DEFLATE, 1}}, {"word/settings.xml", {ZIP_CM_STORE, 0}}});
    ASSERT_EQ(doc.CreateFromTemplate(dir.Path("t.dotx")), WordError::None) << doc.ErrorDetail();
    EXPECT_EQ(doc.ReplaceAll("T001", "25.000"), 1);
    dir.Write("curve.bmp", Bmp(20, 10));
    ASSERT_EQ(doc.AddPictureAtBookmark("POS_CURVE", dir.Path("curve.bmp")), WordError::None) << doc.ErrorDetail();
    ASSERT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None) << doc.ErrorDetail();

    // One part of each kind: deflated at level 1, stored, and deflated at the default level.
    for (const char* name : {"word/header1.xml", "word/settings.xml", "_rels/.rels"}) {
        SCOPED_TRACE(name);
        const PackedEntry before = Packed(dir.Path("t.dotx"), name), after = Packed(dir.Path("out.docx"), name);
        EXPECT_EQ(after.method, before.method);
        EXPECT_EQ(after.packed, before.packed);
        EXPECT_EQ(after.data, parts[name]);
    }
    EXPECT_EQ(Packed(dir.Path("out.docx"), "word/settings.xml").method, ZIP_CM_STORE);
    const PackedEntry document = Packed(dir.Path("out.docx"), "word/document.xml");
    EXPECT_EQ(document.method, ZIP_CM_DEFLATE);
    EXPECT_NE(document.data.find("25.000"), std::string::npos);
    EXPECT_NE(Packed(dir.Path("out.docx"), "[Content_Types].xml").data.find(kDocumentType), std::string::npos);
    EXPECT_EQ(Packed(dir.Path("out.docx"), "word/media/image1.bmp").data, Bmp(20, 10));
    // The picture needs a relationship, so this part is among the changed ones, like the main text
    // and the content types.
    EXPECT_NE(Packed(dir.Path("out.docx"), "word/_rels/document.xml.rels").data.find("media/image1.bmp"),
              std::string::npos);
    WordDocument again;
    ASSERT_EQ(again.CreateFromTemplate(dir.Path("out.docx")), WordError::None) << again.ErrorDetail();
    EXPECT_EQ(again.MainText(), "25.000\n");
}

TEST_F(WordDocumentTest, PictureAtTheBookmarkAt96DpiNoWiderThanTheText) {
    struct Case {
        const char* name;
        std::string body;
        int width, height;
        // Expected size in EMU. At 96 DPI a pixel is 914400 / 96 = 9525, so 100 x 50 pixels give
        // 952500 x 476250. A picture that is too wide is scaled down with its proportions kept:
        // 1000 x 300 is cut to 6350000 wide and 1905000 high. The cell of 3000 twips, at 635 EMU
        // each, allows 1905000, and 1905000 * 210 / 690 = 579782.6 is rounded down.
        long long cx, cy;
    };
    // Page text width: 11906 - 1000 - 906 = 10000 twips = 6350000 EMU.
    const Case cases[] = {
        {"small picture in a paragraph",
         "<w:p><w:r><w:t>Curve:</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"POS_CURVE\"/>"
         "<w:bookmarkEnd w:id=\"0\"/></w:p>",
         100, 50, 952500, 476250},
        {"wide picture between paragraphs",
         "<w:bookmarkStart w:id=\"0\" w:name=\"POS_CURVE\"/><w:p><w:r><w:t>after</w:t></w:r></w:p>"
         "<w:bookmarkEnd w:id=\"0\"/>",
         1000, 300, 6350000, 1905000},
        {"table cell of 3000 twips",
         "<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p>"
         "<w:bookmarkStart w:id=\"0\" w:name=\"pos_curve\"/><w:bookmarkEnd w:id=\"0\"/></w:p></w:tc></w:tr></w:tbl><w:p/>",
         690, 210, 1905000, 579782},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("curve.bmp", Bmp(c.width, c.height));
        Open(c.body);
        // The third body spells its bookmark pos_curve, so bookmark names match in any letter
        // case, unlike keywords. In the second the bookmark stands outside a paragraph.
        ASSERT_EQ(doc.AddPictureAtBookmark("POS_CURVE", dir.Path("curve.bmp")), WordError::None) << doc.ErrorDetail();
        ASSERT_EQ(doc.SaveAs(dir.Path("out.docx")), WordError::None);
        const std::string xml = Entry(dir.Path("out.docx"), "word/document.xml");
        const std::string extent = "<wp:extent cx=\"" + std::to_string(c.cx) + "\" cy=\"" + std::to_string(c.cy) + "\"/>";
        EXPECT_NE(xml.find(extent), std::string::npos) << xml;
        // The header already has rId1, so the picture's relationship takes the next free number.
        EXPECT_NE(xml.find("r:embed=\"rId2\""), std::string::npos);
        // The picture is embedded, with its relationship and content type.
        EXPECT_EQ(Entry(dir.Path("out.docx"), "word/media/image1.bmp"), Bmp(c.width, c.height));
        EXPECT_NE(Entry(dir.Path("out.docx"), "word/_rels/document.xml.rels").find("Id=\"rId2\""), std::string::npos);
        // The template declares only the extensions rels and xml, so the entry for bmp has to be
        // added with the picture.
        EXPECT_NE(Entry(dir.Path("out.docx"), "[Content_Types].xml").find("Extension=\"bmp\" ContentType=\"image/bmp\""),
                  std::string::npos);
        WordDocument again;
        EXPECT_EQ(again.CreateFromTemplate(dir.Path("out.docx")), WordError::None);
    }
}

// A template nesting elements tens of thousands deep (a few KB zipped) is
// read, replaced in and saved like any other: no walk of the text goes
// deeper into the stack with the nesting.
TEST_F(WordDocumentTest, DeeplyNestedTemplateIsWalkedWithoutRecursion) {
    constexpr int kDepth = 50000;
    // Puts inner inside kDepth copies of one element. With the 15 bytes of an opening and closing
    // w:ins that makes 750000 bytes, reserved at once.
    auto nest = [](const char* open, const char* close, const std::string& inner) {
        std::string s;
        s.reserve(kDepth * (std::strlen(open) + std::strlen(close)) + inner.size());
        for (int i = 0; i < kDepth; ++i) s += open;
        s += inner;
        for (int i = 0; i < kDepth; ++i) s += close;
        return s;
    };
    struct Case {
        const char* name;
        std::string body;
    };
    // The nesting is tried inside a paragraph and around one, with the keyword and the bookmark at
    // the innermost place, so that both searches have to go all the way down.
    const Case cases[] = {
        {"insertions", "<w:p>" + nest("<w:ins>", "</w:ins>", "<w:r><w:t>T019</w:t></w:r><w:bookmarkStart w:name=\"POS_CURVE\"/>") +
                           "</w:p>"},
        {"cells", nest("<w:tc>", "</w:tc>", "<w:p><w:r><w:t>T019</w:t></w:r><w:bookmarkStart w:name=\"POS_CURVE\"/></w:p>")},
    };
    dir.Write("curve.bmp", Bmp(10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.body);
        EXPECT_EQ(doc.ReplaceAll("T019", "25.000"), 1);
        EXPECT_EQ(doc.AddPictureAtBookmark("POS_CURVE", dir.Path("curve.bmp")), WordError::None) << doc.ErrorDetail();
        // Saving and reopening send the nested text through the writer and the reader as well. The
        // picture adds nothing to MainText.
        EXPECT_EQ(SavedText(), "25.000\n");
    }
}

TEST_F(WordDocumentTest, FailuresNameTheirCauseAndWriteNothing) {
    // Kept apart from the fixture's doc: no template ever opens in d, so IsOpen must be false
    // after each failure.
    WordDocument d;
    EXPECT_EQ(d.CreateFromTemplate(dir.Path("none.dotx")), WordError::TemplateMissing);
    EXPECT_NE(d.ErrorDetail().find("none.dotx"), std::string::npos);
    dir.Write("text.dotx", "this is not an archive");
    EXPECT_EQ(d.CreateFromTemplate(dir.Path("text.dotx")), WordError::TemplateDamaged);
    auto parts = TemplateParts("<w:p/>");
    parts.erase("word/document.xml");
    WriteZip(dir.Path("nodoc.dotx"), parts);
    EXPECT_EQ(d.CreateFromTemplate(dir.Path("nodoc.dotx")), WordError::TemplateDamaged);
    // The paragraph and the document element are never closed, so the archive is sound but its
    // main part is not well-formed XML.
    parts["word/document.xml"] = "<w:document><w:body><w:p></w:body>";
    WriteZip(dir.Path("broken.dotx"), parts);
    EXPECT_EQ(d.CreateFromTemplate(dir.Path("broken.dotx")), WordError::TemplateDamaged);
    EXPECT_FALSE(d.IsOpen());
    // A part whose bytes were damaged in the archive, stored or deflated,
    // even one that the fill would copy untouched.
    for (int method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        SCOPED_TRACE(method);
        auto good = TemplateParts("<w:p/>");
        // White space after the root element is allowed in XML; it makes the part long enough for
        // the changed byte to fall inside its data.
        good["word/header1.xml"] += std::string(300, ' ');
        WriteZip(dir.Path("damaged.dotx"), good, {{"word/header1.xml", {method, 0}}});
        std::string bytes = dir.Read("damaged.dotx");
        const size_t header = bytes.find("word/header1.xml");
        ASSERT_NE(header, std::string::npos);
        // The first place where the name is found is the entry's local header, since the central
        // directory follows all data. One flipped bit leaves the sizes and the structure as they
        // were, so it shows only when the entry is unpacked or its checksum is compared.
        bytes[header + std::strlen("word/header1.xml") + 40] ^= 0x20;  // inside its data
        dir.Write("damaged.dotx", bytes);
        EXPECT_EQ(d.CreateFromTemplate(dir.Path("damaged.dotx")), WordError::TemplateDamaged);
        EXPECT_NE(d.ErrorDetail().find("word/header1.xml"), std::string::npos) << d.ErrorDetail();
        EXPECT_FALSE(d.IsOpen());
    }

    // An archive whose structure is damaged or needs what the reader does
    // not do: the first entry of the central directory (the content types),
    // its local header or the end record changed.
    WriteZip(dir.Path("good.dotx"), TemplateParts("<w:p/>"), {{"[Content_Types].xml", {ZIP_CM_STORE, 0}}});
    const std::string good = dir.Read("good.dotx");
    auto le32 = [](const std::string& b, size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    auto put = [](std::string& b, size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    // The end record takes 22 bytes when the archive has no comment. Its offset 16 says where the
    // central directory begins, and offset 42 of the first entry there says where that entry's
    // local header is.
    const size_t end = good.size() - 22, first = le32(good, end + 16), local = le32(good, first + 42);
    const struct {
        const char* cause;
        // Changes a copy of good, using the offsets found above. In a central directory entry the
        // flags are at 8, the method at 10, the packed size at 20, the full size at 24 and the
        // local header's place at 42. A size of 0xFFFFFFFF sends the reader to a zip64 field, and
        // the lowest flag bit means encryption.
        std::function<void(std::string&)> damage;
    } structures[] = {
        {"end of central directory", [](std::string& b) { b.resize(b.size() - 5); }},
        {"inconsistent", [&](std::string& b) { put(b, end + 16, static_cast<uint32_t>(end), 4); }},
        {"data past the end", [&](std::string& b) { put(b, first + 20, 0x7FFFFFFF, 4); }},
        {"CRC error", [&](std::string& b) {
             // Both sizes grow by 40, so they still agree for a stored entry; reading then runs on
             // into the bytes behind it, and the checksum no longer fits.
             put(b, first + 20, le32(b, first + 20) + 40, 4);
             put(b, first + 24, le32(b, first + 24) + 40, 4);
         }},
        {"zip64", [&](std::string& b) { put(b, first + 24, 0xFFFFFFFF, 4); }},
        {"encrypted", [&](std::string& b) { put(b, first + 8, 1, 2); }},
        {"compression method 12", [&](std::string& b) {
             // The method is changed in both headers, so that they agree and the method itself is
             // the cause reported, not a mismatch between them.
             put(b, first + 10, 12, 2);
             put(b, local + 8, 12, 2);
         }},
        {"local header", [&](std::string& b) { put(b, first + 42, local + 1, 4); }},
    };
    for (const auto& s : structures) {
        SCOPED_TRACE(s.cause);
        // Each case starts from the good archive again, so damages do not add up.
        std::string bytes = good;
        s.damage(bytes);
        dir.Write("damaged.dotx", bytes);
        EXPECT_EQ(d.CreateFromTemplate(dir.Path("damaged.dotx")), WordError::TemplateDamaged);
        EXPECT_NE(d.ErrorDetail().find(s.cause), std::string::npos) << d.ErrorDetail();
        EXPECT_FALSE(d.IsOpen());
    }

    Open("<w:p><w:r><w:t>no mark</w:t></w:r></w:p>");
    dir.Write("curve.bmp", Bmp(10, 10));
    EXPECT_EQ(doc.AddPictureAtBookmark("POS_CURVE", dir.Path("curve.bmp")), WordError::BookmarkMissing);
    dir.Write("bad.bmp", "BM not a picture");
    // The bookmark is missing here too, so this result also shows that the picture is checked
    // before the bookmark is looked for.
    EXPECT_EQ(doc.AddPictureAtBookmark("POS_CURVE", dir.Path("bad.bmp")), WordError::PictureUnreadable);
    // SaveAs does not create missing folders; the next check makes sure that none was left behind.
    EXPECT_EQ(doc.SaveAs(dir.Path("no/such/folder/out.docx")), WordError::SaveFailed);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("no")));
    // A failed save leaves a file that was there as it was.
    std::filesystem::create_directories(dir.Path("ro"));
    dir.Write("ro/out.docx", "old");
    std::filesystem::permissions(dir.Path("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // An account that may write anywhere, such as root, is not held back by the permissions; the
    // save would succeed, so the check is skipped. For others only the folder is closed while the
    // old file stays writable, so SaveFailed means that the save needs a new file in the folder
    // and does not write over the old one.
    if (access(dir.Path("ro").c_str(), W_OK) != 0) {
        EXPECT_EQ(doc.SaveAs(dir.Path("ro/out.docx")), WordError::SaveFailed);
        EXPECT_EQ(dir.Read("ro/out.docx"), "old");
    }
    // Without write permission the folder's content could not be deleted when dir is destroyed.
    std::filesystem::permissions(dir.Path("ro"), std::filesystem::perms::owner_all);
}

}  // namespace
