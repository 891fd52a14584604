// Office Open XML documents on libzip and pugixml.
#include "platform/word_document.h"

#include <sys/stat.h>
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
constexpr uint64_t kMaxEntryBytes = 256u << 20;
constexpr uint64_t kMaxArchiveBytes = 1024u << 20;

constexpr int64_t kEmuPerPixel = 9525;  // 96 dots per inch
constexpr int64_t kEmuPerTwip = 635;
// The text width of a page without a usable section: A4 with Word's margins.
constexpr int64_t kDefaultTextTwips = 11906 - 1800 - 1800;

// The barrier a find text never crosses: a tab, a break, a picture or a
// field mark between two pieces of text of one paragraph.
constexpr char kBarrier = '\x01';

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

// One part of a package: its name in the archive, its index there (-1 for
// a part the fill added) and its data. A part whose data the fill changed
// is written anew on a save; every other one goes in as the template has
// it, its compressed bytes copied by the zip library.
struct Entry {
    explicit Entry(std::string n, std::string bytes = {}, zip_int64_t at = -1)
        : name(std::move(n)), data(std::move(bytes)), index(at), changed(at < 0) {}

    std::string name;
    std::string data;
    zip_int64_t index;
    bool changed;

    void SetData(std::string bytes) {
        data = std::move(bytes);
        changed = true;
    }
};

// The cause of a zip library error in words of the report's messages.
std::string ZipCause(const zip_error_t* e) {
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_NOZIP: return "not a zip archive (no end of central directory whose directory fits the archive)";
    case ZIP_ER_INCONS: return "archive inconsistent (its local headers and central directory do not agree)";
    case ZIP_ER_MULTIDISK: return "archives on several disks are not supported";
    case ZIP_ER_CRC: return "CRC error";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "damaged compressed data";
    case ZIP_ER_COMPNOTSUPP: return "compression method is not supported";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD: return "encrypted entries are not supported";
    case ZIP_ER_MEMORY: return "out of memory";
    default: break;
    }
    const char* s = zip_error_strerror(const_cast<zip_error_t*>(e));
    return s ? s : "zip error";
}

// A zip archive on bytes in memory that outlive it, opened by the zip
// library; a save writes the changed archive into its source, kept for it.
class Archive {
public:
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() {
        if (za_) zip_discard(za_);
        if (source_) zip_source_free(source_);
    }

    bool Open(std::string_view bytes, int flags, std::string& detail) {
        zip_error_t e;
        zip_error_init(&e);
        source_ = zip_source_buffer_create(bytes.empty() ? "" : bytes.data(), bytes.size(), 0, &e);
        if (source_) za_ = zip_open_from_source(source_, flags, &e);
        // An archive opened takes the source; this keeps it as well.
        if (za_) zip_source_keep(source_);
        // Opening an archive in memory, the only thing the library can miss
        // is the zip64 field of an entry whose sizes say it has one.
        if (!za_)
            detail = zip_error_code_zip(&e) == ZIP_ER_NOENT ? "damaged central directory (an entry's zip64 sizes are missing)"
                                                            : ZipCause(&e);
        zip_error_fini(&e);
        return za_ != nullptr;
    }
    zip_t* Get() const { return za_; }
    std::string Error() const { return ZipCause(zip_get_error(za_)); }

    // Writes the archive with its changes and gives its bytes.
    bool Close(std::string& out, std::string& detail) {
        if (zip_close(za_) != 0) {
            detail = Error();
            return false;
        }
        za_ = nullptr;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(source_, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(source_) != 0) {
            detail = ZipCause(zip_source_error(source_));
            return false;
        }
        out.assign(st.size, '\0');
        const zip_int64_t got = st.size ? zip_source_read(source_, out.data(), st.size) : 0;
        zip_source_close(source_);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            detail = "cannot read the archive written";
            return false;
        }
        return true;
    }

private:
    zip_source_t* source_ = nullptr;
    zip_t* za_ = nullptr;
};

// The cause of an error opening or reading an entry whose method and
// encryption were checked: the library finds its local header only then.
std::string EntryCause(const zip_error_t* e) {
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_MEMORY: return ZipCause(e);
    default: return "local header missing or damaged";
    }
}

