// Creation of the windows of each class, their toolkit event mapping and
// painting, window texts and fonts, and the dialog keys.

#include "widgets.h"

#include "gdi_impl.h"
#include "platform/text.h"
#include "platform/ui_chart.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOptionButton>

#include <algorithm>
#include <set>

namespace plat {
namespace ui {

// Puts Qt widgets behind window handles so that they behave as classic Win32 controls.
// CreateWindowRec makes a record, picks the widget for its class through MakeWidget, and then
// applies geometry, text and style before a handler is attached. From then on Qt events pass
// through HookCore: PreEvent offers them to the handler as messages before the widget acts,
// PostEvent reports what has happened, and Paint lets the handler replace the class look. Signals
// of the widgets become command or notify messages sent by handle. The record found through Rec or
// Lookup is the shared state, and code that has called out to a handler often has to look it up
// again.
void UpdateCursorFor(HWND h, QWidget* w, UINT mouseMsg);  // window.cpp

// The byte count is passed along, so a zero byte inside the string does not cut the text short.
QString QStr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string Str(const QString& s) { return s.toUtf8().toStdString(); }

// Removes the shortcut marks of a label: a single '&' is dropped and a doubled one becomes one
// character, so "&Save && Exit" gives "Save & Exit". A lone '&' at the end is dropped too.
QString StripMnemonic(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

// Finds how far a text may move up so that its letters fit. With a one-line layout 16 high, ascent
// 12 and letters from -9 to 2 about the baseline, inkBottom is 15 and roomAbove is 3. A control 13
// high gives top -2 and whole is true; one 10 high stops at -3, and whole is false because 12 is
// still more than 10.
TextPlace PlaceText(const QFontMetrics& fm, const QString& text, int width, int height, int flags) {
    // The vertical alignment is masked out and the height is made huge, so the rectangle tells the
    // natural height of the wrapped lines and not a position inside the control.
    const QRect lines = fm.boundingRect(QRect(0, 0, width, 100000), flags & ~Qt::AlignVertical_Mask, text);
    // The tight rectangle is relative to the baseline and takes the text as a single line, so with
    // several lines the highest and lowest letters of the whole text stand for those of the first
    // and last line.
    const QRect ink = fm.tightBoundingRect(text);
    // The bottom of the last line's letters, and the empty rows above the
    // first line's.
    const int inkBottom = lines.height() - fm.height() + fm.ascent() + ink.bottom() + 1;
    const int roomAbove = std::max(0, fm.ascent() + ink.top());
    TextPlace place;
    place.width = flags & Qt::TextWordWrap ? lines.width() : fm.horizontalAdvance(text);
    place.height = lines.height();
    // The inner min keeps a text that fits at 0, so it is not moved down; the outer max stops the
    // move where the letters would reach the top edge.
    place.top = std::max(-roomAbove, std::min(0, height - inkBottom));
    place.whole = place.width <= width && inkBottom + place.top <= height;
    return place;
}

// Drops word wrap for a single line whose advance fits the width: 78 in a width of 80 is drawn
// unwrapped, 85 keeps its wrapping. A text with a line break keeps its flags, since its advance as
// one line says nothing about the lines.
int WrapFlagsFor(const QFontMetrics& fm, const QString& text, int width, int flags) {
    if (!(flags & Qt::TextWordWrap) || text.contains(QLatin1Char('\n'))) return flags;
    return fm.horizontalAdvance(text) <= width ? (flags & ~Qt::TextWordWrap) : flags;
}

// ---------------------------------------------------------------- events

namespace {

// The fraction is cut off and MAKELPARAM keeps 16 bits of each coordinate: (10.7, -1) gives 10 in
// the low word and 0xFFFF in the high word, which a reader must take as signed to get -1 back.
LPARAM PosParam(const QPointF& p) {
    return MAKELPARAM(static_cast<uint32_t>(static_cast<int>(p.x())), static_cast<uint32_t>(static_cast<int>(p.y())));
}

// Gives 0 for a button or event without a message here, such as the middle button or a right
// double click. PreEvent then skips the handler and leaves the event to the widget.
UINT MouseMessage(QEvent::Type t, Qt::MouseButton b) {
    bool left = b == Qt::LeftButton, right = b == Qt::RightButton;
    switch (t) {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : 0;
    default: return 0;
    }
}

// Edits and combo boxes tell their owner about focus changes; the other kinds send nothing from
// here.
void FocusNotify(WindowRec* r, bool in) {
    if (r->kind == Kind::Edit) SendCommandNotify(r->hwnd, in ? EN_SETFOCUS : EN_KILLFOCUS);
    else if (r->kind == Kind::Combo) SendCommandNotify(r->hwnd, in ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

}  // namespace

// Runs before the widget's own handling. True means the event is used up and the widget must not
// see it. DispatchEvent answering false is the handler's way to say that it has dealt with the
// message, hence the negated tests below.
bool HookCore::PreEvent(QWidget* self, QEvent* e) {
    if (!hwnd) return false;
    RecPtr r = Lookup(hwnd);
    if (!r || r->widget.isNull()) return false;
    const bool handler = r->handler != nullptr;
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // The cursor is settled before the handler is asked, so it is updated even when the
        // handler uses up the move.
        UpdateCursorFor(hwnd, self, WM_MOUSEMOVE);
        if (handler && !DispatchEvent(hwnd, WM_MOUSEMOVE, 0, PosParam(me->position()))) return true;
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        QPoint g = me->globalPosition().toPoint();
        // The screen position is stored before the dispatch, so a handler that asks for the
        // message position gets the one of this event; the message itself carries widget
        // coordinates.
        SetMessagePos(POINT{g.x(), g.y()});
        UINT m = MouseMessage(e->type(), me->button());
        if (m && handler && !DispatchEvent(hwnd, m, 0, PosParam(me->position()))) return true;
        // A static reports clicks only with SS_NOTIFY, and only when its handler has let the
        // message pass. Returning true keeps the press from going on to Qt's default handling.
        if (m == WM_LBUTTONDOWN && r->kind == Kind::Static && (r->style & SS_NOTIFY)) {
            SendCommandNotify(hwnd, STN_CLICKED);
            return true;
        }
        if (m == WM_LBUTTONDBLCLK && r->kind == Kind::Static && (r->style & SS_NOTIFY)) {
            SendCommandNotify(hwnd, STN_DBLCLK);
            return true;
        }
        return false;
    }
    case QEvent::Enter:
        UpdateCursorFor(hwnd, self, WM_MOUSEMOVE);
        // The hover message is sent at once on entry, with no waiting time, and its answer is not
        // used.
        if (handler) DispatchEvent(hwnd, WM_MOUSEHOVER, 0, 0);
        return false;
    case QEvent::Leave:
        if (handler) DispatchEvent(hwnd, WM_MOUSELEAVE, 0, 0);
        return false;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // A key without a virtual key code yields 0 and goes straight to the widget, with no
        // WM_KEYDOWN.
        WPARAM vk = VirtualKeyOfQtKey(ke->key());
        if (handler && vk && !DispatchEvent(hwnd, WM_KEYDOWN, vk, 0)) return true;
        return false;
    }
    case QEvent::Close:
        // Qt's own close is refused first, so the widget does not vanish by itself: what becomes
        // of the window is decided by the handling of WM_CLOSE.
        e->ignore();
        Dispatch(hwnd, WM_CLOSE, 0, 0);
        return true;
    case QEvent::ContextMenu:
        if (handler && !DispatchEvent(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), 0)) return true;
        return false;
    default:
        return false;
    }
}

// Runs once the widget has taken in the event, so the sizes and positions read here are the new
// ones. Answers of the handler are ignored, as there is nothing left to prevent. A window being
// destroyed reports nothing more.
void HookCore::PostEvent(QWidget* self, QEvent* e) {
    if (!hwnd) return;
    RecPtr r = Lookup(hwnd);
    if (!r || r->widget.isNull() || r->destroying) return;
    switch (e->type()) {
    case QEvent::Resize:
        if (r->handler)
            DispatchEvent(hwnd, WM_SIZE, SIZE_RESTORED,
                          MAKELPARAM(static_cast<uint32_t>(self->width()), static_cast<uint32_t>(self->height())));
        break;
    case QEvent::Move:
        if (r->handler) DispatchEvent(hwnd, WM_MOVE, 0, PosParam(self->pos()));
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (r->handler) DispatchEvent(hwnd, WM_SHOWWINDOW, e->type() == QEvent::Show ? TRUE : FALSE, 0);
        break;
    case QEvent::FocusIn:
        // The window's own handler hears of the focus first, and the owner gets the EN_ or CBN_
        // notification after it.
        if (r->handler) DispatchEvent(hwnd, WM_SETFOCUS, 0, 0);
        FocusNotify(r.get(), true);
        break;
    case QEvent::FocusOut:
        if (r->handler) DispatchEvent(hwnd, WM_KILLFOCUS, 0, 0);
        FocusNotify(r.get(), false);
        break;
    default:
        break;
    }
}

// Offers the painting to the handler first. An answer of true asks for the class look as well,
// drawn over what the handler drew; false leaves the handler's drawing as it is and records that
// in ownerPainted.
void HookCore::Paint(QWidget* self, const std::function<void()>& classPaint) {
    RecPtr r = Lookup(hwnd);
    if (!r || !r->handler) {
        classPaint();
        return;
    }
    bool want;
    // The list is emptied before the handler draws, so texts of an earlier paint do not pile up in
    // it.
    r->paintedTexts.clear();
    {
        // The inner block gives up the DC before classPaint runs. Qt allows one active painter on
        // a widget at a time, and the class painting opens its own.
        auto dc = MakeWidgetDC(self);
        want = DispatchEvent(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc.get()), 0);
    }
    if (want) classPaint();
    else ownerPainted = true;
}

