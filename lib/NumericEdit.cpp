#include "lib/NumericEdit.h"

#include "data/Scale.h"
#include "lib/Look.h"
#include "lib/Widgets.h"

#include <limits>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <utility>

namespace {

// Takes whatever is typed or pasted, so that a text which is not a whole
// number stays in the box to be refused as a whole when the box is left,
// never turned into another number by dropping the characters it does not
// take ("1.5" is not 15). Persian and Arabic-Indic digits are rewritten in
// place, so the digits of the box are only ever ASCII.
class IntegerValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        input = NumericEdit::asciiDigits(input);
        return NumericEdit::parse(input).value ? Acceptable : Intermediate;
    }
};

bool movesWithinThePage(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new IntegerValidator(this));
    setAlignment(Qt::AlignCenter);
    // A flat box in pale gold with a one-pixel grey border, the border drawn in
    // paintEvent: a style sheet of its own on each of two thousand boxes took
    // longer than all the rest of their page.
    setFrame(false);
    setTextMargins(1, 1, 1, 1);
    setColour(this, QPalette::Base, PaleGold);
}

// A box without the focus, a selection or the pointer on it looks the same
// wherever it stands: its pixels, all of them opaque, are kept in the
// program's pixmap cache by all its look depends on, so that a box moved to
// another place, or showing a number another box showed, is painted again by
// one copy. A look not kept yet is painted as the box paints itself, and kept
// once the event loop is free again.
void NumericEdit::paintEvent(QPaintEvent* event) {
    QPixmap kept;
    if (m_rendering || !plainLook() || !QPixmapCache::find(lookKey(), &kept)) {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        painter.setPen(BoxEdge);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!m_rendering && !m_keepPending && plainLook()) {
            m_keepPending = true;
            QTimer::singleShot(0, this, &NumericEdit::keepLook);
        }
        return;
    }
    QPainter(this).drawPixmap(0, 0, kept);
}

bool NumericEdit::plainLook() const {
    return onWholePixels(this) && !hasFocus() && !hasSelectedText() && !underMouse() &&
           (!text().isEmpty() || placeholderText().isEmpty());
}

// Everything the look of a plain box depends on: what the widget's state,
// font, colours and size make of it, and its text.
QString NumericEdit::lookKey() const {
    if (m_look.isEmpty()) {
        QStyleOptionFrame o;
        initStyleOption(&o);
        // Taken only without the focus or the pointer, whatever they were when this was made.
        const QStyle::State state = o.state & ~(QStyle::State_HasFocus | QStyle::State_MouseOver |
                                                QStyle::State_KeyboardFocusChange);
        m_look = QStringLiteral("NumericEdit|%1|%2|%3|%4|%5|%6|")
                     .arg(font().key(), style()->name())
                     .arg(int(state))
                     .arg(int(alignment()))
                     .arg(int(layoutDirection()))
                     .arg(int(isReadOnly()));
        const QMargins margins = textMargins();
        m_look += QStringLiteral("%1,%2,%3,%4|")
                      .arg(margins.left())
                      .arg(margins.top())
                      .arg(margins.right())
                      .arg(margins.bottom());
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            m_look += QString::number(
                          o.palette.color(o.palette.currentColorGroup(), QPalette::ColorRole(role))
                              .rgba(),
                          16) +
                      u',';
    }
    return m_look + QString::number(width()) + u'x' + QString::number(height()) + u'@' +
           QString::number(devicePixelRatioF()) + u'|' + text();
}

// The look painted once more, into the cache, if the box still shows it and
// its text fits it (a longer text scrolls with the cursor, as it was left).
void NumericEdit::keepLook() {
    m_keepPending = false;
    if (!isVisible() || !plainLook())
        return;
    QStyleOptionFrame o;
    initStyleOption(&o);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &o, this) -
                       textMargins() - QMargins(2, 0, 2, 0);
    if (fontMetrics().horizontalAdvance(text()) + 3 > room.width()) // with a pixel to spare
        return;
    // The box covers its pixels whole: it is opaque.
    keptPixels(lookKey(), size(), devicePixelRatioF(), palette().color(QPalette::Base),
               [this](QPainter& p) {
                   m_rendering = true;
                   render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
                   m_rendering = false;
               });
}

void NumericEdit::changeEvent(QEvent* event) {
    m_look.clear(); // the font, the colours, the state or the style may have changed
    QLineEdit::changeEvent(event);
}

QString NumericEdit::asciiDigits(QString text) {
    return Scale::asciiDigits(std::move(text));
}

NumericEdit::Reading NumericEdit::parse(const QString& text) {
    const QString t = asciiDigits(text).trimmed();
    Reading r;
    r.blank = t.isEmpty();
    const bool negative = t.startsWith(u'-');
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    bool beyond = false;
    for (qsizetype i = negative ? 1 : 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return r; // a separator, a letter, a digit of another script
        const int digit = c - u'0';
        beyond = beyond || v > (limit - digit) / 10;
        if (!beyond)
            v = v * 10 + digit;
    }
    r.number = true;
    if (t.size() > (negative ? 1 : 0))
        r.value =
            beyond ? (negative ? std::numeric_limits<qint64>::min() : limit) : (negative ? -v : v);
    return r;
}

std::optional<qint64> NumericEdit::value() const {
    return parse(text()).value;
}

void NumericEdit::setValue(std::optional<qint64> value) {
    m_kept = value;
    setText(value ? QString::number(*value) : QString());
}

void NumericEdit::showKept() {
    setValue(m_kept);
    if (hasFocus())
        selectAll();
}

bool NumericEdit::refuses() const {
    const Reading r = parse(text());
    return !r.blank && (!r.value || !Scale::holds(*r.value));
}

QString NumericEdit::refusal() const {
    const Reading r = parse(text());
    return r.number ? Scale::refusal() : Scale::notWhole();
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Entered whatever brought the focus, the window's activation included; the
// focus that comes back after the window or a menu had it is no new entry.
void NumericEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
    const bool arriving = !m_focused;
    m_focused = true;
    if (arriving)
        emit entered();
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_left = true;
    m_clickedIn = false;
    if (!movesWithinThePage(event->reason()))
        return;
    // A box that is being hidden with its page is not left by the user; nor is
    // one that was passed over before it got the focus (the focus sent back to
    // a box whose value was refused passes over the box it was going to).
    const bool left = m_focused && isVisible();
    m_focused = false;
    if (left)
        emit exited();
}

// The press that brought the focus places the caret: the number is selected
// after it.
void NumericEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (std::exchange(m_clickedIn, false) && event->button() == Qt::LeftButton)
        selectAll();
}

bool NumericEdit::focusNextPrevChild(bool next) {
    if (refuses()) {
        emit refused();
        return true;
    }
    m_left = false;
    const bool moved = QLineEdit::focusNextPrevChild(next);
    if (!m_left && hasFocus())
        emit exited(); // nothing else takes the focus
    return moved;
}
