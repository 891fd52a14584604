// Fonts, brushes, bitmaps (with the BMP file format written and read byte
// by byte) and the device context over the toolkit's painter.

#include "gdi_impl.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace plat {

// ---------------------------------------------------------------- colours

COLORREF GetSysColor(int index) {
    // A COLORREF keeps red in its lowest byte. The greys here read the same in either byte order,
    // so hex is enough, while the blue highlight needs RGB() to put its channels in the right
    // places.
    switch (index) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_WINDOWTEXT: return 0x000000;
    case COLOR_BTNFACE: return 0xF0F0F0;
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
    case COLOR_GRAYTEXT: return 0x6D6D6D;
    case COLOR_BTNTEXT: return 0x000000;
    default: return 0x000000;
    }
}

// The brushes are made on the first call and live until the program ends. Callers get pointers to
// these shared objects and must not delete them. An index without a case gets the black text
// brush.
HBRUSH GetSysColorBrush(int index) {
    static Brush window(GetSysColor(COLOR_WINDOW)), face(GetSysColor(COLOR_BTNFACE)),
        highlight(GetSysColor(COLOR_HIGHLIGHT)), text(GetSysColor(COLOR_WINDOWTEXT));
    switch (index) {
    case COLOR_WINDOW: return &window;
    case COLOR_BTNFACE: return &face;
    case COLOR_HIGHLIGHT: return &highlight;
    default: return &text;
    }
}

// ---------------------------------------------------------------- fonts

namespace {

constexpr const char* kSansFace = "WenQuanYi Micro Hei";
constexpr const char* kSerifFace = "DejaVu Serif Condensed";
constexpr const char* kMonoFace = "DejaVu Sans Mono";

// Pages are laid out for the widths of the stand-in faces. One that is not
// installed gives way to the sans face, which every installation has and
// which is no wider, rather than to whatever face the font system would
// pick (a wider one: texts would be cut). Without the toolkit there is
// nothing to ask.
std::string Installed(const char* face) {
    if (!QGuiApplication::instance() || QFontDatabase::hasFamily(QString::fromUtf8(face))) return face;
    return kSansFace;
}

}  // namespace

// Names are compared whole and without regard to case: "ARIAL" becomes the sans face, but "Arial
// Black" is not in a list and passes through unchanged, as does any other unlisted name. The order
// of the lists has no effect, since no name stands in two of them.
std::string SubstituteFace(const std::string& f) {
    static const char* const kCjkAndSans[] = {
        "宋体", "新宋体", "SimSun", "NSimSun", "黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "楷体", "仿宋",
        "MS Shell Dlg", "MS Shell Dlg 2", "Arial", "Tahoma", "Segoe UI", "Calibri", "Microsoft Sans Serif",
        "MS Sans Serif", "Verdana", "Helvetica", "System"};
    static const char* const kSerif[] = {"Times New Roman", "Times", "Georgia", "Cambria", "MS Serif"};
    static const char* const kMono[] = {"Courier New", "Courier", "Consolas", "Lucida Console", "Fixedsys"};
    auto eq = [](const std::string& a, const char* b) { return EqualsNoCase(a, b); };
    for (auto* n : kCjkAndSans)
        if (eq(f, n)) return kSansFace;
    for (auto* n : kSerif)
        if (eq(f, n)) return Installed(kSerifFace);  // the closest in width
    for (auto* n : kMono)
        if (eq(f, n)) return Installed(kMonoFace);
    if (f.empty()) return kSansFace;
    return f;
}

std::vector<std::string> StandInFaces() { return {kSansFace, kSerifFace, kMonoFace}; }

