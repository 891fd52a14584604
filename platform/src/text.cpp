#include "platform/text.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i]; advances i. Invalid or truncated
// sequences give U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + len > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

// Writes the UTF-8 bytes of cp (at most 4) to out; returns their count.
size_t EncodeUtf8(char32_t cp, char* out) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, EncodeUtf8(cp, bytes));
}

std::mutex g_cpLock;
std::string g_codePage = "GBK";

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// The iconv descriptor from one encoding to another, in its initial state:
// opened once per thread (a descriptor holds the state of a conversion and
// is not shared), since opening one costs far more than converting a line
// of a file. kNoIconv when the system has no such conversion.
iconv_t ThreadIconv(const std::string& from, const std::string& to) {
    struct Descriptors {
        std::map<std::pair<std::string, std::string>, iconv_t> open;
        ~Descriptors() {
            for (const auto& entry : open)
                if (entry.second != kNoIconv) iconv_close(entry.second);
        }
    };
    thread_local Descriptors descriptors;
    const auto [it, fresh] = descriptors.open.try_emplace({from, to}, kNoIconv);
    if (fresh) it->second = iconv_open(to.c_str(), from.c_str());
    else if (it->second != kNoIconv) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    return it->second;
}

// Converts with iconv; bytes the source encoding cannot decode become
// U+FFFD (to UTF-8) and characters the target cannot hold become '?'.
std::string Iconv(const std::string& from, const std::string& to, std::string_view in, bool toUtf8) {
    iconv_t cd = ThreadIconv(from, to);
    if (cd == kNoIconv) {
        // Unknown code page: pass ASCII through, mark everything else.
        std::string out;
        for (char c : in) {
            if (static_cast<unsigned char>(c) < 0x80) out += c;
            else if (toUtf8) AppendUtf8(out, kReplacement);
            else out += '?';
        }
        return out;
    }
    std::string out;
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated at the end): skip one unit.
        if (toUtf8) {
            AppendUtf8(out, kReplacement);
            ++src;
            --srcLeft;
        } else {
            out += '?';
            size_t i = 0;
            std::string_view rest(src, srcLeft);
            DecodeUtf8(rest, i);
            src += i;
            srcLeft -= i;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    return out;
}

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Runs f with the calling thread in the C locale.
template <typename F>
auto InCLocale(F f) {
    locale_t old = uselocale(CLocale());
    struct Restore {
        locale_t old;
        ~Restore() { uselocale(old); }
    } restore{old};
    return f();
}