// Gives the handler a DC for the frame. There is no default drawing here to hold back, so an
// answer of false is merely noted in ownerPainted.
void HookCore::NcPaint(QWidget* self) {
    RecPtr r = Lookup(hwnd);
    if (!r || !r->handler) return;
    auto dc = MakeWidgetDC(self);
    if (!DispatchEvent(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(dc.get()), 0)) ownerPainted = true;
}

// Draws a ring two pixels wide just inside the widget: an outer line in the highlight colour and
// an inner one at half strength.
void HookCore::FocusCue(QWidget* self) {
    if (!Rec(hwnd) || !self->hasFocus()) return;
    // As the style shows it: once the keyboard has moved the focus in the
    // window (Tab, a shortcut), not after a click alone.
    QStyleOption opt;
    opt.initFrom(self);
    if (!(opt.state & QStyle::State_KeyboardFocusChange)) return;
    QPainter p(self);
    QColor ring = self->palette().color(QPalette::Active, QPalette::Highlight);
    p.setPen(ring);
    // drawRect with a thin pen covers one pixel more than its width and height, so the rectangle
    // is made one smaller to keep the right and bottom lines inside the widget.
    p.drawRect(self->rect().adjusted(0, 0, -1, -1));
    ring.setAlpha(128);
    p.setPen(ring);
    p.drawRect(self->rect().adjusted(1, 1, -2, -2));
}

// ---------------------------------------------------------------- painting

void CustomWidget::paintEvent(QPaintEvent*) {
    // Paints in the classic order: background query for a dialog, WM_ERASEBKGND, the fill, then
    // WM_PAINT. Filling later would cover what the handler has drawn.
    RecPtr r = Lookup(hwnd);
    if (!r) return;
    COLORREF bg = r->background;
    bool bgNull = false;
    if (r->kind == Kind::Dialog) {
        // A dialog asks for its background at each paint, so a changed answer shows at the next
        // repaint; other kinds use the colour kept in the record.
        CtlColors c = QueryCtlColor(hwnd, WM_CTLCOLORDLG);
        bg = c.brush;
        bgNull = c.brushNull;
    }
    bool erase = true;
    r->paintedTexts.clear();
    if (r->handler) {
        // This DC ends with its block, before the fill below opens a painter on the same widget.
        // WM_PAINT gets a fresh one.
        auto dc = MakeWidgetDC(this);
        erase = DispatchEvent(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    }
    // The fill is left out when the handler has erased the background itself or when the colour
    // answer holds a null brush.
    if (erase && !bgNull) {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(bg));
    }
    if (r->handler) {
        auto dc = MakeWidgetDC(this);
        DispatchEvent(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc.get()), 0);
    }
}

namespace {

// Applies the colour answer to a widget's palette (only when it changes, so
// that setting it does not start another paint).
void ApplyColors(QWidget* w, const CtlColors& c, bool base) {
    // With base set, the colours go to the field roles Base and Text, as edits need; otherwise to
    // Window, WindowText and ButtonText. The text colour is not set for the disabled group, so a
    // disabled control keeps the grey of its palette.
    QPalette pal = w->palette();
    QColor brush = ToQColor(c.brush), text = ToQColor(c.text);
    if (base) {
        pal.setColor(QPalette::Active, QPalette::Base, brush);
        pal.setColor(QPalette::Inactive, QPalette::Base, brush);
        pal.setColor(QPalette::Disabled, QPalette::Base, brush);
        pal.setColor(QPalette::Active, QPalette::Text, text);
        pal.setColor(QPalette::Inactive, QPalette::Text, text);
    } else {
        pal.setColor(QPalette::Window, brush);
        pal.setColor(QPalette::Active, QPalette::WindowText, text);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, text);
        pal.setColor(QPalette::Active, QPalette::ButtonText, text);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, text);
    }
    if (pal != w->palette()) w->setPalette(pal);
}

// The painter ends when this returns, which lets the caller go on to Qt's paintEvent. A null brush
// leaves what lies behind the control visible.
void FillBrush(QWidget* w, const CtlColors& c) {
    if (c.brushNull) return;
    QPainter p(w);
    p.fillRect(w->rect(), ToQColor(c.brush));
}

// Returns false when the button is not owner-drawn, and the caller then paints it in the normal
// way. For an owner-drawn one it returns true even if nobody answers WM_DRAWITEM: such a button
// has no look of its own to fall back on.
bool OwnerDrawButton(HWND h, QWidget* w) {
    WindowRec* r = Rec(h);
    if (!r || (r->style & BS_TYPEMASK) != BS_OWNERDRAW) return false;
    auto dc = MakeWidgetDC(w);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(r->id);
    dis.itemID = 0;
    dis.hwndItem = h;
    dis.hDC = dc.get();
    dis.rcItem = RECT{0, 0, w->width(), w->height()};
    auto* b = dynamic_cast<QAbstractButton*>(w);
    // pushedLook lets the record show the button as pressed although the mouse does not hold it
    // down.
    if (b && (b->isDown() || r->pushedLook)) dis.itemState |= ODS_SELECTED;
    if (!w->isEnabled()) dis.itemState |= ODS_DISABLED;
    if (w->hasFocus()) dis.itemState |= ODS_FOCUS;
    WPARAM wp = static_cast<WPARAM>(r->id);
    LPARAM lp = reinterpret_cast<LPARAM>(&dis);
    LRESULT res = 0;
    // The control's own handler is asked first; the parent gets the message only when that handler
    // does not take it.
    if (r->handler && r->handler->OnChildNotify(WM_DRAWITEM, wp, lp, &res)) return true;
    if (Rec(r->parent)) Dispatch(r->parent, WM_DRAWITEM, wp, lp);
    return true;
}

}  // namespace

