#include "lib/BalloonHint.h"

#include "lib/Fonts.h"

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

QPointer<BalloonHint> theHint; // the one hint window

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
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!m_area.contains(QCursor::pos()))
            hideHint();
    });
}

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
    m_shown = text;
    if (Qt::mightBeRichText(text))
        m_text->setHtml(text);
    else
        m_text->setPlainText(text);
    m_text->setTextWidth(-1);
    m_text->setTextWidth(qMin(qreal(wrapAt), m_text->idealWidth()));
    const QSize textSize = m_text->size().toSize();
    resize(textSize.width() + 2 * Margin + 2, textSize.height() + 2 * Margin + Point + 2);

    // The point sits at the upper right, just below the pointer; the balloon
    // moves left or up where the screen ends.
    QRect at(QPoint(pointer.x() - width() + 16, pointer.y() + 16), size());
    if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
        const QRect area = screen->availableGeometry();
        at.moveLeft(qBound(area.left(), at.left(), area.right() - width()));
        at.moveTop(qMin(at.top(), area.bottom() - height()));
    }
    move(at.topLeft());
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

void BalloonHint::hideHint() {
    m_timer->stop();
    m_watch->stop();
    m_owner = nullptr;
    hide();
}

QPainterPath BalloonHint::outline() const {
    const QRectF body(0.5, Point + 0.5, width() - 1.0, height() - Point - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, Radius, Radius);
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
    p.translate(Margin + 1, Point + Margin + 1);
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
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::Destroy:
        if (watched == m_owner)
            hideHint();
        break;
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