// The end of the ASCII run of s from i on, taken eight bytes at a time.
size_t AsciiRunEnd(std::string_view s, size_t i = 0) {
    for (uint64_t word; i + sizeof word <= s.size(); i += sizeof word) {
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// The 8-bit code pages hold ASCII as it is: a text of it alone (most lines
// of a file) needs no converter.
bool IsAscii(std::string_view s) { return AsciiRunEnd(s) == s.size(); }

// Tables of the ASCII classes and cases, looked up per character instead
// of comparing it with each member of the class.
struct CharTables {
    bool space[256] = {};
    char lower[256] = {};
    char upper[256] = {};
    constexpr CharTables() {
        for (const char c : {' ', '\t', '\n', '\r', '\v', '\f'}) space[static_cast<unsigned char>(c)] = true;
        for (int c = 0; c < 256; ++c) {
            lower[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
};
constexpr CharTables kChars;

bool IsSpace(char c) { return kChars.space[static_cast<unsigned char>(c)]; }
char LowerAscii(char c) { return kChars.lower[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// Byte length of the first n code points of s.
size_t PrefixBytes(std::string_view s, size_t n) {
    size_t i = 0;
    while (n-- > 0 && i < s.size()) DecodeUtf8(s, i);
    return i;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = DecodeUtf8(s, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    // At most three bytes per unit (a pair of four for its two), written
    // straight into the string; runs of ASCII four units at a time.
    std::string out(s.size() * 3, '\0');
    const char16_t* const in = s.data();
    const size_t count = s.size();
    char* const o = out.data();
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        for (uint64_t four; i + 4 <= count; i += 4, n += 4) {
            static_assert(sizeof four == 4 * sizeof(char16_t));
            std::memcpy(&four, in + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ULL) break;
            for (size_t k = 0; k < 4; ++k) o[n + k] = static_cast<char>(in[i + k]);
        }
        if (i == count) break;
        char32_t u = in[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        }
        n += EncodeUtf8(u, o + n);  // a lone surrogate becomes U+FFFD
    }
    out.resize(n);
    return out;
}

std::string Utf16ToUtf8(const char16_t* s, size_t maxChars) {
    if (!s) return {};
    size_t n = 0;
    while (n < maxChars && s[n] != 0) ++n;
    return Utf16ToUtf8(std::u16string_view(s, n));
}

std::string CutChars(const std::string& utf8, size_t maxChars) {
    // A character takes at least as many bytes as UTF-16 units.
    if (utf8.size() <= maxChars) return utf8;
    std::u16string u = Utf8ToUtf16(utf8);
    if (u.size() <= maxChars) return utf8;
    size_t n = maxChars;
    if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF) --n;
    return Utf16ToUtf8(std::u16string_view(u).substr(0, n));
}

void SetLegacyCodePage(const std::string& name) {
    std::lock_guard<std::mutex> lk(g_cpLock);
    g_codePage = name.empty() ? "GBK" : name;
}

std::string LegacyCodePage() {
    std::lock_guard<std::mutex> lk(g_cpLock);
    return g_codePage;
}

std::string LegacyToUtf8(std::string_view bytes) {
    return IsAscii(bytes) ? std::string(bytes) : Iconv(LegacyCodePage(), "UTF-8", bytes, true);
}

std::string Utf8ToLegacy(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : Iconv("UTF-8", LegacyCodePage(), utf8, false);
}

std::string Utf8ToLegacyCut(std::string_view utf8, size_t maxBytes) {
    // Character by character: the legacy code pages carry no shift state.
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        DecodeUtf8(utf8, i);
        if (i == start) ++i;
        const std::string bytes = Utf8ToLegacy(utf8.substr(start, i - start));
        if (out.size() + bytes.size() > maxBytes) break;
        out += bytes;
    }
    return out;
}

bool FitsLegacyCodePage(std::string_view utf8) {
    if (IsAscii(utf8)) return true;
    if (!IsValidUtf8(utf8)) return false;
    // Character by character: one the code page lacks comes out as '?',
    // which no other character but '?' itself does.
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        if (DecodeUtf8(utf8, i) >= 0x80 && Utf8ToLegacy(utf8.substr(start, i - start)) == "?") return false;
    }
    return true;
}

std::string CutUtf8Bytes(std::string_view utf8, size_t maxBytes) {
    size_t end = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        DecodeUtf8(utf8, i);
        if (i == start) ++i;
        if (i > maxBytes) break;
        end = i;
    }
    return std::string(utf8.substr(0, end));
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = AsciiRunEnd(s); i < s.size(); i = AsciiRunEnd(s, i)) {
        size_t start = i;
        char32_t cp = DecodeUtf8(s, i);
        if (cp == kReplacement && !(i - start == 3 && s.compare(start, 3, "\xEF\xBF\xBD") == 0)) return false;
    }
    return true;
}

std::string ToUpper(std::string s) {
    for (char& c : s) c = kChars.upper[static_cast<unsigned char>(c)];
    return s;
}

std::string ToLower(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

void AppendLower(std::string& out, std::string_view s) {
    const size_t at = out.size();
    out.append(s);
    char* const p = out.data() + at;
    for (size_t i = 0; i < s.size(); ++i) p[i] = LowerAscii(p[i]);
}

std::string_view TrimView(std::string_view s) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && IsSpace(*b)) ++b;
    while (e > b && IsSpace(e[-1])) --e;
    return std::string_view(b, static_cast<size_t>(e - b));
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string WithLineBreaks(std::string text) {
    size_t out = text.find("\\n");
    if (out == std::string::npos) return text;
    for (size_t i = out; i < text.size(); ++i, ++out) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            text[out] = '\n';
            ++i;
        } else {
            text[out] = text[i];
        }
    }
    text.resize(out);
    return text;
}

// ---------------------------------------------------------------- SafeFormat