void PushButtonW::ClassPaint(QPaintEvent* e) {
    if (OwnerDrawButton(hwnd, this)) {
        ownerPainted = true;
        return;
    }
    QPushButton::paintEvent(e);
}

// A click on a check box that is not automatic leaves its state alone. The owner still gets
// BN_CLICKED and has to set the new state itself.
void CheckW::nextCheckState() {
    if (automatic) QCheckBox::nextCheckState();
}

void CheckW::ClassPaint(QPaintEvent* e) {
    // The order matters: the background is filled first, the palette is set next, and Qt draws the
    // box and its label last, on top of the fill.
    CtlColors c = QueryCtlColor(hwnd, WM_CTLCOLORSTATIC);
    FillBrush(this, c);
    ApplyColors(this, c, false);
    QCheckBox::paintEvent(e);
}

// As with check boxes, a radio button that is not automatic waits for its owner to change the
// state.
void RadioW::nextCheckState() {
    if (automatic) QRadioButton::nextCheckState();
}

void RadioW::ClassPaint(QPaintEvent* e) {
    CtlColors c = QueryCtlColor(hwnd, WM_CTLCOLORSTATIC);
    FillBrush(this, c);
    ApplyColors(this, c, false);
    QRadioButton::paintEvent(e);
}

void GroupW::ClassPaint(QPaintEvent*) {
    // An etched frame with the title on its top line; the inside is not
    // filled, so the controls in it keep the dialog's background.
    CtlColors c = QueryCtlColor(hwnd, WM_CTLCOLORSTATIC);
    QPainter p(this);
    p.setFont(font());
    QFontMetrics fm(font());
    // The top line runs through the middle of the title's height, and the title rectangle filled
    // below interrupts it.
    const int top = fm.height() / 2;
    const QColor shadow(0xA0, 0xA0, 0xA0), light(0xFF, 0xFF, 0xFF);
    p.setPen(light);
    // The light rectangle lies one pixel right of and below the dark one, which makes the groove.
    // With a width of 100 it spans 1 to 99 and the dark one 0 to 98, so both stay inside the
    // widget.
    p.drawRect(1, top + 1, width() - 2, height() - top - 2);
    p.setPen(shadow);
    p.drawRect(0, top, width() - 2, height() - top - 2);
    QString t = StripMnemonic(title());
    if (!t.isEmpty()) {
        QRect tr(8, 0, fm.horizontalAdvance(t) + 4, fm.height());
        if (!c.brushNull) p.fillRect(tr, ToQColor(c.brush));
        p.setPen(isEnabled() ? ToQColor(c.text) : QColor(0x6D, 0x6D, 0x6D));
        p.drawText(tr, Qt::AlignCenter, t);
    }
}

void LineEditW::ClassPaint(QPaintEvent* e) {
    WindowRec* r = Rec(hwnd);
    // The colours are asked for before Qt paints, and they go to the Base and Text roles that a
    // line edit draws with.
    if (r) ApplyColors(this, QueryCtlColor(hwnd, CtlColorMessageFor(r)), true);
    QLineEdit::paintEvent(e);
}

void TextEditW::paintEvent(QPaintEvent* e) {
    WindowRec* r = Rec(hwnd);
    if (r) ApplyColors(this, QueryCtlColor(hwnd, CtlColorMessageFor(r)), true);
    QPlainTextEdit::paintEvent(e);
}

void ComboW::ClassPaint(QPaintEvent* e) { QComboBox::paintEvent(e); }

void ComboW::showPopup() {
    // The owner may refill the list before it opens.
    SendCommandNotify(hwnd, CBN_DROPDOWN);
    // The owner's handler may have destroyed the box, so the handle is looked up again before a
    // member is touched.
    if (!Rec(hwnd)) return;
    // Set before the popup opens: hidePopup needs it to send CBN_CLOSEUP, and the dialog keys read
    // it to leave Return and Escape to the open list.
    dropped = true;
    // A font change held back earlier must reach QComboBox now, or the list would open without it.
    TakeKeptFontChange();
    QComboBox::showPopup();
}

QSize ComboW::sizeHint() const {
    // A size asked for while a font change is still held back would be that of the old font.
    // Taking the change alters the box, hence the cast in a const method.
    const_cast<ComboW*>(this)->TakeKeptFontChange();
    return QComboBox::sizeHint();
}

// The list is a popup window the box is the parent of.
bool ComboW::ListMade() const {
    for (QObject* child : children())
        if (child->isWidgetType() && static_cast<QWidget*>(child)->windowType() == Qt::Popup) return true;
    return false;
}

void ComboW::changeEvent(QEvent* e) {
    // As long as no list exists, the change goes to QWidget alone and is marked as kept. Several
    // changes in a row are thus handed to QComboBox as one, by TakeKeptFontChange.
    if (e->type() == QEvent::FontChange && !ListMade()) {
        fontChangeKept_ = true;
        QWidget::changeEvent(e);
        return;
    }
    // With the list made, QComboBox takes the change directly, so an older kept one has nothing
    // left to add.
    if (e->type() == QEvent::FontChange) fontChangeKept_ = false;
    QComboBox::changeEvent(e);
}

void ComboW::TakeKeptFontChange() {
    if (!fontChangeKept_) return;
    // Cleared before the event is handed on, so a size query made during it does not come back in
    // here and start again.
    fontChangeKept_ = false;
    QEvent change(QEvent::FontChange);
    QComboBox::changeEvent(&change);
}

void ComboW::hidePopup() {
    QComboBox::hidePopup();
    // hidePopup may be called while no list is open. The flag pairs one CBN_CLOSEUP with one
    // CBN_DROPDOWN, and it is cleared before the owner's handler runs.
    if (dropped) {
        dropped = false;
        SendCommandNotify(hwnd, CBN_CLOSEUP);
    }
}

// Draws one list item through WM_DRAWITEM: the handler is asked first, then the parent, and if
// neither takes the message the delegate draws the item as plain text.
void OwnerDrawDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    WindowRec* r = Rec(combo_);
    if (!r) return;
    auto dc = MakeWidgetDC(nullptr);
    // The view already has a painter open, so the DC takes that one over instead of opening its
    // own on a widget.
    dc->impl().AdoptPainter(p);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(r->id);
    dis.itemID = idx.row();
    dis.hwndItem = combo_;
    dis.hDC = dc.get();
    QRect rc = opt.rect;
    // The right and bottom edges of a RECT lie outside it, while QRect::right() is the last pixel
    // inside. Hence left plus width: left 0 and width 50 give right 50, not 49.
    dis.rcItem = RECT{rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()};
    if (opt.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (!(opt.state & QStyle::State_Enabled)) dis.itemState |= ODS_DISABLED;
    dis.itemData = static_cast<intptr_t>(idx.data(Qt::UserRole).toLongLong());
    WPARAM wp = static_cast<WPARAM>(r->id);
    LPARAM lp = reinterpret_cast<LPARAM>(&dis);
    LRESULT res = 0;
    if (r->handler && r->handler->OnChildNotify(WM_DRAWITEM, wp, lp, &res)) return;
    if (Rec(r->parent) && Dispatch(r->parent, WM_DRAWITEM, wp, lp)) return;
    QStyledItemDelegate::paint(p, opt, idx);
}