// Reads the n bytes of an open entry, and its end: the library checks an
// entry it decompresses against its checksum only there. Empty when all
// went well, else the cause.
std::string ReadEntryBytes(zip_file_t* f, std::string& out, zip_uint64_t n, bool stored) {
    out.assign(n, '\0');
    const zip_int64_t got = n ? zip_fread(f, out.data(), n) : 0;
    char more = 0;
    const zip_int64_t after = got >= 0 && static_cast<zip_uint64_t>(got) == n ? zip_fread(f, &more, 1) : -1;
    if (after == 0) return {};
    if (zip_error_code_zip(zip_file_get_error(f)) != ZIP_ER_OK) return EntryCause(zip_file_get_error(f));
    return stored ? "damaged stored data" : "damaged compressed data";
}

// Reads every file entry of an archive held in memory, in its order, each
// read to its end, where the zip library checks it against its checksum: a
// truncated or damaged archive, or one with a part that needs what
// documents do not use (encryption, a method other than stored and
// deflated), is refused with its cause. The library's stricter header
// comparison (ZIP_CHECKCONS) is not asked for: it refuses the archives of
// common zip writers whose local headers name a later version than their
// central directory (the streaming writer the build makes the templates
// with among them), and each part's checksum checks its data anyway.
bool ParseArchive(std::string_view zip, std::vector<Entry>& entries, std::string& detail) {
    auto fail = [&](std::string why) {
        detail = std::move(why);
        entries.clear();
        return false;
    };
    if (zip.size() > kMaxArchiveBytes) return fail("archive too large");
    Archive archive;
    if (!archive.Open(zip, ZIP_RDONLY, detail)) return fail(detail);
    zip_t* za = archive.Get();
    std::set<std::string> names;
    uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, index, 0, &st) != 0) return fail("entry " + std::to_string(i + 1) + ": " + archive.Error());
        constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                         ZIP_STAT_ENCRYPTION_METHOD;
        if ((st.valid & kNeeded) != kNeeded) return fail("entry " + std::to_string(i + 1) + ": incomplete directory entry");
        const std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;  // a folder entry
        if (!names.insert(name).second) return fail(name + ": the archive has this part twice");
        if (st.encryption_method != ZIP_EM_NONE) return fail(name + ": encrypted entries are not supported");
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return fail(name + ": compression method " + std::to_string(st.comp_method) + " is not supported");
        if (st.comp_size > zip.size()) return fail(name + ": data past the end of the archive");
        total += st.size + st.comp_size;
        if (st.size > kMaxEntryBytes || st.comp_size > kMaxEntryBytes || total > kMaxArchiveBytes)
            return fail(name + ": entry too large");
        if (st.comp_method == ZIP_CM_STORE && st.comp_size != st.size) return fail(name + ": damaged stored data");
        zip_file_t* f = zip_fopen_index(za, index, 0);
        if (!f) return fail(name + ": " + EntryCause(zip_get_error(za)));
        Entry e{name, {}, i};
        const std::string why = ReadEntryBytes(f, e.data, st.size, st.comp_method == ZIP_CM_STORE);
        zip_fclose(f);
        if (!why.empty()) return fail(name + ": " + why);
        entries.push_back(std::move(e));
    }
    return true;
}

// Reads every file entry of an archive file, as ParseArchive does, and
// keeps its bytes in zip.
bool ReadArchive(const std::string& path, std::string& zip, std::vector<Entry>& entries, std::string& detail) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxArchiveBytes) {
        detail = "archive too large";
        return false;
    }
    if (!ReadFileBytes(path, zip)) {
        detail = std::strerror(errno);
        return false;
    }
    return ParseArchive(zip, entries, detail);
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

// The document as text; about is the size it is expected to have.
std::string Serialize(const pugi::xml_document& doc, size_t about) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } w;
    w.out.reserve(about + about / 8);
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

// Whether the name is text. Names are compared a character at a time, in
// place: the walks over a document ask this of every element many times,
// mostly of names that differ in their first character.
bool NameIs(const char* name, std::string_view text) {
    for (char c : text)
        if (*name++ != c) return false;
    return *name == '\0';
}

