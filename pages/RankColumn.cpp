#include "pages/RankColumn.h"

#include "data/VoterText.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Widgets.h"
#include "ranking/Ranking.h"

#include <cmath>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

// Where the parts of a row stand in it.
const QRect RankBox(282, 6, 78, 28);
const QRect NameLabel(100, 3, 172, 32);
const QRect MarkBox(17, 6, 78, 28);

// The room the focus mark takes around a row, on each side.
constexpr int MarkRoom = 4;

// The text's margins inside a one-line box, as the box keeps them.
constexpr int TextMarginX = 2;

// One part of the rows, marked for painting again a run of rows at a time:
// what stands between the parts of two rows is painted again as it was.
class Runs {
public:
    Runs(QWidget* column, const QRect& part) : column(column), part(part) {}
    ~Runs() { flush(); }
    void add(int row, bool changed) {
        if (!changed) {
            flush();
        } else {
            if (first < 0)
                first = row;
            last = row;
        }
    }

private:
    void flush() {
        if (first < 0)
            return;
        const int rows = last - first;
        column->update(part.adjusted(0, 0, 0, rows * RankColumn::RowHeight)
                           .translated(0, first * RankColumn::RowHeight));
        first = -1;
    }

    QWidget* const column;
    const QRect part;
    int first = -1, last = -1;
};

// Text a label draws as it is, on one line: not empty, without control
// characters (tabs, line breaks), line or paragraph separators, or trailing spaces.
bool plainLine(const QString& text) {
    if (text.isEmpty() || text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

QString rankText(int row) {
    return QStringLiteral("رتبه %1").arg(row + 1);
}

} // namespace

RankColumn::RankColumn(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("RzPanel2"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setColour(this, QPalette::WindowText, Qt::black);
    // The boxes' text: grey, legible; the high-contrast look makes it black.
    setColour(this, QPalette::Text, FadedText, QPalette::Disabled);
    setFont(Fonts::yekan(19)); // 14 pt
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(2);
    setAttribute(Qt::WA_OpaquePaintEvent); // it paints the ground under it itself
}

// Only the parts whose texts change are painted again: a row keeps its rank.
void RankColumn::setRows(const QList<Ranking::Row>& rows) {
    if (rows.size() != m_rows.size()) {
        update();
    } else {
        Runs names(this, NameLabel), marks(this, MarkBox);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            names.add(int(i), rows[i].name != m_rows[i].name);
            // Two marks of one text are one number (not a number is shown alike).
            const double a = rows[i].result, b = m_rows[i].result;
            marks.add(int(i), a != b && !(std::isnan(a) && std::isnan(b)));
        }
    }
    m_rows = rows;
    if (m_current >= count())
        m_current = count() - 1;
    setFixedHeight(count() * RowHeight + 2);
    if (hasFocus())
        Access::rowChanged(this); // the row current has another candidate
}

void RankColumn::setDescriber(std::function<QString(int)> describe) {
    m_describe = std::move(describe);
}

QStringList RankColumn::texts(int row) const {
    const Ranking::Row& r = m_rows.at(row);
    return {rankText(row), r.name, Ranking::markText(r.result)};
}

// The row as far as the column shows it, with room inside the column for the
// focus mark drawn around it.
QRect RankColumn::rowRect(int row) const {
    return QRect(MarkRoom, row * RowHeight, std::min(RowWidth, width()) - 2 * MarkRoom, RowHeight);
}

int RankColumn::rowAt(const QPoint& pos) const {
    if (pos.x() < 0 || pos.x() >= RowWidth || pos.y() < 0)
        return -1;
    const int row = pos.y() / RowHeight;
    return row < count() ? row : -1;
}

QString RankColumn::rowName(int row) const {
    const QStringList t = texts(row);
    return t[0] + QStringLiteral("، ") + VoterText::isolated(t[1]) + QStringLiteral("، نمره ") +
           t[2];
}

QString RankColumn::rowDescription(int row) const {
    return m_describe ? m_describe(row) : QString();
}

void RankColumn::focusRow(int row) {
    if (row < 0 || row >= count())
        return;
    setCurrent(row);
    setFocus(Qt::OtherFocusReason);
}

QVariant RankColumn::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && m_current >= 0)
        return rowRect(m_current);
    return QFrame::inputMethodQuery(query);
}

void RankColumn::setCurrent(int row) {
    if (row == m_current)
        return;
    m_current = row;
    Access::rowChanged(this);
    if (hasFocus()) {
        Access::showInView(this);
        emit currentChanged(row);
    }
}

// Tab reaches the first row, Shift+Tab the last.
void RankColumn::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason)
        m_current = 0;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_current = count() - 1;
    else if (m_current < 0)
        m_current = 0;
    Access::rowChanged(this);
}

void RankColumn::keyPressEvent(QKeyEvent* event) {
    const int last = count() - 1;
    int to = -1;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            to = std::max(m_current - 1, 0);
            break;
        case Qt::Key_Down:
            to = std::min(m_current + 1, last);
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = last;
            break;
        default:
            break;
        }
    }
    if (to < 0) {
        QFrame::keyPressEvent(event);
        return;
    }
    setCurrent(to);
}

