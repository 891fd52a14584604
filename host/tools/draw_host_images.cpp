// Draws the host's pictures (start-page buttons, logos, toolbar) into a
// folder at build time, so the repository holds no binary images.
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The start-page buttons show the button face wherever this colour is.
const QColor kTransparent(0, 255, 0);
const QColor kNavy(18, 52, 98);

QFont Face(const char* family, int pixelSize, bool bold) {
    QFont f(family);
    // The size is in pixels rather than points, so the pictures do not depend on a screen
    // resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The folder must already exist, since QImage does not create it. A failure is reported and handed
// back, so the caller can still try the other pictures.
bool Save(const QImage& img, const std::string& dir, const char* name) {
    const std::string path = dir + "/" + name;
    if (!img.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A field transmitter: a round head with a dial on a neck and a flange.
void DrawTransmitter(QPainter& p, QPointF c, double s, const QColor& body) {
    // All offsets are fractions of s around the head's centre c, while pen widths stay fixed: s =
    // 100 gives a head of radius 42. Neck and flange come first so that the head covers the neck's
    // upper end.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 204, 210));
    p.drawRect(QRectF(c.x() - 0.18 * s, c.y() + 0.30 * s, 0.36 * s, 0.22 * s));
    p.drawRect(QRectF(c.x() - 0.40 * s, c.y() + 0.52 * s, 0.80 * s, 0.10 * s));
    p.setBrush(body);
    p.drawEllipse(c, 0.42 * s, 0.42 * s);
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(c, 0.30 * s, 0.30 * s);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // Seven ticks from -135 to 135 degrees leave the scale open at the bottom. Each one needs its
    // own save and restore because translate and rotate add up.
    for (int i = 0; i <= 6; ++i) {
        p.save();
        p.translate(c);
        p.rotate(-135 + i * 45);
        p.drawLine(QPointF(0, -0.27 * s), QPointF(0, -0.22 * s));
        p.restore();
    }
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + 0.16 * s, c.y() - 0.14 * s));
}

QImage StartButton(const QColor& top, const QColor& bottom, const QString& title, const QString& subtitle) {
    // RGB32 holds no alpha, so the area outside the card is marked by the key colour instead; the
    // fill also gives every pixel a defined value.
    QImage img(262, 175, QImage::Format_RGB32);
    img.fill(kTransparent);
    QPainter p(&img);
    // The outline is drawn without smoothing so no pixel mixes with the
    // transparent colour around it.
    QPainterPath card;
    card.addRoundedRect(QRectF(2, 2, 258, 171), 14, 14);
    QLinearGradient g(0, 0, 0, 175);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(card, g);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The rings below run past the card and even past the image; the clip keeps them off the
    // key-coloured corners.
    p.setClipPath(card);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // Each step moves the corner by 14 and shrinks the size by 28, so the rings share the centre
    // (230, 40) with diameters 160, 132 and 104. Qt counts arc angles in sixteenths of a degree.
    for (int i = 0; i < 3; ++i) p.drawArc(QRectF(150 + i * 14, -40 + i * 14, 160 - i * 28, 160 - i * 28), 0, 360 * 16);
    DrawTransmitter(p, QPointF(70, 70), 100, QColor(235, 235, 235));
    p.setPen(Qt::white);
    p.setFont(Face("DejaVu Sans", 34, true));
    p.drawText(QRectF(118, 36, 140, 48), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(Face("DejaVu Sans", 13, false));
    p.drawText(QRectF(120, 84, 136, 22), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(20, 140), QPointF(242, 140));
    p.setFont(Face("DejaVu Sans", 12, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(20, 144, 222, 24), Qt::AlignCenter, QStringLiteral("QORVAT"));
    return img;
}

// Font sizes derive from h by integer division: h = 59 gives 29, 20 and 15 pixels for maker,
// product and subtitle.
QImage Logo(int w, int h, const QString& product, const QString& subtitle, const char* subtitleFamily) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, QColor(18, 52, 98));
    g.setColorAt(0.72, QColor(34, 94, 168));
    g.setColorAt(1, QColor(240, 240, 240));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    p.setFont(Face("DejaVu Sans", h * 50 / 100, true));
    p.drawText(QRectF(14, 0, 190, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QORVAT"));
    p.setPen(QColor(255, 255, 255, 160));
    p.drawLine(QPointF(204, 10), QPointF(204, h - 10));
    p.setPen(Qt::white);
    p.setFont(Face("DejaVu Sans", h * 34 / 100, true));
    p.drawText(QRectF(216, 4, 120, h / 2.0), Qt::AlignLeft | Qt::AlignVCenter, product);
    const QFont sub = Face(subtitleFamily, h * 26 / 100, false);
    p.setFont(sub);
    // Product and subtitle both start at x = 216, so the wider of the two decides where the free
    // space begins; each is measured in the font it is drawn with.
    const int textEnd = 216 + std::max(QFontMetrics(sub).horizontalAdvance(subtitle),
                                       QFontMetrics(Face("DejaVu Sans", h * 34 / 100, true)).horizontalAdvance(product));
    p.drawText(QRectF(216, h / 2.0, w - 216, h / 2.0 - 4), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    // A signal wave in the free space at the right end.
    const double waveStart = std::max<double>(textEnd + 24, w - 150);
    // The wave starts at least 24 pixels after the text and not before w - 150. At w = 600 that is
    // 450 for text ending by 426; from a text end of 536 on, too little room is left and the wave
    // is dropped.
    if (waveStart < w - 40) {
        p.setPen(QPen(QColor(34, 94, 168), 2));
        QPainterPath wave;
        wave.moveTo(waveStart, h / 2.0);
        for (double x = waveStart; x <= w - 20; x += 1) wave.lineTo(x, h / 2.0 - (h * 0.28) * std::sin((x - waveStart) / 9.0));
        p.drawPath(wave);
    }
    return img;
}

// o is the top left corner of a 48 x 48 toolbar cell. The two blocks leave a gap from x 24 to 26,
// which the short thick lines bridge.
void Plug(QPainter& p, QPointF o) {
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(46, 160, 67));
    p.drawRoundedRect(QRectF(o.x() + 6, o.y() + 16, 18, 16), 3, 3);
    p.setBrush(QColor(46, 160, 67));
    p.drawRoundedRect(QRectF(o.x() + 26, o.y() + 16, 18, 16), 3, 3);
    p.drawLine(QPointF(o.x() + 2, o.y() + 24), QPointF(o.x() + 6, o.y() + 24));
    p.drawLine(QPointF(o.x() + 44, o.y() + 24), QPointF(o.x() + 47, o.y() + 24));
    p.setPen(QPen(QColor(30, 30, 30), 3));
    p.drawLine(QPointF(o.x() + 24, o.y() + 20), QPointF(o.x() + 28, o.y() + 20));
    p.drawLine(QPointF(o.x() + 24, o.y() + 28), QPointF(o.x() + 28, o.y() + 28));
}

void Gear(QPainter& p, QPointF c) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(120, 128, 138));
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between radius 19 and 14 and give eight
        // teeth.
        const double a = i * M_PI / teeth;
        const double r = (i % 2 == 0) ? 19 : 14;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    // The circle lies inside the outline, so the odd-even rule leaves it unfilled and the
    // background shows through the hub.
    path.addEllipse(c, 6, 6);
    path.setFillRule(Qt::OddEvenFill);
    p.drawPath(path);
}

void House(QPainter& p, QPointF o) {
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(200, 60, 50));
    QPolygonF roof;
    roof << QPointF(o.x() + 4, o.y() + 24) << QPointF(o.x() + 24, o.y() + 6) << QPointF(o.x() + 44, o.y() + 24);
    p.drawPolygon(roof);
    p.setBrush(QColor(44, 110, 190));
    p.drawRect(QRectF(o.x() + 10, o.y() + 24, 28, 18));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(o.x() + 20, o.y() + 30, 8, 12));
}

