// Office Open XML documents on libzip and pugixml.
#include "platform/word_document.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <set>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kOfficeDocumentRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kDocumentMainType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kContentTypesName = "[Content_Types].xml";

// No entry of a document comes near this; a bigger one is taken as damage
// rather than read into memory.
constexpr zip_uint64_t kMaxEntryBytes = 256u << 20;
constexpr zip_uint64_t kMaxArchiveBytes = 1024u << 20;

constexpr int64_t kEmuPerPixel = 9525;  // 96 dots per inch
constexpr int64_t kEmuPerTwip = 635;
// The text width of a page without a usable section: A4 with Word's margins.
constexpr int64_t kDefaultTextTwips = 11906 - 1800 - 1800;

// The barrier a find text never crosses: a tab, a break, a picture or a
// field mark between two pieces of text of one paragraph.
constexpr char kBarrier = '\x01';

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

struct Entry {
    std::string name;
    std::string data;
};

std::string ZipMessage(zip_error_t* e) {
    const char* s = zip_error_strerror(e);
    return s ? s : "zip error";
}

// Reads every file entry of an archive, in its order.
bool ReadArchive(const std::string& path, std::vector<Entry>& entries, std::string& detail) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        detail = ZipMessage(&e);
        zip_error_fini(&e);
        return false;
    }
    bool ok = true;
    zip_uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            detail = zip_strerror(za);
            ok = false;
            break;
        }
        const std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;  // a folder entry
        total += st.size;
        if (st.size > kMaxEntryBytes || total > kMaxArchiveBytes) {
            detail = name + ": entry too large";
            ok = false;
            break;
        }
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            detail = name + ": " + zip_strerror(za);
            ok = false;
            break;
        }
        Entry e{name, std::string(st.size, '\0')};
        const zip_int64_t got = st.size ? zip_fread(f, e.data.data(), st.size) : 0;
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            detail = name + ": " + zip_file_strerror(f);
            ok = false;
        }
        zip_fclose(f);
        if (ok) entries.push_back(std::move(e));
    }
    zip_discard(za);
    return ok;
}

// An archive in memory, the entries in the given order.
bool WriteArchive(const std::vector<const Entry*>& entries, std::string& out, std::string& detail) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) {
        detail = ZipMessage(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!za) {
        detail = ZipMessage(&err);
        zip_error_fini(&err);
        zip_source_free(src);
        zip_source_free(src);
        return false;
    }
    bool ok = true;
    for (const Entry* e : entries) {
        zip_source_t* data = zip_source_buffer(za, e->data.data(), e->data.size(), 0);
        const zip_int64_t idx = data ? zip_file_add(za, e->name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (data) zip_source_free(data);
            detail = zip_strerror(za);
            ok = false;
            break;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0);
    }
    if (!ok) {
        zip_discard(za);
    } else if (zip_close(za) != 0) {
        detail = zip_strerror(za);
        zip_discard(za);
        ok = false;
    }
    if (ok) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(src, &st) != 0 || zip_source_open(src) != 0) {
            detail = "cannot read the archive back";
            ok = false;
        } else {
            out.assign(st.size, '\0');
            const zip_int64_t got = zip_source_read(src, out.data(), st.size);
            zip_source_close(src);
            if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
                detail = "cannot read the archive back";
                ok = false;
            }
        }
    }
    zip_source_free(src);
    zip_error_fini(&err);
    return ok;
}

bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text with every character a document cannot hold left out (invalid
// UTF-8 included) and line ends as single line feeds.
std::string SanitizeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        uint32_t c = 0;
        size_t len = 0;
        if (b0 < 0x80) {
            c = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07;
            len = 4;
        }
        bool valid = len != 0 && i + len <= s.size();
        for (size_t k = 1; valid && k < len; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMin[len] || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
        if (!valid) {
            ++i;  // drop the byte and resynchronise
            continue;
        }
        if (c == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (IsXmlChar(c)) {
            out.append(s.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string DirOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string RelsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + name + ".rels";
}

// A relationship target relative to the folder of its source part.
std::string ResolveTarget(const std::string& sourceDir, std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::string path = sourceDir + target;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string r;
    for (const auto& p : parts) r += (r.empty() ? "" : "/") + p;
    return r;
}

std::string Serialize(const pugi::xml_document& doc) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

// The local part of a qualified name.
std::string_view LocalName(const char* qname) {
    std::string_view n = qname;
    const size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

struct PictureInfo {
    std::string extension, contentType;
    int64_t width = 0, height = 0;
};

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

bool InspectPicture(const std::string& bytes, PictureInfo& info) {
    constexpr int64_t kMaxSide = 32767;
    if (bytes.size() >= 54 && bytes.compare(0, 2, "BM") == 0 && Le32(bytes, 14) >= 40) {
        info = {"bmp", "image/bmp", static_cast<int32_t>(Le32(bytes, 18)), static_cast<int32_t>(Le32(bytes, 22))};
        if (info.height < 0) info.height = -info.height;  // top-down rows
    } else if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
               bytes.compare(12, 4, "IHDR") == 0) {
        info = {"png", "image/png", Be32(bytes, 16), Be32(bytes, 20)};
    } else {
        return false;
    }
    return info.width > 0 && info.height > 0 && info.width <= kMaxSide && info.height <= kMaxSide;
}

}  // namespace

struct WordDocument::Impl {
    std::vector<Entry> entries;
    std::string mainPart;
    pugi::xml_document main, rels, types;
    bool relsExisted = false;
    std::string w;  // prefix of the wordprocessing namespace, with its colon
    std::string detail;

    Entry* Find(const std::string& name) {
        for (auto& e : entries)
            if (EqualsNoCase(e.name, name)) return &e;
        return nullptr;
    }
    std::string Q(const char* local) const { return w + local; }
    // The local name of an element of the wordprocessing namespace, else
    // empty (compared in place: the walks over a document ask it of every
    // element many times).
    std::string_view WordLocal(const pugi::xml_node& n) const {
        const std::string_view name = n.name();
        if (name.size() <= w.size() || name.compare(0, w.size(), w) != 0) return {};
        return name.substr(w.size());
    }
    bool Is(const pugi::xml_node& n, const char* local) const { return WordLocal(n) == local; }

    pugi::xml_node Body() const { return main.document_element().child(Q("body").c_str()); }

    // One piece of a paragraph's text: a w:t (node set) or a barrier.
    struct Segment {
        pugi::xml_node node;
        std::string text;
        bool modified = false;
    };

    // Calls visit for every element below root in document order; visit
    // says whether to go into the element. A loop rather than recursion: a
    // damaged template may nest elements far deeper than the stack reaches.
    template <class F>
    static void WalkElements(const pugi::xml_node& root, F&& visit) {
        for (pugi::xml_node n = root.first_child(); n;) {
            if (n.type() == pugi::node_element && visit(n) && n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n != root && !n.next_sibling()) n = n.parent();
            n = n == root ? pugi::xml_node() : n.next_sibling();
        }
    }

    void CollectSegments(const pugi::xml_node& paragraph, std::vector<Segment>& out) const {
        WalkElements(paragraph, [&](const pugi::xml_node& n) {
            const std::string_view local = LocalName(n.name());
            const std::string_view word = WordLocal(n);
            if (word == "t") {
                out.push_back({n, n.text().get()});
                return false;
            }
            if (word == "pPr" || word == "rPr" || word == "instrText" || word == "del" || word == "delText" ||
                local == "txbxContent")
                return false;  // properties, field codes and deleted text are no part of the text
            if (word == "tab" || word == "br" || word == "cr" || word == "drawing" || word == "pict" ||
                word == "object" || word == "sym" || word == "fldChar" || word == "noBreakHyphen" ||
                word == "softHyphen" || local == "AlternateContent") {
                out.push_back({pugi::xml_node(), std::string(1, kBarrier)});
                return false;
            }
            return true;  // runs, hyperlinks, insertions, fields, content controls
        });
    }

    // Calls f for each paragraph of the main text, tables included, in
    // document order; text boxes are left out.
    template <class F>
    void ForEachParagraph(const pugi::xml_node& parent, F&& f) const {
        WalkElements(parent, [&](const pugi::xml_node& n) {
            if (Is(n, "p")) {
                f(n);
                return false;
            }
            return LocalName(n.name()) != "txbxContent";
        });
    }

    // Writes a changed w:t back; line breaks and tabs in it become the
    // document's own break and tab elements beside it in the run.
    void WriteBack(Segment& s) {
        if (s.text.find_first_of("\n\t") == std::string::npos) {
            s.node.text().set(s.text.c_str());
            if (!s.node.attribute("xml:space")) s.node.append_attribute("xml:space");
            s.node.attribute("xml:space").set_value("preserve");
            return;
        }
        pugi::xml_node parent = s.node.parent();
        pugi::xml_node at = s.node;
        size_t start = 0;
        bool first = true;
        while (true) {
            const size_t stop = s.text.find_first_of("\n\t", start);
            const std::string piece = s.text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
            pugi::xml_node t = first ? s.node : parent.insert_child_after(Q("t").c_str(), at);
            t.text().set(piece.c_str());
            if (!t.attribute("xml:space")) t.append_attribute("xml:space");
            t.attribute("xml:space").set_value("preserve");
            at = t;
            first = false;
            if (stop == std::string::npos) break;
            at = parent.insert_child_after(Q(s.text[stop] == '\n' ? "br" : "tab").c_str(), at);
            start = stop + 1;
        }
    }

    int ReplaceInParagraph(const pugi::xml_node& p, const std::string& find, const std::string& repl) {
        std::vector<Segment> segs;
        CollectSegments(p, segs);
        std::string full;
        for (const auto& s : segs) full += s.text;
        int count = 0;
        size_t pos = 0;
        while ((pos = full.find(find, pos)) != std::string::npos) {
            const size_t end = pos + find.size();
            size_t start = 0, first = 0, last = 0;
            size_t firstStart = 0, lastStart = 0;
            bool haveFirst = false;
            for (size_t k = 0; k < segs.size(); ++k) {
                const size_t len = segs[k].text.size();
                if (!haveFirst && len > 0 && pos < start + len) {
                    first = k;
                    firstStart = start;
                    haveFirst = true;
                }
                if (haveFirst && end <= start + len) {
                    last = k;
                    lastStart = start;
                    break;
                }
                start += len;
            }
            Segment& a = segs[first];
            if (first == last) {
                a.text = a.text.substr(0, pos - firstStart) + repl + a.text.substr(end - firstStart);
            } else {
                a.text = a.text.substr(0, pos - firstStart) + repl;
                for (size_t k = first + 1; k < last; ++k) {
                    segs[k].text.clear();
                    segs[k].modified = true;
                }
                segs[last].text = segs[last].text.substr(end - lastStart);
                segs[last].modified = true;
            }
            a.modified = true;
            full.replace(pos, find.size(), repl);
            pos += repl.size();
            ++count;
        }
        for (auto& s : segs)
            if (s.modified && s.node) WriteBack(s);
        return count;
    }

    // The width the text may take at node, in twips: its table cell's when
    // it has one, else its section's page between the margins.
    int64_t TextWidthTwips(const pugi::xml_node& at) const {
        for (pugi::xml_node n = at.parent(); n; n = n.parent()) {
            if (!Is(n, "tc")) continue;
            const pugi::xml_node tcW = n.child(Q("tcPr").c_str()).child(Q("tcW").c_str());
            const std::string type = tcW.attribute(Q("type").c_str()).as_string("dxa");
            const int64_t width = tcW.attribute(Q("w").c_str()).as_llong(0);
            if (type == "dxa" && width > 0) return width;
            break;
        }
        // The section that holds a point is the first section mark after it.
        const pugi::xml_node section = FirstAfter(main.document_element(), at, "sectPr");
        if (!section) return kDefaultTextTwips;
        const int64_t page = section.child(Q("pgSz").c_str()).attribute(Q("w").c_str()).as_llong(11906);
        const pugi::xml_node mar = section.child(Q("pgMar").c_str());
        const int64_t width = page - mar.attribute(Q("left").c_str()).as_llong(1800) -
                              mar.attribute(Q("right").c_str()).as_llong(1800);
        return width > 0 ? width : kDefaultTextTwips;
    }

    // The first element of that name after from in document order, below root.
    pugi::xml_node FirstAfter(pugi::xml_node root, const pugi::xml_node& from, const char* local) const {
        struct Walker : pugi::xml_tree_walker {
            const Impl* self = nullptr;
            pugi::xml_node from, found;
            const char* local = nullptr;
            bool passed = false;
            bool for_each(pugi::xml_node& n) override {
                if (n == from) passed = true;
                else if (passed && self->Is(n, local)) found = n;
                return !found;
            }
        } walker;
        walker.self = this;
        walker.from = from;
        walker.local = local;
        root.traverse(walker);
        return walker.found;
    }

    pugi::xml_node FindBookmark(const std::string& name) const {
        pugi::xml_node exact, other;
        const std::string tag = Q("bookmarkStart");
        const std::string attr = Q("name");
        for (pugi::xpath_node x : main.select_nodes("//*")) {
            const pugi::xml_node n = x.node();
            if (tag != n.name()) continue;
            const std::string v = n.attribute(attr.c_str()).as_string();
            if (v == name) return n;
            if (!other && EqualsNoCase(v, name)) other = n;  // bookmark names ignore letter case
        }
        return other;
    }

    bool HasAncestor(pugi::xml_node n, const char* local) const {
        for (n = n.parent(); n; n = n.parent())
            if (Is(n, local)) return true;
        return false;
    }

    // Places the run at the bookmark: in its paragraph, or at the start of
    // the next paragraph when the bookmark stands between paragraphs.
    pugi::xml_node InsertRunAt(const pugi::xml_node& bookmark) {
        if (HasAncestor(bookmark, "p")) return bookmark.parent().insert_child_after(Q("r").c_str(), bookmark);
        pugi::xml_node next = FirstAfter(Body(), bookmark, "p");
        if (!next) {
            pugi::xml_node body = Body();
            pugi::xml_node sect = body.child(Q("sectPr").c_str());
            next = sect ? body.insert_child_before(Q("p").c_str(), sect) : body.append_child(Q("p").c_str());
        }
        const pugi::xml_node pPr = next.child(Q("pPr").c_str());
        return pPr ? next.insert_child_after(Q("r").c_str(), pPr) : next.prepend_child(Q("r").c_str());
    }

    std::string NewMediaName(const std::string& extension) const {
        const std::string dir = DirOf(mainPart) + "media/";
        for (int i = 1;; ++i) {
            const std::string name = dir + "image" + std::to_string(i) + "." + extension;
            bool used = false;
            for (const auto& e : entries) used = used || EqualsNoCase(e.name, name);
            if (!used) return name;
        }
    }

    std::string NewRelationshipId() const {
        std::set<std::string> ids;
        for (pugi::xml_node r : rels.document_element().children()) ids.insert(r.attribute("Id").as_string());
        for (int i = 1;; ++i) {
            const std::string id = "rId" + std::to_string(i);
            if (!ids.count(id)) return id;
        }
    }

    int NewDrawingId() const {
        long long top = 0;
        for (pugi::xpath_node x : main.select_nodes("//*"))
            if (LocalName(x.node().name()) == "docPr") top = std::max(top, x.node().attribute("id").as_llong(0));
        return static_cast<int>(std::min<long long>(top + 1, 0x7FFFFFFF));
    }

    void EnsureDefaultType(const std::string& extension, const std::string& type) {
        pugi::xml_node root = types.document_element();
        for (pugi::xml_node d : root.children("Default"))
            if (EqualsNoCase(d.attribute("Extension").as_string(), extension)) return;
        pugi::xml_node d = root.prepend_child("Default");
        d.append_attribute("Extension") = extension.c_str();
        d.append_attribute("ContentType") = type.c_str();
    }

    void SetMainContentType() {
        pugi::xml_node root = types.document_element();
        const std::string partName = "/" + mainPart;
        for (pugi::xml_node o : root.children("Override")) {
            if (!EqualsNoCase(o.attribute("PartName").as_string(), partName)) continue;
            if (!o.attribute("ContentType")) o.append_attribute("ContentType");
            o.attribute("ContentType").set_value(kDocumentMainType);
            return;
        }
        pugi::xml_node o = root.append_child("Override");
        o.append_attribute("PartName") = partName.c_str();
        o.append_attribute("ContentType") = kDocumentMainType;
    }
};

WordDocument::WordDocument() : impl_(std::make_unique<Impl>()) {}
WordDocument::~WordDocument() = default;

bool WordDocument::IsOpen() const { return !impl_->mainPart.empty(); }
const std::string& WordDocument::ErrorDetail() const { return impl_->detail; }

WordError WordDocument::CreateFromTemplate(const std::string& templatePath) {
    auto fresh = std::make_unique<Impl>();
    Impl& d = *fresh;
    if (!FileExists(templatePath)) {
        impl_->detail = templatePath + ": no such file";
        return WordError::TemplateMissing;
    }
    auto damaged = [&](const std::string& why) {
        impl_->detail = templatePath + ": " + why;
        return WordError::TemplateDamaged;
    };
    std::string detail;
    if (!ReadArchive(templatePath, d.entries, detail)) return damaged(detail);

    Entry* types = d.Find(kContentTypesName);
    if (!types) return damaged("no [Content_Types].xml");
    if (!d.types.load_buffer(types->data.data(), types->data.size(), kParseOptions) || !d.types.document_element())
        return damaged("[Content_Types].xml is not well-formed");

    // The main document part, as the package relationships name it.
    d.mainPart = "word/document.xml";
    if (Entry* pkgRels = d.Find("_rels/.rels")) {
        pugi::xml_document r;
        if (r.load_buffer(pkgRels->data.data(), pkgRels->data.size(), kParseOptions))
            for (pugi::xml_node rel : r.document_element().children())
                if (std::string(rel.attribute("Type").as_string()) == kOfficeDocumentRel)
                    d.mainPart = ResolveTarget("", rel.attribute("Target").as_string());
    }
    Entry* main = d.Find(d.mainPart);
    if (!main) return damaged("no document part " + d.mainPart);
    d.mainPart = main->name;
    const pugi::xml_parse_result parsed = d.main.load_buffer(main->data.data(), main->data.size(), kParseOptions);
    if (!parsed) return damaged(d.mainPart + " is not well-formed: " + parsed.description());

    const pugi::xml_node root = d.main.document_element();
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string name = a.name();
        if (std::string(a.value()) != kWordNs) continue;
        if (name == "xmlns") d.w.clear();
        else if (name.rfind("xmlns:", 0) == 0) d.w = name.substr(6) + ":";
    }
    if (!d.Body()) return damaged(d.mainPart + " has no body");

    const std::string relsName = RelsPartOf(d.mainPart);
    if (Entry* rels = d.Find(relsName)) {
        if (!d.rels.load_buffer(rels->data.data(), rels->data.size(), kParseOptions) || !d.rels.document_element())
            return damaged(relsName + " is not well-formed");
        d.relsExisted = true;
    } else {
        d.rels.append_child("Relationships").append_attribute("xmlns") = kRelsNs;
    }
    impl_ = std::move(fresh);
    return WordError::None;
}

int WordDocument::ReplaceAll(std::string_view find, std::string_view replacement) {
    if (!IsOpen() || find.empty()) return 0;
    const std::string f(find);
    const std::string r = SanitizeText(replacement);
    int count = 0;
    impl_->ForEachParagraph(impl_->Body(),
                            [&](const pugi::xml_node& p) { count += impl_->ReplaceInParagraph(p, f, r); });
    return count;
}

WordError WordDocument::AddPictureAtBookmark(const std::string& bookmark, const std::string& picturePath) {
    Impl& d = *impl_;
    if (!IsOpen()) {
        d.detail = "no document";
        return WordError::TemplateDamaged;
    }
    std::string bytes;
    PictureInfo info;
    if (!ReadFileBytes(picturePath, bytes) || !InspectPicture(bytes, info)) {
        d.detail = picturePath + ": not a readable picture";
        return WordError::PictureUnreadable;
    }
    const pugi::xml_node mark = d.FindBookmark(bookmark);
    if (!mark) {
        d.detail = "no bookmark " + bookmark;
        return WordError::BookmarkMissing;
    }
    int64_t cx = info.width * kEmuPerPixel, cy = info.height * kEmuPerPixel;
    const int64_t limit = d.TextWidthTwips(mark) * kEmuPerTwip;
    if (cx > limit) {
        cy = cy * limit / cx;
        cx = limit;
    }

    const std::string media = d.NewMediaName(info.extension);
    const std::string id = d.NewRelationshipId();
    pugi::xml_node rel = d.rels.document_element().append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = kImageRel;
    rel.append_attribute("Target") = media.substr(DirOf(d.mainPart).size()).c_str();
    d.EnsureDefaultType(info.extension, info.contentType);
    d.EnsureDefaultType("rels", "application/vnd.openxmlformats-package.relationships+xml");
    d.entries.push_back({media, std::move(bytes)});

    const int drawingId = d.NewDrawingId();
    const std::string name = "Picture " + std::to_string(drawingId);
    const std::string ext = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    const std::string xml =
        "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
        "<wp:extent " + ext + "/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
        "<wp:docPr id=\"" + std::to_string(drawingId) + "\" name=\"" + name + "\"/>"
        "<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
        "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"" + media.substr(media.rfind('/') + 1) + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" + id + "\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
        "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " + ext + "/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>";
    pugi::xml_document fragment;
    if (!fragment.load_string(xml.c_str())) {
        d.detail = "picture markup";
        return WordError::PictureUnreadable;
    }
    pugi::xml_node run = d.InsertRunAt(mark);
    run.append_child(d.Q("drawing").c_str()).append_copy(fragment.document_element());
    return WordError::None;
}

WordError WordDocument::SaveAs(const std::string& path) {
    Impl& d = *impl_;
    if (!IsOpen()) {
        d.detail = "no document";
        return WordError::SaveFailed;
    }
    d.SetMainContentType();
    const std::string relsName = RelsPartOf(d.mainPart);
    if (!d.relsExisted && d.rels.document_element().first_child()) {
        d.entries.push_back({relsName, ""});
        d.relsExisted = true;
    }
    for (auto& e : d.entries) {
        if (EqualsNoCase(e.name, d.mainPart)) e.data = Serialize(d.main);
        else if (EqualsNoCase(e.name, kContentTypesName)) e.data = Serialize(d.types);
        else if (EqualsNoCase(e.name, relsName)) e.data = Serialize(d.rels);
    }
    // The content types first, as word processors write them.
    std::vector<const Entry*> order;
    for (const auto& e : d.entries)
        if (EqualsNoCase(e.name, kContentTypesName)) order.push_back(&e);
    for (const auto& e : d.entries)
        if (!EqualsNoCase(e.name, kContentTypesName)) order.push_back(&e);
    std::string bytes;
    if (!WriteArchive(order, bytes, d.detail)) return WordError::SaveFailed;
    if (!WriteFileAtomic(path, bytes)) {
        d.detail = path + ": " + std::strerror(errno);
        return WordError::SaveFailed;
    }
    return WordError::None;
}

std::string WordDocument::MainText() const {
    std::string out;
    if (!IsOpen()) return out;
    impl_->ForEachParagraph(impl_->Body(), [&](const pugi::xml_node& p) {
        std::vector<Impl::Segment> segs;
        impl_->CollectSegments(p, segs);
        for (const auto& s : segs)
            if (s.node) out += s.text;
        out += '\n';
    });
    return out;
}

bool ReadZipEntry(const std::string& archivePath, const std::string& entryName, std::string& out) {
    std::vector<Entry> entries;
    std::string detail;
    if (!ReadArchive(archivePath, entries, detail)) return false;
    for (auto& e : entries)
        if (e.name == entryName) {
            out = std::move(e.data);
            return true;
        }
    return false;
}

}  // namespace plat