// The height is settled in steps: the delegate's default, then itemHeight if it is above zero,
// then the answer to WM_MEASUREITEM. The message starts out with the height found so far, so a
// query nobody answers changes nothing.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    auto* c = WidgetAs<ComboW>(combo_);
    if (c && c->itemHeight > 0) s.setHeight(c->itemHeight);
    WindowRec* r = Rec(combo_);
    if (!r) return s;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(r->id);
    mis.itemID = idx.row();
    mis.itemHeight = static_cast<UINT>(s.height());
    mis.itemData = static_cast<intptr_t>(idx.data(Qt::UserRole).toLongLong());
    WPARAM wp = static_cast<WPARAM>(r->id);
    LPARAM lp = reinterpret_cast<LPARAM>(&mis);
    LRESULT res = 0;
    if (!(r->handler && r->handler->OnChildNotify(WM_MEASUREITEM, wp, lp, &res)) && Rec(r->parent))
        Dispatch(r->parent, WM_MEASUREITEM, wp, lp);
    s.setHeight(static_cast<int>(mis.itemHeight));
    return s;
}

// The line and frame types draw their lines and return early; the others fill the background, draw
// a picture or text, and end with the sunken edge and border.
void StaticW::ClassPaint(QPaintEvent*) {
    WindowRec* r = Rec(hwnd);
    if (!r) return;
    uint32_t kind = r->style & SS_TYPEMASK;
    QPainter p(this);
    const QColor shadow(0xA0, 0xA0, 0xA0), light(0xFF, 0xFF, 0xFF);
    switch (kind) {
    case SS_ETCHEDHORZ:
        p.setPen(shadow);
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(light);
        p.drawLine(0, 1, width() - 1, 1);
        return;
    case SS_ETCHEDVERT:
        p.setPen(shadow);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(light);
        p.drawLine(1, 0, 1, height() - 1);
        return;
    case SS_ETCHEDFRAME:
        p.setPen(shadow);
        // The dark frame spans 0 to width - 2 and the light one 1 to width - 1, so together they
        // just fill the control.
        p.drawRect(0, 0, width() - 2, height() - 2);
        p.setPen(light);
        p.drawRect(1, 1, width() - 2, height() - 2);
        return;
    case SS_BLACKFRAME:
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
        return;
    default:
        break;
    }
    // The painter is closed while the colours are asked for, so none is active on the widget when
    // the query runs code of the owner. Opening it again resets its pen and font, which are set
    // anew below.
    p.end();
    CtlColors c = QueryCtlColor(hwnd, WM_CTLCOLORSTATIC);
    p.begin(this);
    if (!c.brushNull) p.fillRect(rect(), ToQColor(c.brush));
    if (kind == SS_BITMAP || kind == SS_ICON) {
        if (!picture.isNull()) {
            QPoint at(0, 0);
            // A picture larger than the control gets a negative offset and is cut evenly on both
            // sides: 20 wide in 16 starts at -2.
            if (r->style & SS_CENTERIMAGE)
                at = QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2);
            p.drawPixmap(at, picture);
        }
    } else if (kind != SS_OWNERDRAW) {
        int flags = Qt::AlignTop;
        switch (kind) {
        case SS_CENTER: flags = Qt::AlignHCenter | Qt::TextWordWrap; break;
        case SS_RIGHT: flags = Qt::AlignRight | Qt::TextWordWrap; break;
        case SS_LEFTNOWORDWRAP: flags = Qt::AlignLeft; break;
        default: flags = Qt::AlignLeft | Qt::TextWordWrap; break;
        }
        // With SS_CENTERIMAGE the text becomes one vertically centred line. This replaces the
        // wrapping chosen above, whatever the alignment.
        if (r->style & SS_CENTERIMAGE) flags = (flags & ~Qt::TextWordWrap) | Qt::AlignVCenter;
        else flags |= Qt::AlignTop;
        QString text = StripMnemonic(QStr(r->text));
        p.setFont(font());
        const QFontMetrics fm(font());
        flags = WrapFlagsFor(fm, text, width(), flags);
        // A text lower than its lines moves up into the empty room above
        // its letters, as far as the letters of its last line need.
        QRect room = rect();
        // The top is 0 or negative, so the room can only grow upwards: -2 draws the text two
        // pixels higher while the bottom edge stays put.
        if (flags & Qt::AlignTop) room.setTop(PlaceText(fm, text, width(), height(), flags).top);
        // The text gets a background of its own only in opaque mode and when that colour differs
        // from the fill already there.
        if (c.bkMode == OPAQUE && c.back != c.brush && !text.isEmpty()) {
            QRect br = p.boundingRect(room, flags, text);
            p.fillRect(br, ToQColor(c.back));
        }
        p.setPen(isEnabled() ? ToQColor(c.text) : QColor(0x6D, 0x6D, 0x6D));
        p.drawText(room, flags, text);
    }
    if (r->style & SS_SUNKEN) {
        // Dark lines at the top and left with light ones at the bottom and right make the area
        // look pressed in.
        p.setPen(shadow);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(light);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    if (r->style & WS_BORDER) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
}

TreeW::TreeW(QWidget* p) : Hooked<QTreeWidget>(p) {
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new TreeItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The double click is handled below, as a tree control does it.
    setExpandsOnDoubleClick(false);
    QObject::connect(this, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) { CurrentChanged(now, before); });
}

// The label starts where the item's cell starts, right of its indentation, and is as wide as its
// text in the item's own font plus 6 pixels. An item without a visible row gives an empty
// rectangle.
QRect TreeW::LabelRect(QTreeWidgetItem* item) const {
    const QRect cell = visualItemRect(item);
    if (!cell.isValid()) return QRect();
    const int w = QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + 6;
    return QRect(cell.left(), cell.top(), w, cell.height());
}

// Sorts a point by its place in the row. With a label from 40 to 89 and an indentation of 20, x =
// 95 is right of the label, 40 to 89 is on it, 20 to 39 is the button if the item has children,
// and anything further left is indent.
QTreeWidgetItem* TreeW::HitTest(QPoint p, UINT* flags) const {
    if (flags) *flags = TVHT_NOWHERE;
    QTreeWidgetItem* i = itemAt(p);
    if (!i) return nullptr;
    const QRect label = LabelRect(i);
    UINT f;
    if (p.x() >= label.left() && p.x() <= label.right()) f = TVHT_ONITEMLABEL;
    else if (p.x() > label.right()) f = TVHT_ONITEMRIGHT;
    else if (i->childCount() > 0 && p.x() >= label.left() - indentation()) f = TVHT_ONITEMBUTTON;
    else f = TVHT_ONITEMINDENT;
    if (flags) *flags = f;
    return i;
}

// One selected item: whatever the user does on a valid item selects that
// item alone (a Ctrl click or Ctrl+Space does not clear it); a cleared
// current item clears the selection too.
QItemSelectionModel::SelectionFlags TreeW::selectionCommand(const QModelIndex& index, const QEvent*) const {
    return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::Clear;
}