// From row to row; past the first or the last, on to the page's next stop.
bool RankColumn::focusNextPrevChild(bool next) {
    const int to = m_current + (next ? 1 : -1);
    if (!hasFocus() || to < 0 || to >= count())
        return QFrame::focusNextPrevChild(next);
    setCurrent(to);
    return true;
}

// The ground, the band and the parts of the rows the event asks for, each
// clipped to its place as a box or a label of its own would be.
void RankColumn::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRegion& asked = event->region();
    const std::optional<QColor> under = plainGround(this);
    const QRect area = event->rect();
    const int first = std::max(area.top() / RowHeight, 0);
    const int last = std::min(area.bottom() / RowHeight, count() - 1);
    // The kept parts cover their places whole: the ground is filled around them.
    fillGround(p, under ? asked - parts(first, last) : asked,
               under.value_or(palette().color(backgroundRole())));
    drawFrame(&p);
    for (int i = first; i <= last; ++i) {
        const QPoint at(0, i * RowHeight);
        if (asked.intersects(RankBox.translated(at))) {
            const QString rank = rankText(i);
            paintKept(p, RankBox.translated(at), u'r' + rank, under,
                      [this, &rank, &under](QPainter& q, const QRect& r) {
                          paintBox(q, r, rank, PaleGold, under);
                      });
        }
        if (asked.intersects(NameLabel.translated(at))) {
            const QString& name = m_rows.at(i).name;
            paintKept(p, NameLabel.translated(at), u'n' + name, under,
                      [this, &name](QPainter& q, const QRect& r) { paintName(q, r, name); });
        }
        if (asked.intersects(MarkBox.translated(at))) // a mark is most often new
            paintBox(p, MarkBox.translated(at), Ranking::markText(m_rows.at(i).result), Gold,
                     under);
    }
}

// The places of the parts of rows first to last, worked out again only when
// other rows are painted.
const QRegion& RankColumn::parts(int first, int last) const {
    if (first != m_parts.first || last != m_parts.last) {
        m_parts = {first, last, QRegion()};
        for (int i = first; i <= last; ++i)
            for (const QRect& part : {RankBox, NameLabel, MarkBox})
                m_parts.region += part.translated(0, i * RowHeight);
    }
    return m_parts.region;
}

// A part drawn once on the plain ground under the column and its pixels kept
// in the program's pixmap cache: a name that moves to another row, a rank
// scrolled into view again or a box's frame is shown again without shaping or
// drawing it anew. On a ground of another kind it is drawn in place.
void RankColumn::paintKept(QPainter& p, const QRect& place, const QString& part,
                           const std::optional<QColor>& under,
                           const std::function<void(QPainter&, const QRect&)>& draw) const {
    if (under)
        p.drawPixmap(place.topLeft(), kept(place.size(), part, *under, draw));
    else
        draw(p, place);
}

QPixmap RankColumn::kept(QSize size, const QString& part, const QColor& under,
                         const std::function<void(QPainter&, const QRect&)>& draw) const {
    if (m_look.isEmpty())
        m_look = QStringLiteral("RankColumn|%1|%2|%3|%4|%5|")
                     .arg(font().key())
                     .arg(palette().color(QPalette::Disabled, QPalette::Text).rgba())
                     .arg(palette().color(QPalette::WindowText).rgba())
                     .arg(style()->name())
                     .arg(int(layoutDirection()));
    const qreal ratio = devicePixelRatioF();
    const QString key = m_look + QString::number(int(Look::highContrast())) + u'|' +
                        QString::number(under.rgba()) + u'|' + QString::number(size.width()) +
                        u'x' + QString::number(size.height()) + u'@' + QString::number(ratio) +
                        u'|' + part;
    return keptPixels(key, size, ratio, under, [&](QPainter& q) {
        q.setFont(font());
        q.setLayoutDirection(layoutDirection());
        q.setPen(palette().color(QPalette::WindowText));
        draw(q, QRect(QPoint(), size));
    });
}

// The look of the boxes of a ground, worked out once; the column's font,
// colours, style or direction changed, it is worked out again.
const RankColumn::BoxLook& RankColumn::boxLook(const QColor& ground,
                                               const std::optional<QColor>& under) const {
    const QRgb key = ground.rgba();
    const std::optional<QRgb> plain = under ? std::optional(under->rgba()) : std::nullopt;
    const qreal ratio = devicePixelRatioF();
    if (const auto found = m_boxLooks.constFind(key);
        found != m_boxLooks.cend() && found->high == Look::highContrast() &&
        found->under == plain && found->ratio == ratio)
        return *found;
    BoxLook look;
    look.high = Look::highContrast();
    look.under = plain;
    look.ratio = ratio;
    QStyleOptionFrame& o = look.option;
    o.initFrom(this);
    o.rect = QRect(QPoint(), MarkBox.size()); // the rank and mark boxes are alike
    o.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
    o.state |= QStyle::State_Sunken;
    o.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, this);
    o.midLineWidth = 0;
    o.features = QStyleOptionFrame::None;
    o.palette.setCurrentColorGroup(QPalette::Disabled);
    o.palette.setColor(QPalette::Disabled, QPalette::Base, ground);
    if (Look::highContrast())
        o.palette.setColor(QPalette::Window, Look::HighEdge);
    look.contents = style()->subElementRect(QStyle::SE_LineEditContents, &o, this);
    // Every box of a ground has the same frame.
    if (under)
        look.frame = kept(o.rect.size(), QStringLiteral("frame|") + QString::number(key), *under,
                          [this, &o](QPainter& q, const QRect&) {
                              style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &q, this);
                          });
    return *m_boxLooks.insert(key, std::move(look));
}