// The answer is kept in resolvedPx, where 0 or less means not worked out yet. The sign of the
// height picks the rule: negative is the size of the characters, positive the height of the whole
// line, zero a default.
int Font::Impl::PixelSize() const {
    if (resolvedPx > 0) return resolvedPx;
    int px = 0;
    if (!byHeight) {
        // A point is 1/72 inch and the screen is taken as 96 dpi, so 9 points give 12 pixels and 8
        // points give 10.67, rounded to 11.
        px = static_cast<int>(std::lround(points * 96.0 / 72.0));
    } else if (height < 0) {
        px = -height;
    } else if (height == 0) {
        // The same size that 8 points, the default of FromPoints, come to.
        px = 11;
    } else if (QGuiApplication::instance()) {
        // A positive height is the cell height: the largest size whose
        // line height fits. Fonts of the same face and height are made
        // again and again (per page, per paint): the answer is kept.
        static std::mutex m;
        // The key holds the substitute, not the requested face, so that "Arial" and "Tahoma" at
        // one height share an entry. The map serves the whole process and is touched only under
        // the lock.
        static std::map<std::pair<std::string, int>, int> known;
        const std::string substitute = SubstituteFace(face);
        std::lock_guard<std::mutex> lock(m);
        int& size = known[{substitute, height}];
        // operator[] has just put in a 0 if the pair is new, and a finished search leaves at least
        // 1, so 0 can only mean not measured.
        if (size == 0) {
            QFont f(QString::fromStdString(substitute));
            size = height;
            // The search goes down from the height itself, so the first size that fits is the
            // largest. For a height of 16, if 16 and 15 pixels give lines taller than 16 and 14
            // pixels gives exactly 16, the answer is 14. It stops at 1 even if nothing fits.
            for (; size > 1; --size) {
                f.setPixelSize(size);
                if (QFontMetrics(f).height() <= height) break;
            }
        }
        px = size;
    } else {
        // Without the application object no font can be measured, so four fifths of the line
        // height stands as an estimate: 20 gives 16. A height of 1 would round down to 0 and is
        // lifted to 1.
        px = std::max(1, height * 4 / 5);
    }
    // Tiny point sizes can round to 0, and the toolkit takes only pixel sizes above zero.
    if (px < 1) px = 1;
    // An answer found without the application object may be the estimate above, so it is not kept:
    // the next call after the toolkit starts measures properly.
    if (QGuiApplication::instance()) resolvedPx = px;
    return px;
}

