#include "lib/Widgets.h"

#include "data/VoterText.h"
#include "lib/Fonts.h"
#include "lib/Look.h"

#include <cmath>

#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QResource>
#include <QStyle>
#include <QtEndian>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>
#include <QValidator>
#include <utility>

namespace {

// QLabel lays the text of a label that takes the focus out as a small text
// document, so that it can be selected, which costs a document and its layout
// for every link. A link's text is never selected: while QLabel decides, the
// link takes no focus.
class NoFocusWhile {
public:
    explicit NoFocusWhile(QWidget* widget) : m_widget(widget), m_policy(widget->focusPolicy()) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    ~NoFocusWhile() { m_widget->setFocusPolicy(m_policy); }
    NoFocusWhile(const NoFocusWhile&) = delete;
    NoFocusWhile& operator=(const NoFocusWhile&) = delete;

private:
    QWidget* m_widget;
    Qt::FocusPolicy m_policy;
};

} // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::setText(const QString& text) {
    const NoFocusWhile plain(this);
    QLabel::setText(text);
}

bool ClickLabel::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        const NoFocusWhile plain(this);
        return QLabel::event(event);
    }
    return QLabel::event(event);
}

// Drawn where QLabel draws a label's text document: its lines from the top of
// the text's own height, centred in the label or at its foot as aligned, but
// never above the label's top, in whole pixels.
void ClickLabel::paintEvent(QPaintEvent* event) {
    if (text().isEmpty() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QString lines = text();
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font());
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option(QStyle::visualAlignment(direction, alignment() & Qt::AlignHorizontal_Mask) |
                       Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const qreal room = box.height() - std::ceil(height);
    const qreal down = alignment() & Qt::AlignVCenter  ? room / 2
                       : alignment() & Qt::AlignBottom ? room
                                                       : 0;
    box.moveTop(qRound(box.top() + qMax(down, qreal(0))));
    p.setClipRect(box);
    p.setPen(isEnabled() ? palette().color(foregroundRole()) : palette().color(QPalette::Text));
    layout.draw(&p, box.topLeft());
}

void ClickLabel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event); // QLabel's would make the text document
}

void ClickLabel::activate() {
    if (isVisible() && isEnabled())
        emit clicked();
}

bool isPressKey(const QKeyEvent* event) {
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier.
    return !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    if (isPressKey(event)) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

// The second press of a double-click comes as a press and then this: the
// click it ends is not one of its own.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false))
        return;
    if (rect().contains(event->position().toPoint()) && isEnabled())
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

namespace {

// The artwork NAME drawn at SCALE times its size, from ":/NAME@2x.png" or
// ":/NAME@3x.png".
QPixmap artwork(const QString& name, int scale) {
    const QString file = QStringLiteral(":/%1@%2x.png").arg(name).arg(scale);
    QPixmap pixmap;
    if (!QPixmapCache::find(file, &pixmap)) {
        pixmap.load(file);
        QPixmapCache::insert(file, pixmap);
    }
    return pixmap;
}

} // namespace

QImage artworkPixels(const QString& name) {
    static QHash<QString, QImage> images;
    const auto known = images.constFind(name);
    if (known != images.constEnd())
        return *known;
    QImage image;
    const QResource file(QStringLiteral(":/%1.px").arg(name));
    const qint64 header = 4 * sizeof(quint32);
    if (file.isValid() && file.compressionAlgorithm() == QResource::NoCompression &&
        file.size() >= header) {
        const uchar* data = file.data();
        const auto word = [data](int i) { return qFromLittleEndian<quint32>(data + 4 * i); };
        const int width = int(word(1));
        const int height = int(word(2));
        const auto format = QImage::Format(word(3));
        if (word(0) == 0x58505a47 && qint64(width) * height * 4 + header == file.size()) {
            image = QImage(data + header, width, height, width * 4, format);
            if (quintptr(data + header) % alignof(quint32) != 0)
                image = image.copy(); // the rows must start on whole words
        }
    }
    images.insert(name, image);
    return image;
}

void drawArtwork(QPainter& painter, const QString& resource, const QRectF& rect, int scale) {
    QString name = resource.mid(resource.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(name.endsWith(QLatin1String(".svg")) ? 4 : 0);
    const QImage base = artworkPixels(name);
    if (base.isNull())
        return;
    // Keep the picture's proportions, centred in the rectangle.
    QSizeF size = base.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    // The smallest image with at least as many pixels as the screen shows.
    if (scale == 0) {
        const double needed = target.width() * painter.device()->devicePixelRatioF() / base.width();
        scale = qBound(1, int(std::ceil(needed - 0.01)), 3);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (scale == 1) {
        painter.drawImage(target, base, QRectF(base.rect()));
    } else {
        const QPixmap image = artwork(name, scale);
        painter.drawPixmap(target, image, QRectF(image.rect()));
    }
    painter.restore();
}

SvgImage::SvgImage(const QString& resource, QWidget* parent)
    : QWidget(parent), m_resource(resource) {}

void SvgImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawArtwork(p, m_resource, rect());
}

namespace {

// The font drawing text from its first face alone, with no other face for the
// letters it lacks, where that face has every letter of text; otherwise font.
// A text in one face needs one font loaded, not one for every script of it
// and the search for the faces that could stand in.
QFont oneFaceFor(const QFont& font, const QString& text) {
    QFont alone = font;
    alone.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    const QFontMetrics metrics(alone);
    for (const char32_t c : text.toUcs4())
        if (!metrics.inFontUcs4(c))
            return font;
    return alone;
}

} // namespace

void fitToWidth(QLabel* label) {
    QFont font = oneFaceFor(label->font(), label->text());
    const int asked = font.pixelSize();
    const int room = label->width() - 2;
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(label->text()) <= room;
    };
    // Every size measured loads a font of its own: the size is found from the
    // width at the size asked for, as widths grow with the size, and checked
    // against its neighbours, so that it is the largest size that fits.
    font.setPixelSize(asked);
    const int wide = QFontMetrics(font).horizontalAdvance(label->text());
    int pixels = asked;
    if (wide > room && asked > 9) {
        pixels = qBound(9, asked * qMax(room, 0) / wide, asked - 1);
        while (pixels > 9 && !fits(pixels))
            --pixels;
        while (pixels + 1 < asked && fits(pixels + 1))
            ++pixels;
    }
    font.setPixelSize(pixels);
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

void limitLength(QLineEdit* box, int length) {
    box->setMaxLength(length);
    QString digits = QString::number(length);
    for (QChar& c : digits)
        c = QChar(0x06F0 + (c.unicode() - u'0'));
    const QString message = QStringLiteral("این کادر بیش از %1 نویسه نمی\u200Cپذیرد.").arg(digits);
    QObject::connect(box, &QLineEdit::textEdited, box, [box, length, message](const QString& text) {
        if (text.size() >= length)
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), message, box);
    });
}

