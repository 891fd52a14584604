#include "platform/ini.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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
    std::string raw;
    std::string text;
};

struct IniText {
    Encoding enc = Encoding::Utf8;
    bool crlf = true;  // line end used for lines this program adds
    std::vector<Line> lines;
};

std::string DecodeUtf16Le(std::string_view raw) {
    std::u16string u;
    u.reserve(raw.size() / 2);
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        u += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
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

std::string Decode(Encoding enc, std::string_view raw) {
    switch (enc) {
    case Encoding::Utf16Le: return DecodeUtf16Le(raw);
    case Encoding::Legacy: return LegacyToUtf8(raw);
    default: return std::string(raw);
    }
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

// The lines of a file; without keepRaw only their texts (all that reading
// values needs).
IniText Parse(const std::string& bytes, bool keepRaw = true) {
    IniText t;
    std::string_view body(bytes);
    size_t unit = 1;
    if (body.substr(0, 2) == std::string_view(kUtf16LeBom, 2)) {
        t.enc = Encoding::Utf16Le;
        body.remove_prefix(2);
        unit = 2;
        // A file cut inside its last code unit: the lone byte is no text, and
        // kept it would shift every line written after it off the code units.
        if (body.size() % 2 != 0) body.remove_suffix(1);
    } else if (body.substr(0, 3) == std::string_view(kUtf8Bom, 3)) {
        t.enc = Encoding::Utf8Bom;
        body.remove_prefix(3);
    } else if (!IsValidUtf8(body)) {
        t.enc = Encoding::Legacy;
    }
    bool sawEol = false;
    size_t start = 0;
    auto isNl = [&](size_t i) { return body[i] == '\n' && (unit == 1 || body[i + 1] == '\0'); };
    t.lines.reserve(static_cast<size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
    auto emit = [&](size_t end, bool endsLine) {
        Line l;
        const std::string_view raw = body.substr(start, end - start);
        if (keepRaw) l.raw = std::string(raw);
        l.text = Decode(t.enc, raw);
        bool cr = !l.text.empty() && l.text.back() == '\r';
        if (cr) l.text.pop_back();
        // The first line end of the file sets the style of added lines.
        if (endsLine && !sawEol) t.crlf = cr;
        sawEol = sawEol || endsLine;
        t.lines.push_back(std::move(l));
    };
    for (size_t i = 0; i + unit <= body.size(); i += unit) {
        if (isNl(i)) {
            emit(i, true);
            start = i + unit;
        }
    }
    if (start < body.size()) emit(body.size(), false);
    return t;
}

// The name of a section header line, or false when the line is none.
bool SectionName(const std::string& trimmed, std::string& name) {
    if (trimmed.empty() || trimmed[0] != '[') return false;
    size_t close = trimmed.find(']');
    name = Trim(std::string_view(trimmed).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

bool KeyValue(const std::string& trimmed, std::string& key, std::string& value) {
    if (trimmed.empty() || trimmed[0] == ';') return false;
    size_t eq = trimmed.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(std::string_view(trimmed).substr(0, eq));
    value = Trim(std::string_view(trimmed).substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return !key.empty();
}

// Parsed values, keyed by lower-case names; the first section of a name
// and the first key of a name in it win.
using SectionMap = std::map<std::string, std::map<std::string, std::string>>;

SectionMap BuildMap(const IniText& t) {
    SectionMap m;
    std::map<std::string, std::string>* cur = nullptr;
    for (const Line& l : t.lines) {
        std::string s = Trim(l.text), name, key, value;
        if (SectionName(s, name)) {
            std::string lower = ToLower(name);
            cur = m.count(lower) ? nullptr : &m[lower];
        } else if (cur && KeyValue(s, key, value)) {
            cur->emplace(ToLower(key), value);
        }
    }
    return m;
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
    SectionMap map;
    // While not settled: the bytes the map was built from, so that a read
    // that finds the same bytes keeps the map instead of parsing again.
    std::string bytes;
};

std::mutex g_iniLock;
std::map<std::string, CacheEntry> g_cache;
// Files whose only writer says when it changed them (resolved paths).
std::set<std::string> g_announced;
constexpr size_t kMaxCachedFiles = 128;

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

// The keys and values of a section of the file (read again when it
// changed), with g_iniLock held; null when the file or section is missing.
const std::map<std::string, std::string>* FindSectionLocked(const std::string& file, const std::string& section) {
    // A plain path to a file that is there names itself: one status read
    // serves for resolving it and for the cache.
    struct stat st;
    const bool asSpelt = IsPlainAbsolutePath(file) && stat(file.c_str(), &st) == 0;
    const std::string path = asSpelt ? file : ResolvePath(file);
    if ((!asSpelt && stat(path.c_str(), &st) != 0) || !S_ISREG(st.st_mode)) {
        g_cache.erase(path);
        return nullptr;
    }
    auto it = g_cache.find(path);
    if (it == g_cache.end() || !it->second.settled || !SameStamps(it->second, st)) {
        // A file changed in the last moments is read again at every look-up
        // (its time stamps cannot tell a further change), but parsed again
        // only when its bytes differ from the ones the map came from.
        struct timespec readStart;
        clock_gettime(CLOCK_REALTIME, &readStart);
        std::string bytes;
        if (!ReadFileBytes(path, bytes)) return nullptr;
        const bool settled = SettledAt(st, readStart) || g_announced.count(path);
        CacheEntry e{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, settled, {}, {}};
        if (it != g_cache.end() && !it->second.settled && it->second.bytes == bytes) {
            e.map = std::move(it->second.map);
        } else {
            if (g_cache.size() >= kMaxCachedFiles) g_cache.clear();
            e.map = BuildMap(Parse(bytes, false));
        }
        if (!settled) e.bytes = std::move(bytes);
        it = g_cache.insert_or_assign(path, std::move(e)).first;
    }
    auto sec = it->second.map.find(ToLower(Trim(section)));
    return sec == it->second.map.end() ? nullptr : &sec->second;
}

// Looks a value up; false when the file, section or key is missing.
bool Lookup(const std::string& file, const std::string& section, const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lk(g_iniLock);
    const auto* sec = FindSectionLocked(file, section);
    if (!sec) return false;
    auto k = sec->find(ToLower(Trim(key)));
    if (k == sec->end()) return false;
    value = k->second;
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
    const auto* sec = FindSectionLocked(file, section);
    return sec ? *sec : std::map<std::string, std::string>{};
}

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def, size_t maxChars) {
    std::string value;
    if (!Lookup(file, section, key, value)) value = def;
    return CutChars(value, maxChars);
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
    IniText t = Parse(bytes);

    auto makeLine = [&](const std::string& text, Line& l) {
        l.text = text;
        if (!Encode(t.enc, text + (t.crlf ? "\r" : ""), l.raw)) return false;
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
                std::string line = Trim(t.lines[i].text), name, kk, vv;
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
                if (!t.lines.empty() && !Trim(t.lines.back().text).empty()) t.lines.push_back(blank);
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
            std::string k, v;
            KeyValue(Trim(key) + "=" + value, k, v);
            expected[{ToLower(Trim(s.section)), ToLower(k)}] = v;
        }
    const SectionMap written = BuildMap(Parse(out, false));
    for (const auto& [name, value] : expected) {
        const auto sec = written.find(name.first);
        const bool found = sec != written.end() && sec->second.count(name.second);
        if (!found || sec->second.at(name.second) != value) {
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
    return true;
}

}  // namespace plat