QFont Font::Impl::ToQFont() const {
    if (resolved) return *resolved;
    QFont f(QString::fromUtf8(SubstituteFace(face).c_str()));
    f.setPixelSize(PixelSize());
    // Font weights and the toolkit's weights share one scale, so the number is passed on after
    // limiting it: 0 or less means normal, 50 becomes 100 and 950 becomes 900.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? FW_NORMAL : weight, 100, 900)));
    f.setItalic(italic);
    f.setUnderline(underline);
    // A font's fields do not change once made; its copies share this.
    if (QGuiApplication::instance()) resolved = f;
    return f;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;
// Copies are deep. Each Font owns its Impl, so assigning to one leaves the others as they were.
Font::Font(const Font& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
Font& Font::operator=(const Font& o) {
    if (this != &o) *impl_ = *o.impl_;
    return *this;
}

// A size of 0 or less becomes 8 points. The byHeight flag is left alone here, and that is what
// makes PixelSize work from points.
Font Font::FromPoints(const std::string& face, double points, int weight, bool italic, bool underline) {
    Font f;
    f.impl_->face = face;
    f.impl_->points = points > 0 ? points : 8;
    f.impl_->weight = weight;
    f.impl_->italic = italic;
    f.impl_->underline = underline;
    return f;
}

// The height is stored with its sign, which PixelSize interprets later. FromHeight with -12 asks
// for 12-pixel characters, with 12 for a line at most 12 pixels high.
Font Font::FromHeight(const std::string& face, int height, int weight, bool italic, bool underline) {
    Font f;
    f.impl_->face = face;
    f.impl_->byHeight = true;
    f.impl_->height = height;
    f.impl_->weight = weight;
    f.impl_->italic = italic;
    f.impl_->underline = underline;
    return f;
}

const std::string& Font::RequestedFace() const { return impl_->face; }

// This is the family the font system really settled on, which may differ from the name
// SubstituteFace gives. With no application object there is no font system to ask, and the
// substitute name is the answer.
std::string Font::ActualFace() const {
    if (!QGuiApplication::instance()) return SubstituteFace(impl_->face);
    return ui::OnUi([&] { return QFontInfo(impl_->ToQFont()).family().toStdString(); });
}

int Font::PixelHeight() const { return impl_->PixelSize(); }
int Font::Weight() const { return impl_->weight; }
bool Font::IsItalic() const { return impl_->italic; }
bool Font::IsUnderline() const { return impl_->underline; }

namespace ui {
QFont QFontOf(const Font& f) { return f.impl().ToQFont(); }
}  // namespace ui

// ---------------------------------------------------------------- bitmaps

Bitmap::Bitmap() : impl_(std::make_unique<Impl>()) {}
// A size that is not positive or is above 32768 leaves the image null instead of failing, so
// callers find out through IsNull. The format is RGB32 wherever this file stores an image, and
// SaveBmp relies on that when it reads rows as QRgb.
Bitmap::Bitmap(int width, int height, COLORREF fill) : impl_(std::make_unique<Impl>()) {
    if (width > 0 && height > 0 && width <= 32768 && height <= 32768) {
        impl_->img = QImage(width, height, QImage::Format_RGB32);
        impl_->img.fill(ui::ToQColor(fill));
    }
}
Bitmap::~Bitmap() = default;
Bitmap::Bitmap(const Bitmap& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
Bitmap& Bitmap::operator=(const Bitmap& o) {
    if (this != &o) *impl_ = *o.impl_;
    return *this;
}
// The source gets a fresh empty Impl because every method uses impl_ without checking it. A
// moved-from bitmap is then an ordinary null one.
Bitmap::Bitmap(Bitmap&& o) noexcept : impl_(std::move(o.impl_)) { o.impl_ = std::make_unique<Impl>(); }
// Swapping keeps both pointers valid. The source ends up with the picture this bitmap held before,
// which is freed when the source goes.
Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
    std::swap(impl_, o.impl_);
    return *this;
}

bool Bitmap::IsNull() const { return impl_->img.isNull(); }
int Bitmap::Width() const { return impl_->img.width(); }
int Bitmap::Height() const { return impl_->img.height(); }

COLORREF Bitmap::GetPixel(int x, int y) const {
    // A null image is tested along with the range, so a caller may probe any coordinates and gets
    // CLR_INVALID outside the picture.
    if (IsNull() || x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
    return ui::ToColorRef(static_cast<unsigned int>(impl_->img.pixel(x, y)));
}

void Bitmap::SetPixel(int x, int y, COLORREF c) {
    if (IsNull() || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    // The channels are taken apart and put together again because COLORREF has red in the low byte
    // and QRgb has blue there.
    impl_->img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void Bitmap::Fill(COLORREF c) {
    if (!IsNull()) impl_->img.fill(ui::ToQColor(c));
    // The list holds texts painted into the picture. After a fill none of them can be seen any
    // more.
    impl_->texts.clear();
}

namespace {

// BMP numbers are stored low byte first whatever the machine's own order: 24 is written as 18 00
// in hex. There is no range check, so the caller must have sized the buffer.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// The readers do not check the range either; LoadBmp makes sure of the size first. Each byte is
// widened to unsigned before its shift, since a byte of 0x80 or more moved up by 24 would not fit
// a signed int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

bool Bitmap::SaveBmp(const std::string& path) const {
    if (IsNull()) return false;
    const uint32_t w = static_cast<uint32_t>(Width()), h = static_cast<uint32_t>(Height());
    // Each row is padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes 16; a
    // width of 4 needs 12 and stays at 12.
    const uint32_t rowSize = (w * 3 + 3) & ~3u;
    const uint32_t dataSize = rowSize * h;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Starting from zeros
    // covers the row padding and the header fields that are not set below.
    std::vector<uint8_t> b(54 + static_cast<size_t>(dataSize), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, 54 + dataSize);  // file size
    Put32(b, 10, 54);            // offset of the pixels
    Put32(b, 14, 40);            // info header size
    Put32(b, 18, w);
    Put32(b, 22, h);             // positive: bottom-up rows
    Put16(b, 26, 1);             // planes
    Put16(b, 28, 24);            // bits per pixel
    Put32(b, 30, 0);             // no compression
    Put32(b, 34, dataSize);
    Put32(b, 38, 3780);          // 96 dpi in pixels per metre
    Put32(b, 42, 3780);
    for (uint32_t y = 0; y < h; ++y) {
        // The file starts with the bottom row, so file row 0 comes from image line h - 1.
        const QRgb* line = reinterpret_cast<const QRgb*>(impl_->img.constScanLine(static_cast<int>(h - 1 - y)));
        size_t at = 54 + static_cast<size_t>(y) * rowSize;
        for (uint32_t x = 0; x < w; ++x) {
            // BMP stores a pixel as blue, green, red.
            b[at++] = static_cast<uint8_t>(qBlue(line[x]));
            b[at++] = static_cast<uint8_t>(qGreen(line[x]));
            b[at++] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    return WriteFileAtomic(path, std::string(b.begin(), b.end()));
}

// The file is read whole and checked before anything is decoded, and the image is replaced only at
// the very end. On any failure the bitmap keeps the picture it had.
bool Bitmap::LoadBmp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // With at least 54 bytes present, all the header fields read below at fixed places lie inside
    // the buffer.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = Get32(b, 10);
    const uint32_t infoSize = Get32(b, 14);
    // Longer info headers are accepted and their extra fields skipped. The sum is made in size_t
    // so that a huge infoSize cannot wrap round and pass the test.
    if (infoSize < 40 || 14 + static_cast<size_t>(infoSize) > b.size()) return false;
    const int32_t w = static_cast<int32_t>(Get32(b, 18));
    const int32_t hRaw = static_cast<int32_t>(Get32(b, 22));
    const uint32_t planes = Get16(b, 26), bpp = Get16(b, 28), compression = Get32(b, 30);
    // The height is limited before it is negated further down: the lowest 32-bit number has no
    // positive counterpart. A negative height is legal and means that the top row comes first.
    if (planes != 1 || w <= 0 || w > 32768 || hRaw == 0 || hRaw < -32768 || hRaw > 32768) return false;
    // Compression 3 is the bit-field form, taken only at 32 bits and decoded in the same blue,
    // green, red order as a plain 32-bit file.
    if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
    if (bpp != 24 && bpp != 32 && bpp != 8 && bpp != 4 && bpp != 1) return false;
    const bool topDown = hRaw < 0;
    const int32_t h = topDown ? -hRaw : hRaw;
    // Rows are rounded up to whole 32-bit units. At 1 bit per pixel a width of 10 takes 4 bytes;
    // at 24 bits a width of 5 is 120 bits and takes 16.
    const uint64_t rowSize = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
    // The pixels must start after the headers and the last row must end inside the file. The sum
    // is done in 64 bits. The decoding loop has no checks of its own and depends on this one.
    if (offset < 14 + infoSize || offset + rowSize * static_cast<uint64_t>(h) > b.size()) return false;
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        uint32_t colours = Get32(b, 46);
        // A count of 0 means the full palette for the depth, and a larger count is cut to it: 256
        // at 8 bits, 16 at 4, 2 at 1.
        if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
        // The palette follows the info header, four bytes an entry in the order blue, green, red,
        // unused. It has to end before the pixels begin.
        size_t palAt = 14 + infoSize;
        if (palAt + static_cast<size_t>(colours) * 4 > offset) return false;
        for (uint32_t i = 0; i < colours; ++i)
            palette.push_back(qRgb(b[palAt + i * 4 + 2], b[palAt + i * 4 + 1], b[palAt + i * 4]));
    }
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) return false;
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* src = b.data() + offset + rowSize * static_cast<uint64_t>(row);
        int y = topDown ? row : h - 1 - row;
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int32_t x = 0; x < w; ++x) {
            switch (bpp) {
            case 24: dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
            case 32: dst[x] = qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]); break;
            default: {
                uint32_t bit = static_cast<uint32_t>(x) * bpp;
                // Small pixels are packed with the leftmost in the high bits. At 4 bits, x = 0
                // shifts by 4 and x = 1 by 0; at 1 bit, x = 9 reads byte 1 with a shift of 6.
                uint32_t v = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A palette may be shorter than the depth allows, so an index past its end is
                // drawn black.
                dst[x] = v < palette.size() ? palette[v] : qRgb(0, 0, 0);
                break;
            }
            }
        }
    }
    impl_->img = std::move(img);
    return true;
}

// Whatever LoadBmp turns down is offered to the toolkit, which covers other formats as well as BMP
// kinds not handled there.
bool Bitmap::LoadImageFile(const std::string& path) {
    if (LoadBmp(path)) return true;
    QImage img;
    if (!img.load(QString::fromStdString(path))) return false;
    // The stored format has no transparency, so the picture is painted onto white and its
    // see-through parts come out white.
    QImage rgb(img.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        // The painter lives in its own block because it must have finished with the image before
        // the image is moved away.
        QPainter p(&rgb);
        p.drawImage(0, 0, img);
    }
    impl_->img = std::move(rgb);
    return true;
}

bool Bitmap::SavePng(const std::string& path) const {
    if (IsNull()) return false;
    // The picture is encoded in memory first, so an encoding failure leaves the file on disk
    // untouched.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!impl_->img.save(&buf, "PNG")) return false;
    // Two programs may save the same picture at once: the shared writer
    // gives each its own temporary file.
    return WriteFileAtomic(path, std::string(png.constData(), static_cast<size_t>(png.size())));
}

// An unknown handle or an empty grab returns false and leaves the output bitmap as it was.
bool GrabWindow(HWND hwnd, Bitmap& out) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        QWidget* w = r->widget;
        // A window that has not been shown yet may not have its style applied; without this it
        // could be grabbed with the wrong look.
        w->ensurePolished();
        QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (img.isNull()) return false;
        out.impl().img = std::move(img);
        return true;
    });
}

