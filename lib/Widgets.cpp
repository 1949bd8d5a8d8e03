#include "lib/Widgets.h"

#include "lib/Fonts.h"
#include "lib/Palette.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QTextOption>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        isEnabled())
        emit clicked();
}

void ClickLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void ClickLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

ArrowLabel::ArrowLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent) {
    setFont(Fonts::px(QStringLiteral("Wingdings 3"), 19));
}

void ArrowLabel::paintEvent(QPaintEvent* event) {
    if (Fonts::hasWingdings()) {
        ClickLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::WindowText);
    if (!isEnabled())
        colour.setAlpha(80); // a disabled arrow is faded
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QRectF r = QRectF(rect()).adjusted(2, 4, -2, -4);
    const bool left = text() == QLatin1String("t");
    QPolygonF triangle;
    if (left)
        triangle << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
    else
        triangle << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
    p.drawPolygon(triangle);
}

SvgImage::SvgImage(const QString& resource, QWidget* parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(resource, this)) {}

void SvgImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keep the picture's proportions, centred in the widget.
    QSizeF size = m_renderer->viewBoxF().size();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    m_renderer->render(&p, target);
}

void fitToWidth(QLabel* label) {
    QFont font = label->font();
    while (font.pixelSize() > 9 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width() - 2)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

void setUpLabel(QLabel* label, const char* name, const std::optional<QFont>& font,
                const QColor& colour) {
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    if (font)
        label->setFont(*font);
    if (colour.isValid())
        setColour(label, QPalette::WindowText, colour);
}

QWidget* horizontalRule(QWidget* parent, int number, int x1, int x2, int y) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("RzLine%1").arg(number));
    line->setGeometry(x1, y, x2 - x1, 1);
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, line->palette().color(QPalette::WindowText));
    return line;
}

void rightToLeft(QLineEdit* box) {
    box->setLayoutDirection(Qt::RightToLeft);
    // A line box aligns by its text's own direction: the right edge is named outright.
    box->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
}

void rightToLeft(QPlainTextEdit* box) {
    box->setLayoutDirection(Qt::RightToLeft);
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    box->document()->setDefaultTextOption(option);
}
