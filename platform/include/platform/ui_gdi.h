// Drawing: fonts, pens, brushes, bitmaps and the device context, in the
// shape of GDI. Colours are COLORREF (0x00BBGGRR) everywhere; the one
// conversion to the toolkit's colours is inside the layer.
//
// Font, Pen, Brush and Bitmap are plain value-like objects owned by the code
// that creates them (a page keeps its brush as a member); handles (HFONT,
// HBRUSH, HBITMAP) are pointers to them. Windows copy what they need when a
// font or bitmap is set, so an object may go once it has been set, except a
// brush returned from a colour request, which must live while it is used
// (keep it as a member, as the pages do).
//
// These objects may be created on any thread; a DC draws on the thread that
// owns it (a window's paint DC only inside its WM_PAINT on the UI thread,
// a memory DC on any one thread at a time).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_types.h"

namespace plat {

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

inline constexpr int FW_THIN = 100;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// A font by face and size. Windows faces are substituted by installed
// fonts: "宋体", "SimSun", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft YaHei"
// and other Chinese faces by WenQuanYi Micro Hei; "Arial", "Tahoma",
// "Segoe UI", "Calibri", "Microsoft Sans Serif" by a sans face; "Times New
// Roman" by a serif face. ActualFace() tells truthfully which face is used.
// Sizes follow the fixed 96 dpi rule: points × 96 / 72 pixels.
class Font {
public:
    Font();  // the default dialog font (MS Shell Dlg, 8 points)
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    // By point size (8 = the dialog font size).
    static Font FromPoints(const std::string& face, double points, int weight = FW_NORMAL, bool italic = false,
                           bool underline = false);
    // By LOGFONT height: negative = character height in pixels, positive =
    // cell height in pixels; 0 = the default size.
    static Font FromHeight(const std::string& face, int height, int weight = FW_NORMAL, bool italic = false,
                           bool underline = false);

    const std::string& RequestedFace() const;
    std::string ActualFace() const;  // family of the installed font in use
    int PixelHeight() const;         // character height in pixels
    int Weight() const;
    bool IsItalic() const;
    bool IsUnderline() const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The installed family a Windows face name maps to.
std::string SubstituteFace(const std::string& windowsFace);
// The families Windows faces map to: the program's installation brings
// them (fonts-wqy-microhei, fonts-dejavu-core and fonts-dejavu-extra).
std::vector<std::string> StandInFaces();

// ---------------------------------------------------------------------------
// Pens and brushes
// ---------------------------------------------------------------------------

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

class Pen {
public:
    explicit Pen(COLORREF color = 0, int width = 1, int style = PS_SOLID) : color_(color), width_(width), style_(style) {}
    COLORREF Color() const { return color_; }
    int Width() const { return width_; }
    int Style() const { return style_; }

private:
    COLORREF color_;
    int width_;
    int style_;
};

class Brush {
public:
    // A solid brush; Brush::Null() paints nothing (hollow).
    explicit Brush(COLORREF color = 0xFFFFFF) : color_(color) {}
    static Brush Null() {
        Brush b;
        b.null_ = true;
        return b;
    }
    COLORREF Color() const { return color_; }
    bool IsNull() const { return null_; }
    void SetColor(COLORREF c) { color_ = c; }

private:
    COLORREF color_;
    bool null_ = false;
};

// Brushes of the system colours; they live for the whole program.
HBRUSH GetSysColorBrush(int index);

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

// A 24-bit colour picture (no alpha). Pixels are COLORREF.
class Bitmap {
public:
    Bitmap();
    Bitmap(int width, int height, COLORREF fill = 0xFFFFFF);
    ~Bitmap();
    Bitmap(const Bitmap&);
    Bitmap& operator=(const Bitmap&);
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;

    bool IsNull() const;
    int Width() const;
    int Height() const;
    COLORREF GetPixel(int x, int y) const;  // 0xFFFFFFFF (CLR_INVALID) outside
    void SetPixel(int x, int y, COLORREF c);
    void Fill(COLORREF c);

