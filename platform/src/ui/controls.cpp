// Operations of the control kinds by handle.

#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "gdi_impl.h"
#include "widgets.h"

namespace plat {

using ui::OnUi;
using ui::WidgetAs;

// ---------------------------------------------------------------- buttons

UINT ButtonGetCheck(HWND button) {
    return OnUi([&]() -> UINT {
        // The checkbox comes first as the kind with a third state. A radio button knows on and
        // off, and a handle of another kind reads as unchecked.
        if (auto* c = WidgetAs<QCheckBox>(button)) {
            switch (c->checkState()) {
            case Qt::Checked: return BST_CHECKED;
            case Qt::PartiallyChecked: return BST_INDETERMINATE;
            default: return BST_UNCHECKED;
            }
        }
        if (auto* r = WidgetAs<QRadioButton>(button)) return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return BST_UNCHECKED;
    });
}

// States other than checked and indeterminate clear a checkbox. A radio button has no middle
// state, so indeterminate switches it off like unchecked does.
bool ButtonSetCheck(HWND button, UINT state) {
    return OnUi([&] {
        if (auto* c = WidgetAs<QCheckBox>(button)) {
            c->setCheckState(state == BST_CHECKED         ? Qt::Checked
                             : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
            return true;
        }
        if (auto* r = WidgetAs<QRadioButton>(button)) {
            r->setChecked(state == BST_CHECKED);
            return true;
        }
        return false;
    });
}

// The pushed state is kept in the window record as well as in the widget. ButtonGetState accepts
// either, so the button still counts as pushed if Qt has dropped its own down state in the
// meantime.
bool ButtonSetState(HWND button, bool pushed) {
    return OnUi([&] {
        auto* b = WidgetAs<QAbstractButton>(button);
        if (!b) return false;
        ui::Rec(button)->pushedLook = pushed;
        b->setDown(pushed);
        b->update();
        return true;
    });
}

bool ButtonGetState(HWND button) {
    return OnUi([&] {
        auto* b = WidgetAs<QAbstractButton>(button);
        return b && (b->isDown() || ui::Rec(button)->pushedLook);
    });
}

// The record takes the handle and the texts drawn into the bitmap, the widget an icon made from
// its pixels. A null or empty bitmap removes the icon and still counts as success.
bool ButtonSetBitmap(HWND button, HBITMAP bmp, COLORREF transparent) {
    return OnUi([&] {
        auto* b = WidgetAs<QAbstractButton>(button);
        if (!b) return false;
        ui::WindowRec* r = ui::Rec(button);
        r->bitmap = bmp;
        r->pictureTexts = bmp ? bmp->impl().texts : std::vector<std::string>{};
        r->transparent = transparent;
        if (!bmp || bmp->IsNull()) {
            b->setIcon(QIcon());
            return true;
        }
        QPixmap pm = QPixmap::fromImage(bmp->impl().img);
        // Pixels of the given colour become see-through; CLR_INVALID asks for no such colour.
        if (transparent != CLR_INVALID) pm.setMask(pm.createMaskFromColor(ui::ToQColor(transparent)));
        b->setIcon(QIcon(pm));
        // Without the matching icon size Qt would scale a larger picture down to its default.
        b->setIconSize(pm.size());
        return true;
    });
}

// Works like a press by the user, so a disabled button refuses it. The click runs its handlers
// before returning, and these may destroy the button; nothing here touches it afterwards.
bool ButtonClick(HWND button) {
    return OnUi([&] {
        ui::WindowRec* r = ui::Rec(button);
        if (!r || r->kind != ui::Kind::Button || !r->widget->isEnabled()) return false;
        auto* b = dynamic_cast<QAbstractButton*>(r->widget.data());
        if (!b) return false;
        b->click();
        return true;
    });
}

// ---------------------------------------------------------------- statics

HBITMAP StaticSetBitmap(HWND stat, HBITMAP bmp) {
    // Returns the picture that was set before, or null if there was none or the handle is not a
    // static.
    return OnUi([&]() -> HBITMAP {
        auto* s = WidgetAs<ui::StaticW>(stat);
        if (!s) return nullptr;
        ui::WindowRec* r = ui::Rec(stat);
        // Must be read before the next line replaces it.
        HBITMAP old = r->bitmap;
        r->bitmap = bmp;
        r->pictureTexts = bmp ? bmp->impl().texts : std::vector<std::string>{};
        s->picture = bmp && !bmp->IsNull() ? QPixmap::fromImage(bmp->impl().img) : QPixmap();
        // A picture static takes the size of its picture.
        if (!s->picture.isNull() && !(r->style & SS_CENTERIMAGE)) s->resize(s->picture.size());
        s->update();
        return old;
    });
}

// Reads the handle from the record, so it gives back what StaticSetBitmap stored and not the
// pixels on show.
HBITMAP StaticGetBitmap(HWND stat) {
    return OnUi([&]() -> HBITMAP {
        ui::WindowRec* r = ui::Rec(stat);
        return r && r->kind == ui::Kind::Static ? r->bitmap : nullptr;
    });
}

HBITMAP StaticSetIcon(HWND stat, HBITMAP icon) { return StaticSetBitmap(stat, icon); }

// ---------------------------------------------------------------- edits

bool EditSetSel(HWND edit, int start, int end) {
    return OnUi([&] {
        if (auto* le = WidgetAs<QLineEdit>(edit)) {
            int n = static_cast<int>(le->text().size());
            // A negative start removes the selection of a single-line edit.
            if (start < 0) {
                le->deselect();
                return true;
            }
            // A negative or too large end means the end of the text. In "hello", the range 1 to -1
            // selects four characters from position 1. An end before the start gives a negative
            // length, which QLineEdit takes as a selection to the left.
            int e = end < 0 || end > n ? n : end;
            int s = std::min(start, n);
            le->setSelection(s, e - s);
            return true;
        }
        if (auto* te = WidgetAs<QPlainTextEdit>(edit)) {
            QTextCursor c = te->textCursor();
            int n = static_cast<int>(te->toPlainText().size());
            int s = std::clamp(start, 0, n), e = end < 0 || end > n ? n : end;
            // The first move sets cursor and anchor together; the second keeps the anchor, and
            // what lies between becomes the selection.
            c.setPosition(s);
            c.setPosition(e, QTextCursor::KeepAnchor);
            te->setTextCursor(c);
            return true;
        }
        return false;
    });
}

// Without a selection both ends report the position of the caret. Either pointer may be null, and
// a handle that is no edit gives 0 and 0.
void EditGetSel(HWND edit, int* start, int* end) {
    OnUi([&] {
        int s = 0, e = 0;
        if (auto* le = WidgetAs<QLineEdit>(edit)) {
            if (le->hasSelectedText()) {
                s = le->selectionStart();
                e = le->selectionEnd();
            } else {
                s = e = le->cursorPosition();
            }
        } else if (auto* te = WidgetAs<QPlainTextEdit>(edit)) {
            s = te->textCursor().selectionStart();
            e = te->textCursor().selectionEnd();
        }
        if (start) *start = s;
        if (end) *end = e;
    });
}

// In both widgets inserting replaces the selected text, or adds at the caret if nothing is
// selected.
bool EditReplaceSel(HWND edit, const std::string& text) {
    return OnUi([&] {
        if (auto* le = WidgetAs<QLineEdit>(edit)) {
            le->insert(ui::QStr(text));
        } else if (auto* te = WidgetAs<QPlainTextEdit>(edit)) {
            te->insertPlainText(ui::QStr(text));
        } else {
            return false;
        }
        // Sent after the insertion, so that a parent that reads the edit in its handler finds the
        // new text.
        SendCommandNotify(edit, EN_CHANGE);
        return true;
    });
}

bool EditSetReadOnly(HWND edit, bool readOnly) {
    // The low style bits mean different things for different window classes, so the bit is touched
    // on edits alone.
    if (GetClassName(edit) != "Edit") return false;
    return readOnly ? ModifyStyle(edit, 0, ES_READONLY) : ModifyStyle(edit, ES_READONLY, 0);
}

// Looks at the style bit without checking the class, so the answer has a meaning for edits only.
bool EditIsReadOnly(HWND edit) { return (GetWindowStyle(edit) & ES_READONLY) != 0; }

bool EditLimitText(HWND edit, int maxChars) {
    return OnUi([&] {
        // Zero or less asks for the default limit. A single-line edit is given 30000 outright; a
        // multi-line one stores 0, which EditGetLimitText reports as 30000 and EditTypeText treats
        // as no limit.
        int n = maxChars <= 0 ? 30000 : maxChars;
        if (auto* le = WidgetAs<QLineEdit>(edit)) {
            le->setMaxLength(n);
            return true;
        }
        if (auto* te = WidgetAs<ui::TextEditW>(edit)) {
            te->limit = maxChars <= 0 ? 0 : maxChars;
            return true;
        }
        return false;
    });
}

int EditGetLimitText(HWND edit) {
    return OnUi([&] {
        if (auto* le = WidgetAs<QLineEdit>(edit)) return le->maxLength();
        if (auto* te = WidgetAs<ui::TextEditW>(edit)) return te->limit ? te->limit : 30000;
        return 0;
    });
}

// For a multi-line edit this counts paragraphs, so a long line wrapped on screen counts once.
int EditGetLineCount(HWND edit) {
    return OnUi([&] {
        if (WidgetAs<QLineEdit>(edit)) return 1;
        if (auto* te = WidgetAs<QPlainTextEdit>(edit)) return te->document()->blockCount();
        return 0;
    });
}

// Replaces the whole content, as if the user had typed the text into an emptied edit. Disabled and
// read-only edits refuse it.
bool EditTypeText(HWND edit, const std::string& text) {
    return OnUi([&] {
        ui::WindowRec* r = ui::Rec(edit);
        if (!r || !r->widget->isEnabled() || (r->style & ES_READONLY)) return false;
        QString q = ui::QStr(text);
        if (auto* le = dynamic_cast<QLineEdit*>(r->widget.data())) {
            if (le->validator()) {
                int pos = 0;
                // The validator sees the text as given, before it is cut and its case changed.
                // Text it calls intermediate, meaning unfinished, is let through; invalid text
                // changes nothing.
                if (le->validator()->validate(q, pos) == QValidator::Invalid) return false;
            }
            // Excess text is cut off without an error, as when typing stops at the limit.
            if (q.size() > le->maxLength()) q.truncate(le->maxLength());
            if (r->style & ES_UPPERCASE) q = q.toUpper();
            if (r->style & ES_LOWERCASE) q = q.toLower();
            le->setFocus();
            le->setText(q);
            SendCommandNotify(edit, EN_CHANGE);
            return true;
        }
        if (auto* te = dynamic_cast<ui::TextEditW*>(r->widget.data())) {
            if (te->limit > 0 && q.size() > te->limit) q.truncate(te->limit);
            // The flag is up just for the assignment and must be down again before the
            // notification, whose handler may work on the edit itself.
            te->settingText = true;
            te->setPlainText(q);
            te->settingText = false;
            SendCommandNotify(edit, EN_CHANGE);
            return true;
        }
        return false;
    });
}

// ---------------------------------------------------------------- combo boxes

namespace {

// Finds the place behind the entries that are equal or smaller, ignoring case. The entries must
// already be in order, as the scan stops at the first larger one: "Bob" goes to 1 in Apple, Cat,
// and a second "apple" goes behind the first.
int SortedPos(const QStringList& items, const QString& s) {
    int i = 0;
    while (i < items.size() && QString::compare(items[i], s, Qt::CaseInsensitive) <= 0) ++i;
    return i;
}

QStringList ComboItems(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

}  // namespace

int ComboAddString(HWND combo, const std::string& text) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c) return CB_ERR;
        QString q = ui::QStr(text);
        int at = (ui::Rec(combo)->style & CBS_SORT) ? SortedPos(ComboItems(c), q) : c->count();
        QSignalBlocker block(c);
        // Remembered because Qt can move the selection when it inserts, and selects the first
        // entry put into an empty box. With entry 2 selected, an insertion at 1 makes it entry 3;
        // without a selection, -1 is put back.
        int keep = c->currentIndex();
        // The item data starts as 0, so ComboGetItemData has a defined value before one is set.
        c->insertItem(at, q, QVariant::fromValue<qlonglong>(0));
        // Adding an entry never selects one, as on Windows.
        c->setCurrentIndex(keep >= at && keep >= 0 ? keep + 1 : keep);
        return at;
    });
}