namespace {

// Widths and precisions beyond this are taken as a broken format, not as a
// request for a huge text.
constexpr long kMaxFieldWidth = 1024;

struct Conversion {
    std::string flags;
    long width = -1;
    long precision = -1;
    char conv = 0;
};

bool AsInteger(const FormatArg& a, int64_t& out) {
    if (auto p = std::get_if<int64_t>(&a)) {
        out = *p;
        return true;
    }
    if (auto p = std::get_if<uint64_t>(&a)) {
        out = static_cast<int64_t>(*p);
        return true;
    }
    return false;
}

std::string PrintfC(const std::string& f, auto v) {
    return InCLocale([&] {
        char buf[kMaxFieldWidth * 2 + 400];
        int n = std::snprintf(buf, sizeof buf, f.c_str(), v);
        if (n < 0) return std::string();
        return std::string(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
    });
}

std::string BuildNumberFormat(const Conversion& sp, const char* length) {
    std::string f = "%" + sp.flags;
    if (sp.width >= 0) f += std::to_string(sp.width);
    if (sp.precision >= 0) f += "." + std::to_string(sp.precision);
    f += length;
    f += sp.conv;
    return f;
}

std::string PadText(std::string s, const Conversion& sp) {
    if (sp.precision >= 0) s.resize(PrefixBytes(s, static_cast<size_t>(sp.precision)));
    size_t n = CountCodePoints(s);
    if (sp.width > 0 && n < static_cast<size_t>(sp.width)) {
        std::string pad(static_cast<size_t>(sp.width) - n, ' ');
        s = sp.flags.find('-') != std::string::npos ? s + pad : pad + s;
    }
    return s;
}

// Renders one conversion; false when the argument does not fit it.
bool Render(const Conversion& sp, const FormatArg& a, std::string& out) {
    int64_t iv = 0;
    switch (sp.conv) {
    case 'd':
    case 'i':
        if (!AsInteger(a, iv)) return false;
        out += PrintfC(BuildNumberFormat(sp, "ll"), static_cast<long long>(iv));
        return true;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (!AsInteger(a, iv)) return false;
        out += PrintfC(BuildNumberFormat(sp, "ll"), static_cast<unsigned long long>(iv));
        return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        double d = 0;
        if (auto p = std::get_if<double>(&a)) d = *p;
        else if (AsInteger(a, iv)) d = std::holds_alternative<uint64_t>(a) ? static_cast<double>(std::get<uint64_t>(a))
                                                                            : static_cast<double>(iv);
        else return false;
        out += PrintfC(BuildNumberFormat(sp, ""), d);
        return true;
    }
    case 'c': {
        if (!AsInteger(a, iv)) return false;
        std::string ch;
        AppendUtf8(ch, iv > 0 && iv <= 0x10FFFF ? static_cast<char32_t>(iv) : kReplacement);
        Conversion noPrec = sp;
        noPrec.precision = -1;
        out += PadText(ch, noPrec);
        return true;
    }
    case 's':
    case 'S': {
        auto p = std::get_if<std::string>(&a);
        if (!p) return false;
        out += PadText(*p, sp);
        return true;
    }
    default:
        return false;
    }
}

bool IsConversion(char c) {
    switch (c) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': case 's': case 'S':
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string SafeFormatArgs(std::string_view fmt, const FormatArg* args, size_t count) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        size_t start = i++;
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion sp;
        bool broken = false;
        while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos) sp.flags += fmt[i++];
        auto readNumber = [&](long& v, bool isWidth) {
            if (i < fmt.size() && fmt[i] == '*') {
                ++i;
                int64_t w = 0;
                if (next >= count || !AsInteger(args[next], w)) {
                    broken = true;
                    return;
                }
                ++next;
                if (w < 0 && isWidth) {  // as in printf: a negative width left-aligns
                    sp.flags += '-';
                    w = w == INT64_MIN ? INT64_MAX : -w;
                }
                v = w < 0 ? -1 : static_cast<long>(std::min<int64_t>(w, kMaxFieldWidth + 1));
                return;
            }
            if (i < fmt.size() && IsDigit(fmt[i])) {
                v = 0;
                while (i < fmt.size() && IsDigit(fmt[i])) {
                    if (v <= kMaxFieldWidth) v = v * 10 + (fmt[i] - '0');
                    ++i;
                }
            }
        };
        readNumber(sp.width, true);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            sp.precision = 0;
            readNumber(sp.precision, false);
        }
        // Length modifiers carry no meaning here: every argument is 64-bit.
        while (i < fmt.size() && std::string_view("hlLqjzt").find(fmt[i]) != std::string_view::npos) ++i;
        if (fmt.substr(i, 3) == "I64" || fmt.substr(i, 3) == "I32") i += 3;
        if (i >= fmt.size() || !IsConversion(fmt[i])) {
            // Unknown or missing conversion: shown as written, consumes nothing.
            if (i < fmt.size()) ++i;
            out.append(fmt.substr(start, i - start));
            continue;
        }
        sp.conv = fmt[i++];
        if (sp.width > kMaxFieldWidth || sp.precision > kMaxFieldWidth) broken = true;
        std::string_view text = fmt.substr(start, i - start);
        if (broken || next >= count) {
            out.append(text);
            continue;
        }
        // A mismatched argument is used up, so the ones after it still line
        // up with the conversions the format author meant for them.
        if (!Render(sp, args[next++], out)) out.append(text);
    }
    return out;
}

std::string FormatDouble(const char* printfFormat, double v) {
    return SafeFormat(printfFormat ? printfFormat : "%g", v);
}

double ParseDouble(std::string_view s) {
    // The accepted form is that of the classic atof: optional sign, digits,
    // fraction, exponent. Hex, "inf" and "nan" give 0 like any other text.
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t b = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    std::string num(s.substr(b, i - b));
    return strtod_l(num.c_str(), nullptr, CLocale());
}

std::optional<double> ParseTypedNumber(std::string_view text, double min, double max) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    // Only the characters of a decimal number: strtod would also take
    // "nan", "inf" and hexadecimal.
    for (char c : t)
        if (!(IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    char* end = nullptr;
    const double v = strtod_l(t.c_str(), &end, CLocale());
    if (end != t.c_str() + t.size() || !std::isfinite(v) || !(v >= min && v <= max)) return std::nullopt;
    // "-0" is zero: adding +0 clears the sign, so no negative zero goes out.
    return v + 0.0;
}

std::optional<int64_t> ParseTypedInteger(std::string_view text, int64_t min, int64_t max) {
    // A whole number in its plain form: no fraction, no exponent.
    const std::string t = Trim(text);
    for (char c : t)
        if (!(IsDigit(c) || c == '+' || c == '-')) return std::nullopt;
    const std::optional<double> v = ParseTypedNumber(t, static_cast<double>(min), static_cast<double>(max));
    if (!v) return std::nullopt;
    return static_cast<int64_t>(*v);
}

int ParseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long long v = 0;
    while (i < s.size() && IsDigit(s[i])) {
        v = v * 10 + (s[i++] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

}  // namespace plat