// A framed, disabled one-line box with its text centred, the text scrolled as
// a box scrolls one too long for it, to its cursor at the end.
void RankColumn::paintBox(QPainter& p, const QRect& box, const QString& text, const QColor& ground,
                          const std::optional<QColor>& under) const {
    const BoxLook& look = boxLook(ground, under);
    const QStyleOptionFrame& o = look.option;
    p.save();
    p.translate(box.topLeft());
    if (under) {
        p.drawPixmap(0, 0, look.frame);
    } else {
        p.setClipRect(o.rect, Qt::IntersectClip);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, this);
    }
    const QRect& r = look.contents;
    p.setClipRect(r, Qt::IntersectClip);

    const Shaped& shaped = shape(text);
    const QRect lineRect(r.x() + TextMarginX, r.y() + (r.height() - shaped.height + 1) / 2,
                         r.width() - 2 * TextMarginX, shaped.height);
    int scroll = 0;
    if (shaped.used <= lineRect.width())
        scroll = (shaped.used - lineRect.width()) / 2;
    else if (shaped.cursor >= lineRect.width())
        scroll = shaped.cursor - lineRect.width() + 1;
    p.setPen(o.palette.color(QPalette::Disabled, QPalette::Text));
    shaped.layout.draw(&p, lineRect.topLeft() - QPoint(scroll, shaped.rise), {}, r);
    p.restore();
}

// The texts of the boxes are laid out once: the ranks stay with their rows,
// and many marks are alike.
const RankColumn::Shaped& RankColumn::shape(const QString& text) const {
    if (const auto found = m_shaped.constFind(text); found != m_shaped.cend())
        return **found;
    if (m_shaped.size() >= MaxShaped)
        m_shaped.clear();
    auto shaped = std::make_shared<Shaped>();
    QTextLayout& layout = shaped->layout;
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetrics fm = fontMetrics();
    shaped->height = std::max(fm.boundingRect(text).height(), fm.height());
    shaped->used = qRound(line.naturalTextWidth()) + 1;
    shaped->cursor = qRound(line.cursorToX(int(text.size())));
    shaped->rise = qRound(line.ascent()) - fm.ascent();
    return **m_shaped.insert(text, std::move(shaped));
}

void RankColumn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_shaped.clear();
        m_named.clear();
    }
    // the font, the colours, the style or the direction may have changed
    m_look.clear();
    m_boxLooks.clear();
    QFrame::changeEvent(event);
}

// A label of the candidate's name: from the right when the name reads right
// to left, from the left else, centred from top to bottom.
void RankColumn::paintName(QPainter& p, const QRect& label, const QString& name) const {
    QStyleOption o;
    o.initFrom(this);
    const QRect r(QPoint(), label.size());
    p.save();
    p.translate(label.topLeft());
    p.setClipRect(r, Qt::IntersectClip);
    if (const Named* laid = named(name)) {
        p.setPen(QPen(o.palette.brush(QPalette::WindowText), p.pen().widthF()));
        const qreal x = name.isRightToLeft() ? r.width() - laid->advance : 0;
        laid->layout.lineAt(0).draw(&p, QPointF(x, (r.height() - laid->height) / 2));
    } else {
        const Qt::LayoutDirection direction =
            name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags =
            int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) |
            (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        style()->drawItemText(&p, r, flags, o.palette, isEnabled(), name, QPalette::WindowText);
    }
    p.restore();
}

// A name is laid out once, as a label's text is drawn: on one line, without
// wrapping. A name that is not a plain line is left to the style: nullptr.
const RankColumn::Named* RankColumn::named(const QString& name) const {
    if (const auto found = m_named.constFind(name); found != m_named.cend())
        return found->get();
    if (m_named.size() >= MaxShaped)
        m_named.clear();
    std::shared_ptr<Named> laid;
    if (plainLine(name)) {
        laid = std::make_shared<Named>();
        QTextLayout& layout = laid->layout;
        layout.setText(name);
        layout.setFont(font());
        QTextOption option;
        option.setTextDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        laid->height = line.ascent() + line.descent();
        laid->advance = line.horizontalAdvance();
    }
    return m_named.insert(name, std::move(laid))->get();
}