// Puts the entry where it is told, even in a sorted box. A negative index appends, and one past
// the count is an error.
int ComboInsertString(HWND combo, int index, const std::string& text) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || index > c->count()) return CB_ERR;
        int at = index < 0 ? c->count() : index;
        QSignalBlocker block(c);
        int keep = c->currentIndex();
        c->insertItem(at, ui::QStr(text), QVariant::fromValue<qlonglong>(0));
        c->setCurrentIndex(keep >= at && keep >= 0 ? keep + 1 : keep);
        return at;
    });
}

// Returns the number of entries left. The selection stays with its entry: with 3 selected,
// deleting 1 makes it 2, and deleting 3 leaves nothing selected.
int ComboDeleteString(HWND combo, int index) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || index < 0 || index >= c->count()) return CB_ERR;
        QSignalBlocker block(c);
        int keep = c->currentIndex();
        c->removeItem(index);
        c->setCurrentIndex(keep == index ? -1 : keep > index ? keep - 1 : keep);
        return c->count();
    });
}

void ComboResetContent(HWND combo) {
    OnUi([&] {
        if (auto* c = WidgetAs<ui::ComboW>(combo)) {
            // Clearing changes the current index, which must not look like a choice by the user.
            QSignalBlocker block(c);
            c->clear();
            c->setCurrentIndex(-1);
        }
    });
}