// The local part of a qualified name.
const char* LocalName(const char* qname) {
    for (const char* c = qname; *c; ++c)
        if (*c == ':') return c + 1;
    return qname;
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
    // The template's archive as read, which a save writes the report from.
    std::string archive;
    std::vector<Entry> entries;
    std::string mainPart;
    // The main part's bytes as read, which its document is parsed in (in
    // place: they are not needed as they were again, as a save writes the
    // document anew).
    std::string mainBytes;
    size_t mainSize = 0;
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
    // the empty name.
    const char* WordLocal(const char* name) const {
        for (char c : w)
            if (*name++ != c) return "";
        return name;
    }
    bool Is(const pugi::xml_node& n, std::string_view local) const { return NameIs(WordLocal(n.name()), local); }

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
            if (n.type() == pugi::node_element && visit(n)) {
                if (const pugi::xml_node child = n.first_child()) {
                    n = child;
                    continue;
                }
            }
            // The next sibling of the node or of its nearest ancestor below root.
            for (;;) {
                if (n == root) return;
                if (const pugi::xml_node next = n.next_sibling()) {
                    n = next;
                    break;
                }
                n = n.parent();
            }
        }
    }

    // What a walk over a paragraph's text does with an element: goes into
    // it (runs, hyperlinks, insertions, fields, content controls), leaves it
    // out (properties, field codes, deleted text, text boxes), takes its
    // text (w:t) or takes it as a barrier (tabs, breaks, pictures, field
    // marks and the like). Decided on the first character first: every
    // element of a paragraph is asked.
    enum class PieceKind { Enter, Skip, Text, Barrier };
    PieceKind KindOf(const pugi::xml_node& n) const {
        const char* name = n.name();
        const char* word = WordLocal(name);
        switch (*word) {
            case 't':
                if (NameIs(word, "t")) return PieceKind::Text;
                if (NameIs(word, "tab")) return PieceKind::Barrier;
                break;
            case 'p':
                if (NameIs(word, "pPr")) return PieceKind::Skip;
                if (NameIs(word, "pict")) return PieceKind::Barrier;
                break;
            case 'r':
                if (NameIs(word, "r")) return PieceKind::Enter;  // the most common of all
                if (NameIs(word, "rPr")) return PieceKind::Skip;
                break;
            case 'i':
                if (NameIs(word, "instrText")) return PieceKind::Skip;
                break;
            case 'd':
                if (NameIs(word, "del") || NameIs(word, "delText")) return PieceKind::Skip;
                if (NameIs(word, "drawing")) return PieceKind::Barrier;
                break;
            case 'b':
                if (NameIs(word, "br")) return PieceKind::Barrier;
                break;
            case 'c':
                if (NameIs(word, "cr")) return PieceKind::Barrier;
                break;
            case 'o':
                if (NameIs(word, "object")) return PieceKind::Barrier;
                break;
            case 's':
                if (NameIs(word, "sym") || NameIs(word, "softHyphen")) return PieceKind::Barrier;
                break;
            case 'f':
                if (NameIs(word, "fldChar")) return PieceKind::Barrier;
                break;
            case 'n':
                if (NameIs(word, "noBreakHyphen")) return PieceKind::Barrier;
                break;
            default:
                break;
        }
        // Text boxes and alternative content in any namespace.
        const char* local = LocalName(name);
        if (NameIs(local, "txbxContent")) return PieceKind::Skip;
        if (NameIs(local, "AlternateContent")) return PieceKind::Barrier;
        return PieceKind::Enter;
    }

    // Calls piece(node, text) for each piece of a paragraph's text in
    // order: a w:t with its text, or a barrier (no node).
    template <class F>
    void ForEachPiece(const pugi::xml_node& paragraph, F&& piece) const {
        static constexpr std::string_view kBarrierText(&kBarrier, 1);
        WalkElements(paragraph, [&](const pugi::xml_node& n) {
            switch (KindOf(n)) {
                case PieceKind::Text:
                    piece(n, std::string_view(n.text().get()));
                    return false;
                case PieceKind::Barrier:
                    piece(pugi::xml_node(), kBarrierText);
                    return false;
                case PieceKind::Skip:
                    return false;
                case PieceKind::Enter:
                    break;
            }
            return true;
        });
    }

    // Calls visit for every element below root in document order, in the
    // XML library's own walk (no element is left out, so none is decided).
    template <class F>
    static void ForEachElement(pugi::xml_node root, F&& visit) {
        struct Walker : pugi::xml_tree_walker {
            explicit Walker(F& v) : visit(v) {}
            bool for_each(pugi::xml_node& n) override {
                if (n.type() == pugi::node_element) visit(n);
                return true;
            }
            F& visit;
        } walker(visit);
        root.traverse(walker);
    }

    // The pieces of a paragraph into out, whose segments (and their
    // memory) are taken again from the start.
    void CollectSegments(const pugi::xml_node& paragraph, std::vector<Segment>& out) const {
        size_t used = 0;
        ForEachPiece(paragraph, [&](const pugi::xml_node& n, std::string_view text) {
            if (used == out.size()) out.emplace_back();
            Segment& s = out[used++];
            s.node = n;
            s.text.assign(text);
            s.modified = false;
        });
        out.resize(used);
    }

    // A paragraph of the main text with its text, barriers included, as
    // the search for a keyword sees it, and its text as the main text
    // shows it (the w:t alone).
    struct Paragraph {
        pugi::xml_node node;
        std::string text, plain;
    };
    // The paragraphs of the main text, collected on the first search and
    // kept while only the text of runs changes: a search then looks at the
    // text alone and walks a paragraph's elements only where it finds the
    // keyword. A change to a paragraph collects its text again; a new
    // paragraph has them collected anew.
    mutable std::vector<Paragraph> paragraphs;
    mutable bool paragraphsKnown = false;

    void CollectText(Paragraph& p) const {
        p.text.clear();
        p.plain.clear();
        ForEachPiece(p.node, [&](const pugi::xml_node& n, std::string_view piece) {
            p.text += piece;
            if (n) p.plain += piece;
        });
    }

    std::vector<Paragraph>& Paragraphs() const {
        if (!paragraphsKnown) {
            paragraphs.clear();
            ForEachParagraph(Body(), [&](const pugi::xml_node& n) { CollectText(paragraphs.emplace_back(Paragraph{n, {}, {}})); });
            paragraphsKnown = true;
        }
        return paragraphs;
    }

    // After a change at node: its paragraph's text collected again, or
    // every paragraph's when it is in none known (a new paragraph).
    void ChangedAt(const pugi::xml_node& node) {
        if (!paragraphsKnown) return;
        pugi::xml_node outer;
        for (pugi::xml_node n = node; n; n = n.parent())
            if (Is(n, "p")) outer = n;
        auto known = std::find_if(paragraphs.begin(), paragraphs.end(), [&](const Paragraph& p) { return p.node == outer; });
        if (outer && known != paragraphs.end()) CollectText(*known);
        else paragraphsKnown = false;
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
            return !NameIs(LocalName(n.name()), "txbxContent");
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

    // The pieces of the paragraph being replaced in, kept from one to the
    // next for their memory.
    std::vector<Segment> segments;
    std::string segmentsText;

    // Replaces in a paragraph of the main text and collects its texts anew
    // from what was written back.
    int ReplaceInParagraph(Paragraph& para, const std::string& find, const std::string& repl) {
        std::vector<Segment>& segs = segments;
        CollectSegments(para.node, segs);
        std::string& full = segmentsText;
        full.clear();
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
        para.text.clear();
        para.plain.clear();
        for (auto& s : segs) {
            if (!s.node) {
                para.text += kBarrier;
            } else if (!s.modified) {
                para.text += s.text;
                para.plain += s.text;
            } else {
                WriteBack(s);
                // The breaks and tabs it wrote are barriers now.
                for (char c : s.text) {
                    const bool mark = c == '\n' || c == '\t';
                    para.text += mark ? kBarrier : c;
                    if (!mark) para.plain += c;
                }
            }
        }
        return count;
    }

    // The width the text may take at node, in twips: its table cell's when
    // it has one, else its section's page between the margins.
    int64_t TextWidthTwips(const pugi::xml_node& at, const pugi::xml_node& section) const {
        for (pugi::xml_node n = at.parent(); n; n = n.parent()) {
            if (!Is(n, "tc")) continue;
            const pugi::xml_node tcW = n.child(Q("tcPr").c_str()).child(Q("tcW").c_str());
            const std::string type = tcW.attribute(Q("type").c_str()).as_string("dxa");
            const int64_t width = tcW.attribute(Q("w").c_str()).as_llong(0);
            if (type == "dxa" && width > 0) return width;
            break;
        }
        // The section that holds a point is the first section mark after it.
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

    // What placing a picture at a bookmark needs of the document, found in
    // one walk over it: the bookmark (the first of that name, else the first
    // whose name differs in letter case only, as bookmark names ignore it),
    // the first section mark after it (its section's) and the highest
    // drawing id in use.
    struct PictureSite {
        pugi::xml_node mark, section;
        long long topDrawingId = 0;
    };
    PictureSite FindPictureSite(const std::string& name) const {
        PictureSite exact, other;
        const std::string attr = Q("name");
        // Every element is asked: the first character decides most.
        ForEachElement(main, [&](const pugi::xml_node& n) {
            const char* qname = n.name();
            const char* local = LocalName(qname);
            if (*local == 'd' && NameIs(local, "docPr"))
                exact.topDrawingId = std::max(exact.topDrawingId, n.attribute("id").as_llong(0));
            const char* word = WordLocal(qname);
            if (*word == 's' && NameIs(word, "sectPr")) {
                if (exact.mark && !exact.section) exact.section = n;
                if (other.mark && !other.section) other.section = n;
            }
            if (*word != 'b' || !NameIs(word, "bookmarkStart")) return;
            const std::string_view v = n.attribute(attr.c_str()).as_string();
            if (!exact.mark && v == name) exact.mark = n;
            else if (!other.mark && EqualsNoCase(v, name)) other.mark = n;
        });
        if (!exact.mark) {
            other.topDrawingId = exact.topDrawingId;
            return other;
        }
        return exact;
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
    if (!ReadArchive(templatePath, d.archive, d.entries, detail)) return damaged(detail);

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
    d.mainBytes = std::move(main->data);
    main->SetData({});
    d.mainSize = d.mainBytes.size();
    const pugi::xml_parse_result parsed = d.main.load_buffer_inplace(d.mainBytes.data(), d.mainBytes.size(), kParseOptions);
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
    for (Impl::Paragraph& p : impl_->Paragraphs()) {
        if (p.text.find(f) == std::string::npos) continue;
        count += impl_->ReplaceInParagraph(p, f, r);
    }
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
    const Impl::PictureSite site = d.FindPictureSite(bookmark);
    const pugi::xml_node mark = site.mark;
    if (!mark) {
        d.detail = "no bookmark " + bookmark;
        return WordError::BookmarkMissing;
    }
    int64_t cx = info.width * kEmuPerPixel, cy = info.height * kEmuPerPixel;
    const int64_t limit = d.TextWidthTwips(mark, site.section) * kEmuPerTwip;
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
    d.entries.emplace_back(media, std::move(bytes));

    const int drawingId = static_cast<int>(std::min<long long>(site.topDrawingId + 1, 0x7FFFFFFF));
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
    d.ChangedAt(run);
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
        d.entries.emplace_back(relsName);
        d.relsExisted = true;
    }
    for (auto& e : d.entries) {
        if (EqualsNoCase(e.name, d.mainPart)) e.SetData(Serialize(d.main, d.mainSize));
        else if (EqualsNoCase(e.name, kContentTypesName)) e.SetData(Serialize(d.types, e.data.size()));
        else if (EqualsNoCase(e.name, relsName)) e.SetData(Serialize(d.rels, e.data.size()));
    }
    // The report is the template's archive with the changed parts written
    // anew (deflated at the fastest level: a report's changed parts are its
    // document and its picture, tens of KB that the best level made a few
    // percent smaller in several times the time) and the added ones at its
    // end; the zip library copies every other part with the bytes the
    // template had, and leaves out the folder entries.
    Archive archive;
    std::string bytes;
    if (!archive.Open(d.archive, 0, d.detail)) return WordError::SaveFailed;
    zip_t* za = archive.Get();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (name && (!*name || name[std::strlen(name) - 1] == '/')) zip_delete(za, static_cast<zip_uint64_t>(i));
    }
    for (const auto& e : d.entries) {
        if (!e.changed) continue;
        zip_source_t* source = zip_source_buffer(za, e.data.empty() ? "" : e.data.data(), e.data.size(), 0);
        zip_int64_t at = -1;
        if (source && e.index >= 0 && zip_file_replace(za, static_cast<zip_uint64_t>(e.index), source, 0) == 0)
            at = e.index;
        else if (source && e.index < 0)
            at = zip_file_add(za, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (at < 0) {
            if (source) zip_source_free(source);
            d.detail = e.name + ": " + archive.Error();
            return WordError::SaveFailed;
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1) != 0) {
            d.detail = e.name + ": " + archive.Error();
            return WordError::SaveFailed;
        }
    }
    if (!archive.Close(bytes, d.detail)) return WordError::SaveFailed;
    if (!WriteFileAtomic(path, bytes)) {
        d.detail = path + ": " + std::strerror(errno);
        return WordError::SaveFailed;
    }
    return WordError::None;
}

std::string WordDocument::MainText() const {
    std::string out;
    if (!IsOpen()) return out;
    for (const Impl::Paragraph& p : impl_->Paragraphs()) {
        out += p.plain;
        out += '\n';
    }
    return out;
}

bool ReadZipEntry(const std::string& archivePath, const std::string& entryName, std::string& out) {
    std::vector<Entry> entries;
    std::string zip, detail;
    if (!ReadArchive(archivePath, zip, entries, detail)) return false;
    for (auto& e : entries)
        if (e.name == entryName) {
            out = std::move(e.data);
            return true;
        }
    return false;
}

}  // namespace plat