void TreeW::CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
    // A change during a user's action is only marked, and UserAction announces it afterwards. A
    // change made by the program is announced at once, with TVC_UNKNOWN as its cause.
    if (inUserAction_) {
        changedInAction_ = true;
        return;
    }
    Announce(TVC_UNKNOWN, before, now);
}

void TreeW::Announce(UINT action, QTreeWidgetItem* before, QTreeWidgetItem* now) {
    NMTREEVIEW nm;
    // The items travel as handles that are simply their pointers, so they are good only as long as
    // the items exist.
    nm.hdr.code = TVN_SELCHANGED;
    nm.action = action;
    nm.itemOld = reinterpret_cast<HTREEITEM>(before);
    nm.itemNew = reinterpret_cast<HTREEITEM>(now);
    SendNotify(hwnd, nm.hdr);
}

// A user's action: its selection change is announced once the action is
// complete, so that the parent may select again in its handler.
template <class F>
void TreeW::UserAction(UINT action, F&& f) {
    QTreeWidgetItem* before = currentItem();
    inUserAction_ = true;
    changedInAction_ = false;
    // The action may run code that destroys the tree. The guard is checked before a member is
    // touched again.
    QPointer<TreeW> alive(this);
    f();
    if (!alive) return;
    inUserAction_ = false;
    // An action that ends on the item it began with announces nothing, even if the current item
    // changed on the way.
    if (changedInAction_ && currentItem() != before) Announce(action, before, currentItem());
}

void TreeW::mousePressEvent(QMouseEvent* e) {
    // The view's own press handling would select wherever the press lands
    // (any button); a tree selects on a left click only.
    if (e->button() != Qt::LeftButton) return;
    UINT f = 0;
    QTreeWidgetItem* i = HitTest(e->position().toPoint(), &f);
    // The press merely notes that it was seen and on which item; selecting waits for the release.
    // The persistent index follows its item when rows are added or removed and turns invalid when
    // the item goes away, where a plain pointer would dangle.
    pressedSeen_ = true;
    pressed_ = i && f != TVHT_ONITEMBUTTON ? QPersistentModelIndex(indexFromItem(i)) : QPersistentModelIndex();
    // A press on the expand button toggles at once and leaves no pressed item, so its release
    // selects nothing.
    if (i && f == TVHT_ONITEMBUTTON) i->setExpanded(!i->isExpanded());
}

// A left click is made here from a remembered press and this release. The selection is changed and
// announced first, and NM_CLICK follows, so the owner's click handler already finds the new item
// selected. A right click sends NM_RCLICK and leaves the selection alone.
void TreeW::mouseReleaseEvent(QMouseEvent* e) {
    const Qt::MouseButton b = e->button();
    if (b != Qt::LeftButton && b != Qt::RightButton) return;
    QPoint g = e->globalPosition().toPoint();
    SetMessagePos(POINT{g.x(), g.y()});
    if (b == Qt::LeftButton) {
        // A press consumed before the tree saw it (a busy program) makes no click.
        if (!pressedSeen_) return;
        // The press is used up before any handler runs, so a second release without a new press
        // makes no click.
        pressedSeen_ = false;
        const QPersistentModelIndex pressed = pressed_;
        pressed_ = QPersistentModelIndex();
        UINT f = 0;
        QTreeWidgetItem* i = HitTest(e->position().toPoint(), &f);
        // Selects only if the button went down and came up on the same item, off its expand
        // button. Sliding from one item to another selects neither, yet NM_CLICK is still sent
        // below.
        if (i && pressed.isValid() && f != TVHT_ONITEMBUTTON && QPersistentModelIndex(indexFromItem(i)) == pressed) {
            // The parent's handler may destroy the tree.
            QPointer<TreeW> alive(this);
            UserAction(TVC_BYMOUSE, [&] { setCurrentItem(i); });
            if (!alive) return;
        }
    }
    NMHDR hdr;
    hdr.code = b == Qt::LeftButton ? NM_CLICK : NM_RCLICK;
    SendNotify(hwnd, hdr);
}

void TreeW::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click toggles the item's expansion (on
    // its button as on its row) and makes no further click.
    if (e->button() != Qt::LeftButton) return;
    // With the press forgotten, the release that ends the double click returns early and sends no
    // second NM_CLICK.
    pressedSeen_ = false;
    pressed_ = QPersistentModelIndex();
    UINT f = 0;
    QTreeWidgetItem* i = HitTest(e->position().toPoint(), &f);
    if (!i || f == TVHT_NOWHERE) return;
    if (i->childCount() > 0) i->setExpanded(!i->isExpanded());
    QPoint g = e->globalPosition().toPoint();
    SetMessagePos(POINT{g.x(), g.y()});
    NMHDR hdr;
    hdr.code = NM_DBLCLK;
    SendNotify(hwnd, hdr);
}

void TreeW::mouseMoveEvent(QMouseEvent* e) {
    // Dragging with a button down selects nothing.
    if (e->buttons() != Qt::NoButton) return;
    QTreeWidget::mouseMoveEvent(e);
}

void TreeW::keyPressEvent(QKeyEvent* e) {
    // The key runs as a user action, so a selection it moves is announced with TVC_BYKEYBOARD
    // after the view has finished with the key.
    UserAction(TVC_BYKEYBOARD, [&] { QTreeWidget::keyPressEvent(e); });
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    // A height set for the whole tree overrides the one Qt works out from font and icon; zero
    // keeps Qt's.
    if (tree_->itemHeight > 0) s.setHeight(tree_->itemHeight);
    return s;
}

TabW::TabW(QWidget* p) : Hooked<QWidget>(p), bar(new QTabBar(this)) {
    bar->setDrawBase(false);
    bar->setExpanding(false);
    // The focus of the control is on its row of tabs (the arrow keys choose
    // a tab there): the control is no stop of its own.
    setFocusProxy(bar);
}

void TabW::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The row of tabs is no part of a layout, so it is given the full width and its preferred
    // height by hand at each resize.
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());
}

void TabW::ClassPaint(QPaintEvent*) {
    QPainter p(this);
    // The page frame starts below the row of tabs, and without tabs it takes the whole height of
    // the control.
    int top = bar->sizeHint().height();
    if (bar->count() == 0) top = 0;
    p.fillRect(rect(), palette().window());
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(0, top, width() - 1, height() - top - 1);
}

// ---------------------------------------------------------------- classes

