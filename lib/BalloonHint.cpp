#include "lib/BalloonHint.h"

#include "lib/Fonts.h"

#include <algorithm>
#include <iterator>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QUrl>

namespace {

const int Point = 10;   // height of the balloon's point
const int Margin = 6;   // text to frame
const int Radius = 8;   // corners
const int WrapAt = 200; // text width
const int CardWrapAt = 360;
const int ShownFor = 10000; // ms
const int CardShownFor = 30000;

// Turns null when the window is deleted, so instance() after release() makes a new one instead of
// returning a dangling pointer.
QPointer<BalloonHint> theHint; // the one hint window

// value kept within low and high; low where they cross (too little room).
int within(int low, int value, int high) {
    return std::max(low, std::min(value, high));
}

} // namespace

void BalloonHint::install() {
    qApp->installEventFilter(instance());
}

BalloonHint* BalloonHint::instance() {
    if (!theHint)
        theHint = new BalloonHint;
    return theHint;
}

void BalloonHint::release() {
    delete theHint;
}

BalloonHint::BalloonHint()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_text(new QTextDocument(this)),
      m_timer(new QTimer(this)), m_watch(new QTimer(this)) {
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The balloon can lie over the widget it explains; the mouse has to reach what is below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::RightToLeft);
    m_text->setDefaultFont(Fonts::px(QStringLiteral("Tahoma"), 11));
    m_text->setDocumentMargin(0);
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    m_text->setDefaultTextOption(option);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &BalloonHint::hideHint);
    m_watch->setInterval(50);
    // Moving within the owner sends no Leave event, so a hint bound to a part of it has to poll
    // the pointer.
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!m_area.contains(QCursor::pos()))
            hideHint();
    });
}

// hideHint leaves m_shown as it was, so visibility decides.
QString BalloonHint::shownText() const {
    return isVisible() ? m_shown : QString();
}

const QString BalloonHint::PictureUrl = QStringLiteral("card:picture");

void BalloonHint::showHint(const QString& text, const QPoint& pointer, QWidget* owner,
                           const QRect& area) {
    present(text, pointer, owner, area, WrapAt, ShownFor);
}

void BalloonHint::showCard(const QString& html, const QImage& picture, const QPoint& pointer,
                           QWidget* owner, const QRect& area) {
    m_text->addResource(QTextDocument::ImageResource, QUrl(PictureUrl), picture);
    present(html, pointer, owner, area, CardWrapAt, CardShownFor);
}

void BalloonHint::present(const QString& text, const QPoint& pointer, QWidget* owner,
                          const QRect& area, int wrapAt, int shownFor) {
    m_owner = owner;
    m_area = area.isEmpty() ? QRect() : QRect(owner->mapToGlobal(area.topLeft()), area.size());
    m_pointed = true;
    layOut(text, wrapAt);
    // The point sits at the upper right, just below the pointer; the balloon
    // moves left or up where the screen ends.
    QRect at(QPoint(pointer.x() - width() + 16, pointer.y() + 16), size());
    if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
        const QRect room = screen->availableGeometry();
        at.moveLeft(within(room.left(), at.left(), room.right() - width()));
        at.moveTop(qMin(at.top(), room.bottom() - height()));
    }
    showAt(at.topLeft(), shownFor);
}

void BalloonHint::showHintBeside(const QString& text, const QRect& control, QWidget* owner) {
    m_owner = owner;
    m_area = QRect();
    m_pointed = true;
    layOut(text, WrapAt);
    const QScreen* screen = QGuiApplication::screenAt(control.center());
    const QRect room =
        screen ? screen->availableGeometry() : control.adjusted(-9999, -9999, 9999, 9999);
    QRect at = beside(control, size(), room);
    // Only below its control does the balloon point up at it.
    if (at.top() <= control.bottom()) {
        m_pointed = false;
        layOut(text, WrapAt);
        at = beside(control, size(), room);
    }
    showAt(at.topLeft(), ShownFor);
}

// The text set and the balloon sized for it.
void BalloonHint::layOut(const QString& text, int wrapAt) {
    m_shown = text;
    if (Qt::mightBeRichText(text))
        m_text->setHtml(text);
    else
        m_text->setPlainText(text);
    m_text->setTextWidth(-1);
    m_text->setTextWidth(qMin(qreal(wrapAt), m_text->idealWidth()));
    const QSize textSize = m_text->size().toSize();
    resize(textSize.width() + 2 * Margin + 2, textSize.height() + 2 * Margin + pointHeight() + 2);
}

int BalloonHint::pointHeight() const {
    return m_pointed ? Point : 0;
}

void BalloonHint::showAt(const QPoint& at, int shownFor) {
    move(at);
    // A mask, not translucency: the shape holds without a compositor.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::color1);
    p.setPen(Qt::color1);
    p.drawPath(outline());
    p.end();
    setMask(mask);
    show();
    raise();
    update();
    m_timer->start(shownFor);
    if (!m_area.isEmpty())
        m_watch->start();
}

QRect BalloonHint::beside(const QRect& owner, QSize size, const QRect& room) {
    const int gap = 2;
    // Right-aligned with the owner, as the text reads; kept within room across.
    const int right = within(room.left() + size.width() - 1, owner.right(), room.right());
    const int middle = within(room.top(), owner.center().y() - size.height() / 2,
                              room.bottom() - size.height() + 1);
    const QRect below(QPoint(right - size.width() + 1, owner.bottom() + 1 + gap), size);
    const QRect above(QPoint(right - size.width() + 1, owner.top() - gap - size.height()), size);
    const QRect before(QPoint(owner.left() - gap - size.width(), middle), size);
    const QRect after(QPoint(owner.right() + 1 + gap, middle), size);
    for (const QRect& r : {below, above, before, after})
        if (room.contains(r))
            return r;
    // The side with the most room, the box pressed into it.
    const int spaces[] = {room.bottom() - owner.bottom(), owner.top() - room.top(),
                          owner.left() - room.left(), room.right() - owner.right()};
    const QRect tries[] = {below, above, before, after};
    const int best = int(std::max_element(std::begin(spaces), std::end(spaces)) - spaces);
    QRect r = tries[best];
    r.moveLeft(within(room.left(), r.left(), room.right() - r.width() + 1));
    r.moveTop(within(room.top(), r.top(), room.bottom() - r.height() + 1));
    return r;
}

void BalloonHint::hideHint() {
    m_timer->stop();
    m_watch->stop();
    m_owner = nullptr;
    hide();
}

QPainterPath BalloonHint::outline() const {
    const int pointed = pointHeight();
    const QRectF body(0.5, pointed + 0.5, width() - 1.0, height() - pointed - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, Radius, Radius);
    if (!pointed)
        return path;
    QPainterPath point;
    const qreal tip = width() - 16;
    point.moveTo(tip - 8, Point + 1);
    point.lineTo(tip, 0.5);
    point.lineTo(tip + 2, Point + 1);
    point.closeSubpath();
    return path.united(point);
}

void BalloonHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Shadow), 1));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(outline());
    p.translate(Margin + 1, pointHeight() + Margin + 1);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    m_text->documentLayout()->draw(&p, context);
}

bool BalloonHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->toolTip().isEmpty())
            break;
        showHint(widget->toolTip(), static_cast<QHelpEvent*>(event)->globalPos(), widget);
        return true; // instead of Qt's plain tool tip
    }
    // The owner is compared by address only; with no hint up it is null and matches nothing.
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::Destroy:
        if (watched == m_owner)
            hideHint();
        break;
    // These only end the hint; the event still goes on to its receiver.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
        if (isVisible())
            hideHint();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