int ComboGetCount(HWND combo) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        return c ? c->count() : CB_ERR;
    });
}

int ComboGetCurSel(HWND combo) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        return c ? c->currentIndex() : CB_ERR;
    });
}

// Selects without telling the parent. An index out of range, including the usual -1, clears the
// selection and returns CB_ERR, so that value is no failure when clearing was the aim.
int ComboSetCurSel(HWND combo, int index) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c) return CB_ERR;
        QSignalBlocker block(c);
        if (index < 0 || index >= c->count()) {
            c->setCurrentIndex(-1);
            // The typed text of an editable box is apart from its list and would remain otherwise.
            if (c->isEditable()) c->setEditText(QString());
            c->update();
            return CB_ERR;
        }
        c->setCurrentIndex(index);
        c->update();
        return index;
    });
}

bool ComboSetItemData(HWND combo, int index, intptr_t data) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || index < 0 || index >= c->count()) return false;
        // Stored as 64 bits, which hold a pointer-sized value without loss.
        c->setItemData(index, QVariant::fromValue<qlonglong>(data), Qt::UserRole);
        return true;
    });
}

// CB_ERR is -1, so an entry whose data is -1 cannot be told from a bad index by this result.
intptr_t ComboGetItemData(HWND combo, int index) {
    return OnUi([&]() -> intptr_t {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || index < 0 || index >= c->count()) return CB_ERR;
        return static_cast<intptr_t>(c->itemData(index, Qt::UserRole).toLongLong());
    });
}