// ---------------------------------------------------------------- DC

namespace {

QPen ToQPen(const Pen& p) {
    if (p.Style() == PS_NULL) return QPen(Qt::NoPen);
    QPen q(ui::ToQColor(p.Color()));
    // Width 0 is the toolkit's pen that stays one pixel wide under any scaling.
    q.setWidth(p.Width() <= 1 ? 0 : p.Width());
    q.setStyle(p.Style() == PS_DASH ? Qt::DashLine : p.Style() == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    // The toolkit's default cap is square and would lengthen a wide line by half its width at both
    // ends.
    q.setCapStyle(Qt::FlatCap);
    return q;
}

// The right and bottom of a RECT lie just outside it, while QRect counts them as inside, so the
// size is passed instead of the corners. A RECT from 10 to 20 is 10 wide and covers pixels 10 to
// 19.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Vertical centring and bottom alignment count only together with DT_SINGLELINE, and word breaking
// only without it. If both DT_CENTER and DT_RIGHT are given, centring wins.
int QtAlignOf(UINT format) {
    int f = 0;
    if (format & DT_CENTER) f |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) f |= Qt::AlignRight;
    else f |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        f |= Qt::TextSingleLine;
        if (format & DT_VCENTER) f |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) f |= Qt::AlignBottom;
        else f |= Qt::AlignTop;
    } else {
        f |= Qt::AlignTop;
        if (format & DT_WORDBREAK) f |= Qt::TextWordWrap;
    }
    if (format & DT_NOCLIP) f |= Qt::TextDontClip;
    return f;
}

}  // namespace