void rightToLeft(QLineEdit* box) {
    box->setLayoutDirection(Qt::RightToLeft);
    // A line box aligns by its text's own direction: the right edge is named outright.
    box->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
}

namespace {

class OneLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = VoterText::oneLine(input);
        return Acceptable;
    }
};

} // namespace

void voterLine(QLineEdit* box) {
    rightToLeft(box);
    box->setValidator(new OneLine(box));
}

void rightToLeft(QPlainTextEdit* box) {
    box->setLayoutDirection(Qt::RightToLeft);
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    box->document()->setDefaultTextOption(option);
}

std::optional<QColor> plainGround(const QWidget* widget) {
    const QWidget* filled = widget;
    while (filled && !filled->autoFillBackground())
        filled = filled->parentWidget();
    if (!filled)
        return std::nullopt;
    const QBrush brush = filled->palette().brush(filled->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? std::optional(brush.color())
                                                                 : std::nullopt;
}

void fillGround(QPainter& p, const QRegion& region, const QColor& colour) {
    constexpr int Band = 64; // rows of pixels: filled by this thread alone
    for (const QRect& r : region)
        for (int top = r.top(); top <= r.bottom(); top += Band)
            p.fillRect(QRect(r.left(), top, r.width(), std::min(Band, r.bottom() + 1 - top)),
                       colour);
}

bool onWholePixels(const QWidget* w) {
    const qreal ratio = w->devicePixelRatioF();
    const auto whole = [ratio](int logical) {
        const qreal device = logical * ratio;
        return std::abs(device - std::round(device)) < 1e-6;
    };
    if (whole(1))
        return true;
    const QPoint at = w->mapTo(w->window(), QPoint());
    return whole(at.x()) && whole(at.y()) && whole(w->width()) && whole(w->height());
}

QPixmap keptPixels(const QString& key, QSize size, qreal ratio, const QColor& ground,
                   const std::function<void(QPainter&)>& draw) {
    QPixmap kept;
    if (QPixmapCache::find(key, &kept))
        return kept;
    kept = QPixmap(size * ratio);
    kept.setDevicePixelRatio(ratio);
    kept.fill(ground);
    QPainter p(&kept);
    draw(p);
    p.end();
    QPixmapCache::insert(key, kept);
    return kept;
}