std::string ComboGetLBText(HWND combo, int index) {
    return OnUi([&]() -> std::string {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || index < 0 || index >= c->count()) return {};
        return ui::Str(c->itemText(index));
    });
}

// Searches from the entry after startAfter, wraps round at the end and looks at startAfter itself
// last. With three entries and startAfter 1 the order is 2, 0, 1; with -1 it is 0, 1, 2. Case is
// ignored.
int ComboFindStringExact(HWND combo, const std::string& text, int startAfter) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c) return CB_ERR;
        QString q = ui::QStr(text);
        // With an empty box the loop does not run, which keeps the division by n away from zero.
        int n = c->count();
        for (int k = 1; k <= n; ++k) {
            int i = (startAfter + k) % n;
            // The remainder takes the sign of the dividend in C++, so a start below -1 needs
            // lifting: -4 % 3 is -1, which becomes 2.
            if (i < 0) i += n;
            if (QString::compare(c->itemText(i), q, Qt::CaseInsensitive) == 0) return i;
        }
        return CB_ERR;
    });
}

bool ComboShowDropDown(HWND combo, bool show) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c) return false;
        if (show) c->showPopup();
        else c->hidePopup();
        return true;
    });
}

bool ComboGetDroppedState(HWND combo) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        return c && c->dropped;
    });
}

bool ComboSetItemHeight(HWND combo, int height) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c) return false;
        c->itemHeight = height;
        return true;
    });
}

// Plays a choice by the user: unlike ComboSetCurSel it refuses a disabled box and a bad index, and
// it tells the parent.
bool ComboSelectByUser(HWND combo, int index) {
    return OnUi([&] {
        auto* c = WidgetAs<ui::ComboW>(combo);
        if (!c || !c->isEnabled() || index < 0 || index >= c->count()) return false;
        {
            // The block ends with this scope, before the notification goes out. The parent then
            // hears of the choice once, finds the new index in place, and can change the box in
            // its handler with signals working.
            QSignalBlocker block(c);
            c->setCurrentIndex(index);
        }
        SendCommandNotify(combo, CBN_SELCHANGE);
        return true;
    });
}

// ---------------------------------------------------------------- list boxes

int ListAddString(HWND list, const std::string& text) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l) return LB_ERR;
        QString q = ui::QStr(text);
        int at = l->count();
        // A sorted list finds its own place for the text; otherwise the text goes to the end.
        if (ui::Rec(list)->style & LBS_SORT) {
            QStringList items;
            for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
            at = SortedPos(items, q);
        }
        // Inserting can move Qt's current row. The flag marks that as the program's doing and goes
        // down as soon as the insertion is over; the other list operations use it in the same way.
        l->settingSel = true;
        l->insertItem(at, q);
        l->settingSel = false;
        return at;
    });
}

// Ignores the sort style, like its counterpart for combo boxes: a negative index appends and one
// past the count fails.
int ListInsertString(HWND list, int index, const std::string& text) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || index > l->count()) return LB_ERR;
        int at = index < 0 ? l->count() : index;
        l->settingSel = true;
        l->insertItem(at, ui::QStr(text));
        l->settingSel = false;
        return at;
    });
}

int ListDeleteString(HWND list, int index) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || index < 0 || index >= l->count()) return LB_ERR;
        l->settingSel = true;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete l->takeItem(index);
        l->settingSel = false;
        return l->count();
    });
}

void ListResetContent(HWND list) {
    OnUi([&] {
        if (auto* l = WidgetAs<ui::ListW>(list)) {
            l->settingSel = true;
            l->clear();
            l->settingSel = false;
        }
    });
}

int ListGetCount(HWND list) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        return l ? l->count() : LB_ERR;
    });
}

int ListGetCurSel(HWND list) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l) return LB_ERR;
        // Asks for the selected items and not the current row, as Qt can keep a current row after
        // the selection has been cleared.
        auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    });
}