QSize DC::Impl::Size() const {
    if (bitmap && !bitmap->IsNull()) return bitmap->impl().img.size();
    if (widget) return widget->size();
    if (external && external->device()) return QSize(external->device()->width(), external->device()->height());
    return QSize(0, 0);
}

void DC::Impl::Setup(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // A painter handed in from outside may carry a clip of its own, so clipping is switched off
    // only for the others.
    if (clip) p.setClipRect(*clip);
    else if (!external) p.setClipping(false);
    p.setFont(font.impl().ToQFont());
}

namespace {
std::atomic<bool> g_recordPaintedTexts{false};
}  // namespace

// Relaxed order is enough because the flag stands alone and no other data is published through it.
bool RecordingPaintedTexts() { return g_recordPaintedTexts.load(std::memory_order_relaxed); }

namespace test {
void RecordPaintedTexts(bool on) { g_recordPaintedTexts = on; }
}  // namespace test

// Texts go to the picture when there is one, otherwise to the record of the window being painted.
// A picture's texts can then travel on with it when it is drawn elsewhere.
void DC::Impl::RecordText(const std::string& text) {
    if (!RecordingPaintedTexts() || colorOnly || text.empty()) return;
    if (bitmap) {
        bitmap->impl().texts.push_back(text);
        return;
    }
    QWidget* w = widget;
    // An outside painter may be working on something that is not a widget. The cast then gives
    // null and nothing is recorded.
    if (!w && external) w = dynamic_cast<QWidget*>(external->device());
    if (ui::WindowRec* r = w ? ui::Rec(ui::HandleOfWidgetOrParent(w)) : nullptr) r->paintedTexts.push_back(text);
}

