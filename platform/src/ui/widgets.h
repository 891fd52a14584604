// The toolkit widgets behind each window class. Each one turns its toolkit
// events into the window's messages (when an object is attached) and paints
// with the colours its parent answers to WM_CTLCOLOR*.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>

#include "core.h"

namespace plat::ui {

// The common event mapping of every widget the layer creates.
class HookCore {
public:
    HWND hwnd = nullptr;
    // Returns true when the event was consumed by the window's handler.
    bool PreEvent(QWidget* self, QEvent* e);
    void PostEvent(QWidget* self, QEvent* e);
    // Paints: WM_ERASEBKGND / WM_PAINT to the handler, then the class paint
    // when the handler asks for the default. classPaint gets the painter-free
    // moment to paint itself.
    void Paint(QWidget* self, const std::function<void()>& classPaint);
    // WM_NCPAINT after the class paint (handlers draw frames over it).
    void NcPaint(QWidget* self);
    // A control its owner or handler painted (instead of the class, or its
    // frame over the class's) may have covered the style's sign of the
    // keyboard focus or never drawn it: it gets the layer's own, a ring
    // along its edge, while it has the focus the keyboard gave it.
    void FocusCue(QWidget* self);
    // Set during a paint when the owner or handler painted.
    bool ownerPainted = false;
};

template <class Base>
class Hooked : public Base, public HookCore {
public:
    using Base::Base;

protected:
    bool event(QEvent* e) override {
        if (PreEvent(this, e)) return true;
        // The class's handling may delete this widget (a destroyed window's
        // deferred delete, a handler that destroys its window): nothing of it
        // may be touched afterwards.
        QPointer<QObject> alive(this);
        bool r = Base::event(e);
        if (alive) PostEvent(this, e);
        return r;
    }
    void paintEvent(QPaintEvent* e) override {
        ownerPainted = false;
        Paint(this, [&] { ClassPaint(e); });
        NcPaint(this);
        if (ownerPainted) FocusCue(this);
    }
    virtual void ClassPaint(QPaintEvent* e) { Base::paintEvent(e); }
};

// Custom windows and dialogs: background from the colour request, then the
// handler's WM_PAINT.
class CustomWidget : public Hooked<QWidget> {
public:
    explicit CustomWidget(QWidget* parent) : Hooked<QWidget>(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};

class FrameWidget : public Hooked<QMainWindow> {
public:
    FrameWidget() : Hooked<QMainWindow>(nullptr) {}
};

class PushButtonW : public Hooked<QPushButton> {
public:
    explicit PushButtonW(QWidget* p) : Hooked<QPushButton>(p) {}

protected:
    void ClassPaint(QPaintEvent* e) override;
};

// Check boxes and radio buttons: automatic ones toggle on a click, the
// others leave the state to code.
class CheckW : public Hooked<QCheckBox> {
public:
    explicit CheckW(QWidget* p) : Hooked<QCheckBox>(p) {}
    bool automatic = true;

protected:
    void nextCheckState() override;
    void ClassPaint(QPaintEvent* e) override;
};

class RadioW : public Hooked<QRadioButton> {
public:
    explicit RadioW(QWidget* p) : Hooked<QRadioButton>(p) {}
    bool automatic = true;

protected:
    void nextCheckState() override;
    void ClassPaint(QPaintEvent* e) override;
};

class GroupW : public Hooked<QGroupBox> {
public:
    explicit GroupW(QWidget* p) : Hooked<QGroupBox>(p) {}

protected:
    void ClassPaint(QPaintEvent* e) override;
};

class LineEditW : public Hooked<QLineEdit> {
public:
    explicit LineEditW(QWidget* p) : Hooked<QLineEdit>(p) {}

protected:
    void ClassPaint(QPaintEvent* e) override;
};

class TextEditW : public Hooked<QPlainTextEdit> {
public:
    explicit TextEditW(QWidget* p) : Hooked<QPlainTextEdit>(p) {}
    bool settingText = false;
    int limit = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class ComboW : public Hooked<QComboBox> {
public:
    explicit ComboW(QWidget* p) : Hooked<QComboBox>(p) {}
    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    bool dropped = false;
    int itemHeight = 0;

protected:
    void ClassPaint(QPaintEvent* e) override;
    // The toolkit makes a box's list (a window of its own with a view and
    // its models) at its first font change, to give it the font, though
    // most boxes of a page are never opened. Until the list is there, a
    // font change is kept back for the box's own handling and given to it
    // when the list opens or the box's size is asked for: what it does then
    // is what it would have done at once.
    void changeEvent(QEvent* e) override;

private:
    bool ListMade() const;
    void TakeKeptFontChange();
    bool fontChangeKept_ = false;
};

// Owner-drawn list entries of a combo box: WM_MEASUREITEM / WM_DRAWITEM,
// reflected to the combo first.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND combo, QObject* parent) : QStyledItemDelegate(parent), combo_(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;

private:
    HWND combo_;
};

class ListW : public Hooked<QListWidget> {
public:
    explicit ListW(QWidget* p) : Hooked<QListWidget>(p) {}
    bool settingSel = false;
};

class StaticW : public Hooked<QWidget> {
public:
    explicit StaticW(QWidget* p) : Hooked<QWidget>(p) {}
    QPixmap picture;

protected:
    void ClassPaint(QPaintEvent* e) override;
};

class ProgressW : public Hooked<QProgressBar> {
public:
    explicit ProgressW(QWidget* p) : Hooked<QProgressBar>(p) {}
    int lower = 0, upper = 100, pos = 0;
};

// A tree keeps one selected item, which is its current item: the user
// selects by a click anywhere on an item's row (press and release on the
// same row; the expand button only expands) or by the keyboard, and every
// change, by the user or by code, is announced with TVN_SELCHANGED and how
// it came about. A right click or a drag selects nothing.
class TreeW : public Hooked<QTreeWidget> {
public:
    explicit TreeW(QWidget* p);
    int itemHeight = 0;
    void Relayout() { scheduleDelayedItemsLayout(); }

    // The label of an item in viewport coordinates (empty when not laid out).
    QRect LabelRect(QTreeWidgetItem* item) const;
    // The item at a viewport point and where on it (TVHT_*).
    QTreeWidgetItem* HitTest(QPoint viewportPt, UINT* flags) const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void Announce(UINT action, QTreeWidgetItem* before, QTreeWidgetItem* now);
    template <class F>
    void UserAction(UINT action, F&& f);

    bool inUserAction_ = false;
    bool changedInAction_ = false;
    // The row a left press came down on; null when the press was on the
    // expand button, beside the items or never reached the tree.
    QPersistentModelIndex pressed_;
    bool pressedSeen_ = false;
};

class TreeItemDelegate : public QStyledItemDelegate {
public:
    TreeItemDelegate(TreeW* tree) : QStyledItemDelegate(tree), tree_(tree) {}
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;

private:
    TreeW* tree_;
};

class TabW : public Hooked<QWidget> {
public:
    explicit TabW(QWidget* p);
    QTabBar* bar;
    bool settingSel = false;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void ClassPaint(QPaintEvent* e) override;
};

// Typed access to the widget of a window of a kind (nullptr otherwise).
template <class W>
W* WidgetAs(HWND h) {
    WindowRec* r = Rec(h);
    return r ? dynamic_cast<W*>(r->widget.data()) : nullptr;
}

void SetEditTextSilently(WindowRec* r, const QString& s);
void NotifyRadioGroup(WindowRec* r);

}  // namespace plat::ui