int ListSetCurSel(HWND list, int index) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l) return LB_ERR;
        l->settingSel = true;
        if (index < 0 || index >= l->count()) {
            // The selection and the current row are separate in Qt, so both are reset. As with
            // combo boxes, clearing returns LB_ERR.
            l->clearSelection();
            l->setCurrentRow(-1);
            l->settingSel = false;
            return LB_ERR;
        }
        l->setCurrentRow(index);
        l->settingSel = false;
        return index;
    });
}

bool ListSetItemData(HWND list, int index, intptr_t data) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || index < 0 || index >= l->count()) return false;
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
        return true;
    });
}

intptr_t ListGetItemData(HWND list, int index) {
    return OnUi([&]() -> intptr_t {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || index < 0 || index >= l->count()) return LB_ERR;
        // An item that was given no data holds an empty variant, which converts to 0.
        return static_cast<intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong());
    });
}

std::string ListGetText(HWND list, int index) {
    return OnUi([&]() -> std::string {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || index < 0 || index >= l->count()) return {};
        return ui::Str(l->item(index)->text());
    });
}

// The selection is changed under the flag and the notification is sent by hand afterwards, so the
// parent's handler already reads the new row.
bool ListSelectByUser(HWND list, int index) {
    return OnUi([&] {
        auto* l = WidgetAs<ui::ListW>(list);
        if (!l || !l->isEnabled() || index < 0 || index >= l->count()) return false;
        l->settingSel = true;
        l->setCurrentRow(index);
        l->settingSel = false;
        SendCommandNotify(list, LBN_SELCHANGE);
        return true;
    });
}

// ---------------------------------------------------------------- progress bars

namespace {
// Copies the control's own limits and position to Qt's bar. Those fields hold the true state; the
// bar shows a version it can display.
void ShowProgress(ui::ProgressW* p) {
    // The toolkit's bar needs an ordered range; an inverted one shows empty.
    if (p->upper > p->lower) {
        // The range goes first because QProgressBar ignores a value outside the range it has.
        p->setRange(p->lower, p->upper);
        p->setValue(std::clamp(p->pos, p->lower, p->upper));
    } else {
        // A range of 0 to 0 would turn Qt's bar into a moving busy sign, hence 0 to 1.
        p->setRange(0, 1);
        p->setValue(0);
    }
}
}  // namespace

bool ProgressSetRange(HWND bar, int lower, int upper) {
    return OnUi([&] {
        auto* p = WidgetAs<ui::ProgressW>(bar);
        if (!p) return false;
        p->lower = lower;
        p->upper = upper;
        // The position is pulled into an ordered range: 80 becomes 50 when the range is set to 0
        // to 50. With an inverted range it is left alone, and the limits are stored as given.
        if (upper > lower) p->pos = std::clamp(p->pos, lower, upper);
        ShowProgress(p);
        return true;
    });
}

// Returns the former position, with 0 for a handle that is no progress bar.
int ProgressSetPos(HWND bar, int pos) {
    return OnUi([&] {
        auto* p = WidgetAs<ui::ProgressW>(bar);
        if (!p) return 0;
        int old = p->pos;
        p->pos = p->upper > p->lower ? std::clamp(pos, p->lower, p->upper) : pos;
        ShowProgress(p);
        return old;
    });
}

int ProgressGetPos(HWND bar) {
    return OnUi([&] {
        auto* p = WidgetAs<ui::ProgressW>(bar);
        return p ? p->pos : 0;
    });
}

int ProgressSetStep(HWND bar, int step) {
    return OnUi([&] {
        ui::WindowRec* r = ui::Rec(bar);
        if (!r || r->kind != ui::Kind::Progress) return 0;
        // Stores the new step and returns the old one in one go.
        return std::exchange(r->progressStep, step);
    });
}

// Moves on by the stored step and returns the position from before. From 95 in a range of 0 to
// 100, a step of 10 reaches 105, which is 5 past the end, so the bar goes on at 5.
int ProgressStepIt(HWND bar) {
    return OnUi([&] {
        auto* p = WidgetAs<ui::ProgressW>(bar);
        if (!p) return 0;
        int old = p->pos;
        int next = p->pos + ui::Rec(bar)->progressStep;
        // Past the upper end the bar starts again from the lower end.
        if (p->upper > p->lower && next > p->upper) next = p->lower + (next - p->upper);
        p->pos = next;
        ShowProgress(p);
        return old;
    });
}

// Either pointer may be null; a wrong handle fills in zeros.
void ProgressGetRange(HWND bar, int* lower, int* upper) {
    OnUi([&] {
        auto* p = WidgetAs<ui::ProgressW>(bar);
        if (lower) *lower = p ? p->lower : 0;
        if (upper) *upper = p ? p->upper : 0;
    });
}