QImage Toolbar() {
    QImage img(144, 48, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Cells are 48 wide. Plug and House take a cell's corner but Gear takes its centre, so (72,
    // 24) is the middle of the second cell and 96 the start of the third.
    Plug(p, QPointF(0, 0));
    Gear(p, QPointF(72, 24));
    House(p, QPointF(96, 0));
    return img;
}

QImage QrPlaceholder() {
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    // With a one-pixel pen Qt draws the outline one pixel wider than the given size, so 119 by 79
    // puts the right and bottom lines on the last column and row.
    p.drawRect(0, 0, 119, 79);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Drawing needs fonts but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to the count, so the variable must live as long as app.
    // With a count of 1, Qt does not see the folder argument.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    bool ok = true;
    // The &= form calls Save every time, so one failure does not stop the pictures after it; it
    // only turns the exit code to 1.
    ok &= Save(StartButton(QColor(44, 110, 190), QColor(18, 52, 98), "HART", "HART 4-20 mA"), dir, "start_hart.png");
    ok &= Save(StartButton(QColor(222, 128, 40), QColor(150, 70, 16), "RS485", "Modbus RTU"), dir, "start_rs485.png");
    ok &= Save(StartButton(QColor(40, 150, 120), QColor(16, 90, 70), "ZELT", "HART / Modbus"), dir, "start_zelt.png");
    ok &= Save(Logo(550, 59, "HART", "Smart Transmitter Configuration", "DejaVu Sans"), dir, "logo_hart.png");
    ok &= Save(Logo(600, 58, "HART", QStringLiteral("智能变送器配置"), "WenQuanYi Micro Hei"), dir, "logo_hart_cn.png");
    ok &= Save(Logo(600, 58, "ZELT", "HART / Modbus RTU", "DejaVu Sans"), dir, "logo_zelt.png");
    ok &= Save(Logo(600, 58, "RS485", "Modbus RTU", "DejaVu Sans"), dir, "logo_rs485.png");
    ok &= Save(Toolbar(), dir, "toolbar.png");
    ok &= Save(QrPlaceholder(), dir, "qr_placeholder.png");
    return ok ? 0 : 1;
}
