// Internals of the drawing objects, shared by the parts of the layer that
// paint (widgets, owner drawing) and by gdi.cpp.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui_gdi.h"

namespace plat {

struct Font::Impl {
    std::string face = "MS Shell Dlg";
    double points = 8;
    int height = 0;        // LOGFONT height when set by height (points then unused)
    bool byHeight = false;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    mutable int resolvedPx = 0;  // pixel size, computed once
    mutable std::optional<QFont> resolved;  // the toolkit's font, made once
    int PixelSize() const;
    QFont ToQFont() const;
};

struct Bitmap::Impl {
    QImage img;
    // The texts drawn into the picture since it was last filled whole
    // (recorded only while the test hooks ask for painted texts).
    std::vector<std::string> texts;
};

// Whether drawn texts are recorded (plat::test::RecordPaintedTexts).
bool RecordingPaintedTexts();

struct DC::Impl {
    QWidget* widget = nullptr;             // a window being painted (painter begun lazily)
    Bitmap* bitmap = nullptr;              // a memory bitmap
    std::unique_ptr<Bitmap> ownedBitmap;
    QPainter* external = nullptr;          // a painter lent by the toolkit (owner drawing)
    std::unique_ptr<QPainter> painter;
    bool colorOnly = false;                // the colour question: records, draws nothing

    Pen pen;
    Brush brush{0xFFFFFF};
    Font font;
    COLORREF text = 0x000000;
    COLORREF bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    POINT cur{};
    std::optional<QRect> clip;

    void AdoptPainter(QPainter* p) { external = p; }
    // Notes a text drawn by this DC for the window being painted or the
    // bitmap drawn into, while recording.
    void RecordText(const std::string& text);
    void RecordTexts(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) RecordText(t);
    }
    QSize Size() const;
    // Runs f with a painter set up for this DC (nothing for a colour DC).
    template <typename F>
    void Draw(F&& f) {
        if (colorOnly) return;
        if (external) {
            external->save();
            Setup(*external);
            f(*external);
            external->restore();
            return;
        }
        if (widget) {
            if (!painter) painter = std::make_unique<QPainter>(widget);
            Setup(*painter);
            f(*painter);
            return;
        }
        if (bitmap && !bitmap->IsNull()) {
            QPainter p(&bitmap->impl().img);
            Setup(p);
            f(p);
        }
    }
    void Setup(QPainter& p) const;
};

}  // namespace plat