// ---------------------------------------------------------------- tabs

int TabInsertItem(HWND tab, int index, const std::string& text) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t) return -1;
        // Qt makes the first tab inserted the current one, and the flag marks this as no choice by
        // the user.
        t->settingSel = true;
        int at = t->bar->insertTab(index < 0 ? t->bar->count() : index, ui::QStr(text));
        t->settingSel = false;
        // The bar does not lie in a layout that would fit it, so it is stretched over the
        // control's width again with the height it now asks for.
        t->bar->setGeometry(0, 0, t->width(), t->bar->sizeHint().height());
        t->update();
        return at;
    });
}

bool TabDeleteAllItems(HWND tab) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t) return false;
        // Removing tabs one by one moves the current tab along, so the flag covers the whole loop.
        t->settingSel = true;
        while (t->bar->count()) t->bar->removeTab(0);
        t->settingSel = false;
        return true;
    });
}

int TabGetItemCount(HWND tab) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        return t ? t->bar->count() : 0;
    });
}

int TabGetCurSel(HWND tab) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        return t ? t->bar->currentIndex() : -1;
    });
}

// Returns the index that was current before. The result -1 can mean a bad index as well as that no
// tab was current.
int TabSetCurSel(HWND tab, int index) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t || index < 0 || index >= t->bar->count()) return -1;
        int old = t->bar->currentIndex();
        t->settingSel = true;
        t->bar->setCurrentIndex(index);
        t->settingSel = false;
        return old;
    });
}

std::string TabGetItemText(HWND tab, int index) {
    return OnUi([&]() -> std::string {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t || index < 0 || index >= t->bar->count()) return {};
        return ui::Str(t->bar->tabText(index));
    });
}

RECT TabGetDisplayRect(HWND tab) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t) return RECT{};
        // Without tabs there is no row of tabs to leave room for. With a row 22 high, a control of
        // 200 by 100 gives the area from (4, 26) to (196, 96).
        int top = t->bar->count() ? t->bar->sizeHint().height() : 0;
        return RECT{4, top + 4, t->width() - 4, t->height() - 4};
    });
}

// Follows the exchange of a real click: TCN_SELCHANGING asks the parent, a nonzero reply leaves
// the tab as it is, and TCN_SELCHANGE reports the change once it is done. TabSetCurSel does
// neither.
bool TabSelectByUser(HWND tab, int index) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TabW>(tab);
        if (!t || !t->isEnabled() || index < 0 || index >= t->bar->count()) return false;
        NMHDR hdr;
        hdr.code = TCN_SELCHANGING;
        if (SendNotify(tab, hdr)) return false;  // the parent refused the change
        t->settingSel = true;
        t->bar->setCurrentIndex(index);
        t->settingSel = false;
        NMHDR done;
        done.code = TCN_SELCHANGE;
        SendNotify(tab, done);
        return true;
    });
}

// ---------------------------------------------------------------- trees

namespace {

// A handle is the address of the Qt item itself, so it must pass Owns before it is followed.
QTreeWidgetItem* Item(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM Handle(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }

// The item handle must belong to this tree (a stale handle of a deleted
// item is not followed: items are checked against the tree's own).
bool Owns(QTreeWidget* t, HTREEITEM h) {
    // The special handles are marker values and not addresses of items.
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST) return false;
    // Walks through the whole tree and compares addresses without reading from the handle. The
    // cost grows with the number of items, which matters to callers that look up many of them in a
    // loop.
    QTreeWidgetItemIterator it(t);
    for (; *it; ++it)
        if (*it == Item(h)) return true;
    return false;
}

}  // namespace

HTREEITEM TreeInsertItem(HWND tree, const std::string& text, HTREEITEM parent, HTREEITEM insertAfter) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return nullptr;
        QTreeWidgetItem* p = nullptr;
        // No parent and TVI_ROOT both mean the top level. A parent from elsewhere makes the call
        // fail before an item is created.
        if (parent && parent != TVI_ROOT) {
            if (!Owns(t, parent)) return nullptr;
            p = Item(parent);
        }
        auto* item = new QTreeWidgetItem(QStringList{ui::QStr(text)});
        item->setData(0, Qt::UserRole, 0);
        int count = p ? p->childCount() : t->topLevelItemCount();
        int at = count;
        // TVI_FIRST puts the item in front. A sibling puts it right behind itself, so after index
        // 0 it goes to 1. TVI_LAST, null, and a handle that is unknown or has another parent leave
        // it at the end.
        if (insertAfter == TVI_FIRST) at = 0;
        else if (insertAfter && insertAfter != TVI_LAST && Owns(t, insertAfter)) {
            int idx = p ? p->indexOfChild(Item(insertAfter)) : t->indexOfTopLevelItem(Item(insertAfter));
            if (idx >= 0) at = idx + 1;
        }
        // From here on the tree owns the item, so nothing else may delete it while it is in the
        // tree.
        if (p) p->insertChild(at, item);
        else t->insertTopLevelItem(at, item);
        return Handle(item);
    });
}