// A context made this way holds settings such as colours without a surface: RecordText ignores it
// and BitBlt reports false.
DC::DC() : impl_(std::make_unique<Impl>()) { impl_->colorOnly = true; }
DC::DC(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DC::~DC() = default;

// The context owns this bitmap, so a pointer taken from GetBitmap is good only as long as the
// context lives.
std::unique_ptr<DC> DC::CreateMemory(int width, int height, COLORREF fill) {
    auto impl = std::make_unique<Impl>();
    impl->ownedBitmap = std::make_unique<Bitmap>(width, height, fill);
    impl->bitmap = impl->ownedBitmap.get();
    return std::unique_ptr<DC>(new DC(std::move(impl)));
}

// The target is borrowed, not copied, and must outlive the context.
std::unique_ptr<DC> DC::ForBitmap(Bitmap& target) {
    auto impl = std::make_unique<Impl>();
    impl->bitmap = &target;
    return std::unique_ptr<DC>(new DC(std::move(impl)));
}

namespace ui {
std::unique_ptr<DC> MakeWidgetDC(QWidget* w) {
    // The local class exists to reach the DC constructor that takes an Impl, which make_unique
    // could not call directly.
    struct WidgetDC : DC {
        explicit WidgetDC(std::unique_ptr<Impl> i) : DC(std::move(i)) {}
    };
    auto impl = std::make_unique<DC::Impl>();
    impl->widget = w;
    // A window's paint context starts with the window's font.
    if (WindowRec* r = Rec(HandleOfWidgetOrParent(w))) impl->font = DialogFontOf(r);
    return std::make_unique<WidgetDC>(std::move(impl));
}
std::unique_ptr<DC> MakeColorDC() { return std::make_unique<DC>(); }
}  // namespace ui

// The old pen comes back by value, so the caller can select it again later without minding who
// owns it. SelectBrush works the same way.
Pen DC::SelectPen(const Pen& p) {
    Pen old = impl_->pen;
    impl_->pen = p;
    return old;
}
Brush DC::SelectBrush(const Brush& b) {
    Brush old = impl_->brush;
    impl_->brush = b;
    return old;
}
void DC::SelectFont(const Font& f) { impl_->font = f; }
// The reference is to the context's own field, which SelectFont overwrites. To restore a font
// later, copy it first.
const Font& DC::CurrentFont() const { return impl_->font; }
COLORREF DC::SetTextColor(COLORREF c) { return std::exchange(impl_->text, c); }
COLORREF DC::SetBkColor(COLORREF c) { return std::exchange(impl_->bk, c); }
int DC::SetBkMode(int mode) { return std::exchange(impl_->bkMode, mode); }
UINT DC::SetTextAlign(UINT a) { return std::exchange(impl_->align, a); }
COLORREF DC::GetTextColor() const { return impl_->text; }
COLORREF DC::GetBkColor() const { return impl_->bk; }
int DC::GetBkMode() const { return impl_->bkMode; }

POINT DC::MoveTo(int x, int y) { return std::exchange(impl_->cur, POINT{x, y}); }

void DC::LineTo(int x, int y) {
    POINT from = impl_->cur;
    // The position moves even if nothing is drawn, so the next line starts from here.
    impl_->cur = POINT{x, y};
    if (from.x == x && from.y == y) return;
    // The toolkit's one-pixel lines leave out the last pixel, as GDI does.
    int ex = x, ey = y;
    const Pen pen = impl_->pen;
    impl_->Draw([&](QPainter& p) {
        p.setPen(ToQPen(pen));
        p.drawLine(from.x, from.y, ex, ey);
    });
}

// Each segment leaves out its end, and the next one starts there and fills it. For (0,0), (5,0),
// (5,5) the corner is painted and the last point is not. The current position is put back
// afterwards.
void DC::Polyline(const std::vector<POINT>& pts) {
    if (pts.empty()) return;
    POINT saved = impl_->cur;
    MoveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) LineTo(pts[i].x, pts[i].y);
    impl_->cur = saved;
}

void DC::Rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    const Pen pen = impl_->pen;
    const Brush brush = impl_->brush;
    impl_->Draw([&](QPainter& p) {
        // The fill covers the full area and the outline is laid over it, so with a null pen no gap
        // is left at the right and bottom.
        if (!brush.IsNull()) p.fillRect(QRect(l, t, r - l, b - t), ui::ToQColor(brush.Color()));
        if (pen.Style() != PS_NULL) {
            p.setPen(ToQPen(pen));
            p.setBrush(Qt::NoBrush);
            // The toolkit's one-pixel outline reaches one pixel further than the size it is given,
            // hence the -1. For 0 to 10 the size is 9 and the edges fall on columns 0 and 9.
            p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
        }
    });
}

