#include "platform/ini.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"

namespace plat {

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Legacy };

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kUtf16LeBom[] = "\xFF\xFE";

// One line of the file: its bytes as stored (so untouched lines are written
// back exactly, '\r' included) and its text as UTF-8 without line end.
struct Line {
    std::string_view raw;
    std::string_view text;
};

// The lines of a file, seen in the file's bytes (which outlive it) and in
// the texts it holds itself.
struct IniText {
    Encoding enc = Encoding::Utf8;
    bool crlf = true;  // line end used for lines this program adds
    std::vector<Line> lines;
    std::string decoded;           // the file as UTF-8 where its bytes are not that
    std::deque<std::string> held;  // the bytes and texts of the lines added
};

std::string DecodeUtf16Le(std::string_view raw) {
    std::u16string u;
    if constexpr (std::endian::native == std::endian::little) {
        // The units as they are, without filling the string first.
        u.assign(reinterpret_cast<const char16_t*>(raw.data()), raw.size() / 2);
    } else {
        u.assign(raw.size() / 2, u'\0');
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                         (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    }
    return Utf16ToUtf8(u);
}

std::string EncodeUtf16Le(std::string_view utf8) {
    std::string out;
    for (char16_t c : Utf8ToUtf16(utf8)) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Encodes a line this program writes; false when the file's encoding
// cannot hold the text (a legacy code page without the character).
bool Encode(Encoding enc, const std::string& text, std::string& out) {
    switch (enc) {
    case Encoding::Utf16Le: out = EncodeUtf16Le(text); return true;
    case Encoding::Legacy:
        out = Utf8ToLegacy(text);
        return LegacyToUtf8(out) == text;
    default: out = text; return true;
    }
}

// The encoding of a file's bytes and its body after the byte order mark;
// unit is the size of a code unit of the line ends (2 for UTF-16).
Encoding Detect(std::string_view& body, size_t& unit) {
    unit = 1;
    if (body.substr(0, 2) == std::string_view(kUtf16LeBom, 2)) {
        body.remove_prefix(2);
        unit = 2;
        // A file cut inside its last code unit: the lone byte is no text, and
        // kept it would shift every line written after it off the code units.
        if (body.size() % 2 != 0) body.remove_suffix(1);
        return Encoding::Utf16Le;
    }
    if (body.substr(0, 3) == std::string_view(kUtf8Bom, 3)) {
        body.remove_prefix(3);
        return Encoding::Utf8Bom;
    }
    return IsValidUtf8(body) ? Encoding::Utf8 : Encoding::Legacy;
}

// Calls line(raw, endsLine) for each line of body, its bytes without the
// line end.
template <typename F>
void ForEachLine(std::string_view body, size_t unit, F line) {
    const char* const p = body.data();
    size_t start = 0;
    for (size_t i = body.find('\n'); i != std::string_view::npos; i = body.find('\n', i + 1)) {
        // In UTF-16 a line end is the unit 0x000A: a byte 0x0A on a unit's
        // first byte with a zero after it.
        if (unit == 2 && (i % 2 != 0 || i + 1 >= body.size() || p[i + 1] != '\0')) continue;
        line(std::string_view(p + start, i - start), true);
        start = i + unit;
    }
    if (start < body.size()) line(std::string_view(p + start, body.size() - start), false);
}

// The text of raw bytes (a line, or a whole file) as UTF-8: the bytes
// themselves where they are that already, else decoded into buf.
std::string_view AsUtf8(Encoding enc, std::string_view raw, std::string& buf) {
    switch (enc) {
    case Encoding::Utf16Le: buf = DecodeUtf16Le(raw); return buf;
    case Encoding::Legacy: buf = LegacyToUtf8(raw); return buf;
    default: return raw;
    }
}

// The lines of bytes into t (in place: t's views point into it). The text
// is decoded as a whole: a line end is a character of its own in UTF-16 and
// in the 8-bit code pages, never part of another, so that the lines of the
// decoded text are the decoded lines.
void Parse(const std::string& bytes, IniText& t) {
    std::string_view body(bytes);
    size_t unit;
    t.enc = Detect(body, unit);
    bool sawEol = false;
    ForEachLine(body, unit, [&](std::string_view raw, bool endsLine) {
        t.lines.push_back({raw, raw});
        sawEol = sawEol || endsLine;
    });
    if (t.enc == Encoding::Utf16Le || t.enc == Encoding::Legacy) {
        const std::string_view text = AsUtf8(t.enc, body, t.decoded);
        size_t i = 0;
        ForEachLine(text, 1, [&](std::string_view line, bool) {
            if (i < t.lines.size()) t.lines[i].text = line;
            ++i;
        });
        // (Never so, by the rule above; else each line decoded alone.)
        std::string buf;
        if (i != t.lines.size())
            for (Line& l : t.lines) l.text = t.held.emplace_back(AsUtf8(t.enc, l.raw, buf));
    }
    // The first line end of the file sets the style of added lines.
    if (sawEol) t.crlf = !t.lines[0].text.empty() && t.lines[0].text.back() == '\r';
    for (Line& l : t.lines)
        if (!l.text.empty() && l.text.back() == '\r') l.text.remove_suffix(1);
}

// The name of a section header line, or false when the line is none.
bool SectionName(std::string_view trimmed, std::string_view& name) {
    if (trimmed.empty() || trimmed[0] != '[') return false;
    const size_t close = trimmed.find(']');
    name = TrimView(std::string_view(trimmed.data() + 1, (close == std::string_view::npos ? trimmed.size() : close) - 1));
    return true;
}

bool KeyValue(std::string_view trimmed, std::string_view& key, std::string_view& value) {
    if (trimmed.empty() || trimmed[0] == ';') return false;
    size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimView(std::string_view(trimmed.data(), eq));
    value = TrimView(std::string_view(trimmed.data() + eq + 1, trimmed.size() - eq - 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = std::string_view(value.data() + 1, value.size() - 2);
    return !key.empty();
}

// The values of a file: the first section of each name and the first key
// of each name in it, names in lower case. Every name and value lives in
// one buffer and is found through hash tables of indexes, so that reading
// a file takes a few allocations instead of several per line.
class IniValues {
public:
    struct Section {
        size_t name, nameSize;
        size_t first, count;  // its keys: entries_[first, first + count)
    };

    explicit IniValues(size_t textSize = 0) : sectionSlots_(16), entrySlots_(16) { text_.reserve(textSize); }

    // Starts a section; the keys after it go into it, or nowhere when a
    // section of that name came before.
    void BeginSection(std::string_view name) {
        const size_t at = AppendLower(name);
        const size_t slot = SectionSlot(View(at, name.size()));
        open_ = sectionSlots_[slot] == 0;
        if (!open_) {
            text_.resize(at);
            return;
        }
        sections_.push_back({at, name.size(), entries_.size(), 0});
        sectionSlots_[slot] = sections_.size();
        if (sections_.size() * 2 > sectionSlots_.size())
            Rehash(sectionSlots_, sections_.size(), [&](size_t i) { return Hash(SectionName(i)); });
    }

    // A key of the section begun last; ignored after a repeated section
    // and for a key the section named before.
    void AddKey(std::string_view key, std::string_view value) {
        if (!open_) return;
        const size_t at = AppendLower(key);
        const size_t slot = EntrySlot(sections_.size() - 1, View(at, key.size()));
        if (entrySlots_[slot] != 0) {
            text_.resize(at);
            return;
        }
        text_.append(value);
        entries_.push_back({sections_.size() - 1, at, key.size(), value.size()});
        entrySlots_[slot] = entries_.size();
        ++sections_.back().count;
        if (entries_.size() * 2 > entrySlots_.size())
            Rehash(entrySlots_, entries_.size(), [&](size_t i) { return EntryHash(entries_[i].section, Key(i)); });
    }

    // The section of a lower-case name, or null.
    const Section* FindSection(std::string_view name) const {
        const size_t index = sectionSlots_[SectionSlot(name)];
        return index == 0 ? nullptr : &sections_[index - 1];
    }
    // The value of a lower-case key of a section; false when it has none.
    bool Find(const Section& section, std::string_view key, std::string_view& value) const {
        const size_t index = entrySlots_[EntrySlot(static_cast<size_t>(&section - sections_.data()), key)];
        if (index == 0) return false;
        value = Value(index - 1);
        return true;
    }
    // Every key of a section with its value.
    std::map<std::string, std::string> All(const Section& section) const {
        std::map<std::string, std::string> all;
        for (size_t i = section.first; i < section.first + section.count; ++i) all.emplace(Key(i), Value(i));
        return all;
    }

private:
    struct Entry {
        size_t section;
        size_t key, keySize;
        size_t valueSize;  // the value follows the key in text_
    };

    std::string_view View(size_t at, size_t size) const { return std::string_view(text_.data() + at, size); }
    std::string_view SectionName(size_t i) const { return View(sections_[i].name, sections_[i].nameSize); }
    std::string_view Key(size_t i) const { return View(entries_[i].key, entries_[i].keySize); }
    std::string_view Value(size_t i) const { return View(entries_[i].key + entries_[i].keySize, entries_[i].valueSize); }

    size_t AppendLower(std::string_view name) {
        const size_t at = text_.size();
        plat::AppendLower(text_, name);
        return at;
    }

    static size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
    static size_t EntryHash(size_t section, std::string_view key) {
        return Hash(key) ^ (section * 0x9E3779B97F4A7C15ULL);
    }

    // In an open-addressing table of indexes + 1 (0 is free, and at least
    // half the slots are): the slot holding what matches, else the free
    // slot where it goes.
    template <typename Matches>
    static size_t Probe(const std::vector<size_t>& slots, size_t hash, Matches matches) {
        const size_t mask = slots.size() - 1;
        size_t i = hash & mask;
        while (slots[i] != 0 && !matches(slots[i] - 1)) i = (i + 1) & mask;
        return i;
    }
    size_t SectionSlot(std::string_view name) const {
        return Probe(sectionSlots_, Hash(name), [&](size_t i) { return SectionName(i) == name; });
    }
    size_t EntrySlot(size_t section, std::string_view key) const {
        return Probe(entrySlots_, EntryHash(section, key),
                     [&](size_t i) { return entries_[i].section == section && Key(i) == key; });
    }
    template <typename HashOf>
    static void Rehash(std::vector<size_t>& slots, size_t count, HashOf hashOf) {
        slots.assign(std::bit_ceil(count * 4), 0);
        for (size_t i = 0; i < count; ++i) slots[Probe(slots, hashOf(i), [](size_t) { return false; })] = i + 1;
    }

    std::string text_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    std::vector<size_t> sectionSlots_, entrySlots_;
    bool open_ = false;
};

// The values of a file's bytes, read line by line without keeping them
// (the text decoded as a whole, as in Parse).
IniValues ValuesOf(const std::string& bytes) {
    std::string_view body(bytes);
    size_t unit;
    const Encoding enc = Detect(body, unit);
    std::string decoded;
    body = AsUtf8(enc, body, decoded);
    IniValues values(body.size());
    ForEachLine(body, 1, [&](std::string_view line, bool) {
        std::string_view s = TrimView(line), name, key, value;
        if (SectionName(s, name)) values.BeginSection(name);
        else if (KeyValue(s, key, value)) values.AddKey(key, value);
    });
    return values;
}

struct CacheEntry {
    dev_t dev;
    ino_t ino;
    off_t size;
    struct timespec mtime;
    struct timespec ctime;
    // Whether the file was read late enough after its last change that a
    // further change cannot carry the same time stamps.
    bool settled;
    // Whether its only writer announces each change (IniFileChangedByCaller):
    // then the values hold until the next one, without a status read.
    bool announced;
    IniValues values;
    // While not settled: the bytes the map was built from, so that a read
    // that finds the same bytes keeps the map instead of parsing again.
    std::string bytes;
};

std::mutex g_iniLock;
std::map<std::string, CacheEntry> g_cache;
// The name looked up, trimmed and in lower case (with g_iniLock held): one
// buffer for every look-up instead of copies of the name per call.
std::string g_name;
// Files whose only writer says when it changed them (resolved paths).
std::set<std::string> g_announced;
constexpr size_t kMaxCachedFiles = 128;

// name trimmed and in lower case, in g_name (with g_iniLock held).
std::string_view LowerName(std::string_view name) {
    g_name.clear();
    AppendLower(g_name, TrimView(name));
    return g_name;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

long long Nanoseconds(const struct timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

// A file changed in place twice within the file system's time stamp
// granularity keeps its size and times. A read that started at least that
// granularity after the last change (its status change time, which no
// writer can set back) sees the file as any later change will differ from:
// time stamps with sub-second parts move on with the kernel's clock tick,
// whole-second ones (FAT keeps two seconds) are given three seconds.
bool SettledAt(const struct stat& st, const struct timespec& readStart) {
    const bool subSecond = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
    const long long margin = subSecond ? 100000000LL : 3000000000LL;
    const long long changed = std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim));
    return Nanoseconds(readStart) - changed >= margin;
}

bool SameStamps(const CacheEntry& e, const struct stat& st) {
    return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size && SameTime(e.mtime, st.st_mtim) &&
           SameTime(e.ctime, st.st_ctim);
}

// Keeps the values read from path, whose status is st, with g_iniLock held.
std::map<std::string, CacheEntry>::iterator Remember(const std::string& path, const struct stat& st, bool settled,
                                                     IniValues values, std::string bytes) {
    if (g_cache.size() >= kMaxCachedFiles && !g_cache.count(path)) g_cache.clear();
    const bool announced = g_announced.count(path) > 0;
    CacheEntry e{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, settled || announced, announced,
                 std::move(values), {}};
    if (!settled) e.bytes = std::move(bytes);
    return g_cache.insert_or_assign(path, std::move(e)).first;
}

// The values of the file (read again when it changed) and its section,
// with g_iniLock held; null when the file or section is missing.
const IniValues::Section* FindSectionLocked(const std::string& file, const std::string& section,
                                            const IniValues*& values) {
    // A file is kept under its resolved path, which is plain: a path found
    // there as it is spelt names itself.
    const auto known = g_cache.find(file);
    if (known != g_cache.end() && known->second.announced) {
        values = &known->second.values;
        return values->FindSection(LowerName(section));
    }
    const bool plain = IsPlainAbsolutePath(file);
    // A plain path to a file that is there names itself: one status read
    // serves for resolving it and for the cache.
    struct stat st;
    const bool asSpelt = plain && stat(file.c_str(), &st) == 0;
    std::string resolved;
    if (!asSpelt) resolved = ResolvePath(file);
    const std::string& path = asSpelt ? file : resolved;
    if ((!asSpelt && stat(path.c_str(), &st) != 0) || !S_ISREG(st.st_mode)) {
        g_cache.erase(path);
        return nullptr;
    }
    auto it = g_cache.find(path);
    if (it == g_cache.end() || !it->second.settled || !SameStamps(it->second, st)) {
        // A file changed in the last moments is read again at every look-up
        // (its time stamps cannot tell a further change), but parsed again
        // only when its bytes differ from the ones the values came from.
        struct timespec readStart;
        clock_gettime(CLOCK_REALTIME, &readStart);
        std::string bytes;
        if (!ReadFileBytes(path, bytes)) return nullptr;
        const bool settled = SettledAt(st, readStart);
        IniValues read = it != g_cache.end() && !it->second.settled && it->second.bytes == bytes
                             ? std::move(it->second.values)
                             : ValuesOf(bytes);
        it = Remember(path, st, settled, std::move(read), std::move(bytes));
    }
    values = &it->second.values;
    return values->FindSection(LowerName(section));
}

// Looks a value up; false when the file, section or key is missing.
bool Lookup(const std::string& file, const std::string& section, const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lk(g_iniLock);
    const IniValues* values = nullptr;
    const IniValues::Section* sec = FindSectionLocked(file, section, values);
    std::string_view found;
    if (!sec || !values->Find(*sec, LowerName(key), found)) return false;
    value.assign(found);
    return true;
}

}  // namespace

void IniFileChangedByCaller(const std::string& file) {
    const std::string path = ResolvePath(file);
    std::lock_guard<std::mutex> lk(g_iniLock);
    g_cache.erase(path);
    if (g_announced.size() >= kMaxCachedFiles) g_announced.clear();
    g_announced.insert(path);
}

std::map<std::string, std::string> IniReadSection(const std::string& file, const std::string& section) {
    std::lock_guard<std::mutex> lk(g_iniLock);
    const IniValues* values = nullptr;
    const IniValues::Section* sec = FindSectionLocked(file, section, values);
    return sec ? values->All(*sec) : std::map<std::string, std::string>{};
}

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def, size_t maxChars) {
    std::string value;
    if (!Lookup(file, section, key, value)) value = def;
    if (value.size() > maxChars) value = CutChars(value, maxChars);
    return value;
}

int IniReadInt(const std::string& file, const std::string& section, const std::string& key, int def) {
    std::string value;
    if (!Lookup(file, section, key, value)) return def;
    return ParseInt(value);
}

bool IniWriteString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    return IniWriteStrings(file, section, {{key, value}});
}

bool IniWriteStrings(const std::string& file, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    return IniWriteSections(file, {{section, values}});
}

bool IniWriteSections(const std::string& file, const std::vector<IniSectionValues>& sections) {
    for (const IniSectionValues& s : sections) {
        const std::string sec = Trim(s.section);
        if (sec.empty() || sec.find_first_of("\r\n]") != std::string::npos) return false;
        for (const auto& [key, value] : s.values) {
            const std::string k = Trim(key);
            // A line end inside the value would write a second line into the file.
            if (k.empty() || value.find_first_of("\r\n") != std::string::npos ||
                k.find_first_of("\r\n=") != std::string::npos || k[0] == '[' || k[0] == ';')
                return false;
        }
    }

    std::string path = ResolvePath(file);
    std::lock_guard<std::mutex> lk(g_iniLock);
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        if (errno != ENOENT) return false;  // unreadable: never replace it blindly
        bytes.clear();
    }
    IniText t;
    Parse(bytes, t);

    auto makeLine = [&](const std::string& text, Line& l) {
        std::string raw;
        if (!Encode(t.enc, text + (t.crlf ? "\r" : ""), raw)) return false;
        l.text = t.held.emplace_back(text);
        l.raw = t.held.emplace_back(std::move(raw));
        return true;
    };
    for (const IniSectionValues& s : sections) {
        const std::string sec = Trim(s.section);
        for (const auto& [key, value] : s.values) {
            const std::string k = Trim(key);
            // Find the first section of that name, the first key of that name in
            // it and the last non-blank line of the section.
            long secLine = -1, keyLine = -1, lastLine = -1;
            for (size_t i = 0; i < t.lines.size(); ++i) {
                std::string_view line = TrimView(t.lines[i].text), name, kk, vv;
                if (SectionName(line, name)) {
                    if (secLine >= 0) break;
                    if (EqualsNoCase(name, sec)) secLine = lastLine = static_cast<long>(i);
                } else if (secLine >= 0) {
                    if (!line.empty()) lastLine = static_cast<long>(i);
                    if (keyLine < 0 && KeyValue(line, kk, vv) && EqualsNoCase(kk, k)) keyLine = static_cast<long>(i);
                }
            }
            Line kv;
            if (!makeLine(k + "=" + value, kv)) return false;
            if (keyLine >= 0) {
                t.lines[static_cast<size_t>(keyLine)] = kv;
            } else if (secLine >= 0) {
                t.lines.insert(t.lines.begin() + lastLine + 1, kv);
            } else {
                Line head, blank;
                if (!makeLine("[" + sec + "]", head) || !makeLine("", blank)) return false;
                if (!t.lines.empty() && !TrimView(t.lines.back().text).empty()) t.lines.push_back(blank);
                t.lines.push_back(head);
                t.lines.push_back(kv);
            }
        }
    }

    std::string nl;
    Encode(t.enc, "\n", nl);
    std::string out;
    out.reserve(bytes.size() + 256);
    if (t.enc == Encoding::Utf8Bom) out.assign(kUtf8Bom);
    if (t.enc == Encoding::Utf16Le) out.assign(kUtf16LeBom, 2);
    for (const Line& l : t.lines) out.append(l.raw).append(nl);

    // The file must give back what was written (the last value of a key
    // given twice), else the write failed and the old file stays.
    std::map<std::pair<std::string, std::string>, std::string> expected;
    for (const IniSectionValues& s : sections)
        for (const auto& [key, value] : s.values) {
            const std::string pair = Trim(key) + "=" + value;
            std::string_view k, v;
            KeyValue(pair, k, v);
            expected[{ToLower(Trim(s.section)), ToLower(std::string(k))}] = v;
        }
    IniValues written = ValuesOf(out);
    for (const auto& [name, value] : expected) {
        const IniValues::Section* sec = written.FindSection(name.first);
        std::string_view back;
        if (!sec || !written.Find(*sec, name.second, back) || back != value) {
            std::fprintf(stderr, "cannot write %s: the file would not read back [%s] %s\n", path.c_str(),
                         name.first.c_str(), name.second.c_str());
            return false;
        }
    }

    g_cache.erase(path);
    if (!WriteFileAtomic(path, out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // The file holds what was just checked: the next look-up starts from
    // those values (taken as they are for a file announced by its only
    // writer, else only while the file still holds these bytes).
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        Remember(path, st, false, std::move(written), std::move(out));
    return true;
}

}  // namespace plat