bool TreeDeleteItem(HWND tree, HTREEITEM item) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return false;
        if (item == TVI_ROOT) {
            t->clear();
            return true;
        }
        if (!Owns(t, item)) return false;
        // The item's destructor takes it out of the tree and deletes its children with it, so
        // their handles end here too.
        delete Item(item);
        return true;
    });
}

bool TreeDeleteAllItems(HWND tree) { return TreeDeleteItem(tree, TVI_ROOT); }

int TreeGetCount(HWND tree) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return 0;
        int n = 0;
        // Counts items at every depth, including those under collapsed parents.
        for (QTreeWidgetItemIterator it(t); *it; ++it) ++n;
        return n;
    });
}

bool TreeSetItemData(HWND tree, HTREEITEM item, int32_t data) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return false;
        // The number lives in UserRole of the first column; the role after it holds the bold mark.
        Item(item)->setData(0, Qt::UserRole, static_cast<int>(data));
        return true;
    });
}

// Returns 0 for an unknown item, which is also the value a new item starts with.
int32_t TreeGetItemData(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> int32_t {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return 0;
        return static_cast<int32_t>(Item(item)->data(0, Qt::UserRole).toInt());
    });
}

bool TreeSetItemText(HWND tree, HTREEITEM item, const std::string& text) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return false;
        Item(item)->setText(0, ui::QStr(text));
        return true;
    });
}

std::string TreeGetItemText(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> std::string {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return {};
        return ui::Str(Item(item)->text(0));
    });
}

bool TreeSetItemBold(HWND tree, HTREEITEM item, bool bold) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return false;
        // Starts from the tree's font, so that family and size match the other items and just the
        // weight differs.
        QFont f = t->font();
        f.setBold(bold);
        Item(item)->setFont(0, f);
        // Noted separately from the font, since TreeGetItemBold reads this mark.
        Item(item)->setData(0, Qt::UserRole + 1, bold);
        return true;
    });
}

bool TreeGetItemBold(HWND tree, HTREEITEM item) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        return t && Owns(t, item) && Item(item)->data(0, Qt::UserRole + 1).toBool();
    });
}

bool TreeExpand(HWND tree, HTREEITEM item, UINT action) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return false;
        QTreeWidgetItem* i = Item(item);
        // Toggle opens a closed item; actions other than expand and toggle close it.
        bool expand = action == TVE_EXPAND || (action == TVE_TOGGLE && !i->isExpanded());
        i->setExpanded(expand);
        return true;
    });
}

bool TreeIsExpanded(HWND tree, HTREEITEM item) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        return t && Owns(t, item) && Item(item)->isExpanded();
    });
}

HTREEITEM TreeGetRootItem(HWND tree) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        return t && t->topLevelItemCount() ? Handle(t->topLevelItem(0)) : nullptr;
    });
}

HTREEITEM TreeGetChildItem(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return nullptr;
        // Null and TVI_ROOT stand for the top level, so the first top-level item is their child,
        // the same one TreeGetRootItem returns.
        if (!item || item == TVI_ROOT) return t->topLevelItemCount() ? Handle(t->topLevelItem(0)) : nullptr;
        if (!Owns(t, item)) return nullptr;
        return Item(item)->childCount() ? Handle(Item(item)->child(0)) : nullptr;
    });
}

HTREEITEM TreeGetNextSiblingItem(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return nullptr;
        QTreeWidgetItem* i = Item(item);
        QTreeWidgetItem* p = i->parent();
        // Top-level items have no parent item, so the tree itself has to be asked for their
        // position and number.
        int idx = p ? p->indexOfChild(i) : t->indexOfTopLevelItem(i);
        int n = p ? p->childCount() : t->topLevelItemCount();
        if (idx + 1 >= n) return nullptr;
        return Handle(p ? p->child(idx + 1) : t->topLevelItem(idx + 1));
    });
}

HTREEITEM TreeGetParentItem(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return nullptr;
        // A top-level item has no parent, which comes out as a null handle.
        return Handle(Item(item)->parent());
    });
}

// Goes by the rows as they are laid out: into the children of an expanded item, past those of a
// collapsed one, and null after the last row.
HTREEITEM TreeGetNextVisibleItem(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return nullptr;
        return Handle(t->itemBelow(Item(item)));
    });
}

HTREEITEM TreeGetPrevVisibleItem(HWND tree, HTREEITEM item) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return nullptr;
        return Handle(t->itemAbove(Item(item)));
    });
}

bool TreeSelectItem(HWND tree, HTREEITEM item) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return false;
        // A null handle takes the selection away and counts as success, unlike a handle that is
        // not in the tree.
        if (!item) {
            t->setCurrentItem(nullptr);
            return true;
        }
        if (!Owns(t, item)) return false;
        t->setCurrentItem(Item(item));
        return true;
    });
}