void DC::Ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    const Pen pen = impl_->pen;
    const Brush brush = impl_->brush;
    impl_->Draw([&](QPainter& p) {
        p.setPen(ToQPen(pen));
        p.setBrush(brush.IsNull() ? QBrush(Qt::NoBrush) : QBrush(ui::ToQColor(brush.Color())));
        p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    });
}

// Going through FillSolidRect means that a brush covering the whole picture also clears its
// recorded texts.
void DC::FillRect(const RECT& rc, const Brush& b) {
    if (b.IsNull()) return;
    FillSolidRect(rc, b.Color());
}

void DC::FillSolidRect(const RECT& rc, COLORREF c) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    impl_->Draw([&](QPainter& p) { p.fillRect(ToQRect(rc), ui::ToQColor(c)); });
    // A picture painted over whole shows none of its earlier texts.
    if (impl_->bitmap && !impl_->clip && ToQRect(rc).contains(impl_->bitmap->impl().img.rect()))
        impl_->bitmap->impl().texts.clear();
}

// The frame is one pixel wide in the brush's colour, whatever pen is selected, and lies inside the
// rectangle.
void DC::FrameRect(const RECT& rc, const Brush& b) {
    if (b.IsNull() || rc.right <= rc.left || rc.bottom <= rc.top) return;
    impl_->Draw([&](QPainter& p) {
        p.setPen(QPen(ui::ToQColor(b.Color()), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1));
    });
}

void DC::SetPixel(int x, int y, COLORREF c) {
    // A single pixel in a picture is written directly, without opening a painter. The clip
    // therefore has to be tested by hand; the picture's bounds are tested in Bitmap::SetPixel.
    if (impl_->bitmap && !impl_->widget && !impl_->external) {
        if (!impl_->clip || impl_->clip->contains(x, y)) impl_->bitmap->SetPixel(x, y, c);
        return;
    }
    impl_->Draw([&](QPainter& p) {
        p.setPen(QPen(ui::ToQColor(c), 0));
        p.drawPoint(x, y);
    });
}

COLORREF DC::GetPixel(int x, int y) const { return impl_->bitmap ? impl_->bitmap->GetPixel(x, y) : CLR_INVALID; }

void DC::TextOut(int x, int y, const std::string& text) {
    const QString s = QString::fromUtf8(text.c_str());
    const QFont qf = impl_->font.impl().ToQFont();
    QFontMetrics fm(qf);
    int w = fm.horizontalAdvance(s);
    UINT a = impl_->align;
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so the bits are masked and compared whole. With x =
    // 100 and a text 40 wide, centring starts at 80 and right alignment at 60.
    if ((a & TA_CENTER) == TA_CENTER) left = x - w / 2;
    else if ((a & TA_CENTER) == TA_RIGHT) left = x - w;
    // The toolkit draws from the baseline, while y is by default the top of the text. With an
    // ascent of 12 and a descent of 3, y = 10 gives a baseline of 22, or of 7 when y is the
    // bottom.
    int baseline = y + fm.ascent();
    if ((a & TA_BASELINE) == TA_BASELINE) baseline = y;
    else if ((a & TA_BASELINE) == TA_BOTTOM) baseline = y - fm.descent();
    const COLORREF text_ = impl_->text, bk = impl_->bk;
    const bool opaque = impl_->bkMode == OPAQUE;
    impl_->Draw([&](QPainter& p) {
        if (opaque) p.fillRect(QRect(left, baseline - fm.ascent(), w, fm.height()), ui::ToQColor(bk));
        p.setPen(ui::ToQColor(text_));
        p.drawText(left, baseline, s);
    });
    impl_->RecordText(text);
}