namespace {

// Guards the set of registered names. It is not recursive, so a caller must not hold it while
// calling IsRegisteredClass or KindOfClass.
std::mutex g_classMutex;
std::string Lower(std::string s);
// Names are stored in lower case, and lookups must pass theirs through Lower as well. The set is
// built at first use, which is why Lower is declared ahead of it.
std::set<std::string>& RegisteredClasses() {
    // The layer's own custom controls are known to templates from the start.
    static std::set<std::string> s{Lower(kChartClassName)};
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct ClassInfo {
    const char* name;
    Kind kind;
};
const ClassInfo kClasses[] = {
    {"Button", Kind::Button},         {"Edit", Kind::Edit},         {"ComboBox", Kind::Combo},
    {"ListBox", Kind::List},          {"Static", Kind::Static},     {"msctls_progress32", Kind::Progress},
    {"SysTreeView32", Kind::Tree},    {"SysTabControl32", Kind::Tab}, {"#32770", Kind::Dialog},
    {"PlatFrameWindow", Kind::Frame},
};

}  // namespace

Kind KindOfClass(const std::string& name, bool* known) {
    *known = true;
    // The built-in names come first, compared without regard to case. A registered or empty name
    // gives a custom window; anything else is reported through known, which must not be null.
    for (auto& c : kClasses)
        if (EqualsNoCase(name, c.name)) return c.kind;
    if (name.empty() || IsRegisteredClass(name)) return Kind::Custom;
    *known = false;
    return Kind::Custom;
}

bool IsRegisteredClass(const std::string& name) {
    std::lock_guard<std::mutex> lk(g_classMutex);
    return RegisteredClasses().count(Lower(name)) != 0;
}

// Brings a built-in name to the spelling of the table, so "button" is recorded as "Button". Other
// names are kept as given.
static std::string CanonicalClass(const std::string& name) {
    for (auto& c : kClasses)
        if (EqualsNoCase(name, c.name)) return c.name;
    return name;
}

QWidget* ChildContainer(WindowRec* parent) { return parent ? parent->widget.data() : nullptr; }

void NotifyRadioGroup(WindowRec* r) {
    // An automatic radio button unchecks the others of its group: the run of
    // siblings from the previous WS_GROUP control to the next one.
    WindowRec* p = Rec(r->parent);
    if (!p) return;
    auto& ch = p->children;
    auto it = std::find(ch.begin(), ch.end(), r->hwnd);
    if (it == ch.end()) return;
    auto first = it;
    // Walks back to the control that opens the group, which may be r itself, or to the first child
    // if no WS_GROUP is found. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A
    // and the loop below ends before D.
    while (first != ch.begin()) {
        WindowRec* x = Rec(*first);
        if (x && (x->style & WS_GROUP)) break;
        --first;
    }
    for (auto j = first; j != ch.end(); ++j) {
        WindowRec* x = Rec(*j);
        if (!x) continue;
        // The first control usually carries WS_GROUP itself, so the test for the end of the group
        // has to skip it.
        if (j != first && (x->style & WS_GROUP)) break;
        if (x == r || x->kind != Kind::Button) continue;
        uint32_t t = x->style & BS_TYPEMASK;
        // Unchecking by program does not raise clicked, so the other buttons send no BN_CLICKED.
        // It works because MakeWidget turned Qt's auto-exclusive mode off: in that mode Qt refuses
        // to uncheck the checked button.
        if (t == BS_AUTORADIOBUTTON)
            if (auto* rb = dynamic_cast<QRadioButton*>(x->widget.data())) rb->setChecked(false);
    }
}

// Carries the style bits of the record over to the widget. Most settings are written for both
// states of a bit, so a cleared bit is undone when this runs again after a style change.
void ApplyStyle(WindowRec* r) {
    QWidget* w = r->widget;
    if (!w) return;
    const uint32_t s = r->style;
    switch (r->kind) {
    case Kind::Edit:
        if (auto* le = dynamic_cast<QLineEdit*>(w)) {
            le->setReadOnly(s & ES_READONLY);
            le->setEchoMode((s & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            Qt::Alignment a = (s & ES_CENTER) ? Qt::AlignHCenter : (s & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
            le->setAlignment(a | Qt::AlignVCenter);
            if (s & ES_NUMBER) {
                // An existing validator is kept, so applying the style repeatedly does not create
                // a new one each time.
                if (!le->validator())
                    le->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), le));
            } else if (le->validator()) {
                le->setValidator(nullptr);
            }
            le->setFrame((s & WS_BORDER) || (r->exStyle & WS_EX_CLIENTEDGE));
        } else if (auto* te = dynamic_cast<QPlainTextEdit*>(w)) {
            te->setReadOnly(s & ES_READONLY);
            bool frame = (s & WS_BORDER) || (r->exStyle & WS_EX_CLIENTEDGE);
            te->setFrameShape(frame ? QFrame::StyledPanel : QFrame::NoFrame);
            te->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            te->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            // A text that can scroll sideways must not wrap at the widget's width; without either
            // style bit it wraps.
            te->setLineWrapMode((s & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                     : QPlainTextEdit::WidgetWidth);
        }
        break;
    case Kind::Button:
        if (auto* pb = dynamic_cast<QPushButton*>(w)) pb->setDefault((s & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        break;
    case Kind::Tree:
        if (auto* t = dynamic_cast<QTreeWidget*>(w)) t->setRootIsDecorated(s & (TVS_LINESATROOT | TVS_HASBUTTONS));
        break;
    case Kind::Static:
        // A static without SS_NOTIFY lets the mouse through to what lies
        // under it, as on Windows.
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !(s & SS_NOTIFY));
        break;
    default:
        break;
    }
    if (r->kind != Kind::Static && r->kind != Kind::Custom && r->kind != Kind::Dialog && r->kind != Kind::Frame &&
        r->kind != Kind::Progress) {
        // A group box keeps the NoFocus policy it got in MakeWidget. The other controls take focus
        // by click, and by the Tab key only with WS_TABSTOP.
        bool group = r->kind == Kind::Button && (s & BS_TYPEMASK) == BS_GROUPBOX;
        if (!group) w->setFocusPolicy((s & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // A tab control's row of tabs takes its focus: Tab stops there only
    // when the control is a tab stop.
    if (r->kind == Kind::Tab)
        if (auto* t = dynamic_cast<TabW*>(w)) t->bar->setFocusPolicy(w->focusPolicy());
}

namespace {

// Creates the widget for a record and connects its signals. The lambdas capture the handle and not
// the record, so each signal goes out by handle, and those that need the record look it up when
// the signal comes.
QWidget* MakeWidget(WindowRec* r, QWidget* container) {
    const uint32_t s = r->style;
    const HWND h = r->hwnd;
    switch (r->kind) {
    case Kind::Button: {
        uint32_t t = s & BS_TYPEMASK;
        if (t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE) {
            auto* w = new CheckW(container);
            w->automatic = t == BS_AUTOCHECKBOX || t == BS_AUTO3STATE;
            w->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            QObject::connect(w, &QAbstractButton::clicked, w, [h] { SendCommandNotify(h, BN_CLICKED); });
            return w;
        }
        if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON) {
            auto* w = new RadioW(container);
            w->automatic = t == BS_AUTORADIOBUTTON;
            // Qt's own exclusive mode would group all radio buttons of one parent, while here the
            // groups are set by WS_GROUP and kept by NotifyRadioGroup.
            w->setAutoExclusive(false);
            QObject::connect(w, &QAbstractButton::clicked, w, [h] {
                // The style is read at the time of the click, so a change made after creation
                // counts. The button is checked and its group cleared before the owner is told,
                // which then sees the final state.
                if (WindowRec* rr = Rec(h); rr && (rr->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                    if (auto* rb = dynamic_cast<QRadioButton*>(rr->widget.data())) rb->setChecked(true);
                    NotifyRadioGroup(rr);
                }
                SendCommandNotify(h, BN_CLICKED);
            });
            return w;
        }
        if (t == BS_GROUPBOX) {
            auto* w = new GroupW(container);
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            w->setFocusPolicy(Qt::NoFocus);
            return w;
        }
        auto* w = new PushButtonW(container);
        w->setAutoDefault(false);
        QObject::connect(w, &QAbstractButton::clicked, w, [h] { SendCommandNotify(h, BN_CLICKED); });
        return w;
    }
    case Kind::Edit: {
        if (s & ES_MULTILINE) {
            auto* w = new TextEditW(container);
            QObject::connect(w, &QPlainTextEdit::textChanged, w, [w, h] {
                // textChanged is raised by program changes too. The flag silences those, and also
                // the second signal that the undo below causes.
                if (w->settingText) return;
                // There is no built-in limit for a multi-line edit, so a change that goes over it
                // is undone at once and no EN_CHANGE is sent.
                if (w->limit > 0 && w->toPlainText().size() > w->limit) {
                    w->settingText = true;
                    w->undo();
                    w->settingText = false;
                    return;
                }
                SendCommandNotify(h, EN_CHANGE);
            });
            return w;
        }
        auto* w = new LineEditW(container);
        w->setMaxLength(30000);
        // textEdited comes from the user's editing and not from setText, so the case conversion
        // below does not call this lambda again.
        QObject::connect(w, &QLineEdit::textEdited, w, [w, h](const QString& t) {
            if (WindowRec* rr = Rec(h)) {
                if ((rr->style & ES_UPPERCASE) && t != t.toUpper()) {
                    int pos = w->cursorPosition();
                    w->setText(t.toUpper());
                    // setText leaves the caret at the end of the text. It is put back so that
                    // typing in the middle goes on where it was.
                    w->setCursorPosition(pos);
                } else if ((rr->style & ES_LOWERCASE) && t != t.toLower()) {
                    int pos = w->cursorPosition();
                    w->setText(t.toLower());
                    w->setCursorPosition(pos);
                }
            }
            SendCommandNotify(h, EN_CHANGE);
        });
        return w;
    }
    case Kind::Combo: {
        auto* w = new ComboW(container);
        // The two lowest style bits hold the type of the combo box; the remaining type, a plain
        // drop-down list, gets no edit field.
        uint32_t t = s & 3;
        w->setEditable(t == CBS_DROPDOWN || t == CBS_SIMPLE);
        w->setInsertPolicy(QComboBox::NoInsert);
        if (s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) w->setItemDelegate(new OwnerDrawDelegate(h, w));
        // activated is raised by the user's choice and not when the program sets the index, so no
        // guard flag is needed here.
        QObject::connect(w, qOverload<int>(&QComboBox::activated), w, [h](int) { SendCommandNotify(h, CBN_SELCHANGE); });
        if (w->lineEdit())
            QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w, [h] { SendCommandNotify(h, CBN_EDITCHANGE); });
        return w;
    }
    case Kind::List: {
        auto* w = new ListW(container);
        QObject::connect(w, &QListWidget::currentRowChanged, w, [w, h](int) {
            // currentRowChanged is raised by program changes as well, so code that sets the
            // selection raises settingSel to keep the notification back.
            if (!w->settingSel) SendCommandNotify(h, LBN_SELCHANGE);
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, w, [h] { SendCommandNotify(h, LBN_DBLCLK); });
        return w;
    }
    case Kind::Static: {
        auto* w = new StaticW(container);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    case Kind::Progress: {
        auto* w = new ProgressW(container);
        w->setTextVisible(false);
        w->setRange(0, 100);
        w->setValue(0);
        return w;
    }
    case Kind::Tree: {
        return new TreeW(container);
    }
    case Kind::Tab: {
        auto* w = new TabW(container);
        QObject::connect(w->bar, &QTabBar::currentChanged, w, [w, h](int) {
            if (w->settingSel) return;
            NMHDR hdr;
            hdr.code = TCN_SELCHANGE;
            SendNotify(h, hdr);
        });
        return w;
    }
    case Kind::Frame:
        // A frame gets no Qt parent, so it is a window of its own even if its record names a
        // parent.
        return new FrameWidget;
    case Kind::Dialog:
    case Kind::Custom:
    default:
        return new CustomWidget(container);
    }
}

void ApplyTextOnCreate(WindowRec* r, const std::string& text) {
    r->text = text;
    QString q = QStr(text);
    QWidget* w = r->widget;
    // A group box is no QAbstractButton in Qt and takes a title instead of a text, so it is tested
    // apart from the other buttons.
    if (auto* g = dynamic_cast<QGroupBox*>(w)) g->setTitle(q);
    else if (auto* b = dynamic_cast<QAbstractButton*>(w)) b->setText(q);
    else if (r->kind == Kind::Edit) {
        if (!q.isEmpty()) SetEditTextSilently(r, q);  // a new edit is empty already
    }
    else if (auto* c = dynamic_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(q);
    if (w->isWindow()) w->setWindowTitle(q);
}

}  // namespace

// Sets the text without an EN_CHANGE. A line edit needs no flag for this, since its notification
// hangs on textEdited; the multi-line edit is silenced through settingText.
void SetEditTextSilently(WindowRec* r, const QString& s) {
    QWidget* w = r->widget;
    if (auto* le = dynamic_cast<QLineEdit*>(w)) {
        le->setText(s);
        // A text set by the program shows from its start, as a classic edit
        // does; a line edit would otherwise scroll to the caret at its end.
        le->setCursorPosition(0);
    } else if (auto* te = dynamic_cast<TextEditW*>(w)) {
        QString t = s;
        // The multi-line edit works with single line feeds; GetWindowText turns them back into CR
        // LF pairs.
        t.replace("\r\n", "\n");
        te->settingText = true;
        te->setPlainText(t);
        te->settingText = false;
    }
}

// Returns null for an unknown class, for a parent that is missing or being destroyed, and when
// WM_CREATE fails. The handler is attached after geometry, text and style are set, so WM_CREATE is
// sent before the window is shown but with its size and text in place.
HWND CreateWindowRec(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style,
                     const RECT& rc, HWND parent, int id, ModuleId module, Window* handler) {
    bool known = false;
    Kind kind = KindOfClass(className, &known);
    if (!known) return nullptr;
    WindowRec* pr = nullptr;
    if (parent) {
        pr = Rec(parent);
        if (!pr || pr->destroying) return nullptr;
    }
    RecPtr r = NewRec();
    r->kind = kind;
    r->className = className.empty() ? std::string("PlatWindow") : CanonicalClass(className);
    r->id = id;
    r->style = style;
    r->exStyle = exStyle;
    // The module is the one given, else the parent's, else the host's. The dialog keys later use
    // the one of the top-level window.
    r->module = module != kNoModule ? module : pr ? pr->module : kHostModule;
    r->parent = parent;
    QWidget* w = MakeWidget(r.get(), ChildContainer(pr));
    r->widget = w;
    // HookCore passes events on only once it knows its handle, so what happened while the widget
    // was being built is not dispatched.
    if (auto* hc = dynamic_cast<HookCore*>(w)) hc->hwnd = r->hwnd;
    if (pr) pr->children.Add(r->hwnd);
    // A rectangle with its edges swapped gives a size of zero instead of a negative one.
    int cw = std::max(0, rc.right - rc.left), ch = std::max(0, rc.bottom - rc.top);
    if (kind == Kind::Combo) {
        // The template height of a combo box includes its list; the closed
        // box is one line high.
        ch = std::min(ch, 22);
        // A template height of 100 becomes 22, one of 15 stays 15, and one of 0 becomes 22.
        if (ch <= 0) ch = 22;
    }
    w->setGeometry(rc.left, rc.top, cw, ch);
    // Child widgets inherit the font of their parent in Qt, so the default is set on windows
    // without a parent.
    if (!pr) w->setFont(QFontOf(Font()));
    ApplyTextOnCreate(r.get(), text);
    ApplyStyle(r.get());
    if (style & WS_DISABLED) w->setEnabled(false);
    if (handler) {
        AttachHandler(r->hwnd, handler, true);
        // Without tracking, Qt reports moves only while a button is down, and the handler would
        // miss the rest.
        w->setMouseTracking(true);
        if (handler->WindowProc(WM_CREATE, 0, 0) == -1) {
            DestroyWindow(r->hwnd);
            return nullptr;
        }
        // The handler may have destroyed the window during WM_CREATE although it did not answer
        // -1; w must not be used then.
        if (!Rec(r->hwnd)) return nullptr;
    }
    // Shown last, so the handler has finished its set-up before the first show and paint events
    // arrive.
    w->setVisible((style & WS_VISIBLE) != 0);
    return r->hwnd;
}

}  // namespace ui

// ---------------------------------------------------------------- by handle

bool RegisterWindowClass(const std::string& className) {
    bool known = false;
    // This check takes g_classMutex itself, so it must come before the lock below; holding the
    // lock here would deadlock.
    ui::KindOfClass(className, &known);
    if (known || className.empty()) return false;
    std::lock_guard<std::mutex> lk(ui::g_classMutex);
    // If another thread has added the same name between the check and the lock, insert reports it
    // and the result is false.
    return ui::RegisteredClasses().insert(ui::Lower(className)).second;
}

bool SetWindowText(HWND hwnd, const std::string& text) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        QString q = ui::QStr(text);
        QWidget* w = r->widget;
        switch (r->kind) {
        case ui::Kind::Edit:
            r->text = text;
            ui::SetEditTextSilently(r, q);
            // Code that sets the text gets the change notification, as on Windows.
            SendCommandNotify(hwnd, EN_CHANGE);
            return true;
        case ui::Kind::Combo: {
            auto* c = dynamic_cast<QComboBox*>(w);
            // A plain drop-down list has no free text to set, so the call fails and its selection
            // stays.
            if (!c->isEditable()) return false;
            c->setEditText(q);
            return true;
        }
        case ui::Kind::Button:
            r->text = text;
            if (auto* g = dynamic_cast<QGroupBox*>(w)) g->setTitle(q);
            else if (auto* b = dynamic_cast<QAbstractButton*>(w)) b->setText(q);
            return true;
        default:
            r->text = text;
            // A window's text is its title: its client area stays as it is.
            if (w->isWindow()) w->setWindowTitle(q);
            else w->update();
            return true;
        }
    });
}

// Edits and combo boxes are read from the widget, since the user may have changed them and the
// record holds only what the program set. The other kinds return the recorded text.
std::string GetWindowText(HWND hwnd) {
    return ui::OnUi([&]() -> std::string {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return {};
        QWidget* w = r->widget;
        switch (r->kind) {
        case ui::Kind::Edit:
            if (auto* le = dynamic_cast<QLineEdit*>(w)) return ui::Str(le->text());
            if (auto* te = dynamic_cast<QPlainTextEdit*>(w)) {
                QString t = te->toPlainText();
                // The line ends go out as CR LF, the reverse of what SetEditTextSilently does on
                // the way in.
                t.replace("\n", "\r\n");
                return ui::Str(t);
            }
            return {};
        case ui::Kind::Combo: {
            auto* c = dynamic_cast<QComboBox*>(w);
            if (c->isEditable()) return ui::Str(c->currentText());
            return c->currentIndex() >= 0 ? ui::Str(c->itemText(c->currentIndex())) : std::string();
        }
        default:
            return r->text;
        }
    });
}

int GetWindowTextLength(HWND hwnd) {
    std::string s = GetWindowText(hwnd);
    // Counts UTF-16 units and not bytes, with a line break of a multi-line edit as two: an e with
    // acute accent followed by a break has four UTF-8 bytes but length 3.
    return static_cast<int>(ui::QStr(s).size());
}

void SetWindowFont(HWND hwnd, const Font& f, bool redraw) {
    ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return;
        r->font = f;
        // Marks the font as the window's own, so that DialogFontOf stops here for this window and
        // for children without one.
        r->hasFont = true;
        r->widget->setFont(ui::QFontOf(f));
        if (redraw) r->widget->update();
    });
}

Font GetWindowFont(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        return r ? ui::DialogFontOf(r) : Font();
    });
}