    // Writes an uncompressed 24-bit BMP: the 14-byte file header and the
    // 40-byte info header (54 bytes), then bottom-up rows of B, G, R bytes,
    // each padded to a multiple of 4 bytes. The file is written to a
    // temporary name and renamed, so a failed save leaves no partial file.
    bool SaveBmp(const std::string& path) const;
    // Reads an uncompressed BMP of 24 or 32 bits (bottom-up or top-down),
    // or 8/4/1-bit palette BMPs; false for anything else or a damaged file
    // (the bitmap is then unchanged).
    bool LoadBmp(const std::string& path);
    // Reads any image format the toolkit knows (PNG, BMP, ...).
    bool LoadImageFile(const std::string& path);
    bool SavePng(const std::string& path) const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Device context
// ---------------------------------------------------------------------------

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment of TextOut (SetTextAlign).
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

// Raster operations of BitBlt.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

// A drawing surface: a window being painted (WM_PAINT), a memory bitmap,
// or the colour-request context of WM_CTLCOLOR* (which only records the
// text and background colours the handler chooses).
class DC {
public:
    // A memory DC drawing into its own bitmap of the given size
    // (CreateCompatibleDC + CreateCompatibleBitmap + SelectObject).
    static std::unique_ptr<DC> CreateMemory(int width, int height, COLORREF fill = 0xFFFFFF);
    // A DC drawing into an existing bitmap (must outlive the DC).
    static std::unique_ptr<DC> ForBitmap(Bitmap& target);

    DC();  // a DC that records colours and draws nothing
    virtual ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // State. Each Select returns the previous object's copy.
    Pen SelectPen(const Pen& p);
    Brush SelectBrush(const Brush& b);
    void SelectFont(const Font& f);
    void SelectFont(HFONT f) {
        if (f) SelectFont(*f);
    }
    const Font& CurrentFont() const;
    COLORREF SetTextColor(COLORREF c);  // return the previous value
    COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode);            // TRANSPARENT or OPAQUE
    UINT SetTextAlign(UINT align);
    COLORREF GetTextColor() const;
    COLORREF GetBkColor() const;
    int GetBkMode() const;

    // Drawing, in the DC's pixel coordinates (top-left 0, 0).
    POINT MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<POINT>& pts);
    void Rectangle(int l, int t, int r, int b);      // outline with the pen, inside with the brush
    void Rectangle(const RECT& rc) { Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
    void Ellipse(int l, int t, int r, int b);
    void FillRect(const RECT& rc, const Brush& b);
    void FillSolidRect(const RECT& rc, COLORREF c);
    void FrameRect(const RECT& rc, const Brush& b);  // one-pixel frame
    void SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y) const;           // CLR_INVALID when the DC has no bitmap

    // Text in the selected font and text colour; OPAQUE mode fills the
    // text cell with the background colour first.
    void TextOut(int x, int y, const std::string& text);
    // Returns the height of the drawn text; DT_CALCRECT only measures and
    // sets rc to the text's extent (with DT_WORDBREAK wrapped at rc's width,
    // whatever its height).
    int DrawText(const std::string& text, RECT& rc, UINT format);
    SIZE GetTextExtent(const std::string& text) const;

    // Copies w × h pixels from src (x, y) to this DC at (dx, dy).
    bool BitBlt(int dx, int dy, int w, int h, const DC& src, int sx, int sy, uint32_t rop = SRCCOPY);
    void DrawBitmap(int x, int y, const Bitmap& bmp);
    // Drawing is clipped to rc from here on.
    void IntersectClipRect(const RECT& rc);
    RECT GetClipBox() const;

    // The memory bitmap (null for window and colour-request DCs).
    Bitmap* GetBitmap();
    const Bitmap* GetBitmap() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

protected:
    explicit DC(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
