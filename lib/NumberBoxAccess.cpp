#include "lib/NumberBoxAccess.h"

#include "lib/NumericEdit.h"

#include <QAccessibleWidget>
#include <QValidator>

namespace {

class NumberBoxInterface : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit NumberBoxInterface(NumericEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    NumericEdit* box() const { return static_cast<NumericEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // The text.
    QString text(int start, int end) const override {
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText())
            return;
        *start = box()->selectionStart();
        *end = *start + int(box()->selectedText().size());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            box()->setSelection(start, end - start);
    }

    // No attributes, over the whole text.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // The box's short text is one word and one line: a character is asked
    // for by its own offset, anything larger gets the whole text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return piece(resolve(offset), type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        offset = resolve(offset);
        if (type == QAccessible::CharBoundary)
            return piece(offset - 1, type, start, end);
        return nothing(start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        offset = resolve(offset);
        if (type == QAccessible::CharBoundary)
            return piece(offset + 1, type, start, end);
        return nothing(start, end);
    }

    QRect characterRect(int offset) const override {
        const QRect r = characterBox(offset);
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->mapFromGlobal(point);
        return box()->rect().contains(at) ? box()->cursorPositionAt(at) : -1;
    }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }

    // Editing, as typing would: only what the box takes.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString next = box()->text();
        next.replace(start, end - start, text);
        int at = start + int(text.size());
        if (box()->isReadOnly() ||
            (box()->validator() && box()->validator()->validate(next, at) == QValidator::Invalid))
            return;
        box()->setText(next);
        box()->setCursorPosition(at);
    }

private:
    int resolve(int offset) const {
        if (offset == -1)
            return characterCount();
        if (offset == -2)
            return cursorPosition();
        return offset;
    }
    static QString nothing(int* start, int* end) {
        *start = *end = -1;
        return QString();
    }
    QString piece(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const int count = characterCount();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset >= count)
                return nothing(start, end);
            *start = offset;
            *end = offset + 1;
        } else {
            if (offset < 0 || offset > count || count == 0)
                return nothing(start, end);
            *start = 0;
            *end = count;
        }
        return text(*start, *end);
    }

    // Where a character stands in the box: the text is centred, left to right.
    QRect characterBox(int offset) const {
        const QString t = box()->text();
        if (offset < 0 || offset >= t.size())
            return QRect();
        const QRect room = box()->rect() - box()->textMargins();
        const QFontMetrics metrics = box()->fontMetrics();
        const int left = room.center().x() - metrics.horizontalAdvance(t) / 2;
        const int x = left + metrics.horizontalAdvance(t.left(offset));
        return QRect(x, room.center().y() - metrics.height() / 2,
                     metrics.horizontalAdvance(t.at(offset)), metrics.height());
    }
};

} // namespace

QAccessibleInterface* numberBoxInterface(NumericEdit* box) {
    return new NumberBoxInterface(box);
}