int DC::DrawText(const std::string& text, RECT& rc, UINT format) {
    QString s = QString::fromUtf8(text.c_str());
    // This comes before any measuring, so that widths are those of the text as drawn.
    if (!(format & DT_NOPREFIX)) s = ui::StripMnemonic(s);
    const QFont qf = impl_->font.impl().ToQFont();
    QFontMetrics fm(qf);
    QRect qr = ToQRect(rc);
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) s = fm.elidedText(s, Qt::ElideRight, qr.width());
    int flags = QtAlignOf(format);
    // For measuring, a width is enough, since callers often pass a rectangle with no height yet.
    // For drawing, the rectangle must be real in both directions.
    if (format & DT_CALCRECT ? qr.width() > 0 : qr.isValid()) flags = ui::WrapFlagsFor(fm, s, qr.width(), flags);
    // Measuring takes the rectangle's width (lines wrap at it) and any
    // height, whatever its bottom says.
    const QRect room = (format & DT_CALCRECT) ? QRect(qr.topLeft(), QSize(qr.width() > 0 ? qr.width() : 100000, 100000))
                       : qr.isValid()         ? qr
                                              : QRect(qr.topLeft(), QSize(100000, 100000));
    QRect bound = fm.boundingRect(room, flags, s);
    if (format & DT_CALCRECT) {
        // A single line is as wide as its measure, in whole pixels.
        const bool oneLine = !(flags & Qt::TextWordWrap) && !s.contains(QLatin1Char('\n'));
        // Only the right and bottom change; the corner at the left and top stays. Measuring
        // returns here, before anything is drawn or recorded.
        rc.right = rc.left + (oneLine ? fm.horizontalAdvance(s) : bound.width());
        rc.bottom = rc.top + bound.height();
        return bound.height();
    }
    const COLORREF text_ = impl_->text, bk = impl_->bk;
    const bool opaque = impl_->bkMode == OPAQUE;
    impl_->Draw([&](QPainter& p) {
        // The background goes behind the measured text alone, not over the whole rectangle.
        if (opaque) p.fillRect(bound, ui::ToQColor(bk));
        p.setPen(ui::ToQColor(text_));
        p.drawText(qr, flags, s);
    });
    // What is recorded is the text after prefix and ellipsis handling, not the argument as passed.
    impl_->RecordText(ui::Str(s));
    return bound.height();
}

// The text is measured as one line exactly as given: a prefix character counts towards the width
// here, unlike in DrawText.
SIZE DC::GetTextExtent(const std::string& text) const {
    QFontMetrics fm(impl_->font.impl().ToQFont());
    QString s = QString::fromUtf8(text.c_str());
    return SIZE{fm.horizontalAdvance(s), fm.height()};
}

// The last argument, the raster operation, is ignored: the pixels are simply copied.
bool DC::BitBlt(int dx, int dy, int w, int h, const DC& src, int sx, int sy, uint32_t) {
    const Bitmap* sb = src.GetBitmap();
    if (!sb || sb->IsNull() || w <= 0 || h <= 0) return false;
    if (sb == impl_->bitmap) {
        // A picture cannot be read reliably while a painter is changing it, so a copy serves as
        // the source, and overlapping areas come out right. Its texts are already in its own list
        // and are not added again.
        Bitmap copy(*sb);
        impl_->Draw([&](QPainter& p) { p.drawImage(QRect(dx, dy, w, h), copy.impl().img, QRect(sx, sy, w, h)); });
        return true;
    }
    impl_->Draw([&](QPainter& p) { p.drawImage(QRect(dx, dy, w, h), sb->impl().img, QRect(sx, sy, w, h)); });
    // The texts of the picture go where it is copied to.
    impl_->RecordTexts(sb->impl().texts);
    return !impl_->colorOnly;
}

void DC::DrawBitmap(int x, int y, const Bitmap& bmp) {
    if (bmp.IsNull()) return;
    impl_->Draw([&](QPainter& p) { p.drawImage(x, y, bmp.impl().img); });
    impl_->RecordTexts(bmp.impl().texts);
}

// The clip can only shrink. Rectangles that do not meet leave an empty clip, which is still a clip
// and differs from having none.
void DC::IntersectClipRect(const RECT& rc) {
    QRect r = ToQRect(rc);
    impl_->clip = impl_->clip ? impl_->clip->intersected(r) : r;
}

RECT DC::GetClipBox() const {
    QRect r = impl_->clip ? *impl_->clip : QRect(QPoint(0, 0), impl_->Size());
    // The right edge is worked out from the width because QRect::right() names the last pixel
    // inside: a clip at 5 that is 10 wide gives 15 here, where right() says 14.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Null when the context paints on a widget or an outside painter, or only holds colours.
Bitmap* DC::GetBitmap() { return impl_->bitmap; }
const Bitmap* DC::GetBitmap() const { return impl_->bitmap; }

}  // namespace plat