HTREEITEM TreeGetSelectedItem(HWND tree) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        // What counts as selected is Qt's current item, the same thing TreeSelectItem sets.
        return t ? Handle(t->currentItem()) : nullptr;
    });
}

bool TreeSetItemHeight(HWND tree, int height) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return false;
        t->itemHeight = height;
        // The rows have to be laid out with the new height before they are painted again.
        t->Relayout();
        t->viewport()->update();
        return true;
    });
}

int TreeGetItemHeight(HWND tree) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return 0;
        // Without a height set by the program, the font height plus 4 is reported.
        if (t->itemHeight > 0) return t->itemHeight;
        return t->fontMetrics().height() + 4;
    });
}

bool TreeSetBkColor(HWND tree, COLORREF c) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t) return false;
        // Works on a copy of the palette, so the tree's other colours are carried over; Base is
        // the one painted behind the items.
        QPalette pal = t->palette();
        pal.setColor(QPalette::Base, ui::ToQColor(c));
        t->setPalette(pal);
        return true;
    });
}

COLORREF TreeGetBkColor(HWND tree) {
    return OnUi([&]() -> COLORREF {
        auto* t = WidgetAs<ui::TreeW>(tree);
        return t ? ui::ToColorRef(t->palette().color(QPalette::Base)) : CLR_INVALID;
    });
}

namespace {

// The label of an item in the tree's client coordinates.
QRect LabelRect(ui::TreeW* t, QTreeWidgetItem* i) {
    // The tree measures in coordinates of its viewport, which can lie inside a frame, so the
    // rectangle is shifted. An invalid rectangle is passed on unshifted to remain recognisable.
    const QRect r = t->LabelRect(i);
    return r.isValid() ? r.translated(t->viewport()->mapTo(t, QPoint(0, 0))) : r;
}

}  // namespace

// Fails for an item that has no rectangle at present. The right and bottom edges are computed as
// start plus size, because a Windows RECT ends one past the last pixel while QRect::right() is
// that pixel: left 20 and width 50 give 70, not 69.
bool TreeGetItemRect(HWND tree, HTREEITEM item, RECT* rc, bool textOnly) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !rc || !Owns(t, item)) return false;
        QRect r = LabelRect(t, Item(item));
        if (!r.isValid()) return false;
        // The whole row keeps the label's height and runs over the full width of the control.
        if (!textOnly) r = QRect(0, r.top(), t->width(), r.height());
        *rc = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return true;
    });
}

HTREEITEM TreeHitTest(HWND tree, POINT p, UINT* flags) {
    return OnUi([&]() -> HTREEITEM {
        auto* t = WidgetAs<ui::TreeW>(tree);
        // Set before the handle is checked, so the caller's flags are defined even if there is no
        // tree.
        if (flags) *flags = TVHT_NOWHERE;
        if (!t) return nullptr;
        // The point goes the opposite way to LabelRect, from the tree's coordinates to those of
        // the viewport.
        return Handle(t->HitTest(t->viewport()->mapFrom(t, QPoint(p.x, p.y)), flags));
    });
}

bool TreeClickAt(HWND tree, POINT clientPt) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !t->isEnabled()) return false;
        // The toolkit's own press and release, so that the click takes the
        // user's road: the pre-translation chain, then the tree's handling.
        QPointer<QWidget> vp = t->viewport();
        const QPointF local = vp->mapFrom(t, QPoint(clientPt.x, clientPt.y));
        const QPointF global = vp->mapToGlobal(local);
        // Runs on across calls, so that two clicks in a row do not share a time either.
        static quint64 stamp = 0;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            if (!vp) break;  // the click's handling destroyed the tree
            // The button state after the event is given as well: held down for the press, and none
            // left for the release.
            QMouseEvent e(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // Each event its own time: the pre-translation looks at an event once.
            e.setTimestamp(++stamp);
            QApplication::sendEvent(vp, &e);
        }
        return true;
    });
}

// Scrolls the item into view first, since its rectangle depends on the scroll position and the
// click goes to a point on it.
bool TreeClickItem(HWND tree, HTREEITEM item) {
    return OnUi([&] {
        auto* t = WidgetAs<ui::TreeW>(tree);
        if (!t || !Owns(t, item)) return false;
        t->scrollToItem(Item(item));
        QRect r = LabelRect(t, Item(item));
        if (!r.isValid()) return false;
        // Aims at most 8 pixels into the label, or at its middle if it is narrower than 16: a
        // label at 30 is hit at 38 when it is 60 wide and at 35 when it is 10 wide.
        return TreeClickAt(tree, POINT{r.left() + std::min(r.width() / 2, 8), r.center().y()});
    });
}

}  // namespace plat