namespace ui {
const Font& DialogFontOf(WindowRec* r) {
    // Static because a reference is returned; it has to outlive the call when no window up the
    // chain has a font.
    static const Font def;
    for (WindowRec* x = r; x; x = Rec(x->parent))
        if (x->hasFont) return x->font;
    return def;
}
}  // namespace ui

// ---------------------------------------------------------------- dialog keys

namespace ui {

// Returns true when the message is used up and must not go on to the focused widget. The
// pre-translate chain comes first, so it can take Return and Escape before the dialog does.
bool PreTranslateAndDialogKeys(MSG& msg) {
    HWND top = GetTopLevel(msg.hwnd);
    RecPtr tr = Lookup(top);
    ModuleId m = tr ? tr->module : kHostModule;
    if (WalkPreTranslateTree(m, msg)) return true;
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE) return false;
    WindowRec* focus = Rec(msg.hwnd);
    if (!focus) return false;
    if (focus->kind == Kind::Combo) {
        auto* c = dynamic_cast<ComboW*>(focus->widget.data());
        // While the list is open, Return and Escape belong to it: they choose an entry or close
        // the list, and the dialog must stay.
        if (c && c->dropped) return false;
    }
    HWND dlg = nullptr;
    // Climbs from the focused window to the nearest dialog, which may be the window itself.
    // Outside a dialog the keys keep their normal meaning.
    for (HWND h = msg.hwnd; h; h = Lookup(h) ? Lookup(h)->parent : nullptr)
        if (WindowRec* x = Rec(h); x && x->kind == Kind::Dialog) {
            dlg = h;
            break;
        }
    if (!dlg) return false;
    if (msg.wParam == VK_RETURN) {
        // A multi-line edit with ES_WANTRETURN gets the key as a line break; without that style
        // Return goes to the default button.
        if (focus->kind == Kind::Edit && (focus->style & ES_MULTILINE) && (focus->style & ES_WANTRETURN)) return false;
        if (focus->kind == Kind::Button) {
            uint32_t t = focus->style & BS_TYPEMASK;
            // Return presses the focused push button, even if another one is the default. Check
            // boxes, radio buttons and group boxes go on to the default button instead.
            if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW) {
                ButtonClick(msg.hwnd);
                return true;
            }
        }
        int id = IDOK;
        // The first visible default button among the children gives the command; without one the
        // dialog gets IDOK, even if it has no such control.
        for (HWND c : GetChildren(dlg))
            if (WindowRec* x = Rec(c); x && x->kind == Kind::Button && (x->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
                                        x->widget->isVisible()) {
                id = x->id;
                break;
            }
        HWND btn = GetDlgItem(dlg, id);
        // A disabled button blocks its command, but the key still counts as used, so it does not
        // reach the focused control.
        if (btn && !IsWindowEnabled(btn)) return true;
        Dispatch(dlg, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), BN_CLICKED), reinterpret_cast<LPARAM>(btn));
        return true;
    }
    // Escape works like Return with a fixed IDCANCEL: the command is sent even without a Cancel
    // button, and a disabled one holds it back.
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return true;
    Dispatch(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return true;
}

}  // namespace ui
}  // namespace plat
